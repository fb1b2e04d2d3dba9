#pragma once
// What the UI-state tests share: a scene and a state that write what happens to them into
// one journal, shell hooks whose answers the test sets, and a fixture with a UI manager of
// its own, a real console whose Lua runs the scripts, the game-flow manager on a clock the
// test moves, and the sprite tests' recording renderer in an empty working folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/gameflow/console/console.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/flow/ui_state_hooks.h"
#include "engine/gameflow/flow/ui_state_scene.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/ui/input_test_support.h"

namespace uistatetest {

// Entries such as "scene:load:ui/menu.luac", "scene:down", "state:below", "hooks:back:escape".
using Journal = std::vector<std::string>;

class RecordingScene : public gameflow::UIStateScene {
public:
    explicit RecordingScene(Journal& journal) : m_journal(journal) {}

    bool Load(const std::string& file) override;
    void Tick(float dt) override { m_journal.push_back("scene:tick"); }
    void Render(float scale) override { m_journal.push_back("scene:render"); }
    void RenderAbove(float scale) override { m_journal.push_back("scene:above"); }
    bool ScrollsByEdge() const override { return scrolls; }
    void ScrollByEdge(const math::Vec2& mousePosition, float dt) override { m_journal.push_back("scene:scroll"); }
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    bool scrolls = false;

private:
    Journal& m_journal;
};

class TestState : public gameflow::UIState {
public:
    TestState(Journal& journal, camera::AbstractCamera* camera, const std::string& panelFile,
              const std::string& script = std::string(), const std::string& exitScript = std::string())
        : UIState(camera, panelFile, script, exitScript), m_journal(journal) {}

    bool RenderBelowUI() override;
    bool RenderAboveUI() override;
    bool OnEnterUI() override;
    void OnFirstTick() override { m_journal.push_back("state:first-tick:" + GetName()); }

    RecordingScene& Scene() { return static_cast<RecordingScene&>(GetScene()); }

private:
    Journal& m_journal;
};

class TestTool : public gameflow::UIStateTool {
public:
    void Tick(float dt) override { ++ticks; }
    void Render() override { ++renders; }
    bool IsFinished() const override { return finished; }

    int ticks = 0;
    int renders = 0;
    bool finished = false;
};

class TestHooks : public gameflow::UIStateHooks {
public:
    explicit TestHooks(Journal& journal) : m_journal(journal) { SetInstance(this); }

    bool HandlePopupBackKey(bool enterKey) override;
    void SetupTransition(ui::UIWidget& widget, const std::string& targetState, const std::string& transition,
                         void* userData, BindingCallback callback, const gameflow::TransitionHandler& completion) override;
    bool IsConsoleOpen() override { return consoleOpen; }
    void RenderConsole() override {}
    bool CheatsAllowed() override { return cheatsAllowed; }
    std::unique_ptr<gameflow::UIStateTool> CreateScreenshotTool() override;

    bool popupTakesBackKey = false;
    bool consoleOpen = false;
    bool cheatsAllowed = false;
    // The last tool made, still owned by its state.
    TestTool* tool = nullptr;

private:
    Journal& m_journal;
};

class UIStateTest : public spritetest::SpriteTest {
protected:
    static constexpr double kFrameSeconds = 0.05;

    void SetUp() override;
    void TearDown() override;

    ui::UIManager& UI() { return *m_ui; }
    gameflow::GameFlowManager& Flow() { return gameflow::GameFlowManager::Instance(); }
    // Writes a panel file: a full-screen panel of that name with the children (Lua tables).
    std::string WritePanel(const std::string& file, const std::string& name, const std::string& children = "");
    std::unique_ptr<TestState> MakeState(const std::string& panelFile, const std::string& script = std::string(),
                                         const std::string& exitScript = std::string());
    // Registers the state with the game-flow manager under the name.
    TestState* Register(const std::string& name, std::unique_ptr<TestState> state);
    // A state "menu" over the panel "ui/menu.ui" (panel "Menu" with the children), registered
    // and entered.
    TestState* EnterMenu(const std::string& children = "");
    // Moves the clock on by one frame and runs the manager's frame.
    void Frame();
    // A global of the console's Lua state as text (empty when it is not a string).
    std::string LuaText(const char* name);
    // Entries of the journal that begin with the prefix, in order.
    Journal Entries(const std::string& prefix) const;

    Journal m_journal;
    inputtest::FakeInputHost m_input;
    console::Console m_console;
    std::unique_ptr<ui::UIManager> m_ui;
    std::unique_ptr<TestHooks> m_hooks;
    double m_time = 100.0;
    util::Clock m_clock{[this] { return m_time; }};
};

}  // namespace uistatetest
