#pragma once
// The particle editor on the running application (offscreen window, developer mode on): a
// particle-file entry ("P2DVFX") that opens and closes its editor on F1 and forwards the keys
// and the mouse it hears from the window layer; the test drives the window's input sink
// frame by frame. The working folder holds the demo's editor panels and particle pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/log/logger.h"
#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/part2d/part_editor.h"
#include "engine/editor/part2d/part_editor_link.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/editor/editor_test_support.h"

namespace parteditortest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kF1 = 112;

inline ::testing::AssertionResult Near(const math::Vec2& got, const math::Vec2& want, float tolerance = 1e-4f) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", "
                                         << want.y << ")";
}

// What a particle cutscene's editor does with the entry it edits: F1 attaches and detaches
// the entry's editor; the input goes to the entry, which hands it to the editor.
class EntryHost : public editortest::InputForwarder<cutscene::VFXP2D> {
public:
    explicit EntryHost(gameflow::GameApp& app) : entry(std::make_unique<cutscene::VFXP2D>()), m_app(app) {}

    void OnKeyDown(const input::KeyState& key) override {
        if (entry && key.key == kF1 && m_app.DeveloperMode()) {
            entry->CreateEditor();
            return;
        }
        InputForwarder::OnKeyDown(key);
    }

    std::unique_ptr<cutscene::VFXP2D> entry;

protected:
    cutscene::VFXP2D* InputTarget() override { return entry.get(); }

private:
    gameflow::GameApp& m_app;
};

class PartEditorTest : public editortest::EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        for (const char* folder : {"framework", "effects"}) CopyEditorData(folder);
        ASSERT_NO_FATAL_FAILURE(StartApp());
        part2d::PartEditorLink::Install();
        m_host = std::make_unique<EntryHost>(*m_app);
        Frame();
    }
    void TearDown() override {
        m_host.reset();
        cutscene::VFXP2D::SetEditorCreator(nullptr);
        dd::Manager::Instance().Flush();
        EditorAppTest::TearDown();
    }

    cutscene::VFXP2D& Entry() { return *m_host->entry; }
    part2d::PartEditor* Editor() {
        auto* link = m_host && m_host->entry ? dynamic_cast<part2d::PartEditorLink*>(m_host->entry->GetEditor()) : nullptr;
        return link ? link->GetEditor() : nullptr;
    }
    part2d::Part2D& System() { return *Editor()->GetSystem(); }
    part2d::Part2DGroup* Current() { return Editor()->GetCurrentGroup(); }

    // One frame: the devices raise their held and move events, the entry ticks and draws.
    void Frame() override {
        m_clock.Advance();
        input::Keyboard::GetInstance().Update(kFrame);
        input::Mouse::GetInstance().Update(kFrame);
        if (m_tickUI) ui::UIManager::GetInstance().Tick(kFrame);
        m_printStart = fonts::FontManager::Instance().GetPrintQueue().size();
        if (m_host && m_host->entry) {
            m_host->entry->Tick(kFrame, false);
            m_host->entry->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        }
        dd::Manager::Instance().Flush();
    }
    void HoldKey(uint32_t key, int frames) {
        Window().OnKeyDown(key);
        Frames(frames);
        Window().OnKeyUp(key);
        Frame();
    }
    part2d::PartEditor& OpenEditor() {
        Tap(kF1);
        EXPECT_NE(Editor(), nullptr);
        return *Editor();
    }
    // A group made with Ctrl+click by the group brush at the point, current afterwards.
    part2d::Part2DGroup* MakeGroupAt(const math::Vec2& point) {
        Tap(part2d::PartEditor::kKeyGroups);
        ClickWith(editor::EditorMain::kKeyCtrl, point);
        return Current();
    }
    // The texts the last frame queued.
    bool Printed(const std::string& part) const {
        const auto& queue = fonts::FontManager::Instance().GetPrintQueue();
        for (size_t i = m_printStart; i < queue.size(); ++i) {
            if (queue[i].text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string SnapshotPath(int index) const {
        char name[32];
        std::snprintf(name, sizeof(name), "autosave/p2d_%03i", index);
        return m_saveFolder + name;
    }

    std::unique_ptr<EntryHost> m_host;
    size_t m_printStart = 0;
    // The UI manager ticks every frame too.
    bool m_tickUI = false;
};

}  // namespace parteditortest
