// The page's sound on the real audio device (the test driver's silent output): it plays
// once, when the fade-in ends or after the page's own delay, and stops with its page.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/audio.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/gameflow/boot_test_support.h"

namespace boottest {
namespace {

using testsupport::QuietWav;

class BootSoundTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Gfx().AddPicture("logo.png", 200, 100);
        WriteFile("sounds/boot.wav", QuietWav(4.0f));
        audio::Audio& device = audio::Audio::Instance();
        device.Init("", false);
        m_volume = static_cast<int32_t>(device.GetSoundVolume());
        device.SetSoundVolume(100);
    }
    void TearDown() override {
        audio::Audio& device = audio::Audio::Instance();
        device.SetSoundVolume(m_volume);
        device.Free();
        BootTest::TearDown();
    }

private:
    int32_t m_volume = 70;
};

TEST_F(BootSoundTest, TheSoundPlaysOnceWhenTheFadeInEndsOrAfterItsOwnDelay) {
    ASSERT_TRUE(audio::Audio::Instance().IsInitialised());
    struct Case {
        const char* keys;
        int32_t frame;  // the frame that starts the sound
    };
    const Case cases[] = {
        {"", 17},               // the end of the 1 s fade-in
        {"FadeIn = 0.25,", 5},  // the end of a shorter fade-in
        {"SoundTime = 0,", 1},  // the first tick
        {"SoundTime = 0.5,", 9},
        {"SoundTime = 1.5, FadeIn = 0.25,", 25},  // during the fade-out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto boot = Boot(std::string("Pages = { { Image = 'logo.png', ") + c.keys +
                         " Sound = 'sounds/boot.wav' }, { Image = 'logo.png' } }");
        Frames(*boot, c.frame - 1);
        if (c.frame > 1) {
            EXPECT_EQ(boot->GetCurrentPage()->GetSoundChannel(), 0u) << "not before its time";
        }
        Frame(*boot);
        const uint32_t channel = boot->GetCurrentPage()->GetSoundChannel();
        ASSERT_NE(channel, 0u);
        EXPECT_TRUE(audio::Audio::Instance().IsChannelActive(channel));

        Frames(*boot, 3);
        EXPECT_EQ(boot->GetCurrentPage()->GetSoundChannel(), channel) << "played once";
        while (boot->GetCurrentIndex() == 0) Frame(*boot);
        EXPECT_FALSE(audio::Audio::Instance().IsChannelActive(channel)) << "the page's end stops its sound";
        EXPECT_EQ(boot->GetCurrentPage()->GetSoundChannel(), 0u) << "the next page has no sound";
    }
}

TEST_F(BootSoundTest, APageWithoutSoundOrEndingBeforeItsDelayPlaysNothing) {
    auto boot = Boot(R"(
        Pages = {
            { Image = 'logo.png', FadeIn = 0.25, StayTime = 0.25, FadeOut = 0.25, SoundTime = 5, Sound = 'sounds/boot.wav' },
            { Image = 'logo.png', FadeIn = 0.25, StayTime = 0.25, FadeOut = 0.25 },
        }
    )");
    while (!boot->IsDone()) {
        Frame(*boot);
        if (boot->GetCurrentPage()) {
            EXPECT_EQ(boot->GetCurrentPage()->GetSoundChannel(), 0u);
        }
    }
}

}  // namespace
}  // namespace boottest
