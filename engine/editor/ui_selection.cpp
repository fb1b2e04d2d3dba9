/*
 * Shared base of the list pickers: it finds or loads the panel and saves the manager's enabled
 * flag, which Hide puts back, while a choice goes to the brush first and then sets the mark that a
 * derived Tick acts on.
 */
#include "engine/editor/ui_selection.h"

#include "engine/editor/editor_brush.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace editor {

UISelection::UISelection(ui::UIManager& manager, EditorBrush* brush, const std::string& title,
                         const std::string& panelName, const std::string& panelFile)
    : m_Manager(manager),
      m_Brush(brush),
      m_TitleShown(!title.empty()),
      m_Title(title),
      m_SavedUIEnabled(manager.IsEnabled()) {
    m_Panel = m_Manager.GetPanel(panelName);
    if (!m_Panel) m_Panel = m_Manager.AddPanelEx(panelFile);
}

// The derived part is already destroyed here, so the qualified call names the version that runs.
UISelection::~UISelection() { UISelection::Hide(); }

void UISelection::Hide() {
    m_Manager.SetEnabled(m_SavedUIEnabled);
    if (m_Panel) m_Panel->SetVisible(false);
}

void UISelection::SetUIEnabled(bool show) { m_Manager.SetEnabled(show ? true : m_SavedUIEnabled); }

bool UISelection::IsShown() const { return m_Panel && m_Panel->IsVisible(); }

void UISelection::Choose(const std::string& entry) {
    if (!m_Brush) return;
    m_Brush->OnPickerSelect(entry);
    m_Chosen = true;
}

void UISelection::Close() {
    Hide();
    if (m_Brush) m_Brush->SetFinished(true);
}

}  // namespace editor
