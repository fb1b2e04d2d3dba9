#pragma once
// wv1::WV1Map: the game's world map. It is the framework's map whose interface scale follows
// the play field's zoom (the scale at which the application fits the 2048 x 1536 play field
// into the window): small windows keep the map's interface at scale 1, larger ones get 2.

#include <functional>

#include "wvh/ui/map/wvh_map.h"

namespace wv1 {

class WV1Map : public wvh::WVHMap {
public:
    // Answers the application's current play-field zoom.
    using ZoomSource = std::function<float()>;

    // Without a source the play field is taken at zoom 1.
    explicit WV1Map(ZoomSource playfieldZoom = {});

    // MapScaleForZoom of the play field's current zoom.
    float GetMapScale() const override;

    // floor((zoom + 0.5) / 0.58), held to 1..2.
    static float MapScaleForZoom(float zoom);

private:
    ZoomSource m_playfieldZoom;
};

}  // namespace wv1
