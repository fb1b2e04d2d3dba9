// The credits screen's sting and music on the real audio manager and device (the test
// driver's silent output): with a sting the credits music is selected at once but starts only
// when the sting has ended; without one it starts on entering. A later reading without AUDIO
// keeps the names of the one before.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/engine/gameflow/credits/credit_test_support.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/wait_until.h"

namespace credittest {
namespace {

class CreditAudioTest : public CreditStateTest {
protected:
    void SetUp() override {
        CreditStateTest::SetUp();
        WriteFile("sounds/menu.wav", testsupport::QuietWav(4.0f));
        WriteFile("sounds/rolling.wav", testsupport::QuietWav(4.0f));
        WriteFile("sounds/fanfare.wav", testsupport::QuietWav(0.2f));
        audio::Audio& device = audio::Audio::Instance();
        device.Init("", false);
        m_volume = static_cast<int32_t>(device.GetMusicVolume());
        device.SetMusicVolume(100);
        Manager().SetFocusQuery([] { return true; });
        ASSERT_TRUE(Manager().Load(new testsupport::ListedAudioData({.musicSets = {"menu", "rolling"}, .stings = {"fanfare"}}), true, false));
        WriteCreditsPanel(2);
    }
    void TearDown() override {
        Manager().Unload();
        Manager().SetFocusQuery(nullptr);
        audio::Audio& device = audio::Audio::Instance();
        device.SetMusicVolume(m_volume);
        device.Free();
        CreditStateTest::TearDown();
    }

    static audio::AudioManager& Manager() { return audio::AudioManager::Instance(); }
    static std::string MusicFile() { return audio::Audio::Instance().GetMusicName(); }

    // Frames (the audio manager ticked as the application does) until the music file is the
    // one named, or ten seconds of wall time: the output plays in real time. Answers the
    // music files seen, each once, in order.
    std::vector<std::string> RunUntilMusic(const std::string& file) {
        std::vector<std::string> seen{MusicFile()};
        testsupport::WaitUntil(
            [&] {
                if (MusicFile() == file) return true;
                Manager().Tick(Step());
                if (MusicFile() != seen.back()) seen.push_back(MusicFile());
                return false;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(10));
        return seen;
    }

private:
    int32_t m_volume = 70;
};

TEST_F(CreditAudioTest, TheMusicFollowsTheStingOnlyWhenTheStingHasEnded) {
    WriteCredits("CREDITS = { 'A' }\nAUDIO = { Sting = 'fanfare', Music = 'rolling' }\n");
    TestCredits* credits = EnterCredits();
    EXPECT_EQ(credits->GetStingName(), "fanfare");
    EXPECT_EQ(Manager().GetCurrentMusicSet(), 1) << "the credits music is selected";
    EXPECT_EQ(MusicFile(), "sounds/fanfare.wav") << "but the sting plays";
    EXPECT_EQ(RunUntilMusic("sounds/rolling.wav"),
              (std::vector<std::string>{"sounds/fanfare.wav", "sounds/rolling.wav"}));
    EXPECT_TRUE(Manager().IsMusicPlaying());
}

TEST_F(CreditAudioTest, WithoutAStingTheMusicStartsOnEnteringAndAReadingWithoutAudioKeepsTheLastNames) {
    WriteCredits("CREDITS = { 'A' }\nAUDIO = { Music = 'rolling' }\n");
    EnterCredits();
    EXPECT_EQ(MusicFile(), "sounds/rolling.wav");
    EXPECT_TRUE(Manager().IsMusicPlaying());

    Manager().SetMusic("menu", true);
    ClickReturn(*m_credits);
    Step();
    ASSERT_EQ(Flow().GetCurrent(), Menu());
    WriteCredits("CREDITS = { 'A' }\n");
    Flow().TransitionToState("credits", 0.0f);
    Step();
    ASSERT_EQ(Flow().GetCurrent(), m_credits);
    EXPECT_EQ(MusicFile(), "sounds/rolling.wav") << "the names of the last reading are kept";
}

}  // namespace
}  // namespace credittest
