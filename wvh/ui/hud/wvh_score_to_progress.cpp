#include "wvh/ui/hud/wvh_score_to_progress.h"

#include <algorithm>

#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/widget/widget.h"

namespace wvh {

namespace {

// A horizontal bar is measured from its left edge to the right, any other from its bottom
// edge upwards.
bool IsHorizontalBar(const ui::UIWidget& bar) {
    const auto* progress = dynamic_cast<const ui::UIProgress*>(&bar);
    if (!progress) return false;
    const int32_t type = progress->GetType();
    return type == ui::UIProgress::kHorz || type == ui::UIProgress::kFadeHorz;
}

// The distance of the marker's centre from the bar's start along the bar.
float MarkerDistance(const ui::UIWidget& marker, const ui::UIWidget& bar, bool horizontal) {
    if (horizontal) return marker.GetPos().x + marker.GetSize().x * 0.5f - bar.GetPos().x;
    return bar.GetPos().y + bar.GetSize().y - (marker.GetPos().y + marker.GetSize().y * 0.5f);
}

// The covered part of a segment `span` long: span x part / whole. A whole of 0 or less (a
// first goal of 0, goals that do not rise) counts the segment as covered instead of
// dividing by it.
float Covered(float span, float part, float whole) { return whole > 0.0f ? span * part / whole : span; }

}  // namespace

float ScoreToProgress(int32_t score, int32_t goal1, ui::UIWidget* marker1, int32_t goal2, ui::UIWidget* marker2,
                      int32_t goal3, ui::UIWidget* marker3, ui::UIWidget* bar) {
    if (!marker1 || !marker2 || !marker3 || !bar) return 0.0f;
    const bool horizontal = IsHorizontalBar(*bar);
    const float length = horizontal ? bar->GetSize().x : bar->GetSize().y;
    // A bar without length shows nothing either way; call it full.
    if (!(length > 0.0f)) return 1.0f;

    const float d = MarkerDistance(*marker1, *bar, horizontal) / length;
    const float e = MarkerDistance(*marker2, *bar, horizontal) / length - d;
    const float f = MarkerDistance(*marker3, *bar, horizontal) / length - d - e;
    const float s = static_cast<float>(score);
    const float g1 = static_cast<float>(goal1);
    const float g2 = static_cast<float>(goal2);
    const float g3 = static_cast<float>(goal3);

    float fill = 0.0f;
    if (score <= goal1)
        fill = Covered(d, s, g1);
    else if (score <= goal2)
        fill = d + Covered(e, s - g1, g2 - g1);
    else
        fill = d + e + Covered(f, s - g2, g3 - g2);
    return std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace wvh
