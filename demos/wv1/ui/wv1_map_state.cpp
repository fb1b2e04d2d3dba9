/*
 * Runs the framework's entry first and turns to the ads only if it succeeded.
 */
#include "demos/wv1/ui/wv1_map_state.h"

#include "demos/wv1/ui/wv1_analytics.h"

namespace wv1 {

WV1MapState::WV1MapState(camera::AbstractCamera* camera) : WVHMapState(camera) {}

bool WV1MapState::OnEnter() {
    const bool entered = WVHMapState::OnEnter();
    if (entered) WV1Analytics::DoShowAds();
    return entered;
}

}  // namespace wv1
