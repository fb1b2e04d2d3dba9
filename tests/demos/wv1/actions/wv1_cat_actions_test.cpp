// The cat's actions: the influence on the customer group at a table (charmed, annoyed or
// neither; only seated members react; a teaching table's guests do not animate) and the
// patience refill, told to the game's cat logic.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/actions/wv1_actions.h"
#include "demos/wv1/actions/wv1_cat_actions.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1_cat_actions_test {

using Names = std::vector<std::string>;

// The framework's group with the taste, members and table a test gives it, at 3 hearts.
class TableGroup : public wvh::WVHCustomerGroup {
public:
    TableGroup() : WVHCustomerGroup(nullptr) {}
    // Puts the group at 3 hearts: Start(10) followed by Advance(5) leaves it halfway through a 10
    // s wait, which gives room for a heart gained or lost. The table is not owned and must outlive
    // the group's use of it.
    void Setup(const std::string& likes, const std::string& dislikes, wvh::WVHTableGroup* table) {
        GetInfo().likes.Parse(likes);
        GetInfo().dislikes.Parse(dislikes);
        GetInfo().waitCycle = 10.0f;
        m_Patience.Start(10.0f);
        m_Patience.Advance(5.0f);
        m_Table = table;
    }
    // Members are added the same way whether seated or not, so what tells them apart in these
    // tests is the tile they stand on.
    void Join(wvh::WVHActor* actor) { m_Members.push_back(Member{actor, names::HashedName(), nullptr}); }
};

// The group at a table is the one whose table prop it is.
class TableController : public testsupport::StandInController {
public:
    TableGroup* atTable = nullptr;
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp* prop) const override {
        // Answers null when no group is set, when the group has no table, or when the prop is
        // another one; the order of the checks keeps null pointers from being followed.
        return atTable && atTable->GetTable() && atTable->GetTable()->m_Table == prop ? atTable : nullptr;
    }
};

class TipLevel : public testsupport::StandInLevel {
public:
    void TriggerTipPopup(const std::string& tip, bool checkShown, wvh::WVHObj* target, void* userData,
                         TipCallback callback, wvh::WVHObj* context) override {
        // The call is passed on before it is noted, and a tip asked for with checkShown gets "
        // once" appended, as in "tip_cat_dislike once".
        StandInLevel::TriggerTipPopup(tip, checkShown, target, userData, callback, context);
        tips.push_back(tip + (checkShown ? " once" : ""));
    }
    Names tips;
};

class WV1CatActionsTest : public spritetest::SpriteTest {
protected:
    // The cat logic is registered and the tables are loaded before the cat is made, because Init
    // works from the actor's record, and that record names the logic wv1_cat.
    void SetUp() override {
        SpriteTest::SetUp();
        wv1::WV1CatLogic::Register();
        WriteFile("infos/bonerigs.lua", "BoneRigs = { { Name = 'girl', BaseAnim = 'girl' } }\n");
        WriteFile("infos/actors.lua",
                  "Actors = {\n"
                  "  { Name = 'cat', Groups = 'cat', BoneRig = 'girl', Logic = 'wv1_cat' },\n"
                  "  { Name = 'guest', Groups = 'customer', BoneRig = 'girl' },\n"
                  "}\n");
        WriteFile("infos/propstates.lua",
                  "PropStates = { { Name = 'table_idle' }, { Name = 'table_teaching' }, { Name = 'table_failed' } }\n");
        wvh::WVHBoneRigData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        const std::string layout =
            WriteFile("layout.lua",
                      "Layout = { OriginX = 0.0, OriginY = 0.2, TileWidth = 0.1, TileHeight = 0.04, "
                      "Tiles = \"1111111111|1111111111|1111111111\" }");
        ASSERT_TRUE(level.LoadLayout(layout));
        level.SetController(&controller);
        wv1::RegisterWV1Actions();

        cat = AddActor("cat", 0, 0);
        logic = dynamic_cast<wv1::WV1CatLogic*>(cat->GetLogics().empty() ? nullptr : cat->GetLogics().front().get());
        ASSERT_NE(logic, nullptr);
        table.m_Table = AddProp("table", 4, 1);
        // Seats stand at tiles (3, 1) and (5, 1), either side of the table at (4, 1); a guest on
        // one of these counts as seated.
        table.m_Seats = {AddProp("seat", 3, 1), AddProp("seat", 5, 1)};
        controller.atTable = &group;
    }

    wvh::WVHActor* AddActor(const std::string& record, int32_t x, int32_t y) {
        auto ownedActor = std::make_unique<wvh::WVHActor>(&level);
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(x, y);
        EXPECT_TRUE(actor->Init(record));
        level.AddObject(std::move(ownedActor));
        return actor;
    }

    wvh::WVHProp* AddProp(const std::string& name, int32_t x, int32_t y) {
        auto ownedProp = std::make_unique<wvh::WVHProp>(&level);
        auto* prop = ownedProp.get();
        prop->SetTypeName("PROP");
        // The qualified name calls the base class's Init and skips any override in WVHProp, so the
        // prop needs no record in a prop table.
        prop->WVHObj::Init(name);
        prop->SetTilePosition(x, y);
        level.AddObject(std::move(ownedProp));
        return prop;
    }

    // A guest at tile (x, 1) busy with an action that waits.
    wvh::WVHActor* Guest(int32_t x) {
        wvh::WVHActor* guest = AddActor("guest", x, 1);
        guest->AddActions("wait[100]", nullptr, "test");
        guest->Tick(0.0f);
        EXPECT_NE(guest->GetCurrentAction(), nullptr);
        group.Join(guest);
        return guest;
    }

    // Runs the keyword as the table's set would; answers OnStart's result.
    bool Run(const std::string& keyword) {
        // The table prop goes in as the last argument, which is how the action can find the group
        // through the controller; the cat is the actor that runs it.
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(keyword, cat, "", table.m_Table);
        EXPECT_NE(action, nullptr);
        const bool result = action->OnStart();
        EXPECT_TRUE(action->IsDone());
        return result;
    }

    // Gives the parameters of a running loop_anim, and an empty string for any other action or
    // none, so "" in a case means the guest was not made to animate.
    static std::string Reaction(const wvh::WVHActor* guest) {
        const wvh::WVHAction* current = guest->GetCurrentAction();
        return current && current->GetKeyword() == names::HashedName("loop_anim") ? current->GetParamText() : std::string();
    }

    // The level is declared after the controller, group and table, so it and its actors are
    // destroyed first. The cat and its logic are owned through the level.
    TableController controller;
    TableGroup group;
    wvh::WVHTableGroup table;
    TipLevel level;
    wvh::WVHActor* cat = nullptr;
    wv1::WV1CatLogic* logic = nullptr;
};

TEST_F(WV1CatActionsTest, InfluenceOnTheGroupAtTheTable) {
    struct Case {
        const char* name;
        const char* likes;
        const char* dislikes;
        const char* tableState;
        const char* keyword;
        int32_t hearts;
        const char* reaction;  // of the seated guest
        int charmed;
        int annoyed;
        Names tips;
    };
    // From 3 hearts a liked cat gives 4, a disliked one 2, and no opinion leaves 3. At a teaching
    // or failed table the hearts and counts still change but the guest does not animate. Removing
    // the influence changes none of them.
    const Case cases[] = {
        {"likes", "cat", "", "table_idle", "apply_cat_influence", 4, "idle1_smitten|2", 1, 0, {}},
        {"dislikes", "", "cat, dog", "table_idle", "apply_cat_influence", 2, "idle1_agitated|2", 0, 1,
         {"tip_cat_dislike once"}},
        {"neither", "dog", "", "table_idle", "apply_cat_influence", 3, "", 0, 0, {}},
        {"teaching table", "cat", "", "table_teaching", "apply_cat_influence", 4, "", 1, 0, {}},
        {"failed table", "", "cat", "table_failed", "apply_cat_influence", 2, "", 0, 1, {"tip_cat_dislike once"}},
        {"removed", "cat", "", "table_idle", "remove_cat_influence", 3, "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableGroup fresh;
        controller.atTable = &fresh;
        fresh.Setup(c.likes, c.dislikes, &table);
        table.m_Table->SetState(c.tableState, true);
        level.tips.clear();
        // The cat's counts keep growing across cases, so the change during this case is compared,
        // not the total.
        const int32_t charmedBefore = logic->GetCharmedCount();
        const int32_t annoyedBefore = logic->GetAnnoyedCount();

        wvh::WVHActor* seated = AddActor("guest", 3, 1);
        seated->AddActions("wait[100]", nullptr, "test");
        seated->Tick(0.0f);
        fresh.Join(seated);
        wvh::WVHActor* standing = AddActor("guest", 8, 2);  // not on a seat
        standing->AddActions("wait[100]", nullptr, "test");
        standing->Tick(0.0f);
        fresh.Join(standing);

        EXPECT_TRUE(Run(c.keyword));
        EXPECT_EQ(fresh.GetHearts(), c.hearts);
        EXPECT_EQ(Reaction(seated), c.reaction);
        EXPECT_EQ(Reaction(standing), "");
        EXPECT_EQ(logic->GetCharmedCount() - charmedBefore, c.charmed);
        EXPECT_EQ(logic->GetAnnoyedCount() - annoyedBefore, c.annoyed);
        EXPECT_EQ(level.tips, c.tips);
        // The interrupted action waits behind the reaction.
        if (*c.reaction) {
            EXPECT_EQ(seated->GetActionQueue().front()->GetKeyword(), names::HashedName("wait"));
        }
        // The fresh group ends with this pass, so its guests are asked to leave and the controller
        // returns to the fixture's group.
        seated->RequestRemove();
        standing->RequestRemove();
        controller.atTable = &group;
    }
}

TEST_F(WV1CatActionsTest, NobodySeatedOrNoGroupChangesNothing) {
    group.Setup("cat", "", &table);
    // Tile (8, 1) holds no seat, so although the group likes the cat nobody can react, and hearts
    // and count stay as they were.
    wvh::WVHActor* standing = Guest(8);
    EXPECT_TRUE(Run("apply_cat_influence"));
    EXPECT_EQ(group.GetHearts(), 3);
    EXPECT_EQ(logic->GetCharmedCount(), 0);
    EXPECT_EQ(Reaction(standing), "");

    // No group at the table: the rest of the set is dropped.
    controller.atTable = nullptr;
    // A false start is what separates this from a group with nobody seated, where the action
    // answers true.
    EXPECT_FALSE(Run("apply_cat_influence"));
}

TEST_F(WV1CatActionsTest, ResetRefillsTheCatsPatience) {
    logic->Tick(10.0f);
    const float full = logic->GetPatience().m_duration;
    // Makes sure patience really fell, otherwise the refill below would pass without doing
    // anything.
    ASSERT_LT(logic->GetPatience().m_remaining, full);
    EXPECT_TRUE(Run("reset_cat_patience"));
    EXPECT_FLOAT_EQ(logic->GetPatience().m_remaining, full);
    // Patience is lowered again so that the last check can show the guest's action did not refill
    // the cat's.
    logic->Tick(10.0f);
    // An actor without a cat logic is left alone.
    wvh::WVHActor* guest = AddActor("guest", 1, 1);
    std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName("reset_cat_patience", guest, "", nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->OnStart());
    EXPECT_TRUE(action->IsDone());
    EXPECT_LT(logic->GetPatience().m_remaining, full);
}

}  // namespace wv1_cat_actions_test
