// The group's patience: hearts and the time to the next one in single precision, patience
// added and taken, the difficulty's scale, the timer running only while a member waits, and
// the sounds and figure states at the low-patience threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/customers/group_fixture.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace grouptest {
namespace {

using wvh::customer_state::FAILURE;

// The expected values follow five times the part left, rounded up and kept from going below zero.
// For example 0.79 gives 3.95 and so 4 hearts, 0.3 gives 1.5 and so 2, and 0.01 still counts as 1.
// The exact fifths 0.8 and 0.2 must not round up to the next heart, which a small error in the
// product would cause.
TEST_F(GroupTest, HeartsFollowThePatienceLeftInFifths) {
    struct Case {
        float left;  // part of WaitCycle remaining
        int32_t hearts;
    };
    const Case cases[] = {
        {1.0f, 5}, {0.8f, 4}, {0.79f, 4}, {0.5f, 3}, {0.3f, 2}, {0.2f, 1}, {0.01f, 1}, {0.0f, 0}, {-0.4f, 0},
    };
    for (const Case& c : cases) {
        group->SetPatienceLeft(c.left);
        EXPECT_EQ(group->GetHearts(), c.hearts) << "left " << c.left;
    }
    // A timer that was never started counts as run out.
    group->GetInfo().waitCycle = 0.0f;
    // A full part of a zero cycle is zero seconds, so there is no ratio to form. The expected
    // answer is 0 hearts, not 5.
    group->SetPatienceLeft(1.0f);
    EXPECT_EQ(group->GetHearts(), 0);
}

TEST_F(GroupTest, TimeToNextHeartIsThePartOfTheTopHeartLeftInSeconds) {
    group->GetInfo().waitCycle = 20.0f;
    // With 0.3 left the group has 2 hearts, and the upper one covers 0.2 to 0.4. The 0.1 above its
    // lower edge is what remains of it: 2 seconds of a 20 second cycle.
    group->SetPatienceLeft(0.3f);
    EXPECT_NEAR(group->GetTimeToNextHeart(), 0.1f * 20.0f, 1e-4f);
    // Here 4 hearts are left and the top one starts at 0.6, so 0.15 of the cycle remains in it, 3
    // seconds. The comparison allows a small difference because the values are single precision.
    group->SetPatienceLeft(0.75f);
    EXPECT_NEAR(group->GetTimeToNextHeart(), 0.15f * 20.0f, 1e-4f);
    group->SetPatienceLeft(0.0f);
    EXPECT_FLOAT_EQ(group->GetTimeToNextHeart(), 0.0f);
}

TEST_F(GroupTest, AnnoyedAtOrBelowTheLowPatienceThreshold) {
    // The threshold counts hearts and is inclusive: 3 hearts are still above 2, exactly 2 already
    // annoys, and an empty timer stays annoyed.
    group->GetInfo().lowPatienceThreshold = 2;
    group->SetPatienceLeft(0.5f);  // 3 hearts
    EXPECT_FALSE(group->IsAnnoyed());
    group->SetPatienceLeft(0.3f);  // 2
    EXPECT_TRUE(group->IsAnnoyed());
    group->SetPatienceLeft(0.0f);
    EXPECT_TRUE(group->IsAnnoyed());
}

TEST_F(GroupTest, AddedPatienceIsClampedAndRefreshesTheBubble) {
    auto owned = std::make_unique<testsupport::RecordingBubble>();
    // The plain pointer is taken before the move, since the group owns the bubble afterwards and
    // the test still wants to read what it recorded.
    testsupport::RecordingBubble* bubble = owned.get();
    group->SetBubble(std::move(owned), false);

    // One heart is worth a fifth of the 10 second cycle, so this would give 12 seconds without the
    // upper clamp. The bubble is told its 5 hearts even though the timer did not change.
    group->AddPatience(1);  // already full
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, 10.0f);
    EXPECT_EQ(group->GetHearts(), 5);
    EXPECT_EQ(bubble->hearts, 5);

    group->SetPatienceLeft(0.5f);
    // Half of the cycle is 5 seconds; taking one heart's 2 seconds leaves 3, which is 0.3 of the
    // cycle and shows as 2 hearts.
    group->AddPatience(-1);
    EXPECT_NEAR(group->GetPatience().m_remaining, 3.0f, 1e-5f);
    EXPECT_EQ(bubble->hearts, 2);

    // One second is left and one heart costs two, so the lower clamp has to stop at 0 instead of
    // -1.
    group->SetPatienceLeft(0.1f);
    group->AddPatience(-1);
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, 0.0f);
    EXPECT_EQ(group->GetHearts(), 0);
    EXPECT_EQ(bubble->hearts, 0);
}

TEST_F(GroupTest, EmptiedPatienceFailsTheMembersOnTheNextTickAndTheGroupOnTheOneAfter) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    auto owned = std::make_unique<testsupport::RecordingBubble>();
    testsupport::RecordingBubble* bubble = owned.get();
    group->SetBubble(std::move(owned), false);
    group->SetPatienceLeft(0.1f);
    // This brings the timer to exactly 0, the starting point for the three ticks below.
    group->AddPatience(-1);

    // Nobody waits, yet a group without hearts keeps running down and failing.
    group->Tick(0.25f);
    // The clamp belongs to AddPatience; a tick may take the timer below zero. In this tick the
    // members are marked as failed, but the group has not yet taken over their state.
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, -0.25f);
    EXPECT_EQ(group->GetMembers()[0].state.hash, FAILURE().hash);
    EXPECT_NE(group->GetGroupState().hash, FAILURE().hash);
    EXPECT_EQ(bubble->calls.back(), "SetState(3)");

    // Now the group finds its members agreeing on FAILURE and enters that state, which drops the
    // bubble. The recorder pointer must not be read from here on.
    group->Tick(0.25f);
    EXPECT_EQ(group->GetGroupState().hash, FAILURE().hash);
    EXPECT_EQ(group->GetBubble(), nullptr);
    group->Tick(0.25f);
    EXPECT_EQ(group->GetMembers()[0].state.hash, FAILURE().hash);
}

TEST_F(GroupTest, PatienceRunsOnlyWhileAMemberWaitsForThePlayer) {
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));

    // Walking in, sitting down: no waiting action, no patience lost.
    for (int i = 0; i < 20; ++i) group->Tick(1.0f);
    EXPECT_FALSE(group->IsAnyMemberWaiting());
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, 10.0f);
    EXPECT_EQ(group->GetHearts(), 5);

    // One member waits for service: the whole group's patience runs.
    Start(friendly, "service");
    ASSERT_TRUE(group->IsAnyMemberWaiting());
    EXPECT_EQ(group->GetMembers()[1].state.name, "waiting");
    // 8.5 of 10 seconds is 4.25 fifths, which rounds up to 5 hearts. The next second brings it to
    // 7.5, or 3.75 fifths, and the fifth heart goes.
    group->Tick(1.5f);
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, 8.5f);
    EXPECT_EQ(group->GetHearts(), 5);
    group->Tick(1.0f);
    EXPECT_EQ(group->GetHearts(), 4);
}

TEST_F(GroupTest, DifficultyScalesWaitCycleOnlyForTheThreeDifficulties) {
    struct Case {
        int32_t difficulty;
        float waitCycle;
    };
    const Case cases[] = {{0, 12.0f}, {1, 10.0f}, {2, 8.0f}, {3, 10.0f}, {-1, 10.0f}};
    for (const Case& c : cases) {
        // Despite its name, the call below rewrites waitCycle in place, so the value is put back
        // each round; otherwise the factors would pile up. Difficulty 0 stretches 10 seconds to
        // 12, 2 shortens them to 8, and 1 and the values outside 0 to 2 leave them alone.
        group->GetInfo().waitCycle = 10.0f;
        group->GetPatienceScale(c.difficulty);
        EXPECT_FLOAT_EQ(group->GetInfo().waitCycle, c.waitCycle) << "difficulty " << c.difficulty;
    }
}

// The real audio manager with the two patience sounds, on the dummy device.
class GroupSoundTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        // The wave files and the bank that names them have to be on disk before Init and Load
        // below are given those names.
        dir.Write("sounds/customer_becomes_annoyed.wav", testsupport::QuietWav(0.5f));
        dir.Write("sounds/customer_becomes_angry.wav", testsupport::QuietWav(0.5f));
        dir.Write("sounds/soundbank.lua", R"(SoundBank = {
            { Name = "customer_becomes_annoyed", Filename = "sounds/customer_becomes_annoyed.wav" },
            { Name = "customer_becomes_angry", Filename = "sounds/customer_becomes_angry.wav" },
        })");
        audio::Audio::Instance().Init("sounds/soundbank.lua", false);
        // The manager asks this function about focus; a constant yes keeps the result independent
        // of any real window.
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(
            new testsupport::ListedAudioData({.sounds = {"customer_becomes_annoyed", "customer_becomes_angry"}}), true,
            false));
    }
    void TearDown() override {
        // The manager and the audio system are singletons that outlive the test, so both are
        // emptied here, the manager's sounds first and the device side after, before the base
        // fixture goes.
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        GroupTest::TearDown();
    }
};

TEST_F(GroupSoundTest, CrossingTheLowPatienceThresholdPlaysASoundAndSetsTheFigures) {
    struct Case {
        int32_t from;
        int32_t to;
        bool byAddPatience;  // otherwise the timer is set and a frame notices
        const char* sound;   // "" for none
        const char* figureState;
    };
    // Threshold 2; "calm" stands for a figure state nothing touched.
    const Case cases[] = {
        {3, 2, false, "customer_becomes_annoyed", "agitated"},
        {2, 1, false, "customer_becomes_angry", "angry"},
        {1, 0, false, "", "calm"},
        {5, 1, false, "customer_becomes_angry", "angry"},
        {4, 3, false, "", "calm"},
        {1, 3, true, "", ""},
        {2, 4, true, "", ""},
        {1, 2, true, "customer_becomes_annoyed", "agitated"},
        {3, 5, true, "", "calm"},
    };
    audio::AudioManager& audio = audio::AudioManager::Instance();
    // Aims at the middle of a heart's fifth, away from the rounding edges: 3 hearts become 0.5 of
    // the cycle and 1 heart becomes 0.1. Zero hearts need an empty timer.
    const auto partFor = [](int32_t hearts) { return hearts > 0 ? hearts * 0.2f - 0.1f : 0.0f; };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.from) + " -> " + std::to_string(c.to);
        // A new group for each case keeps the heart count noticed in one case from deciding
        // whether the next one is a crossing.
        TestGroup tested(level.get());
        tested.GetInfo().waitCycle = 10.0f;
        tested.GetInfo().lowPatienceThreshold = 2;
        wvh::WVHActor* guest = nullptr;
        wvh::WVHActor* friendly = nullptr;
        ASSERT_TRUE(AddGuestAndFriend(tested, guest, friendly));
        guest->SetState("calm");
        friendly->SetState("calm");
        tested.SetPatienceLeft(partFor(c.from));
        ASSERT_EQ(tested.GetHearts(), c.from) << label;
        // Silences whatever the preparation or an earlier case left playing, so a sound found
        // below was started by this crossing.
        audio.StopAll();

        // Added patience can also cross upwards: 1 to 3 clears the figures' state, 1 to 2 stays
        // within the threshold and sets them to agitated, and 3 to 5 was never low, so they remain
        // calm. Setting the timer directly tells the group nothing until the tick.
        if (c.byAddPatience)
            tested.AddPatience(c.to - c.from);
        else
            tested.SetRemaining(10.0f * partFor(c.to));
        // A step of zero seconds lets the group compare hearts without using up patience, so the
        // count stays exactly at the case's target.
        tested.Tick(0.0f);

        ASSERT_EQ(tested.GetHearts(), c.to) << label;
        const std::string sound = c.sound;
        EXPECT_EQ(audio.HasSound("customer_becomes_annoyed"), sound == "customer_becomes_annoyed") << label;
        EXPECT_EQ(audio.HasSound("customer_becomes_angry"), sound == "customer_becomes_angry") << label;
        EXPECT_EQ(guest->GetState().name, c.figureState) << label;
        EXPECT_EQ(friendly->GetState().name, c.figureState) << label;
        // The group ends with this round but the level is shared by all cases, so its two figures
        // are marked for removal.
        guest->RequestRemove();
        friendly->RequestRemove();
    }
}

}  // namespace
}  // namespace grouptest
