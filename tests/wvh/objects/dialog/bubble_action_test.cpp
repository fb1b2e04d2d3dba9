// The actions that show emotes, alerts, floating texts, tips, the attention marker and the
// HUD: where each bubble goes (owner, customer group, issuing prop), the hearts it shows, the
// floating text's colour and parameter count, and what reaches the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/dialog/dialog_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace bubble_action_test {

using dialogtest::DialogTest;
using testsupport::RecordingBubble;
using Calls = std::vector<std::string>;

bool Started(const std::string& name) {
    for (const std::string& entry : actiontest::Journal())
        if (entry == "start:" + name) return true;
    return false;
}

// A customer's emote goes to its group with the group's hearts ("emote_noheart": none); an
// actor outside any group keeps the emote itself, with 0 hearts.
TEST_F(DialogTest, EmoteHeartsFollowTheGroup) {
    struct Case {
        const char* set;
        bool customer;
        const char* emote;  // the SetEmote call
        int32_t hearts;
    };
    const Case cases[] = {
        {"emote[happy, 2]", true, "SetEmote(happy, 2, 0)", 4},
        {"emote_noheart[happy]", true, "SetEmote(happy, -1, 1)", 0},
        {"emote[happy]", false, "SetEmote(happy, -1, 0)", 0},
        {"emote_noheart[sad, 3]", false, "SetEmote(sad, 3, 1)", 0},
    };
    group.hearts = 4;
    group.secondsToNextHeart = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        controller.groups.clear();
        if (c.customer) controller.groups.push_back(&group);
        if (group.GetMembers().empty()) MakeHeroCustomer();
        hero->SetBubble(nullptr);
        group.SetBubble(nullptr, false);
        Run(std::string(c.set) + ", t_instant[after]");
        EXPECT_TRUE(Started("after"));
        RecordingBubble* onGroup = Recording(group.GetBubble());
        RecordingBubble* onHero = Recording(hero->GetEmoteBubble());
        RecordingBubble* shown = c.customer ? onGroup : onHero;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(c.customer ? onHero : onGroup, nullptr);
        EXPECT_EQ(shown->calls, (Calls{c.emote}));
        EXPECT_EQ(shown->hearts, c.hearts);
        EXPECT_TRUE(shown->IsTransient());  // goes with the owner's cleared actions
        actiontest::Journal().clear();
    }
}

// A second emote replaces the first; "emote_end" closes whichever bubble the emote went to.
TEST_F(DialogTest, EmoteEndClosesTheGroupsOrTheOwnersBubble) {
    const auto closeEmote = [this] {
        auto stop = wvh::WVHAction::CreateFromName("emote_end", hero, "", nullptr);
        ASSERT_NE(stop, nullptr);
        EXPECT_TRUE(stop->OnStart());
        EXPECT_TRUE(stop->IsDone());
    };
    Run("emote[happy], emote[sad]");
    RecordingBubble* own = Recording(hero->GetEmoteBubble());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->calls, (Calls{"SetEmote(sad, -1, 0)"}));
    closeEmote();
    EXPECT_EQ(own->state, wvh::WVHBubbleBase::kClosing);

    MakeHeroCustomer();
    Run("emote[happy]");
    RecordingBubble* grouped = Recording(group.GetBubble());
    ASSERT_NE(grouped, nullptr);
    closeEmote();
    EXPECT_EQ(grouped->state, wvh::WVHBubbleBase::kClosing);

    group.SetBubble(nullptr, false);
    hero->SetBubble(nullptr);
    closeEmote();  // nothing to close
}

// Without an emote name there is nothing to show: no bubble is made and the one on show stays.
TEST_F(DialogTest, EmoteWithoutANameShowsNothing) {
    Run("emote[happy]");
    wvh::WVHBubbleBase* before = hero->GetEmoteBubble();
    const int32_t made = level.CountMadeBubbles();
    testsupport::LogCapture log;
    Run("emote, emote_noheart[], t_instant[after]");
    EXPECT_TRUE(Started("after"));
    EXPECT_EQ(level.CountMadeBubbles(), made);
    EXPECT_EQ(hero->GetEmoteBubble(), before);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_BADDATA);
}

// The alert goes on the issuing prop when the set has one, else on the actor; stopping it
// removes that bubble and leaves the other target alone. The "prop_" keywords are the same.
TEST_F(DialogTest, AlertTargetIsTheIssuingPropOrTheActor) {
    wvh::WVHProp* crate = AddProp("crate");
    for (const char* start : {"alert", "prop_alert"}) {
        SCOPED_TRACE(start);
        hero->SetBubble(nullptr);
        Run(start, crate);
        RecordingBubble* onProp = Recording(crate->GetBubble());
        ASSERT_NE(onProp, nullptr);
        EXPECT_EQ(onProp->calls, (Calls{"SetEmote(emote_prompt, -1, 1)"}));
        EXPECT_FLOAT_EQ(onProp->drawScale, 0.7f);
        EXPECT_EQ(hero->GetEmoteBubble(), nullptr);

        Run(start);
        RecordingBubble* onActor = Recording(hero->GetEmoteBubble());
        ASSERT_NE(onActor, nullptr);
        EXPECT_EQ(onActor->calls, (Calls{"SetEmote(emote_prompt, -1, 1)"}));
        EXPECT_EQ(crate->GetBubble(), onProp);
    }
    for (const char* stop : {"stop_alert", "prop_stop_alert"}) {
        SCOPED_TRACE(stop);
        actiontest::Journal().clear();
        Run("alert", crate);
        Run("alert");
        Run(stop, crate);
        EXPECT_EQ(crate->GetBubble(), nullptr);
        EXPECT_NE(hero->GetEmoteBubble(), nullptr);
        Run(std::string(stop) + ", t_instant[after]");
        EXPECT_EQ(hero->GetEmoteBubble(), nullptr);
        EXPECT_TRUE(Started("after"));
    }
}

// Five items: the text (the table's or the key) in ARGB from the low eight bits of each
// number. Any other count shows nothing.
TEST_F(DialogTest, FloaterNeedsFiveItems) {
    struct Case {
        const char* set;
        const char* shown;  // empty: nothing shown, the message logged
    };
    const Case cases[] = {
        {"floater[COINS, 255, 128, 0, 200]", "AddText(Coins!, c8ff8000, 0, 0)"},
        {"floater[coins|1|2|3|4]", "AddText(Coins!, 4010203, 0, 0)"},
        {"floater[NO_KEY, 256, 257, 511, -1]", "AddText(NO_KEY, ff0001ff, 0, 0)"},
        {"floater[COINS, 255, 128, 0]", ""},
        {"floater[COINS, 1, 2, 3, 4, 5]", ""},
        {"floater", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        config.lastFloater->calls.clear();
        actiontest::Journal().clear();
        testsupport::LogCapture log;
        Run(std::string(c.set) + ", t_instant[after]");
        EXPECT_TRUE(Started("after"));
        if (*c.shown) {
            EXPECT_EQ(config.lastFloater->calls, (Calls{c.shown}));
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_TRUE(config.lastFloater->calls.empty());
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].level, util::MSG_BADDATA);
            EXPECT_NE(log.Entries()[0].text.find("floater[text, r, g, b, a] needs 5 params"), std::string::npos);
        }
    }
}

// Tips, the attention marker and the HUD reach the level within one frame.
TEST_F(DialogTest, TipsAttentionAndHudReachTheLevel) {
    Run("trigger_tip[tip_intro], set_attention[counter], force_show_gamescreen_ui, t_instant[after]");
    EXPECT_TRUE(Started("after"));
    EXPECT_EQ(level.tipCalls, (Calls{"tip_intro|1|0|dialog_hero"}));
    EXPECT_EQ(level.GetTip(), "tip_intro");
    EXPECT_EQ(level.GetAttention(), "counter");
    EXPECT_EQ(hud.calls, (Calls{"SetVisible(1)"}));

    Run("end_tip, set_attention");
    EXPECT_EQ(level.GetTip(), "");
    EXPECT_EQ(level.GetAttention(), "");  // an empty name switches the marker off

    level.SetHUD(nullptr);
    actiontest::Journal().clear();
    Run("force_show_gamescreen_ui, t_instant[after]");  // no HUD: nothing to show
    EXPECT_TRUE(Started("after"));
    EXPECT_EQ(hud.calls.size(), 1u);
}

}  // namespace bubble_action_test
