#pragma once
// What the prop-action tests share: the prop fixture's level and actors with their own
// tables (an oven with a timed bake, a till whose click queues a pickup, crates and a pot
// for removals and rendezvous, the items "tea" and "cake"), a recording HUD on the level,
// and helpers to run a set on a prop and tick it.

#include <string>

#include "tests/support/wvh/recorders.h"
#include "tests/wvh/objects/prop/prop_fixture.h"

namespace propactiontest {

class PropActionTest : public proptest::PropTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues the set on the prop (issued by issuer) and ticks the prop until its queue is
    // empty and nothing runs, at most 20 ticks of dt.
    void Run(wvh::WVHProp& prop, const std::string& set, wvh::WVHProp* issuer = nullptr, float dt = 0.0f);
    static std::string State(const wvh::WVHProp& prop) { return prop.GetStateName().name; }

    testsupport::RecordingGameUI hud;
};

}  // namespace propactiontest
