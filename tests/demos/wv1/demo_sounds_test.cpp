// The demo's own sound data, decoded and played through the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/bank/audio_set.h"
#include "engine/audio/device/bass_audio.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"

namespace audiotest {
namespace {

// Starts the demo's named sounds on an audio device loaded from the demo's own bank, then mixes a
// block of output by hand and measures its peak to show that something audible came out. The
// fixture makes the demo's data folder the working folder, so the bank's relative path resolves
// there. The device is built for manual output, so each test follows the same order: Init, look
// up, play, then Mix and measure.
class DemoSounds : public ::testing::Test {
protected:
    scripttest::WorkingFolder m_folder{WV_DEMO_DATA_DIR};
    audio::BassAudio m_device{mixer::Output::Manual};
};

TEST_F(DemoSounds, BankSegmentsAndThemeLoadAndPlay) {
    ASSERT_TRUE(m_folder.Ok());
    // Starts before Init, so that messages written while the bank loads are caught too.
    testsupport::LogCapture log;
    m_device.Init("sounds/soundbank.lua", false);
    ASSERT_TRUE(m_device.IsInitialised());
    for (const char* trouble : {"Unable", "SFX:", "[BASS]"}) EXPECT_FALSE(log.Contains(trouble)) << log.Text();
    audio::AudioSet* bank = m_device.GetSoundBanks();
    ASSERT_NE(bank, nullptr);
    EXPECT_NE(bank->Find("button_press")->variants[0].sampleId, 0u);  // preloaded
    EXPECT_NE(m_device.PlaySound("button_press", 1.0f, 0.0f), 0u);
    EXPECT_NE(m_device.PlaySound("button_over", 1.0f, 0.0f), 0u);

    const audio::MusicSegments* theme = m_device.FindSegment("theme_main");
    ASSERT_NE(theme, nullptr);
    const uint32_t music = m_device.PlayMusic(theme->File, 1.0f, true);
    ASSERT_NE(music, 0u);
    EXPECT_NEAR(m_device.GetMusicLength(), 8.0f, 0.05f);
    // Room for 8192 frames of two channels, 16384 floats; Mix is given the count in frames.
    std::vector<float> out(2 * 8192);
    ASSERT_TRUE(m_device.GetMixer().Mix(out.data(), 8192));
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    // The lower bound rules out silence, the upper one a mix beyond full scale although two
    // effects and the music sound together.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

// The settings panel's volume tests, the award pop-up's fanfare, the chime of a bought
// upgrade or a chosen product and the settings page's click are bank effects that decode
// and sound.
TEST_F(DemoSounds, TestSoundsAndTheFanfarePlay) {
    ASSERT_TRUE(m_folder.Ok());
    testsupport::LogCapture log;
    m_device.Init("sounds/soundbank.lua", false);
    ASSERT_TRUE(m_device.IsInitialised());
    audio::AudioSet* bank = m_device.GetSoundBanks();
    ASSERT_NE(bank, nullptr);
    for (const char* name : {"sound_test", "vo_test", "achievement", "product_upgrade", "ui_click"}) {
        SCOPED_TRACE(name);
        // Fatal, so the test ends at the first missing name, which the trace reports.
        ASSERT_NE(bank->Find(name), nullptr);
        EXPECT_NE(m_device.PlaySound(name, 1.0f, 0.0f), 0u);
    }
    // Checked after the loop, so trouble while playing counts as well as trouble while loading.
    for (const char* trouble : {"Unable", "SFX:", "[BASS]"}) EXPECT_FALSE(log.Contains(trouble)) << log.Text();
    std::vector<float> out(2 * 8192);
    ASSERT_TRUE(m_device.GetMixer().Mix(out.data(), 8192));
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

}  // namespace
}  // namespace audiotest
