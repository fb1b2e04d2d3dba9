/*
 * Checks how the object tables turn Lua entries into records, and the two lookups built on top of
 * them: props by slot and render groups by child prop. The first test runs one check per table,
 * each with an entry that fills the fields and one that leaves them out, so reading and defaults
 * are covered together. The later tests take up single rules: rounding, the need for a state, the
 * limits of the slot index and the order in which groups are searched. Lookups return pointers to
 * records, so each is checked for null before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/object_tables.h"

namespace {

using namespace wvh;
using wvhtest::Indexed;
using wvhtest::Items;
using wvhtest::NameAndIndex;
using wvhtest::NameAndKey;
using wvhtest::Names;

class ObjectTablesTest : public wvhtest::TableFolderTest {};

// Every field of every table of this family, once written in full and once left to its
// default; a number where a string belongs, and a string where a number belongs, count as
// missing.
TEST_F(ObjectTablesTest, ReadsEveryFieldAndItsDefault) {
    // The check receives the fixture because LoadTable belongs to it and these lambdas capture
    // nothing.
    struct Case {
        const char* table;
        std::function<void(ObjectTablesTest&)> check;
    };
    const Case cases[] = {
        {"Props", [](ObjectTablesTest& t) {
             // In the first entry the values differ from the defaults, so a field that was not
             // read shows up. The second entry gives Slot, IsFlipped and Scale with the wrong
             // type.
             const auto table = t.LoadTable<WVHPropData>(
                 "Props = {\n"
                 "  { Name = 'Sink', BaseAnim = 'sink_base', ActiveLogic = 'refill[3|x]', States = 'Idle, Busy',\n"
                 "    IsFlipped = 1, AccessDir = 'left', GrantItem = 'Cup', Slot = 4.9, ClickPriority = 5.5,\n"
                 "    SortOffset = -0.25, Scale = 0.5, HideDuringCutscene = true, ShadowSprite = 'shadow',\n"
                 "    WidgetAnchor = 'LeftTop[Centre]', UseVAnimCollision = true },\n"
                 "  { Name = 'Bare', States = 'Idle', Slot = 'four', IsFlipped = 'yes', Scale = '2' },\n"
                 "}\n");
             const WVHPropInfo* sink = table->FindByName("sink");
             ASSERT_NE(sink, nullptr);
             EXPECT_EQ(sink->baseAnim, "sink_base");
             EXPECT_EQ(sink->activeLogic.name.name, "refill");
             // The brackets delimit the key and what is inside stays in one piece, the bar
             // included.
             EXPECT_EQ(sink->activeLogic.key, "3|x");
             EXPECT_EQ(Items(sink->states), (std::vector<NameAndKey>{{"Idle", ""}, {"Busy", ""}}));
             EXPECT_TRUE(sink->isFlipped);
             // Written as 'left' and compared with LEFT: hashed names are equal regardless of
             // case.
             EXPECT_EQ(sink->accessDir, names::HashedName("LEFT"));
             EXPECT_EQ(sink->grantItem.name, "Cup");
             // 4.9 loses its fraction and is not rounded up to 5.
             EXPECT_EQ(sink->slot, 4);
             EXPECT_FLOAT_EQ(sink->clickPriority, 5.5f);
             EXPECT_FLOAT_EQ(sink->sortOffset, -0.25f);
             EXPECT_FLOAT_EQ(sink->scale, 0.5f);
             EXPECT_TRUE(sink->hideDuringCutscene);
             EXPECT_EQ(sink->shadowSprite, "shadow");
             EXPECT_EQ(sink->widgetAnchor.name.name, "LeftTop");
             EXPECT_EQ(sink->widgetAnchor.key, "Centre");
             EXPECT_TRUE(sink->useVAnimCollision);

             const WVHPropInfo* bare = table->FindByName("Bare");
             ASSERT_NE(bare, nullptr);
             EXPECT_EQ(bare->baseAnim, "");
             // A hash of -1 marks a name that was not given.
             EXPECT_EQ(bare->activeLogic.name.hash, -1);
             EXPECT_FALSE(bare->isFlipped);
             EXPECT_EQ(bare->accessDir.hash, -1);
             EXPECT_EQ(bare->grantItem.hash, -1);
             // 'four' is no number, so the slot falls back to 0. The same goes for Scale: the
             // string '2' is not converted and the scale stays 1.
             EXPECT_EQ(bare->slot, 0);
             EXPECT_FLOAT_EQ(bare->clickPriority, 2.0f);
             EXPECT_FLOAT_EQ(bare->sortOffset, 0.0f);
             EXPECT_FLOAT_EQ(bare->scale, 1.0f);
             EXPECT_FALSE(bare->hideDuringCutscene);
             // The anchor has a default for both parts, the name and the key in brackets, and not
             // an empty name like the other references.
             EXPECT_EQ(bare->widgetAnchor.name, names::HashedName("RightBottom"));
             EXPECT_EQ(bare->widgetAnchor.key, "RightBottom");
             EXPECT_FALSE(bare->useVAnimCollision);
         }},
        {"PropStates", [](ObjectTablesTest& t) {
             // The action texts are numbered a1 to a6, so two fields read from each other's key
             // would give a wrong sequence below.
             const auto table = t.LoadTable<WVHPropStateData>(
                 "PropStates = {\n"
                 "  { Name = 'Busy', OnActivate = 'a1', OnUse = 'a2', OnAnimationComplete = 'a3',\n"
                 "    OnActivateComplete = 'a4', ActivationTime = 2.5, CanInterrupt = true,\n"
                 "    ActivationAnim = 'act', WaitAnim = 'wait', ServiceAnim = 'serve', Target = 'chef',\n"
                 "    PropAnim = 'spin', OnEnterState = 'a5', OnClick = 'a6', ActivationSFX = 'ding',\n"
                 "    ServiceSFX = 'pour' },\n"
                 "  { Name = 'Idle' },\n"
                 "}\n");
             const WVHPropStateInfo* busy = table->FindByName("Busy");
             ASSERT_NE(busy, nullptr);
             // Collected in a list so that one comparison covers all six. The order here has to
             // match the numbers, not the order of the keys in the Lua text.
             const std::vector<std::string> sets = {busy->onActivate, busy->onUse, busy->onAnimationComplete,
                                                    busy->onActivateComplete, busy->onEnterState, busy->onClick};
             EXPECT_EQ(sets, (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
             EXPECT_FLOAT_EQ(busy->activationTime, 2.5f);
             EXPECT_TRUE(busy->canInterrupt);
             EXPECT_EQ(busy->activationAnim, "act");
             EXPECT_EQ(busy->waitAnim, "wait");
             EXPECT_EQ(busy->serviceAnim, "serve");
             EXPECT_EQ(busy->target, names::HashedName("Chef"));
             EXPECT_EQ(busy->propAnim, "spin");
             EXPECT_EQ(busy->activationSFX, "ding");
             EXPECT_EQ(busy->serviceSFX, "pour");

             const WVHPropStateInfo copy = *table->FindByName("Idle");  // props copy their state
             // The default lies below zero, which keeps a time that was not given apart from an
             // explicit 0.
             EXPECT_FLOAT_EQ(copy.activationTime, -1.0f);
             EXPECT_FALSE(copy.canInterrupt);
             EXPECT_EQ(copy.target.hash, -1);
             EXPECT_EQ(copy.onClick, "");
         }},
        {"Actors", [](ObjectTablesTest& t) {
             // CanSave is given as the number 1 and must read as true. Groups is separated by a
             // bar, while Logic uses commas and has a bar inside its brackets.
             const auto table = t.LoadTable<WVHActorData>(
                 "Actors = {\n"
                 "  { Name = 'Girl', Groups = 'customer | kids', WalkSpeed = 1.5, BoneRig = 'small',\n"
                 "    SkinPost = '_s', HairPost = '_h', TopPost = '_t', LegPost = '_l',\n"
                 "    Logic = 'wander[2|3], idle', Scale = 0.8, CanSave = 1, FootstepsSound = 'steps',\n"
                 "    AnimationSpeedScale = 1.25 },\n"
                 "  { Name = 'Boy' },\n"
                 "}\n");
             const WVHActorInfo* girl = table->FindByName("girl");
             ASSERT_NE(girl, nullptr);
             EXPECT_EQ(Names(girl->groups), (std::vector<std::string>{"customer", "kids"}));
             EXPECT_FLOAT_EQ(girl->walkSpeed, 1.5f);
             EXPECT_EQ(girl->boneRig.name, "small");
             // The four suffixes differ, so joining them shows a missing or swapped one in a
             // single comparison.
             EXPECT_EQ(girl->skinPost + girl->hairPost + girl->topPost + girl->legPost, "_s_h_t_l");
             // The bar inside the brackets does not split the item: wander keeps the key 2|3, and
             // idle follows as the second item.
             EXPECT_EQ(Items(girl->logic), (std::vector<NameAndKey>{{"wander", "2|3"}, {"idle", ""}}));
             EXPECT_FLOAT_EQ(girl->scale, 0.8f);
             EXPECT_TRUE(girl->canSave);
             EXPECT_EQ(girl->footstepsSound.name, "steps");
             EXPECT_FLOAT_EQ(girl->animationSpeedScale, 1.25f);

             const WVHActorInfo* boy = table->FindByName("Boy");
             ASSERT_NE(boy, nullptr);
             EXPECT_TRUE(boy->groups.empty());
             // An absent list still has a source hash. It is not the -1 that a missing single name
             // carries, so the two must not be tested in the same way.
             EXPECT_EQ(boy->groups.sourceHash, 17);
             EXPECT_FLOAT_EQ(boy->walkSpeed, 1.0f);
             EXPECT_EQ(boy->boneRig.hash, -1);
             EXPECT_TRUE(boy->logic.empty());
             EXPECT_FLOAT_EQ(boy->scale, 1.0f);
             EXPECT_FALSE(boy->canSave);
             EXPECT_EQ(boy->footstepsSound.hash, -1);
             EXPECT_FLOAT_EQ(boy->animationSpeedScale, 1.0f);
         }},
        {"BoneRigs", [](ObjectTablesTest& t) {
             // The lists use different separators on purpose: a comma in SkinGroup, a bar in
             // LegsGroup and a semicolon between the DialogNodes.
             const auto table = t.LoadTable<WVHBoneRigData>(
                 "BoneRigs = {\n"
                 "  { Name = 'small', BaseAnim = 'girl_', HeadAnim = 'head', SkinGroup = 'arm, leg',\n"
                 "    HairGroup = 'hair', TopGroup = 'body', LegsGroup = 'leg_l|leg_r',\n"
                 "    FloatingTextNodes = 'Top[0,-80]', DialogNodes = 'Head[0,-40]; Mouth[0.5,-30]',\n"
                 "    BubbleNodes = 'Hand' },\n"
                 "  { Name = 'plain' },\n"
                 "}\n");
             const WVHBoneRigInfo* rig = table->FindByName("small");
             ASSERT_NE(rig, nullptr);
             EXPECT_EQ(rig->baseAnim, "girl_");
             EXPECT_EQ(rig->headAnim, "head");
             EXPECT_EQ(Names(rig->skinGroup), (std::vector<std::string>{"arm", "leg"}));
             EXPECT_EQ(Names(rig->hairGroup), (std::vector<std::string>{"hair"}));
             EXPECT_EQ(Names(rig->topGroup), (std::vector<std::string>{"body"}));
             EXPECT_EQ(Names(rig->legsGroup), (std::vector<std::string>{"leg_l", "leg_r"}));
             ASSERT_EQ(rig->floatingTextNodes.size(), 1u);
             EXPECT_EQ(rig->floatingTextNodes[0].values, (std::vector<float>{0.0f, -80.0f}));
             // Two nodes and not four: the commas inside the brackets separate numbers, and only
             // the semicolon separates nodes. Head gets 0 and -40, Mouth gets 0.5 and -30.
             ASSERT_EQ(rig->dialogNodes.size(), 2u);
             EXPECT_EQ(rig->dialogNodes[0].name.name, "Head");
             EXPECT_EQ(rig->dialogNodes[0].values, (std::vector<float>{0.0f, -40.0f}));
             EXPECT_EQ(rig->dialogNodes[1].name.name, "Mouth");
             EXPECT_EQ(rig->dialogNodes[1].values, (std::vector<float>{0.5f, -30.0f}));
             ASSERT_EQ(rig->bubbleNodes.size(), 1u);  // a node without numbers has no values
             EXPECT_TRUE(rig->bubbleNodes[0].values.empty());

             const WVHBoneRigInfo* plain = table->FindByName("plain");
             ASSERT_NE(plain, nullptr);
             EXPECT_TRUE(plain->skinGroup.empty() && plain->legsGroup.empty() && plain->dialogNodes.empty());
             EXPECT_EQ(plain->baseAnim, "");
         }},
        {"Decos", [](ObjectTablesTest& t) {
             // SortOffset and Scale are whole numbers in the text and must still arrive as floats.
             const auto table = t.LoadTable<WVHDecoData>(
                 "Decos = {\n"
                 "  { Name = 'Plant', Sprite = 'plant', VAnim = 'sway', Cutscene = 'intro', OGV = 'tv.ogv',\n"
                 "    SortOffset = 3, Scale = 2, IsFlipped = true, ShadowSprite = 'blob' },\n"
                 "  { Name = 'Rug' },\n"
                 "}\n");
             const WVHDecoInfo* plant = table->FindByName("plant");
             ASSERT_NE(plant, nullptr);
             // Joined in the order sprite, animation, cutscene, video, so a text that landed in a
             // neighbouring field changes the result.
             EXPECT_EQ(plant->sprite + plant->vAnim + plant->cutscene + plant->ogv, "plantswayintrotv.ogv");
             EXPECT_FLOAT_EQ(plant->sortOffset, 3.0f);
             EXPECT_FLOAT_EQ(plant->scale, 2.0f);
             EXPECT_TRUE(plant->isFlipped);
             EXPECT_EQ(plant->shadowSprite, "blob");
             const WVHDecoInfo* rug = table->FindByName("rug");
             ASSERT_NE(rug, nullptr);
             EXPECT_FLOAT_EQ(rug->sortOffset, 0.0f);
             EXPECT_FLOAT_EQ(rug->scale, 1.0f);
             EXPECT_FALSE(rug->isFlipped);
         }},
        {"Tiles", [](ObjectTablesTest& t) {
             // The key of Logic is a fraction, and it is kept as the text 0.5 rather than turned
             // into a number.
             const auto table = t.LoadTable<WVHTileData>(
                 "Tiles = { { Name = 'wet', Sprite = 'floor', WalkCost = 4, Logic = 'slip[0.5]' }, { Name = 'dry' } }");
             const WVHTileInfo* wet = table->FindByName("wet");
             ASSERT_NE(wet, nullptr);
             EXPECT_EQ(wet->sprite, "floor");
             EXPECT_FLOAT_EQ(wet->walkCost, 4.0f);
             EXPECT_EQ(wet->logic.name.name, "slip");
             EXPECT_EQ(wet->logic.key, "0.5");
             const WVHTileInfo* dry = table->FindByName("dry");
             ASSERT_NE(dry, nullptr);
             // A tile without a cost counts as 1, not 0.
             EXPECT_FLOAT_EQ(dry->walkCost, 1.0f);
             EXPECT_EQ(dry->logic.name.hash, -1);
         }},
        {"RenderGroups", [](ObjectTablesTest& t) {
             // Counter is both the base object and one of the children. The list must keep it, in
             // the order written.
             const auto table = t.LoadTable<WVHRenderGroupData>(
                 "RenderGroups = { { Name = 'bar', BaseObject = 'Counter', ChildObjects = 'Sink, Counter' },"
                 " { Name = 'none' } }");
             const WVHRenderGroupInfo* bar = table->FindByName("bar");
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(bar->baseObject.name, "Counter");
             EXPECT_EQ(Names(bar->childObjects), (std::vector<std::string>{"Sink", "Counter"}));
             const WVHRenderGroupInfo* none = table->FindByName("none");
             ASSERT_NE(none, nullptr);
             EXPECT_EQ(none->baseObject.hash, -1);
             EXPECT_TRUE(none->childObjects.empty());
         }},
        {"LogicScript", [](ObjectTablesTest& t) {
             // The action set stays raw text, with its separators and brackets untouched. The
             // lookup in capitals also shows that names here ignore case.
             const auto table = t.LoadTable<WVHLogicScriptData>(
                 "LogicScript = { { Name = 'cat_idle', ActionSet = 'wait[2], go_pos[3|4]' }, { Name = 'cat_walk' } }");
             ASSERT_NE(table->FindByName("CAT_IDLE"), nullptr);
             EXPECT_EQ(table->FindByName("CAT_IDLE")->actionSet, "wait[2], go_pos[3|4]");
             ASSERT_NE(table->FindByName("cat_walk"), nullptr);
             EXPECT_EQ(table->FindByName("cat_walk")->actionSet, "");
         }},
    };
    for (const Case& c : cases) {
        // Adds the table's name to a failure, since the line number alone points into a shared
        // loop.
        SCOPED_TRACE(c.table);
        c.check(*this);
    }
}

// Numbers truncate toward zero for ints and bools, whatever their sign.
TEST_F(ObjectTablesTest, NumbersTruncateTowardZero) {
    // Between them, the entries take both signs on either side of 1. For the flags, 0.9 and -0.5
    // become 0 and read as false, while -1.5 becomes -1 and 2 stays 2, which both read as true.
    const auto table = LoadTable<WVHPropData>(
        "Props = {\n"
        "  { Name = 'a', States = 'Idle', Slot = 2.9, IsFlipped = 0.9, HideDuringCutscene = -1.5 },\n"
        "  { Name = 'b', States = 'Idle', Slot = -2.9, IsFlipped = 2, HideDuringCutscene = -0.5 },\n"
        "}\n");
    const WVHPropInfo* a = table->FindByName("a");
    const WVHPropInfo* b = table->FindByName("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->slot, 2);
    // Truncation gives -2 for -2.9; rounding down would give -3.
    EXPECT_EQ(b->slot, -2);
    EXPECT_FALSE(a->isFlipped);
    EXPECT_TRUE(a->hideDuringCutscene);
    EXPECT_TRUE(b->isFlipped);
    EXPECT_FALSE(b->hideDuringCutscene);
}

TEST_F(ObjectTablesTest, PropsWithoutStatesAreRefused) {
    // Three ways to write the states: a proper one, none at all, and a text of blanks around a
    // comma. Only the entry without any is refused.
    testsupport::LogCapture log;
    const auto table = LoadTable<WVHPropData>(
        "Props = { { Name = 'Good', States = 'Idle' }, { Name = 'NoStates' }, { Name = 'Blank', States = ' , ' } }");
    EXPECT_NE(table->FindByName("Good"), nullptr);
    EXPECT_EQ(table->FindByName("NoStates"), nullptr);
    EXPECT_EQ(table->GetCount(), 2) << "' , ' still holds one (empty) keyed item";
    EXPECT_EQ(log.Count("Props must specify at least one state! NoStates"), 1) << log.Text();
    // One problem in total, so neither the good prop nor the blank one is reported.
    EXPECT_EQ(wvhtest::ProblemCount(log), 1) << wvhtest::Problems(log);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Props must") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }
}

TEST_F(ObjectTablesTest, TheSlotIndexHoldsTheFirstTwoPropsOfASlot) {
    testsupport::LogCapture log;
    // Slot 4 is asked for by three props and slot 0 by three more that do not name a slot. The
    // entry that asks for slot 9 is a duplicate by name.
    const auto table = LoadTable<WVHPropData>(
        "Props = {\n"
        "  { Name = 'A', States = 'Idle', Slot = 4 },\n"
        "  { Name = 'Z', States = 'Idle' },\n"
        "  { Name = 'a', States = 'Idle', Slot = 9 },\n"  // a duplicate of A: neither filed nor indexed
        "  { Name = 'B', States = 'Idle', Slot = 4 },\n"
        "  { Name = 'C', States = 'Idle', Slot = 4 },\n"
        "  { Name = 'Y', States = 'Idle' },\n"
        "  { Name = 'X', States = 'Idle' },\n"
        "}\n");
    // Shows an empty half of the pair as a dash. The table is captured by reference, so the same
    // helper can be used again after the reload.
    auto names = [&table](int32_t slot) {
        const WVHPropData::SlotPair pair = table->GetSlot(slot);
        return std::make_pair(pair.first ? pair.first->name.name : "-", pair.second ? pair.second->name.name : "-");
    };
    EXPECT_EQ(names(4), std::make_pair(std::string("A"), std::string("B")));
    // The third prop of a slot is left out of the index only; it is still a record and can be
    // found by name.
    EXPECT_NE(table->FindByName("C"), nullptr);
    // A prop without a slot is indexed under 0 like any other. Z and Y come first in the file, so
    // X finds the pair full.
    EXPECT_EQ(names(0), std::make_pair(std::string("Z"), std::string("Y")));
    // Slot 9 was named only by the duplicate of A. Had the index been filled before the duplicate
    // was refused, this slot would not be empty.
    EXPECT_EQ(names(9), std::make_pair(std::string("-"), std::string("-")));
    EXPECT_EQ(names(7), std::make_pair(std::string("-"), std::string("-")));

    // A reload rebuilds the index from the new records only.
    WriteTable<WVHPropData>("Props = { { Name = 'C', States = 'Idle', Slot = 4 } }");
    // Loads into the same object. C was crowded out of slot 4 before and is now its first prop,
    // which works only if the old pair was cleared.
    table->Load();
    EXPECT_EQ(names(4), std::make_pair(std::string("C"), std::string("-")));
    // None of the new records uses slot 0, so the pointers to Z and Y must be gone as well.
    EXPECT_EQ(names(0), std::make_pair(std::string("-"), std::string("-")));
}

// Maps one alias as the level's controller would.
class AliasMap : public WVHObjectNameMap {
public:
    // Names without an alias come back unchanged, so children listed under their real name still
    // match through the map.
    std::string MapObjectName(const std::string& name) const override {
        return name == "Basin" ? "Sink" : name;
    }
};

TEST_F(ObjectTablesTest, FindGroupOfChildTakesTheFirstGroupListingTheProp) {
    const auto props = LoadTable<WVHPropData>(
        "Props = { { Name = 'Sink', States = 'Idle' }, { Name = 'Counter', States = 'Idle' },"
        " { Name = 'Lamp', States = 'Idle' } }");
    // Basin is not a prop of its own and means Sink only through the alias map. Counter is listed
    // by two groups, so the order in the file decides. The child 'sink' is in lower case, so it
    // also has to match the prop Sink without regard to case.
    const auto groups = LoadTable<WVHRenderGroupData>(
        "RenderGroups = {\n"
        "  { Name = 'wall', BaseObject = 'Shelf', ChildObjects = 'Basin' },\n"
        "  { Name = 'bar', BaseObject = 'Counter', ChildObjects = 'sink, Counter' },\n"
        "  { Name = 'late', ChildObjects = 'Counter' },\n"
        "}\n");
    const AliasMap aliases;
    // Without a map, Basin matches nothing and Sink is first found in bar. With the map, Basin
    // becomes Sink and the earlier wall wins. Counter gives bar because late comes after it, and
    // Lamp is listed nowhere.
    struct Case {
        const char* prop;
        const WVHObjectNameMap* names;
        const char* group;  // null: none
    } cases[] = {
        {"Sink", nullptr, "bar"},
        {"Sink", &aliases, "wall"},
        {"Counter", &aliases, "bar"},
        {"Lamp", &aliases, nullptr},
    };
    for (const Case& c : cases) {
        const WVHRenderGroupInfo* group = groups->FindGroupOfChild(props->FindByName(c.prop), c.names);
        // A prop outside all groups gives null, so callers have to test the result.
        if (!c.group) {
            EXPECT_EQ(group, nullptr) << c.prop;
        } else {
            ASSERT_NE(group, nullptr) << c.prop;
            EXPECT_EQ(group->name.name, c.group) << c.prop;
        }
    }
    // A table that was never loaded is searched like one without groups and also gives null.
    const WVHRenderGroupData empty;
    EXPECT_EQ(empty.FindGroupOfChild(props->FindByName("Sink"), nullptr), nullptr);
}

}  // namespace
