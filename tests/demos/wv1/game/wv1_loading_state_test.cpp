// The game's loading screen on the demo's data and the offscreen device: the loading tip in
// "loading_txt" (its key, a new one every four seconds), the 37 expected units, the download
// stage that ends at once, and the preload of the tables and in-level popups before the
// change to the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demos/wv1/game/wv1_loading_state.h"
#include "engine/core/script/load_progress.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/web/download/download_curl.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/log_capture.h"

namespace {

using flowtest::StartedTransition;
using gameflow::LoadingState;
using wv1::WV1LoadingState;

// The screen without its boot pages (they need the distribution's pictures and a window).
class NoBootPages : public WV1LoadingState {
public:
    explicit NoBootPages(wv1::StepListener onStep) : WV1LoadingState(nullptr, "version", std::move(onStep)) {}
    bool HasSplashPages() const override { return false; }

    int managerCalls = 0;

protected:
    // The game downloads nothing: asking for the manager would build it.
    web::DownloadBase& GetDownloadManager() override {
        ++managerCalls;
        return web::DownloadCURL::Instance();
    }
};

// The loading reports go nowhere: a game of an earlier test may have left its own hook.
void ResetLoadingReports() {
    script::LoadProgress::SetCallback(nullptr, nullptr);
    script::LoadProgress::SetLoadProgressOn(false);
    script::LoadProgress::SetEntryProgressOn(false);
}

std::set<std::string> TipKeys() {
    std::set<std::string> keys;
    for (int32_t n = 1; n <= WV1LoadingState::kTipCount; ++n) keys.insert(WV1LoadingState::TipKey(n));
    return keys;
}

class WV1LoadingStateGl : public demotest::DemoShopGl {
protected:
    WV1LoadingStateGl()
        : DemoShopGl({"infos", "ui", "ui_img", "vanim", "anim", "fonts", "effects", "localization", "img", "map",
                      "backgrounds"},
                     {}) {}

    void SetUp() override {
        DemoShopGl::SetUp();
        ResetLoadingReports();
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
    }
    void TearDown() override {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(nullptr);
        ResetLoadingReports();
        DemoShopGl::TearDown();
    }

    static ui::UIWidget* Tip(WV1LoadingState& state) {
        return state.GetPanels().empty() ? nullptr : state.GetPanels().front()->FindChild("loading_txt");
    }

    std::vector<StartedTransition> m_started;
};

TEST(WV1LoadingTips, TheKeyPadsOneDigitNumbersWithABlank) {
    EXPECT_EQ(WV1LoadingState::TipKey(7), "LOADING_TXT_ 7");
    EXPECT_EQ(WV1LoadingState::TipKey(1), "LOADING_TXT_ 1");
    EXPECT_EQ(WV1LoadingState::TipKey(10), "LOADING_TXT_10");
}

TEST_F(WV1LoadingStateGl, EveryTipIsInBothLanguages) {
    const std::set<std::string> keys = TipKeys();
    demotest::ExpectKeysInBothLanguages(std::vector<std::string>(keys.begin(), keys.end()));
}

TEST_F(WV1LoadingStateGl, ShowsATipAtOnceAndANewOneEveryFourSeconds) {
    NoBootPages state(nullptr);
    ui::UIWidget* tip = Tip(state);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsVisible());
    const std::set<std::string> keys = TipKeys();
    EXPECT_EQ(keys.count(tip->GetText()), 1u) << tip->GetText();

    // The tip stays until the timer has run out; a random draw may repeat the key, so the
    // text is marked to see it set again.
    tip->SetTextRaw("marked");
    for (int frame = 0; frame < 39; ++frame) state.Tick(0.1f);
    EXPECT_EQ(tip->GetText(), "marked");
    state.Tick(0.11f);
    EXPECT_EQ(keys.count(tip->GetText()), 1u) << tip->GetText();
    EXPECT_NEAR(state.GetTipTimer(), WV1LoadingState::kTipSeconds, 1e-4f);

    // Tips over 40 seconds draw from all ten numbers and no other.
    std::set<std::string> seen;
    for (int frame = 0; frame < 400; ++frame) {
        state.Tick(0.5f);
        seen.insert(tip->GetText());
    }
    for (const std::string& text : seen) EXPECT_EQ(keys.count(text), 1u) << text;
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(WV1LoadingStateGl, LoadsEverythingWithoutADownloadWaitAndLeavesTheMenuToTheApplication) {
    // Panels an earlier test of the process left loaded would not be preloaded again.
    ui::UIManager& manager = ui::UIManager::GetInstance();
    for (const char* name :
         {"menu_item", "menu_screen", "pause", "replaylevel", "story", "upgrade_item", "upgrade_menu"}) {
        if (!gameflow::UIPopupManager::Instance().FindPopup(name)) {
            if (ui::UIWidget* left = manager.GetPanel(name)) manager.RemovePanel(left, true);
        }
    }
    std::vector<std::string> steps;
    auto* state = static_cast<NoBootPages*>(gameflow::GameFlowManager::Instance().AddTransitionState(
        wv1::kLoadingState, std::make_unique<NoBootPages>([&](const std::string& step) { steps.push_back(step); })));
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->UseDownloads());
    gameflow::UIPopupManager::Instance().Clear();

    testsupport::LogCapture log;
    gameflow::GameFlowManager::Instance().JumpToState(state);
    EXPECT_EQ(state->GetExpectedUnits(), 37);

    std::vector<int32_t> stages;
    for (int frame = 0; frame < 2000 && state->GetStage() != LoadingState::kStageDone; ++frame) {
        state->Tick(0.05f);
        stages.push_back(state->GetStage());
        EXPECT_TRUE(loadingtest::WorkerIdle(*state));
    }
    ASSERT_EQ(state->GetStage(), LoadingState::kStageDone);
    // The download stage lasts one frame: entered, then over on its first tick.
    const auto frames = [&](int32_t stage) { return std::count(stages.begin(), stages.end(), stage); };
    EXPECT_EQ(frames(LoadingState::kStage3), 1);
    EXPECT_FALSE(state->HasWaited());
    EXPECT_EQ(state->managerCalls, 0);
    demotest::ExpectNoProblemLine(log);

    // The cutscene tables are read again (the framework's tables were read by the fixture),
    // before the popups' panels.
    const std::string text = log.Text();
    // An earlier test of the process may have loaded some of the panels already.
    size_t firstPopup = std::string::npos;
    for (const char* file : {"ui/menu_item.ui", "ui/menu_screen.ui", "ui/pause.ui", "ui/replaylevel.ui", "ui/story.ui",
                             "ui/upgrade_item.ui", "ui/upgrade_menu.ui"}) {
        firstPopup = std::min(firstPopup, text.find(std::string("loaded from file ") + file));
    }
    const size_t triggers = text.find("LUA Script loaded from infos/cutscene_triggers.lua");
    const size_t cutscenes = text.find("LUA Script loaded from infos/cutscenes.lua");
    ASSERT_NE(triggers, std::string::npos) << text;
    ASSERT_NE(cutscenes, std::string::npos) << text;
    if (firstPopup != std::string::npos) {
        EXPECT_LT(triggers, firstPopup) << text;
        EXPECT_LT(cutscenes, firstPopup) << text;
    }

    // The in-level popups whose panels the demo holds, loaded hidden; "newcustomers" has none.
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    for (const char* name :
         {"menu_item", "menu_screen", "pause", "replaylevel", "story", "upgrade_item", "upgrade_menu"}) {
        const gameflow::UIPopup* popup = popups.FindPopup(name);
        ASSERT_NE(popup, nullptr) << name;
        ASSERT_NE(popup->GetPanel(), nullptr) << name;
        EXPECT_FALSE(popup->IsOpen()) << name;
    }
    EXPECT_EQ(popups.FindPopup("newcustomers"), nullptr);

    // Done: "loading" each frame; the screen starts no change itself (the application goes to
    // the menu once it has made its screens).
    for (int frame = 0; frame < 3; ++frame) state->Tick(0.05f);
    EXPECT_GE(std::count(steps.begin(), steps.end(), "loading"), 2);
    EXPECT_TRUE(m_started.empty());
}

}  // namespace
