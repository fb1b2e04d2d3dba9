/*
 * Draws a bar in two layers, with the full picture clipped to the share a counter has reached. The
 * constructor loads both pictures and takes the widget's size from the empty one. Render reads the
 * counter afresh, so the bar needs no notice when the count moves.
 */
#include "wvh/objects/prop/wvh_progress_bar.h"

#include "engine/core/math/counter.h"

namespace wvh {

WVHProgressBar::WVHProgressBar(ui::UIWidget* parent, const std::string& name, const math::Counter* counter,
                               const math::Vec2& position, bool reverse, const std::string& imageBase)
    : ui::UIWidget(parent, name), m_Counter(counter), m_Reverse(reverse) {
    m_Empty.SetImageUV(imageBase + "_empty", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    m_Full.SetImageUV(imageBase + "_full", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    math::Vec2 size(0.0f, 0.0f);
    m_Empty.GetSize(size, 1.0f);
    SetPos(position);
    SetSize(size);
}

float WVHProgressBar::GetFilledFraction() const {
    // Without a counter progress is 0, which shows a normal bar empty and a reversed one full.
    const float progress = m_Counter ? m_Counter->GetProgress() : 0.0f;
    return m_Reverse ? 1.0f - progress : progress;
}

bool WVHProgressBar::Render(bool force) {
    if (!force && !IsVisible()) return false;
    const math::Vec2 position = ToRenderSpace(GetPos());
    const math::Vec2 size = GetSize() * GetRenderScale();
    m_Empty.SetRect(position, size, 0.0f, 0xFFFFFFFFu);
    m_Empty.Draw();
    const float filled = size.x * GetFilledFraction();
    if (filled > 0.0f) {
        // The picture is laid over the whole bar and then clipped, so it is uncovered, not
        // squeezed: at width 200 and fraction 0.25 the left 50 are drawn.
        m_Full.SetRect(position, size, 0.0f, 0xFFFFFFFFu);
        m_Full.DrawClipped(position, position + math::Vec2(filled, size.y));
    }
    return true;
}

}  // namespace wvh
