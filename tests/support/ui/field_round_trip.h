#pragma once
// One check for a widget kind's own panel-file keys, shared by the kinds' suites: an entry
// that sets each key to a value other than its default is loaded, written with SaveCustom,
// loaded again from the written text and cloned. Every key must be read (its written line
// differs from a default widget's) and written, and the reloaded widget and the clone must
// write the same text as the first (but for the keys a clone leaves as its kind makes them).

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class UIWidget;
}

namespace fieldtest {

// Keys and their values as Lua text, e.g. {"IsChecked", "true"}.
using Keys = std::vector<std::pair<std::string, std::string>>;

// Loads a widget of the kind from the keys of a panel entry ("K = V, ..."), the suite's own
// way (in a panel, in a host). The widget lives until the next call.
using LoadKind = std::function<ui::UIWidget*(const std::string& entryKeys)>;

// Loads a panel from its table text under a file name (a manager fixture's LoadPanel).
using LoadPanel = std::function<ui::UIWidget*(const std::string& fileName, const std::string& panelTable)>;
// A LoadKind that puts each entry, as the widget "W" of the type, in a panel of its own.
LoadKind InOwnPanels(const std::string& type, const LoadPanel& loadPanel);

// The keys as the text inside a panel entry's braces.
std::string EntryText(const Keys& keys);
// What the widget's SaveCustom writes.
std::string SavedCustom(ui::UIWidget& widget);
// The written text's lines by key, each value as written (the trailing comma dropped).
std::map<std::string, std::string> SavedValues(const std::string& saved);

// The round trip described above, reported through gtest expectations. The keys a clone
// does not copy must show in the clone as in a default widget.
void ExpectKindFieldsRoundTrip(const Keys& keys, const LoadKind& load,
                               const std::vector<std::string>& notCloned = {});

}  // namespace fieldtest
