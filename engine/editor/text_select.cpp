/*
 * Shows a list of strings through a fixed set of row widgets and reports the clicked one.
 * m_FirstVisible is the link between the two: row i shows entry m_FirstVisible + i, and a click is
 * mapped back by the same sum. Scrolling and the slider therefore only change that number and call
 * Refresh. A choice is finished later, in Tick, and not inside the widget's event.
 */
#include "engine/editor/text_select.h"

#include <algorithm>

#include "engine/core/files/file_list.h"
#include "engine/editor/picker_entries.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace editor {

namespace {
const char kPanelName[] = "editor_selection";
const char kPanelFile[] = "framework/editor_selection.ui";
}  // namespace

TextSelect::TextSelect(ui::UIManager& manager, EditorBrush* brush, const std::string& title)
    : TextSelect(manager, brush, title, kPanelName, kPanelFile) {}

TextSelect::TextSelect(ui::UIManager& manager, EditorBrush* brush, const std::string& title,
                       const std::string& panelName, const std::string& panelFile)
    : UISelection(manager, brush, title, panelName, panelFile) {
    if (m_Panel) m_Panel->SetText(title);
    // A virtual call in a constructor runs this class's own Show, so an override in a derived
    // picker has no effect here.
    Show(m_TitleShown);
}

// The handlers carry a pointer to this picker, so they must not stay on the panel's widgets after
// it is gone.
TextSelect::~TextSelect() { SetHandlers(false); }

void TextSelect::Show(bool showTitle) {
    m_TitleShown = showTitle;
    if (!m_Panel) return;
    m_Panel->SetVisible(true);
    m_Manager.SortPanelByLayer(m_Panel);
    // The widget names count from 1, the array from 0. The lookup must precede SetHandlers and
    // Refresh, which both walk m_Rows.
    for (int32_t i = 0; i < kRows; ++i) m_Rows[i] = m_Panel->FindChildF("Entry%i", static_cast<int>(i + 1));
    SetHandlers(true);
    Refresh();
    m_Manager.SetEnabled(true);
}

// Setting and removing share one path, so the two always cover the same widgets. An empty
// EventHandler takes the callback away.
void TextSelect::SetHandlers(bool on) {
    if (!m_Panel) return;
    auto set = [&](ui::UIWidget* widget, int32_t event, ui::UIWidget::EventCallback callback) {
        if (widget) widget->SetEventHandler(event, on ? ui::UIWidget::EventHandler{callback, this} : ui::UIWidget::EventHandler{});
    };
    set(m_Panel->FindChild("ArrowUp"), ui::kEventLmbRelease, &TextSelect::OnArrowUp);
    set(m_Panel->FindChild("ArrowDown"), ui::kEventLmbRelease, &TextSelect::OnArrowDown);
    set(m_Panel->FindChild("Exit"), ui::kEventLmbRelease, &TextSelect::OnExit);
    set(m_Panel->FindChild("Slider"), ui::kEventSliderChange, &TextSelect::OnSlider);
    for (ui::UIWidget* row : m_Rows) set(row, ui::kEventLmbRelease, &TextSelect::OnRow);
}

void TextSelect::ClearEntries() {
    m_Entries.clear();
    Refresh();
}

void TextSelect::SetEntries(const std::vector<std::string>& entries, bool sort) {
    m_Entries = entries;
    if (sort) SortEntries(m_Entries);
    Refresh();
}

// Files are appended in the order of the scan, without sorting; directories that match the pattern
// are left out.
void TextSelect::AddFiles(const std::string& pattern, bool baseNamesOnly, bool clearFirst) {
    if (clearFirst) m_Entries.clear();
    util::FileList files;
    files.Scan(pattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        m_Entries.push_back(baseNamesOnly ? files.GetBaseName(i) : files.GetFileName(i));
    }
    Refresh();
}

// The flag is cleared first, so one choice is handled once. The picker is hidden in either case,
// but is done only if its kind closes on a selection.
void TextSelect::Tick(float /*dt*/) {
    if (!m_Chosen) return;
    m_Chosen = false;
    Hide();
    m_Done = ClosesOnSelect();
}

// With 25 entries and 19 rows the first visible entry runs from 0 to 6; at 6 another step down
// changes nothing.
void TextSelect::Scroll(int32_t direction) {
    m_FirstVisible = ScrollFirstVisible(m_FirstVisible, direction, 1, static_cast<int32_t>(m_Entries.size()), kRows);
    Refresh();
}

void TextSelect::Refresh() {
    for (int32_t i = 0; i < kRows; ++i) {
        if (!m_Rows[i]) continue;
        const size_t index = static_cast<size_t>(m_FirstVisible + i);
        // Rows past the last entry are blanked, so a shorter list leaves no old text behind.
        m_Rows[i]->SetText(index < m_Entries.size() ? m_Entries[index] : std::string());
    }
}

bool TextSelect::OnArrowUp(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<TextSelect*>(self)->Scroll(-1);
    return true;
}

bool TextSelect::OnArrowDown(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<TextSelect*>(self)->Scroll(1);
    return true;
}

bool TextSelect::OnExit(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<TextSelect*>(self)->Close();
    return true;
}

bool TextSelect::OnRow(void* self, int32_t /*eventId*/, ui::UIWidget* widget) {
    auto* picker = static_cast<TextSelect*>(self);
    // The row's position in the array gives the entry: the fourth row with first visible entry 5
    // means 5 + 3 = 8.
    const auto row = std::find(picker->m_Rows.begin(), picker->m_Rows.end(), widget);
    if (row == picker->m_Rows.end()) return true;
    const size_t index = static_cast<size_t>(picker->m_FirstVisible + (row - picker->m_Rows.begin()));
    if (index < picker->m_Entries.size()) {
        picker->Choose(picker->m_Entries[index]);
    } else {
        picker->Close();
    }
    return true;
}

bool TextSelect::OnSlider(void* self, int32_t /*eventId*/, ui::UIWidget* widget) {
    auto* picker = static_cast<TextSelect*>(self);
    auto* slider = dynamic_cast<ui::UISliderBase*>(widget);
    if (!slider) return true;
    // A slider at 0.5 over 25 entries gives 0.5 * 6 = 3. The rows are rewritten only when this
    // number changes, not on each small move.
    const int32_t first = SliderFirstVisible(slider->GetValue(true), static_cast<int32_t>(picker->m_Entries.size()), kRows);
    if (first != picker->m_FirstVisible) {
        picker->m_FirstVisible = first;
        picker->Refresh();
    }
    return true;
}

}  // namespace editor
