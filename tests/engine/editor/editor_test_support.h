#pragma once
// The editor tests on the running application (offscreen window, developer mode on): the
// fixture starts and stops the application with fresh input devices and an empty snapshot
// history, copies the demo's editor files into the data folder, and sends keys and the mouse
// through the window's input sink with the test's own frame after each event. A host object
// hands the window layer's input on to an edited object's input slots, as a game does.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/editor/editor_main.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/ui/input_test_support.h"

namespace editortest {

// The text of a file, "(missing)" when there is none.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("(missing)");
}

class DeveloperApp : public apptest::TestApp {
public:
    using TestApp::TestApp;
    bool DeveloperMode() const override { return true; }
};

// Hands the keys and the mouse it hears to the target's input slots (OnKeyDown, OnKeyHeld,
// OnMouseMove, OnMousePress, OnMouseHeld, OnMouseClick); nothing while there is no target.
template <typename Target>
class InputForwarder : public input::KeyboardListener, public input::MouseListener {
public:
    void OnKeyDown(const input::KeyState& key) override {
        if (Target* target = InputTarget()) target->OnKeyDown(key.key);
    }
    void OnKeyHeld(const input::KeyState& key) override {
        if (Target* target = InputTarget()) target->OnKeyHeld(key.key);
    }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        if (Target* target = InputTarget()) target->OnMouseMove(previous, position);
    }
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override {
        if (Target* target = InputTarget()) target->OnMousePress(static_cast<int32_t>(button.button), position);
    }
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) override {
        if (Target* target = InputTarget()) target->OnMouseHeld(static_cast<int32_t>(button.button), pointer.position);
    }
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override {
        if (Target* target = InputTarget()) target->OnMouseClick(static_cast<int32_t>(button.button), pointer.position);
    }

protected:
    virtual Target* InputTarget() = 0;
};

// What a cutscene player does with its entry: F1 toggles the entry's editor; the other keys
// and the mouse go to the entry, which hands them to its editor.
template <typename Entry>
class EntryHost : public InputForwarder<Entry> {
public:
    static constexpr uint32_t kToggleEditorKey = 112;  // F1

    void OnKeyDown(const input::KeyState& key) override {
        if (key.key == kToggleEditorKey) {
            entry.CreateEditor();
            return;
        }
        InputForwarder<Entry>::OnKeyDown(key);
    }

    Entry entry;

protected:
    Entry* InputTarget() override { return &entry; }
};

class EditorAppTest : public apptest::AppTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr uint32_t kF1 = 112;

    void SetUp() override {
        AppTest::SetUp();
        apptest::UseEmptyProcessUI();
    }
    void TearDown() override {
        StopApp();
        AppTest::TearDown();
    }

    // A file or a folder (with all it holds) of the demo's data, copied to the same place in
    // the data folder; before StartApp.
    void CopyEditorData(const std::string& relative) {
        const std::filesystem::path to = std::filesystem::path(Data().Path()) / relative;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy(std::filesystem::path(WV_EDITOR_DATA_DIR) / relative, to,
                              std::filesystem::copy_options::recursive);
    }
    // The application started and focused, its save folder without autosaves; the snapshot
    // history is the process's, so each test starts as the first editor of a process.
    void StartApp() {
        m_app = std::make_unique<DeveloperApp>(std::make_unique<apptest::TestHandler>(),
                                               util::Logger::Instance().GetPath());
        ASSERT_TRUE(Start(*m_app));
        m_app->GetWindowHandler()->OnGainFocus();
        m_saveFolder = m_app->GetWindowHandler()->GetSaveFolder();
        ASSERT_FALSE(m_saveFolder.empty());
        std::filesystem::remove_all(m_saveFolder + "autosave");
        editor::EditorSnapshots::Instance().DropHistory();
        input::Keyboard::GetInstance().Reset();
        input::Mouse::GetInstance().Init();
        m_clock.Start();
    }
    // The UI shown again and emptied, the devices reset, the application shut down.
    void StopApp() {
        ui::UIManager::GetInstance().SetEnabled(true);
        ui::UIManager::GetInstance().RemoveAllPanels();
        input::Keyboard::GetInstance().Reset();
        input::Mouse::GetInstance().Init();
        if (m_app) m_app->Shutdown();
        m_app.reset();
    }

    // One frame of the test: the clock and the devices advance, the edited object ticks.
    virtual void Frame() = 0;
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    graphics::WindowInputSink& Window() { return graphics::WindowInputSink::Get(); }
    // A key pressed and let go, with a frame after each.
    void Tap(uint32_t key) {
        Window().OnKeyDown(key);
        Frame();
        Window().OnKeyUp(key);
        Frame();
    }
    // The key tapped while Ctrl is held (pressed in the same frame as the key).
    void CtrlTap(uint32_t key) {
        Window().OnKeyDown(editor::EditorMain::kKeyCtrl);
        Tap(key);
        Window().OnKeyUp(editor::EditorMain::kKeyCtrl);
        Frame();
    }
    // The key tapped while the modifier is held (pressed a frame before the key).
    void TapWith(uint32_t modifier, uint32_t key) {
        Window().OnKeyDown(modifier);
        Frame();
        Tap(key);
        Window().OnKeyUp(modifier);
        Frame();
    }
    void MoveTo(const math::Vec2& point) {
        Window().OnMouseMove(point);
        Frame();
    }
    void Click(const math::Vec2& point, int32_t button = input::kMouseLeft) {
        MoveTo(point);
        Window().OnMousePress(button);
        Frame();
        Window().OnMouseRelease(button);
        Frame();
    }
    // The start of a frame: the clock moves one frame on and the keyboard and the mouse
    // take in the window's events.
    void AdvanceInput() {
        m_clock.Advance();
        input::Keyboard::GetInstance().Update(kFrame);
        input::Mouse::GetInstance().Update(kFrame);
    }
    void ClickWith(uint32_t modifier, const math::Vec2& point) {
        Window().OnKeyDown(modifier);
        Frame();
        Click(point);
        Window().OnKeyUp(modifier);
        Frame();
    }

    std::unique_ptr<DeveloperApp> m_app;
    std::string m_saveFolder;
    inputtest::SteppedFrameClock m_clock{kFrame};
};

}  // namespace editortest
