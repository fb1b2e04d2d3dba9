// Lip sync: the threshold table, smoothing, the rule against flicker, and the level of the
// current voice-over.
#include <gtest/gtest.h>

#include "engine/audio/manager/audio_manager.h"
#include "engine/audio/voice/voice_lip_sync.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace audiotest {
namespace {

using audio::VoiceLipSync;

// Runs `seconds` of a steady level in 1/60 s frames; returns the last frame.
int32_t Hold(VoiceLipSync& sync, float level, float seconds) {
    int32_t frame = 0;
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) frame = sync.Update(1.0f / 60.0f, level);
    return frame;
}

TEST(VoiceLipSync, FewerThanTwoFramesMakeNoTable) {
    VoiceLipSync sync;
    EXPECT_FALSE(sync.Init(1));
    EXPECT_EQ(sync.Update(0.1f, 1.0f), 0);
    EXPECT_EQ(sync.GetFrameCount(), 0);
}

TEST(VoiceLipSync, DefaultTableHalvesTowardsTheQuietEnd) {
    VoiceLipSync sync;
    ASSERT_TRUE(sync.Init(5));
    const float expected[] = {0.025f, 0.16875f, 0.2875f, 0.525f, 1.0f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(sync.GetThreshold(i), expected[i]) << i;
    const float given[] = {0.1f, 0.5f, 0.9f};
    ASSERT_TRUE(sync.Init(3, given));
    EXPECT_FLOAT_EQ(sync.GetThreshold(1), 0.5f);
}

// The smoothing settles at half the level, so a steady loudness of 0.6 opens the mouth to
// frame 3 (0.2875 <= 0.3 < 0.525) and silence closes it again.
TEST(VoiceLipSync, ASteadyLevelSettlesOnItsFrameAndSilenceClosesTheMouth) {
    VoiceLipSync sync;
    sync.Init(5);
    EXPECT_EQ(Hold(sync, 0.6f, 2.0f), 3);
    EXPECT_NEAR(sync.GetSmoothedLevel(), 0.3f, 1e-3);
    EXPECT_EQ(Hold(sync, 0.0f, 1.0f), 0);
}

TEST(VoiceLipSync, TheMouthDoesNotTurnBackWithinHalfASecond) {
    VoiceLipSync sync;
    const float table[] = {0.1f, 0.2f, 0.3f, 0.4f};
    sync.Init(4, table);
    EXPECT_EQ(Hold(sync, 0.3f, 1.0f), 1);  // settles at 0.15: frame 1
    EXPECT_EQ(Hold(sync, 0.7f, 0.1f), 3);  // up to frame 3 within a few frames
    // Back down to frame 1 is refused until 0.5 s after the last step up.
    int32_t frame = 3;
    float waited = 0.0f;
    while (waited < 1.0f && frame == 3) {
        frame = sync.Update(1.0f / 60.0f, 0.3f);
        waited += 1.0f / 60.0f;
    }
    EXPECT_EQ(frame, 1);
    EXPECT_GT(waited, 0.35f);
    EXPECT_LT(waited, 0.5f);
    // Closing the mouth is never held back.
    VoiceLipSync closing;
    closing.Init(4, table);
    Hold(closing, 0.3f, 1.0f);
    EXPECT_EQ(Hold(closing, 0.7f, 0.1f), 3);
    EXPECT_EQ(closing.Update(1.0f / 60.0f, 0.0f), 0);
}

TEST(VoiceLipSync, UpdateIgnoresTheTimeStepOnTheFirstCall) {
    VoiceLipSync sync;
    sync.Init(5);
    EXPECT_EQ(sync.Update(0.0f, 0.0f), 0);
    EXPECT_EQ(sync.GetCurrentFrame(), 0);
}

class VoiceLevel : public AudioDeviceTest {
protected:
    void SetUp() override {
        WriteConstant("vo/hello.wav", 0.5f, 2 * kRate);
        InitDevice();
    }
    audio::AudioManager m_manager{*m_device};
};

TEST_F(VoiceLevel, TheCurrentVoiceOverDrivesTheMouthWhateverTheCaseOfItsName) {
    const uint32_t channel = m_device->PlayVoice("vo/hello.wav", 1.0f);
    audio::VoiceRecord record{"Hello", 7, true, false};
    EXPECT_EQ(m_manager.GetVoiceLevel(), 0.0f);
    m_manager.SetCurrentVoice(&record, channel);
    Mix(1024);
    EXPECT_NEAR(m_manager.GetVoiceLevel(), 0.5f, 1e-3);

    VoiceLipSync sync;
    sync.Init(5);
    int32_t frame = 0;
    for (int i = 0; i < 60; ++i) frame = sync.UpdateForVoice(1.0f / 60.0f, "HELLO", m_manager);
    EXPECT_EQ(frame, 2);  // smoothed 0.25: 0.16875 <= 0.25 < 0.2875
    VoiceLipSync other;
    other.Init(5);
    EXPECT_EQ(other.UpdateForVoice(0.5f, "goodbye", m_manager), 0);
    EXPECT_EQ(other.UpdateForVoice(0.5f, "", m_manager), 0);
}

TEST_F(VoiceLevel, SuspendingStopsTheVoiceButKeepsTheRecord) {
    const uint32_t channel = m_device->PlayVoice("vo/hello.wav", 1.0f);
    audio::VoiceRecord record{"hello", 7, true, false};
    m_manager.SetCurrentVoice(&record, channel);
    m_manager.SuspendVoice(&record);
    EXPECT_FALSE(m_device->IsChannelActive(channel));
    EXPECT_TRUE(record.suspended);
    EXPECT_EQ(record.name, "hello");
    EXPECT_EQ(record.companion, 7);
    EXPECT_EQ(m_manager.GetVoiceLevel(), 0.0f);

    m_manager.StopVoiceRecord(&record);
    EXPECT_TRUE(record.name.empty());
    EXPECT_EQ(record.companion, 0);
    EXPECT_FALSE(record.suspended);
    EXPECT_EQ(m_manager.GetCurrentVoice(), nullptr);

    audio::VoiceRecord stranger{"other", 1, true, false};
    m_manager.SuspendVoice(&stranger);  // not the current one
    EXPECT_FALSE(stranger.suspended);
}

}  // namespace
}  // namespace audiotest
