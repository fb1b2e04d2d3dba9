// Sequence hints: once per item and profile, over the props making an auto-formed item's parts
// or over an item's helper props, behind the hints gate; object hints; and the level letting
// go of finished hints with the click watches they left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/level/hints/hint_fixture.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace hinttest {
namespace {

class SequenceHintTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        counter = Prop("Counter", 1, 1);
        oven = Prop("Oven", 3, 1);
        mixer = Prop("Mixer", 5, 1);
        table = Prop("Table", 3, 4);
        ASSERT_TRUE(counter && oven && mixer && table);
    }
    static const wvh::WVHItemInfo* Item(const std::string& name) {
        return wvh::WVHItemData::Instance().FindByName(name);
    }
    // The targets of the newest hint; empty when there is none.
    std::vector<wvh::WVHProp*> LastTargets() const {
        const auto& hints = level->GetSequenceHints();
        return hints.empty() ? std::vector<wvh::WVHProp*>() : hints.back()->GetTargets();
    }

    wvh::WVHProp* counter = nullptr;
    wvh::WVHProp* oven = nullptr;
    wvh::WVHProp* mixer = nullptr;
    wvh::WVHProp* table = nullptr;
};

TEST_F(SequenceHintTest, AnItemsHintStartsOncePerProfile) {
    level->StartSequenceHint(Item("Pie"), table);
    ASSERT_EQ(level->GetSequenceHints().size(), 1u);
    EXPECT_EQ(LastTargets(), (std::vector<wvh::WVHProp*>{counter, table}));
    EXPECT_EQ(wvh::GetProfileKeyValue("Pie_seqhint_seen"), 1);

    // Later orders of the item, in this level or another, start none.
    level->StartSequenceHint(Item("Pie"), table);
    HintLevel other;
    other.StartSequenceHint(Item("Pie"), nullptr);
    EXPECT_EQ(level->GetSequenceHints().size(), 1u);
    EXPECT_TRUE(other.GetSequenceHints().empty());

    // Another player's first order of it does.
    AddProfile("Bea");
    level->StartSequenceHint(Item("Pie"), nullptr);
    EXPECT_EQ(level->GetSequenceHints().size(), 2u);
    EXPECT_EQ(LastTargets(), (std::vector<wvh::WVHProp*>{counter}));  // no table
}

TEST_F(SequenceHintTest, AutoFormedItemsPointAtThePropsMakingTheirPartsAndAFailedHintIsUsedUp) {
    struct Case {
        const char* item;
        std::vector<wvh::WVHProp*> targets;  // empty: no hint starts
        int seen;                            // the profile's "<item>_seqhint_seen" after
    };
    const Case cases[] = {
        {"Cake", {oven, mixer}, 1},  // the AutoForm list wins over the helpers
        {"Tart", {}, 1},             // no prop makes a berry
        {"Scone", {}, 1},            // no helper prop in the level
        {"Tea", {}, 0},              // nothing to hint at
    };
    for (const Case& c : cases) {
        const size_t before = level->GetSequenceHints().size();
        level->StartSequenceHint(Item(c.item), table);
        EXPECT_EQ(level->GetSequenceHints().size(), before + (c.targets.empty() ? 0u : 1u)) << c.item;
        if (!c.targets.empty()) {
            EXPECT_EQ(LastTargets(), c.targets) << c.item;
        }
        EXPECT_EQ(wvh::GetProfileKeyValue(std::string(c.item) + "_seqhint_seen"), c.seen) << c.item;
    }
    level->StartSequenceHint(nullptr, table);
    EXPECT_EQ(level->GetSequenceHints().size(), 1u);
}

TEST_F(SequenceHintTest, WithHintsOffOnlyAModeThatForcesHintsStartsThem) {
    store->SetHints(false);
    level->StartSequenceHint(Item("Pie"), table);
    EXPECT_TRUE(level->GetSequenceHints().empty());
    EXPECT_EQ(wvh::GetProfileKeyValue("Pie_seqhint_seen"), 0) << "not used up";

    level->UseMode(new HintMode(level.get(), true));
    level->StartSequenceHint(Item("Pie"), table);
    EXPECT_EQ(level->GetSequenceHints().size(), 1u);
}

TEST_F(SequenceHintTest, AnObjectHintPointsAtTheFirstPropOfTheObjectsName) {
    wvh::WVHProp* secondOven = Prop("Oven", 7, 1);
    wvh::WVHObj* plant = Make("DECO", "Plant", 2, 5);
    ASSERT_TRUE(secondOven && plant);
    level->ShowObjectHint(secondOven);
    ASSERT_EQ(level->GetSequenceHints().size(), 1u);
    EXPECT_EQ(LastTargets(), (std::vector<wvh::WVHProp*>{oven}));

    level->ShowObjectHint(nullptr);
    level->ShowObjectHint(plant);  // no prop of that name
    EXPECT_EQ(level->GetSequenceHints().size(), 1u);
}

TEST_F(SequenceHintTest, AFinishedOrClearedHintGoesWithItsClickWatches) {
    level->StartSequenceHint(Item("Pie"), table);
    ASSERT_EQ(level->GetSequenceHints().size(), 1u);
    wvh::WVHSequenceHelper* hint = level->GetSequenceHints().front();
    EXPECT_EQ(level->CountClickWatches(), 1u);

    // Done without its watch being used (the player clicked through another road): the next
    // step drops it and its watch.
    hint->OnTargetClicked(counter);
    hint->OnTargetClicked(table);
    ASSERT_TRUE(hint->IsFinished());
    EXPECT_EQ(level->CountClickWatches(), 2u);
    level->Tick(0.1f);
    EXPECT_TRUE(level->GetSequenceHints().empty());
    EXPECT_EQ(level->CountClickWatches(), 0u);

    // Clearing the level deletes a running hint.
    level->ShowObjectHint(oven);
    ASSERT_EQ(level->GetSequenceHints().size(), 1u);
    level->Clear();
    EXPECT_TRUE(level->GetSequenceHints().empty());
    EXPECT_EQ(level->CountClickWatches(), 0u);
}

}  // namespace
}  // namespace hinttest
