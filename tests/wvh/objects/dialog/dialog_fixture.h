#pragma once
// What the dialog, bubble and tip action tests share: a stand-in level with a controller, a
// customer group that keeps its hearts and its bubble, a recording HUD, a string table with
// the key "HELLO" (text "Hello there") and "COINS" ("Coins!"), and the actor "hero" whose
// speech bubbles and floating texts are recording ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace dialogtest {

// An actor whose level's side makes recording speech bubbles.
class TalkingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    // The bubble ShowDialog made last; gone once the actor dropped it.
    testsupport::RecordingDialogBubble* lastDialog = nullptr;

protected:
    std::unique_ptr<wvh::WVHDialogBubble> MakeDialogBubble() override;
};

// Floating-text displays that record their calls; the one made last is remembered.
class FloaterConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHFloaterBase> CreateFloater() override;
    testsupport::RecordingFloater* lastFloater = nullptr;
};

// Also records the arguments of the tip popup: "tip|checkShown|target|context data name".
class TipLevel : public testsupport::StandInLevel {
public:
    void TriggerTipPopup(const std::string& tip, bool checkShown, wvh::WVHObj* target, void* userData, TipCallback callback,
                         wvh::WVHObj* context) override;
    std::vector<std::string> tipCalls;
};

// A customer group with hearts that owns the bubble it is given.
class HeartGroup : public testsupport::StandInCustomerGroup {
public:
    int32_t hearts = 0;
    float secondsToNextHeart = 0.0f;

    int32_t GetHearts() const override { return hearts; }
    float GetTimeToNextHeart() const override { return secondsToNextHeart; }
    wvh::WVHBubbleBase* GetBubble() const override { return m_Bubble.get(); }
    void SetBubble(std::unique_ptr<wvh::WVHBubbleBase> bubble, bool keep) override;

private:
    std::unique_ptr<wvh::WVHBubbleBase> m_Bubble;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues the set on the hero with the issuing prop and runs one frame of no time.
    void Run(const std::string& actions, wvh::WVHProp* prop = nullptr);
    // One frame of that many seconds for the hero.
    void Tick(float seconds) { hero->Tick(seconds); }
    // The keyword of the hero's current action, or "" when none is current.
    std::string Current() const;
    // A prop owned by the level (no data needed: it only takes bubbles here).
    wvh::WVHProp* AddProp(const std::string& name);
    void MakeHeroCustomer() { group.AddMember(hero); }
    // A recording bubble or none.
    static testsupport::RecordingBubble* Recording(wvh::WVHBubbleBase* bubble) {
        return dynamic_cast<testsupport::RecordingBubble*>(bubble);
    }

    testsupport::TempDir dir;
    FloaterConfig config;
    // The neighbours outlive the level, whose objects may still reach them when deleted.
    testsupport::StandInController controller;
    HeartGroup group;
    testsupport::RecordingGameUI hud;
    TipLevel level;
    TalkingActor* hero = nullptr;  // owned by the level
};

}  // namespace dialogtest
