// The auto-form completer and the item providers that feed it: recipes completed and
// abandoned, the kind's grant item rewritten, the HUD's bubble calls, the providers' errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/prop_logics/prop_logic_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_items.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace proplogictest {
namespace {

using Names = std::vector<std::string>;

// Every test starts with one Mixer in its accept state "mixing" and nothing collected; items reach
// its completer through a provider or by a direct ReceiveItem.
class ItemLogicTest : public PropLogicTest {
protected:
    void SetUp() override {
        PropLogicTest::SetUp();
        // The Mixer has to be placed before any tap, because a provider whose target prop is not
        // found ends up without a logic.
        mixer = Prop("Mixer", 1, 1);
        ASSERT_NE(mixer, nullptr);
        completer = LogicOf<wvh::WVHPropLogicAutoformCompletor>(mixer);
        ASSERT_NE(completer, nullptr);
        TakeJournal();
    }
    // The provider of that kind hands its item over, as at the end of its activation.
    wvh::WVHPropLogic* Provide(const std::string& tap) {
        // Each call places a new prop of the kind, so a test can provide from several taps in
        // turn.
        wvh::WVHProp* prop = Prop(tap, 3, 3);
        EXPECT_NE(prop, nullptr);
        wvh::WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr;
        EXPECT_NE(logic, nullptr);
        if (logic) {
            // True means the logic has dealt with the activation itself, so the OnActivateComplete
            // set of the tap's state is skipped.
            EXPECT_TRUE(logic->OnActivationDone()) << "the provider's own set never runs";
        }
        return logic;
    }
    // Reads the kind's record in the shared data table, not the prop: the completer changes the
    // grant item for the kind as a whole.
    static std::string GrantItem() { return wvh::WVHPropData::Instance().FindByName("Mixer")->grantItem.name; }
    static const wvh::WVHItemInfo* Item(const std::string& name) {
        return wvh::WVHItemData::Instance().FindByName(name);
    }

    wvh::WVHProp* mixer = nullptr;
    wvh::WVHPropLogicAutoformCompletor* completer = nullptr;
};

TEST_F(ItemLogicTest, AThenBCompletesTheRecipeOfCAndGrantsIt) {
    EXPECT_TRUE(completer->CanReceiveItems());
    Provide("TapA");
    EXPECT_EQ(GrantItem(), "") << "a new collection clears the kind's grant item";
    EXPECT_EQ(completer->GetCollected().ToString(), "A");
    // C is made of A, B and G of B, A, so after A only C can still be reached.
    EXPECT_EQ(completer->CountCandidates(), 1u);
    Provide("TapB");
    // The flight follows the bubble call for each item, also for the one that completes the
    // recipe.
    EXPECT_EQ(hud.calls, (Names{"ShowAutoFormBubble(A)", "FlyItemBetween()", "FinishAutoFormBubble(C)",
                                "FlyItemBetween()"}));
    EXPECT_EQ(GrantItem(), "C");
    EXPECT_EQ(mixer->GetStateName().name, "ready");
    // A tick of no length is enough to run the enter set that came with the change to "ready".
    mixer->Tick(0.0f);
    const Names journal = TakeJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "start:mixed") << "the target state's enter set";
    EXPECT_TRUE(completer->GetCollected().empty());
    EXPECT_EQ(completer->CountCandidates(), 0u);
    // Out of the accept state nothing is taken.
    hud.calls.clear();
    // A would start a recipe, but the Mixer is now in "ready", so the item is refused and the HUD
    // hears nothing.
    EXPECT_FALSE(completer->ReceiveItem(Item("A")));
    EXPECT_TRUE(hud.calls.empty());
}

// No recipe begins with A, D. D is still accepted, empties the collection and is not kept as the
// start of a new one.
TEST_F(ItemLogicTest, AThenDCancelsAndTheCollectionStartsOverWithTheNextItem) {
    Provide("TapA");
    EXPECT_TRUE(completer->ReceiveItem(Item("D")));
    EXPECT_TRUE(completer->GetCollected().empty());
    EXPECT_EQ(mixer->GetStateName().name, "mixing");
    // B starts the recipe of G.
    EXPECT_TRUE(completer->ReceiveItem(Item("B")));
    EXPECT_EQ(completer->GetCollected().ToString(), "B");
    // An item that starts no recipe is refused; the grant item is cleared all the same.
    wvh::WVHPropData::Instance().FindByName("Mixer")->grantItem = std::string("old");
    EXPECT_TRUE(completer->ReceiveItem(nullptr));  // abandons B
    // With nothing collected D is refused, whereas after A the same item returned true because it
    // ended a combination.
    EXPECT_FALSE(completer->ReceiveItem(Item("D")));
    EXPECT_EQ(GrantItem(), "");
    // Only A came through a provider, and only A has a flight: items given straight to ReceiveItem
    // make bubble calls alone. The failed bubble names the wrong item as well (A,D), while a null
    // item adds nothing (B).
    EXPECT_EQ(hud.calls, (Names{"ShowAutoFormBubble(A)", "FlyItemBetween()", "FailAutoFormBubble(A,D)",
                                "ShowAutoFormBubble(B)", "FailAutoFormBubble(B)"}));
    // Nothing collected: a null item changes nothing.
    hud.calls.clear();
    EXPECT_TRUE(completer->ReceiveItem(nullptr));
    EXPECT_TRUE(hud.calls.empty());
}

// Providers pass on the news of other activations. TapB is a provider itself, so the collected A
// survives it.
TEST_F(ItemLogicTest, ActivatingAnotherPropAbandonsAPartialCombinationButAnotherProviderDoesNot) {
    wvh::WVHPropLogic* tapA = Provide("TapA");
    wvh::WVHProp* tapB = Prop("TapB", 4, 4);
    wvh::WVHProp* plain = Prop("Plain", 2, 2);
    tapA->OnOtherPropActivated(tapB);
    EXPECT_EQ(completer->GetCollected().ToString(), "A");

    // Through an actor's activation of a prop without a logic: every provider hears of it.
    std::unique_ptr<wvh::WVHActor> bob = Make("Bob", 2, 2);
    ASSERT_NE(bob, nullptr);
    hud.calls.clear();
    bob->AddActions("activate_obj", plain, "test");
    bob->Tick(0.0f);
    EXPECT_TRUE(completer->GetCollected().empty());
    // Two providers are in the level but the bubble fails once: after the first abandonment the
    // collection is empty, and a further null item has no effect.
    EXPECT_EQ(hud.calls, (Names{"FailAutoFormBubble(A)"}));
}

TEST_F(ItemLogicTest, ProvidersAndCompletersRefuseBadSetUps) {
    // TapDeaf needs a target that exists but takes no items, so the Till must be placed before the
    // rows run.
    Prop("Till", 2, 2);
    struct Case {
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"TapLost", "Unable to find target prop Nowhere for provider activelogic"},
        {"TapDeaf", "Target prop Till for provider can not receive items!"},
        {"TapFake", "Activator has grantitem zzz which isn't a valid item."},
        {"HalfMixer", "autoform_combo_completor activelogic requires 2 parameters (acceptstate,targetstate)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The capture opens before the prop is made, since the complaints come while its logic is
        // being set up.
        testsupport::LogCapture log;
        wvh::WVHProp* prop = Prop(c.kind, 4, 4);
        ASSERT_NE(prop, nullptr);
        // A bad set-up costs the prop only its logic; the prop itself is still made.
        EXPECT_EQ(prop->GetLogic(), nullptr);
        EXPECT_TRUE(log.Contains(c.message));
    }
    auto* provider = LogicOf<wvh::WVHPropLogicPropItemProvider>(Prop("TapA", 3, 3));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetTarget(), mixer);
    EXPECT_EQ(provider->GetItem(), Item("A"));
}

}  // namespace
}  // namespace proplogictest
