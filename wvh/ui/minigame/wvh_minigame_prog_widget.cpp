/*
 * Draws a ring of separate arc segments, one per part, each split into a stretch with the full
 * picture followed by a stretch with the empty one. ResetParts fixes the number of segments and
 * clears their progress, so it has to come before SetPartProgress, which drops indexes at or
 * beyond that number. Render reads the stored fractions and hands the two angle ranges of each
 * segment to DrawSector, which turns them into triangles.
 */
#include "wvh/ui/minigame/wvh_minigame_prog_widget.h"

#include <algorithm>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"

namespace wvh {

namespace {

constexpr uint32_t kProgWhite = 0xFFFFFFFFu;
constexpr float kSmallest = 0.001f;

}  // namespace

WVHMinigameProgWidget::WVHMinigameProgWidget(ui::UIWidget* parent, const std::string& name)
    : ui::UIWidget(parent, name) {
    LoadStateSprite(kFullSprite, "minigame_bar_full", {0.0f, 0.0f}, {1.0f, 1.0f}, false, false);
    LoadStateSprite(kEmptySprite, "minigame_bar_empty", {0.0f, 0.0f}, {1.0f, 1.0f}, false, false);
}

WVHMinigameProgWidget::~WVHMinigameProgWidget() = default;

// The gaps come off the sweep before it is shared out: 4 parts leave 280 - 3 * 5 = 265 degrees, so
// 66.25 each. The clamp also keeps the divisor from being 0.
float WVHMinigameProgWidget::GetSegmentDegrees(int32_t partCount) {
    const int32_t n = std::clamp(partCount, 1, kMaxParts);
    return (kSweepDegrees - static_cast<float>(n - 1) * kGapDegrees) / static_cast<float>(n);
}

// With 4 parts, part 1 starts at 220 + 66.25 + 5 = 291.25 degrees. The part index is not checked
// here.
float WVHMinigameProgWidget::GetSegmentStart(int32_t partCount, int32_t part) {
    return kStartDegrees + static_cast<float>(part) * (GetSegmentDegrees(partCount) + kGapDegrees);
}

void WVHMinigameProgWidget::ResetParts(int32_t partCount, const EventHandler& clickHandler) {
    m_PartCount = std::clamp(partCount, 1, kMaxParts);
    m_PartProgress.fill(0.0f);
    SetSize(m_parent ? m_parent->GetSize() : math::Vec2(0.0f, 0.0f));
    SetEventHandler(ui::kEventLmbRelease, clickHandler);
}

void WVHMinigameProgWidget::SetPartProgress(int32_t part, float value) {
    if (part < 0 || part >= m_PartCount) return;
    m_PartProgress[static_cast<size_t>(part)] = std::clamp(value, 0.0f, 1.0f);
}

float WVHMinigameProgWidget::GetPartProgress(int32_t part) const {
    return part >= 0 && part < m_PartCount ? m_PartProgress[static_cast<size_t>(part)] : 0.0f;
}

bool WVHMinigameProgWidget::Render(bool force) {
    if (!force && !m_visible) return false;
    const math::Vec2 size = m_size * m_renderScale;
    if (size.x < kSmallest || size.y < kSmallest) return false;
    const math::Vec2 centre = ToRenderSpace(m_pos) + size * 0.5f;
    const float segment = GetSegmentDegrees(m_PartCount);
    // Angles run on past 360 without wrapping: the last segment ends at 220 + 280 = 500.
    float start = kStartDegrees;
    for (int32_t i = 0; i < m_PartCount; ++i) {
        // A half-done part of a 4-part ring gets 33.125 degrees of the full picture. At 0 or 1 one
        // of the two sectors has no width and DrawSector skips it.
        const float filled = segment * m_PartProgress[static_cast<size_t>(i)];
        DrawSector(centre, size.x, start, start + filled, kFullSprite);
        DrawSector(centre, size.x, start + filled, start + segment, kEmptySprite);
        start += segment + kGapDegrees;
    }
    return true;
}

void WVHMinigameProgWidget::DrawSector(const math::Vec2& centre, float radius, float from, float to,
                                       int32_t sprite) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // An empty sweep draws nothing.
    if (!graphics || !(to > from)) return;
    const ui::UISprite& picture = m_sprites[static_cast<size_t>(sprite)];
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildArc(centre, radius, from, to, kProgWhite, picture.GetUV2() - picture.GetUV1(), vertices);
    picture.BindTexture();
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

}  // namespace wvh
