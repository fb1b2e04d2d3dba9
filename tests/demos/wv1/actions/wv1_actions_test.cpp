// The game's own actions on the framework's actors: their registration (the game's "dialog"
// in place of the framework's), the speech bubble's cat rule and time-out, the tutorial
// bubbles, the help emote and the outfit sequence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/actions/wv1_actions.h"
#include "demos/wv1/actions/wv1_cat_actions.h"
#include "demos/wv1/actions/wv1_dialog.h"
#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/objects/actions/wvh_dialog_actions.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wv1_actions_test {

using Names = std::vector<std::string>;

// An actor whose speech bubbles record what they were given.
class TalkingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    // Points at the bubble handed out last, null until the actor first asks for one. The caller of
    // MakeDialogBubble owns the bubble, so this is good for reading only while that owner keeps
    // it.
    testsupport::RecordingDialogBubble* lastDialog = nullptr;

protected:
    std::unique_ptr<wvh::WVHDialogBubble> MakeDialogBubble() override {
        auto bubble = std::make_unique<testsupport::RecordingDialogBubble>();
        lastDialog = bubble.get();
        return bubble;
    }
};

// Orders of "cake" are served as "pie" in this shop.
class ReplacingController : public testsupport::StandInController {
public:
    // An exact match on the whole name: "cake" becomes "pie", while "tea", "teach_serve" and
    // unknown names come back unchanged.
    std::string GetReplacementOrderItem(const std::string& item) const override {
        return item == "cake" ? "pie" : item;
    }
};

// A group that keeps the bubble it is given, with fixed hearts.
class BubbleGroup : public testsupport::StandInCustomerGroup {
public:
    int32_t GetHearts() const override { return 3; }
    float GetTimeToNextHeart() const override { return 7.5f; }
    wvh::WVHBubbleBase* GetBubble() const override { return m_Bubble.get(); }
    // With keep set, a bubble already in place wins and the new one is destroyed as the parameter
    // goes out of scope. With keep false, or with no bubble yet, the new one is stored and any old
    // one is freed.
    void SetBubble(std::unique_ptr<wvh::WVHBubbleBase> bubble, bool keep) override {
        if (keep && m_Bubble) return;
        m_Bubble = std::move(bubble);
    }

private:
    std::unique_ptr<wvh::WVHBubbleBase> m_Bubble;
};

// The framework's own "dialog", put back after each test so that the registry is as the
// framework left it for the other suites of this process.
std::unique_ptr<wvh::WVHAction> MakeFrameworkDialog(wvh::WVHActor* owner) {
    return std::make_unique<wvh::WVHDialog>(owner, "T");
}

// Gives a test small data tables, a level of ten columns by three rows, and the game's actions
// registered over the framework's. Actors are owned by the level; tests hold raw pointers to them.
class WV1ActionsTest : public spritetest::SpriteTest {
protected:
    // The order matters: the tables are written before Load reads them, and both come before any
    // actor's Init, which is given a record by name.
    void SetUp() override {
        SpriteTest::SetUp();
        // Neither "cake" nor "nothing" is listed: cake can be shown only through its replacement
        // pie, and "nothing" is the name for the invalid-item cases.
        WriteFile("infos/items.lua",
                  "Items = {\n"
                  "  { Name = 'pie', Sprite = 'pie_icon' },\n"
                  "  { Name = 'teach_serve', Sprite = 'teach_icon' },\n"
                  "  { Name = 'tea', Sprite = 'tea_icon' },\n"
                  "}\n");
        WriteFile("infos/bonerigs.lua",
                  "BoneRigs = {\n"
                  "  { Name = 'girl', BaseAnim = 'girl', HeadAnim = 'rig2' },\n"
                  "}\n");
        // SkinPost is the suffix expected at the end of a teacher's head sprite. The rig "nowhere"
        // of "odd" is absent from the rig table, for the unknown-rig case, and "bastien" is the
        // one record with a logic.
        WriteFile("infos/actors.lua",
                  "Actors = {\n"
                  "  { Name = 'cat', Groups = 'cat', BoneRig = 'girl' },\n"
                  "  { Name = 'guest', Groups = 'customer', BoneRig = 'girl' },\n"
                  "  { Name = 'ms_lane', Groups = 'teacher', BoneRig = 'girl', SkinPost = '_tan' },\n"
                  "  { Name = 'gretaserve', Groups = 'teacher', BoneRig = 'girl', SkinPost = '_pale' },\n"
                  "  { Name = 'odd', Groups = 'teacher', BoneRig = 'nowhere' },\n"
                  "  { Name = 'bastien', BoneRig = 'girl', Logic = 'scripted_actor[bastien]' },\n"
                  "}\n");
        // Each routine queues end_tip with a different parameter, so the parameter text of the
        // queued action tells which routine ran.
        WriteFile("infos/logicscript.lua",
                  "LogicScript = {\n"
                  "  { Name = 'bastien_start', ActionSet = 'end_tip[start]' },\n"
                  "  { Name = 'bastien_reset', ActionSet = 'end_tip[reset]' },\n"
                  "  { Name = 'bastien_eventdone', ActionSet = 'end_tip[eventdone]' },\n"
                  "}\n");
        wvh::WVHItemData::Instance().Load();
        wvh::WVHBoneRigData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        wvh::WVHLogicScriptData::Instance().Load();
        // Ten columns of 0.1 from x 0.0: tile 7 stands at x 0.7.
        m_layout = WriteFile("layout.lua",
                             "Layout = { OriginX = 0.0, OriginY = 0.2, TileWidth = 0.1, TileHeight = 0.04, "
                             "Tiles = \"1111111111|1111111111|1111111111\" }");
        ASSERT_TRUE(level.LoadLayout(m_layout));
        level.SetController(&controller);
        controller.groups.push_back(&group);
        wv1::RegisterWV1Actions();
    }

    void TearDown() override {
        // The other eight keywords stay registered after the test; "dialog" is restored because
        // the game's version takes over a keyword the framework already uses.
        wvh::WVHAction::Register("dialog", &MakeFrameworkDialog);
        SpriteTest::TearDown();
    }

    // A second level on the same layout and controller.
    void Prepare(testsupport::StandInLevel& other) {
        ASSERT_TRUE(other.LoadLayout(m_layout));
        other.SetController(&controller);
    }

    // An actor of that record at tile (x, 1), owned by the level.
    TalkingActor* Add(const std::string& record, int32_t x = 2) { return AddTo(level, record, x); }
    // The raw pointer is read before the move, after which ownedActor is empty. It stays usable as
    // long as the level keeps the actor, so callers must not delete it.
    static TalkingActor* AddTo(testsupport::StandInLevel& where, const std::string& record, int32_t x) {
        auto ownedActor = std::make_unique<TalkingActor>(&where);
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(x, 1);
        EXPECT_TRUE(actor->Init(record)) << record;
        where.AddObject(std::move(ownedActor));
        return actor;
    }

    // Makes the action as the data would and runs its start; answers OnStart's result.
    static bool Start(wvh::WVHActor* actor, const std::string& keyword, const std::string& params,
                      std::unique_ptr<wvh::WVHAction>& action) {
        // The action stays with the caller instead of going into the actor's queue, so OnStart
        // runs at once and can be examined without a tick. Assigning here destroys the action of
        // an earlier call that used the same pointer.
        action = wvh::WVHAction::CreateFromName(keyword, actor, params, nullptr);
        EXPECT_NE(action, nullptr) << keyword;
        return action && action->OnStart();
    }

    // Null covers two cases, no emote bubble at all and a bubble of another class, so a non-null
    // check in a test proves both presence and type.
    static const wvh::WVHBubble* OrderBubble(const wvh::WVHActor* actor) {
        return dynamic_cast<const wvh::WVHBubble*>(actor->GetEmoteBubble());
    }

    // The message was logged at that level.
    static bool Logged(const testsupport::LogCapture& log, int32_t level, const std::string& text) {
        for (const testsupport::LogCapture::Entry& entry : log.Entries())
            if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
        return false;
    }

    // The test is on the list of hidden objects, so a bubble with an empty list answers false,
    // meaning its coin is visible.
    static bool CoinHidden(const wvh::WVHBubble& bubble) {
        for (const std::string& hidden : bubble.GetHiddenObjects())
            if (hidden == "coin1") return true;
        return false;
    }

    // Members are destroyed in reverse order, so the level and its actors go before the group and
    // the controller they refer to. Keep the level declared after both.
    ReplacingController controller;
    BubbleGroup group;
    testsupport::StandInLevel level;

private:
    std::string m_layout;
};

// ---- registration --------------------------------------------------------------------------

Names& Registered() {
    // A static list, since RecordRegistration is passed as a plain function and has no object to
    // write to. It outlives a single test, so users clear it first.
    static Names names;
    return names;
}

// Notes the keyword and ignores the creator, so a run with this recorder changes nothing in the
// real registry.
void RecordRegistration(const std::string& keyword, wvh::WVHAction::Creator) { Registered().push_back(keyword); }

TEST_F(WV1ActionsTest, NineKeywordsRegisterInTheirOrderAndDialogIsTheGames) {
    Registered().clear();
    wv1::RegisterWV1Actions(&RecordRegistration);
    EXPECT_EQ(Registered(), (Names{"apply_cat_influence", "remove_cat_influence", "emote_help", "reset_cat_patience",
                                   "tutorial_customer_request", "tutorial_customer_cash",
                                   "tutorial_attach_prop_sprite", "bastien_next_outfit", "dialog"}));

    // A level's dialog items now make the game's dialog; the framework's other placements stay.
    TalkingActor* guest = Add("guest");
    guest->AddActions("dialog[HELLO], dialogl[HELLO]", nullptr, "test");
    // A tick of zero seconds starts the first item without using up time: "dialog" becomes the
    // current action and "dialogl" stays as the one queued item.
    guest->Tick(0.0f);
    EXPECT_NE(dynamic_cast<wv1::WV1Dialog*>(guest->GetCurrentAction()), nullptr);
    ASSERT_EQ(guest->GetActionQueue().size(), 1u);
    EXPECT_NE(dynamic_cast<wvh::WVHDialog*>(guest->GetActionQueue().front().get()), nullptr);

    struct Case {
        const char* keyword;
        bool apply;
    };
    for (const Case& c : {Case{"apply_cat_influence", true}, Case{"remove_cat_influence", false}}) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, guest, "", nullptr);
        auto* influence = dynamic_cast<wv1::WV1ApplyCatInfluence*>(action.get());
        ASSERT_NE(influence, nullptr) << c.keyword;
        EXPECT_EQ(influence->IsApply(), c.apply);
    }
}

TEST_F(WV1ActionsTest, ParameterDescriptions) {
    TalkingActor* guest = Add("guest");
    struct Case {
        const char* keyword;
        Names labels;
        // One entry per label: 0 for a required parameter, 1 for an optional one. For
        // tutorial_customer_request, {0, 1, 1, 1} means one item must be named and up to three
        // more may follow.
        std::vector<uint8_t> optional;
    };
    const Case cases[] = {
        {"tutorial_attach_prop_sprite", {"Prop to attach"}, {0}},
        {"tutorial_customer_request",
         {"Item to request", "Item to request", "Item to request", "Item to request"},
         {0, 1, 1, 1}},
        {"dialog",
         {"Dialog text", "Dialog style", "Timeout (-1 to wait for click)", "Position (R,L,TL,TR,T)"},
         {0, 1, 1, 1}},
        {"emote_help", {}, {}},
        {"bastien_next_outfit", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, guest, "", nullptr);
        ASSERT_NE(action, nullptr);
        action->DescribeParams();
        Names labels;
        std::vector<uint8_t> optional;
        for (const wvh::WVHActionParam& param : action->GetParams()) {
            labels.push_back(param.label);
            optional.push_back(param.optional);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(optional, c.optional);
    }
    std::unique_ptr<wvh::WVHAction> dialog = wvh::WVHAction::CreateFromName("dialog", guest, "", nullptr);
    dialog->DescribeParams();
    const std::vector<wvh::WVHActionParam>& params = dialog->GetParams();
    EXPECT_EQ(params[0].type, "loc_string");
    EXPECT_EQ(params[1].defaultText, "dialog");
    EXPECT_EQ(params[2].type, "time");
    EXPECT_FLOAT_EQ(params[2].defaultSeconds, -1.0f);
    EXPECT_EQ(params[3].defaultText, "T");
}

// ---- dialog ----------------------------------------------------------------------------------

// The cat's bubble opens towards the middle of the screen, whatever the data names; anyone
// else's opens where the data says.
TEST_F(WV1ActionsTest, CatDialogOpensTowardsTheMiddle) {
    struct Case {
        const char* record;
        int32_t tile;
        const char* set;
        const char* init;
    };
    // Tile columns are 0.1 wide from x 0, so tile 7 is at 0.7 and opens left, tile 3 at 0.3 opens
    // right, and tile 5 at 0.5 counts with the right half and opens left. The expected text is
    // style, an empty second argument, then placement; for the guest, "dialog" and T are the
    // defaults when the data names neither.
    const Case cases[] = {
        {"cat", 7, "dialog[HELLO]", "Init(dialog, , L)"},
        {"cat", 5, "dialog[HELLO, plain, -1, TR]", "Init(plain, , L)"},
        {"cat", 3, "dialog[HELLO, plain, -1, L]", "Init(plain, , R)"},
        {"guest", 7, "dialog[HELLO]", "Init(dialog, , T)"},
        {"guest", 7, "dialog[HELLO, plain, 0, TL]", "Init(plain, , TL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TalkingActor* actor = Add(c.record, c.tile);
        actor->AddActions(c.set, nullptr, "test");
        actor->Tick(0.0f);
        ASSERT_NE(actor->lastDialog, nullptr);
        EXPECT_EQ(actor->lastDialog->calls, (Names{c.init}));
        EXPECT_EQ(actor->lastDialog->text, u"HELLO");
        auto* dialog = dynamic_cast<wv1::WV1Dialog*>(actor->GetCurrentAction());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->IsTimed());
    }
    // The second name begins with "cat" and yet is no cat name, so a prefix match would not do.
    EXPECT_TRUE(wv1::WV1Dialog::IsCatName("TuftPic"));
    EXPECT_FALSE(wv1::WV1Dialog::IsCatName("catnip"));
}

// A time-out of 3 s ends the dialog and lets its bubble close after 3 s; 0 waits for the
// player however long it takes.
TEST_F(WV1ActionsTest, TimeoutClosesTheDialogAndZeroWaits) {
    TalkingActor* cat = Add("cat", 7);
    cat->AddActions("dialog[HELLO, dialog, 3]", nullptr, "test");
    cat->Tick(0.0f);
    auto* dialog = dynamic_cast<wv1::WV1Dialog*>(cat->GetCurrentAction());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsTimed());
    testsupport::RecordingDialogBubble* bubble = cat->lastDialog;
    ASSERT_NE(bubble, nullptr);
    // 29 ticks of 0.1 s stop at 2.9 s, and the next one of 0.2 s reaches 3.1 s. Stepping over 3.0
    // keeps the result clear of rounding in the summed floats.
    for (int i = 0; i < 29; ++i) cat->Tick(0.1f);
    EXPECT_EQ(cat->GetCurrentAction(), dialog);  // 2.9 s
    EXPECT_EQ(bubble->calls, (Names{"Init(dialog, , L)"}));
    cat->Tick(0.2f);
    EXPECT_EQ(cat->GetCurrentAction(), nullptr);
    ASSERT_FALSE(cat->GetActionHistory().empty());
    // A finished action moves from current to the end of the history, which still owns it, so the
    // pointer taken earlier can be compared with it.
    EXPECT_EQ(cat->GetActionHistory().back().get(), dialog);

    TalkingActor* waiting = Add("cat", 7);
    waiting->AddActions("dialog[HELLO, dialog, 0]", nullptr, "test");
    waiting->Tick(0.0f);
    wvh::WVHAction* untimed = waiting->GetCurrentAction();
    ASSERT_NE(dynamic_cast<wv1::WV1Dialog*>(untimed), nullptr);
    for (int i = 0; i < 100; ++i) waiting->Tick(0.5f);
    EXPECT_EQ(waiting->GetCurrentAction(), untimed);
    EXPECT_FALSE(untimed->IsDone());
}

// ---- tutorial bubbles -------------------------------------------------------------------------

TEST_F(WV1ActionsTest, TeachingAndPlainRequests) {
    // The sprites are what the bubble should hold after replacement and the item table: for "tea,
    // cake", cake becomes pie and pie gives pie_icon, so the list is tea_icon, pie_icon in the
    // order written.
    struct Case {
        const char* params;
        Names sprites;
        bool coinShown;
    };
    const Case cases[] = {
        // The teaching name stays as written and makes the head variant with the coin.
        {"teach_serve", {"teach_icon"}, true},
        // A plain name goes through the controller's replacement: cake is served as pie.
        {"cake", {"pie_icon"}, false},
        {"tea, cake", {"tea_icon", "pie_icon"}, false},
        // Names the item table lacks are left out.
        {"teach_serve, nothing", {"teach_icon"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        TalkingActor* guest = Add("guest");
        std::unique_ptr<wvh::WVHAction> action;
        testsupport::LogCapture log;
        EXPECT_TRUE(Start(guest, "tutorial_customer_request", c.params, action));
        EXPECT_TRUE(action->IsDone());
        const wvh::WVHBubble* bubble = OrderBubble(guest);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->GetItems(), c.sprites);
        EXPECT_EQ(CoinHidden(*bubble), !c.coinShown);
        EXPECT_FALSE(bubble->IsTransient());
    }
}

TEST_F(WV1ActionsTest, RequestMessages) {
    TalkingActor* guest = Add("guest");
    std::unique_ptr<wvh::WVHAction> action;
    {
        testsupport::LogCapture log;
        // An empty request fails its start but still counts as done, and leaves the guest without
        // a bubble.
        EXPECT_FALSE(Start(guest, "tutorial_customer_request", "", action));
        EXPECT_TRUE(action->IsDone());
        EXPECT_TRUE(Logged(log, util::MSG_BADDATA, "tutorial_customer_request requires at least 1 parameter (Item to show)"));
        EXPECT_EQ(guest->GetEmoteBubble(), nullptr);
    }
    {
        testsupport::LogCapture log;
        // An unknown name is logged too, yet the start succeeds, so a set containing it would go
        // on.
        EXPECT_TRUE(Start(guest, "tutorial_customer_request", "nothing", action));
        EXPECT_TRUE(Logged(log, util::MSG_BADDATA, "tutorial_customer_request specifies invalid item: nothing"));
    }
    // The rest of a set behind the empty request is dropped.
    guest->ClearActions();
    guest->Tick(0.0f);
    guest->AddActions("tutorial_customer_request[], end_tip[after]", nullptr, "test");
    guest->Tick(0.0f);
    // end_tip must be neither running nor queued; checking the queue alone would miss it having
    // just started in the same tick.
    EXPECT_EQ(guest->GetCurrentAction(), nullptr);
    EXPECT_TRUE(guest->GetActionQueue().empty());
}

TEST_F(WV1ActionsTest, CashEmoteShowsThePayment) {
    TalkingActor* guest = Add("guest");
    std::unique_ptr<wvh::WVHAction> action;
    EXPECT_TRUE(Start(guest, "tutorial_customer_cash", "", action));
    EXPECT_TRUE(action->IsDone());
    const wvh::WVHBubble* bubble = OrderBubble(guest);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetItems(), (Names{"payment4"}));
    EXPECT_FALSE(bubble->IsLiked());
}

// ---- help emote ------------------------------------------------------------------------------

TEST_F(WV1ActionsTest, HelpEmoteWithoutTeacherOrGroup) {
    // Neither teacher nor group: nothing is shown anywhere.
    TalkingActor* guest = Add("guest");
    std::unique_ptr<wvh::WVHAction> action;
    EXPECT_TRUE(Start(guest, "emote_help", "", action));
    EXPECT_TRUE(action->IsDone());
    EXPECT_EQ(group.GetBubble(), nullptr);
    EXPECT_EQ(guest->GetEmoteBubble(), nullptr);

    // In a group without a teacher: the group gets the prompt emote with its hearts.
    group.AddMember(guest);
    EXPECT_TRUE(Start(guest, "emote_help", "", action));
    const auto* bubble = dynamic_cast<const wvh::WVHBubble*>(group.GetBubble());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetItems(), (Names{"emote_prompt"}));
    EXPECT_FALSE(bubble->AreHeartsHidden());
    EXPECT_TRUE(bubble->IsTransient());
    EXPECT_EQ(guest->GetEmoteBubble(), nullptr);
}

TEST_F(WV1ActionsTest, HelpEmoteShowsTheTeachersHead) {
    struct Case {
        const char* teacher;
        Names items;
    };
    // The head name is the rig, "_front_head1" and the teacher's SkinPost: ms_lane gives rig2 +
    // _front_head1 + _tan. gretaserve uses the same "girl" rig but expects rig1, so the result
    // depends on more than the bone rig's HeadAnim.
    const Case cases[] = {
        {"ms_lane", {"rig2_front_head1_tan"}},
        {"gretaserve", {"rig1_front_head1_pale"}},
        // A teacher whose rig is unknown leaves the bubble as it was made: empty.
        {"odd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teacher);
        BubbleGroup helped;  // outlives the shop's actors
        // A new level for each case keeps the search to one teacher; in a shared level those of
        // earlier cases would still be there.
        testsupport::StandInLevel shop;
        Prepare(shop);
        controller.groups.assign(1, &helped);
        TalkingActor* guest = AddTo(shop, "guest", 2);
        helped.AddMember(guest);
        AddTo(shop, c.teacher, 5);
        std::unique_ptr<wvh::WVHAction> action;
        EXPECT_TRUE(Start(guest, "emote_help", "", action));
        const auto* bubble = dynamic_cast<const wvh::WVHBubble*>(helped.GetBubble());
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->GetItems(), c.items);
        EXPECT_FALSE(CoinHidden(*bubble));
        // The helped group ends with this pass of the loop, so the controller's list goes back to
        // the fixture's group before the pointer becomes invalid.
        controller.groups.assign(1, &group);
    }
}

// ---- outfits ---------------------------------------------------------------------------------

TEST_F(WV1ActionsTest, OutfitStepsEndInTheEventDone) {
    TalkingActor* bastien = Add("bastien");
    ASSERT_EQ(bastien->GetLogics().size(), 1u);
    struct Step {
        const char* state;
        const char* routine;
    };
    // One actor is used throughout, so each step starts from the state the last one left. The
    // outfit grows mitten, mittenvest, mittenvesthelmet; a fourth call finds the full outfit,
    // keeps it and runs eventdone in place of reset.
    const Step steps[] = {{"mitten", "reset"},
                          {"mittenvest", "reset"},
                          {"mittenvesthelmet", "reset"},
                          {"mittenvesthelmet", "eventdone"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        // Clearing and ticking removes the earlier routine's actions, so the back of the queue
        // belongs to this step.
        bastien->ClearActions();
        bastien->Tick(0.0f);
        std::unique_ptr<wvh::WVHAction> action;
        EXPECT_TRUE(Start(bastien, "bastien_next_outfit", "", action));
        EXPECT_TRUE(action->IsDone());
        EXPECT_EQ(bastien->GetState().name, step.state);
        ASSERT_FALSE(bastien->GetActionQueue().empty());
        EXPECT_EQ(bastien->GetActionQueue().back()->GetParamText(), step.routine);
    }

    // Any other state stays and is reset.
    bastien->SetState("apron");
    bastien->ClearActions();
    bastien->Tick(0.0f);
    std::unique_ptr<wvh::WVHAction> action;
    // "apron" is not in the outfit sequence, so the action has no next state to choose and falls
    // back to the reset routine.
    EXPECT_TRUE(Start(bastien, "bastien_next_outfit", "", action));
    EXPECT_EQ(bastien->GetState().name, "apron");
    EXPECT_EQ(bastien->GetActionQueue().back()->GetParamText(), "reset");

    // An actor without logics is the wrong one.
    TalkingActor* guest = Add("guest");
    testsupport::LogCapture log;
    // The wrong actor is logged as an error, but the action still succeeds and ends, so it cannot
    // hold up a set.
    EXPECT_TRUE(Start(guest, "bastien_next_outfit", "", action));
    EXPECT_TRUE(action->IsDone());
    EXPECT_TRUE(Logged(log, util::MSG_ERROR, "Trying to use special action bastien_next_outfit with wrong actor."));
    EXPECT_TRUE(guest->GetState().name.empty());
}

}  // namespace wv1_actions_test
