// The settings page of the slide-out menus on the process's UI and popup managers, the
// framework's save store in the test's folder and the audio device on SDL's dummy output:
// the page filled from the profile, the device and the store, each change applied and saved
// at once, the prompts and the question it opens, and the page owned by its holder widget.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui/slider_drag.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace subpanel_settings_test {

using wvh::WVHSubpanelSettings;

constexpr const char* kBoxes[3] = {"s_cb_easy", "s_cb_normal", "s_cb_hard"};

class BlankState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// The widgets of the page as a layout names them; the difficulty boxes left out are missing.
std::string PageFile(const std::vector<std::string>& boxes) {
    std::string group;
    for (size_t i = 0; i < boxes.size(); ++i)
        group += "{ Type = \"checkbox\", Name = \"" + boxes[i] + "\", Pos = { " + std::to_string(0.1 * i) +
                 ", 0 }, Size = { 0.03, 0.03 } },\n";
    return "Panel = { Name = \"page_panel\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
           "  { Name = \"page\", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.6 }, Children = {\n"
           "    { Type = \"checkbox\", Name = \"s_fullscreen_cb\", Pos = { 0.5, 0 }, Size = { 0.03, 0.03 } },\n"
           "    { Type = \"checkbox\", Name = \"s_hint_cb\", Pos = { 0.5, 0.05 }, Size = { 0.03, 0.03 } },\n"
           "    { Type = \"slider\", Name = \"s_music_volume_slider\", Pos = { 0.2, 0.1 }, Size = { 0.2, 0.02 } },\n"
           "    { Name = \"s_music_vol_txt\", Pos = { 0.45, 0.1 }, Size = { 0.05, 0.03 } },\n"
           "    { Type = \"slider\", Name = \"s_sfx_volume_slider\", Pos = { 0.2, 0.15 }, Size = { 0.2, 0.02 } },\n"
           "    { Name = \"s_sfx_vol_txt\", Pos = { 0.45, 0.15 }, Size = { 0.05, 0.03 } },\n"
           "    { Name = \"s_difficulty\", Pos = { 0, 0.2 }, Size = { 0.5, 0.1 }, Children = {\n" +
           group +
           "      { Name = \"s_diff_tip_txt\", Pos = { 0, 0.05 }, Size = { 0.5, 0.03 } },\n"
           "    } },\n"
           "    { Name = \"s_language\", Pos = { 0, 0.4 }, Size = { 0.1, 0.05 }, Active = 0, Visible = 0 },\n"
           "    { Name = \"s_delete_profile\", Pos = { 0.15, 0.4 }, Size = { 0.1, 0.05 }, Visible = 0 },\n"
           "    { Name = \"s_feedback\", Pos = { 0.3, 0.4 }, Size = { 0.1, 0.05 } },\n"
           "  } },\n"
           "} }\n";
}

class SubpanelSettingsTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The process's managers outlive the tests: each test starts them empty.
        Popups().Clear();
        UI().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(&UI());
        wvh::WVHSaveData::Instance().Clear();
        WriteFile("save/keep", "");
        m_host = std::make_unique<savetest::TestHost>(Folder().File("save"));
        m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
        save::GameRMS::SetInstance(m_store.get());
        m_store->Load();
        WriteFile("ui/prompt.ui",
                  "Panel = { Name = \"Prompt\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                  "  { Name = \"namebox\", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.05 } },\n"
                  "  { Name = \"messagebox\", Pos = { 0.3, 0.4 }, Size = { 0.4, 0.1 } },\n"
                  "  { Name = \"btn_ok\", Pos = { 0.45, 0.6 }, Size = { 0.1, 0.05 } },\n"
                  "} }\n");
        WriteFile("ui/yesno.ui",
                  "Panel = { Name = \"Yesno\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                  "  { Name = \"YesNoText\", Pos = { 0.3, 0.4 }, Size = { 0.4, 0.1 } },\n"
                  "  { Name = \"YesWidget\", Pos = { 0.3, 0.6 }, Size = { 0.1, 0.05 } },\n"
                  "  { Name = \"NoWidget\", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.05 } },\n"
                  "} }\n");
        MakePage({kBoxes[0], kBoxes[1], kBoxes[2]});
    }

    void TearDown() override {
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        gameflow::GameFlowManager::Instance().Reset();
        Popups().Clear();
        UI().RemoveAllPanels();  // deletes the page with its holder
        ui::WidgetHost::SetCurrent(&UI());
        save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        wvh::WVHSaveData::Instance().Clear();
        uitest::DisconnectUiMakers();  // the factory test connects the UI layer
        SpriteTest::TearDown();
    }

    static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
    static ui::UIManager& UI() { return ui::UIManager::GetInstance(); }

    // A page on a fresh panel with these difficulty boxes, owned by its holder.
    void MakePage(const std::vector<std::string>& boxes) {
        if (m_Panel) UI().RemovePanel(m_Panel, true);
        WriteFile("ui/page.ui", PageFile(boxes));
        m_Panel = UI().AddPanel("ui/page.ui");
        ASSERT_NE(m_Panel, nullptr);
        ui::UIWidget* holder = m_Panel->FindChild("page");
        ASSERT_NE(holder, nullptr);
        auto page = std::make_unique<WVHSubpanelSettings>(holder);
        m_page = page.get();
        wvh::WVHSubpanel::GiveToHolder(holder, std::move(page));
    }

    // Opens the device with "ui_click" in the bank; it takes the store's volumes.
    void StartAudio() {
        WriteFile("sounds/ui_click.wav", testsupport::QuietWav(1.0f));
        WriteFile("sounds/soundbank.lua",
                  "SoundBank = { { Name = \"ui_click\", Filename = \"sounds/ui_click.wav\" } }\n");
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(new testsupport::ListedAudioData({.sounds = {"ui_click"}}),
                                                         true, false));
    }

    void AddProfile(const std::string& name, int32_t difficulty) {
        ASSERT_TRUE(m_store->AddProfile(name, "", ""));
        wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->SetDifficulty(difficulty);
    }

    // The game flow's current state becomes a blank one of that name.
    static void EnterState(const std::string& name) {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        if (!flow.FindState(name)) {
            ASSERT_NE(flow.AddTransitionState(name, std::make_unique<BlankState>()), nullptr);
        }
        flow.JumpToState(name);
    }

    ui::UIWidget* Find(const std::string& name) const { return m_Panel->FindChild(name); }
    ui::UICheckBox* Box(const std::string& name) const { return dynamic_cast<ui::UICheckBox*>(Find(name)); }
    ui::UISliderBase* Slider(const std::string& name) const { return dynamic_cast<ui::UISliderBase*>(Find(name)); }
    std::vector<int32_t> Ticked() const {
        std::vector<int32_t> ticked;
        for (int32_t i = 0; i < 3; ++i)
            if (Box(kBoxes[i]) && Box(kBoxes[i])->IsChecked()) ticked.push_back(i);
        return ticked;
    }
    std::string Tip() const { return Find("s_diff_tip_txt")->GetText(); }
    static bool Click(ui::UIWidget* widget) { return widget && widget->FireEvent(ui::kEventLmbRelease); }
    void Move(const std::string& slider, float value) {
        ASSERT_NE(Slider(slider), nullptr) << slider;
        Slider(slider)->SetValue(value);
        Slider(slider)->FireEvent(ui::kEventSliderChange);
    }
    // The player drags the slider's button through the values and lets it go.
    void Drag(const std::string& name, const std::vector<float>& values) {
        ASSERT_NE(Slider(name), nullptr) << name;
        ASSERT_TRUE(uitest::DragSlider(*Slider(name), values)) << name;
    }
    // The popup opened by the requests so far, with the source of one of its texts.
    static std::u16string OpenText(const char* popup, const char* widget) {
        Popups().Tick(0.05f);
        if (!Popups().IsPopupOpen(popup)) return u"<closed>";
        ui::UIWidget* text = Popups().FindPopup(popup)->GetWidget(widget);
        return text ? text->GetTextBlock().GetSource() : u"<no text>";
    }
    static bool ClickSoundAsked() { return audio::AudioManager::Instance().HasSound(WVHSubpanelSettings::kClickSound); }

    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<wvh::WVHGameRMS> m_store;
    ui::UIWidget* m_Panel = nullptr;
    WVHSubpanelSettings* m_page = nullptr;  // owned by its holder
};

TEST_F(SubpanelSettingsTest, InitShowsTheCurrentProfilesDifficultyOrNormalWithTheGroupHiddenWithoutOne) {
    const struct {
        const char* name;
        int32_t difficulty;  // -1: no profile
        bool groupVisible;
        int32_t ticked;
        const char* tip;
    } cases[] = {
        {"no profile", -1, false, 1, "difficulty_tip_2"},
        {"easy", 0, true, 0, "difficulty_tip_1"},
        {"hard", 2, true, 2, "difficulty_tip_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        while (m_store->GetProfileCount() > 0) m_store->DeleteProfile(0);
        if (c.difficulty >= 0) AddProfile("Ann", c.difficulty);
        for (const char* box : kBoxes) Box(box)->SetChecked(true);
        Find("s_feedback")->SetVisible(true);
        m_page->Init();
        EXPECT_EQ(Find("s_difficulty")->IsVisible(), c.groupVisible);
        EXPECT_EQ(Ticked(), std::vector<int32_t>{c.ticked});
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_FALSE(Find("s_feedback")->IsVisible());
    }
}

// The difficulty changes at once; inside a level the player is told it waits for the next
// one, and the delete button is not offered there.
TEST_F(SubpanelSettingsTest, InsideALevelADifficultyChangePromptsAndTheDeleteButtonIsHidden) {
    const struct {
        const char* state;  // empty: no current state
        bool inLevel;
    } cases[] = {{"", false}, {"menu", false}, {"map", false}, {"game", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Popups().Clear();
        while (m_store->GetProfileCount() > 0) m_store->DeleteProfile(0);
        AddProfile("Ann", 0);
        gameflow::GameFlowManager::Instance().Reset();
        if (*c.state) EnterState(c.state);
        m_page->Init();
        EXPECT_EQ(Find("s_delete_profile")->IsVisible(), !c.inLevel);
        EXPECT_TRUE(Find("s_delete_profile")->IsActive());
        EXPECT_TRUE(Find("s_language")->IsVisible());
        EXPECT_TRUE(Find("s_language")->IsActive());

        ASSERT_TRUE(Click(Box(kBoxes[2])));
        EXPECT_EQ(wvh::WVHSaveData::Instance().GetCurrentProfile()->GetDifficulty(), 2);
        EXPECT_EQ(Ticked(), std::vector<int32_t>{2});
        EXPECT_EQ(Tip(), "difficulty_tip_3");
        EXPECT_EQ(OpenText(gameflow::UIPopupManager::kPromptPopup, "messagebox"),
                  c.inLevel ? u"txt_difficulty_changed_ingame" : u"<closed>");
    }
}

// A layout whose group lacks a box still sets up and switches the boxes it has.
TEST_F(SubpanelSettingsTest, AMissingDifficultyBoxIsSkipped) {
    MakePage({kBoxes[0], kBoxes[1]});
    AddProfile("Ann", 2);
    testsupport::LogCapture log;
    m_page->Init();
    EXPECT_TRUE(log.Contains("s_cb_hard")) << log.Text();
    EXPECT_EQ(Ticked(), std::vector<int32_t>{});
    EXPECT_EQ(Tip(), "difficulty_tip_3");
    ASSERT_TRUE(Click(Box(kBoxes[0])));
    EXPECT_EQ(Ticked(), std::vector<int32_t>{0});
    EXPECT_EQ(wvh::WVHSaveData::Instance().GetCurrentProfile()->GetDifficulty(), 0);
}

TEST_F(SubpanelSettingsTest, VolumesShowTheirWholePercent) {
    m_store->GetHeader().soundVolume = 42.7f;
    m_store->GetHeader().musicVolume = 99.9f;
    StartAudio();
    m_page->Init();
    EXPECT_FLOAT_EQ(Slider("s_sfx_volume_slider")->GetValue(true), 0.42f);
    EXPECT_EQ(Find("s_sfx_vol_txt")->GetText(), "42%");
    EXPECT_FLOAT_EQ(Slider("s_music_volume_slider")->GetValue(true), 0.99f);
    EXPECT_EQ(Find("s_music_vol_txt")->GetText(), "99%");
}

// The same whole percent changes nothing; a new one goes to the device and the store and
// clicks. The music slider always applies and plays nothing.
TEST_F(SubpanelSettingsTest, TheSoundSliderAppliesOnlyANewWholePercent) {
    m_store->GetHeader().soundVolume = 42.0f;
    StartAudio();
    m_page->Init();
    m_store->GetHeader().soundVolume = 42.5f;  // to see whether the store is written

    // Music changes play nothing.
    Move("s_music_volume_slider", 0.337f);
    EXPECT_FLOAT_EQ(audio::Audio::Instance().GetMusicVolume(), 33.0f);
    EXPECT_FLOAT_EQ(m_store->GetHeader().musicVolume, 33.0f);
    EXPECT_EQ(Find("s_music_vol_txt")->GetText(), "33%");

    Move("s_sfx_volume_slider", 0.429f);
    EXPECT_FALSE(ClickSoundAsked());
    EXPECT_FLOAT_EQ(m_store->GetHeader().soundVolume, 42.5f);
    EXPECT_FLOAT_EQ(audio::Audio::Instance().GetSoundVolume(), 42.0f);
    EXPECT_EQ(Find("s_sfx_vol_txt")->GetText(), "42%");

    Move("s_sfx_volume_slider", 0.6f);
    EXPECT_TRUE(ClickSoundAsked());
    EXPECT_FLOAT_EQ(m_store->GetHeader().soundVolume, 60.0f);
    EXPECT_FLOAT_EQ(audio::Audio::Instance().GetSoundVolume(), 60.0f);
    EXPECT_EQ(Find("s_sfx_vol_txt")->GetText(), "60%");
}

TEST_F(SubpanelSettingsTest, WithoutARunningAudioDeviceTheSlidersChangeNothing) {
    m_store->GetHeader().soundVolume = 50.0f;
    m_store->GetHeader().musicVolume = 50.0f;
    m_page->Init();
    const std::string soundText = Find("s_sfx_vol_txt")->GetText();
    Move("s_sfx_volume_slider", 0.9f);
    Move("s_music_volume_slider", 0.9f);
    EXPECT_FLOAT_EQ(m_store->GetHeader().soundVolume, 50.0f);
    EXPECT_FLOAT_EQ(m_store->GetHeader().musicVolume, 50.0f);
    EXPECT_EQ(Find("s_sfx_vol_txt")->GetText(), soundText);
}

// Without an application the display mode cannot switch: the box goes back to the window's
// real mode. The hint box writes the store's flag.
TEST_F(SubpanelSettingsTest, TheFullScreenBoxShowsTheRealModeAfterARefusalAndTheHintBoxWritesTheFlag) {
    m_page->Init();
    ui::UICheckBox* fullscreen = Box("s_fullscreen_cb");
    EXPECT_FALSE(fullscreen->IsChecked());
    fullscreen->SetChecked(true);  // as the player's click leaves it
    ASSERT_TRUE(Click(fullscreen));
    EXPECT_FALSE(fullscreen->IsChecked());

    for (bool on : {true, false, true}) {
        Box("s_hint_cb")->SetChecked(on);
        ASSERT_TRUE(Click(Box("s_hint_cb")));
        EXPECT_EQ(m_store->GetHints(), on);
    }
    m_page->Init();
    EXPECT_TRUE(Box("s_hint_cb")->IsChecked());
}

TEST_F(SubpanelSettingsTest, TheLastProfileIsNeverDeleted) {
    AddProfile("Ann", 0);
    m_page->Init();
    ASSERT_TRUE(Click(Find("s_delete_profile")));
    EXPECT_EQ(OpenText(gameflow::UIPopupManager::kPromptPopup, "namebox"), u"txt_need_profile");
    EXPECT_EQ(OpenText(gameflow::UIPopupManager::kPromptPopup, "messagebox"), u"txt_need_create_a_profile");
    EXPECT_FALSE(Popups().IsPopupOpen(gameflow::UIPopupManager::kYesNoPopup));
    // A confirmation that comes too late changes nothing either.
    m_page->OnDeleteProfileConfirmed(ui::kEventLmbRelease, nullptr);
    EXPECT_EQ(m_store->GetProfileCount(), 1);
    EXPECT_EQ(m_store->GetProfileName(0), "Ann");
}

// Deleting the current of three asks first; no keeps all three; yes leaves two, selects the
// first and shows its difficulty, wherever the deleted one stood.
TEST_F(SubpanelSettingsTest, DeletingTheCurrentOfThreeSelectsTheFirstAndRefreshesThePage) {
    const struct {
        int32_t current;
        const char* kept[2];
    } cases[] = {{1, {"Ann", "Cid"}}, {2, {"Ann", "Bob"}}, {0, {"Bob", "Cid"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        Popups().Clear();
        while (m_store->GetProfileCount() > 0) m_store->DeleteProfile(0);
        AddProfile("Ann", 2);
        AddProfile("Bob", 0);
        AddProfile("Cid", 1);
        m_store->SetProfile(c.current);
        m_page->Init();

        ASSERT_TRUE(Click(Find("s_delete_profile")));
        EXPECT_EQ(OpenText(gameflow::UIPopupManager::kYesNoPopup, "YesNoText"), u"txt_sure_delete_profile");
        ASSERT_TRUE(Click(Popups().GetNoWidget()));
        Popups().Tick(0.05f);
        EXPECT_EQ(m_store->GetProfileCount(), 3);
        EXPECT_EQ(m_store->GetCurrentProfileIndex(), c.current);

        ASSERT_TRUE(Click(Find("s_delete_profile")));
        EXPECT_EQ(OpenText(gameflow::UIPopupManager::kYesNoPopup, "YesNoText"), u"txt_sure_delete_profile");
        ASSERT_TRUE(Click(Popups().GetYesWidget()));
        ASSERT_EQ(m_store->GetProfileCount(), 2);
        EXPECT_EQ(m_store->GetProfileName(0), c.kept[0]);
        EXPECT_EQ(m_store->GetProfileName(1), c.kept[1]);
        EXPECT_EQ(m_store->GetCurrentProfileIndex(), 0);
        const int32_t first = wvh::WVHSaveData::Instance().GetProfile(0)->GetDifficulty();
        EXPECT_EQ(Ticked(), std::vector<int32_t>{first});
        EXPECT_EQ(Tip(), "difficulty_tip_" + std::to_string(first + 1));
    }
}

// Every change the page makes is written to the save file at once, and once: a slider's
// drag when it is let go, a click on its track or a wheel notch as a change of its own.
TEST_F(SubpanelSettingsTest, EachChangeIsSavedOnceAndADragWhenTheSliderIsLetGo) {
    StartAudio();
    AddProfile("Ann", 0);
    AddProfile("Bob", 1);
    m_page->Init();
    const std::string savePath = Folder().File("save/mabelsthimbles.rms");
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"difficulty", [&] { Click(Box(kBoxes[2])); }},
        {"hints off",
         [&] {
             Box("s_hint_cb")->SetChecked(false);
             Click(Box("s_hint_cb"));
         }},
        {"sound, one step", [&] { Move("s_sfx_volume_slider", 0.3f); }},
        {"music, one step", [&] { Move("s_music_volume_slider", 0.3f); }},
        {"sound, dragged", [&] { Drag("s_sfx_volume_slider", {0.5f, 0.6f, 0.7f, 0.8f}); }},
        {"music, dragged", [&] { Drag("s_music_volume_slider", {0.5f, 0.6f, 0.7f, 0.8f}); }},
        {"music, wheel notch",
         [&] {
             ui::UISliderBase* slider = Slider("s_music_volume_slider");
             slider->OnMouseWheel(-1, slider->GetCenter());
         }},
        {"profile deleted",
         [&] {
             Click(Find("s_delete_profile"));
             Popups().Tick(0.05f);
             Click(Popups().GetYesWidget());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = testsupport::TempDir::Read(savePath);
        testsupport::LogCapture log;
        c.change();
        EXPECT_EQ(log.Count("Progress saved ("), 1) << log.Text();
        EXPECT_NE(testsupport::TempDir::Read(savePath), before);
    }
    EXPECT_EQ(m_store->GetProfileCount(), 1);
    EXPECT_FALSE(m_store->GetHints());
}

// The framework factory makes the page on its holder once the UI layer is connected, and
// the holder deletes the page it was given.
class CountingPage : public WVHSubpanelSettings {
public:
    CountingPage(ui::UIWidget* root, int* deleted) : WVHSubpanelSettings(root), m_deleted(deleted) {}
    ~CountingPage() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST_F(SubpanelSettingsTest, TheFactoryMakesThePageAndTheHolderOwnsIt) {
    wvh::ConnectUiLayer();
    ui::UIWidget* holder = Find("page");
    std::unique_ptr<WVHSubpanelSettings> made = wvh::WVHConfig::Instance().CreateSubpanelSettings(holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRoot(), holder);

    int deleted = 0;
    WriteFile("ui/other.ui", "Panel = { Name = \"other\", Pos = { 0, 0 }, Size = { 1, 1 } }\n");
    ui::UIWidget* other = UI().AddPanel("ui/other.ui");
    ASSERT_NE(other, nullptr);
    wvh::WVHSubpanel::GiveToHolder(other, std::make_unique<CountingPage>(other, &deleted));
    EXPECT_EQ(deleted, 0);
    UI().RemovePanel(other, true);
    EXPECT_EQ(deleted, 1);
}

}  // namespace subpanel_settings_test
