#pragma once
// wvh::WVHMapScroll: the view of the world map, the position of the view's top-left corner
// in map units and the zoom. The engine's inertial scroller with the map's answers: the map
// can be dragged and flung but not zoomed by the player, it never moves past its bounds, and
// its range is narrowed by the letterbox margin on both sides. Owned by its map, which
// feeds it the pointer events that hit no node. Main thread only.

#include "engine/ui/scroll/touch_scroll.h"

namespace wvh {

class WVHMap;

class WVHMapScroll : public ui::TouchScroll {
public:
    explicit WVHMapScroll(WVHMap* map) : m_Map(map) {}
    ~WVHMapScroll() override;

    // The wheel and zoom gestures leave the zoom alone; the map sets it (ResetZoom).
    bool AllowsZoom() const override { return false; }
    // Every move ends clamped into the range: no pulling past an edge, no springing back.
    bool AllowsOverscroll() const override { return false; }
    bool UsesScreenMargin() const override { return true; }
    // Held while pressed or easing back into bounds.
    bool IsHeld() const override { return m_state == State::kPressed || m_state == State::kSettle; }

    WVHMap* GetMap() const { return m_Map; }

private:
    WVHMap* m_Map;
};

}  // namespace wvh
