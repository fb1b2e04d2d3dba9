/*
 * Draws a named skin over a rectangle and rounds requested widget sizes to ones the skin fits.
 * Render and ClampSize both fetch the record through GetSkin, which compares the stored generation
 * with the registry's and repeats the lookup by name after a reload. Corner sizes come from the
 * state's leading picture, so TL sets the measure for all four corners of a nine-slice state.
 */
#include "engine/ui/skin/ui_skin_element.h"

#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/skin/ui_skin.h"

namespace ui {

UISkinElement::UISkinElement(const std::string& skinName)
    : m_name(skinName),
      m_skin(UISkin::GetInstance().GetSkin(skinName)),
      m_generation(UISkin::GetInstance().GetGeneration()) {}

UISkinData* UISkinElement::GetSkin() {
    const UISkin& registry = UISkin::GetInstance();
    if (m_generation != registry.GetGeneration()) {
        // The record found at creation went with the old registry.
        m_skin = registry.GetSkin(m_name);
        m_generation = registry.GetGeneration();
        m_invCorner = math::Vec2(0.0f, 0.0f);
    }
    return m_skin;
}

void UISkinElement::Render(int32_t state, const math::Vec2& position, const math::Vec2& size, uint32_t colour) {
    UISkinData* skin = GetSkin();
    if (!skin) return;
    if (state < 0 || state >= kSkinStateCount) state = kSkinMouseOff;
    UISkinData::State& drawn = skin->states[state];
    if (!drawn.Leading().GetImage()) {
        // The nested call goes one level deep at most, because it passes MouseOff; if that state
        // has no leading picture either, nothing is drawn.
        if (state != kSkinMouseOff) Render(kSkinMouseOff, position, size, colour);
        return;
    }
    const math::Vec2 corner = drawn.GetCornerSize();
    if (m_invCorner.x <= 0.0f && corner.x > 0.0f) m_invCorner.x = 1.0f / corner.x;
    if (m_invCorner.y <= 0.0f && corner.y > 0.0f) m_invCorner.y = 1.0f / corner.y;

    if (drawn.singleImage) {
        UISprite& sprite = drawn.sprites[kSliceSingle];
        sprite.SetRect(position, size, 0.0f, colour);
        sprite.Draw();
        return;
    }
    // Corners keep their size; the middle column and row take what is left, and are
    // skipped when nothing is left (the outer slices then overlap).
    const float middleWidth = size.x - 2.0f * corner.x;
    const float middleHeight = size.y - 2.0f * corner.y;
    // With x at 0, a width of 100 and a corner of 16, the columns start at 0, 16 and 84. With a
    // width of 20 the middle is -12, so the right column starts at 4 and still ends at the right
    // edge.
    const float columnX[3] = {position.x, position.x + corner.x, position.x + corner.x + middleWidth};
    const float rowY[3] = {position.y, position.y + corner.y, position.y + corner.y + middleHeight};
    const float columnWidth[3] = {corner.x, middleWidth, corner.x};
    const float rowHeight[3] = {corner.y, middleHeight, corner.y};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            // Once a single corner fills an axis, the far column or row is dropped as well and
            // only the near one is drawn.
            if ((column == 1 && middleWidth < 0.0f) || (row == 1 && middleHeight < 0.0f) ||
                (column == 2 && corner.x >= size.x) || (row == 2 && corner.y >= size.y)) {
                continue;
            }
            UISprite& slice = drawn.sprites[row * 3 + column];
            slice.SetRect(math::Vec2(columnX[column], rowY[row]), math::Vec2(columnWidth[column], rowHeight[row]), 0.0f,
                          colour);
            slice.Draw();
        }
    }
}

math::Vec2 UISkinElement::ClampSize(const math::Vec2& requested) {
    UISkinData* skin = GetSkin();
    if (!skin || !skin->clampSize) return requested;
    const UISkinData::State& off = skin->states[kSkinMouseOff];
    const math::Vec2 corner = off.GetCornerSize();
    if (requested.Length() < 0.001f) return off.singleImage ? corner : corner * 3.0f;
    // Both divisions below need a corner above 0.
    if (off.singleImage || corner.x <= 0.0f || corner.y <= 0.0f) return requested;
    // With a corner of 0.02, a request of 0.05 is 2.5 corners and is raised to 3, giving 0.06.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The tolerance keeps a size already on a corner multiple from rounding up a step.
    return math::Vec2(std::ceil(requested.x / corner.x - 0.5f * screen.invWidth) * corner.x,
                      std::ceil(requested.y / corner.y - 0.5f * screen.invHeight) * corner.y);
}

}  // namespace ui
