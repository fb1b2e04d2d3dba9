#pragma once
// The game's checkpoint modes: markers in a level's mode queue that pass at once. The level
// moves on from them at its next frame, so each lives one frame.
//   WV1CheckTutorial ("checktut"): after the first stage's prop menu.
//   WV1CheckStory ("checkstory"): between the steps of every other stage.

#include "wvh/level/modes/wvh_level_mode.h"

namespace wv1 {

class WV1CheckTutorial : public wvh::WVHLevelMode {
public:
    static constexpr const char* kName = "checktut";
    explicit WV1CheckTutorial(wvh::WVHLevel* level) : WVHLevelMode(level, kName) {}
    void OnEnter() override { SetFinished(true); }
};

class WV1CheckStory : public wvh::WVHLevelMode {
public:
    static constexpr const char* kName = "checkstory";
    explicit WV1CheckStory(wvh::WVHLevel* level) : WVHLevelMode(level, kName) {}
    void OnEnter() override { SetFinished(true); }
};

}  // namespace wv1
