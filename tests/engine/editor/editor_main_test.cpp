// The editor framework on the running application (offscreen window, developer mode on):
// an edited object opens its editor on F1 and forwards the keys and the mouse it hears; the
// test sends key and mouse events through the window's input sink and checks the snapshot
// and level files the editor has the object write, the brush calls and the dialogs (a
// stand-in dialog program on PATH).

#include "engine/editor/editor_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/editor/editor_brush.h"
#include "engine/editor/editor_plugin.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/game_base.h"
#include "engine/editor/text_select.h"
#include "engine/core/log/logger.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/engine/editor/text_picker_panel.h"
#include "tests/support/fake_zenity.h"

namespace {

using Log = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kF1 = 112;

// The edited object: one number, written to and read from a file as "value=<n>".
class Counter : public editor::GameBase {
public:
    explicit Counter(Log& log) : m_log(log) {}
    bool Save(const std::string& file) override {
        m_log.push_back("Save " + std::filesystem::path(file).filename().string());
        std::ofstream out(file);
        out << "value=" << value;
        return static_cast<bool>(out);
    }
    bool Load(const std::string& file) override {
        m_log.push_back("Load " + std::filesystem::path(file).filename().string());
        std::ifstream in(file);
        std::string text;
        if (!(in >> text) || text.rfind("value=", 0) != 0) return false;
        value = std::stoi(text.substr(6));
        return true;
    }
    bool Clear() override {
        m_log.push_back("Clear");
        value = -1;
        return true;
    }
    std::string GetTypeName() const override { return "counter"; }

    int value = 0;

private:
    Log& m_log;
};

// A brush that notes every call the editor makes; a click adds one to the counter.
class NotingBrush : public editor::EditorBrush {
public:
    NotingBrush(editor::EditorMain* owner, Log& log, Counter* counter, bool paints)
        : EditorBrush(owner), m_log(log), m_counter(counter), m_paints(paints) {
        m_HelpText = "Noting brush";
    }
    void OnLeftPress() override { m_log.push_back("LeftPress"); }
    void OnLeftClick() override {
        m_log.push_back("LeftClick");
        if (m_counter) ++m_counter->value;
    }
    bool OnRightClick(const math::Vec2&) override {
        m_log.push_back("RightClick");
        return rightClickConsumed;
    }
    void StepLayer(int delta) override { m_log.push_back("Layer " + std::to_string(delta)); }
    void StepRotation(int32_t step) override { m_log.push_back("Rotation " + std::to_string(step)); }
    void OnCtrl() override { m_log.push_back("Ctrl"); }
    void OnShift() override { m_log.push_back("Shift"); }
    void OnEnter() override { m_log.push_back("Enter"); }
    bool OnKeyDown(int32_t key) override {
        m_log.push_back("Key " + std::to_string(key));
        return false;
    }
    bool IsPaintBrush() const override { return m_paints; }

    bool rightClickConsumed = true;

private:
    Log& m_log;
    Counter* m_counter;
    bool m_paints;
};

// An editor with two brushes: "Stamp" on S (a click adds one) and "Paint" on P (a paint
// brush); P's brush also opens a text picker when the test asks for one. Every brush it
// finishes or drops with Space is a snapshot.
class CounterEditor : public editor::EditorMain {
public:
    static constexpr int32_t kKeyStamp = 83;
    static constexpr int32_t kKeyPaint = 80;
    static constexpr int32_t kKeyPicker = 75;

    CounterEditor(Counter* counter, Log& log) : EditorMain(counter), m_log(log) {
        SetAutosaveAfterBrush(true);
        RegisterBrush("Stamp", kKeyStamp, [counter, &log](editor::EditorMain& editor) {
            return std::make_unique<NotingBrush>(&editor, log, counter, false);
        });
        RegisterBrush("Paint", kKeyPaint, [&log](editor::EditorMain& editor) {
            return std::make_unique<NotingBrush>(&editor, log, nullptr, true);
        });
        RegisterBrush("Picker", kKeyPicker, [&log](editor::EditorMain& editor) {
            auto brush = std::make_unique<NotingBrush>(&editor, log, nullptr, false);
            static_cast<editor::TextSelect*>(editor.ShowTextSelect(brush.get(), "Kinds"))->SetEntries({"a", "b"}, false);
            return brush;
        });
        // A second entry under a taken name is ignored.
        RegisterBrush("stamp", 90, [](editor::EditorMain&) { return nullptr; });
    }

    bool OnRightClickEmpty(const math::Vec2&) override {
        m_log.push_back("RightClickEmpty");
        return false;
    }
    bool OnLeftClickNoBrush(const math::Vec2&) override {
        m_log.push_back("LeftClickNoBrush");
        return false;
    }
    void OnSaved() override { m_log.push_back("Saved"); }
    void OnLoaded() override { m_log.push_back("Loaded"); }
    float GetRepeatDelay() const override { return repeatDelay; }

    float repeatDelay = -1.0f;

private:
    Log& m_log;
};

// What an edited object does with its editor: F1 opens it in developer mode; while it is
// open, the keys and the mouse go to it.
class EditedObject : public input::KeyboardListener, public input::MouseListener {
public:
    explicit EditedObject(gameflow::GameApp& app) : counter(log), m_app(app) {}

    void OnKeyDown(const input::KeyState& key) override {
        if (key.key == kF1 && m_app.DeveloperMode() && !editor) editor = std::make_unique<CounterEditor>(&counter, log);
        if (editor) editor->OnKeyDown(static_cast<int32_t>(key.key));
    }
    void OnKeyHeld(const input::KeyState& key) override {
        if (editor) editor->OnKeyHeld(static_cast<int32_t>(key.key));
    }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        if (editor) editor->OnMouseMove(previous, position);
    }
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override {
        if (editor) editor->OnMouseDown(static_cast<int32_t>(button.button), position);
    }
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) override {
        if (editor) editor->OnMouseHeld(static_cast<int32_t>(button.button), pointer.position);
    }
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override {
        if (editor) clickConsumed = editor->OnMouseUp(static_cast<int32_t>(button.button), pointer.position);
    }

    Log log;
    Counter counter;
    std::unique_ptr<CounterEditor> editor;
    bool clickConsumed = false;

private:
    gameflow::GameApp& m_app;
};

class EditorMainTest : public editortest::EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartApp());
        m_object = std::make_unique<EditedObject>(*m_app);
        Frame();
    }
    void TearDown() override {
        m_object.reset();
        EditorAppTest::TearDown();
    }

    // One frame: the devices raise their held and move events, then the editor ticks and
    // draws.
    void Frame() override {
        AdvanceInput();
        m_printStart = fonts::FontManager::Instance().GetPrintQueue().size();
        if (CounterEditor* editor = Editor()) {
            editor->Tick(kFrame);
            editor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        }
    }
    // The button pressed where the pointer is, held for the frames, then let go.
    void HoldButton(int32_t button, int frames) {
        Window().OnMousePress(button);
        Frames(frames);
        Window().OnMouseRelease(button);
        Frame();
    }
    // Opens the editor with F1; the log starts empty afterwards.
    CounterEditor& OpenEditor() {
        Tap(kF1);
        EXPECT_NE(Editor(), nullptr);
        m_object->log.clear();
        return *Editor();
    }

    CounterEditor* Editor() { return m_object ? m_object->editor.get() : nullptr; }
    Log& Calls() { return m_object->log; }
    int Value() const { return m_object->counter.value; }
    void SetValue(int value) { m_object->counter.value = value; }
    std::string Snapshot(int index) const {
        char name[32];
        std::snprintf(name, sizeof(name), "autosave/auto_%03i", index);
        return editortest::ReadText(m_saveFolder + name);
    }
    bool HelpQueued(const std::string& text, const math::Vec2& at) const {
        // The texts queued by the last frame's drawing.
        const auto& queue = fonts::FontManager::Instance().GetPrintQueue();
        for (size_t i = m_printStart; i < queue.size(); ++i) {
            if (queue[i].text == text && queue[i].position.x == at.x && queue[i].position.y == at.y) return true;
        }
        return false;
    }
    static int Index() { return editor::EditorSnapshots::Instance().GetIndex(); }
    static int Count() { return editor::EditorSnapshots::Instance().GetCount(); }

    std::unique_ptr<EditedObject> m_object;
    size_t m_printStart = 0;
};

TEST_F(EditorMainTest, OpeningWritesTheFirstSnapshotAndUndoRedoWalkTheHistory) {
    SetValue(7);
    CounterEditor& editor = OpenEditor();
    EXPECT_EQ(Snapshot(0), "value=7");
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(editor.GetAutosavePath(), m_saveFolder + "autosave/auto_001");

    // Each stamp dropped with Space is a snapshot.
    for (int stamp = 1; stamp <= 2; ++stamp) {
        Tap(CounterEditor::kKeyStamp);
        ASSERT_NE(editor.GetBrush(), nullptr);
        EXPECT_EQ(editor.GetBrush()->GetName(), "Stamp");
        Click({0.5f, 0.5f});
        Tap(editor::EditorMain::kKeySpace);
        EXPECT_EQ(editor.GetBrush(), nullptr);
    }
    EXPECT_EQ(Snapshot(1), "value=8");
    EXPECT_EQ(Snapshot(2), "value=9");
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(Count(), 3);

    // The first undo reloads the newest snapshot, the next one the one before; redo goes
    // forward up to the newest only.
    SetValue(100);
    CtrlTap(editor::EditorMain::kKeyZ);
    EXPECT_EQ(Value(), 9);
    CtrlTap(editor::EditorMain::kKeyZ);
    EXPECT_EQ(Value(), 8);
    CtrlTap(editor::EditorMain::kKeyX);
    EXPECT_EQ(Value(), 9);
    EXPECT_EQ(Index(), 2);
    Calls().clear();
    CtrlTap(editor::EditorMain::kKeyX);
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(Calls(), Log{});

    // Back to the first snapshot: a further undo does nothing.
    CtrlTap(editor::EditorMain::kKeyZ);
    CtrlTap(editor::EditorMain::kKeyZ);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Value(), 7);
    Calls().clear();
    CtrlTap(editor::EditorMain::kKeyZ);
    EXPECT_EQ(Calls(), Log{});

    // One redo, then a new snapshot in its place: the redo tail is gone.
    CtrlTap(editor::EditorMain::kKeyX);
    EXPECT_EQ(Value(), 8);
    Tap(CounterEditor::kKeyStamp);
    Click({0.5f, 0.5f});
    Click({0.5f, 0.5f});
    Tap(editor::EditorMain::kKeySpace);
    EXPECT_EQ(Snapshot(1), "value=10");
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(Count(), 2);
    SetValue(50);
    CtrlTap(editor::EditorMain::kKeyZ);
    EXPECT_EQ(Value(), 10);
    EXPECT_EQ(Index(), 1);
    Calls().clear();
    CtrlTap(editor::EditorMain::kKeyX);
    EXPECT_EQ(Calls(), Log{}) << "nothing beyond the newest snapshot";
}

TEST_F(EditorMainTest, UndoAndRedoKeysGoToTheBrushWhileOneIsActive) {
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyStamp);
    Calls().clear();
    CtrlTap(editor::EditorMain::kKeyZ);
    CtrlTap(editor::EditorMain::kKeyX);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Calls(), (Log{"Key 17", "Ctrl", "Key 90", "Key 17", "Ctrl", "Key 88"}));
    EXPECT_NE(editor.GetBrush(), nullptr);
}

TEST_F(EditorMainTest, KeyTableSwitchesAndHelpTexts) {
    CounterEditor& editor = OpenEditor();
    EXPECT_TRUE(HelpQueued(editor::EditorMain::kDefaultHelp, {0.01f, 0.1f}));
    EXPECT_EQ(std::string(editor::EditorMain::kDefaultHelp).size(), 61u);

    Tap(editor::EditorMain::kKeyD);
    EXPECT_FALSE(editor.IsActive());
    Tap(editor::EditorMain::kKeyD);
    EXPECT_TRUE(editor.IsActive());

    // G toggles the grid, Ctrl+G does not.
    Tap(editor::EditorMain::kKeyG);
    EXPECT_TRUE(editor.IsSnapToGrid());
    CtrlTap(editor::EditorMain::kKeyG);
    EXPECT_TRUE(editor.IsSnapToGrid());
    Tap(editor::EditorMain::kKeyG);
    EXPECT_FALSE(editor.IsSnapToGrid());

    ui::UIManager& manager = ui::UIManager::GetInstance();
    const bool uiWasOn = manager.IsEnabled();
    Tap(editor::EditorMain::kKeyU);
    EXPECT_NE(manager.IsEnabled(), uiWasOn);
    Tap(editor::EditorMain::kKeyU);
    EXPECT_EQ(manager.IsEnabled(), uiWasOn);

    // With a brush: its help instead, and Enter, Shift, Ctrl reach it.
    Tap(CounterEditor::kKeyPaint);
    EXPECT_TRUE(HelpQueued("Noting brush", {0.5f, 0.1f}));
    EXPECT_FALSE(HelpQueued(editor::EditorMain::kDefaultHelp, {0.01f, 0.1f}));
    Calls().clear();
    Tap(editor::EditorMain::kKeyEnter);
    Tap(editor::EditorMain::kKeyShift);
    Tap(editor::EditorMain::kKeyCtrl);
    EXPECT_EQ(Calls(), (Log{"Key 13", "Enter", "Key 16", "Shift", "Key 17", "Ctrl"}));

    // H hides every help text.
    Tap(editor::EditorMain::kKeyH);
    EXPECT_FALSE(editor.IsHelpShown());
    EXPECT_FALSE(HelpQueued("Noting brush", {0.5f, 0.1f}));
    Tap(editor::EditorMain::kKeyH);
    EXPECT_TRUE(HelpQueued("Noting brush", {0.5f, 0.1f}));

    // Another brush key replaces the brush; Space drops it.
    Tap(CounterEditor::kKeyStamp);
    ASSERT_NE(editor.GetBrush(), nullptr);
    EXPECT_EQ(editor.GetBrush()->GetName(), "Stamp");
    EXPECT_TRUE(editor.HasBrushForKey(CounterEditor::kKeyStamp));
    EXPECT_FALSE(editor.HasBrushForKey(90)) << "the second registration under Stamp's name is ignored";
    Tap(editor::EditorMain::kKeySpace);
    EXPECT_EQ(editor.GetBrush(), nullptr);
}

TEST_F(EditorMainTest, HeldArrowsStepEveryFrameOrOncePerRepeatDelay) {
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyStamp);
    const auto hold = [&](uint32_t key, int frames) {
        Calls().clear();
        Window().OnKeyDown(key);
        Frames(frames);
        Window().OnKeyUp(key);
        Frame();
        Log steps;
        for (const std::string& call : Calls()) {
            if (call.rfind("Key", 0) != 0) steps.push_back(call);
        }
        return steps;
    };
    EXPECT_EQ(hold(editor::EditorMain::kKeyRight, 3), (Log{"Rotation 1", "Rotation 1", "Rotation 1"}));
    EXPECT_EQ(hold(editor::EditorMain::kKeyUp, 2), (Log{"Layer -1", "Layer -1"}));
    EXPECT_EQ(hold(editor::EditorMain::kKeyDown, 1), (Log{"Layer 1"}));

    // A delay of 0.1 s: once, then again only after the delay ran out (six frames of 1/60 s
    // still leave it running, the seventh does not).
    editor.repeatDelay = 0.1f;
    editor.RestartRepeatTimer();
    EXPECT_EQ(hold(editor::EditorMain::kKeyLeft, 6), (Log{"Rotation -1"}));
    editor.RestartRepeatTimer();
    EXPECT_EQ(hold(editor::EditorMain::kKeyLeft, 8), (Log{"Rotation -1", "Rotation -1"}));
}

TEST_F(EditorMainTest, HeldDeleteAndInsertMoveAlphaByAFifthPerSecondWithinZeroAndOne) {
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyStamp);
    editor::EditorBrush* brush = editor.GetBrush();
    ASSERT_NE(brush, nullptr);
    Window().OnKeyDown(editor::EditorMain::kKeyDelete);
    Frames(60);
    EXPECT_NEAR(brush->GetAlpha(), 0.8f, 0.01f);
    Frames(600);
    EXPECT_FLOAT_EQ(brush->GetAlpha(), 0.0f);
    Window().OnKeyUp(editor::EditorMain::kKeyDelete);
    Window().OnKeyDown(editor::EditorMain::kKeyInsert);
    Frames(30);
    EXPECT_NEAR(brush->GetAlpha(), 0.1f, 0.01f);
    Frames(600);
    EXPECT_FLOAT_EQ(brush->GetAlpha(), 1.0f);
    Window().OnKeyUp(editor::EditorMain::kKeyInsert);
    Frame();
}

TEST_F(EditorMainTest, MouseRoutingToBrushesAndTheEditorsOwnHandlers) {
    CounterEditor& editor = OpenEditor();

    // Without a brush: the editor's own handlers.
    Click({0.4f, 0.4f});
    Click({0.4f, 0.4f}, input::kMouseRight);
    EXPECT_EQ(Calls(), (Log{"LeftClickNoBrush", "RightClickEmpty"}));

    // A plain brush: press and click; a held button repeats nothing once a brush was set; a
    // right click it does not use goes on to the editor.
    Tap(CounterEditor::kKeyStamp);
    Calls().clear();
    HoldButton(input::kMouseLeft, 5);
    EXPECT_EQ(Calls(), (Log{"LeftPress", "LeftClick"}));
    static_cast<NotingBrush*>(editor.GetBrush())->rightClickConsumed = false;
    Calls().clear();
    HoldButton(input::kMouseRight, 5);
    EXPECT_EQ(Calls(), (Log{"RightClick", "RightClickEmpty"}));

    // A paint brush: the held left button presses every frame, the held right button right
    // clicks every frame.
    Tap(CounterEditor::kKeyPaint);
    Calls().clear();
    HoldButton(input::kMouseLeft, 3);
    EXPECT_EQ(Calls(), (Log{"LeftPress", "LeftPress", "LeftPress", "LeftPress", "LeftClick"}));
    Calls().clear();
    HoldButton(input::kMouseRight, 3);
    EXPECT_EQ(Calls(), (Log{"RightClick", "RightClick", "RightClick", "RightClick"}));
}

TEST_F(EditorMainTest, AClickOnAVisiblePanelNeverReachesTheBrush) {
    WriteData("ui/tools.ui", "Panel = { Type = 'panel', Name = 'tools', Pos = { 0.6, 0.0 }, Size = { 0.4, 0.3 }, BlockAll = true }\n");
    ui::UIWidget* panel = ui::UIManager::GetInstance().AddPanel("ui/tools.ui");
    ASSERT_NE(panel, nullptr);
    panel->SetVisible(true);
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyStamp);
    Calls().clear();
    Click({0.8f, 0.1f});
    EXPECT_TRUE(m_object->clickConsumed);
    EXPECT_EQ(Calls(), (Log{"LeftPress"})) << "the press goes on; the click stays with the panel";
    Calls().clear();
    Click({0.3f, 0.6f});
    EXPECT_FALSE(m_object->clickConsumed);
    EXPECT_EQ(Calls(), (Log{"LeftPress", "LeftClick"}));
    EXPECT_NE(editor.GetBrush(), nullptr);
}

TEST_F(EditorMainTest, PickerTakesClicksUntilVHidesItAndTheNextTickDeletesIt) {
    WriteData("framework/editor_selection.ui",
              "Panel = " + pickertest::TextPickerPanel("editor_selection", "") + "\n");
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyPicker);
    ASSERT_NE(editor.GetPicker(), nullptr);
    EXPECT_FALSE(editor.IsSelectionClosed());
    EXPECT_FALSE(editor.IsActive());
    Calls().clear();
    Click({0.6f, 0.95f});
    EXPECT_TRUE(m_object->clickConsumed);
    EXPECT_EQ(Calls(), Log{});

    Tap(editor::EditorMain::kKeyV);
    EXPECT_TRUE(editor.IsSelectionClosed());
    EXPECT_NE(editor.GetBrush(), nullptr) << "the brush stays";
    EXPECT_TRUE(editor.IsActive());
}

TEST_F(EditorMainTest, SnapToGridPutsTheMouseOnTenPixelSteps) {
    CounterEditor& editor = OpenEditor();
    const math::Vec2 step = editor.GetGridStep();
    EXPECT_FLOAT_EQ(step.x, 10.0f / 320.0f);
    EXPECT_FLOAT_EQ(step.y, 10.0f / 240.0f);
    Window().OnMouseMove({0.51f, 0.26f});
    Frame();
    EXPECT_FLOAT_EQ(editor.GetMousePos().x, 0.51f);
    Tap(editor::EditorMain::kKeyG);
    Window().OnMouseMove({0.52f, 0.27f});
    Frame();
    EXPECT_NEAR(editor.GetMousePos().x, 16.0f * step.x, 1e-6f);
    EXPECT_NEAR(editor.GetMousePos().y, 6.0f * step.y, 1e-6f);
}

// True when an argument of the dialog program's run names the title.
bool DialogTitled(const testsupport::FakeZenity& zenity, size_t run, const std::string& title) {
    const std::vector<std::vector<std::string>> calls = zenity.Calls();
    if (run >= calls.size()) return false;
    for (const std::string& argument : calls[run]) {
        if (argument.find(title) != std::string::npos) return true;
    }
    return false;
}

TEST_F(EditorMainTest, SaveAndLoadGoThroughTheFileDialogs) {
    testsupport::FakeZenity zenity;
    const std::string level = Data().Path() + "/level.lua";
    SetValue(3);
    CounterEditor& editor = OpenEditor();
    Tap(CounterEditor::kKeyStamp);

    // F9: the brush goes, the object writes the chosen file.
    zenity.Answer(level + "\n");
    Tap(editor::EditorMain::kKeyF9);
    EXPECT_EQ(editor.GetBrush(), nullptr);
    EXPECT_EQ(Calls(), (Log{"Key 120", "Save level.lua", "Saved"}));
    EXPECT_TRUE(DialogTitled(zenity, 0, "Save level File"));

    // F10: cleared, loaded, the undo history dropped.
    SetValue(40);
    Calls().clear();
    zenity.Answer(level + "\n");
    Tap(editor::EditorMain::kKeyF10);
    EXPECT_EQ(Calls(), (Log{"Clear", "Load level.lua", "Loaded"}));
    EXPECT_EQ(Value(), 3);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(DialogTitled(zenity, 1, "Load level File"));

    // Cancelled dialogs and paths of three characters or fewer do nothing; four will do.
    Calls().clear();
    for (const char* answer : {"", "a.b"}) {
        zenity.Answer(answer);
        Tap(editor::EditorMain::kKeyF9);
        Tap(editor::EditorMain::kKeyF10);
    }
    zenity.Cancel();
    Tap(editor::EditorMain::kKeyF9);
    EXPECT_EQ(Calls(), Log{});
    zenity.Answer("ab.c");
    Tap(editor::EditorMain::kKeyF9);
    EXPECT_EQ(Calls(), (Log{"Save ab.c", "Saved"}));
    EXPECT_EQ(zenity.Calls().size(), 8u);
}

// A plug-in that counts what its host forwards.
class CountingPlugin : public editor::EditorPlugin {
public:
    CountingPlugin(editor::EditorMain* host, Log& log) : EditorPlugin(host, nullptr), m_log(log) {}
    void Tick(float) override { m_log.push_back("plugin Tick"); }
    void OnKeyDown(int32_t key) override { m_log.push_back("plugin Key " + std::to_string(key)); }
    bool OnMouseUp(int32_t, const math::Vec2&) override {
        m_log.push_back("plugin Click");
        return true;
    }
    void OnClose() override { m_log.push_back("plugin Close"); }
    bool BlocksInput() const override { return blocksInput; }
    bool IgnoresKeys() const override { return ignoresKeys; }
    bool BlocksTick() const override { return true; }

    bool blocksInput = true;
    bool ignoresKeys = false;

private:
    Log& m_log;
};

class PluginHost : public CounterEditor {
public:
    using CounterEditor::CounterEditor;
    CountingPlugin* Install(Log& log) {
        auto plugin = std::make_unique<CountingPlugin>(this, log);
        CountingPlugin* raw = plugin.get();
        SetNested(std::move(plugin));
        return raw;
    }
};

TEST_F(EditorMainTest, NestedEditorGetsInputFirstAndClosesWhenDone) {
    Log log;
    Counter counter(log);
    PluginHost host(&counter, log);
    CountingPlugin* plugin = host.Install(log);
    log.clear();

    host.OnKeyDown(CounterEditor::kKeyStamp);
    EXPECT_EQ(host.GetBrush(), nullptr) << "a blocking plug-in keeps the key";
    EXPECT_TRUE(host.OnMouseUp(0, {0.5f, 0.5f}));
    plugin->blocksInput = false;
    host.OnKeyDown(CounterEditor::kKeyStamp);
    EXPECT_NE(host.GetBrush(), nullptr);
    plugin->ignoresKeys = true;
    host.OnKeyDown(editor::EditorMain::kKeySpace);
    EXPECT_EQ(host.GetBrush(), nullptr);
    EXPECT_EQ(log, (Log{"plugin Key 83", "plugin Click", "plugin Key 83", "Key 32", "Save auto_001"}))
        << "the brush hears a key before the plug-in";

    // A blocking tick keeps the host's own; done: closed and deleted on the next tick.
    log.clear();
    host.Tick(kFrame);
    plugin->SetDone(true);
    host.Tick(kFrame);
    EXPECT_EQ(host.GetNested(), nullptr);
    EXPECT_EQ(log, (Log{"plugin Tick", "plugin Tick", "plugin Close"}));
}

}  // namespace
