// The level file dialogs of the running application on the offscreen window: the dialog
// program (a stand-in on PATH) started with the defaults or the editors' arguments, and the
// switch out of fullscreen around it on the real window handler, with the prompt of a
// desktop too small for the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/gameflow/app/app_level_dialog_hooks.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/engine/gameflow/settings/settings_test_panels.h"
#include "tests/support/fake_zenity.h"
#include "tests/support/gameflow/app_test_support.h"

namespace {

using apptest::TestApp;
using gameflow::UIPopupManager;
using Events = std::vector<std::string>;

// The test handler, noting each mode switch it is asked for.
class SwitchRecordingHandler : public apptest::TestHandler {
public:
    // The handler keeps only a reference to the list, which must outlive it. The dialog hooks
    // write to the same list, so mode switches and dialogs appear in the order in which they
    // happened.
    explicit SwitchRecordingHandler(Events& events) : m_events(events) {}
    // The request is noted before the base class acts on it, so the entry shows what was asked
    // for, not that it worked.
    void SwitchToWindowed(int32_t width, int32_t height) override {
        m_events.push_back("windowed " + std::to_string(width) + "x" + std::to_string(height));
        TestHandler::SwitchToWindowed(width, height);
    }
    void SwitchToFullscreen() override {
        m_events.push_back("fullscreen");
        TestHandler::SwitchToFullscreen();
    }

private:
    Events& m_events;
};

// The application's dialog hooks, noting the window's mode (and the saved one) when the
// dialog opens.
class RecordingDialogHooks : public gameflow::AppLevelDialogHooks {
public:
    RecordingDialogHooks(gameflow::GameApp& app, Events& events) : AppLevelDialogHooks(app), m_events(events) {}
    // Window and save store are read before the dialog runs, because a switch out of fullscreen is
    // undone once the dialog has closed and would no longer be visible.
    std::string RunFileDialog(const lang::LevelFileDialog& dialog) override {
        // Without a save store the setting counts as windowed.
        const bool saved = save::GameRMS::Instance() && save::GameRMS::Instance()->GetFullscreen();
        m_events.push_back(
            std::string(GetWindowHandler()->IsFullscreen() ? "dialog over fullscreen" : "dialog in a window") +
            (saved ? ", saved fullscreen" : ", saved windowed"));
        return AppLevelDialogHooks::RunFileDialog(dialog);
    }

private:
    Events& m_events;
};

class LevelDialogTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        apptest::UseEmptyProcessUI();
        // The prompt takes its panel from this file, so it has to exist before a test makes the
        // application ask for one.
        WriteData("ui/prompt.ui", settingstest::PromptPanelFile());
    }

    // The application shuts down before the renderer goes: its window outlives the device.
    void TearDown() override {
        // The script singleton refers to the hooks, and the hooks refer to the application. They
        // are released in that order, so that nothing is left pointing at a destroyed object.
        lang::GameScript::Instance().SetLevelDialogHooks(nullptr);
        m_hooks.reset();
        // The pointer is null in the test that never starts an application.
        if (m_app) m_app->Shutdown();
        m_app.reset();
        // The popup manager is a singleton as well: a prompt left waiting in it would reach the
        // next test.
        UIPopupManager::Instance().Clear();
        AppTest::TearDown();
    }

    // The application started fullscreen (a fresh save) with the recording hooks registered.
    TestApp* StartApp() {
        // Built by hand instead of with MakeApp, so that its window handler is the recording one.
        m_app = std::make_unique<TestApp>(std::make_unique<SwitchRecordingHandler>(m_events),
                                          util::Logger::Instance().GetPath());
        TestApp* app = m_app.get();
        if (!Start(*app)) {
            // The ASSERT macros return without a value and cannot be used in a function that
            // returns a pointer. The failure is recorded instead, and the application comes back
            // without hooks.
            ADD_FAILURE() << "the application did not start";
            return app;
        }
        // The offscreen window does not take the focus by itself, so the test reports it.
        app->GetWindowHandler()->OnGainFocus();
        m_hooks = std::make_unique<RecordingDialogHooks>(*app, m_events);
        lang::GameScript::Instance().SetLevelDialogHooks(m_hooks.get());
        // Drops the mode switches of the start-up, so that a test sees just its own events.
        m_events.clear();
        return app;
    }

    // TearDown has to reset this by hand: members are destroyed in reverse order, so the event
    // list would otherwise go before the handler that refers to it.
    std::unique_ptr<TestApp> m_app;
    Events m_events;
    std::unique_ptr<RecordingDialogHooks> m_hooks;
    // Collects the names of the popups asked for, which shows whether a prompt was requested.
    apptest::PopupOpenRecorder m_requests;
};

// StartApp is not called, so no hooks are registered. The script functions then answer with false
// or an empty string instead of failing.
TEST_F(LevelDialogTest, WithoutAnApplicationNothingSwitchesAndNoDialogOpens) {
    testsupport::FakeZenity zenity;
    // An answer is ready, so the empty results below cannot come from a program that had nothing
    // to say.
    zenity.Answer("/tmp/level.lua\n");
    lang::GameScript& script = lang::GameScript::Instance();
    EXPECT_FALSE(script.IsFullscreen());
    EXPECT_FALSE(script.LeaveFullscreen());
    EXPECT_FALSE(script.RestoreFullscreen());
    EXPECT_EQ(script.SaveLevelDialog("lua", "", ""), "");
    EXPECT_EQ(script.LoadLevelDialog("", "", ""), "");
    EXPECT_TRUE(zenity.Calls().empty());
}

TEST_F(LevelDialogTest, AWindowedGameOpensTheDialogsWithTheirDefaultsOrTheEditorsArguments) {
    TestApp* const app = StartApp();
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    // StartApp leaves the game fullscreen. The window handler and the save store each hold the
    // mode, so both are changed, and the event of this switch is then cleared.
    handler.SwitchToWindowed(320, 240);
    app->GetSaveStore()->SetFullscreen(false);
    m_events.clear();
    // The path is answered without an extension. A save dialog appends one, so castle comes back
    // as castle.lua; a load dialog returns the path as chosen, even when it was given lua.
    const std::string chosen = Data().Path() + "/levels/castle";
    const std::vector<std::string> loadFilters = {"--file-filter=All Files (*.*) | *.*",
                                                  "--file-filter=Lua Files | *.lua", "--file-filter=Particles | *.p2d",
                                                  "--file-filter=Images | *.dds *.png *.jpg"};
    struct Case {
        bool save;
        const char* extension;
        const char* title;
        // A folder gets a closing slash if it has none: levels and levels/ both lead to
        // --filename=levels/, and an empty folder to ./ instead.
        const char* folder;
        std::vector<std::string> arguments;  // after the program's name and "--file-selection"
        std::string answer;
    };
    std::vector<Case> cases = {
        // The defaults: an untyped extension becomes "Title", as it always has.
        {true,
         "",
         "",
         "",
         {"--save", "--confirm-overwrite", "--title=Save Level", "--filename=./",
          "--file-filter=All Files (*.*) | *.*"},
         chosen + ".Title"},
        {true,
         "lua",
         "Save the castle",
         "levels",
         {"--save", "--confirm-overwrite", "--title=Save the castle", "--filename=levels/",
          "--file-filter=All Files (*.*) | *.*"},
         chosen + ".lua"},
        {false, "", "", "", {"--title=Load Level", "--filename=./"}, chosen},
        {false, "lua", "Open a castle", "levels/", {"--title=Open a castle", "--filename=levels/"}, chosen},
    };
    // Both load cases end with the same filters, whatever extension they ask for. The indexes 2
    // and 3 depend on the order of the table, so a case inserted before them means changing these
    // lines.
    cases[2].arguments.insert(cases[2].arguments.end(), loadFilters.begin(), loadFilters.end());
    cases[3].arguments.insert(cases[3].arguments.end(), loadFilters.begin(), loadFilters.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "load ") + c.extension + " / " + c.title + " / " + c.folder);
        testsupport::FakeZenity zenity;
        zenity.Answer(chosen + "\n");
        lang::GameScript& script = lang::GameScript::Instance();
        const std::string answer = c.save ? script.SaveLevelDialog(c.extension, c.title, c.folder)
                                          : script.LoadLevelDialog(c.extension, c.title, c.folder);
        EXPECT_EQ(answer, c.answer);
        std::vector<std::string> expected = {"zenity", "--file-selection"};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        // Comparing the whole list also proves that the program ran exactly once, with no
        // arguments beyond the expected ones.
        EXPECT_EQ(zenity.Calls(), std::vector<std::vector<std::string>>{expected});
    }
    // Four cases give four equal entries; any mode switch would add another and break the
    // comparison.
    EXPECT_EQ(m_events, Events(4, "dialog in a window, saved windowed")) << "no mode switch while windowed";
    EXPECT_FALSE(handler.IsFullscreen());
    EXPECT_TRUE(m_requests.names.empty());
}

// The game leaves fullscreen for the dialog only if the desktop holds the window together with its
// frame. Otherwise the dialog opens over the fullscreen game and a prompt gives the reason. Either
// way the window and the saved setting are fullscreen again at the end.
TEST_F(LevelDialogTest, AFullscreenGameLeavesFullscreenWhenTheDesktopHoldsTheWindow) {
    TestApp* const app = StartApp();
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    ASSERT_TRUE(handler.IsFullscreen()) << "a fresh save starts fullscreen";
    uint32_t frameWidth = 0, frameHeight = 0;
    handler.GetFrameSize(frameWidth, frameHeight);
    // The smallest desktop that still fits. With a frame of 0 x 0 it is 320 x 240, so 319 x 240
    // and 320 x 239 must both be refused.
    const uint32_t exactWidth = 320 + frameWidth, exactHeight = 240 + frameHeight;
    // The saved setting follows the window: it reads windowed while the dialog is open and returns
    // to fullscreen with the switch back.
    const Events switched = {"windowed 320x240", "dialog in a window, saved windowed", "fullscreen"};
    const Events stayed = {"dialog over fullscreen, saved fullscreen"};
    const struct {
        const char* name;
        uint32_t desktopWidth;
        uint32_t desktopHeight;
        bool cancel;
        const Events& events;
    } cases[] = {
        {"exactly the window with its frame", exactWidth, exactHeight, false, switched},
        {"the same, cancelled", exactWidth, exactHeight, true, switched},
        {"one pixel too narrow", exactWidth - 1, exactHeight, false, stayed},
        {"one pixel too low", exactWidth, exactHeight - 1, false, stayed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's prompt, still waiting to open, would swallow this one's request.
        UIPopupManager::Instance().Clear();
        m_events.clear();
        m_requests.names.clear();
        handler.GetState().desktopWidth = c.desktopWidth;
        handler.GetState().desktopHeight = c.desktopHeight;
        testsupport::FakeZenity zenity;
        if (c.cancel) {
            // A cancelled dialog yields an empty path, but the switch back to fullscreen must
            // happen all the same.
            zenity.Cancel();
        } else {
            zenity.Answer(Data().Path() + "/castle.lua\n");
        }
        const std::string answer = lang::GameScript::Instance().SaveLevelDialog("lua", "", "");
        EXPECT_EQ(answer, c.cancel ? "" : Data().Path() + "/castle.lua");
        EXPECT_EQ(m_events, c.events);
        EXPECT_TRUE(handler.IsFullscreen());
        EXPECT_TRUE(app->GetSaveStore()->GetFullscreen());
        // The cases hold references to the two lists, so comparing addresses is enough to tell
        // which outcome a case expects.
        const bool prompted = &c.events == &stayed;
        EXPECT_EQ(m_requests.names, prompted ? std::vector<std::string>{"Prompt"} : std::vector<std::string>{});
        if (prompted) {
            gameflow::UIPopup* prompt = UIPopupManager::Instance().FindPopup(UIPopupManager::kPromptPopup);
            ASSERT_NE(prompt, nullptr);
            // The widgets show the text keys themselves: the plain key is the heading, and the one
            // ending in _TXT is the message.
            EXPECT_EQ(prompt->GetWidget("namebox")->GetDisplayText(), "RESOLUTION_TOO_SMALL");
            EXPECT_EQ(prompt->GetWidget("messagebox")->GetDisplayText(), "RESOLUTION_TOO_SMALL_TXT");
        }
    }
}

}  // namespace
