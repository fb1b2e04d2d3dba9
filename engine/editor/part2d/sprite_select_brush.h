#pragma once
// part2d::SpriteSelectBrush (key 2): opens the "Sprites" picker on the sprites that
// "effects/sprites.lua" names; the one chosen becomes the current group's image.

#include <string>

#include "engine/editor/editor_brush.h"

namespace part2d {

class SpriteSelectBrush : public editor::EditorBrush {
public:
    static constexpr const char* kSpriteFile = "effects/sprites.lua";

    explicit SpriteSelectBrush(editor::EditorMain* owner);
    void OnPickerSelect(const std::string& entry) override;
};

}  // namespace part2d
