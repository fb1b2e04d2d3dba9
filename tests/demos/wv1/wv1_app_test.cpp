// The game's application object: the wide and narrow setups, the play field beside the
// HUD column, the save file's name, the hidden version texts and the first frames before
// the game is set up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/core/log/logger.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "platform/image/image_codec.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"

namespace {

// Builds the application object with its window handler and the current log path, then checks the
// setup work that needs no running game. The size, placement, file name and version parsing rules
// are static functions, tested with plain numbers and strings. The other tests make a fresh app,
// call one step on it and read the outcome from its getters, the captured log or the UI manager.
// That manager is one instance shared by all these tests, so those that load panels or set
// platform tags undo it before they end.
std::unique_ptr<wv1::WV1App> MakeApp() {
    return std::make_unique<wv1::WV1App>(std::make_unique<wv1::WV1Win32Handler>(), std::string(),
                                    util::Logger::Instance().GetPath());
}

TEST(WV1AppSetup, WiderThanThreeToTwoIsTheWideSetup) {
    struct Case {
        int32_t width, height;
        bool wide;
    };
    // The limit itself is not wide: 1536 x 1024 is exactly 3:2 and stays narrow, while one more
    // pixel of width makes it wide. A height of zero counts as narrow.
    const Case cases[] = {{1366, 768, true}, {1280, 720, true}, {1024, 768, false}, {1536, 1024, false},
                          {1537, 1024, true}, {768, 1024, false}, {800, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(wv1::WV1App::IsWideSetup(c.width, c.height), c.wide);
    }
}

TEST(WV1AppSetup, PlayFieldFillsTheWidthBesideTheColumn) {
    // A quarter-wide column in a 1366-pixel window leaves 1024.5 pixels for 2048 units.
    const wv1::WV1App::Playfield wide = wv1::WV1App::PlacePlayfield(true, 1366.0f, 768.0f, 0.25f, 768);
    // The column takes 0.25 * 1366 = 341.5 pixels, and the remaining 1024.5 over 2048 units give
    // about 0.50024.
    EXPECT_NEAR(wide.renderScale, (1366.0f - 341.5f) / 2048.0f, 1e-6f);
    EXPECT_NEAR(wide.renderScale, 0.50024f, 1e-5f);
    // Offsets are in field units divided by the window size: 341.5 / 0.50024 is about 682.7 units,
    // and over 1366 that gives about -0.4998, negative to make room for the column.
    EXPECT_NEAR(wide.renderOffset.x, -(0.25f * 1366.0f / wide.renderScale) / 1366.0f, 1e-6f);
    // At this scale the window shows about 1535.25 of the 1536 units of height; half of the 0.75
    // left over, divided by 768, is about 0.0005.
    EXPECT_NEAR(wide.renderOffset.y, (1536.0f - 768.0f / wide.renderScale) * 0.5f / 768.0f, 1e-6f);

    // Narrow: the whole width, no horizontal offset; the vertical one from the logical height.
    const wv1::WV1App::Playfield narrow = wv1::WV1App::PlacePlayfield(false, 1024.0f, 768.0f, 0.25f, 600);
    EXPECT_FLOAT_EQ(narrow.renderScale, 0.5f);
    EXPECT_FLOAT_EQ(narrow.renderOffset.x, 0.0f);
    // The narrow setup takes three quarters of the spare height instead of half: 600 / 0.5 = 1200
    // units are shown, 336 are left, and 252 / 768 is about 0.328.
    EXPECT_FLOAT_EQ(narrow.renderOffset.y, (1536.0f - 600.0f / 0.5f) * 0.75f / 768.0f);
}

// Runs its tests in the demo's data folder, where the game screen's panel can be loaded; the
// missing-panel test below uses plain TEST because it needs the opposite.
class WV1AppDataTest : public demotest::DemoDataFolderTest {};

TEST_F(WV1AppDataTest, ReloadPlayspaceChoosesTheVariantAndKeepsNoPanel) {
    struct Case {
        int32_t width, height;
        const char* line;
        bool tablet;
    };
    // 1152 x 768 is exactly 3:2, so it takes the 4:3 setup like any narrower window.
    const Case cases[] = {{1366, 768, "Using 16:x setup.", false},
                          {1024, 768, "Using 4:3 setup.", true},
                          {1152, 768, "Using 4:3 setup.", true}};
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.ForgetInvalidPanels();
    // One app goes through all the sizes, so each reload must replace what the one before it
    // chose.
    auto app = MakeApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so a line logged for an earlier size can't satisfy this
        // one.
        testsupport::LogCapture log;
        // The size has to be set before the reload, which picks the variant from it.
        app->SetLogicalSize(c.width, c.height);
        app->ReloadPlayspace();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(log.Contains("Can't find gamescreen UI"));
        const std::vector<std::string>& tags = manager.GetPlatformTags();
        // The two checks together allow exactly one "tablet" tag or none at all.
        EXPECT_EQ(tags == std::vector<std::string>{"tablet"}, c.tablet);
        EXPECT_EQ(tags.empty(), !c.tablet);
        // The panel is loaded only to be measured and must be gone again afterwards.
        EXPECT_EQ(manager.GetPanel("gamescreen"), nullptr);
        // The demo's HUD lies over the shop: the field takes the whole width.
        EXPECT_NEAR(app->GetPlayfieldZoom(), 1.0f, 1e-5f);
    }
    // The last case leaves the "tablet" tag set, which would carry over into later tests.
    manager.ClearPlatformTags();
}

TEST_F(WV1AppDataTest, ARunningLevelsHudPanelStaysLoaded) {
    // F5 in a level measures the play field again while the HUD shows the panel.
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.ForgetInvalidPanels();
    // Loaded before the reload to stand in for a running level's HUD; the same pointer must still
    // be registered afterwards.
    ui::UIWidget* hud = manager.AddPanelEx("ui/gamescreen.ui");
    ASSERT_NE(hud, nullptr);
    auto app = MakeApp();
    app->ReloadPlayspace();
    EXPECT_EQ(manager.GetPanel("gamescreen"), hud);
    manager.RemovePanel(hud, true);
    manager.ClearPlatformTags();
}

TEST(WV1AppSetup, MissingGameScreenIsAnErrorAndKeepsThePlacement) {
    // Outside the data folder there is no "ui/gamescreen.ui".
    ui::UIManager& manager = ui::UIManager::GetInstance();
    auto app = MakeApp();
    testsupport::LogCapture log;
    app->ReloadPlayspace();
    // The shared manager is tidied before the checks, which need only the log and the app.
    manager.ClearPlatformTags();
    manager.ForgetInvalidPanels();
    EXPECT_TRUE(log.Contains("Can't find gamescreen UI to discover render offsets?"));
    // Scale 1 and offset 0 are what this new app held before the failed reload.
    EXPECT_FLOAT_EQ(app->GetRenderScale(), 1.0f);
    EXPECT_FLOAT_EQ(app->GetRenderOffset().x, 0.0f);
}

TEST(WV1AppSetup, SaveFileNameFollowsTheSaveFileSetting) {
    EXPECT_EQ(wv1::WV1App::SaveFileNameFor("velmora"), "mabelsthimbles_velmora.rms");
    EXPECT_EQ(wv1::WV1App::SaveFileNameFor("abc"), "mabelsthimbles_abc.rms");
    // Without a setting the underscore goes too, not just the name after it.
    EXPECT_EQ(wv1::WV1App::SaveFileNameFor(""), "mabelsthimbles.rms");
}

TEST(WV1AppSetup, VersionTextsAreEmptiedAndHidden) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    std::vector<ui::UIWidget*> panels;
    std::vector<ui::UIWidget*> versions;
    for (const char* name : {"main_menu", "credits"}) {
        auto* panel = new ui::UIWidget(nullptr, name);
        auto* version = new ui::UIWidget(panel, "version");
        panel->AddChild(version);
        // The text is filled and the widget shown first, so that the checks after SetVersion can
        // fail if it does nothing.
        version->SetTextRaw("Build version 1.0");
        version->Show();
        manager.AddPanelWidget(panel);
        panels.push_back(panel);
        versions.push_back(version);
    }
    // "settings" is not loaded: skipped.
    auto app = MakeApp();
    app->SetVersion(1, 0);
    for (ui::UIWidget* version : versions) {
        EXPECT_TRUE(version->GetText().empty());
        EXPECT_FALSE(version->IsVisible());
    }
    // The manager finds panels by name, so these must not stay behind for later tests.
    for (ui::UIWidget* panel : panels) manager.RemovePanel(panel, true);
}

TEST(WV1AppSetup, TheWindowsIconIsTheCompiledInThimble) {
    const wv1::WV1Win32Handler handler;
    EXPECT_EQ(handler.GetIconResourceId(), 101);
    const gameflow::IconResource large = handler.GetLargeIcon();
    ASSERT_NE(large.data, nullptr);
    // Both sizes hand out the same image data, so decoding the large icon covers the small one
    // too.
    EXPECT_EQ(handler.GetSmallIcon().data, large.data);
    img::DecodedImage icon;
    ASSERT_EQ(img::DecodeImage(large.data, large.size, icon), img::Status::Ok);
    EXPECT_EQ(icon.info.width, 64u);
    EXPECT_EQ(icon.info.height, 64u);
    // See-through around the thimble, solid in its middle.
    EXPECT_EQ(icon.surfaces.front().GetArgb(0, 0) >> 24, 0u);
    // The top byte of an ARGB value is its alpha, so the shift compares opacity and ignores
    // colour.
    EXPECT_EQ(icon.surfaces.front().GetArgb(32, 40) >> 24, 0xFFu);
}

TEST(WV1AppSetup, TickBeforeTheGameIsSetUpEndsTheLoop) {
    auto app = MakeApp();
    // Confirms the starting state, so that the false from Tick belongs to an app that is still
    // initializing.
    EXPECT_TRUE(app->IsInitializing());
    EXPECT_FALSE(app->Tick());
}

}  // namespace

TEST(WV1AppSetup, TheVersionTextGivesItsFirstTwoNumbers) {
    // A part that is absent or not a number takes its default, 1 for the major and 0 for the
    // minor, without affecting the other: "x.4.1" gives 1 and 4, "5.y" gives 5 and 0.
    struct Case {
        const char* text;
        int32_t major, minor;
    } const cases[] = {{"1.0.3", 1, 0}, {"2.7", 2, 7}, {"3", 3, 0}, {"", 1, 0}, {"x.4.1", 1, 4}, {"5.y", 5, 0}};
    for (const Case& c : cases) {
        // No case expects -1, so a value that ParseVersion leaves unwritten shows up as a failure.
        int32_t major = -1;
        int32_t minor = -1;
        wv1::WV1App::ParseVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}
