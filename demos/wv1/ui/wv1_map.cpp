#include "demos/wv1/ui/wv1_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wv1 {

namespace {

// One interface step per this much zoom, counted from half a step below zoom 0.
constexpr float kZoomPerStep = 0.58f;
constexpr float kStepOffset = 0.5f;
constexpr float kMinScale = 1.0f;
constexpr float kMaxScale = 2.0f;

}  // namespace

WV1Map::WV1Map(ZoomSource playfieldZoom) : m_playfieldZoom(std::move(playfieldZoom)) {}

float WV1Map::GetMapScale() const { return MapScaleForZoom(m_playfieldZoom ? m_playfieldZoom() : 1.0f); }

float WV1Map::MapScaleForZoom(float zoom) {
    return std::clamp(std::floor((zoom + kStepOffset) / kZoomPerStep), kMinScale, kMaxScale);
}

}  // namespace wv1
