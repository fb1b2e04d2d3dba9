// The audio device's music and voice: streams, modules, cross-fades, positions, the voice
// stream, the duck fade, and the segment table.
#include <gtest/gtest.h>

#include "tests/engine/audio/audio_test_fixture.h"
#include "tests/support/log_capture.h"

namespace audiotest {
namespace {

class DeviceMusic : public AudioDeviceTest {
protected:
    void SetUp() override {
        WriteConstant("music/a.wav", 0.5f, 4 * kRate);
        WriteConstant("music/b.wav", 0.25f, 4 * kRate);
        InitDevice();
    }
};

TEST_F(DeviceMusic, MusicVolumeIsGainTimesSetting) {
    m_device->SetMusicVolume(80);
    const uint32_t channel = m_device->PlayMusic("music/a.wav", 0.5f, false);
    ASSERT_NE(channel, 0u);
    EXPECT_NEAR(VolumeOf(channel), 0.5f * 80 * 0.01f, 1e-5);
    m_device->SetMusicVolume(40);
    EXPECT_NEAR(VolumeOf(channel), 0.5f * 40 * 0.01f, 1e-5);
    m_device->SetChannelVolume(channel, 0.5f);
    EXPECT_NEAR(VolumeOf(channel), 0.5f * 40 * 0.5f * 0.01f, 1e-5);
    Mix(2048);  // a change while playing glides over one block
    std::vector<float> mix = Mix(1024);
    // The mix is interleaved stereo, so index 2 * 1000 is the left sample of frame 1000. The
    // file's level 0.5 times the channel volume 0.1 gives 0.05.
    EXPECT_NEAR(mix[2 * 1000], 0.5f * 0.1f, 1e-3);
}

TEST_F(DeviceMusic, PlayingTheSameNameAgainKeepsTheChannelIgnoringCase) {
    const uint32_t channel = m_device->PlayMusic("music/a.wav", 1.0f, false);
    Mix(4410);
    EXPECT_EQ(m_device->PlayMusic("MUSIC/A.WAV", 1.0f, false), channel);
    // 4410 frames at 44100 per second are 0.1 s; a restarted stream would be back at 0.
    EXPECT_NEAR(m_device->GetMusicPosition(), 0.1f, 1e-3);  // not restarted
    EXPECT_NE(m_device->PlayMusic("music/b.wav", 1.0f, false), channel);
    // Other music replaces the current one at once, so its channel has ended by the time PlayMusic
    // returns.
    EXPECT_FALSE(m_device->IsChannelActive(channel));
}

TEST_F(DeviceMusic, MusicVolumeAtTheMinimumStartsNothingAndKeepsTheCurrentMusic) {
    const uint32_t channel = m_device->PlayMusic("music/a.wav", 1.0f, false);
    m_device->SetMusicVolume(5);
    // A setting of 5 is already too quiet to start music. The refusal has to come before the
    // current music is touched, or a.wav would be lost with nothing in its place.
    EXPECT_EQ(m_device->PlayMusic("music/b.wav", 1.0f, false), 0u);
    EXPECT_EQ(m_device->GetMusicChannel(), channel);
    EXPECT_TRUE(m_device->IsChannelActive(channel));
}

TEST_F(DeviceMusic, CrossFadeFadesTheOldMusicOutAndTheNewIn) {
    m_device->SetMusicVolume(100);
    const uint32_t first = m_device->PlayMusic("music/a.wav", 1.0f, false);
    // The two times are separate: the old music takes 2 s to fade out, the new one 1 s to fade in.
    const uint32_t second = m_device->CrossFadeMusic("music/b.wav", 2.0f, 1.0f, 1.0f, false);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(m_device->GetOldMusicChannel(), first);
    EXPECT_NEAR(VolumeOf(second), 0.0f, 1e-5);  // starts silent
    m_device->Update(0.5f);
    // After 0.5 s the old channel is at 1 - 0.5 / 2 = 0.75 and the new one at 0.5 / 1 = 0.5.
    EXPECT_NEAR(VolumeOf(first), 0.75f, 1e-4);
    EXPECT_NEAR(VolumeOf(second), 0.5f, 1e-4);
    m_device->Update(0.6f);
    EXPECT_NEAR(VolumeOf(second), 1.0f, 1e-4);  // fade-in done
    // 1.1 s have passed in all, so the old channel stands at 1 - 1.1 / 2 = 0.45. The new one
    // passed its 1 s and is held at 1.0 instead of rising further.
    EXPECT_NEAR(VolumeOf(first), 0.45f, 1e-4);
    m_device->Update(1.0f);
    EXPECT_EQ(m_device->GetOldMusicChannel(), 0u);
    EXPECT_FALSE(m_device->IsChannelActive(first));
    // The old stream was freed, not only stopped.
    mixer::ChannelInfo info;
    // A channel that was merely stopped could still be queried, so the failing lookup is what
    // proves the release.
    EXPECT_FALSE(m_device->GetMixer().ChannelGetInfo(first, info));
}

TEST_F(DeviceMusic, CrossFadeWithoutFadeOutReplacesTheMusicAtFullVolume) {
    m_device->SetMusicVolume(100);
    const uint32_t first = m_device->PlayMusic("music/a.wav", 1.0f, false);
    // With a fade-out time of 0 the 2 s fade-in is ignored too: the old music stops and the new
    // one begins at full volume, with no old channel kept.
    const uint32_t second = m_device->CrossFadeMusic("music/b.wav", 0.0f, 2.0f, 1.0f, false);
    EXPECT_FALSE(m_device->IsChannelActive(first));
    EXPECT_EQ(m_device->GetOldMusicChannel(), 0u);
    EXPECT_NEAR(VolumeOf(second), 1.0f, 1e-5);
}

TEST_F(DeviceMusic, ANewCrossFadeStopsAStillFadingOldChannel) {
    WriteConstant("music/c.wav", 0.1f, kRate);
    const uint32_t first = m_device->PlayMusic("music/a.wav", 1.0f, false);
    const uint32_t second = m_device->CrossFadeMusic("music/b.wav", 2.0f, 2.0f, 1.0f, false);
    m_device->Update(0.5f);
    // There is room for one fading channel only. The first music, 0.5 s into its 2 s fade, is cut
    // off so that the second can take its place as the old channel.
    m_device->CrossFadeMusic("music/c.wav", 2.0f, 2.0f, 1.0f, false);
    EXPECT_FALSE(m_device->IsChannelActive(first));
    EXPECT_EQ(m_device->GetOldMusicChannel(), second);
    EXPECT_TRUE(m_device->IsChannelActive(second));
}

TEST_F(DeviceMusic, CrossFadeToThePlayingMusicKeepsIt) {
    const uint32_t first = m_device->PlayMusic("music/a.wav", 1.0f, false);
    // The name is compared without regard to case, as in PlayMusic. A match returns the current
    // channel and starts no fade, so there is no old channel either.
    EXPECT_EQ(m_device->CrossFadeMusic("Music/A.wav", 2.0f, 2.0f, 1.0f, false), first);
    EXPECT_EQ(m_device->GetOldMusicChannel(), 0u);
}

TEST_F(DeviceMusic, MusicPositionsInBytesAndSecondsRoundTrip) {
    m_device->PlayMusic("music/a.wav", 1.0f, false);
    EXPECT_NEAR(m_device->GetMusicLength(), 4.0f, 1e-4);
    Mix(10000);
    // Byte positions count source data: 10000 mixed frames of 2 bytes each are 20000 bytes.
    EXPECT_EQ(m_device->GetMusicPositionBytes(), 20000);  // 16-bit mono
    m_device->SetMusicPositionBytes(4000);
    EXPECT_EQ(m_device->GetMusicPositionBytes(), 4000);
    m_device->SetMusicPosition(1.5f);
    EXPECT_NEAR(m_device->GetMusicPosition(), 1.5f, 1e-4);
    m_device->SetMusicPosition(99.0f);  // clamped to the length
    EXPECT_NEAR(m_device->GetMusicPosition(), 4.0f, 1e-4);
}

TEST_F(DeviceMusic, LoopingMusicStreamRunsPastItsEnd) {
    WriteConstant("music/short.wav", 0.5f, 1000);
    const uint32_t once = m_device->PlayMusic("music/short.wav", 1.0f, false);
    // 3000 frames run well past the 1000 that the file holds, so a stream that does not loop has
    // ended.
    Mix(3000);
    EXPECT_FALSE(m_device->IsChannelActive(once));
    EXPECT_EQ(m_device->GetMusicChannel(), once);  // an ended stream keeps its handle
    // Music is cleared first, so that the next call, which has the same name, starts a new stream
    // with the loop flag set.
    m_device->StopMusic();
    const uint32_t looped = m_device->PlayMusic("music/short.wav", 1.0f, true);
    Mix(3000);
    EXPECT_TRUE(m_device->IsChannelActive(looped));
}

TEST_F(DeviceMusic, MissingMusicFileLogsAndLeavesNoMusic) {
    testsupport::LogCapture log;
    EXPECT_EQ(m_device->PlayMusic("music/none.ogg", 1.0f, false), 0u);
    // One name has a stream format's extension and the other a tracker module's. Both must fail
    // alike, with one log line each and a zero handle.
    EXPECT_EQ(m_device->PlayMusic("music/none.xm", 1.0f, false), 0u);
    EXPECT_EQ(log.Count("Unable to play music"), 2);
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);
}

TEST_F(DeviceMusic, TrackerModulesPlayThroughTheDevice) {
    WriteFile("music/tune.mod", MakeModule());
    testsupport::LogCapture log;
    const uint32_t channel = m_device->PlayMusic("music/tune.mod", 1.0f, false);
    ASSERT_NE(channel, 0u);
    EXPECT_TRUE(log.Contains("Playing music music/tune.mod"));
    // A module has no constant level to compare with, so the test only asks that something audible
    // comes out.
    EXPECT_GT(PeakLeft(Mix(4096)), 0.01f);
    EXPECT_NEAR(m_device->GetMusicLength(), 1.92f, 0.05f);
    // A module replaced by other music is freed.
    m_device->PlayMusic("music/a.wav", 1.0f, false);
    mixer::ChannelInfo info;
    // The mixer no longer knows the handle, which shows the module was freed and not just stopped.
    EXPECT_FALSE(m_device->GetMixer().ChannelGetInfo(channel, info));
}

TEST_F(DeviceMusic, MusicSampleLoopsWhenAsked) {
    WriteConstant("music/short.wav", 0.5f, 1000);
    const uint32_t id = m_device->GetSample("music/short.wav", false);
    m_device->SetMusicVolume(100);
    const uint32_t channel = m_device->PlayMusicSample(id, 0.5f, true);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(m_device->GetMusicChannel(), channel);
    // Music started from a sample id has no file name to report, so callers can't recognise it by
    // name.
    EXPECT_TRUE(m_device->GetMusicName().empty());
    EXPECT_NEAR(VolumeOf(channel), 0.5f, 1e-5);
    Mix(3000);
    EXPECT_TRUE(m_device->IsChannelActive(channel));
}

TEST_F(DeviceMusic, VoiceStreamPlaysAtItsVolumeAndIsReleasedAfterItEnds) {
    WriteConstant("vo/hello.wav", 0.5f, 2000);
    m_device->SetVoiceVolume(60);
    const uint32_t voice = m_device->PlayVoice("vo/hello.wav", 0.5f);
    ASSERT_NE(voice, 0u);
    // Voice has its own setting: 0.5 * 60 * 0.01 = 0.3.
    EXPECT_NEAR(VolumeOf(voice), 0.3f, 1e-5);
    // Asking for the voice that is already playing returns its channel, again ignoring case.
    EXPECT_EQ(m_device->PlayVoice("VO/Hello.wav", 1.0f), voice);
    Mix(3000);
    // Mixing past the end does not clear the handle. Update does that, and a step of zero seconds
    // is enough, while the name stays readable afterwards.
    EXPECT_EQ(m_device->GetVoiceChannel(), voice);
    m_device->Update(0.0f);
    EXPECT_EQ(m_device->GetVoiceChannel(), 0u);
    EXPECT_EQ(m_device->GetVoiceName(), "vo/hello.wav");
    m_device->SetVoiceVolume(5);
    EXPECT_EQ(m_device->PlayVoice("vo/hello.wav", 1.0f), 0u);
}

TEST_F(DeviceMusic, DuckFadesTheMusicDownAndBackOverOneSecond) {
    m_device->SetMusicVolume(80);
    m_device->DuckMusic(true);
    // The music counts as muted as soon as the duck begins, before the volume has moved.
    EXPECT_TRUE(m_device->IsMusicMuted());
    m_device->Update(0.5f);
    // Halfway through the one-second fade, 80 has dropped to 40. The cast drops any fraction left
    // by the float steps.
    EXPECT_EQ(static_cast<int>(m_device->GetMusicVolume()), 40);
    m_device->Update(0.6f);
    EXPECT_EQ(m_device->GetMusicVolume(), 0.0f);
    m_device->DuckMusic(false);
    m_device->Update(0.5f);
    EXPECT_EQ(static_cast<int>(m_device->GetMusicVolume()), 40);
    m_device->Update(0.6f);
    // The exact comparison needs the fade to land on the old setting itself, even though 1.1 s
    // overshoots its end.
    EXPECT_EQ(m_device->GetMusicVolume(), 80.0f);
    EXPECT_FALSE(m_device->IsMusicMuted());
}

TEST_F(DeviceMusic, ChangingTheMusicVolumeDuringADuckStopsTheFade) {
    m_device->SetMusicVolume(80);
    m_device->DuckMusic(true);
    m_device->Update(0.5f);
    m_device->SetMusicVolume(65);
    m_device->Update(0.1f);
    m_device->Update(1.0f);
    // The updates after the change add up to 1.1 s, enough to finish a fade that was still
    // running. The volume staying at 65 shows that it was dropped.
    EXPECT_EQ(m_device->GetMusicVolume(), 65.0f);
}

// A duck undone while it still fades leaves the music unmuted, and it can be ducked again.
TEST_F(DeviceMusic, ADuckTurnedRoundHalfwayCanBeDuckedAgain) {
    m_device->SetMusicVolume(80);
    m_device->DuckMusic(true);
    m_device->Update(0.5f);
    m_device->DuckMusic(false);
    m_device->Update(1.1f);
    // The volume returns to 80, the setting before the duck, and not to the 40 it had reached when
    // the duck was undone.
    EXPECT_EQ(m_device->GetMusicVolume(), 80.0f);
    EXPECT_FALSE(m_device->IsMusicMuted());
    m_device->DuckMusic(true);
    m_device->Update(1.1f);
    EXPECT_EQ(m_device->GetMusicVolume(), 0.0f);
}

TEST_F(DeviceMusic, MutedBelowOnePercentAndNothingToDuckThere) {
    m_device->SetMusicVolume(0);
    EXPECT_TRUE(m_device->IsMusicMuted());
    m_device->DuckMusic(true);
    // A duck asked for at volume 0 must leave no mute behind: at 1 percent the music already
    // counts as unmuted.
    m_device->SetMusicVolume(1);
    EXPECT_FALSE(m_device->IsMusicMuted());
}

TEST_F(DeviceMusic, ShutdownStopsTheMusicAndClosesTheDevice) {
    // A sample is loaded beforehand, so that the lookup after Shutdown shows the device forgot its
    // samples as well as its music.
    const uint32_t id = m_device->GetSample("music/b.wav", false);
    ASSERT_NE(id, 0u);
    m_device->PlayMusic("music/a.wav", 1.0f, false);
    m_device->Shutdown();
    EXPECT_FALSE(m_device->IsInitialised());
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);
    EXPECT_EQ(m_device->FindSample(id), nullptr);
}

TEST_F(DeviceMusic, FreedSamplesLoadAgainOnTheirNextPlay) {
    const uint32_t id = m_device->GetSample("music/b.wav", false);
    const uint32_t playing = m_device->PlaySample(id, 1.0f);
    m_device->FreeSamples();
    EXPECT_NE(HandleOf(id), 0u);  // a playing sample stays
    // The channel has to be stopped first, since FreeSamples passes over samples that are still in
    // use.
    m_device->StopChannel(playing);
    m_device->FreeSamples();
    EXPECT_EQ(HandleOf(id), 0u);
    // The id outlives the freed data: playing it loads the file again under the same id and gives
    // it a new handle.
    EXPECT_NE(m_device->PlaySample(id, 1.0f), 0u);
    EXPECT_NE(HandleOf(id), 0u);
    // Length is in bytes: 4 s of 16-bit mono frames.
    EXPECT_EQ(m_device->GetSampleLength(id), static_cast<int32_t>(4 * kRate * 2));
}

}  // namespace
}  // namespace audiotest
