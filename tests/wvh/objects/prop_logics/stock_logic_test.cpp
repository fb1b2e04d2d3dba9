// Refillable pickups and their refillers, the progressive state changer and the defer
// logic, driven through the actor's "activate_obj" where the activation matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/fonts/font_manager.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/prop_logics/prop_logic_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/prop/logics/wvh_progressive_state_changer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_defer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_progress_bar.h"

namespace proplogictest {
namespace {

using Names = std::vector<std::string>;

bool Has(const Names& names, const std::string& entry) {
    return std::find(names.begin(), names.end(), entry) != names.end();
}

class StockLogicTest : public PropLogicTest {
protected:
    void SetUp() override {
        PropLogicTest::SetUp();
        bob = Make("Bob", 2, 2);
        ASSERT_NE(bob, nullptr);
    }
    void TearDown() override {
        bob.reset();
        PropLogicTest::TearDown();
    }
    // Bob activates the prop: the action is queued and started.
    void Activate(wvh::WVHProp& prop) {
        bob->AddActions("activate_obj", &prop, "test");
        bob->Tick(0.0f);
    }
    // Ticks Bob and the prop for that many seconds in steps of dt.
    void Run(wvh::WVHProp& prop, float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            bob->Tick(dt);
            prop.Tick(dt);
        }
    }

    std::unique_ptr<wvh::WVHActor> bob;
};

TEST_F(StockLogicTest, APickupWithStockOneRefusesUntilItsRefillerCompletes) {
    controller.refillStock = 1;
    wvh::WVHProp* shelf = Prop("TeaShelf", 3, 2);
    wvh::WVHProp* crate = Prop("Crate", 1, 1);  // names the shelf through the prop-name map
    auto* stock = LogicOf<wvh::WVHPropLogicRefillable>(shelf);
    ASSERT_NE(stock, nullptr);
    auto* refiller = LogicOf<wvh::WVHPropLogicRefiller>(crate);
    ASSERT_NE(refiller, nullptr);
    EXPECT_EQ(refiller->GetTargets(), (std::vector<wvh::WVHProp*>{shelf}));
    EXPECT_EQ(stock->GetRefiller(), crate);
    EXPECT_EQ(stock->GetCapacity(), 1);
    EXPECT_EQ(stock->GetStockText(), "1");
    EXPECT_TRUE(stock->IsUsable());
    // The progress conditions read 0 for a pickup, whatever its stock.
    EXPECT_FALSE(shelf->EvaluateCondition("refill_hasitems"));

    Activate(*shelf);
    Run(*shelf, 1.2f);
    EXPECT_TRUE(Has(TakeJournal(), "start:took tea"));
    EXPECT_EQ(stock->GetStock(), 0);
    EXPECT_EQ(stock->GetStockText(), "0");
    EXPECT_FALSE(stock->IsUsable());
    EXPECT_TRUE(stock->OnActivationStart(bob.get())) << "empty: the activation is taken";
    EXPECT_EQ(stock->GetStock(), 0);

    // The crate's completion refills the shelf and still runs the crate's own set.
    Activate(*crate);
    Run(*crate, 1.2f);
    EXPECT_TRUE(Has(TakeJournal(), "start:crate done"));
    EXPECT_EQ(stock->GetStock(), 1);
    EXPECT_EQ(stock->GetStockText(), "1");
    EXPECT_TRUE(stock->IsUsable());
    EXPECT_FALSE(stock->OnActivationStart(bob.get()));
}

TEST_F(StockLogicTest, ARefillerNamingNoRefillablePickupFailsToInitialise) {
    Prop("Till", 1, 1);  // a prop of a named kind, but not a pickup
    testsupport::LogCapture log;
    wvh::WVHProp* crate = Prop("EmptyCrate", 2, 1);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetLogic(), nullptr);
    EXPECT_TRUE(log.Contains("Zero sum set of refillable items specified for refiller prop logic? Params: [Nothing, Till]"));
    EXPECT_TRUE(log.Contains("unable to initialize object refiller"));
}

TEST_F(StockLogicTest, KindsThatDrawTextNeedTheBigFont) {
    fonts::FontManager::Instance().RemoveFont("BigFont");
    for (const char* kind : {"TeaShelf", "Kiln"}) {
        SCOPED_TRACE(kind);
        testsupport::LogCapture log;
        wvh::WVHProp* prop = Prop(kind, 1, 1);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->GetLogic(), nullptr);
        EXPECT_TRUE(log.Contains("unable to initialize object"));
    }
}

TEST_F(StockLogicTest, AnInterruptedKilnKeepsItsProgressAndTheNextActivationFinishesIt) {
    wvh::WVHProp* kiln = Prop("Kiln", 3, 2);
    auto* changer = LogicOf<wvh::WVHProgressiveStateChanger>(kiln);
    ASSERT_NE(changer, nullptr);
    EXPECT_TRUE(changer->IsUsable());
    EXPECT_FALSE(kiln->EvaluateCondition("psc_has_progress"));

    Activate(*kiln);
    EXPECT_EQ(kiln->GetStateName().name, "firing_lo");
    EXPECT_TRUE(changer->IsActivating());
    Run(*kiln, 4.9f);
    EXPECT_EQ(kiln->GetStateName().name, "firing_lo");
    Run(*kiln, 1.1f);
    EXPECT_EQ(kiln->GetStateName().name, "firing_hi") << "past half way";

    // Cut at 6 s: back to the idle state of the upper half, 60 % kept.
    ASSERT_NE(bob->GetCurrentAction(), nullptr);
    bob->GetCurrentAction()->Interrupt();
    Run(*kiln, 0.05f);
    EXPECT_EQ(kiln->GetStateName().name, "warm");
    EXPECT_FALSE(changer->IsActivating());
    EXPECT_EQ(changer->GetProgress(), 60);
    EXPECT_TRUE(kiln->EvaluateCondition("psc_has_progress"));
    Run(*kiln, 2.0f);
    EXPECT_EQ(changer->GetProgress(), 60) << "the timer runs only while activating";

    // The percentage is centred on the bar.
    wvh::WVHProgressBar* bar = changer->GetProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), "psc_progress");
    font->draws.clear();
    changer->RenderAfter({0.0f, 0.0f}, 1.0f);
    const math::Vec2 centre = bar->GetPos() + bar->GetSize() * 0.5f;
    ASSERT_EQ(font->draws.size(), 1u);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "centred:60%%@%.2f,%.2f", centre.x, centre.y);
    EXPECT_EQ(font->draws[0], expected);
    EXPECT_NEAR(bar->GetFilledFraction(), 0.6f, 1e-4f);

    // The next activation starts in the upper half and ends the actor's activation itself.
    TakeJournal();
    Activate(*kiln);
    EXPECT_EQ(kiln->GetStateName().name, "firing_hi");
    Run(*kiln, 3.9f);
    EXPECT_EQ(kiln->GetStateName().name, "firing_hi");
    Run(*kiln, 0.2f);
    EXPECT_EQ(kiln->GetStateName().name, "done");
    EXPECT_FALSE(changer->IsUsable());
    EXPECT_EQ(changer->GetProgress(), 100);
    Run(*kiln, 0.1f);
    EXPECT_EQ(bob->GetCurrentAction(), nullptr) << "the activation was cut short";
    const Names journal = TakeJournal();
    EXPECT_TRUE(Has(journal, "start:kiln done"));
    EXPECT_FALSE(Has(journal, "start:fired hi")) << "a cut activation completes nothing";
    font->draws.clear();
    changer->RenderAfter({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(font->draws.empty()) << "no text once complete";
}

TEST_F(StockLogicTest, AKilnStartsOnlyFromItsIdleStatesAndNeedsSixParameters) {
    wvh::WVHProp* kiln = Prop("Kiln", 3, 2);
    auto* changer = LogicOf<wvh::WVHProgressiveStateChanger>(kiln);
    ASSERT_NE(changer, nullptr);
    font->draws.clear();
    changer->RenderAfter({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(font->draws.empty()) << "no text before any progress";
    kiln->SetState("done", true);
    EXPECT_FALSE(changer->OnActivationStart(bob.get()));
    EXPECT_FALSE(changer->IsActivating());
    EXPECT_EQ(kiln->GetStateName().name, "done");
    // A state set from outside while activating stops the timer.
    kiln->SetState("cold", true);
    EXPECT_FALSE(changer->OnActivationStart(bob.get()));
    EXPECT_TRUE(changer->IsActivating());
    EXPECT_EQ(kiln->GetStateName().name, "firing_lo");
    kiln->SetState("cold", true);
    kiln->Tick(1.0f);
    EXPECT_FALSE(changer->IsActivating());
    EXPECT_EQ(changer->GetProgress(), 0);
    EXPECT_EQ(wvh::WVHProgressiveStateChanger::ProgressText(37), "37%");
    // Less than a second is raised to one; without a picture base there is no bar.
    auto* quick = LogicOf<wvh::WVHProgressiveStateChanger>(Prop("QuickKiln", 1, 3));
    ASSERT_NE(quick, nullptr);
    EXPECT_FLOAT_EQ(quick->GetTimer().m_duration, 1.0f);
    EXPECT_EQ(quick->GetProgressBar(), nullptr);

    testsupport::LogCapture log;
    wvh::WVHProp* shortKiln = Prop("ShortKiln", 1, 1);
    EXPECT_EQ(shortKiln->GetLogic(), nullptr);
    EXPECT_TRUE(log.Contains("Couldnt create progressive state changer, needs at least 6 params"));
}

TEST_F(StockLogicTest, DeferAnswersForTheFirstPropOfItsTargetKindFoundLate) {
    wvh::WVHProp* proxy = Prop("Proxy", 1, 1);
    auto* defer = LogicOf<wvh::WVHPropLogicDefer>(proxy);
    ASSERT_NE(defer, nullptr);
    EXPECT_EQ(defer->GetTarget(), nullptr);
    EXPECT_FALSE(defer->IsUsable());
    EXPECT_FALSE(defer->OnClick());

    wvh::WVHProp* kiln = Prop("Kiln", 3, 2);
    EXPECT_TRUE(defer->IsUsable());
    EXPECT_EQ(defer->GetTarget(), kiln);
    EXPECT_TRUE(defer->OnClick());
    kiln->SetState("done", true);
    EXPECT_FALSE(defer->IsUsable());

    // A defer naming its own kind finds itself: the question does not go round for ever.
    wvh::WVHProp* mirror = Prop("Mirror", 2, 2);
    auto* self = LogicOf<wvh::WVHPropLogicDefer>(mirror);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetTarget(), mirror);
    EXPECT_FALSE(self->IsUsable());
    EXPECT_TRUE(self->OnClick());
}

}  // namespace
}  // namespace proplogictest
