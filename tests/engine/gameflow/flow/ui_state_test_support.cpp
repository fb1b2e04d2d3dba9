/*
 * Turns what the game-flow manager does to a UI state into strings in one journal, so a test can
 * compare the order of calls across scene, state and hooks. SetUp hooks the fixture's own clock,
 * UI manager, scene factory and console into process-wide objects, and TearDown unhooks them again
 * before the fixture's members die. Between the two, a test writes a panel file, registers a state
 * over it, enters it and calls Frame to move time on. Results are read back from the journal by
 * prefix, or from globals of the console's Lua.
 */
#include "tests/engine/gameflow/flow/ui_state_test_support.h"

#include <cstdio>

#include "engine/core/script/scripthelper.h"
#include "engine/text/fonts/font_manager.h"

namespace uistatetest {

namespace {

// The scene factory is a plain function: it writes into the running test's journal.
Journal* g_sceneJournal = nullptr;

// Gives null while no test is set up, because TearDown clears the journal pointer.
std::unique_ptr<gameflow::UIStateScene> MakeRecordingScene() {
    return g_sceneJournal ? std::make_unique<RecordingScene>(*g_sceneJournal) : nullptr;
}

// %g drops trailing zeros and keeps six significant digits, so (10, 2.5) becomes "10,2.5".
// Expected journal text must be written in that form.
std::string Point(const math::Vec2& point) {
    char text[48];
    std::snprintf(text, sizeof(text), "%g,%g", point.x, point.y);
    return text;
}

// Every script the tests run appends to the Lua text Trail.
const char* const kConsoleScript =
    "Trail = ''\n"
    "function Note(text) Trail = Trail .. text .. ';' end\n";

}  // namespace

bool RecordingScene::Load(const std::string& file) {
    m_journal.push_back("scene:load:" + file);
    return true;
}

// Button and id are left out of the entry, so presses of different buttons at one point look the
// same in the journal.
void RecordingScene::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    m_journal.push_back("scene:down:" + Point(position));
}

void RecordingScene::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    m_journal.push_back("scene:up:" + Point(pointer.position));
}

// A move from (1, 2) to (3, 4) is recorded as "scene:move:1,2>3,4".
void RecordingScene::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    m_journal.push_back("scene:move:" + Point(previous) + ">" + Point(position));
}

void RecordingScene::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    m_journal.push_back("scene:wheel:" + std::to_string(sign) + "@" + Point(pointer.position));
}

void RecordingScene::OnKeyDown(const input::KeyState& key) { m_journal.push_back("scene:key:" + std::to_string(key.key)); }

void RecordingScene::OnKeyHeld(const input::KeyState& key) { m_journal.push_back("scene:held:" + std::to_string(key.key)); }

bool TestState::RenderBelowUI() {
    m_journal.push_back("state:below");
    return true;
}

bool TestState::RenderAboveUI() {
    m_journal.push_back("state:above");
    return true;
}

bool TestState::OnEnterUI() {
    m_journal.push_back("state:enter-ui:" + GetName());
    return true;
}

// The call is recorded before the answer is given, so the journal shows it even when
// popupTakesBackKey is false.
bool TestHooks::HandlePopupBackKey(bool enterKey) {
    m_journal.push_back(enterKey ? "hooks:back:enter" : "hooks:back:escape");
    return popupTakesBackKey;
}

// Only records the request. The callback and the completion are neither kept nor called, so
// nothing follows from it until the test acts.
void TestHooks::SetupTransition(ui::UIWidget& widget, const std::string& targetState, const std::string& transition,
                                void* userData, BindingCallback callback, const gameflow::TransitionHandler& completion) {
    m_journal.push_back("hooks:transition:" + widget.GetName() + ">" + targetState + ":" + transition);
}

std::unique_ptr<gameflow::UIStateTool> TestHooks::CreateScreenshotTool() {
    m_journal.push_back("hooks:tool");
    auto made = std::make_unique<TestTool>();
    // Taken before ownership goes to the caller. The pointer is good only while that owner keeps
    // the tool, and a second call overwrites it.
    tool = made.get();
    return made;
}

void UIStateTest::SetUp() {
    SpriteTest::SetUp();
    // Set before the factory is installed, so that a scene made from here on finds a journal.
    g_sceneJournal = &m_journal;
    gameflow::UIStateScene::SetFactory(&MakeRecordingScene);
    m_hooks = std::make_unique<TestHooks>(m_journal);
    m_console.Init(WriteFile("scripts/console.lua", kConsoleScript), "verdana");
    m_console.SetEcho(false);
    m_ui = std::make_unique<ui::UIManager>();
    // The lambda holds this and uses m_console, so the UI manager must not outlive the fixture.
    m_ui->SetScriptRunner([this](const std::string& line) { return m_console.Execute(line); });
    gameflow::UIState::SetUIManager(m_ui.get());
    gameflow::UIState::SetUnloadOnExit(false);
    Flow().Reset();
    Flow().SetClock(&m_clock);
    Flow().SetTransitionRunner(nullptr);
    // No focus change lately: nothing is paused.
    Flow().SetFocusTime(-1000.0f);
    // Twelve frames of 0.05 s move the time from 100.0 to about 100.6 before the test body starts.
    for (int i = 0; i < 12; ++i) Frame();
}

void UIStateTest::TearDown() {
    // The developer overlays print through the font manager. Without a font nothing draws
    // those prints, and they would stay queued for whichever test draws text next.
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    if (fonts.GetFontCount() == 0) fonts.Shutdown();
    // Reset comes first, while the clock, the UI manager and the hooks still exist for whatever
    // the states do on the way out.
    Flow().Reset();
    Flow().SetClock(nullptr);
    gameflow::UIState::SetUnloadOnExit(false);
    // The static pointer is cleared before m_ui is destroyed, so no state can reach a dead
    // manager.
    gameflow::UIState::SetUIManager(nullptr);
    m_ui.reset();
    m_hooks.reset();
    gameflow::UIStateScene::SetFactory(nullptr);
    g_sceneJournal = nullptr;
    SpriteTest::TearDown();
}

// Name and children are pasted into the Lua source unescaped: children must be table constructors
// separated by commas, and an empty string leaves an empty Children table.
std::string UIStateTest::WritePanel(const std::string& file, const std::string& name, const std::string& children) {
    return WriteFile(file, "Panel = { Type = \"Panel\", Name = \"" + name +
                               "\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = { " + children + " } }\n");
}

std::unique_ptr<TestState> UIStateTest::MakeState(const std::string& panelFile, const std::string& script,
                                                  const std::string& exitScript) {
    return std::make_unique<TestState>(m_journal, nullptr, panelFile, script, exitScript);
}

TestState* UIStateTest::Register(const std::string& name, std::unique_ptr<TestState> state) {
    // The manager takes ownership and the result is only a view of the state. The downcast relies
    // on getting back the same object that was passed in.
    return static_cast<TestState*>(Flow().AddTransitionState(name, std::move(state)));
}

// Does not call Frame, so the fixture's time has not moved when this returns.
TestState* UIStateTest::EnterMenu(const std::string& children) {
    WritePanel("ui/menu.ui", "Menu", children);
    TestState* state = Register("menu", MakeState("ui/menu.ui"));
    Flow().JumpToState(state);
    return state;
}

void UIStateTest::Frame() {
    // Time moves first, then the clock samples it, then the manager runs. In another order the
    // manager would work with the previous frame's time.
    m_time += kFrameSeconds;
    m_clock.Tick();
    Flow().Tick();
}

std::string UIStateTest::LuaText(const char* name) {
    lua_State* state = m_console.GetState();
    lua_getglobal(state, name);
    const char* text = lua_tostring(state, -1);
    // Copied before the pop, since Lua owns the text and may free it once the value leaves the
    // stack. A number is converted to text too; nil, booleans and tables give null and so an empty
    // string.
    std::string value = text ? text : "";
    lua_pop(state, 1);
    return value;
}

// An entry shorter than the prefix never matches, and an empty prefix returns the whole journal.
Journal UIStateTest::Entries(const std::string& prefix) const {
    Journal found;
    for (const std::string& entry : m_journal)
        if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
    return found;
}

}  // namespace uistatetest
