#pragma once
// wvh::WVHBackgroundBrush: sets the level's background picture. It opens a sprite picker
// titled "BG" on the sprites that "backgrounds/sprites.lua" names; the chosen one becomes the
// level's background over the whole screen and the brush finishes. It draws nothing.
// Main thread only.

#include <string>

#include "engine/editor/editor_brush.h"

namespace wvh {

class LevelBrushHost;

class WVHBackgroundBrush : public editor::EditorBrush {
public:
    static constexpr const char* kSpriteFile = "backgrounds/sprites.lua";

    WVHBackgroundBrush(editor::EditorMain* owner, LevelBrushHost& host);

    void Render(const math::Vec2& /*viewOrigin*/, float /*viewScale*/) override {}
    void OnPickerSelect(const std::string& name) override;

private:
    LevelBrushHost& m_Host;
};

}  // namespace wvh
