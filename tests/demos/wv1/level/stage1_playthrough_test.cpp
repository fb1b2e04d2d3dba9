// A new player's first day, STAGE_1, played in the test's process on the offscreen device with
// the game's data and its framework factory, on an injected clock (1/60 s steps): the upgrade
// shop, the prop-menu lesson (the casual customers' product chosen at the gift box), then the
// day: the heroine takes a packet from the tea shelf and the crate fills the shelf again, she
// fills the cat's bowl, which feeds the cat, and the scripted player seats, serves and
// collects from the casual customers until the day is over. The end-of-level popup's button
// leads to the world map, and the saved profile then stands at stage 2 with the lesson
// recorded for the stage. A lost day's end popup leads to the map through its map button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/actors/wv1_cat_logic.h"
#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"
#include "demos/wv1/logics/wv1_prop_logic.h"
#include "demos/wv1/ui/wv1_end_level_ui.h"
#include "demos/wv1/wv1_config.h"
#include "engine/core/math/random.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/shop_world_test.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/demo/scripted_level.h"
#include "tests/support/demo/scripted_player.h"
#include "tests/support/demo/shop_before_day.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/ui/left_click.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/modes/wvh_play_mode.h"

namespace stage1_playthrough_test {

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kStage = "STAGE_1";
constexpr const char* kSeenFlag = wv1::WV1PropMenuModeTutorial::kSeenFlag;

// The game's level with its whole day (the lesson, play, the end popup) and its way out to
// the world map, clicked by a script.
class FirstDayLevel : public demorun::ScriptedLevel {
public:
    void BuildModeQueue() override { wv1::WV1Level::BuildModeQueue(); }
    void OnModeQueueFinished() override { wv1::WV1Level::OnModeQueueFinished(); }
};

// The screen the level runs on, as far as the game-flow manager is concerned.
class StandInState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

class Stage1Playthrough : public demotest::ShopWorldTest {
protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        if (HasFatalFailure()) return;
        // The keyword factories live for the process and ran their hooks when they were first
        // used, which may have been before any test installed the game's factory: they get
        // the game's keywords here as the hooks give them.
        auto* config = dynamic_cast<wv1::WV1Config*>(&wvh::WVHConfig::Instance());
        ASSERT_NE(config, nullptr);
        config->RegisterActions();
        config->RegisterActorLogics();
        config->RegisterPropLogics();
        std::filesystem::create_directories(Folder().File("save"));
        ASSERT_TRUE(m_store.Open(Folder().File("save")));
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.JumpToState(flow.AddTransitionState("level_stand_in", std::make_unique<StandInState>()));
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
        std::srand(10);
        math::Random::Instance().Seed(10);
        util::Clock& clock = util::Clock::Instance();
        clock.SetTimeSource([this] { return m_now; });
        clock.Init();
    }
    void TearDown() override {
        m_Level.reset();
        util::Clock::Instance().SetTimeSource({});
        util::Clock::Instance().Init();
        gameflow::GameFlowManager::Instance().SetTransitionRunner(nullptr);
        gameflow::GameFlowManager::Instance().Reset();
        m_store.Close();
        ShopWorldTest::TearDown();
    }

    // One frame of the game: the clock, the level, the popups and the panels.
    void Step(float dt) {
        m_now += dt;
        util::Clock::Instance().Tick();
        // In the day a player reads a tip (the first order's, the hungry cat's, an empty
        // shelf's) and clicks it away.
        wvh::WVHTipPopup* tip = m_Level->GetTipPopup();
        if (tip && tip->IsOpen() && ModeName() == wvh::WVHPlayMode::kName) tip->Close();
        if (m_playing) m_player.Tick(*m_Level, dt);
        m_Level->Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }
    // Steps until the condition holds; false after that many seconds of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float waited = 0.0f; waited < seconds; waited += kStep) {
            if (done()) return true;
            Step(kStep);
        }
        return done();
    }

    // Clicks the object until the level gives the press to it (a tip open at the start of
    // the day takes the first clicks); false when it still refuses after a few seconds.
    bool Click(wvh::WVHObj* object) {
        return StepUntil([&] { return m_Level->ClickObject(object); }, 5.0f);
    }

    wvh::WVHProp* Prop(const std::string& name) const {
        std::vector<wvh::WVHProp*> props;
        m_Level->FindPropsByName(names::HashedName(name), props, false);
        return props.empty() ? nullptr : props.front();
    }
    std::string ModeName() const {
        const wvh::WVHLevelMode* mode = m_Level->GetCurrentMode();
        return mode ? mode->GetName() : "";
    }

    wvhtest::AnnsStore m_store;
    std::vector<flowtest::StartedTransition> m_started;
    std::unique_ptr<FirstDayLevel> m_Level = std::make_unique<FirstDayLevel>();
    demorun::ScriptedPlayer m_player;
    bool m_playing = false;
    double m_now = 1.0;
};

TEST_F(Stage1Playthrough, ANewPlayersFirstDayGoesFromTheShopThroughTheLessonAndTheDayToTheMap) {
    // A new player stands at the first stage, which has not taught its lesson yet.
    wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_HighestStageUnlocked, wv1::WV1Config::kFirstStageIndex);
    ASSERT_EQ(profile->m_LastVisitedLevel, kStage);
    ASSERT_TRUE(m_Level->SetStage(profile->m_LastVisitedLevel));
    EXPECT_EQ(wvh::GetProfileValue(kStage, kSeenFlag), 0);

    // The upgrade shop, then the lesson: its popup lets the player go only with the casual
    // customers' product, the cake stand, at the gift box.
    bool sawLesson = false;
    ASSERT_TRUE(demorun::PlayThroughTheShop(*m_Level, [&](float dt) {
        sawLesson = sawLesson || dynamic_cast<wv1::WV1PropMenuModeTutorial*>(m_Level->GetCurrentMode()) != nullptr;
        Step(dt);
    }));
    EXPECT_TRUE(sawLesson);
    // The cat waited for the day through the shop and the lesson.
    wvh::WVHActor* cat = m_Level->FindActorInGroup(names::HashedName("cat"));
    ASSERT_NE(cat, nullptr);
    auto* catLogic = dynamic_cast<wv1::WV1CatLogic*>(cat->FindLogic(names::HashedName(wv1::WV1CatLogic::kKeyword)));
    ASSERT_NE(catLogic, nullptr) << "the game's cat logic drives the stage's cat";
    const math::Counter& patience = catLogic->GetPatience();
    // (The shop hands over to the day a few frames before it returns.)
    EXPECT_GT(patience.m_remaining, patience.m_duration - 0.1f) << "the cat's patience ran before the day";
    EXPECT_NE(Prop("CakeStand"), nullptr) << "the casual choice stands on the spot";
    EXPECT_EQ(wvh::GetProfileValue(kStage, kSeenFlag), 1);

    // The refill shelf: one packet taken, then the crate fills the shelf up again.
    wvh::WVHProp* shelf = Prop("TeaShelf");
    wvh::WVHProp* crate = Prop("TeaCrate");
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(crate, nullptr);
    auto* stock = dynamic_cast<wv1::WV1PropLogicRefillable*>(shelf->GetLogic());
    ASSERT_NE(stock, nullptr) << "the game's refill logic drives the shelf";
    const int32_t full = stock->GetCapacity();
    ASSERT_GT(full, 0);
    ASSERT_TRUE(Click(shelf));
    ASSERT_TRUE(StepUntil([&] { return stock->GetStock() == full - 1; }, 20.0f)) << stock->GetStock();
    ASSERT_TRUE(Click(crate));
    ASSERT_TRUE(StepUntil([&] { return stock->GetStock() == full; }, 20.0f)) << stock->GetStock();

    // The cat: its patience runs down; the heroine fills the food bowl and it is full again.
    const float lowest = patience.m_remaining;
    EXPECT_LT(lowest, patience.m_duration);
    wvh::WVHProp* bowl = Prop("cat_foodbowl_01");
    ASSERT_NE(bowl, nullptr);
    ASSERT_TRUE(Click(bowl));
    ASSERT_TRUE(StepUntil([&] { return patience.m_remaining > lowest; }, 20.0f)) << patience.m_remaining;
    EXPECT_FALSE(catLogic->IsHungry());

    // The rest of the day: the casual customers are seated, served and pay.
    m_playing = true;
    wvh::WVHController* controller = wvh::WVHController::Of(m_Level.get());
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ModeName() == wvh::WVHEndLevelMode::kName; }, 400.0f))
        << ModeName() << ": score " << controller->GetScore() << ", served " << controller->GetGroupsServed()
        << ", lost " << controller->GetLostGroupCount() << ", clicks " << m_player.GetClicks();
    m_playing = false;
    EXPECT_GE(controller->GetGroupsServed(), 1);
    EXPECT_GE(controller->GetScore(), m_Level->GetStage()->score1Star) << "the first goal is reached";

    // The end-of-level popup (the game's, with the cat's row) counts up; its button leads on.
    gameflow::UIPopup* popup = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            popup = gameflow::UIPopupManager::Instance().FindPopup("endlevel");
            ui::UIWidget* button = popup && popup->IsOpen() ? popup->GetWidget("exit_btn") : nullptr;
            return button && button->IsVisible();
        },
        20.0f));
    ui::UIWidget* influence = popup->GetWidget(wv1::WV1EndLevelUI::kInfluenceRow);
    ASSERT_NE(influence, nullptr);
    EXPECT_TRUE(influence->IsVisible());
    EXPECT_TRUE(m_started.empty());
    popup->GetWidget("exit_btn")->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(StepUntil([&] { return !m_started.empty(); }, 5.0f));
    EXPECT_EQ(m_started.back().target, wvh::WVHConfig::GetMapStateName());

    // The saved profile, read back: stage 2 is open and the lesson is recorded.
    ASSERT_TRUE(m_store->Save());
    m_Level.reset();
    m_store.Close();
    savetest::TestHost host(Folder().File("save"));
    wvh::WVHGameRMS saved(host);
    save::GameRMS::SetInstance(&saved);
    saved.Load();
    wvh::WVHProfile* read = wvh::WVHSaveData::Instance().GetProfile(0);
    ASSERT_NE(read, nullptr);
    wvh::WVHSaveData::Instance().SetCurrentProfile(0);
    EXPECT_EQ(read->m_HighestStageUnlocked, 2);
    EXPECT_EQ(wvh::GetProfileValue(kStage, kSeenFlag), 1);
    save::GameRMS::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
}

// A lost first day: the end popup offers its replay and the map; a click on the map button,
// made through the UI manager as the player's is, the frame it shows, leads to the world map.
TEST_F(Stage1Playthrough, ALostDaysMapButtonLeadsToTheMapAtOnce) {
    wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(m_Level->SetStage(profile->m_LastVisitedLevel));
    ASSERT_TRUE(demorun::PlayThroughTheShop(*m_Level, [&](float dt) { Step(dt); }));
    // Nobody is served: the day ends below its first goal.
    ASSERT_TRUE(StepUntil([&] { return ModeName() == wvh::WVHEndLevelMode::kName; }, 400.0f)) << ModeName();
    EXPECT_FALSE(m_Level->IsGoalReached());

    gameflow::UIPopup* popup = nullptr;
    ui::UIWidget* map = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            popup = gameflow::UIPopupManager::Instance().FindPopup("endlevel");
            map = popup && popup->IsOpen() ? popup->GetWidget("map_btn") : nullptr;
            return map && map->IsVisible();
        },
        20.0f));
    EXPECT_TRUE(popup->GetWidget("exit_btn")->IsVisible()) << "the replay is offered beside the map";
    EXPECT_TRUE(m_started.empty());
    uitest::LeftClick(ui::UIManager::GetInstance(), map->GetCenter());
    ASSERT_TRUE(StepUntil([&] { return !m_started.empty(); }, 5.0f)) << ModeName();
    EXPECT_EQ(m_started.back().target, wvh::WVHConfig::GetMapStateName());
}

}  // namespace stage1_playthrough_test
