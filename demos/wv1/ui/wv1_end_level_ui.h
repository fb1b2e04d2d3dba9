#pragma once
// wv1::WV1EndLevelUI: the game's end-of-level popup. Besides the framework's score count it
// shows how many customer groups the shop cat influenced during the day: the row
// "influence_bg" with the number "influence_count" inside it (the groups the cat charmed plus
// those it annoyed, WV1CatLogic). The row is shown only on a stage whose Actors list names
// "cat" and whose level holds an actor of the actor group "cat" carrying the cat logic;
// everywhere else it is hidden.

#include "wvh/ui/popups/wvh_level_popups.h"

namespace wvh {
class WVHLevel;
}

namespace wv1 {

class WV1CatLogic;

class WV1EndLevelUI : public wvh::WVHEndLevelUI {
public:
    static constexpr const char* kInfluenceRow = "influence_bg";
    static constexpr const char* kInfluenceCount = "influence_count";
    // The stage's Actors entry and the actor group of the shop cat.
    static constexpr const char* kCatName = "cat";

    explicit WV1EndLevelUI(wvh::WVHLevel* level);

    // The framework's Show, then the influence row when the panel has one.
    void Show() override;

    // The cat logic of the level's "cat" actor when the stage names "cat" among its Actors;
    // null without a level, a stage, that entry, the actor or its logic.
    WV1CatLogic* FindStageCat() const;
};

}  // namespace wv1
