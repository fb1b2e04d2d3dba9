#pragma once
// editor::UISpriteSet: the picker as a grid of sprite images on the panel "editor_panel"
// ("framework/editor_panel.ui"): the buttons "ArrowUp", "ArrowDown" and "Exit", the image
// cells "Entry1" to "Entry36" and their captions "Text1" to "Text36". Each cell shows one
// entry (a sprite-registry name or an image file) fitted into the cell size with its aspect
// kept, its caption the name; a click on a cell reports the name to the brush. The arrows
// scroll by a row of six cells. Widgets the panel lacks are skipped. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/editor/ui_selection.h"

namespace editor {

class UISpriteSet : public UISelection {
public:
    static constexpr int32_t kCells = 36;
    static constexpr int32_t kScrollStep = 6;

    // Keeps the title without showing it, finds the cells and shows the picker.
    UISpriteSet(ui::UIManager& manager, EditorBrush* brush, const std::string& title);
    // Takes back its handlers and gives every cell the cell size again.
    ~UISpriteSet() override;

    void Show(bool showTitle) override;
    void ClearEntries() override;
    // Hides the picker after a choice.
    void Tick(float dt) override;
    void Scroll(int32_t direction) override;

    // Appends the names (after emptying the list when clearFirst is set).
    void SetEntries(const std::vector<std::string>& entries, bool clearFirst);
    // Appends the path of every file that matches the wildcard pattern ("img/*.png").
    void AddFiles(const std::string& pattern, bool clearFirst);
    // Appends the sprites that the sprite-set file's table "Sprites" names and the registry
    // holds with a picture that loads. A file that does not run is logged.
    void BuildSprite(const std::string& file, bool clearFirst);

    const std::vector<std::string>& GetEntries() const { return m_Entries; }
    // The size of the panel's last cell; the cells are fitted into it.
    const math::Vec2& GetCellSize() const { return m_CellSize; }

private:
    // The cells show the entries from the first visible one on.
    void Refresh();
    // The buttons' handlers; on = false takes them and the cells' handlers back.
    void SetHandlers(bool on);

    static bool OnArrowUp(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnArrowDown(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnExit(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnCell(void* self, int32_t eventId, ui::UIWidget* widget);

    std::vector<std::string> m_Entries;
    std::array<ui::UIWidget*, kCells> m_Cells{};
    std::array<ui::UIWidget*, kCells> m_Captions{};
    math::Vec2 m_CellSize{0.0f, 0.0f};
};

}  // namespace editor
