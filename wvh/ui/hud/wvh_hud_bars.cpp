#include "wvh/ui/hud/wvh_hud_bars.h"

#include <algorithm>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace wvh {

namespace {

// A bar is at most this tall; anything taller is a column beside the play field.
constexpr float kLongestBar = 0.5f;

}  // namespace

void NarrowBandToBars(const ui::UIWidget& panel, WVHScreenBand& band) {
    if (!panel.IsVisible()) return;
    std::vector<ui::UIWidget*> children;
    panel.GetChildren(children, false);
    for (const ui::UIWidget* child : children) {
        if (!child->IsVisible()) continue;
        const float top = child->GetPos().y;
        const float height = child->GetSize().y;
        if (height <= 0.0f || child->GetSize().x <= 0.0f || height >= kLongestBar) continue;
        const float bottom = top + height;
        if (top < kBarEdgeReach) band.top = std::max(band.top, bottom);
        if (bottom > 1.0f - kBarEdgeReach) band.bottom = std::min(band.bottom, top);
    }
}

}  // namespace wvh
