#pragma once
// wv1::WV1MapState: the game's world-map state, the framework's (wvh::WVHMapState) with the
// ads: every entry that the framework's entry lets through looks at the ad queue
// (WV1Analytics::DoShowAds).

#include "wvh/ui/map/wvh_map_state.h"

namespace wv1 {

class WV1MapState : public wvh::WVHMapState {
public:
    // The camera is not owned (null: the game-flow manager's).
    explicit WV1MapState(camera::AbstractCamera* camera);

    // The framework's entry; when it succeeds, the ad queue's turn. Answers the framework's
    // result.
    bool OnEnter() override;
};

}  // namespace wv1
