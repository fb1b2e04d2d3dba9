// Drawing the bones as rotated sprite quads, and finding the bone under a point.
#include <algorithm>
#include <cmath>

#include "engine/anim/bones/biped_instance.h"
#include "engine/core/math/angles.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"

namespace bones {

namespace {

constexpr float kEmptyBox = 1e11f;

// The texture-coordinate inset grows as the figure shrinks, so that a small picture does
// not bleed its neighbours' texels in.
float InsetFactor(float scale) { return scale > 0.0f && scale <= 0.5f ? 1.0f / scale : 1.0f; }

}  // namespace

void BipedInstance::Render(const math::Vec2& viewOffset) {
    if (!m_animation) return;
    const bool snapping = IsPixelSnapping();
    SetPixelSnapping(snapping && m_scale > 0.0f);
    if (m_trackBounds) {
        m_renderMin = {kEmptyBox, kEmptyBox};
        m_renderMax = {-kEmptyBox, -kEmptyBox};
    }
    for (auto& slot : m_slots) {
        if (slot) RenderBone(*slot, viewOffset);
    }
    SetPixelSnapping(snapping);
}

void BipedInstance::RenderBone(BoneData& slot, const math::Vec2& viewOffset) {
    if (!slot.visible || !slot.bone || !slot.sprite.GetImage() || !IsVisibleAt(slot, m_time)) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    math::Vec2 pose, direction;
    Pose(slot, m_time, pose, direction);
    const math::Vec2 base = m_position - viewOffset + math::Vec2(pose.x * screen.widthOverHeight, pose.y);

    if (m_additive) graphics->SetAdditiveBlend(true);
    const float k = InsetFactor(m_scale);
    math::Vec2 size;
    slot.sprite.GetSize(size, 1.0f);
    slot.sprite.SetDrawSize(size);
    const math::Vec2 tip =
        base + math::Vec2(direction.x * screen.heightOverWidth, direction.y) * (size.y * m_scale * graphics::GetContentScale().y);

    const math::Vec2& inset = slot.sprite.GetTexelInset();
    math::Vec2 uv1 = slot.sprite.GetUV1() + inset * k;
    math::Vec2 uv2 = slot.sprite.GetUV2() - inset * k;
    if (m_flipped) std::swap(uv1.x, uv2.x);
    slot.sprite.BindTexture();

    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const float angle = math::HeadingInPixels(base, tip);
    const uint32_t count = BuildQuadRotated((base + tip) * 0.5f, size * m_scale, angle, uv1, uv2, m_colour, vertices);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    if (m_trackBounds) {
        const graphics::PixelOffsets& origin = graphics::GetPixelOffsets();
        for (uint32_t i = 0; i < count; ++i) {
            const math::Vec2 at((std::floor(vertices[i].x) - static_cast<float>(origin.x)) / screen.width,
                                (std::floor(vertices[i].y) - static_cast<float>(origin.y)) / screen.height);
            m_renderMin = {std::min(m_renderMin.x, at.x), std::min(m_renderMin.y, at.y)};
            m_renderMax = {std::max(m_renderMax.x, at.x), std::max(m_renderMax.y, at.y)};
        }
    }
    if (m_additive) graphics->SetDefaultBlend();
}

// The test runs in pixels, where the drawn quad is a true rectangle: the bone's picture
// with its top at the tip, mirrored while flipped.
BipedInstance::BoneData* BipedInstance::PickBone(const math::Vec2& point, float threshold) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 pixel(screen.width, screen.height);
    for (auto& slot : m_slots) {
        if (!slot || !slot->bone || !slot->sprite.GetImage()) continue;
        math::Vec2 pose, direction;
        Pose(*slot, m_time, pose, direction);
        const math::Vec2 size = slot->sprite.GetDrawSize() * (m_scale * graphics::GetContentScale().y);
        const math::Vec2 sizePixels(size.x * screen.width, size.y * screen.height);
        // Base and centre in pixels; the direction is a unit vector in pixels already.
        const math::Vec2 base((m_position.x + pose.x * screen.widthOverHeight) * screen.width,
                              (m_position.y + pose.y) * screen.height);
        const math::Vec2 centre = base + direction * (sizePixels.y * 0.5f);
        const math::Vec2 offset(point.x * screen.width - centre.x, point.y * screen.height - centre.y);
        // The picture's axes: down runs from the tip to the base, right across it.
        const math::Vec2 down = direction.Negate();
        const math::Vec2 right(-direction.y, direction.x);
        float x = math::Vec2::Dot(offset, right);
        const float y = math::Vec2::Dot(offset, down);
        if (m_flipped) x = -x;
        if (std::fabs(x) > sizePixels.x * 0.5f || std::fabs(y) > sizePixels.y * 0.5f) continue;
        if (!m_hitMasksBuilt) return slot.get();

        const math::Vec2 local((x + sizePixels.x * 0.5f) / pixel.x, (y + sizePixels.y * 0.5f) / pixel.y);
        // The mask test reads the sprite's rectangle; the measured frame size it replaces
        // is put back, since later picks and bounds read it.
        ui::UISprite& sprite = slot->sprite;
        const math::Vec2 measured = sprite.GetDrawSize();
        sprite.SetPosition({0.0f, 0.0f});
        sprite.SetDrawSize(size);
        sprite.RefreshHitMask();
        const bool hit =
            sprite.GetHitMask() ? sprite.HitTest(local, false, threshold) : sprite.HitTestRect(local, false, threshold);
        sprite.SetDrawSize(measured);
        if (hit) return slot.get();
    }
    return nullptr;
}

}  // namespace bones
