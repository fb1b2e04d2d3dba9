// The loading state's wheel and drawing.

#include <cmath>

#include "engine/core/time/clock.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

void LoadingState::UpdateProgressByTime() {
    if (!m_wheel) return;
    const double now = util::Clock::Instance().GetTimeDouble();
    // The first call only records the time; without the zero step the wheel would jump by the
    // whole clock reading.
    const double step = m_lastWheelTime < 0.0 ? 0.0 : now - m_lastWheelTime;
    m_lastWheelTime = now;
    if (step > 0.0) AdvanceProgress(static_cast<float>(step));
}

void LoadingState::AdvanceProgress(float dt) {
    if (!m_wheel) return;
    // Keeps the angle from 0 up to 360. At 180 degrees per second, 350 degrees and 0.1 seconds
    // give 368, which wraps to 8. With a negative speed, fmod keeps the sign: 10 - 18 gives -8,
    // which becomes 352.
    float degrees = std::fmod(m_wheel->GetRotation() + GetProgressSpeed() * dt, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    m_wheel->SetRotation(degrees);
}

bool LoadingState::Render() {
    // The loader decides, not the stage number, so the panel is drawn as soon as the boot pages
    // are gone.
    if (m_bootLoader) {
        RenderSplash();
        return true;
    }
    return UIState::Render();
}

void LoadingState::RenderSplash() {
    if (m_bootLoader) m_bootLoader->Render();
}

void LoadingState::RenderUI() { UI().Render(math::Vec2(0.0f, 0.0f), 1.0f); }

void LoadingState::RenderUICallback(void* state) { static_cast<LoadingState*>(state)->RenderUI(); }

bool LoadingState::RenderBelowUI() {
    if (m_stage == kStageAssets) RenderStage2();
    if (m_stage == kStage4) RenderStage4();
    return true;
}

bool LoadingState::RenderAboveUI() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (m_stage != kStageAssets || GetFadeInTime() <= 0.0f || m_fadeCounter.IsDone() || !graphics) return true;
    const float alpha = 1.0f - m_fadeCounter.GetProgress();
    // Black with the opacity in the top byte; adding 0.5 rounds to the nearest step. A quarter
    // into the fade, alpha is 0.75 and the byte becomes 191.
    const uint32_t colour = static_cast<uint32_t>(alpha * 255.0f + 0.5f) << 24;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f), colour, vertices);
    // Without a texture the quad shows its plain colour.
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    return true;
}

}  // namespace gameflow
