#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Loads a picture onto the unit rectangle; Render places it on the widget each frame.
void LoadPicture(ui::UISprite& sprite, const std::string& name) {
    sprite.SetImage(name);
    sprite.SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, kWhite);
}

}  // namespace

WVHGameUIClockWidget::WVHGameUIClockWidget(ui::UIWidget* parent, const std::string& name) : ui::UIWidget(parent, name) {
    LoadPicture(m_Empty, "timer_empty");
    LoadPicture(m_Full, "timer_full");
    LoadPicture(m_Hand, "timer_hand");
}

WVHGameUIClockWidget::~WVHGameUIClockWidget() = default;

bool WVHGameUIClockWidget::Render(bool force) {
    if (!force && !m_visible) return false;
    auto* controller = m_Level ? dynamic_cast<WVHController*>(m_Level->GetController()) : nullptr;
    if (!controller) return false;
    const math::Vec2 position = ToRenderSpace(m_pos);
    const math::Vec2 size = m_size * m_renderScale;

    m_Empty.SetRect(position, size, 0.0f, kWhite);
    m_Empty.Draw();
    DrawFace(position, size, controller->GetLevelClock().GetProgress());

    int32_t hour = 0;
    int32_t minute = 0;
    controller->GetClockTime(hour, minute);
    // The rotated quad turns counter-clockwise: the hands turn by minus their angle.
    for (float angle : {GetHourAngle(hour, minute), GetMinuteAngle(hour, minute)}) {
        m_Hand.SetRect(position, size, -angle, kWhite);
        m_Hand.Render(true);
    }
    return true;
}

// The filled face: a sector from 12 o'clock clockwise over the part of the day gone by.
void WVHGameUIClockWidget::DrawFace(const math::Vec2& position, const math::Vec2& size, float progress) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // The pie builder would read an empty sweep as a whole turn.
    if (!graphics || !(progress > 0.0f)) return;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint16_t* indices = graphics::GetScratchIndices();
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    BuildPie(position + size * 0.5f, size, 0.0f, 0.0f, progress * 360.0f, kWhite, m_Full.GetUV2(), vertices, indices,
             vertexCount, indexCount);
    if (indexCount == 0) return;
    m_Full.BindTexture();
    graphics->SetTextureWrap(0, true, true);
    graphics->DrawIndexVertex2D(vertices, vertexCount, indices, indexCount, graphics::kPrimitiveTriangleList);
}

float WVHGameUIClockWidget::GetMinuteAngle(int32_t, int32_t minute) {
    return static_cast<float>(minute) / 60.0f * 360.0f;
}

float WVHGameUIClockWidget::GetHourAngle(int32_t hour, int32_t minute) {
    return (static_cast<float>(hour % 12) + static_cast<float>(minute) / 60.0f) / 12.0f * 360.0f;
}

}  // namespace wvh
