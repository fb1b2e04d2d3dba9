// The profile popup over the real popup and UI managers and the framework's save store:
// pictures other profiles use are grey and ignore clicks, the first free picture is chosen at
// each opening, OK makes, names and selects a profile, a profile the store refuses or a
// missing free picture leaves every profile as it was, cancel needs a profile, and the
// selection frame pulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/wvh/ui/shop/shop_popups_fixture.h"
#include "wvh/ui/shop/wvh_profile_ui.h"

namespace {

using shoppopuptest::HandlerCalls;
using shoppopuptest::ShopPopupsTest;

// Takes the profile popup from opening to OK or cancel against a real save store. Tests put
// profiles into the store before opening, because the pictures those profiles use decide what the
// popup offers; then they click widgets and compare the popup, the store and the profile list. The
// store's engine names and the WVHProfile entries of the list are separate data matched by index,
// so both are checked after a change. The fixture owns the popup and a recorder for its callback,
// and destroys the popup before the base fixture is torn down.
constexpr const char* kAddedLine = "Adding profile";

// The picture file of picture n (1 to 5).
std::string Picture(int n) { return "pics/face_" + std::to_string(n) + ".png"; }

// What a profile looked like, to compare before and after a refused OK.
struct ProfileState {
    // This name comes from the save store; the other fields come from the WVHProfile at the same
    // index.
    std::string engineName;
    std::string name;
    std::string image;
    int32_t difficulty;
    // Comparing member by member lets a test compare whole vectors, which also catches a profile
    // added, removed or moved.
    bool operator==(const ProfileState&) const = default;
};

class ProfileUITest : public ShopPopupsTest {
protected:
    void SetUp() override {
        ShopPopupsTest::SetUp();
        // Five pictures in a row, the frame 0.01 up and left of the first.
        std::string children;
        for (int n = 1; n <= 5; ++n) {
            Gfx().AddPicture(Picture(n), 64, 64);
            // Picture n starts at x = 0.1 + 0.15 * (n - 1), that is 0.1 for the first and 0.7 for
            // the fifth; with a width of 0.1 this leaves 0.05 between neighbours.
            children += "{ Name = \"pic" + std::to_string(n) + "\", Pos = { " + std::to_string(0.1 + 0.15 * (n - 1)) +
                        ", 0.3 }, Size = { 0.1, 0.1 }, MouseOff = \"" + Picture(n) + "\" },\n";
        }
        // The frame is 0.02 larger than a picture each way, so its offset of 0.01 gives an even
        // border around the picture it marks.
        children +=
            "{ Name = \"selector_widget\", Pos = { 0.09, 0.29 }, Size = { 0.12, 0.12 } },\n"
            "{ Type = \"checkbox\", Name = \"DIFFEASY_ON\", Pos = { 0.1, 0.5 }, Size = { 0.05, 0.05 } },\n"
            "{ Type = \"checkbox\", Name = \"DIFFNORMAL_ON\", Pos = { 0.2, 0.5 }, Size = { 0.05, 0.05 } },\n"
            "{ Type = \"checkbox\", Name = \"DIFFHARD_ON\", Pos = { 0.3, 0.5 }, Size = { 0.05, 0.05 } },\n"
            "{ Name = \"OKWidget\", Pos = { 0.3, 0.7 }, Size = { 0.1, 0.05 } },\n"
            "{ Name = \"CancelButton\", Pos = { 0.5, 0.7 }, Size = { 0.1, 0.05 } },\n";
        WritePanel("selectprofilepic", "selectprofilepic", children);
        StartLevel();
        m_popup = std::make_unique<wvh::WVHProfileUI>();
        // The recorder has to know the popup to note whether it was still open when the callback
        // ran.
        m_Done.popup = m_popup.get();
        m_popup->SetCallback(m_Done.Callback());
    }
    void TearDown() override {
        // The popup goes first, while what the base fixture set up is still there.
        m_popup.reset();
        ShopPopupsTest::TearDown();
    }

    void Open() {
        m_popup->Show();
        Frame();
        ASSERT_TRUE(m_popup->IsOpen());
    }
    ui::UIWidget* Find(const std::string& name) const { return Widget(*m_popup, name); }
    ui::UIWidget* Pic(int n) const { return Find("pic" + std::to_string(n)); }
    // Gives null for a missing widget and also for a widget that is no check box; Click turns such
    // a null into false.
    ui::UICheckBox* Box(const char* name) const { return dynamic_cast<ui::UICheckBox*>(Find(name)); }
    // A click as the widget receives it.
    static bool Click(ui::UIWidget* widget) { return widget && widget->FireEvent(ui::kEventLmbRelease); }
    // The frame sits 0.01 up and left of the picture it marks.
    void ExpectFrameOver(int n) const {
        // Both positions are offsets from the parent, so the comparison does not depend on where
        // the panel stands; the small tolerance takes up float rounding.
        const math::Vec2 frame = Find("selector_widget")->GetOffsetFromParent();
        const math::Vec2 picture = Pic(n)->GetOffsetFromParent();
        EXPECT_NEAR(frame.x, picture.x - 0.01f, 1e-5f) << "picture " << n;
        EXPECT_NEAR(frame.y, picture.y - 0.01f, 1e-5f) << "picture " << n;
    }
    // Deletes index 0 until the count is zero, so it does not matter how the remaining indices
    // move.
    void RemoveProfiles() {
        while (Store().GetProfileCount() > 0) Store().DeleteProfile(0);
    }
    std::vector<ProfileState> Profiles() {
        std::vector<ProfileState> states;
        for (int32_t i = 0; i < Store().GetProfileCount(); ++i) {
            const wvh::WVHProfile* profile = List().GetProfile(i);
            states.push_back({Store().GetProfileName(i), profile ? profile->m_Name : "<none>",
                              profile ? profile->m_ProfileImage : "<none>", profile ? profile->GetDifficulty() : -1});
        }
        return states;
    }
    // The alpha is the top byte of the 32-bit colour: 0x80 there gives 128 / 255, about 0.502.
    float SelectorAlpha() const { return static_cast<float>(Find("selector_widget")->GetColor() >> 24) / 255.0f; }

    HandlerCalls m_Done;
    std::unique_ptr<wvh::WVHProfileUI> m_popup;
};

TEST_F(ProfileUITest, PicturesOfProfilesAreGreyAndIgnoreClicksAndTheFirstFreeOneIsChosen) {
    auto grey = std::make_unique<testsupport::RecordingShader>();
    // The shared log has to be fetched before the shader is moved away, because grey is null after
    // the move.
    const std::shared_ptr<testsupport::RecordingShader::Log> shaderLog = grey->SharedLog();
    Gfx().AddShaderPackage("desaturate", std::move(grey));
    const struct {
        const char* name;
        std::vector<int> taken;  // by one profile each
        int chosen;              // 1 to 5
    } cases[] = {
        {"pictures 1 and 2 taken", {1, 2}, 3},
        {"picture 2 taken", {2}, 1},
        {"none taken", {}, 1},
        {"pictures 1, 3 and 4 taken", {1, 3, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Profiles of the previous case would keep their pictures taken, so each case starts from
        // an empty store.
        RemoveProfiles();
        for (int n : c.taken) {
            // The picture's name matches whatever its letter case.
            std::string picture = Picture(n);
            if (n == 2) std::transform(picture.begin(), picture.end(), picture.begin(), ::toupper);
            AddProfile("P" + std::to_string(n), picture);
        }
        Open();
        // The table counts pictures from 1 and the popup from 0: with pictures 1 and 2 taken, the
        // third is chosen and the popup reports 2.
        EXPECT_EQ(m_popup->GetSelectedPicture(), c.chosen - 1);
        ExpectFrameOver(c.chosen);
        for (int n = 1; n <= 5; ++n) {
            const bool taken = std::find(c.taken.begin(), c.taken.end(), n) != c.taken.end();
            EXPECT_EQ(Pic(n)->HasEventHandler(ui::kEventLmbRelease), !taken) << "picture " << n;
            // The log is cleared for each picture, so one Begin() afterwards means that this very
            // picture was drawn through the grey shader.
            shaderLog->clear();
            Pic(n)->Render(true);
            EXPECT_EQ(std::count(shaderLog->begin(), shaderLog->end(), "Begin()"), taken ? 1 : 0) << "picture " << n;
            if (taken) {
                // A taken picture has no handler, so the event is reported as unhandled and the
                // choice stays where it was.
                EXPECT_FALSE(Click(Pic(n)));
                EXPECT_EQ(m_popup->GetSelectedPicture(), c.chosen - 1);
            }
        }
        m_popup->Hide();
        Frame();
    }
}

TEST_F(ProfileUITest, WithoutTheGreyShaderTakenPicturesStillIgnoreClicks) {
    AddProfile("Ann", Picture(1));
    Open();
    EXPECT_FALSE(Pic(1)->HasEventHandler(ui::kEventLmbRelease));
    EXPECT_FALSE(Click(Pic(1)));
    // Picture 1 belongs to Ann, so the choice falls on index 1, the second picture.
    EXPECT_EQ(m_popup->GetSelectedPicture(), 1);
    // No desaturate package was added in this test; drawing must still succeed without it.
    EXPECT_TRUE(Pic(1)->Render(true));
}

TEST_F(ProfileUITest, OkWithTheThirdPictureOnHardAddsNamesAndSelectsAProfile) {
    // Ann has a different picture and difficulty from the ones picked below, so writing the new
    // values to the wrong profile would be noticed.
    AddProfile("Ann", Picture(5), 0);
    Open();
    ASSERT_TRUE(Click(Pic(3)));
    EXPECT_EQ(m_popup->GetSelectedPicture(), 2);
    ExpectFrameOver(3);
    ASSERT_TRUE(Click(Box("DIFFHARD_ON")));
    EXPECT_TRUE(Box("DIFFHARD_ON")->IsChecked());
    EXPECT_FALSE(Box("DIFFNORMAL_ON")->IsChecked());
    EXPECT_FALSE(Box("DIFFEASY_ON")->IsChecked());
    EXPECT_EQ(m_popup->GetDifficulty(), 2);

    ASSERT_TRUE(Click(Find("OKWidget")));
    ASSERT_EQ(Store().GetProfileCount(), 2);
    // Ann holds index 0, so the new profile gets index 1 and the engine name counts from one:
    // profile_2.
    EXPECT_EQ(Store().GetProfileName(1), "profile_2");
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    ASSERT_EQ(List().GetCount(), 2);
    // The store's current index and the list's current profile are checked separately, since both
    // have to move to the new profile.
    EXPECT_EQ(List().GetCurrentProfile(), List().GetProfile(1));
    EXPECT_EQ(List().GetProfile(1)->m_ProfileImage, Picture(3));
    EXPECT_EQ(List().GetProfile(1)->GetDifficulty(), 2);
    // The first profile keeps its picture and difficulty.
    EXPECT_EQ(List().GetProfile(0)->m_ProfileImage, Picture(5));
    EXPECT_EQ(List().GetProfile(0)->GetDifficulty(), 0);
    ASSERT_EQ(m_Done.calls.size(), 1u);
    EXPECT_TRUE(m_Done.calls[0].popupOpen);
    // The callback ran while the popup was open, yet the popup is gone by the time the click
    // returns, without another frame.
    EXPECT_EQ(m_popup->GetPopup(), nullptr);
}

// The new profile reaches the save file at once, with its picture and difficulty, selected.
TEST_F(ProfileUITest, OkSavesTheNewProfileAtOnce) {
    AddProfile("Ann", Picture(5), 0);
    Open();
    ASSERT_TRUE(Click(Pic(3)));
    ASSERT_TRUE(Click(Box("DIFFHARD_ON")));
    // The capture starts after the profile was added and the popup opened, so the single save it
    // counts belongs to OK.
    testsupport::LogCapture log;
    ASSERT_TRUE(Click(Find("OKWidget")));
    EXPECT_EQ(log.Count("Progress saved (players)"), 1) << log.Text();

    // What the next start reads from the folder.
    savetest::TestHost host(Folder().File("save"));
    // A second store over the same folder plays the part of the next start: it can know only what
    // OK has written to disk.
    wvh::WVHGameRMS saved(host);
    // The checks below go through List(), so the freshly loaded store is made the global instance
    // for their duration.
    save::GameRMS::SetInstance(&saved);
    saved.Load();
    ASSERT_EQ(saved.GetProfileCount(), 2);
    EXPECT_EQ(saved.GetProfileName(1), "profile_2");
    EXPECT_EQ(saved.GetCurrentProfileIndex(), 1);
    ASSERT_NE(List().GetProfile(1), nullptr);
    EXPECT_EQ(List().GetProfile(1)->m_ProfileImage, Picture(3));
    EXPECT_EQ(List().GetProfile(1)->GetDifficulty(), 2);
    // The loaded store is a local; the global pointer has to go back to the fixture's store before
    // the local is destroyed.
    save::GameRMS::SetInstance(&Store());
}

TEST_F(ProfileUITest, TheDifficultyBoxesTickOneAtATime) {
    Open();
    EXPECT_TRUE(Box("DIFFNORMAL_ON")->IsChecked());
    EXPECT_EQ(m_popup->GetDifficulty(), 1);
    // The easy box is clicked twice in a row on purpose. Its own toggle would untick it the second
    // time, but the popup must keep it ticked, because one difficulty has to stay chosen.
    const struct {
        const char* box;
        int32_t difficulty;
    } clicks[] = {{"DIFFEASY_ON", 0}, {"DIFFEASY_ON", 0}, {"DIFFHARD_ON", 2}, {"DIFFNORMAL_ON", 1}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.box);
        // A release on the box: the box toggles itself, then the popup ticks exactly one.
        const math::Vec2 centre = Box(click.box)->GetCenter();
        // OnMouseUp is used and not Click, because firing the event alone would leave out the
        // box's own toggle.
        ASSERT_TRUE(Box(click.box)->OnMouseUp(centre, 0));
        EXPECT_EQ(m_popup->GetDifficulty(), click.difficulty);
        EXPECT_EQ(Box("DIFFEASY_ON")->IsChecked(), click.difficulty == 0);
        EXPECT_EQ(Box("DIFFNORMAL_ON")->IsChecked(), click.difficulty == 1);
        EXPECT_EQ(Box("DIFFHARD_ON")->IsChecked(), click.difficulty == 2);
    }
}

TEST_F(ProfileUITest, EveryOpeningStartsAtTheFirstFreePictureAndNormalDifficulty) {
    AddProfile("Ann", Picture(1));
    Open();
    ASSERT_TRUE(Click(Pic(4)));
    ASSERT_TRUE(Click(Box("DIFFHARD_ON")));
    // The popup is hidden without OK, so no profile takes picture 4. It is still free at the next
    // opening, and only a fresh start explains why index 1 is chosen below.
    m_popup->Hide();
    Frame();
    Open();
    EXPECT_EQ(m_popup->GetSelectedPicture(), 1);
    ExpectFrameOver(2);
    EXPECT_EQ(m_popup->GetDifficulty(), 1);
    EXPECT_TRUE(Box("DIFFNORMAL_ON")->IsChecked());
    EXPECT_FALSE(Box("DIFFHARD_ON")->IsChecked());
    EXPECT_FALSE(Pic(1)->HasEventHandler(ui::kEventLmbRelease));
}

TEST_F(ProfileUITest, ARefusedProfileChangesNoProfileAndKeepsThePopupOpen) {
    const struct {
        const char* name;
        bool picturesOfThePopup;  // the five profiles use the popup's five pictures
        const char* logLine;
    } cases[] = {
        {"the store holds five profiles", false, "The save store refused a new profile"},
        {"every picture is taken", true, "Every profile picture is taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveProfiles();
        // The difficulties n % 3 come out as 1, 2, 0, 1, 2, so a changed one can be noticed. Names
        // such as other_1 match none of the popup's pictures, which leaves the full store as the
        // only ground for refusal in the first case.
        for (int n = 1; n <= 5; ++n)
            AddProfile("P" + std::to_string(n), c.picturesOfThePopup ? Picture(n) : "other_" + std::to_string(n), n % 3);
        // The middle profile is selected, so a selection that jumps to the first or the last one
        // would be seen.
        Store().SetProfile(2);
        const std::vector<ProfileState> before = Profiles();
        Open();
        // A selected picture of -1 means that none was free.
        EXPECT_EQ(m_popup->GetSelectedPicture(), c.picturesOfThePopup ? -1 : 0);
        if (!c.picturesOfThePopup) {
            // Sets a difficulty that none of the later steps may write into an existing profile.
            ASSERT_TRUE(Click(Box("DIFFHARD_ON")));
        }

        testsupport::LogCapture log;
        // The handler is called directly, so the refusal is tested whether or not the OK widget
        // would take a click.
        m_popup->OnOkClicked(ui::kEventLmbRelease, Find("OKWidget"));
        EXPECT_TRUE(log.Contains(c.logLine));
        // The refusal has to come before the line that announces a new profile, so that line must
        // not appear.
        EXPECT_FALSE(log.Contains(kAddedLine));
        EXPECT_EQ(Profiles(), before);
        EXPECT_EQ(Store().GetCurrentProfileIndex(), 2);
        EXPECT_EQ(List().GetCurrentProfile(), List().GetProfile(2));
        EXPECT_EQ(m_Done.calls.size(), 0u);
        Frame();
        // Checked after a frame, so a close left for the next update would be noticed too.
        EXPECT_TRUE(m_popup->IsOpen());
        m_popup->Hide();
        Frame();
    }
}

TEST_F(ProfileUITest, CancelNeedsAProfile) {
    // No profile has been added at this point, so the first cancel has nothing to fall back on.
    Open();
    ASSERT_TRUE(Click(Find("CancelButton")));
    EXPECT_EQ(m_Done.calls.size(), 0u);
    Frame();
    EXPECT_TRUE(m_popup->IsOpen());
    ASSERT_TRUE(Popups().IsPopupOpen("Prompt"));
    gameflow::UIPopup* prompt = Popups().FindPopup("Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetWidget("namebox")->GetText(), "txt_need_profile");
    EXPECT_EQ(prompt->GetWidget("messagebox")->GetText(), "txt_need_create_a_profile");
    // The prompt is dismissed first; the profile popup is still open and gets the second cancel.
    ASSERT_TRUE(prompt->GetWidget("btn_ok")->FireEvent(ui::kEventLmbRelease));
    Frame();

    // The profile is added while the popup is open, so cancel has to look for profiles at the
    // click and not rely on what it found at opening.
    AddProfile("Ann", Picture(1));
    ASSERT_TRUE(Click(Find("CancelButton")));
    ASSERT_EQ(m_Done.calls.size(), 1u);
    EXPECT_TRUE(m_Done.calls[0].popupOpen);
    EXPECT_EQ(m_popup->GetPopup(), nullptr);
    EXPECT_EQ(Store().GetProfileCount(), 1);
}

TEST_F(ProfileUITest, TheFramePulsesOncePerCycle) {
    Open();
    // The values fit 0.5 + 0.5 * sin(2 * pi * t / 1.5). At t = 0.375 the sine is 1, and at 0.375 +
    // 0.75 = 1.125 it is -1. The next 0.4 leads to 1.525, past the cycle of 1.5; the time left
    // over is dropped, since carrying 0.025 on would give about 0.55 and not 0.5.
    const struct {
        float dt;
        float alpha;
    } steps[] = {
        {0.0f, 0.5f},     // start of the cycle
        {0.375f, 1.0f},   // a quarter
        {0.75f, 0.0f},    // three quarters
        {0.4f, 0.5f},     // the cycle ran out: a new one starts
        {0.375f, 1.0f},   // a quarter of the new cycle
    };
    float time = 0.0f;
    for (const auto& step : steps) {
        time += step.dt;
        SCOPED_TRACE(time);
        m_popup->Tick(step.dt);
        // The alpha is kept in 8 bits, so a value such as 0.5 can only be met to within one step
        // of 1/255.
        EXPECT_NEAR(SelectorAlpha(), step.alpha, 1.0f / 255.0f);
    }
}

}  // namespace
