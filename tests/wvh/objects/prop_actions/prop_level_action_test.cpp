// The prop actions that talk to the level (flags, score, removals, branches) and the
// messages the prop actions log for bad parameters.

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/prop_actions/prop_action_fixture.h"
#include "wvh/objects/actions/prop/wvh_prop_scene_actions.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace propactiontest {
namespace {

// Each row places two crates, a pot and an actor that shares the name "Crate", lets the pot run
// the delete, and reads back which of the four were asked to go.
TEST_F(PropActionTest, DeleteRemovesObjectsOfExactlyThatNameAndType) {
    struct Case {
        const char* params;
        int cratesLeft;
        bool actorLeft;
        bool potLeft;
    };
    const Case cases[] = {
        {"PROP, Crate", 0, true, true},
        {"prop, Crate", 0, true, true},  // the type ignores case
        {"ACTOR, Crate", 2, false, true},
        {"PROP, crate", 2, true, true},  // the name does not
        {"DECO, Crate", 2, true, true},
        {"PROP", 2, true, true},  // malformed: nothing goes
        {"PROP, Crate, Pot", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        wvh::WVHProp* first = Make("Crate", 0, 0);
        wvh::WVHProp* second = Make("Crate", 4, 4);
        wvh::WVHProp* pot = Make("Pot", 1, 1);
        ASSERT_TRUE(first && second && pot);
        auto ownedNamesake = std::make_unique<wvh::WVHActor>(&level);
        // Ownership moves to the level at AddObject below, so the raw pointer has to be taken
        // first.
        auto* namesake = ownedNamesake.get();
        namesake->SetTypeName("ACTOR");
        // The qualified call runs WVHObj's own Init whatever WVHActor overrides. The actor ends up
        // with the crates' name but type "ACTOR", so a match on the name alone would show.
        namesake->WVHObj::Init("Crate");
        level.AddObject(std::move(ownedNamesake));
        level.Update(0.0f);
        Run(*pot, std::string("delete[") + c.params + "]");
        // Counts the crates asked to go, either of the two: for "prop, Crate" that is 2 - 0 = 2,
        // for "ACTOR, Crate" 2 - 2 = 0. The raw pointers are read before the update that ends the
        // row.
        EXPECT_EQ(static_cast<int>(first->IsRemoveRequested()) + static_cast<int>(second->IsRemoveRequested()),
                  2 - c.cratesLeft);
        EXPECT_EQ(namesake->IsRemoveRequested(), !c.actorLeft);
        EXPECT_EQ(pot->IsRemoveRequested(), !c.potLeft);
        // The rows share one level, so each row takes away what it placed, including objects the
        // delete has already marked.
        for (wvh::WVHObj* object : std::vector<wvh::WVHObj*>{first, second, pot, namesake}) object->RequestRemove();
        level.Update(0.0f);
    }
}

// Every set ends in set_flag[on], so the flag "on" tells whether the actions before it let the set
// go on.
TEST_F(PropActionTest, FlagGuardsAndScore) {
    struct Case {
        bool lockSet;
        const char* set;
        bool wentOn;
    };
    // Without a parameter the guards differ: check_flag stops the set even though "lock" is set,
    // while check_notflag lets it pass. The unset_flag row shows that a guard sees what an earlier
    // action of the same set changed. In the last row a bare set_flag leaves "lock" unset, so
    // check_flag[lock] stops.
    const Case cases[] = {
        {false, "check_notflag[lock], set_flag[on]", true},
        {true, "check_notflag[lock], set_flag[on]", false},
        {true, "check_flag[lock], set_flag[on]", true},
        {false, "check_flag[lock], set_flag[on]", false},
        {true, "check_flag, set_flag[on]", false},
        {true, "check_notflag, set_flag[on]", true},
        {true, "unset_flag[lock], check_notflag[lock], set_flag[on]", true},
        {false, "set_flag, check_flag[lock], set_flag[on]", false},
    };
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        level.SetFlag(names::HashedName("lock"), c.lockSet);
        // Cleared for each row, or an "on" left by an earlier row would pass for this row's
        // result.
        level.SetFlag(names::HashedName("on"), false);
        Run(*oven, c.set);
        EXPECT_EQ(level.HasFlag(names::HashedName("on")), c.wentOn);
    }
    // The totals run on from row to row, so the order matters: 5, then 5 + 5 = 10, and the
    // negative, empty and non-numeric amounts leave it at 10.
    const std::pair<const char*, int> scores[] = {{"5, 1", 5}, {"5", 10}, {"-2", 10}, {"", 10}, {"x", 10}};
    for (const auto& [params, total] : scores) {
        Run(*oven, std::string("add_score[") + params + "]");
        EXPECT_EQ(level.GetScore(), total) << params;
    }
}

TEST_F(PropActionTest, StateAlphaAndTip) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    Run(*oven, "set_state[baking], trigger_tip[hot oven]");
    EXPECT_EQ(State(*oven), "baking");
    EXPECT_EQ(level.GetTip(), "hot oven");
    // The alpha is the top byte over an unchanged white. Values are held to 0..1, so "2" gives FF
    // and "-1" gives 00; 0.5 * 255 = 127.5 comes out as 0x80. An empty parameter means opaque.
    const std::pair<const char*, uint32_t> alphas[] = {
        {"", 0xFFFFFFFFu}, {"0", 0x00FFFFFFu}, {"2", 0xFFFFFFFFu}, {"-1", 0x00FFFFFFu}, {"0.5", 0x80FFFFFFu}};
    for (const auto& [params, colour] : alphas) {
        EXPECT_EQ(wvh::WVHPropSetAlpha::ColourFor(params), colour) << params;
    }
}

// "alert" over a prop takes its bubble from the level's side through a registered subclass.
class PromptBubble : public testsupport::RecordingBubble {
public:
    void SetScale(float value) override { scale = value; }
    // Starts at a value other than the 0.7 the test expects, so the check passes only if SetScale
    // was called.
    float scale = 0.9f;
};

// Supplies just the bubble; everything else the alert does comes from WVHPropAlert.
class LevelAlert : public wvh::WVHPropAlert {
public:
    explicit LevelAlert(wvh::WVHProp* owner) : WVHPropAlert(owner, true) {}

protected:
    std::unique_ptr<wvh::WVHBubbleBase> MakeBubble() override { return std::make_unique<PromptBubble>(); }
};

TEST_F(PropActionTest, AlertShowsAPromptUntilStopped) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    Run(*oven, "alert");
    EXPECT_EQ(oven->GetBubble(), nullptr) << "the framework alone makes no bubble";
    // Registering a keyword again replaces its creator, so the same "alert" set now builds a
    // LevelAlert.
    wvh::WVHPropAction::Register("alert", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropAction> {
        return std::make_unique<LevelAlert>(owner);
    });
    Run(*oven, "alert");
    // The cast doubles as a check that the bubble came from LevelAlert::MakeBubble.
    auto* bubble = dynamic_cast<PromptBubble*>(oven->GetBubble());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->calls.front(), "SetEmote(emote_prompt, -1, 1)");
    EXPECT_FLOAT_EQ(bubble->scale, 0.7f);
    Run(*oven, "stop_alert");
    EXPECT_EQ(oven->GetBubble(), nullptr);
    // Register is not tied to this fixture's objects, so the plain alert is put back for whatever
    // uses the keyword next.
    wvh::WVHPropAction::Register("alert", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropAction> {
        return std::make_unique<wvh::WVHPropAlert>(owner, true);
    });
}

TEST_F(PropActionTest, MessagesForBadParameters) {
    struct Case {
        const char* kind;
        const char* set;
        const char* message;
    };
    // The kind matters as much as the set. With no parameter drop_item complains on a Crate but
    // drops "cake" on an Oven, and give_item[nothing] adds "cake" on an Oven although the
    // parameter names something else. The texts are matched literally, even where they use another
    // word than the keyword, as "remove[]" for delete.
    const Case cases[] = {
        {"Oven", "wait_timer_interactive[10, 0.5]",
         "prop_timer_failable requires 4 parameters (time, percentOK, stateOnFail, stateOnSuccess)"},
        {"Oven", "if_then[lock]", "if_then clauses must contain two parameters if_then[condition, [outcome]]"},
        {"Oven", "if_then_else[lock, [set_flag[a]]]",
         "if_then_else clauses must contain two parameters if_then_else[condition, [outcome if true], [outcome if "
         "false]]"},
        {"Oven", "delete[PROP]", "remove[] requires 2 parameters: Type, Name"},
        {"Oven", "delete[PROP, Pot]", "Deleted 0 objects of name Pot and type PROP"},
        {"Oven", "queue_item_pickup", "Prop does not seem to have a GrantItem and no parameter for queue_item_pickup?"},
        {"Crate", "drop_item", "Must specify one parameter for action drop_item"},
        {"Crate", "drop_item[nothing]", "Can't find item nothing to take from player!"},
        {"Oven", "drop_item", "Dropping item cake"},
        {"Crate", "verify_cneed", "Must specify one parameter for action verify_cneeds"},
        {"Crate", "give_item[nothing]", "Can't find item nothing to give player!"},
        {"Oven", "give_item[nothing]", "Adding item cake"},
        {"Crate", "attach_item[nothing]", "Can't find item nothing to give player!"},
        {"Oven", "no_such_keyword", "unable to create prop action no_such_keyword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        wvh::WVHProp* prop = Make(c.kind);
        ASSERT_NE(prop, nullptr);
        // Opened after Make and closed with the row, so neither making the prop nor an earlier row
        // can supply the message.
        testsupport::LogCapture log;
        Run(*prop, c.set);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        prop->RequestRemove();
        level.Update(0.0f);
    }
}

// The journal shows the order: an outcome that is not taken is "gone" without a "start" before the
// rest begins, and a chosen one starts after the rest has ended.
TEST_F(PropActionTest, BranchOutcomesRunBehindTheRestOfTheSet) {
    testsupport::StandInController controller;  // the score the conditions read: 0
    level.SetController(&controller);
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    struct Case {
        const char* set;
        std::vector<std::string> journal;
    };
    // In the third row 0 > 5 is false: "yes" is dropped first, "rest" runs through start, end and
    // gone, and then "no" starts. With a true condition and a single branch nothing is dropped up
    // front.
    const Case cases[] = {
        {"if_then[score >= 0, [p_instant[yes]]], p_instant[rest]", {"start:rest", "end:rest", "gone:rest", "start:yes"}},
        {"if_then[score > 5, [p_instant[yes]]], p_instant[rest]", {"gone:yes", "start:rest"}},
        {"if_then_else[score > 5, [p_instant[yes]], [p_instant[no]]], p_instant[rest]",
         {"gone:yes", "start:rest", "end:rest", "gone:rest", "start:no"}},
        // An outcome that cannot be built silences the other branch.
        {"if_then_else[score >= 0, [p_instant[yes]], [no_such_keyword]], p_instant[rest]", {"gone:yes", "start:rest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Throws away entries made before this row, since the comparison begins at the first
        // entry.
        TakeJournal();
        Run(*oven, c.set);
        std::vector<std::string> journal = TakeJournal();
        // Only the beginning is compared, so a row may list fewer entries than the set produces.
        // The min keeps a journal that is too short at its own length instead of padding it with
        // empty strings.
        journal.resize(std::min(journal.size(), c.journal.size()));
        EXPECT_EQ(journal, c.journal);
    }
    // The controller is a local of this test while the level belongs to the fixture and outlives
    // it, so the pointer must be cleared before the test returns.
    level.SetController(nullptr);
}

}  // namespace
}  // namespace propactiontest
