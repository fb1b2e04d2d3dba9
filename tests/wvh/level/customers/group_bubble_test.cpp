// The group's bubble hook-up: who owns the bubble, how the frame ticks and closes it, where it
// is anchored (over the group or over its leader) and the group's debug line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/fonts/font_manager.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/customers/group_fixture.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace grouptest {
namespace {

using testsupport::RecordingBubble;

// The second argument says whether a bubble already held is kept. With true a new bubble is taken
// only when the group has none; with false it replaces the current one, and null then simply
// clears it. The group takes ownership, so each raw pointer is read before the move and afterwards
// only compared, never dereferenced.
TEST_F(GroupTest, KeepLeavesAShownBubbleInPlace) {
    auto first = std::make_unique<RecordingBubble>();
    RecordingBubble* shown = first.get();
    group->SetBubble(std::move(first), true);  // nothing shown yet: taken
    EXPECT_EQ(group->GetBubble(), shown);

    group->SetBubble(std::make_unique<RecordingBubble>(), true);
    EXPECT_EQ(group->GetBubble(), shown);

    auto replacement = std::make_unique<RecordingBubble>();
    RecordingBubble* replaced = replacement.get();
    group->SetBubble(std::move(replacement), false);
    EXPECT_EQ(group->GetBubble(), replaced);
    group->SetBubble(nullptr, false);
    EXPECT_EQ(group->GetBubble(), nullptr);
}

TEST_F(GroupTest, TheFrameRefreshesTheHeartsAndDropsAClosedBubble) {
    group->CloseBubble();  // none: nothing to do
    auto owned = std::make_unique<RecordingBubble>();
    RecordingBubble* bubble = owned.get();
    group->SetBubble(std::move(owned), false);
    // With the fixture's waitCycle of 10, a part of 0.5 leaves 5 seconds, for which the group
    // counts 3 hearts.
    group->SetPatienceLeft(0.5f);
    // A frame of zero length runs the group's update without using up patience, so the heart count
    // stays exact.
    group->Tick(0.0f);
    EXPECT_EQ(bubble->hearts, 3);
    EXPECT_EQ(group->GetBubble(), bubble);

    group->CloseBubble();
    // The whole list is compared, so closing asks for state 3 exactly once and the earlier frame
    // added no call. The bubble is still owned here; it is the next Tick that lets it go.
    EXPECT_EQ(bubble->calls, (std::vector<std::string>{"SetState(3)"}));
    group->Tick(0.0f);  // the recording bubble is finished once closing
    EXPECT_EQ(group->GetBubble(), nullptr);
}

TEST_F(GroupTest, MembersCentreIsTheMiddleOfTheirPositions) {
    // Without members there is nothing to average, and the centre falls back to the fixed point
    // (250, 250).
    EXPECT_FLOAT_EQ(group->GetMembersCentre().x, 250.0f);
    EXPECT_FLOAT_EQ(group->GetMembersCentre().y, 250.0f);
    wvh::WVHActor* guest = Actor("Guest", 2, 6);
    wvh::WVHActor* friendly = Actor("Friend", 8, 2);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    group->AddMember(guest);
    group->AddMember(friendly);
    const math::Vec2 a = guest->GetPosition();
    const math::Vec2 b = friendly->GetPosition();
    const math::Vec2 centre = group->GetMembersCentre();
    // For two members the average and the middle between the extremes are the same point, so this
    // check holds for either way of computing it.
    EXPECT_FLOAT_EQ(centre.x, (a.x + b.x) * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, (a.y + b.y) * 0.5f);
}

// Being over the group takes at least two members that agree, or the flag in place of agreement.
// The payment states are the exception: members who all wait to pay or have all paid get the
// bubble over the leader, who is the first member.
TEST_F(GroupTest, TheBubbleSitsOverTheGroupWhileItAgreesElseOverTheLeader) {
    struct Case {
        const char* label;
        std::vector<const char*> states;  // one per member
        bool sameStateFlag;
        bool overGroup;
    };
    // The second and third rows differ only in the flag, which moves the anchor from the leader to
    // the group. The fourth row sets the flag too, yet WAITING_TO_PAY still keeps the bubble over
    // the leader, and a single guest stays the leader's case whatever the flag says.
    const Case cases[] = {
        {"two agreeing", {"waiting", "waiting"}, false, true},
        {"two disagreeing", {"waiting", "new"}, false, false},
        {"two disagreeing, flag set", {"waiting", "new"}, true, true},
        {"two waiting to pay", {"WAITING_TO_PAY", "WAITING_TO_PAY"}, true, false},
        {"two paid", {"PAID", "PAID"}, false, false},
        {"one", {"waiting"}, true, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own group, so no members carry over from the case before.
        TestGroup tested(level.get());
        std::vector<wvh::WVHActor*> actors;
        for (size_t i = 0; i < c.states.size(); ++i) {
            // The first actor stands on tile (2, 4) and the second on (5, 3). Column and row both
            // differ, so the middle of the party cannot be mistaken for the leader's own place.
            wvh::WVHActor* actor =
                Actor(i == 0 ? "Guest" : "Friend", 2 + 3 * static_cast<int32_t>(i), 4 - static_cast<int32_t>(i));
            ASSERT_NE(actor, nullptr);
            tested.AddMember(actor, c.states[i]);
            actors.push_back(actor);
        }
        // AddMember only appends to the list, so the group's state has to be worked out from the
        // members before the anchor is asked for.
        tested.UpdateGroupState();

        const math::Vec2 anchor = tested.GetBubbleAnchor(c.sameStateFlag);
        if (c.overGroup) {
            // Over the middle of the party's feet, a little above its highest head (each
            // figure at its actor's scale).
            float head = 5.0f;
            // Both start on the far side of the expected range, so the first actor's feet replace
            // them as long as x lies between -5 and 5.
            float left = 5.0f;
            float right = -5.0f;
            for (wvh::WVHActor* actor : actors) {
                math::Vec2 min;
                math::Vec2 max;
                actor->GetFigure().GetBounds(min, max);
                const math::Vec2 feet = actor->FigurePoint();
                // Smaller y is higher up, so the highest head is the minimum. The figure's bounds
                // are unscaled and relative to its feet, hence the scale before adding.
                head = std::min(head, feet.y + min.y * actor->GetScale());
                left = std::min(left, feet.x);
                right = std::max(right, feet.x);
            }
            EXPECT_FLOAT_EQ(anchor.x, (left + right) * 0.5f) << c.label;
            EXPECT_LT(anchor.y, head) << c.label;
            EXPECT_GT(anchor.y, head - 0.02f) << c.label;
        } else {
            // GetNodeOffset needs somewhere to report whether the node is defined; the answer does
            // not matter to this comparison.
            bool defined = false;
            const math::Vec2 expected = actors[0]->GetPosition() + actors[0]->GetNodeOffset(wvh::WVHActor::kRowEmote,
                                                                                          wvh::WVHActor::kColumnTop, defined);
            EXPECT_FLOAT_EQ(anchor.x, expected.x) << c.label;
            EXPECT_FLOAT_EQ(anchor.y, expected.y) << c.label;
        }
        // The level owns the actors, so they are asked to leave rather than deleted; the next case
        // places its own on the same tiles.
        for (wvh::WVHActor* actor : actors) actor->RequestRemove();
    }
}

TEST_F(GroupTest, RenderBubbleAnchorsTheBubbleBeforeDrawingIt) {
    group->RenderBubble(math::Vec2(0.0f, 0.0f), 1.0f);  // no bubble: nothing
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 5, 2);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    group->AddMember(guest, "waiting");
    group->AddMember(friendly, "new");
    auto owned = std::make_unique<RecordingBubble>();
    RecordingBubble* bubble = owned.get();
    group->SetBubble(std::move(owned), false);

    group->RenderBubble(math::Vec2(0.1f, 0.2f), 2.0f);
    // The members' states differ and the flag is false, so this is the leader's anchor. The offset
    // (0.1, 0.2) and the factor 2 given to RenderBubble do not enter the anchor handed to the
    // bubble.
    const math::Vec2 expected = group->GetBubbleAnchor(false);
    EXPECT_FLOAT_EQ(bubble->anchor.x, expected.x);
    EXPECT_FLOAT_EQ(bubble->anchor.y, expected.y);
    EXPECT_EQ(bubble->calls, (std::vector<std::string>{"Render()"}));

    // A dissolved group still draws its last bubble without members.
    group->SetAllMembersState(wvh::customer_state::DONE());
    // This frame drops the members that are DONE, while the bubble stays with the group.
    group->Tick(0.0f);
    ASSERT_TRUE(group->GetMembers().empty());
    group->RenderBubble(math::Vec2(0.0f, 0.0f), 1.0f);
    // The anchor is set again on this draw, now to the same fallback point that an empty group has
    // as its centre.
    EXPECT_FLOAT_EQ(bubble->anchor.x, 250.0f);
    EXPECT_FLOAT_EQ(bubble->anchor.y, 250.0f);
}

TEST_F(GroupTest, DebugLineShowsPatienceStarsAndTheStateNameVerbatim) {
    struct Case {
        float left;
        const char* state;
        const char* text;
    };
    // The state names come from data: printf conversions in them are printed as they are.
    const Case cases[] = {
        {1.0f, "START", "Patience:******\nSTART\n"},
        {0.5f, "waiting", "Patience:***\nwaiting\n"},
        {0.0f, "100%s%n%d", "Patience:*\n100%s%n%d\n"},
    };
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    for (const Case& c : cases) {
        group->SetPatienceLeft(c.left);
        group->SetMemberState(guest, c.state);
        // No Tick runs in this test, so the group's state is brought up to date by hand after the
        // member's state changes.
        group->UpdateGroupState();
        // The font manager is a shared instance whose queue keeps earlier records, so the check is
        // on growth by one. It must hold before back() is read.
        const size_t queued = fonts.GetPrintQueue().size();
        group->RenderDebug(math::Vec2(0.1f, 0.05f), 2.0f);
        ASSERT_EQ(fonts.GetPrintQueue().size(), queued + 1) << c.state;
        const fonts::FontManager::PrintRecord& printed = fonts.GetPrintQueue().back();
        EXPECT_EQ(printed.text, c.text);
        // With a default font the text may be placed by its measured size, so the exact position
        // is compared only without one.
        if (!fonts.GetDefaultFont()) {  // nothing to measure with: the point itself
            const math::Vec2 point = (guest->GetPosition() - math::Vec2(0.1f, 0.05f)) * 2.0f;
            EXPECT_FLOAT_EQ(printed.position.x, point.x);
            EXPECT_FLOAT_EQ(printed.position.y, point.y);
        }
    }
}

}  // namespace
}  // namespace grouptest
