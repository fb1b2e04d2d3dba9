// The shop cat on a running framework level with a real controller, real props and a real
// actor: its patience by difficulty and from a constants file, the hungry state driven frame by
// frame (the yowl, the tip, the first bowl's alert, the hearts taken from every group), feeding,
// pausing, the bar over the cat and the walk target a table sends it to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/actors/wv1_cat_logic.h"
#include "engine/core/script/script_constants.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/placed_prop.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_progress_bar.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace cat_logic_test {

using Names = std::vector<std::string>;

// A customer group that only counts the hearts it is given (negative: taken).
class HeartGroup : public wvh::WVHCustomerGroup {
public:
    using WVHCustomerGroup::WVHCustomerGroup;
    void AddPatience(int32_t n) override { hearts += n; }
    int32_t hearts = 0;
};

class CatController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    HeartGroup* AddGroup(wvh::WVHLevel* level) {
        return static_cast<HeartGroup*>(AdoptGroup(std::make_unique<HeartGroup>(level)));
    }
};

class CatConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override {
        auto* running = dynamic_cast<wvh::WVHLevel*>(level);
        return running ? std::make_unique<CatController>(running) : nullptr;
    }
};

// The level with a difficulty the test sets; the tips it is asked to show are written down
// ("<tip> once" with the once flag) instead of opening a popup.
class CatLevel : public wvh::WVHLevel {
public:
    void UseDifficulty(int32_t difficulty) { m_StageDifficulty = difficulty; }
    void TriggerTipPopup(const std::string& tip, bool checkShown, wvh::WVHObj*, void*, TipCallback,
                         wvh::WVHObj*) override {
        tips.push_back(tip + (checkShown ? " once" : ""));
    }
    // The test's level has no mode queue: it says itself whether its day runs.
    bool IsDayRunning() const override { return dayRuns; }
    Names tips;
    bool dayRuns = true;
};

// Frames of 1/64 s: every time the test names is a whole number of frames, and the counters
// add them up without rounding.
constexpr float kFrame = 1.0f / 64.0f;

class CatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        m_dir.Write("infos/propstates.lua", "PropStates = { { Name = 'idle' } }\n");
        m_dir.Write("infos/props.lua",
                    "Props = { { Name = 'cat_foodbowl_01', States = 'idle' },\n"
                    "  { Name = 'cat_foodbowl_03', States = 'idle' },\n"
                    "  { Name = 'Table', States = 'idle', ActiveLogic = 'table' },\n"
                    "  { Name = 'Chair', States = 'idle', ActiveLogic = 'seat' },\n"
                    "  { Name = 'Crate', States = 'idle' } }\n");
        m_dir.Write("infos/actors.lua", "Actors = { { Name = 'Cat', Logic = 'wv1_cat' } }\n");
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHPropData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        wvh::WVHConfig::SetInstance(&m_config);
        wv1::WV1CatLogic::Register();
        MakeLevel(0);
    }
    void TearDown() override {
        m_Level.reset();
        wvh::WVHConfig::SetInstance(nullptr);
    }

    // A new level of that difficulty with the cat at tile (5, 5) and two customer groups.
    void MakeLevel(int32_t difficulty) {
        m_Level.reset();
        m_Level = std::make_unique<CatLevel>();
        m_Level->UseDifficulty(difficulty);
        auto ownedCat = std::make_unique<wvh::WVHActor>(m_Level.get());
        m_cat = ownedCat.get();
        m_cat->SetTypeName("ACTOR");
        m_cat->SetTilePosition(5, 5);
        ASSERT_TRUE(m_cat->Init("Cat"));
        m_Level->AddObject(std::move(ownedCat));
        m_Logic = dynamic_cast<wv1::WV1CatLogic*>(m_cat->FindLogic(names::HashedName("wv1_cat")));
        ASSERT_NE(m_Logic, nullptr);
        auto* controller = dynamic_cast<CatController*>(m_Level->GetController());
        ASSERT_NE(controller, nullptr);
        m_groups = {controller->AddGroup(m_Level.get()), controller->AddGroup(m_Level.get())};
        m_now = 0;
    }

    wvh::WVHProp* Place(const std::string& kind, int32_t x, int32_t y) {
        wvh::WVHProp* prop = testsupport::PlaceProp(*m_Level, kind, x, y);
        EXPECT_NE(prop, nullptr) << kind;
        return prop;
    }

    // Ticks the cat's logic frame by frame until the clock reads that many seconds.
    void RunTo(float seconds) {
        while (static_cast<float>(m_now + 1) * kFrame <= seconds) {
            ++m_now;
            m_Logic->Tick(kFrame);
        }
    }

    // The hearts each group was given, in order.
    std::vector<int32_t> Hearts() const {
        std::vector<int32_t> hearts;
        for (const HeartGroup* group : m_groups) hearts.push_back(group->hearts);
        return hearts;
    }

    // "keyword[params]" of the cat's current and queued actions.
    Names CatActions() const {
        Names names;
        auto add = [&](const wvh::WVHAction* action) {
            if (action && !action->IsDone()) names.push_back(action->GetKeyword().name + "[" + action->GetParamText() + "]");
        };
        add(m_cat->GetCurrentAction());
        for (const auto& action : m_cat->GetActionQueue()) add(action.get());
        return names;
    }

    static Names PropActions(const wvh::WVHProp* prop) {
        Names names;
        if (prop->GetCurrentAction()) names.push_back(prop->GetCurrentAction()->GetKeyword().name);
        for (const auto& action : prop->GetActionQueue()) names.push_back(action->GetKeyword().name);
        return names;
    }

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    CatConfig m_config;
    std::unique_ptr<CatLevel> m_Level;
    wvh::WVHActor* m_cat = nullptr;
    wv1::WV1CatLogic* m_Logic = nullptr;
    std::vector<HeartGroup*> m_groups;
    int64_t m_now = 0;  // frames
};

// On easy the cat waits just over 50 s, then yowls, asks for the tip once and sets the first
// bowl alerting; every group loses a heart 2 s later and then every 5 s, each loss counted as
// an annoyance.
TEST_F(CatTest, AnEasyCatTurnsHungryAfterFiftySecondsAndTakesHeartsTwoSecondsLaterThenEveryFive) {
    wvh::WVHProp* first = Place("cat_foodbowl_01", 2, 2);
    wvh::WVHProp* third = Place("cat_foodbowl_03", 3, 2);
    EXPECT_FLOAT_EQ(m_Logic->GetPatience().m_duration, 50.0f);
    EXPECT_FLOAT_EQ(m_Logic->GetBar()->GetFilledFraction(), 1.0f);

    RunTo(25.0f);
    EXPECT_FLOAT_EQ(m_Logic->GetBar()->GetFilledFraction(), 0.5f);
    RunTo(50.0f);
    EXPECT_FALSE(m_Logic->IsHungry());
    EXPECT_TRUE(m_Level->tips.empty());
    EXPECT_TRUE(PropActions(first).empty());

    RunTo(50.0f + kFrame);
    EXPECT_TRUE(m_Logic->IsHungry());
    EXPECT_EQ(CatActions(), (Names{"loop_anim[frontface_yowl|-1|cat_hungry]"}));
    EXPECT_EQ(m_Level->tips, (Names{"tip_cat_angry once"}));
    EXPECT_EQ(PropActions(first), (Names{"alert"}));
    EXPECT_TRUE(PropActions(third).empty());
    EXPECT_FLOAT_EQ(m_Logic->GetBar()->GetFilledFraction(), 0.0f);

    struct Step {
        float at;
        int32_t hearts;
    };
    for (const Step& step : {Step{52.0f, 0}, Step{52.1f, -1}, Step{57.0f, -1}, Step{57.1f, -2}, Step{62.0f, -2},
                             Step{62.1f, -3}}) {
        RunTo(step.at);
        EXPECT_EQ(Hearts(), (std::vector<int32_t>{step.hearts, step.hearts})) << step.at;
        EXPECT_EQ(m_Logic->GetAnnoyedCount(), -step.hearts) << step.at;
    }
    // Still hungry: the tip is asked for once, the bowl alerted once.
    EXPECT_EQ(m_Level->tips.size(), 1u);
    EXPECT_EQ(PropActions(first), (Names{"alert"}));
    EXPECT_EQ(m_Logic->GetCharmedCount(), 0);
}

// Fed at 51 s, before the first alert: the cat calms down on its next frame, its yowl goes,
// the bowl drops its alert and no heart is ever taken.
TEST_F(CatTest, ACatFedAtFiftyOneSecondsTakesNoHeart) {
    wvh::WVHProp* first = Place("cat_foodbowl_01", 2, 2);
    RunTo(51.0f);
    ASSERT_TRUE(m_Logic->IsHungry());
    m_Logic->ResetPatience();
    EXPECT_TRUE(m_Logic->IsHungry());  // until its next frame
    RunTo(51.0f + kFrame);
    EXPECT_FALSE(m_Logic->IsHungry());
    EXPECT_TRUE(CatActions().empty());
    EXPECT_EQ(PropActions(first), (Names{"alert", "stop_alert"}));
    RunTo(100.0f);
    EXPECT_FALSE(m_Logic->IsHungry());
    EXPECT_EQ(Hearts(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(m_Logic->GetAnnoyedCount(), 0);
    // Its patience runs from full again: hungry 50 s after the meal.
    RunTo(101.0f + kFrame);
    EXPECT_TRUE(m_Logic->IsHungry());
    EXPECT_EQ(m_Level->tips, (Names{"tip_cat_angry once", "tip_cat_angry once"}));
}

// Paused by its actor (as during a cutscene), the cat neither loses patience nor takes hearts,
// calm or hungry; resumed, it goes on where it stopped.
TEST_F(CatTest, APausedCatIsFrozen) {
    m_cat->PauseLogics();
    EXPECT_TRUE(m_Logic->IsPaused());
    RunTo(120.0f);
    EXPECT_FALSE(m_Logic->IsHungry());
    EXPECT_FLOAT_EQ(m_Logic->GetPatience().m_remaining, 50.0f);
    m_cat->ResumeLogics();
    EXPECT_FALSE(m_Logic->IsPaused());
    RunTo(170.0f + kFrame);
    ASSERT_TRUE(m_Logic->IsHungry());

    m_cat->PauseLogics();
    RunTo(200.0f);
    EXPECT_EQ(Hearts(), (std::vector<int32_t>{0, 0}));
    EXPECT_FLOAT_EQ(m_Logic->GetAlertTimer().m_remaining, 2.0f - kFrame);
    m_cat->ResumeLogics();
    RunTo(202.1f);
    EXPECT_EQ(Hearts(), (std::vector<int32_t>{-1, -1}));
}

// Before the day (the upgrade shop, the prop menu, the opening cutscene) and whenever the day
// stops (the pause menu, a tip), the cat waits with its patience; it runs again with the day.
TEST_F(CatTest, TheCatWaitsForTheDay) {
    m_Level->dayRuns = false;
    RunTo(120.0f);
    EXPECT_FALSE(m_Logic->IsHungry());
    EXPECT_FLOAT_EQ(m_Logic->GetPatience().m_remaining, 50.0f);
    EXPECT_TRUE(m_Level->tips.empty()) << "no hungry cat's tip before the day";
    m_Level->dayRuns = true;
    RunTo(170.0f + kFrame);
    ASSERT_TRUE(m_Logic->IsHungry());
    m_Level->dayRuns = false;
    RunTo(200.0f);
    EXPECT_EQ(Hearts(), (std::vector<int32_t>{0, 0})) << "a stopped day takes no hearts";
}

// With only the 03 bowl it takes the alert; with no bowl at all everything else still happens.
TEST_F(CatTest, WithoutTheFirstBowlTheThirdOrNoneTakesTheAlert) {
    for (const bool third : {true, false}) {
        SCOPED_TRACE(third ? "03 bowl" : "no bowl");
        MakeLevel(0);
        wvh::WVHProp* bowl = third ? Place("cat_foodbowl_03", 3, 2) : nullptr;
        RunTo(50.0f + kFrame);
        EXPECT_TRUE(m_Logic->IsHungry());
        EXPECT_EQ(CatActions(), (Names{"loop_anim[frontface_yowl|-1|cat_hungry]"}));
        if (bowl) {
            EXPECT_EQ(PropActions(bowl), (Names{"alert"}));
        }
        RunTo(52.1f);
        EXPECT_EQ(Hearts(), (std::vector<int32_t>{-1, -1}));
        m_Logic->ResetPatience();
        RunTo(52.2f);
        EXPECT_FALSE(m_Logic->IsHungry());
        if (bowl) {
            EXPECT_EQ(PropActions(bowl), (Names{"alert", "stop_alert"}));
        }
        EXPECT_EQ(m_Level->tips, (Names{"tip_cat_angry once"}));
    }
}

// The patience is the level's difficulty's: easy, normal, hard, and normal for any other value.
TEST_F(CatTest, ThePatienceFollowsTheLevelsDifficulty) {
    const wv1::WV1CatPatience& patience = wv1::WV1CatPatience::Get();
    struct Case {
        int32_t difficulty;
        float seconds;
    };
    for (const Case& c : {Case{0, patience.easy}, Case{1, patience.normal}, Case{2, patience.hard},
                          Case{3, patience.normal}, Case{-1, patience.normal}}) {
        MakeLevel(c.difficulty);
        EXPECT_FLOAT_EQ(m_Logic->GetPatience().m_duration, c.seconds) << c.difficulty;
        EXPECT_FLOAT_EQ(m_Logic->GetPatience().m_remaining, c.seconds) << c.difficulty;
    }
    const wv1::WV1CatPatience defaults;
    EXPECT_FLOAT_EQ(defaults.ForDifficulty(0), 50.0f);
    EXPECT_FLOAT_EQ(defaults.ForDifficulty(1), 40.0f);
    EXPECT_FLOAT_EQ(defaults.ForDifficulty(2), 30.0f);
}

// Named constants override the defaults one by one; names are matched without regard to case
// and a missing file leaves every default.
TEST_F(CatTest, ThePatienceConstantsComeFromTheConstantsFile) {
    m_dir.Write("tuning.lua",
                "Constants = { { Name = 'DIFFICULTY_EASY_TUFT_PATIENCE', ValueStr = '12.5', Data = 12.5 },\n"
                "  { Name = 'difficulty_hard_tuft_patience', ValueStr = '7', Data = 7 },\n"
                "  { Name = 'DIFFICULTY_HARD_SCALE_PATIENCE', ValueStr = '0.8', Data = 0.8 } }\n");
    script::ScriptConstants constants;
    constants.LoadConstants("tuning.lua");
    const wv1::WV1CatPatience read = wv1::WV1CatPatience::FromConstants(constants);
    EXPECT_FLOAT_EQ(read.easy, 12.5f);
    EXPECT_FLOAT_EQ(read.normal, 40.0f);
    EXPECT_FLOAT_EQ(read.hard, 7.0f);

    script::ScriptConstants none;
    none.LoadConstants("missing.lua");
    const wv1::WV1CatPatience defaults = wv1::WV1CatPatience::FromConstants(none);
    EXPECT_FLOAT_EQ(defaults.easy, 50.0f);
    EXPECT_FLOAT_EQ(defaults.normal, 40.0f);
    EXPECT_FLOAT_EQ(defaults.hard, 30.0f);
}

// A walk the actor offers to its logics: a table sends the cat two tiles short on x; a prop of
// another kind, a prop without a logic, or no prop leaves the tile as it is.
TEST_F(CatTest, ATableSendsTheCatTwoTilesShortOnX) {
    struct Case {
        const char* kind;  // null: no prop
        int32_t x, y;
    };
    for (const Case& c : {Case{"Table", 8, 4}, Case{"Chair", 10, 4}, Case{"Crate", 10, 4}, Case{nullptr, 10, 4}}) {
        SCOPED_TRACE(c.kind ? c.kind : "none");
        wvh::WVHProp* prop = c.kind ? Place(c.kind, 10, 3) : nullptr;
        int32_t x = 10;
        int32_t y = 4;
        m_cat->SendToLogics(prop, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The bar, "cat_progress", sits 0.45 of its width left of the cat and 0.2 / the UI scale step
// above it, never left of the screen's edge.
TEST_F(CatTest, TheBarIsPlacedOverTheCat) {
    wvh::WVHProgressBar* bar = m_Logic->GetBar();
    EXPECT_EQ(bar->GetName(), "cat_progress");
    bar->SetSize(math::Vec2(0.1f, 0.02f));
    const float lift = 0.2f / wvh::WVHUtil::GetUIScaleStep();
    struct Case {
        int32_t tileX;
        bool atEdge;
    };
    for (const Case& c : {Case{5, false}, Case{0, true}}) {
        m_cat->SetTilePosition(c.tileX, 5);
        const math::Vec2 cat = m_cat->GetPosition();
        ASSERT_EQ(cat.x - 0.045f < 0.0f, c.atEdge) << cat.x;
        m_Logic->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_NEAR(bar->GetPos().x, c.atEdge ? 0.0f : cat.x - 0.045f, 1e-6f) << c.tileX;
        EXPECT_NEAR(bar->GetPos().y, cat.y - lift, 1e-6f) << c.tileX;
    }
}

// Made by keyword with any parameters, the logic keeps its keyword; the counts start at 0 and
// only grow.
TEST_F(CatTest, TheLogicIsMadeByItsKeywordWithAnyParameters) {
    std::unique_ptr<wvh::WVHActorLogic> made = wvh::WVHActorLogic::CreateFromName("WV1_CAT", m_cat, "any|thing");
    auto* cat = dynamic_cast<wv1::WV1CatLogic*>(made.get());
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetNameKey().hash, names::HashedName("wv1_cat").hash);
    EXPECT_EQ(cat->GetCharmedCount(), 0);
    EXPECT_EQ(cat->GetAnnoyedCount(), 0);
    EXPECT_FALSE(cat->IsHungry());
    cat->AddCharmed();
    cat->AddAnnoyed();
    cat->AddAnnoyed();
    EXPECT_EQ(cat->GetCharmedCount(), 1);
    EXPECT_EQ(cat->GetAnnoyedCount(), 2);
}

}  // namespace cat_logic_test
