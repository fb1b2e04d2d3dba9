// The settings dialogs on a popup manager and UI manager of the test's own, with the save
// store in the test's folder and the process's audio device on SDL's dummy output: the
// popups LoadDialogs makes, the panel filled from the stored options, its check boxes
// clicked through the UI and its sliders moved.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/save/game_rms.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "tests/engine/gameflow/settings/settings_test_panels.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/slider_drag.h"

namespace {

using gameflow::GameSettings;
using gameflow::UIPopup;
using gameflow::UIPopupManager;

// The application's achievements object, which only the application can answer for: it
// has one, and its pop-up switch follows what the settings set.
class AchievementsHooks : public gameflow::SettingsAppHooks {
public:
    bool HasAchievements() override { return true; }
    // Keeps each value in the order of the calls, so a test can check how often the switch was set
    // as well as its last state.
    void SetAchievementPopups(bool on) override { switches.push_back(on); }
    std::vector<bool> switches;
};

// A game whose settings panel hides what it cannot use.
class SparseSettings : public gameflow::GameSettings {
public:
    bool ShowCredits() override { return false; }
    // Hides the language button when there is no choice to offer; an empty language list counts as
    // such too.
    bool HideSingleLanguage() override { return true; }
};

// Fixture with a save store of its own, installed as the process's instance, and no audio device
// unless a test calls StartAudio(). SetUp() leaves LoadDialogs() to the tests, because it fills
// the panel at once: stored options, audio and application hooks have to be in place before it, or
// the panel must be filled again with SetupSettingsPanel().
class SettingsPanelTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The audio objects belong to the whole process. Stopping them here too gives each test a
        // closed device, whatever ran before, which the test without a device depends on.
        StopAudio();
        m_host = std::make_unique<savetest::TestHost>(Folder().Path());
        m_store = std::make_unique<savetest::LegacyStore>(*m_host);
        m_store->Reset();
        // The instance is a plain pointer to the fixture's store, so TearDown() has to clear it
        // before the store is destroyed with the fixture.
        save::GameRMS::SetInstance(m_store.get());
        WriteFile("ui/settings.ui", settingstest::SettingsPanelFile());
        m_settings.SetPopupManager(&Popups());
    }

    void TearDown() override {
        StopAudio();
        save::GameRMS::SetInstance(nullptr);
        PopupTest::TearDown();
    }

    // Unloads the manager's sounds first and shuts the device down second, the reverse of how they
    // depend on each other. It is called at both ends of a test, so it also has to work when
    // nothing was started.
    static void StopAudio() {
        audio::AudioManager::Instance().Unload();
        audio::Audio::Instance().Shutdown();
    }

    // Opens the device with the two test sounds in the bank; the device takes the stored
    // volumes.
    void StartAudio() {
        WriteFile("sounds/soundbank.lua", R"(SoundBank = {
            { Name = "sound_test", Filename = "sounds/sound_test.wav" },
            { Name = "vo_test", Filename = "sounds/vo_test.wav" },
        })");
        WriteFile("sounds/sound_test.wav", testsupport::QuietWav(2.0f));
        WriteFile("sounds/vo_test.wav", testsupport::QuietWav(2.0f));
        // A failed ASSERT in a helper like this one leaves the helper, not the test that called
        // it; the test goes on and its later checks fail as well.
        ASSERT_TRUE(audio::AudioManager::Instance().Load(new testsupport::ListedAudioData({.sounds = {"sound_test", "vo_test"}, .extension = ".ogg"}), true, false));
    }

    // Volumes are percents from 0 to 100 here, while the sliders run from 0 to 1. This changes the
    // options in memory without saving them or telling an open device, so call it before
    // StartAudio() when the device should begin with these values.
    void SetVolumes(float sound, float music, float voice) {
        save::GameRMSHeader& options = m_store->GetHeader();
        options.soundVolume = sound;
        options.musicVolume = music;
        options.voiceVolume = voice;
    }

    UIPopup* SettingsPopup() { return Popups().FindPopup(gameflow::GameSettings::kSettingsPopup); }
    // Gives null when the popup has not been loaded, so a test that forgets LoadDialogs() gets a
    // null widget from here and from Box() and Slider().
    ui::UIWidget* Widget(const std::string& name) {
        UIPopup* popup = SettingsPopup();
        return popup ? popup->GetWidget(name) : nullptr;
    }
    // The cast is not checked at run time: the name has to be that of a check box in the panel
    // file. The same goes for Slider() below and its sliders.
    ui::UICheckBox* Box(const std::string& name) { return static_cast<ui::UICheckBox*>(Widget(name)); }
    ui::UISliderBase* Slider(const std::string& name) { return static_cast<ui::UISliderBase*>(Widget(name)); }

    // The slider moved to the value: its "slider_change".
    void Move(const std::string& slider, float value) {
        // Sets the value and fires the change by hand, with no press or release around it. The
        // settings see a single finished step, which is saved at once, unlike the moves within a
        // Drag().
        ASSERT_NE(Slider(slider), nullptr) << slider;
        Slider(slider)->SetValue(value);
        Slider(slider)->FireEvent(ui::kEventSliderChange);
    }

    // The player drags the slider's button through the values and lets it go.
    void Drag(const std::string& name, const std::vector<float>& values) {
        ASSERT_NE(Slider(name), nullptr) << name;
        ASSERT_TRUE(uitest::DragSlider(*Slider(name), values)) << name;
    }

    // Opens the settings popup so that its widgets take clicks.
    void OpenPanel() {
        // Opening needs a frame to take effect. Events fired straight at a widget work without
        // this, but ClickWidget() goes through the UI and needs the open popup.
        m_settings.OpenSettingsPanel();
        Frame();
        ASSERT_TRUE(Popups().IsPopupOpen(gameflow::GameSettings::kSettingsPopup));
    }

    // The store is built on the host, so the host is declared first: members are destroyed in
    // reverse order, and the store goes before the host it refers to.
    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<savetest::LegacyStore> m_store;
    gameflow::GameSettings m_settings;
};

// Eight panel files are there but seven popups come out: the game UI is loaded as a plain hidden
// panel of the UI manager. The files must exist before LoadDialogs().
TEST_F(SettingsPanelTest, LoadDialogsMakesTheSevenPopupsWithTheirFlags) {
    WriteFile("ui/language.ui", settingstest::PanelFile("language", "", "panel"));
    WriteFile("ui/profile.ui", settingstest::PanelFile("Profile", ""));
    WriteFile("ui/createprofile.ui", settingstest::PanelFile("CreateProfile", "", "panel"));
    WriteFile("ui/prompt.ui", settingstest::PromptPanelFile());
    WriteFile("ui/yesno.ui", settingstest::YesNoPanelFile());
    WriteFile("ui/pause.ui", settingstest::PanelFile("Pause", ""));
    WriteFile("ui/gameui.ui", settingstest::PanelFile("GameUI", ""));
    m_settings.LoadDialogs();

    struct Expected {
        const char* name;
        const char* closeWidget;
        bool dialog;
        bool backClosable;
    };
    // Language and create-profile are panel widgets without a back widget: the back key
    // leaves them alone.
    const Expected expected[] = {
        {"Settings", "Resume", true, true}, {"language", "", true, false},      {"Profile", "", true, true},
        {"CreateProfile", "", true, false}, {"Prompt", "btn_ok", false, false}, {"Yesno", "", false, false},
        {"Pause", "", true, true},
    };
    // The loop below looks up expected names and would miss a popup too many; the count catches
    // that.
    ASSERT_EQ(Popups().GetPopups().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const UIPopup* popup = Popups().FindPopup(e.name);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetPanel(), nullptr);
        EXPECT_FALSE(popup->GetPanel()->IsVisible());
        EXPECT_EQ(popup->GetCloseWidgetName(), e.closeWidget);
        EXPECT_EQ(popup->IsDialog(), e.dialog);
        EXPECT_EQ(popup->IsBackClosable(), e.backClosable);
    }
    const ui::UIWidget* gameUi = UI().GetPanel("GameUI");
    ASSERT_NE(gameUi, nullptr);
    EXPECT_FALSE(gameUi->IsVisible());
    EXPECT_EQ(m_settings.GetSettingsPanel(), SettingsPopup()->GetPanel());
}

// The limit itself does not count as audible: 5.0 leaves the box unchecked and 5.01 checks it. The
// slider shows the stored value all the same, so 5.0 gives 0.05 beside an unchecked box.
TEST_F(SettingsPanelTest, VolumeCheckBoxIsCheckedOnlyAboveFivePercent) {
    StartAudio();
    m_settings.LoadDialogs();
    const struct {
        float stored;
        bool checked;
    } cases[] = {{0.0f, false}, {5.0f, false}, {5.01f, true}, {100.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetVolumes(c.stored, c.stored, c.stored);
        m_settings.SetupSettingsPanel(SettingsPopup(), false);
        // Each volume row has two widgets named after it: the suffix 1 is the check box and 2 the
        // slider.
        for (const char* row : {"Music_volume", "Sound_volume", "vo_volume"}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Box(std::string(row) + "1")->IsChecked(), c.checked);
            EXPECT_TRUE(Box(std::string(row) + "1")->IsActive());
            EXPECT_TRUE(Slider(std::string(row) + "2")->IsActive());
            EXPECT_FLOAT_EQ(Slider(std::string(row) + "2")->GetValue(true), c.stored * 0.01f);
        }
    }
}

// The stored volumes are all well above the five percent limit, so the unchecked boxes and the
// sliders at 0 come from the closed device alone. Three different values would also show one
// volume being written over another.
TEST_F(SettingsPanelTest, WithoutAnAudioDeviceTheVolumeWidgetsAreOffAndInactive) {
    SetVolumes(80.0f, 70.0f, 60.0f);
    m_settings.LoadDialogs();
    for (const char* row : {"Music_volume", "Sound_volume", "vo_volume"}) {
        SCOPED_TRACE(row);
        const ui::UICheckBox* box = Box(std::string(row) + "1");
        EXPECT_FALSE(box->IsActive());
        EXPECT_TRUE(box->IsVisible());
        EXPECT_FALSE(box->IsChecked());
        const ui::UISliderBase* slider = Slider(std::string(row) + "2");
        EXPECT_FALSE(slider->IsActive());
        EXPECT_EQ(slider->GetValue(true), 0.0f);
    }
    // Nothing to hear: the sliders' handlers leave the stored volumes alone.
    Move("Sound_volume2", 0.3f);
    Move("Music_volume2", 0.3f);
    Move("vo_volume2", 0.3f);
    EXPECT_EQ(m_store->GetHeader().soundVolume, 80.0f);
    EXPECT_EQ(m_store->GetHeader().musicVolume, 70.0f);
    EXPECT_EQ(m_store->GetHeader().voiceVolume, 60.0f);
}

// The sound and voice handlers cut the slider's position to a whole percent and act when that
// differs from the present one. From 40, a move to 0.405 gives 40.5, cut to 40, and is ignored; a
// move to 0.5 gives 50 and is stored, passed to the device and followed by the test sound.
TEST_F(SettingsPanelTest, SoundAndVoiceSlidersActOnWholePercentsWhileMusicStoresEveryMove) {
    SetVolumes(40.0f, 40.0f, 40.0f);
    StartAudio();
    m_settings.LoadDialogs();
    audio::Audio& device = audio::Audio::Instance();
    audio::AudioManager& sounds = audio::AudioManager::Instance();
    // Confirms that the device really began at the stored 40; otherwise the moves to 40.5 percent
    // below would count as changes.
    ASSERT_EQ(device.GetSoundVolume(), 40.0f);

    // 40.5 percent is still 40: nothing changes and the test sounds stay silent.
    Move("Sound_volume2", 0.405f);
    Move("vo_volume2", 0.405f);
    EXPECT_EQ(m_store->GetHeader().soundVolume, 40.0f);
    EXPECT_EQ(m_store->GetHeader().voiceVolume, 40.0f);
    // Whether the manager has the sound stands for whether the handler asked to play it.
    EXPECT_FALSE(sounds.HasSound("sound_test"));
    EXPECT_FALSE(sounds.HasSound("vo_test"));
    Move("Sound_volume2", 0.5f);
    EXPECT_EQ(device.GetSoundVolume(), 50.0f);
    EXPECT_EQ(m_store->GetHeader().soundVolume, 50.0f);
    EXPECT_TRUE(sounds.HasSound("sound_test"));

    // The music keeps the exact position in the store, the whole percent in the device.
    Move("Music_volume2", 0.405f);
    EXPECT_FLOAT_EQ(m_store->GetHeader().musicVolume, 40.5f);
    EXPECT_EQ(device.GetMusicVolume(), 40.0f);
    Move("Music_volume2", 0.75f);
    EXPECT_FLOAT_EQ(m_store->GetHeader().musicVolume, 75.0f);
    EXPECT_EQ(device.GetMusicVolume(), 75.0f);
}

// Effects are stored at 0 and the voice at 60, so the move to 0.5 is a real change, from 60 to 50.
// The test sound must come through in spite of the muted effects, and the device's effect volume
// must read 0 again afterwards.
TEST_F(SettingsPanelTest, VoiceTestIsHeardAtTheVoiceVolumeWithEffectsMuted) {
    SetVolumes(0.0f, 50.0f, 60.0f);
    StartAudio();
    m_settings.LoadDialogs();
    audio::Audio& device = audio::Audio::Instance();
    audio::AudioManager& sounds = audio::AudioManager::Instance();

    Move("vo_volume2", 0.5f);
    EXPECT_EQ(device.GetVoiceVolume(), 50.0f);
    EXPECT_EQ(m_store->GetHeader().voiceVolume, 50.0f);
    EXPECT_TRUE(sounds.HasSound("vo_test")) << "played although effects are muted";
    EXPECT_EQ(device.GetSoundVolume(), 0.0f) << "the effect volume is put back";

    // Releasing the sound slider asks for its test sound, which waits for the next frame.
    Slider("Sound_volume2")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(sounds.HasSound("sound_test"));

    // The sliders with a test sound play no click of their own.
    EXPECT_TRUE(Slider("Sound_volume2")->IsClickSoundDisabled());
    EXPECT_TRUE(Slider("vo_volume2")->IsClickSoundDisabled());
    // The music slider has no test sound, so it keeps the ordinary click.
    EXPECT_FALSE(Slider("Music_volume2")->IsClickSoundDisabled());
}

// Without gamma support the slider is inactive and set to 0.5. The handler does not look at that
// support, so an event fired by hand still passes its value on.
TEST_F(SettingsPanelTest, GammaSliderRestsInTheMiddleWhenTheRendererHasNoGamma) {
    m_settings.LoadDialogs();
    EXPECT_FALSE(Slider("gamma_level")->IsActive());
    EXPECT_FLOAT_EQ(Slider("gamma_level")->GetValue(true), 0.5f);
    // A move reaches the renderer all the same, one value for the three colours.
    Move("gamma_level", 0.7f);
    EXPECT_FLOAT_EQ(Gfx().GetGammaRed(), 0.7f);
    EXPECT_FLOAT_EQ(Gfx().GetGammaGreen(), 0.7f);
    EXPECT_FLOAT_EQ(Gfx().GetGammaBlue(), 0.7f);
}

TEST_F(SettingsPanelTest, DisabledTogglesHideOnlyTheOptionalOnes) {
    m_settings.LoadDialogs();
    const struct {
        const char* name;
        bool visible;
    } cases[] = {
        {"HintsOn", true},          {"FULLSCREEN_ON", true},      {"SYSTEMCURSOR_ON", true},
        {"NOTIFICATION_ON", false}, {"borderless_window", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::UICheckBox* box = Box(c.name);
        // Checked beforehand, so that the unchecked box below proves that SetupToggle() cleared
        // it.
        box->SetChecked(true);
        // The second argument says whether the option is available and the third whether it is on.
        // An unavailable option ends up unchecked although it is given as on, and the last two
        // boxes of the table disappear as well.
        m_settings.SetupToggle(box, false, true);
        EXPECT_FALSE(box->IsActive());
        EXPECT_EQ(box->IsVisible(), c.visible);
        EXPECT_FALSE(box->IsChecked());
        // The same box made available again has to undo all of it, including the hiding.
        m_settings.SetupToggle(box, true, true);
        EXPECT_TRUE(box->IsActive());
        EXPECT_TRUE(box->IsVisible());
        EXPECT_TRUE(box->IsChecked());
    }

    // Filled without an application, a window handler or achievements: the display and
    // notification switches are unavailable.
    m_settings.SetupSettingsPanel(SettingsPopup(), false);
    EXPECT_TRUE(Box("FULLSCREEN_ON")->IsVisible());
    EXPECT_FALSE(Box("FULLSCREEN_ON")->IsActive());
    EXPECT_FALSE(Box("NOTIFICATION_ON")->IsVisible());
    EXPECT_FALSE(Box("borderless_window")->IsVisible());
    EXPECT_TRUE(Box("HintsOn")->IsActive());
}

TEST_F(SettingsPanelTest, HintsAndSystemCursorClicksFlipTheirBitsOnly) {
    // Two other bits are set from the start, so the comparisons of the whole flags below would
    // show a click that cleared or overwrote them.
    m_store->GetHeader().flags = gameflow::GameSettings::kFlagFullscreen | gameflow::GameSettings::kFlagNotifications;
    m_settings.LoadDialogs();
    OpenPanel();
    EXPECT_FALSE(Box("HintsOn")->IsChecked());

    ClickWidget(Box("HintsOn"));
    EXPECT_EQ(m_store->GetHeader().flags,
              gameflow::GameSettings::kFlagFullscreen | gameflow::GameSettings::kFlagNotifications | gameflow::GameSettings::kFlagHints);
    EXPECT_TRUE(Box("HintsOn")->IsChecked());
    ClickWidget(Box("HintsOn"));
    EXPECT_EQ(m_store->GetHeader().flags, gameflow::GameSettings::kFlagFullscreen | gameflow::GameSettings::kFlagNotifications);

    ClickWidget(Box("SYSTEMCURSOR_ON"));
    EXPECT_EQ(m_store->GetHeader().flags & gameflow::GameSettings::kFlagSystemCursor, gameflow::GameSettings::kFlagSystemCursor);
    // The bit and the cursor switch are opposites: with the system cursor chosen the custom
    // cursors are off, and the second click brings them back.
    EXPECT_FALSE(gameflow::WindowCursor::Instance().GetCustomCursorsOn());
    ClickWidget(Box("SYSTEMCURSOR_ON"));
    EXPECT_EQ(m_store->GetHeader().flags & gameflow::GameSettings::kFlagSystemCursor, 0u);
    EXPECT_TRUE(gameflow::WindowCursor::Instance().GetCustomCursorsOn());
}

TEST_F(SettingsPanelTest, NotificationSwitchFollowsTheStoredBitWhenAchievementsExist) {
    // Without achievements a click changes nothing.
    m_store->GetHeader().flags = gameflow::GameSettings::kFlagNotifications;
    m_settings.LoadDialogs();
    // The event is fired straight at the widget, because the popup is not open and the box is
    // unavailable, so a click through the UI would not get there. The handler itself has to
    // refuse.
    m_settings.GetSettingsPanel()->FindChild("NOTIFICATION_ON")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(m_store->GetHeader().flags, gameflow::GameSettings::kFlagNotifications);

    AchievementsHooks achievements;
    // The hooks are a local object installed by address, so they have to be taken out before the
    // test returns. The checks in between are EXPECTs, which do not leave the test early.
    gameflow::SettingsAppHooks::SetInstance(&achievements);
    m_settings.SetupSettingsPanel(SettingsPopup(), false);
    EXPECT_TRUE(Box("NOTIFICATION_ON")->IsVisible());
    EXPECT_TRUE(Box("NOTIFICATION_ON")->IsChecked());
    Box("NOTIFICATION_ON")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(m_store->GetHeader().flags, 0u);
    Box("NOTIFICATION_ON")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(m_store->GetHeader().flags, gameflow::GameSettings::kFlagNotifications);
    // The first entry comes from filling the panel, which passes the stored bit on; the other two
    // come from the clicks that turned it off and on again.
    EXPECT_EQ(achievements.switches, (std::vector<bool>{true, false, true}));
    gameflow::SettingsAppHooks::SetInstance(nullptr);
}

// Every option the panel changes is written to the save file at once; a volume slider's
// drag once, when it is let go, and a click on its track as a change of its own.
TEST_F(SettingsPanelTest, EachChangedOptionIsSavedOnceAndADragWhenTheSliderIsLetGo) {
    m_store->Load();
    SetVolumes(40.0f, 40.0f, 40.0f);
    StartAudio();
    // Installed before the dialogs are loaded, so the notification box is available and takes its
    // click like the others.
    AchievementsHooks achievements;
    gameflow::SettingsAppHooks::SetInstance(&achievements);
    m_settings.LoadDialogs();
    OpenPanel();
    // The cases run in this order on one panel and build on each other. Each volume starts at 40,
    // goes to 60 in its single step and is then dragged through 30 and 40 to 50, so every case
    // makes a real change.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"hints", [&] { ClickWidget(Box("HintsOn")); }},
        {"system cursor", [&] { ClickWidget(Box("SYSTEMCURSOR_ON")); }},
        {"notifications", [&] { ClickWidget(Box("NOTIFICATION_ON")); }},
        {"sound, one step", [&] { Move("Sound_volume2", 0.6f); }},
        {"music, one step", [&] { Move("Music_volume2", 0.6f); }},
        {"voice, one step", [&] { Move("vo_volume2", 0.6f); }},
        {"sound, dragged", [&] { Drag("Sound_volume2", {0.3f, 0.4f, 0.5f}); }},
        {"music, dragged", [&] { Drag("Music_volume2", {0.3f, 0.4f, 0.5f}); }},
        {"voice, dragged", [&] { Drag("vo_volume2", {0.3f, 0.4f, 0.5f}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case lets the count start at zero. A drag reports three values on
        // its way and must still give one save.
        testsupport::LogCapture log;
        c.change();
        EXPECT_EQ(log.Count("Progress saved (settings)"), 1) << log.Text();
        // Reads the file back into a separate store and compares it with the options in memory, so
        // a save made before the last value was set would be noticed.
        savetest::LegacyStore saved(*m_host);
        saved.Load();
        EXPECT_EQ(saved.GetHeader().flags, m_store->GetHeader().flags);
        EXPECT_FLOAT_EQ(saved.GetHeader().soundVolume, m_store->GetHeader().soundVolume);
        EXPECT_FLOAT_EQ(saved.GetHeader().musicVolume, m_store->GetHeader().musicVolume);
        EXPECT_FLOAT_EQ(saved.GetHeader().voiceVolume, m_store->GetHeader().voiceVolume);
    }
    // The comparisons above would also hold if nothing had changed at all; this checks that the
    // last drag did arrive at its final 0.5, which is 50 percent.
    EXPECT_FLOAT_EQ(m_store->GetHeader().voiceVolume, 50.0f);
    gameflow::SettingsAppHooks::SetInstance(nullptr);
}

TEST_F(SettingsPanelTest, GameHooksHideCreditsAndASingleLanguage) {
    SparseSettings settings;
    settings.SetPopupManager(&Popups());
    lang::LangManager noLanguages;
    // Set before LoadDialogs(), which fills the panel and decides there whether the language
    // button shows.
    settings.SetLanguageServices(&noLanguages, nullptr);
    settings.LoadDialogs();
    EXPECT_FALSE(Widget("Credits")->IsVisible());
    // A game of a single language (none here) hides the button.
    EXPECT_FALSE(Widget("Language")->IsVisible());

    // The popup made by the other settings object lies in the shared popup manager, so the plain
    // settings can fill the same panel. Their default answers must show again what the sparse ones
    // hid, and the language button is active although these settings were given no language list.
    m_settings.SetupSettingsPanel(SettingsPopup(), false);
    EXPECT_TRUE(Widget("Credits")->IsVisible());
    EXPECT_TRUE(Widget("Language")->IsVisible());
    EXPECT_TRUE(Widget("Language")->IsActive());
}

}  // namespace
