#pragma once
// editor::TextSelect: the picker as a scrolling list of text rows on the panel "editor_selection"
// ("framework/editor_selection.ui"): the buttons "ArrowUp", "ArrowDown" and "Exit", the
// vertical slider "Slider" and the rows "Entry1" to "Entry19". A click on a row reports its
// entry to the brush; a click on a row below the last entry closes the picker as Exit does.
// Widgets the panel lacks are skipped. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/editor/ui_selection.h"

namespace editor {

class TextSelect : public UISelection {
public:
    static constexpr int32_t kRows = 19;

    // Puts the title into the panel's text and shows the picker.
    TextSelect(ui::UIManager& manager, EditorBrush* brush, const std::string& title);
    // Takes back the handlers it set on the panel's widgets.
    ~TextSelect() override;

    void Show(bool showTitle) override;
    void ClearEntries() override;
    void Tick(float dt) override;
    void Scroll(int32_t direction) override;

    // The entries become the list (in case-insensitive order when sort is set).
    void SetEntries(const std::vector<std::string>& entries, bool sort);
    // Adds the path of every file that matches the wildcard pattern ("levels/*.lua"), or only
    // its name between the last separator and the last dot when baseNamesOnly is set.
    void AddFiles(const std::string& pattern, bool baseNamesOnly, bool clearFirst);
    const std::vector<std::string>& GetEntries() const { return m_Entries; }

protected:
    // A text picker on a panel of its own (the kinds that add widgets to the list).
    TextSelect(ui::UIManager& manager, EditorBrush* brush, const std::string& title, const std::string& panelName,
               const std::string& panelFile);

    // The rows show the entries from the first visible one on.
    void Refresh();
    // The handlers of the panel's widgets; on = false takes them back.
    void SetHandlers(bool on);

    static bool OnArrowUp(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnArrowDown(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnExit(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnRow(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnSlider(void* self, int32_t eventId, ui::UIWidget* widget);

    std::vector<std::string> m_Entries;
    std::array<ui::UIWidget*, kRows> m_Rows{};
};

}  // namespace editor
