// The achievements' frame on the real popup manager: timers advancing one whole second at
// a time in the current profile only, and the award pop-up showing queued awards highest
// Priority first, one at a time, with the level's text keys and icon.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/engine/gameflow/achievements/achievements_test_support.h"
#include "tests/support/audio/listed_audio_data.h"

namespace achtest {
namespace {

// Checks the per-frame work of the achievements: advancing timers, taking queued awards to the
// pop-up, and the texts, icon and sound that go with it. An award is stored and queued at once,
// but it reaches the screen in two steps: Tick picks an entry and asks for the pop-up, and the
// popup manager's frame then opens it. The pop-up itself is made by the first Tick from the panel
// file, so that file has to be written, or removed, before then. FullFrame runs both steps in the
// order they need.
constexpr const char* kAwardChildren = R"(
    { Name = "achievement_header", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.1 } },
    { Name = "Achievement_body", Pos = { 0.1, 0.2 }, Size = { 0.5, 0.1 } },
    { Name = "Achievement_icon", Pos = { 0.1, 0.3 }, Size = { 0.1, 0.1 } },
    { Name = "achievement_close", Pos = { 0.8, 0.8 }, Size = { 0.1, 0.1 } },
)";

class AchievementsTickTest : public AchievementsTest {
protected:
    void SetUp() override {
        AchievementsTest::SetUp();
        // Written before the object's first Tick, which loads the panel to make the award pop-up.
        WritePanel("achievement", "AwardPopup", kAwardChildren);
        UseData(R"(
            { Name = "Low", Priority = 1, Header = "LOW_H", Body = "LOW_B", Icon = "low" },
            { Name = "High", Priority = 5, Header = "HIGH_H", Body = "HIGH_B", Icon = "high" },
            { Name = "Runner", Header = "RUN_H" },
            { Name = "Cup", Levels = 2, Header = "CUP_H", Body = "CUP_B", Icon = "cup" },
            { Name = "Medal", Header = "MEDAL_H", Icon = "medal[_grey|_gold]" },
            { Name = "Star", Header = "STAR_H", Icon = "star[_dim]" },
        )",
                R"(
            { Name = "Runner", TimerAbove = "play[2]" },
        )");
    }

    // Valid only once the pop-up has been made, by a first Tick or by CreateAwardPopup.
    ui::UIWidget* AwardWidget(const std::string& name) const { return Ach().GetAwardPopup()->GetWidget(name); }
    // Hides the base class's accessor with a const one, so that const helpers such as AwardWidget
    // can use it.
    RecordingAchievements& Ach() const { return *m_achievements; }
    int32_t Timer(const std::string& name, bool inProfile) const {
        return m_achievements->ActiveTimerStore().Get(name, inProfile, !inProfile);
    }
    // The achievements' frame, then the popups' and the UI's.
    void FullFrame(float step) {
        // Tick comes first so that the open request it makes is carried out by the popup manager
        // in the same frame.
        Ach().Tick(step);
        Frame(step);
    }
};

TEST_F(AchievementsTickTest, TimersAdvanceOneWholeSecondPerCallInTheProfileOnly) {
    // Both timers start at 1, one in the profile and one in the global scope, so any advance of
    // the wrong one is visible.
    Ach().ActiveTimerStore().Set("play", true, 1, false);
    Ach().ActiveTimerStore().Set("world", false, 1, false);

    struct Step {
        float seconds;
        int32_t play;
        float carried;
    };
    // A call adds its step to the carried time and, if the sum is above 1, takes off one second
    // and advances the timers by 1. The last row starts from 1.0: adding 0.25 gives 1.25, so play
    // goes to 4 and 0.25 is carried.
    const Step steps[] = {
        {2.5f, 2, 1.5f},  // a long frame counts one second only
        {0.0f, 3, 0.5f},  // the carried 1.5 s counts on the next call
        {0.5f, 3, 1.0f},  // exactly one second is not yet more than one
        {0.25f, 4, 0.25f},
    };
    for (const Step& step : steps) {
        Ach().Tick(step.seconds);
        EXPECT_EQ(Timer("play", true), step.play) << "after a step of " << step.seconds;
        EXPECT_FLOAT_EQ(Ach().GetTimerAccumulator(), step.carried) << "after a step of " << step.seconds;
    }
    EXPECT_EQ(Timer("world", false), 1) << "global timers stand still";
    EXPECT_TRUE(Ach().IsAwarded("Runner", 1)) << "the timer passed 2 and its trigger was evaluated";

    Ach().SetPerProfile(false);  // global values, but the timers still run in the profile
    // The carried 0.25 plus 1.0 passes one second, so play goes from 4 to 5. Without the carried
    // part this step would not advance anything.
    Ach().Tick(1.0f);
    EXPECT_EQ(Timer("play", true), 5);
    EXPECT_EQ(Timer("world", false), 1);
}

TEST_F(AchievementsTickTest, QueuedAwardsShowHighestPriorityFirstAndOneAtATime) {
    // Low is awarded first, so showing High first can only come from its Priority of 5 against 1
    // and not from the order of arrival.
    Ach().Award(Record("Low"), 1);
    Ach().Award(Record("High"), 1);
    FullFrame(0.05f);
    ASSERT_NE(Ach().GetAwardPopup(), nullptr) << "made by the first tick";
    EXPECT_TRUE(Ach().GetAwardPopup()->IsDialog());
    EXPECT_TRUE(Ach().GetAwardPopup()->IsBackClosable());
    EXPECT_EQ(m_shown, (std::vector<std::string>{"High"}));
    EXPECT_TRUE(Ach().GetAwardPopup()->IsOpen());
    EXPECT_EQ(AwardWidget("achievement_header")->GetText(), "HIGH_H");

    // These ticks run without a frame in between and must leave the open pop-up alone, including
    // its texts.
    Ach().Tick(0.05f);
    Ach().Tick(0.05f);
    EXPECT_EQ(m_shown.size(), 1u) << "the second award waits while the pop-up is open";
    EXPECT_EQ(AwardWidget("achievement_header")->GetText(), "HIGH_H");

    // Closing the pop-up is what frees it for the next queued award. Low follows and leaves the
    // queue empty.
    ClickWidget(AwardWidget("achievement_close"));
    FullFrame(0.05f);
    FullFrame(0.05f);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"High", "Low"}));
    EXPECT_EQ(AwardWidget("Achievement_body")->GetText(), "LOW_B");
    EXPECT_TRUE(Ach().PopupQueue().empty());
}

TEST_F(AchievementsTickTest, TwoCallsInOneFrameDoNotOverwriteAPendingPopup) {
    Ach().Award(Record("Low"), 1);
    Ach().Award(Record("High"), 1);
    Ach().Tick(0.05f);
    // The pop-up is not open yet at this point, so a check for an open one would not be enough:
    // the pending request has to count too, or Low's texts would replace High's.
    Ach().Tick(0.05f);  // the open request is still queued in the popup manager
    Frame();
    EXPECT_EQ(m_shown, (std::vector<std::string>{"High"}));
    EXPECT_EQ(AwardWidget("achievement_header")->GetText(), "HIGH_H");
}

TEST_F(AchievementsTickTest, PausedOrOffPopupsShowNothing) {
    Ach().paused = true;
    // A pause holds back the showing, not the award: High stays queued and appears on the first
    // frame after the pause ends.
    Ach().Award(Record("High"), 1);
    FullFrame(0.05f);
    EXPECT_TRUE(m_shown.empty());
    EXPECT_NE(Ach().GetAwardPopup(), nullptr) << "the pop-up is made even while paused";
    Ach().paused = false;
    FullFrame(0.05f);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"High"}));
}

TEST_F(AchievementsTickTest, AMissingPopupFileSwitchesPopupsOff) {
    // The file has to go before the first Tick, since the pop-up is made only then. The relative
    // path works because the test runs inside its own working folder.
    ASSERT_EQ(std::remove("ui/achievement.ui"), 0);
    Ach().Award(Record("High"), 1);
    Ach().Tick(0.05f);
    EXPECT_FALSE(Ach().PopupsOn());
    EXPECT_TRUE(m_shown.empty());
    Ach().Award(Record("Low"), 1);
    // The one entry is High, queued before the failure was noticed. Low is still stored as
    // awarded, so losing the pop-up does not lose the award.
    EXPECT_EQ(Ach().PopupQueue().size(), 1u) << "no more pop-ups are queued";
    EXPECT_TRUE(Ach().IsAwarded("Low", 1));
}

TEST_F(AchievementsTickTest, AwardPopupTextsAndIconFollowTheAwardedLevel) {
    struct Case {
        const char* name;
        int32_t level;
        const char* header;
        const char* icon;
    };
    // The level suffix starts at level 2 and goes right after the base name, before the chosen
    // ending: medal at level 3 gives medal, then _3, then _gold. It follows the stored level, even
    // for Medal, which declares no Levels.
    const Case cases[] = {
        {"Cup", 1, "CUP_H", "cup"},
        {"Cup", 2, "CUP_H_2", "cup_2"},
        {"Medal", 1, "MEDAL_H", "medal_gold"},  // base + the second alternative
        {"Medal", 3, "MEDAL_H_3", "medal_3_gold"},
        {"Star", 1, "STAR_H", "star"},  // one alternative: the base alone once awarded
    };
    std::vector<std::string> icons;
    for (const Case& c : cases) icons.push_back(c.icon);
    // The icon is read back as the name of a sprite-set entry, so each expected name is registered
    // before the pop-up is filled.
    RegisterIcons(icons);
    Ach().CreateAwardPopup();
    ASSERT_NE(Ach().GetAwardPopup(), nullptr);
    for (const Case& c : cases) {
        // FillAwardPopup takes only the record and reads the level from the store, so the level
        // has to be set first.
        SetLevel(c.name, c.level);
        Ach().FillAwardPopup(Record(c.name));
        EXPECT_EQ(AwardWidget("achievement_header")->GetText(), c.header) << c.name << " " << c.level;
        EXPECT_EQ(Icon(AwardWidget("Achievement_icon")), c.icon) << c.name << " " << c.level;
    }
    SetLevel("Cup", 2);
    Ach().FillAwardPopup(Record("Cup"));
    EXPECT_EQ(AwardWidget("Achievement_body")->GetText(), "CUP_B_2");
}

// Adds a working audio manager with one known sound to the tick fixture. Audio and its manager are
// singletons that outlive a test, so TearDown undoes what SetUp did, in reverse order, before the
// base fixture goes away.
class AchievementsSoundTest : public AchievementsTickTest {
protected:
    void SetUp() override {
        AchievementsTickTest::SetUp();
        audio::Audio::Instance().Init("", false);
        // Stands in for the window's focus, so that the result does not depend on whether a real
        // window is active.
        Sound().SetFocusQuery([] { return true; });
        ASSERT_TRUE(Sound().Load(new testsupport::ListedAudioData({.sounds = {"fanfare"}}), true, false));
    }
    void TearDown() override {
        Sound().Unload();
        Sound().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        AchievementsTickTest::TearDown();
    }
    static audio::AudioManager& Sound() { return audio::AudioManager::Instance(); }
};

TEST_F(AchievementsSoundTest, AShownPopupPlaysTheRecordsSound) {
    Record("Low")->sound = "fanfare";
    Ach().Award(Record("High"), 1);  // no sound
    Ach().Award(Record("Low"), 1);
    FullFrame(0.05f);
    ASSERT_EQ(m_shown, (std::vector<std::string>{"High"}));
    // Low's sound waits in the queue with its award. Playing it at the moment of the award would
    // put it under High's pop-up.
    EXPECT_FALSE(Sound().HasSound("fanfare")) << "queued with the award it belongs to";
    ClickWidget(AwardWidget("achievement_close"));
    FullFrame(0.05f);
    ASSERT_EQ(m_shown, (std::vector<std::string>{"High", "Low"}));
    EXPECT_TRUE(Sound().HasSound("fanfare"));
}

}  // namespace
}  // namespace achtest
