/*
 * Fills the editor's sprite picker when the brush is made, then waits for the picker's answer to
 * change the level and finish.
 */
#include "wvh/editor/wvh_background_brush.h"

#include "engine/editor/editor_main.h"
#include "engine/editor/ui_sprite_set.h"
#include "wvh/editor/wvh_level_brush_host.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

WVHBackgroundBrush::WVHBackgroundBrush(editor::EditorMain* owner, LevelBrushHost& host)
    : EditorBrush(owner), m_Host(host) {
    if (!m_Owner) return;
    auto* sprites = dynamic_cast<editor::UISpriteSet*>(m_Owner->ShowSpriteSet(this, "BG"));
    // Without an owner or a sprite picker the brush still exists, but offers no pictures.
    if (!sprites) return;
    sprites->ClearEntries();
    sprites->BuildSprite(kSpriteFile, true);
}

void WVHBackgroundBrush::OnPickerSelect(const std::string& name) {
    if (WVHLevel* level = m_Host.GetLevel()) {
        ui::UISprite& background = level->GetBackground();
        background.SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        background.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, 0xFFFFFFFFu);
    }
    // Finishes even when the host has no level; the pick then changes nothing.
    SetFinished(true);
}

}  // namespace wvh
