#pragma once
// wvh::LevelBrushHost: what the level editor's object and background brushes need of the
// editor that runs them, besides the editor framework's own operations (view, pointer,
// pickers): the edited level, the tile under the pointer and the editor's filtered text
// picker. The level editor implements it; tests answer their own. Main thread only.

#include <string>

namespace editor {
class EditorBrush;
}

namespace wvh {

class WVHLevel;
class WVHTextSelect;
class WVHTile;

class LevelBrushHost {
public:
    LevelBrushHost() = default;
    virtual ~LevelBrushHost() = default;
    LevelBrushHost(const LevelBrushHost&) = delete;
    LevelBrushHost& operator=(const LevelBrushHost&) = delete;

    // The edited level; never owned.
    virtual WVHLevel* GetLevel() const = 0;
    // The level tile under the pointer, or null (outside the grid, or no level).
    virtual WVHTile* GetTileUnderMouse() = 0;
    // A filtered text picker for the brush, shown and made the editor's picker; the brush fills
    // it. Null when none could be made.
    virtual WVHTextSelect* ShowTextSelect(editor::EditorBrush* brush, const std::string& title) = 0;
};

}  // namespace wvh
