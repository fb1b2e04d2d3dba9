#pragma once
// The widget factory of panel files: a table's "Type" keyword (default "Widget", case
// ignored) chooses the class that is built; a keyword nobody registered builds a plain
// widget. Widget kinds living in other folders plug in with RegisterWidgetKind.

#include <string>

#include "engine/core/script/lua_ref.h"

namespace ui {

class UIWidget;

// Makes an empty widget of one kind under the parent; the factory loads it afterwards.
using WidgetMaker = UIWidget* (*)(UIWidget* parent);

// Registers (or replaces) the maker of a keyword, stored lower-case. Null makers are refused.
bool RegisterWidgetKind(const std::string& keyword, WidgetMaker maker);
// Builds and loads the widget of a table; null when the value is not a table or the load
// fails (the half-built widget is deleted).
UIWidget* CreateWidgetFromTable(UIWidget* parent, const script::LuaRef& table);

}  // namespace ui
