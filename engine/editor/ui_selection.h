#pragma once
// editor::UISelection: a list panel that a brush opens to let the user choose one entry (a
// file, an object kind, a sprite). The editor owns at most one, ticks it and deletes it once
// its panel is hidden or it reports done; the choice goes to the brush's OnPickerSelect.
//
// The panel is a UI panel file that stays loaded in the UI manager: a later picker of the same
// kind reuses it. While the picker shows, the manager takes the pointer (its enabled flag is
// on); when it hides, the flag goes back to what it was when the picker was made. A panel that
// does not load leaves a picker that counts as hidden. Main thread only.

#include <cstdint>
#include <string>

namespace ui {
class UIManager;
class UIWidget;
}  // namespace ui

namespace editor {

class EditorBrush;

class UISelection {
public:
    // The panel is the manager's loaded panel of that name, else the file is loaded.
    UISelection(ui::UIManager& manager, EditorBrush* brush, const std::string& title, const std::string& panelName,
                const std::string& panelFile);
    // Hides the picker; the panel stays loaded.
    virtual ~UISelection();
    UISelection(const UISelection&) = delete;
    UISelection& operator=(const UISelection&) = delete;

    virtual void Show(bool showTitle) = 0;
    virtual void ClearEntries() = 0;
    // Clears a pending choice and hides the picker after it.
    virtual void Tick(float dt) = 0;
    // Moves the visible window by one step in the direction's sign.
    virtual void Scroll(int32_t direction) = 0;
    // The manager's enabled flag goes back to the saved one; the panel becomes invisible.
    virtual void Hide();
    // The brush that hears the choice from now on (the editor's new brush).
    virtual void SetBrush(EditorBrush* brush) { m_Brush = brush; }
    virtual bool ClosesOnSelect() const { return true; }

    // Enabled flag of the manager: on while shown, else the saved flag.
    void SetUIEnabled(bool show);

    ui::UIWidget* GetPanel() const { return m_Panel; }
    // False without a panel or with its panel hidden.
    bool IsShown() const;
    bool IsDone() const { return m_Done; }
    const std::string& GetTitle() const { return m_Title; }
    int32_t GetFirstVisible() const { return m_FirstVisible; }

protected:
    // Reports the entry to the brush and marks the choice (nothing without a brush).
    void Choose(const std::string& entry);
    // The Exit button and empty rows: hides and finishes the brush, which the editor then
    // drops together with this picker.
    void Close();

    ui::UIManager& m_Manager;
    EditorBrush* m_Brush;
    ui::UIWidget* m_Panel = nullptr;
    bool m_TitleShown;
    std::string m_Title;
    int32_t m_FirstVisible = 0;
    bool m_Chosen = false;
    bool m_Done = false;
    bool m_SavedUIEnabled;
};

}  // namespace editor
