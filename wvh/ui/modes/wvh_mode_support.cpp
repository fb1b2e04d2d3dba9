/*
 * Small helpers for level modes: finding the HUD by its concrete type, stepping effects and
 * drawing a black cover. They keep no state of their own.
 */
#include "wvh/ui/modes/wvh_mode_support.h"

#include <algorithm>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/math/colour.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

WVHGameUI* GetModeHud(const WVHLevel* level) { return level ? dynamic_cast<WVHGameUI*>(level->GetHUD()) : nullptr; }

void AdvanceModeEffects(const WVHLevel* level, float step) {
    // Without a level nothing else would step the effects here, so that case counts like a paused
    // one.
    if (!level || level->IsPaused()) vfx::VFXSystem::Instance().Update(step);
}

void RenderBlackScreen(float alpha) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    // With no texture bound, the quad shows its vertex colour alone.
    graphics->SetTexture(0, nullptr);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    // The quad spans 0 to 1 on both axes; an alpha such as 1.2 is clamped to 1 before it becomes a
    // colour.
    const uint32_t count =
        BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                  ColorFromFloats(0.0f, 0.0f, 0.0f, std::clamp(alpha, 0.0f, 1.0f)), vertices);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

}  // namespace wvh
