#pragma once
// wvh::WVHTileBrush: the level editor's brush for floor tiles (key 1). It opens a picker of the
// tile kinds (again on Enter); the left button paints the chosen kind onto every tile the
// pointer passes while it is held, the right button clears a tile's kind. The grid is drawn
// while the brush exists. Main thread only.

#include <string>

#include "engine/editor/editor_brush.h"

namespace wvh {

class WVHLevelEditor;

class WVHTileBrush : public editor::EditorBrush {
public:
    static constexpr const char* kPickerTitle = "Tiles";
    static constexpr const char* kClosedKind = "Closed";

    // Finished at once when the tile table is empty.
    explicit WVHTileBrush(WVHLevelEditor& editor);
    // Gives the grid switch back its value from before.
    ~WVHTileBrush() override;

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftPress() override;
    // Clears the kind of the tile under the pointer; not consumed without a tile.
    bool OnRightClick(const math::Vec2& position) override;
    void OnEnter() override;
    bool IsPaintBrush() const override { return true; }
    void OnPickerSelect(const std::string& entry) override { m_Kind = entry; }

    const std::string& GetKind() const { return m_Kind; }

private:
    WVHLevelEditor& m_Editor;
    bool m_SavedSwitch;
    std::string m_Kind;
};

}  // namespace wvh
