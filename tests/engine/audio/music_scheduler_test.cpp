// The music scheduler: start music, set selection, the next set after an end, stings with
// and without a saved position, the music map, preloaded music.
#include <gtest/gtest.h>

#include "engine/audio/manager/audio_manager.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace audiotest {
namespace {

using audio::AudioManager;

// Runs the music side of the audio manager on short files and watches which file the device ends
// up playing. Tick makes the decisions: it starts a set that is waiting, looks for the end of the
// current music and brings the set back after a sting. Run supplies the time in steps of a quarter
// second, each a Tick, a device update and a mix, so anything that ends in one step is seen by a
// Tick in a later one. Set and sting names become paths under sounds, or under ce_sounds when the
// file is found only there.
class MusicScheduler : public AudioDeviceTest {
protected:
    void SetUp() override {
        WriteConstant("sounds/calm.wav", 0.5f, 4 * kRate);
        WriteConstant("sounds/busy.wav", 0.25f, 4 * kRate);
        WriteConstant("sounds/short.wav", 0.5f, kRate / 2);
        WriteConstant("sounds/fanfare.wav", 0.5f, kRate / 2);
        WriteConstant("ce_sounds/bonus.wav", 0.5f, kRate);
        m_data = new ListAudioData();
        m_data->musicSets = {"calm", "busy", "short", "bonus"};
        m_data->stings = {"fanfare"};
        // Runs parallel to stings: true means the music's position is saved before the sting and
        // restored after it.
        m_data->pausingStings = {true};
    }

    void Load(bool startMusic = true) { ASSERT_TRUE(m_manager.Load(m_data, true, startMusic)); }
    // Ticks, updates and mixes the seconds in frames of 0.25 s.
    void Run(float seconds) {
        // The small margin keeps float error from adding a step: 0.75 s gives exactly three,
        // starting at 0, 0.25 and 0.5.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f) {
            m_manager.Tick(0.25f);
            m_device->Update(0.25f);
            Mix(kRate / 4);
        }
    }

    ListAudioData* m_data = nullptr;
    AudioManager m_manager{*m_device};
};

TEST_F(MusicScheduler, LoadStartsTheStartSet) {
    // The start set is an index into musicSets, so 1 selects busy.
    m_data->startSet = 1;
    Load();
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), 1);
    EXPECT_EQ(m_manager.GetPlayCounter(), 1);
    EXPECT_TRUE(m_manager.IsMusicPlaying());
    EXPECT_EQ(m_device->GetMusicName(), "sounds/busy.wav");
}

TEST_F(MusicScheduler, WithoutStartMusicNothingPlays) {
    Load(false);
    Run(2.0f);
    EXPECT_FALSE(m_manager.IsMusicPlaying());
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);
}

TEST_F(MusicScheduler, MusicFoundOnlyUnderTheCeFolderPlaysThatFile) {
    Load(false);
    EXPECT_EQ(m_manager.GetMusicPath("bonus"), "ce_sounds/bonus.wav");
    EXPECT_EQ(m_manager.GetMusicPath("calm"), "sounds/calm.wav");
    // A name found in neither folder still gets the path under sounds instead of an empty one.
    EXPECT_EQ(m_manager.GetMusicPath("unheard"), "sounds/unheard.wav");
    m_manager.SetMusic("BONUS", true);
    EXPECT_EQ(m_device->GetMusicName(), "ce_sounds/bonus.wav");
    EXPECT_TRUE(m_manager.IsMusicPlaying());
}

TEST_F(MusicScheduler, SelectingTheCurrentSetAgainChangesNothing) {
    Load();
    const uint32_t channel = m_manager.GetMusicChannel();
    Run(0.5f);
    m_manager.SetMusic("calm", true);
    // Same channel and a position of 0.5 s after two steps: the call neither restarted nor
    // replaced the stream.
    EXPECT_EQ(m_manager.GetMusicChannel(), channel);
    EXPECT_NEAR(m_device->GetMusicPosition(), 0.5f, 1e-3);
}

TEST_F(MusicScheduler, AQuietMusicVolumeSelectsTheSetButStartsItOnlyOnceAudible) {
    Load(false);
    m_device->SetMusicVolume(4);
    m_manager.SetMusic("busy", true);
    // The choice is remembered although nothing can start at volume 4. That is what lets a later
    // Tick begin it without another call.
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), 1);
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);
    Run(2.0f);
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);
    m_device->SetMusicVolume(50);
    // One step is enough, since its Tick finds a chosen set, no music and a volume that is now
    // audible.
    Run(0.25f);
    EXPECT_TRUE(m_manager.IsMusicPlaying());
    EXPECT_EQ(m_device->GetMusicName(), "sounds/busy.wav");
}

TEST_F(MusicScheduler, TheNextSetStartsAfterTheEndAndTheDataMayChooseIt) {
    m_data->startSet = 2;  // half a second long
    m_data->nextSet = 1;
    Load();
    const uint32_t first = m_manager.GetMusicChannel();
    Run(0.75f);  // ended, but the end is looked for only after 1 s
    EXPECT_EQ(m_manager.GetMusicChannel(), first);
    // The fourth step brings the time to 1 s. Its Tick finds the half-second set over and starts
    // the next one straight away, which raises the play counter to 2.
    Run(0.25f);
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), 1);
    EXPECT_EQ(m_manager.GetPlayCounter(), 2);
    EXPECT_EQ(m_device->GetMusicName(), "sounds/busy.wav");
    EXPECT_TRUE(m_manager.IsMusicPlaying());
}

TEST_F(MusicScheduler, APausingStingResumesTheMusicWhereItWas) {
    Load();
    // Four steps mix 44100 frames, so the position saved by the sting is 88200 bytes.
    Run(1.0f);  // exactly one second of "calm"
    m_manager.PlaySting("fanfare");
    EXPECT_EQ(m_device->GetMusicName(), "sounds/fanfare.wav");
    Run(0.75f);
    EXPECT_EQ(m_data->resumeCalls, 0);
    Run(0.25f);  // the sting has ended
    EXPECT_EQ(m_data->resumeCalls, 1);
    // The Tick that finds the sting over only reports the resume; the device still names the sting
    // until the following Tick.
    EXPECT_EQ(m_device->GetMusicName(), "sounds/fanfare.wav");
    // A bare Tick is used here because a mix would move the stream on and spoil the exact position
    // compared below.
    m_manager.Tick(0.25f);  // the music returns on the next frame
    EXPECT_EQ(m_device->GetMusicName(), "sounds/calm.wav");
    EXPECT_EQ(m_device->GetMusicPositionBytes(), static_cast<int32_t>(kRate * 2));
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), 0);
}

TEST_F(MusicScheduler, AStingWithoutSavedPositionStartsTheSetAgain) {
    m_data->pausingStings = {false};
    Load();
    Run(1.0f);
    m_manager.PlaySting("fanfare");
    Run(1.0f);
    m_manager.Tick(0.25f);
    EXPECT_EQ(m_device->GetMusicName(), "sounds/calm.wav");
    // With no position saved, the set starts from its beginning.
    EXPECT_EQ(m_device->GetMusicPositionBytes(), 0);
}

TEST_F(MusicScheduler, ResumeAndStopMusic) {
    Load();
    const uint32_t channel = m_manager.GetMusicChannel();
    m_manager.ResumeMusic(true);  // music is on: nothing
    EXPECT_EQ(m_manager.GetMusicChannel(), channel);
    m_manager.StopMusic();
    EXPECT_FALSE(m_manager.IsMusicEnabled());
    EXPECT_FALSE(m_device->IsChannelActive(channel));
    Run(2.0f);
    // StopMusic turns the scheduler off as well as the channel, otherwise one of these eight ticks
    // would start a set again.
    EXPECT_EQ(m_device->GetMusicChannel(), 0u);  // idle: no set starts
    m_manager.SetMusicIndex(1, false);
    m_manager.StopMusic();
    // With false the last chosen set comes back, here set 1; with true, further down, play returns
    // to set 0, the one Load began with.
    m_manager.ResumeMusic(false);
    EXPECT_EQ(m_device->GetMusicName(), "sounds/busy.wav");
    m_manager.StopMusic();
    m_manager.ResumeMusic(true);
    EXPECT_EQ(m_device->GetMusicName(), "sounds/calm.wav");
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), 0);
}

TEST_F(MusicScheduler, AfterUnloadAndLoadTheSetChosenBeforeStartsAgain) {
    Load(false);
    m_manager.SetMusic("calm", true);
    ASSERT_TRUE(m_manager.IsMusicPlaying());
    m_manager.Unload();
    // The device is stopped separately, so that the music found playing at the end can only come
    // from the new SetMusic call.
    m_device->StopMusic();
    // -1 means that no set is current. If the old index 0 survived, asking for calm after the
    // reload would look like choosing the current set again and do nothing.
    EXPECT_EQ(m_manager.GetCurrentMusicSet(), -1);
    EXPECT_FALSE(m_manager.IsMusicEnabled());

    // The content comes again, as after the game's reload: the same set is not the current
    // one any more and plays when asked for.
    m_data = new ListAudioData();
    m_data->musicSets = {"calm", "busy"};
    Load(false);
    m_manager.SetMusic("calm", true);
    EXPECT_TRUE(m_manager.IsMusicPlaying());
    EXPECT_EQ(m_device->GetMusicName(), "sounds/calm.wav");
}

TEST_F(MusicScheduler, PreloadedMusicPlaysFromSamples) {
    m_data->preloadMusic = true;
    Load();
    mixer::ChannelInfo info;
    ASSERT_TRUE(m_device->GetMixer().ChannelGetInfo(m_manager.GetMusicChannel(), info));
    // The mixer tells a preloaded sample from a file stream by the channel's kind; stings have to
    // follow the same route as the sets.
    EXPECT_EQ(info.kind, mixer::ChannelKind::Sample);
    m_manager.PlaySting("fanfare");
    ASSERT_TRUE(m_device->GetMixer().ChannelGetInfo(m_manager.GetMusicChannel(), info));
    EXPECT_EQ(info.kind, mixer::ChannelKind::Sample);
}

}  // namespace
}  // namespace audiotest
