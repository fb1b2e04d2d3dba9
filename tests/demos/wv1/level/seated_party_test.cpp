// The first day's parties at their tables, played headless by the scripted player from a copy
// of the game's data: every member of a waiting party sits on the chair it was given, and the
// party's order bubble has its tail over the party, just above its highest head (the bubble
// grows upwards from there), for a customer alone and for a pair. A seated customer plays its
// figure's sitting animations, lower than its standing figure, and walks out standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/core/math/vector.h"
#include "tests/demos/wv1/shop_world_test.h"
#include "tests/support/demo/scripted_day.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace seated_party_test {

// With this seed a lone customer and a pair both wait at their tables early in the day.
constexpr uint32_t kSeed = 3;
constexpr float kLimitSeconds = 120.0f;
// The tail stands at most this far (screen units, about 23 pixels) above the highest head.
constexpr float kMostLift = 0.03f;

class SeatedParty : public demotest::ShopWorldTest {};

TEST_F(SeatedParty, MembersSitOnTheirChairsAndTheOrderBubbleStandsOverTheirHeads) {
    demorun::ScriptedDay day(kSeed, "STAGE_1");
    ASSERT_TRUE(day.IsLoaded());
    std::set<size_t> sizesSeen;
    std::set<const wvh::WVHCustomerGroup*> checked;
    const auto frames = static_cast<int>(kLimitSeconds / demorun::ScriptedDay::kStep);
    for (int i = 0; i < frames && sizesSeen.size() < 2; ++i) {
        day.Step();
        for (wvh::WVHCustomerGroup* group : day.GetController()->GetGroups()) {
            if (group->GetGroupState().hash != wvh::customer_state::WAITING().hash || !group->GetBubble()) continue;
            if (!checked.insert(group).second) continue;
            const size_t size = group->GetMembers().size();
            SCOPED_TRACE(testing::Message() << "a party of " << size << " at " << group->GetTable()->m_GroupName.name);
            sizesSeen.insert(size);
            float head = 5.0f;
            float left = 5.0f;
            float right = -5.0f;
            for (const wvh::WVHCustomerGroupBase::Member& member : group->GetMembers()) {
                ASSERT_NE(member.actor, nullptr);
                ASSERT_NE(member.seat, nullptr);
                EXPECT_EQ(member.actor->GetTileX(), member.seat->GetTileX());
                EXPECT_EQ(member.actor->GetTileY(), member.seat->GetTileY());
                math::Vec2 min;
                math::Vec2 max;
                member.actor->GetFigure().GetBounds(min, max);
                const math::Vec2 feet = member.actor->FigurePoint();
                head = std::min(head, feet.y + min.y * member.actor->GetScale());
                left = std::min(left, feet.x);
                right = std::max(right, feet.x);
            }
            // Where the frame draws the bubble.
            const math::Vec2 tail = group->GetBubbleAnchor(false);
            EXPECT_GE(tail.x, left - 0.5f * day.GetLevel().GetTileWidth());
            EXPECT_LE(tail.x, right + 0.5f * day.GetLevel().GetTileWidth());
            EXPECT_LT(tail.y, head);
            EXPECT_GT(tail.y, head - kMostLift);
        }
    }
    EXPECT_EQ(sizesSeen, (std::set<size_t>{1, 2})) << "a lone customer and a pair waited";
}

// The top of the figure above its feet, in figure units (its bounds' top).
float FigureTop(wvh::WVHActor& actor) {
    math::Vec2 min;
    math::Vec2 max;
    actor.GetFigure().GetBounds(min, max);
    return -min.y;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST_F(SeatedParty, ASeatedCustomerSitsAtItsChairAndStandsUpToWalkOut) {
    demorun::ScriptedDay day(kSeed, "STAGE_1");
    ASSERT_TRUE(day.IsLoaded());
    // Each customer seen: its standing figure's top while walking in, then seated.
    std::map<wvh::WVHActor*, float> standingTop;
    std::set<wvh::WVHActor*> seated;
    std::set<wvh::WVHActor*> walkedOut;
    const auto frames = static_cast<int>(kLimitSeconds / demorun::ScriptedDay::kStep);
    for (int i = 0; i < frames && walkedOut.empty(); ++i) {
        day.Step();
        for (wvh::WVHCustomerGroup* group : day.GetController()->GetGroups()) {
            for (const wvh::WVHCustomerGroupBase::Member& member : group->GetMembers()) {
                if (!member.actor || !member.seat) continue;
                wvh::WVHActor& actor = *member.actor;
                const std::string played = actor.GetFigure().GetAnimationName();
                const bool onSeat =
                    actor.GetTileX() == member.seat->GetTileX() && actor.GetTileY() == member.seat->GetTileY();
                if (!onSeat && !seated.count(&actor) && Contains(played, "_walk")) {
                    EXPECT_FALSE(Contains(played, "sitting")) << played;
                    standingTop[&actor] = FigureTop(actor);
                }
                if (group->GetGroupState().hash == wvh::customer_state::WAITING().hash && onSeat) {
                    SCOPED_TRACE(played);
                    // Turned to its table: the chairs left of a table face right, the others
                    // are the right-facing figure mirrored.
                    EXPECT_TRUE(Contains(played, "customer_rightface_")) << played;
                    EXPECT_TRUE(Contains(played, "_sitting")) << played;
                    EXPECT_EQ(actor.GetFigure().IsXFacing(), member.seat->GetTileX() > group->GetTable()->m_Table->GetTileX());
                    ASSERT_TRUE(standingTop.count(&actor));
                    EXPECT_LT(FigureTop(actor), standingTop[&actor] - 15.0f / 768.0f) << "seated lower than standing";
                    seated.insert(&actor);
                }
                if (seated.count(&actor) && !onSeat && Contains(played, "_walk")) {
                    EXPECT_FALSE(Contains(played, "sitting")) << played;
                    EXPECT_EQ(actor.GetAnimationSuffix(), "");
                    walkedOut.insert(&actor);
                }
            }
        }
    }
    EXPECT_FALSE(seated.empty()) << "a customer sat down";
    EXPECT_FALSE(walkedOut.empty()) << "a seated customer walked out";
}

}  // namespace seated_party_test
