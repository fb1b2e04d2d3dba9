// The audio manager's sounds and loops: merged requests, unique, interrupt and cool-down
// rules, reference-counted loops, focus and pause, loading and the voice-over catalogue.
#include <gtest/gtest.h>

#include "engine/audio/bank/audio_set.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/engine/audio/audio_test_fixture.h"
#include "tests/support/log_capture.h"

namespace audiotest {
namespace {

using audio::AudioManager;

// Puts the audio manager on top of a real device and mixer and checks which requests turn into
// channels. A sound is asked for by name or index; unless it is immediate it waits until Tick,
// where the requests of one frame become a single play, subject to the unique, interrupt and
// cool-down rules. Loops are kept alive by Tick for as long as somebody wants them. The sounds are
// 40000 frames, about 0.9 s, or 400 frames long, so the step lengths in the tests decide whether a
// play is still running. LoadManager has to come before any request, because the manager has no
// content until then.
class Manager : public AudioDeviceTest {
protected:
    void SetUp() override {
        WriteConstant("sounds/tick.wav", 0.5f, 40000);     // played by path
        WriteConstant("sounds/blip.wav", 0.5f, 400);       // a short loop sound
        for (const char* file : {"one.wav", "two.wav", "three.wav"}) {
            WriteConstant(std::string("sounds/") + file, 0.5f, 40000);
        }
        // The three rows named coins form one bank entry whose variants are told apart by Level;
        // blip has a single variant.
        WriteFile("sounds/soundbank.lua", R"(SoundBank = {
            { Name = "coins", Filename = "sounds/one.wav", Level = 1 },
            { Name = "coins", Filename = "sounds/two.wav", Level = 2 },
            { Name = "coins", Filename = "sounds/three.wav", Level = 3 },
            { Name = "blip", Filename = "sounds/blip.wav" },
        })");
        m_data = new ListAudioData();
        // Names outside the sound bank play as file paths.
        m_data->sounds = {"sounds/tick.wav", "coins", "sounds/two.wav", "sounds/one.wav"};
        // These flags run parallel to the sounds list, so index 2, sounds/two.wav, is the unique
        // one and index 3, sounds/one.wav, the interrupting one.
        m_data->uniqueSounds = {false, false, true, false};
        m_data->interruptSounds = {false, false, false, true};
        // One loop is named by its bank entry and the other by its path, since loops accept both.
        m_data->loops = {"blip", "sounds/tick.wav"};
    }

    void LoadManager() { ASSERT_TRUE(m_manager.Load(m_data, true, false)); }
    // The channels that exist of the sample a path loaded.
    size_t PlaysOf(const std::string& path) { return ChannelCountOf(m_device->GetSample(path, false)); }
    // One frame: the manager's tick, the device's update and a mixed block.
    void Frame(float dt = 1.0f / 60.0f) {
        // Tick comes first so that a sound it starts is heard in the same frame's block. A sound
        // that ends during Mix is therefore noticed by the Tick of the next frame.
        m_manager.Tick(dt);
        m_device->Update(dt);
        Mix(static_cast<uint32_t>(dt * kRate));
    }

    ListAudioData* m_data = nullptr;  // owned by the manager once loaded
    AudioManager m_manager{*m_device};
};

TEST_F(Manager, RequestsOfOneFrameMergeIntoOnePlayAtTheLargestVolumeWithTheCountAsLevel) {
    LoadManager();
    m_device->SetSoundVolume(100);
    m_manager.RequestSound(0, false, 0.3f);
    m_manager.RequestSound(0, false, 0.9f);
    m_manager.RequestSound(0, false, 0.5f);
    // Requests that are not immediate only wait: no channel exists before Tick, yet HasSound
    // already reports the sound.
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 0u);
    EXPECT_TRUE(m_manager.HasSound("sounds/tick.wav"));
    m_manager.Tick(0.01f);
    const uint32_t id = m_device->GetSample("sounds/tick.wav", false);
    ASSERT_EQ(ChannelCountOf(id), 1u);
    const uint32_t channel = m_device->GetMixer().SampleGetChannels(HandleOf(id))[0];
    // The largest of 0.3, 0.9 and 0.5 wins, whatever the order of the requests, which gives 0.6 *
    // 0.9 = 0.54 at full sound volume.
    EXPECT_NEAR(VolumeOf(channel), 0.6f * 100 * 0.9f * 0.01f, 1e-5);

    // The by-level bank entry picks its variant from the number of requests.
    for (int requests = 1; requests <= 3; ++requests) {
        // Three requests ahead of one tick mean level 3, the third coins row, which is index 2.
        // The upper-case name must find the same entry.
        for (int i = 0; i < requests; ++i) m_manager.PlaySound("COINS", false);
        m_manager.Tick(0.6f);  // past the cool-down
        EXPECT_EQ(m_device->GetSoundBanks()->Find("coins")->lastIndex, requests - 1);
    }
}

TEST_F(Manager, AUniqueSoundIsNotRequestedAgainWhileItPlaysUnlessImmediate) {
    LoadManager();
    m_manager.PlaySound("sounds/two.wav", false);
    // 0.6 s mix 26460 of the 40000 frames: the cool-down is over but the sound still plays, so
    // only the unique rule can refuse the next request.
    Frame(0.6f);
    EXPECT_EQ(PlaysOf("sounds/two.wav"), 1u);
    m_manager.PlaySound("sounds/two.wav", false);
    Frame(0.1f);
    EXPECT_EQ(PlaysOf("sounds/two.wav"), 1u);
    // An immediate play skips the unique rule and starts without a Tick, which puts a second
    // channel beside the first.
    m_manager.PlaySound("sounds/two.wav", true);
    EXPECT_EQ(PlaysOf("sounds/two.wav"), 2u);
}

TEST_F(Manager, ASoundIsNotRequestedAgainWithinItsCoolDown) {
    LoadManager();
    // This sound is not unique, so the fact that it is still playing is no reason to refuse it.
    // Only the time since its last play counts.
    m_manager.PlaySound("sounds/tick.wav", false);
    Frame(0.1f);
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 1u);
    Frame(0.1f);
    Frame(0.1f);
    m_manager.PlaySound("sounds/tick.wav", false);  // 0.3 s after its play
    Frame(0.1f);
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 1u);
    Frame(0.2f);
    m_manager.PlaySound("sounds/tick.wav", false);  // 0.6 s after
    Frame(0.1f);
    // The first play has had 0.7 s of its 0.9 s by now, so both channels still exist and the count
    // is 2.
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 2u);
}

TEST_F(Manager, AnInterruptingSoundCutsOffItsPlayingChannels) {
    LoadManager();
    m_manager.PlaySound("sounds/one.wav", true);
    const uint32_t id = m_device->GetSample("sounds/one.wav", false);
    const uint32_t first = m_device->GetMixer().SampleGetChannels(HandleOf(id))[0];
    // Both plays are immediate, so the second cuts the first off within the call, leaving one
    // channel of the sample.
    m_manager.PlaySound("sounds/one.wav", true);
    EXPECT_FALSE(m_device->IsChannelActive(first));
    EXPECT_EQ(ChannelCountOf(id), 1u);
}

TEST_F(Manager, UnknownNamesAndIndexesAreIgnored) {
    LoadManager();
    m_manager.PlaySound("nothing", true);
    m_manager.RequestSound(-1, true, 1.0f);
    // The list has four sounds, so -1 and 99 lie outside it on either side. Both are dropped
    // although the requests are immediate.
    m_manager.RequestSound(99, true, 1.0f);
    m_manager.PlayLoop("nothing");
    EXPECT_FALSE(m_manager.HasSoundName("nothing"));
    EXPECT_FALSE(m_manager.HasSound("nothing"));
    // HasSoundName asks whether the content knows a name, ignoring case, whereas HasSound asks
    // whether the sound is waiting or playing.
    EXPECT_TRUE(m_manager.HasSoundName("Coins"));
}

TEST_F(Manager, LoopsCountTheirWantsAndRestartWhenTheirSoundEnds) {
    LoadManager();
    m_manager.PlayLoop("blip");
    // The second call only raises the count of wants to 2; the loop still has a single channel.
    m_manager.PlayLoop("blip");
    const uint32_t first = m_manager.GetLoopChannel("blip");
    ASSERT_NE(first, 0u);
    // 0.05 s mix about 2205 frames, far past the end of the sound. The next frame's Tick finds it
    // over and restarts it, and that frame's 220 frames leave the new play running.
    Frame(0.05f);   // the 400-frame sound ends
    Frame(0.005f);  // restarted, and not yet over
    const uint32_t second = m_manager.GetLoopChannel("blip");
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(m_device->IsChannelActive(second));

    // With false one want is taken back. The loop plays on while another remains and stops when
    // the count reaches 0.
    m_manager.StopLoop("blip", false);
    EXPECT_EQ(m_manager.GetLoopWanted("blip"), 1);
    EXPECT_TRUE(m_device->IsChannelActive(second));
    m_manager.StopLoop("blip", false);
    EXPECT_EQ(m_manager.GetLoopChannel("blip"), 0u);
    EXPECT_FALSE(m_device->IsChannelActive(second));

    m_manager.PlayLoop("blip");
    m_manager.PlayLoop("blip");
    // With true all wants are cleared at once, however many calls to PlayLoop there were.
    m_manager.StopLoop("blip", true);
    EXPECT_EQ(m_manager.GetLoopWanted("blip"), 0);
    EXPECT_EQ(m_manager.GetLoopChannel("blip"), 0u);
    // Long enough for a loop that is still wanted to be started again, so a zero handle shows that
    // Tick left it alone.
    Frame(0.05f);
    EXPECT_EQ(m_manager.GetLoopChannel("blip"), 0u);
}

// An ending loop is not restarted while the sound volume is below 5 percent; it starts
// again once the volume is audible.
TEST_F(Manager, ALoopWaitsWhileTheSoundVolumeIsTooLow) {
    LoadManager();
    m_manager.PlayLoop("blip");
    m_device->SetSoundVolume(4);
    Frame(0.05f);
    // The sound ended in the previous frame's mix. This Tick sees the end and clears the channel,
    // but at volume 4 it does not start another.
    Frame(0.01f);
    EXPECT_EQ(m_manager.GetLoopChannel("blip"), 0u);
    m_device->SetSoundVolume(50);
    Frame(0.01f);
    // The restarted sound may already be over within this block of about 441 frames, but its
    // handle stays until a later Tick looks at it, so it can still be read here.
    EXPECT_NE(m_manager.GetLoopChannel("blip"), 0u);
}

TEST_F(Manager, RefreshLoopVolumesAppliesTheNewSoundVolume) {
    LoadManager();
    m_manager.PlayLoop("sounds/tick.wav");
    const uint32_t channel = m_manager.GetLoopChannel("sounds/tick.wav");
    m_device->SetSoundVolume(50);
    m_manager.RefreshLoopVolumes();
    // The channel is the one read before the change: a running loop takes on 0.6 * 0.5 = 0.3
    // without being restarted.
    EXPECT_NEAR(VolumeOf(channel), 0.6f * 50 * 0.01f, 1e-5);
}

TEST_F(Manager, NothingHappensWithoutFocusUnlessTheDataAllowsIt) {
    LoadManager();
    bool focused = false;
    m_manager.SetFocusQuery([&focused] { return focused; });
    m_manager.PlaySound("sounds/tick.wav", false);
    Frame();
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 0u);
    // A Tick without focus leaves the request waiting instead of dropping it, which is why it can
    // still play below.
    EXPECT_TRUE(m_manager.HasSound("sounds/tick.wav"));
    // The flag is changed on the loaded object itself; the manager reads it again on later ticks,
    // so no reload is needed.
    m_data->playWhileUnfocused = true;
    Frame();
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 1u);
}

TEST_F(Manager, NothingHappensWhileTheDeviceIsPaused) {
    LoadManager();
    m_manager.PlaySound("sounds/tick.wav", false);
    m_device->Pause();
    // This Tick must do nothing with the waiting request. If it used the request up, the Tick
    // after Resume would have nothing to play.
    m_manager.Tick(0.1f);
    m_device->Resume();
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 0u);
    m_manager.Tick(0.1f);
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 1u);
}

TEST_F(Manager, StopAllAndScaleActOnThePlayingChannels) {
    LoadManager();
    m_device->SetSoundVolume(100);
    m_manager.RequestSound(0, true, 0.8f);
    const uint32_t id = m_device->GetSample("sounds/tick.wav", false);
    const uint32_t channel = m_device->GetMixer().SampleGetChannels(HandleOf(id))[0];
    m_manager.ScaleSoundVolume(0, 0.5f);
    // Scaling works on the volume the sound was played at: 0.8 * 0.5 = 0.4, then times 0.6 gives
    // 0.24.
    EXPECT_NEAR(VolumeOf(channel), 0.6f * 100 * 0.4f * 0.01f, 1e-5);
    m_manager.StopAll();
    EXPECT_FALSE(m_device->IsChannelActive(channel));
    EXPECT_FALSE(m_manager.HasSound("sounds/tick.wav"));
}

TEST_F(Manager, LoadTakesTheSavedVolumesAndPreloadsTheBankWhenAsked) {
    // The save store has to exist and hold its values before the load, since that is when the
    // volumes are read.
    TestSaveStore save(m_dir.Path());
    save::GameRMSHeader& header = save.Store().GetHeader();
    header.soundVolume = 33.9f;
    header.musicVolume = 44.0f;
    header.voiceVolume = 55.0f;
    m_data->preloadBank = true;
    testsupport::LogCapture log;
    LoadManager();
    // The fraction is cut off and not rounded: 33.9 becomes 33.
    EXPECT_EQ(m_device->GetSoundVolume(), 33.0f);
    EXPECT_EQ(m_device->GetMusicVolume(), 44.0f);
    EXPECT_EQ(m_device->GetVoiceVolume(), 55.0f);
    EXPECT_TRUE(log.Contains("Audio Manager Init"));
    EXPECT_TRUE(log.Contains("Audio Manager Cache Complete"));
    // Without a play or a lookup of blip, a sample id in its variant can only come from the
    // preload.
    EXPECT_NE(m_device->GetSoundBanks()->Find("blip")->variants[0].sampleId, 0u);
}

TEST_F(Manager, WithoutDataEverythingIsIgnored) {
    EXPECT_FALSE(m_manager.Load(nullptr, false, true));
    m_manager.PlaySound("sounds/tick.wav", true);
    m_manager.PlayLoop("blip");
    m_manager.SetMusic("x", true);
    m_manager.Tick(0.1f);
    EXPECT_FALSE(m_manager.HasSound("sounds/tick.wav"));
    // The manager was given no data and so never took this object over; the test has to free it.
    delete m_data;
}

TEST_F(Manager, UnloadForgetsTheContent) {
    LoadManager();
    m_manager.Unload();
    EXPECT_EQ(m_manager.GetData(), nullptr);
    m_manager.PlaySound("sounds/tick.wav", true);
    // Even an immediate request is ignored after Unload, because there is no sound list left to
    // find the name in.
    EXPECT_EQ(PlaysOf("sounds/tick.wav"), 0u);
}

TEST_F(Manager, VoiceOverCatalogueListsTheVoiceFoldersLaterOnesWinning) {
    WriteConstant("vo/hello.wav", 0.5f, 10);
    WriteConstant("vo/bye.wav", 0.5f, 10);
    // The same base name as in the vo folder but twice as long. Entries are keyed by name without
    // folder or extension, so this one replaces the earlier hello.
    WriteConstant("ce_vo/hello.wav", 0.5f, 20);
    WriteConstant("distro/intro.wav", 0.5f, 10);
    // The catalogue is logged during the load, so the capture has to be in place first.
    testsupport::LogCapture log;
    LoadManager();
    EXPECT_TRUE(log.Contains("Enumerating streamed VO files..."));
    // Four voice files were written but there are three names, and the final log line counts names
    // as well.
    EXPECT_EQ(m_manager.GetVOCount(), 3u);
    EXPECT_TRUE(log.Contains("    + added hello (vo/hello.wav, "));
    EXPECT_TRUE(log.Contains("    + replaced hello (ce_vo/hello.wav, "));
    EXPECT_TRUE(log.Contains("    + added intro (distro/intro.wav, "));
    EXPECT_TRUE(log.Contains(") successfully!!"));
    EXPECT_TRUE(log.Contains("Added 3 files!!"));
}

}  // namespace
}  // namespace audiotest
