// UI states with real panel files, a real UI manager and the console's Lua: entering and
// leaving through the game-flow manager, panels shown and hidden, enter and exit scripts,
// scene data beside the panel files, widgets by name, the frame and the drawing order.

#include "engine/gameflow/flow/ui_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/graphics/camera/fb_camera.h"
#include "engine/ui/manager/widget_factory.h"
#include "tests/engine/gameflow/flow/ui_state_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/left_click.h"

namespace {

using uistatetest::Journal;
using uistatetest::TestState;
using uistatetest::UIStateTest;

// The log lines about entering and leaving states, in order.
std::vector<std::string> StateLines(const testsupport::LogCapture& log) {
    // Searches each entry for the two openings and cuts the line out, since other text may stand
    // before it. An entry holding "Entering game state menu  [MSG_COMMENT]" gives "Entering game
    // state menu". Without a tag the length becomes huge and substr simply takes the rest.
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        for (const char* start : {"Entering game state ", "Exiting game state "}) {
            const size_t at = entry.text.find(start);
            // The entry's text ends in the level tag ("  [MSG_COMMENT]").
            if (at != std::string::npos) lines.push_back(entry.text.substr(at, entry.text.find("  [", at) - at));
        }
    }
    return lines;
}

// The console binding the tests' scripts change state with: GoTo(name).
int LuaGoTo(lua_State* state) {
    // lua_tostring gives null when the argument is neither a string nor a number, so an empty name
    // is passed on instead of a null pointer.
    const char* name = lua_tostring(state, 1);
    gameflow::GameFlowManager::Instance().TransitionToState(name ? name : "", 0.0f);
    // The returned number tells Lua how many results were pushed: none here.
    return 0;
}

// A widget kind that counts what happens to its images.
class ImageCountingWidget : public ui::UIWidget {
public:
    using UIWidget::UIWidget;
    // Counts first and then lets the base class do the real work, so the widget still behaves like
    // an ordinary one.
    void UnloadImages() override {
        ++s_unloads;
        UIWidget::UnloadImages();
    }
    void ReloadImages() override {
        ++s_reloads;
        UIWidget::ReloadImages();
    }
    // The counters are static because the panel loader creates the widget and the test holds no
    // pointer to it. They outlive a single test, so they are set to zero before each measurement.
    static int s_unloads;
    static int s_reloads;
};
int ImageCountingWidget::s_unloads = 0;
int ImageCountingWidget::s_reloads = 0;

// Has the signature RegisterWidgetKind expects; the loader calls it for a panel entry whose Type
// is the registered name.
ui::UIWidget* MakeImageCounter(ui::UIWidget* parent) { return new ImageCountingWidget(parent, ""); }

// Follows one visit from script to script: the menu is entered from the console, its button asks
// for the map, and the trail, the log and the journal must agree on the order.
TEST_F(UIStateTest, ScriptsEnterAndLeaveRegisteredStatesInOrderWithTheirLogLines) {
    // The binding must be in the console's Lua state before a script that calls GoTo runs.
    lua_register(m_console.GetState(), "GoTo", &LuaGoTo);
    WritePanel("ui/menu.ui", "Menu",
               R"lua({ Name = "Play", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, lmb_release = "Note('play'); GoTo('map')" })lua");
    WritePanel("ui/map.ui", "Map");
    TestState* menu = Register("menu", MakeState("ui/menu.ui", "Note('enter menu')", "Note('exit menu')"));
    TestState* map = Register("map", MakeState("ui/map.ui", "Note('enter map')", "Note('exit map')"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(map, nullptr);
    testsupport::LogCapture log;

    // The script only asks for the transition; the Frame below carries it out, which is why the
    // current state is checked after it.
    ASSERT_TRUE(m_console.Execute("GoTo('menu')"));
    Frame();
    ASSERT_EQ(Flow().GetCurrent(), menu);
    // This second frame is the menu's first tick. The map gets no such frame after its entry, so
    // its first-tick entry is missing below.
    Frame();

    // A click on the menu's button runs its script, which asks for the map.
    uitest::LeftClick(UI(), math::Vec2(0.2f, 0.2f));
    Frame();

    EXPECT_EQ(Flow().GetCurrent(), map);
    // Note appends its text and a semicolon to Trail. The button's script finishes first, then the
    // menu's exit script runs before the map's enter script.
    EXPECT_EQ(LuaText("Trail"), "enter menu;play;exit menu;enter map;");
    EXPECT_EQ(StateLines(log), (std::vector<std::string>{"Entering game state menu", "Exiting game state menu",
                                                          "Entering game state map"}));
    EXPECT_EQ(Entries("state:enter-ui"), (Journal{"state:enter-ui:menu", "state:enter-ui:map"}));
    EXPECT_EQ(Entries("state:first-tick"), (Journal{"state:first-tick:menu"})) << "the map has not ticked yet";
    EXPECT_FALSE(menu->IsActive());
    EXPECT_TRUE(map->IsActive());
    EXPECT_EQ(menu->GetTypeName(), "ui_state");
}

// Calls enter and exit directly on an unregistered state, so what happens to the panel comes from
// the state itself and not from the game-flow manager.
TEST_F(UIStateTest, PanelsAndListenersFollowEnterAndExit) {
    WritePanel("ui/menu.ui", "Menu");
    auto state = MakeState("ui/menu.ui");
    ASSERT_EQ(state->GetPanels().size(), 1u);
    ui::UIWidget* panel = state->GetPanels().front();
    EXPECT_EQ(UI().GetPanel("Menu"), panel) << "the UI manager owns the panel";
    EXPECT_EQ(state->GetPanelFiles(), (std::vector<std::string>{"ui/menu.ui"}));

    struct Step {
        const char* what;
        // A pointer to the member function to call; null in the first row, which checks the state
        // just as it was built, with its panel loaded but hidden.
        bool (gameflow::UIState::*call)();
        bool visible;
        bool listening;
    } steps[] = {
        {"built", nullptr, false, false},
        {"entered", &gameflow::UIState::OnEnter, true, true},
        {"left", &gameflow::UIState::OnExit, false, false},
        {"entered again", &gameflow::UIState::OnEnter, true, true},
    };
    for (const Step& step : steps) {
        if (step.call) {
            EXPECT_TRUE((state.get()->*step.call)()) << step.what;
        }
        EXPECT_EQ(panel->IsVisible(), step.visible) << step.what;
        EXPECT_EQ(state->IsListening(), step.listening) << step.what;
        // Being active and listening change together, so one column of the table serves both
        // checks.
        EXPECT_EQ(state->IsActive(), step.listening) << step.what;
    }
}

TEST_F(UIStateTest, LeavingUnloadsThePanelsImagesOnlyUnderTheUnloadOnExitFlag) {
    // The kind has to be known before the state is built, as that is when the panel file naming it
    // is read.
    ui::RegisterWidgetKind("ImageCounter", &MakeImageCounter);
    WritePanel("ui/menu.ui", "Menu", R"lua({ Type = "ImageCounter", Name = "Counter", Size = { 0.1, 0.1 } })lua");
    auto state = MakeState("ui/menu.ui");
    for (bool flag : {false, true}) {
        // The flag is static and so shared by UI states; it is set again for each pass rather than
        // belonging to this state.
        gameflow::UIState::SetUnloadOnExit(flag);
        // Reset before entering, so the count covers the whole visit: with the flag off neither
        // entering nor leaving may unload, with it on there is exactly one unload.
        ImageCountingWidget::s_unloads = 0;
        state->OnEnter();
        state->OnExit();
        EXPECT_EQ(ImageCountingWidget::s_unloads, flag ? 1 : 0) << "flag " << flag;
    }

    ImageCountingWidget::s_reloads = 0;
    state->Init();
    EXPECT_EQ(ImageCountingWidget::s_reloads, 1) << "Init reloads every panel's images";
}

// Scene data is looked for under the panel's path with another extension. When both kinds exist
// both are loaded, the .luac before the .lua, so the source file runs last.
TEST_F(UIStateTest, SceneDataBesideThePanelIsReadCompiledFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> loads;
    } cases[] = {
        {"none", {}, {}},
        {"source only", {"ui/shop.lua"}, {"ui/shop.lua"}},
        {"compiled only", {"ui/shop.luac"}, {"ui/shop.luac"}},
        {"both", {"ui/shop.lua", "ui/shop.luac"}, {"ui/shop.luac", "ui/shop.lua"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case has a folder of its own so the files of one do not leak into the next.
        const std::string folder = "case" + std::to_string(index++) + "/";
        // The index was already raised when the folder name was made, so the first case uses
        // folder "case0/" with panel "Shop1". The differing panel names keep the cases apart in
        // the UI manager they share.
        WritePanel(folder + "ui/shop.ui", "Shop" + std::to_string(index));
        for (const std::string& file : c.files) WriteFile(folder + file, "Scene = {}\n");
        Journal expected;
        for (const std::string& load : c.loads) expected.push_back("scene:load:" + folder + load);
        m_journal.clear();
        // Building the state is what loads the scene data, so the expectation is put together and
        // the journal cleared before this line.
        auto state = MakeState(folder + "ui/shop.ui");
        EXPECT_EQ(Entries("scene:load"), expected) << c.what;
    }
}

TEST_F(UIStateTest, AMissingPanelIsSkippedAndAnAddedPanelStaysVisibleWithoutSceneData) {
    WriteFile("ui/extra.lua", "Scene = {}\n");
    WritePanel("ui/extra.ui", "Extra");
    // Scene data is there but its panel is not, which shows that the data is read only after the
    // panel itself has loaded.
    WriteFile("ui/gone.lua", "Scene = {}\n");
    auto state = MakeState("ui/gone.ui");
    EXPECT_TRUE(state->GetPanels().empty());
    EXPECT_TRUE(Entries("scene:load").empty()) << "no panel, no scene data";

    // An added panel is visible at once, though the state has not been entered, and the extra.lua
    // beside it is left unread. The file list below still names the missing panel: it records what
    // was asked for, while GetPanels holds what was loaded.
    EXPECT_TRUE(state->AddPanelFile("ui/extra.ui"));
    ASSERT_EQ(state->GetPanels().size(), 1u);
    EXPECT_TRUE(state->GetPanels().front()->IsVisible());
    EXPECT_TRUE(Entries("scene:load").empty());
    EXPECT_EQ(state->GetPanelFiles(), (std::vector<std::string>{"ui/gone.ui", "ui/extra.ui"}));

    // A replacing load empties the list first; a panel the UI manager dropped is forgotten.
    WritePanel("ui/other.ui", "Other");
    // The second argument asks for replacement, so the list holds one panel afterwards and not
    // two.
    EXPECT_TRUE(state->LoadPanelFile("ui/other.ui", true));
    ASSERT_EQ(state->GetPanels().size(), 1u);
    // The UI manager owns the panels, so the state must not keep pointers to removed ones.
    // Entering and leaving with an empty list still succeeds.
    UI().RemoveAllPanels();
    EXPECT_TRUE(state->GetPanels().empty());
    EXPECT_TRUE(state->OnEnter());
    EXPECT_TRUE(state->OnExit());
}

TEST_F(UIStateTest, WidgetsAreFoundInLoadOrderAndAMissingNameIsLogged) {
    WritePanel("ui/first.ui", "First", R"lua({ Name = "Ok", Size = { 0.1, 0.1 } }, { Name = "Only", Size = { 0.1, 0.1 } })lua");
    WritePanel("ui/second.ui", "Second", R"lua({ Name = "Ok", Size = { 0.1, 0.1 } }, { Name = "Late", Size = { 0.1, 0.1 } })lua");
    TestState* state = Register("menu", MakeState("ui/first.ui"));
    state->AddPanelFile("ui/second.ui");
    ui::UIWidget* first = UI().GetPanel("First");
    ui::UIWidget* second = UI().GetPanel("Second");

    // Both panels have an "Ok"; the one loaded first wins. The lower-case name also shows that the
    // lookup ignores case.
    EXPECT_EQ(state->GetWidget("ok"), first->FindChild("Ok"));
    EXPECT_EQ(state->GetWidget("Late"), second->FindChild("Late"));

    testsupport::LogCapture log;
    EXPECT_EQ(state->GetWidget("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("No ui Widget Nope exists in the panel/state menu"));

    int calls = 0;
    // Captures nothing, so it converts to the plain function pointer a handler needs; the counter
    // travels through the user pointer instead.
    auto count = [](void* user, int32_t, ui::UIWidget*) {
        ++*static_cast<int*>(user);
        return true;
    };
    EXPECT_TRUE(state->SetWidgetHandler("Only", ui::kEventLmbRelease, {count, &calls}));
    EXPECT_TRUE(first->FindChild("Only")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(calls, 1);

    // The widget is found by name first and the rest is handed to the hooks, which note the
    // widget, the target state and the effect.
    EXPECT_TRUE(state->SetupTransition("Late", "map", "fade", nullptr, nullptr));
    EXPECT_EQ(Entries("hooks:transition"), (Journal{"hooks:transition:Late>map:fade"}));

    // The failed lookup above logged the same sentence, so the log is emptied to let each of the
    // three failing calls account for exactly one line.
    log.Clear();
    EXPECT_FALSE(state->SetWidgetHandler("Nope", ui::kEventLmbRelease, {count, &calls}));
    EXPECT_FALSE(state->SetupTransition("Nope", "map", "fade", nullptr, nullptr));
    EXPECT_FALSE(state->SetWidgetPopup("Nope", "yesno", nullptr, nullptr, 0, 0));
    EXPECT_EQ(log.Count("No ui Widget Nope exists in the panel/state menu"), 3);
}

TEST_F(UIStateTest, TheFrameTicksTheSceneAndRunsTheFirstTickOncePerVisitAndTransition) {
    TestState* state = EnterMenu();
    // -1 marks that no step has been taken since entering; the first tick replaces it instead of
    // blending with it.
    EXPECT_FLOAT_EQ(state->GetSmoothedStep(), -1.0f);
    EXPECT_EQ(state->GetEnterClockTime(), m_clock.GetTime());
    m_journal.clear();

    ASSERT_TRUE(state->Tick(0.2f));
    EXPECT_FLOAT_EQ(state->GetSmoothedStep(), 0.2f) << "the first step is taken as it is";
    ASSERT_TRUE(state->Tick(0.1f));
    // Each later step counts for a tenth and the previous value for nine tenths: 0.1 * 0.1 + 0.9 *
    // 0.2 = 0.19, so one uneven frame changes the value little.
    EXPECT_FLOAT_EQ(state->GetSmoothedStep(), 0.1f * 0.1f + 0.9f * 0.2f);
    EXPECT_EQ(Entries("state:first-tick"), (Journal{"state:first-tick:menu"}));
    EXPECT_EQ(Entries("scene:tick").size(), 2u);

    // A transition frame makes the next tick the first again.
    EXPECT_TRUE(state->TickTransition(0.0f));
    EXPECT_FALSE(state->IsFirstTickDone());
    state->Tick(0.1f);
    EXPECT_EQ(Entries("state:first-tick").size(), 2u);

    // The scene is skipped while it is off; an edge-scrolling scene deactivates the first panel.
    m_journal.clear();
    state->SetSceneOff(true);
    state->Tick(0.1f);
    EXPECT_TRUE(Entries("scene:").empty());
    state->SetSceneOff(false);
    // While the scene reports scrolling, the first panel is made inactive. The tick after
    // scrolling stops makes it active again, so nobody else has to restore it.
    state->Scene().scrolls = true;
    state->Tick(0.1f);
    EXPECT_EQ(Entries("scene:"), (Journal{"scene:tick", "scene:scroll"}));
    EXPECT_FALSE(state->GetPanels().front()->IsActive());
    state->Scene().scrolls = false;
    state->Tick(0.1f);
    EXPECT_TRUE(state->GetPanels().front()->IsActive());
}

TEST_F(UIStateTest, WhileTheScreenshotToolIsOpenOnlyTheToolTicksAndDraws) {
    TestState* state = EnterMenu();

    // Cheats not allowed: no tool.
    state->OpenScreenshotTool();
    EXPECT_FALSE(state->HasScreenshotTool());

    m_hooks->cheatsAllowed = true;
    state->OpenScreenshotTool();
    ASSERT_TRUE(state->HasScreenshotTool());
    state->OpenScreenshotTool();
    EXPECT_EQ(Entries("hooks:tool").size(), 1u) << "one tool at a time";
    m_journal.clear();

    // A false result tells the caller that the state's own frame did not run; the tool's tick
    // count shows that the time went to the tool instead.
    EXPECT_FALSE(state->Tick(0.1f));
    EXPECT_EQ(m_hooks->tool->ticks, 1);
    EXPECT_TRUE(Entries("scene:").empty());
    EXPECT_FALSE(state->IsFirstTickDone()) << "nothing else of the state ran";

    camera::FbCamera camera(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000), 60, 1);
    // The state from EnterMenu has no camera of its own, so drawing needs the one held by the
    // game-flow manager.
    Flow().SetCamera(&camera);
    EXPECT_TRUE(state->Render());
    EXPECT_EQ(m_hooks->tool->renders, 1);
    EXPECT_TRUE(Entries("state:").empty()) << "the state's own drawing is skipped";

    m_hooks->tool->finished = true;
    // The tick that finds the tool finished closes it and still returns false; the state's own
    // ticking resumes with the next one.
    EXPECT_FALSE(state->Tick(0.1f));
    EXPECT_FALSE(state->HasScreenshotTool()) << "a finished tool is closed";
    EXPECT_TRUE(state->Tick(0.1f));
    // The camera is a local variable, so the manager must let go of it before the test ends.
    Flow().SetCamera(nullptr);
}

// Entering a state hands its camera to the UI manager (the effect widgets draw only while
// the manager holds one); a state without a camera leaves the manager's as it was.
TEST_F(UIStateTest, EnteringAStateHandsItsCameraToTheUIManager) {
    WritePanel("ui/menu.ui", "Menu");
    WritePanel("ui/plain.ui", "Plain");
    WritePanel("ui/map.ui", "Map");
    const auto makeCamera = [] {
        return std::make_unique<camera::FbCamera>(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0),
                                                  math::Vec2(1, 5000), 60, 1);
    };
    // The test owns the cameras and the states get plain pointers, so the cameras have to stay
    // alive for as long as states are entered.
    std::unique_ptr<camera::FbCamera> menuCamera = makeCamera();
    std::unique_ptr<camera::FbCamera> mapCamera = makeCamera();
    TestState* menu = Register("menu", std::make_unique<TestState>(m_journal, menuCamera.get(), "ui/menu.ui"));
    TestState* plain = Register("plain", MakeState("ui/plain.ui"));
    TestState* map = Register("map", std::make_unique<TestState>(m_journal, mapCamera.get(), "ui/map.ui"));
    EXPECT_EQ(UI().GetCamera(), nullptr) << "none before a state is entered";

    struct Visit {
        TestState* state;
        const camera::AbstractCamera* held;
    } visits[] = {
        {plain, nullptr},
        {menu, menuCamera.get()},
        {plain, menuCamera.get()},
        {map, mapCamera.get()},
        {menu, menuCamera.get()},
    };
    // The order of visits matters: plain comes once before any camera was handed over and sees
    // null, and once after menu, where it must still find menu's camera.
    for (const Visit& visit : visits) {
        Flow().JumpToState(visit.state);
        EXPECT_EQ(UI().GetCamera(), visit.held) << visit.state->GetName();
    }
    EXPECT_EQ(menuCamera->GetEye().z, -20.0f);
    // The cameras are destroyed at the end of this test, so the UI manager must not keep pointing
    // at one.
    UI().SetCamera(nullptr);
}

TEST_F(UIStateTest, DrawingDirectlyPutsTheSceneAndUIBetweenTheCamerasBeginAndPresent) {
    WritePanel("ui/menu.ui", "Menu");
    camera::FbCamera camera(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000), 60, 1);
    auto owned = std::make_unique<TestState>(m_journal, &camera, "ui/menu.ui");
    TestState* state = Register("menu", std::move(owned));
    Flow().JumpToState(state);
    EXPECT_EQ(camera.GetEye().z, -20.0f);
    m_journal.clear();
    // Drops the device calls made while entering, so that the first recorded call is the frame's
    // own.
    Gfx().ClearRecord();
    // Starts with filtering off, so a frame that switches it on for its drawing has to restore it
    // to pass the check below.
    Gfx().SetBilinearFiltering(false);

    ASSERT_TRUE(state->Render());
    // The layers from back to front: the scene, the state's drawing under the UI, the scene's part
    // above it, and the state's drawing on top.
    EXPECT_EQ(m_journal, (Journal{"scene:render", "state:below", "scene:above", "state:above"}));
    const std::vector<std::string>& calls = Gfx().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "BeginScene()");
    EXPECT_EQ(calls.back(), "Present()");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EndScene()"), calls.end());
    EXPECT_EQ(state->GetFramesDrawn(), 1);
    EXPECT_FALSE(Gfx().GetBilinearFiltering()) << "the filtering setting is put back";
    EXPECT_FALSE(state->IsInRender());

    // RenderContent draws the same layers without a frame of its own; the scene may be off.
    m_journal.clear();
    Gfx().ClearRecord();
    state->SetSceneOff(true);
    // The first flag draws the layers below the UI and the second those above it. With the scene
    // off just the state's own two entries remain.
    state->RenderContent(true, true);
    EXPECT_EQ(m_journal, (Journal{"state:below", "state:above"}));
    EXPECT_TRUE(Gfx().Calls().empty() || Gfx().Calls().front() != "BeginScene()");
    m_journal.clear();
    state->SetSceneOff(false);
    // With the second flag false both upper layers are left out, the scene's and the state's,
    // while the scene is drawn again now that it is on.
    state->RenderContent(true, false);
    EXPECT_EQ(m_journal, (Journal{"scene:render", "state:below"}));
}

// Neither the state nor the game-flow manager has a camera here. Render gives up before its first
// device call, so no frame is begun that would need ending, and the frame count stays at zero.
TEST_F(UIStateTest, WithoutACameraNothingIsDrawnAndTheFrameFails) {
    TestState* state = EnterMenu();
    Gfx().ClearRecord();
    EXPECT_FALSE(state->Render());
    EXPECT_TRUE(Gfx().Calls().empty());
    EXPECT_EQ(state->GetFramesDrawn(), 0);
}

}  // namespace
