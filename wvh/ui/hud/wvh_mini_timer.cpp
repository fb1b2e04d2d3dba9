// The mini timer's drawing: dial, the face pie (first look) or the highlighted third (second
// look), then the hand. Positions are world units; the render offset and scale bring them to
// the screen as (world - offset) x scale.
#include "wvh/ui/hud/wvh_mini_timer.h"

#include <cmath>
#include <cstdint>

#include "engine/core/math/counter.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"

namespace wvh {

namespace {

constexpr uint32_t kTimerWhite = 0xFFFFFFFFu;
// The second look's highlighted third: white at half alpha.
constexpr uint32_t kThirdColour = 0x80FFFFFFu;
// The second look steps its highlight at this share of the turn: 0.33, not a third, so that
// the last step (from 0.99 on) lights the first third again.
constexpr float kThirdShare = 0.33f;
constexpr float kThirdDegrees = 120.0f;

const char* DialName(bool secondStyle) { return secondStyle ? "timer2_empty" : "minitimer_empty"; }
const char* HandName(bool secondStyle) { return secondStyle ? "timer2_hand" : "minitimer_hand"; }
constexpr const char* kFaceName = "minitimer_full";

// The sprite's natural size at scale 1 in screen units; (0, 0) without a picture.
math::Vec2 ImageSize(const ui::UISprite& sprite) {
    math::Vec2 size{0.0f, 0.0f};
    sprite.GetSize(size, 1.0f);
    return size;
}

// The timer never ticks its still pictures, so each takes its entry's frame here: the part of
// the picture its ClipX and ClipY leave, the part whose size ImageSize reports.
void LoadSprite(ui::UISprite& sprite, const std::string& name) {
    sprite.SetImage(name);
    sprite.Tick(0.0f);
    sprite.SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, kTimerWhite);
}

}  // namespace

WVHMiniTimer::WVHMiniTimer(ui::UIWidget* parent, const std::string& name, math::Counter* timer,
                           const math::Vec2& position, bool secondStyle, float extra)
    : ui::UIWidget(parent, name), m_Timer(timer), m_Position(position), m_SecondStyle(secondStyle), m_Extra(extra) {
    LoadSprite(m_Dial, DialName(secondStyle));
    if (!secondStyle) LoadSprite(m_Face, kFaceName);
    LoadSprite(m_Hand, HandName(secondStyle));
}

WVHMiniTimer::~WVHMiniTimer() = default;

int32_t WVHMiniTimer::GetThird(float progress) { return static_cast<int32_t>(std::floor(progress / kThirdShare)); }

bool WVHMiniTimer::RenderTimer(const math::Vec2& offset, float scale) {
    m_renderOffset = offset;
    m_renderScale = scale;
    const float progress = m_Timer ? m_Timer->GetProgress() : 0.0f;

    const math::Vec2 dialSize = ImageSize(m_Dial);
    m_Dial.SetRect(ToRenderSpace(m_Position), dialSize * scale, 0.0f, kTimerWhite);
    m_Dial.Draw();

    DrawSector(progress);

    // The rotated draw turns counter-clockwise for positive angles: the hand goes clockwise.
    const math::Vec2 handSize = ImageSize(m_Hand);
    m_Hand.SetRect(ToRenderSpace(m_Position + handSize * 0.5f), handSize * scale, -progress * 360.0f, kTimerWhite);
    m_Hand.DrawRotated();
    return true;
}

void WVHMiniTimer::DrawSector(float progress) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    const ui::UISprite& filled = m_SecondStyle ? m_Dial : m_Face;
    const math::Vec2 size = ImageSize(filled);
    if (!(size.x > 0.0f && size.y > 0.0f)) return;  // no picture: nothing to fill
    const math::Vec2 centre = ToRenderSpace(m_Position + size * 0.5f);

    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint16_t* indices = graphics::GetScratchIndices();
    uint32_t vertexCount = 0, indexCount = 0;
    if (m_SecondStyle) {
        const float first = static_cast<float>(GetThird(progress)) * kThirdDegrees;
        BuildPie(centre, size * m_renderScale, 0.0f, first, first + kThirdDegrees, kThirdColour, {1.0f, 1.0f}, vertices,
                 indices, vertexCount, indexCount);
        graphics->SetTexture(0, nullptr);
    } else {
        // An empty sweep builds no triangles, so the face stays clear at the start.
        BuildPie(centre, size * m_renderScale, 0.0f, 0.0f, progress * 360.0f, kTimerWhite, filled.GetUV2(), vertices,
                 indices, vertexCount, indexCount);
        graphics->SetTexture(0, filled.GetImage());
        graphics->SetTextureWrap(0, true, true);
    }
    if (indexCount == 0) return;
    graphics->DrawIndexVertex2D(vertices, vertexCount, indices, indexCount, graphics::kPrimitiveTriangleList);
}

math::Vec2 WVHMiniTimer::GetTimerSize(bool secondStyle) {
    ui::UISprite dial;
    dial.SetImage(DialName(secondStyle));
    return ImageSize(dial);
}

}  // namespace wvh
