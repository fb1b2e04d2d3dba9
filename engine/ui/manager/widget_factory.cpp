/*
 * Turns a script table into a loaded widget by looking up its lower-cased "Type" in a map of maker
 * functions. Registration lowers its keywords with the same helper, so "Panel" and "panel" share
 * one entry.
 */
#include "engine/ui/manager/widget_factory.h"

#include <cctype>
#include <map>
#include <memory>

#include "engine/core/script/scripthelper.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

UIWidget* MakePlain(UIWidget* parent) { return new UIWidget(parent, ""); }
UIWidget* MakePanel(UIWidget* parent) { return new UIPanelWidget(parent, ""); }

// Being local to the function, the map is built on first use, so static initialisers elsewhere can
// register kinds before main.
std::map<std::string, WidgetMaker>& Makers() {
    static std::map<std::string, WidgetMaker> makers = {{"widget", &MakePlain}, {"panel", &MakePanel}};
    return makers;
}

std::string LowerKeyword(const std::string& text) {
    std::string lower = text;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

bool RegisterWidgetKind(const std::string& keyword, WidgetMaker maker) {
    if (!maker || keyword.empty()) return false;
    Makers()[LowerKeyword(keyword)] = maker;
    return true;
}

UIWidget* CreateWidgetFromTable(UIWidget* parent, const script::LuaRef& table) {
    if (!table.IsTable()) return nullptr;
    const std::string keyword = LowerKeyword(script::ScriptHelper::GetTableString(table, "Type", "Widget"));
    auto found = Makers().find(keyword);
    std::unique_ptr<UIWidget> widget(found != Makers().end() ? found->second(parent) : MakePlain(parent));
    if (!widget || !widget->Load(table)) return nullptr;
    return widget.release();
}

}  // namespace ui
