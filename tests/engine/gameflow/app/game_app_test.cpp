// The application object on the offscreen window: start-up, frames, reload, shutdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using apptest::AppTest;
using apptest::InOrder;
using apptest::TestApp;

// Follows one run from Start to Shutdown through the flags, the singletons and the order of the
// log lines. The log capture is created before the application, so that it also sees the first
// lines written.
TEST_F(AppTest, StartsUpAndShutsDownInOrder) {
    testsupport::LogCapture log;
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    EXPECT_TRUE(app->IsStarted());
    EXPECT_TRUE(app->IsStarting());  // until the warnings are checked
    EXPECT_TRUE(app->HasStartupMarker());
    // The counters of the test application show that each of these hooks ran exactly once during
    // the start-up.
    EXPECT_EQ(app->mountCalls, 1);
    EXPECT_EQ(app->setupConsoleCalls, 1);
    EXPECT_EQ(app->initGameCalls, 1);
    EXPECT_NE(save::GameRMS::Instance(), nullptr);
    EXPECT_NE(app->GetCamera(), nullptr);
    EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(app->Shutdown());
    EXPECT_FALSE(app->IsStarted());
    EXPECT_TRUE(app->IsShuttingDown());
    // Shutdown itself must destroy the save store and the renderer: the application object still
    // exists here, so its destructor cannot have done it.
    EXPECT_EQ(save::GameRMS::Instance(), nullptr);
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);

    // The start-up lines run from the log file to the loaded game; the shutdown begins at the
    // server connection, and the renderer is the last to go, after the parts that were built on
    // top of it.
    EXPECT_TRUE(InOrder(log.Text(), {
                                        "Logfile created",
                                        "Starting up application apptest:1.0",
                                        "DirectX9 initialized successfully!",
                                        "Setting up window",
                                        "test: OnStartUp",
                                        "test: SetupLanguage english",
                                        "Input initializes",
                                        "test: fonts",
                                        "Console initialized",
                                        "Camera created",
                                        "test: ReloadGame",
                                        "Server connection shutdown",
                                        "Gameflow manager shutdown",
                                        "Font manager shutdown",
                                        "Console shutdown",
                                        "StateCache shutdown",
                                        "Camera Destroyed",
                                        "UI shutdown",
                                        "Graphics shutdown",
                                    }));
}

// Ticks twice with an open window and once after closing it, comparing the clock with its earlier
// value each time.
TEST_F(AppTest, FrameStepAdvancesTheClockUntilTheWindowCloses) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    // The list of sleeps is static and may hold entries from the start-up; clearing it leaves just
    // those of the two ticks below.
    apptest::TestHandler::Sleeps().clear();
    // The clock is a singleton that outlives an application, so frames are counted from a starting
    // value and not from zero.
    const int32_t framesBefore = util::Clock::Instance().GetFrames();
    EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(app->Tick());
    EXPECT_EQ(util::Clock::Instance().GetFrames(), framesBefore + 2);
    // Each frame is paced with the short sleep (the test application does not idle).
    EXPECT_EQ(apptest::TestHandler::Sleeps(), (std::vector<uint32_t>{1, 1}));

    // Tick reports the closed window by returning false, which tells the caller to stop its loop.
    app->DestroyWindow();
    EXPECT_FALSE(app->Tick());
    // The closed window's frame neither advances the clock nor draws.
    EXPECT_EQ(util::Clock::Instance().GetFrames(), framesBefore + 2);
    app->Shutdown();
}

// A factory that returns null plays the part of a machine without a usable renderer. Start gives
// up before the game is initialized, so initGameCalls stays at 0.
TEST_F(AppTest, StartUpFailsWhenNoRendererCanBeMade) {
    testsupport::LogCapture log;
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return nullptr; });
    std::unique_ptr<TestApp> app = MakeApp();
    EXPECT_FALSE(Start(*app));
    EXPECT_FALSE(app->IsStarted());
    EXPECT_EQ(app->initGameCalls, 0);
    EXPECT_TRUE(log.Contains("Failed to initialize graphics system"));
    // Shutdown is also called after a failed start, so it has to cope with an application that is
    // only partly built.
    app->Shutdown();
}

// The first application runs before the test writes its config.ini and shows the defaults; the
// second runs after it and shows the configured values.
TEST_F(AppTest, ConfigurationDefaultsAndValues) {
    {
        // The block destroys this application before the next one is made, since both work with
        // the same singletons.
        std::unique_ptr<TestApp> app = MakeApp();
        ASSERT_TRUE(Start(*app));
        EXPECT_EQ(app->GetSaveName(), "velmora");
        EXPECT_EQ(app->GetDistroID(), "");
        EXPECT_FALSE(app->HasDistroID());
        EXPECT_EQ(app->GetCheatKeyword(), "we_love_tulips");
        EXPECT_EQ(app->GetConfigInt("RemapConsole", 0), 0);
        EXPECT_EQ(app->GetConfigString("Language", "auto"), "auto");
        app->Shutdown();
    }
    WriteData("config.ini", "Config = { SaveFile = \"thimbles\", DistroID = \"d7\", CheatKeyword = \"\" }\n");
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    EXPECT_EQ(app->GetSaveName(), "thimbles");
    EXPECT_TRUE(app->HasDistroID());
    // An empty keyword in the file is a value of its own: it replaces the default instead of
    // falling back to it.
    EXPECT_EQ(app->GetCheatKeyword(), "");
    app->Shutdown();
}

// The profile name we_love_tulips_mabel begins with the default keyword. Without a configured
// CheatKeyword the new profile therefore gets the cheater flag. The keyword thimble_ does not
// occur in the name, and an empty keyword flags nobody, although every string begins with the
// empty one.
TEST_F(AppTest, CheatKeywordOfTheConfigurationReachesTheSaveStore) {
    struct Case {
        const char* config;
        bool cheater;
    };
    const std::vector<Case> cases = {
        {"Config = { }", true},
        {"Config = { CheatKeyword = \"\" }", false},
        {"Config = { CheatKeyword = \"thimble_\" }", false},
    };
    for (const Case& c : cases) {
        // Written before the application is made, so that the keyword of this case is in place at
        // start-up.
        WriteData("config.ini", c.config);
        std::unique_ptr<TestApp> app = MakeApp();
        ASSERT_TRUE(Start(*app));
        save::GameRMS* store = app->GetSaveStore();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->AddProfile("we_love_tulips_mabel", "english", ""));
        const save::GameRMSProfile* profile = store->GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        // Only the cheater bit is compared, as the flags may hold other bits as well.
        EXPECT_EQ((profile->profileFlags & savefmt::kProfileCheater) != 0, c.cheater) << c.config;
        app->Shutdown();
    }
}

// RequestReload only sets a flag; the next Tick carries the reload out and clears it. The profile
// lives in the old store, so it can only reappear in the new one if it was saved before the old
// store went.
TEST_F(AppTest, ReloadSavesTheStoreBeforeDeletingIt) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    ASSERT_TRUE(app->GetSaveStore()->AddProfile("Mabel", "english", ""));
    // A copy, not a reference, because the store that owns the path is deleted by the reload.
    const std::string path = app->GetSaveStore()->GetPath();

    app->RequestReload();
    EXPECT_TRUE(app->IsReloadRequested());
    EXPECT_TRUE(app->Tick());
    EXPECT_FALSE(app->IsReloadRequested());
    // One call comes from the start-up, the other from the reload.
    EXPECT_EQ(app->initGameCalls, 2);
    // The store is fetched again on each use: a pointer kept from before the reload would dangle.
    ASSERT_NE(app->GetSaveStore(), nullptr);
    EXPECT_EQ(app->GetSaveStore()->GetProfileCount(), 1);
    EXPECT_EQ(app->GetSaveStore()->GetProfileName(0), "Mabel");
    EXPECT_EQ(app->GetSaveStore()->GetPath(), path);

    // A frame after the reload draws again.
    EXPECT_TRUE(app->Tick());
    app->Shutdown();
}

// Two applications run in turn on the same save folder. The test never asks for a save, yet the
// second application must find the profile added in the first.
TEST_F(AppTest, ShutdownSavesTheStore) {
    // Declared outside the block, so that the path outlives the first application and can be
    // compared with that of the second.
    std::string path;
    {
        std::unique_ptr<TestApp> app = MakeApp();
        ASSERT_TRUE(Start(*app));
        ASSERT_TRUE(app->GetSaveStore()->AddProfile("Thimble", "english", ""));
        path = app->GetSaveStore()->GetPath();
        app->Shutdown();
    }
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    EXPECT_EQ(app->GetSaveStore()->GetPath(), path);
    EXPECT_EQ(app->GetSaveStore()->GetProfileName(0), "Thimble");
    app->Shutdown();
}

// Shutdown works in two rounds, each made of callbacks followed by an event. Callbacks added with
// true run while the store and the renderer still exist, the others when both are gone. Within a
// round the last one added runs first, so "early 2" comes before "early 1". Listeners hear event 2
// after the early round and event 3 after the late one.
TEST_F(AppTest, ShutdownRunsCallbacksAndTellsListenersInOrder) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    std::vector<std::string> calls;
    // The text is built when the callback runs, not when it is added, so it shows whether the
    // singleton exists at that moment.
    app->AddShutdownCallback([&]() { calls.push_back("early 1, store " + std::string(save::GameRMS::Instance() ? "on" : "off")); }, true);
    app->AddShutdownCallback([&]() { calls.push_back("late 1, store " + std::string(save::GameRMS::Instance() ? "on" : "off")); }, false);
    app->AddShutdownCallback([&]() { calls.push_back("early 2, renderer " + std::string(graphics::Graphics::Instance() ? "on" : "off")); }, true);
    app->AddShutdownCallback([&]() { calls.push_back("late 2, renderer " + std::string(graphics::Graphics::Instance() ? "on" : "off")); }, false);
    struct Record {
        std::vector<std::string>* calls;
    } record{&calls};
    // The listener captures nothing and reaches the list through the user pointer. The record must
    // therefore stay alive until the shutdown has sent its last event.
    app->AddListener(
        [](void* user, int32_t event, int32_t reserved) {
            static_cast<Record*>(user)->calls->push_back("event " + std::to_string(event) + "," + std::to_string(reserved));
        },
        &record);

    app->Shutdown();
    EXPECT_EQ(calls, (std::vector<std::string>{"early 2, renderer on", "early 1, store on", "event 2,0",
                                               "late 2, renderer off", "late 1, store off", "event 3,0"}));
    // Both lists are empty afterwards: a second shutdown tells nobody.
    calls.clear();
    app->Shutdown();
    EXPECT_TRUE(calls.empty());
}

// The popups of the game are still to come: this set records the prompts asked for.
class PromptRecorder : public gameflow::AppServices {
public:
    // Notes the request and reports success without opening anything. The heading is left out;
    // message and button are joined by a slash, as in "NO_SOUND_DETECTED_TXT/OK_TXT".
    bool StartPrompt(const std::u16string& heading, const std::u16string& message,
                     const std::u16string& button) override {
        prompts.push_back(message + u"/" + button);
        return true;
    }
    // The test sets the answer by hand, to play a dialog that is already on screen.
    bool IsDialogPopupShown() override { return dialogShown; }

    std::vector<std::u16string> prompts;
    bool dialogShown = false;
};

TEST_F(AppTest, WarningsQueueOnceAndShowOneAtATime) {
    // Declared before the application and so destroyed after it: the services must not vanish
    // while the application can still call them.
    PromptRecorder prompts;
    gameflow::AppServices::SetInstance(&prompts);
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    // The second request for the same warning is dropped while the first is still queued. The
    // queue keeps the order of adding, which gives 2, 3 and 17.
    app->AddAppWarning(gameflow::kAppWarningNoSoundDevice);
    app->AddAppWarning(gameflow::kAppWarningNoSoundDevice);
    app->AddAppWarning(gameflow::kAppWarningLowHardware);
    app->AddAppWarning(17);
    EXPECT_EQ(app->GetAppWarnings(), (std::vector<int32_t>{2, 3, 17}));

    // While a dialog is shown the call does nothing, and the warnings stay queued for a later one.
    prompts.dialogShown = true;
    app->ShowAppWarning();
    EXPECT_TRUE(prompts.prompts.empty());
    prompts.dialogShown = false;

    // The check ends the starting phase and shows the first warning itself, the missing sound
    // device. The three calls after it then meet 3, 17 and an empty queue. A warning without a
    // text is still removed, so it cannot block those behind it.
    app->CheckAppWarnings();
    EXPECT_FALSE(app->IsStarting());
    app->ShowAppWarning();  // the renderer's warning has no text in this game: skipped
    app->ShowAppWarning();  // so has the unknown one
    app->ShowAppWarning();  // nothing left
    EXPECT_EQ(prompts.prompts, (std::vector<std::u16string>{u"NO_SOUND_DETECTED_TXT/OK_TXT"}));
    EXPECT_TRUE(app->GetAppWarnings().empty());
    // The key is looked up by number alone, whatever the queue holds; a number such as -1 gets the
    // key for unknown warnings instead of an empty one.
    EXPECT_EQ(app->GetAppWarningKey(0), u"RESOLUTION_TOO_SMALL_TXT");
    EXPECT_EQ(app->GetAppWarningKey(1), u"PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT");
    EXPECT_EQ(app->GetAppWarningKey(-1), u"UNKNOWN_APPWARNING_ERROR");

    // The renderer's warnings reach the same queue.
    graphics::GraphicsAppHooks::Get().AddAppWarning(gameflow::kAppWarningLowHardware);
    // Warning 3 was queued and removed earlier in this test. It is accepted again, so duplicates
    // are judged against the current queue and not against what was shown before.
    EXPECT_EQ(app->GetAppWarnings(), (std::vector<int32_t>{3}));
    app->Shutdown();
}

// With ForceLang the configured language wins outright. Otherwise a saved language wins if its
// file is present, and then the configured one follows. The configured language is not held to
// that check: german is accepted although the test writes no file for it. The word auto, in either
// letter case used here, stands for the system's language.
TEST_F(AppTest, LanguageFollowsConfigurationSaveAndSystem) {
    WriteData("localization/french.bin", "bcol");  // only its presence matters here
    struct Case {
        const char* config;
        const char* saved;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Config = { }", "", "english"},  // "auto": the system's (english offscreen)
        {"Config = { Language = \"AUTO\" }", "", "english"},
        {"Config = { Language = \"french\" }", "", "french"},
        {"Config = { Language = \"german\" }", "french", "french"},              // saved and known
        {"Config = { Language = \"german\" }", "klingon", "german"},             // saved but unknown
        {"Config = { Language = \"german\" }", "../../etc/passwd", "german"},    // never a path
        {"Config = { Language = \"german\", ForceLang = true }", "french", "german"},
    };
    for (const Case& c : cases) {
        WriteData("config.ini", c.config);
        std::unique_ptr<TestApp> app = MakeApp();
        ASSERT_TRUE(Start(*app));
        // The start-up has already chosen a language once. Overwriting the stored one sets up the
        // case, and SetupLanguage is then run again by hand.
        app->GetSaveStore()->SetLanguage(c.saved);
        EXPECT_EQ(app->SetupLanguage(), c.expected) << c.config << " saved " << c.saved;
        // The choice is written back to the store, so a saved language that was passed over, such
        // as klingon, is replaced.
        EXPECT_EQ(app->GetSaveStore()->GetLanguage(), c.expected) << c.config << " saved " << c.saved;
        EXPECT_EQ(gameflow::GameApp::GetActiveFontsFile(), "fonts/fonts.lua");
        app->Shutdown();
    }
}

// The returned answer says whether the size is acceptable, and the output parameter whether it was
// narrowed to 4:3. With acceptsAny the answer is true in all cases here, even for 1024 x 768 on a
// desktop of 800 x 600, so a caller must read both.
TEST_F(AppTest, WindowFitsTheDesktopOrNarrowsTo43) {
    std::unique_ptr<TestApp> app = MakeApp();
    struct Case {
        int32_t width, height, desktopWidth, desktopHeight;
        bool acceptsAny;
        bool fits;
        bool switched;
    };
    const std::vector<Case> cases = {
        {1366, 768, 1920, 1080, false, true, false},
        {1024, 768, 1024, 768, false, true, false},  // no window frame offscreen
        {1366, 768, 1024, 768, false, false, false},
        {1366, 768, 1024, 768, true, true, true},    // 1024 = 768 * 4 / 3 fits
        {1366, 768, 1000, 768, true, true, false},   // accepted, but even 4:3 does not fit
        {1024, 768, 800, 600, true, true, false},    // not wide: never narrowed
    };
    for (const Case& c : cases) {
        app->acceptsAnyWindowSize = c.acceptsAny;
        // Preset to true, so that the cases expecting false prove that the function sets the
        // output itself.
        bool switched = true;
        EXPECT_EQ(app->CanSupportWindowedMode(c.width, c.height, c.desktopWidth, c.desktopHeight, switched), c.fits)
            << c.width << "x" << c.height << " on " << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(switched, c.switched) << c.width << "x" << c.height << " on " << c.desktopWidth << "x"
                                        << c.desktopHeight;
    }
}

// French turns the folder ui into ui_french. For English, stored here with a capital letter, the
// path stays as it is, yet the call still returns true, so the result does not tell whether the
// path has changed.
TEST_F(AppTest, LocalizedPathsTakeTheLanguageFolder) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    std::string path = "ui/x.png";
    app->GetSaveStore()->SetLanguage("french");  // the line breaking follows the stored language
    EXPECT_TRUE(app->LocalizePath(path));
    EXPECT_EQ(path, "ui_french/x.png");
    app->GetSaveStore()->SetLanguage("English");
    // The path is changed in place, so the second half has to start from the plain one again.
    path = "ui/x.png";
    EXPECT_TRUE(app->LocalizePath(path));
    EXPECT_EQ(path, "ui/x.png");
    app->Shutdown();
}

// With a bound of 37 the 37th frame brings the progress to 1.0, and the 38th takes it above. The
// value is not clamped, so code that draws a bar from it must expect more than 1.
TEST_F(AppTest, LoadingFramesFillTheBarOverTheBound) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    app->SetLoadingProgressBound(37);
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    for (int i = 0; i < 37; ++i) {
        handler.GetState().hasFocus = true;  // the offscreen window never takes the focus itself
        app->RunLoadingCallback();
    }
    EXPECT_EQ(app->GetLoadingCount(), 37);
    EXPECT_FLOAT_EQ(app->GetLoadingProgress(), 1.0f);
    handler.GetState().hasFocus = true;
    app->RunLoadingCallback();
    EXPECT_GT(app->GetLoadingProgress(), 1.0f);

    // Without the focus a loading frame draws and counts nothing.
    handler.GetState().hasFocus = false;
    app->RunLoadingCallback();
    EXPECT_EQ(app->GetLoadingCount(), 38);
    // Switched off, none is drawn either.
    handler.GetState().hasFocus = true;
    app->SetLoadingFramesOff(true);
    app->RunLoadingCallback();
    EXPECT_EQ(app->GetLoadingCount(), 38);
    // A bound of 0 starts the count over but is not stored as the new bound, which remains 37.
    app->SetLoadingProgressBound(0);
    EXPECT_EQ(app->GetLoadingCount(), 0);
    EXPECT_EQ(app->GetLoadingBound(), 37);
    app->Shutdown();
}

TEST_F(AppTest, WindowTitleComesFromTheFallbackWithoutStringTable) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    EXPECT_EQ(handler.GetTitle(), "apptest:1.0");  // no title text: the window keeps its own
    // An empty title is ignored and does not clear the one already shown.
    app->SetWindowTitle("");
    EXPECT_EQ(handler.GetTitle(), "apptest:1.0");
    app->SetWindowTitle("Thimbles");
    EXPECT_EQ(handler.GetTitle(), "Thimbles");
    app->Shutdown();
}

}  // namespace
