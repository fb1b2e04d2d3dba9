/*
 * Feeds key and character events to the shared Keyboard and compares the resulting listener calls
 * and key records. An event first updates the key's record and the idle time, then reaches the
 * active listeners in registration order; Update ends the "pressed" state and reports held keys.
 * Listeners register on construction and leave on destruction, even in the middle of a delivery.
 * The last tests turn on the keyboard's lock and turn it off again, because the object outlives
 * each test.
 */
#include "engine/ui/input/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/input/keyboard_listener.h"
#include "tests/support/ui/input_test_support.h"

namespace {

using input::Keyboard;
using input::KeyState;
using testing::ElementsAre;
using testing::IsEmpty;

// The ring test adds up to 10 to this code, which reaches 75, the letter K.
constexpr uint32_t kKeyA = 65;
constexpr uint32_t kKeyB = 66;
constexpr uint32_t kKeyF1 = 112;

// Writes "<name>:<event> <value>" for every call into a log shared by the test.
class RecordingKeyListener : public input::KeyboardListener {
public:
    RecordingKeyListener(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    void OnKeyDown(const KeyState& key) override { Note("down", key.key); }
    void OnKeyUp(const KeyState& key) override { Note("up", key.key); }
    void OnChar(uint32_t character) override { Note("char", character); }
    void OnKeyHeld(const KeyState& key) override { Note("held", key.key); }

    // Runs once, on the next key-down, after the entry is logged.
    std::function<void()> onNextKeyDown;

private:
    // Logs before running the action, so the entry exists even if the action destroys this
    // listener.
    void Note(const char* event, uint32_t value) {
        m_log.push_back(m_name + ":" + event + " " + std::to_string(value));
        if (std::string(event) == "down" && onNextKeyDown) {
            // The action is moved to a local because it may delete this object. A function called
            // from the member would be destroyed while running; after the call nothing here
            // touches a member.
            auto action = std::move(onNextKeyDown);
            onNextKeyDown = nullptr;
            action();
        }
    }

    std::string m_name;
    // Refers to the test's log, which must outlive the listener.
    std::vector<std::string>& m_log;
};

// The fake host and clock are members, so they exist before SetUp resets the shared keyboard and
// until after TearDown has reset it again.
class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { keyboard.Reset(); }
    void TearDown() override { keyboard.Reset(); }

    Keyboard& keyboard = Keyboard::GetInstance();
    inputtest::FakeInputHost host;
    inputtest::ScopedTestClock clock;
    std::vector<std::string> log;
};

// A key-down for a key that is already down changes nothing. Held calls come from Update, one per
// update while the key is down, so the update after the release adds none.
TEST_F(KeyboardTest, RepeatedKeyDownReachesListenersOnceThenHeldOnEveryUpdate) {
    RecordingKeyListener listener("L", log);
    keyboard.OnKeyDown(kKeyA);
    keyboard.OnKeyDown(kKeyA);  // auto-repeat
    keyboard.Update(0.016f);
    keyboard.OnKeyDown(kKeyA);
    keyboard.Update(0.016f);
    keyboard.OnKeyUp(kKeyA);
    keyboard.Update(0.016f);
    EXPECT_THAT(log, ElementsAre("L:down 65", "L:held 65", "L:held 65", "L:up 65"));
}

// Pressed means down and changed since the last update. Update clears the change flag; the release
// sets it again, but the key is then up, so it reads as not pressed although changed is true.
TEST_F(KeyboardTest, KeyReadsPressedFromItsKeyDownUntilTheNextUpdate) {
    keyboard.OnKeyDown(kKeyF1);
    EXPECT_TRUE(keyboard.IsKeyDown(kKeyF1));
    EXPECT_TRUE(keyboard.IsKeyPressed(kKeyF1));
    keyboard.Update(0.016f);
    EXPECT_TRUE(keyboard.IsKeyDown(kKeyF1));
    EXPECT_FALSE(keyboard.IsKeyPressed(kKeyF1));
    keyboard.OnKeyUp(kKeyF1);
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyF1));
    EXPECT_FALSE(keyboard.IsKeyPressed(kKeyF1));
    EXPECT_TRUE(keyboard.GetKeyState(kKeyF1)->changed);
}

TEST_F(KeyboardTest, RecordsAreStampedWithTheClockAtEachChange) {
    clock.Set(2.5);
    keyboard.OnKeyDown(kKeyA);
    clock.Set(3.0);
    keyboard.OnKeyDown(kKeyA);  // no change, no new stamp
    EXPECT_FLOAT_EQ(keyboard.GetKeyState(kKeyA)->time, 2.5f);
    clock.Set(4.25);
    keyboard.OnKeyUp(kKeyA);
    EXPECT_FLOAT_EQ(keyboard.GetKeyState(kKeyA)->time, 4.25f);
    EXPECT_EQ(keyboard.GetKeyState(kKeyA)->key, kKeyA);
}

// Just a real change from down to up is delivered and stored in the ring of released keys.
// GetReleasedIndex is the slot the next release will use, and an unused slot reads 0.
TEST_F(KeyboardTest, KeyUpForAKeyThatIsUpCallsNoListenerAndLeavesTheRing) {
    RecordingKeyListener listener("L", log);
    keyboard.OnKeyUp(kKeyA);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(keyboard.GetReleasedIndex(), 0u);
    EXPECT_EQ(keyboard.GetReleasedKey(0), 0u);

    keyboard.OnKeyDown(kKeyA);
    keyboard.OnKeyUp(kKeyA);
    keyboard.OnKeyUp(kKeyA);  // a second release within the same frame
    EXPECT_THAT(log, ElementsAre("L:down 65", "L:up 65"));
    EXPECT_EQ(keyboard.GetReleasedIndex(), 1u);
    EXPECT_EQ(keyboard.GetReleasedKey(0), kKeyA);
}

// The ring has ten slots. Releases 1 to 10 fill slots 0 to 9, the eleventh wraps to slot 0, and
// the index then stands at 1.
TEST_F(KeyboardTest, EleventhReleasedKeyOverwritesTheOldest) {
    for (uint32_t i = 0; i < 11; ++i) {
        keyboard.OnKeyDown(kKeyA + i);
        keyboard.OnKeyUp(kKeyA + i);
    }
    EXPECT_EQ(keyboard.GetReleasedIndex(), 1u);
    EXPECT_EQ(keyboard.GetReleasedKey(0), kKeyA + 10);  // 'K' replaced 'A'
    for (uint32_t slot = 1; slot < 10; ++slot) EXPECT_EQ(keyboard.GetReleasedKey(slot), kKeyA + slot);
}

// The table holds codes 0 to 511. Larger codes are ignored on input, read as up and have no
// record, so callers of GetKeyState must expect null.
TEST_F(KeyboardTest, CodesBeyondTheTableAreIgnored) {
    RecordingKeyListener listener("L", log);
    keyboard.OnKeyDown(511);
    EXPECT_TRUE(keyboard.IsKeyDown(511));
    ASSERT_NE(keyboard.GetKeyState(511), nullptr);
    EXPECT_EQ(keyboard.GetKeyState(511)->key, 511u);

    keyboard.OnKeyDown(512);
    keyboard.OnKeyUp(512);
    EXPECT_FALSE(keyboard.IsKeyDown(512));
    EXPECT_FALSE(keyboard.IsKeyPressed(512));
    EXPECT_EQ(keyboard.GetKeyState(512), nullptr);
    EXPECT_EQ(keyboard.GetKeyState(0xFFFFFFFFu), nullptr);
    EXPECT_THAT(log, ElementsAre("L:down 511"));
}

// Codes below 32 are dropped. The rest are passed as single UTF-16 units, so a character outside
// the basic plane arrives as two calls, here 55357 and 56832, and a listener has to join them
// itself.
TEST_F(KeyboardTest, ControlCharactersAreDroppedAndTextUnitsPassUnchanged) {
    RecordingKeyListener listener("L", log);
    const uint32_t units[] = {
        8, 9, 13, 27, 31,  // backspace, tab, return, escape, last control code: dropped
        32, u'a', u'\u00e9', u'\u0416', u'\u4e2d',  // space, Latin, Cyrillic, CJK
        0xD83D, 0xDE00,  // U+1F600 as its two surrogates
    };
    for (uint32_t unit : units) keyboard.OnChar(unit);
    EXPECT_THAT(log, ElementsAre("L:char 32", "L:char 97", "L:char 233", "L:char 1046",
                                 "L:char 20013", "L:char 55357", "L:char 56832"));
}

// An inactive frame makes Update return false and clears the keys silently. Listeners get no
// key-up, so one that tracks keys by itself must not rely on a matching release.
TEST_F(KeyboardTest, InactiveFrameLetsGoOfEveryKeyWithoutCalls) {
    RecordingKeyListener listener("L", log);
    keyboard.OnKeyDown(kKeyA);
    keyboard.OnKeyDown(kKeyB);
    log.clear();
    host.inactiveFrame = true;
    EXPECT_FALSE(keyboard.Update(0.1f));
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyA));
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyB));
    EXPECT_FALSE(keyboard.GetKeyState(kKeyA)->changed);
    host.inactiveFrame = false;
    EXPECT_TRUE(keyboard.Update(0.1f));
    EXPECT_THAT(log, IsEmpty());
}

// Idle time grows through both Update and AdvanceIdle: 0.5 + 0.25 = 0.75. Input resets it before
// being filtered, so even events that reach no listener count.
TEST_F(KeyboardTest, IdleTimeCountsFromTheLastKeyOrCharacter) {
    keyboard.Update(0.5f);
    keyboard.AdvanceIdle(0.25f);
    EXPECT_FLOAT_EQ(keyboard.GetIdleTime(), 0.75f);
    keyboard.OnChar(13);  // dropped, but still activity
    EXPECT_FLOAT_EQ(keyboard.GetIdleTime(), 0.0f);
    keyboard.Update(0.5f);
    keyboard.OnKeyUp(kKeyA);  // no change, but still activity
    EXPECT_FLOAT_EQ(keyboard.GetIdleTime(), 0.0f);
}

TEST_F(KeyboardTest, ListenersAreCalledInRegistrationOrderAndInactiveOnesAreSkipped) {
    RecordingKeyListener first("A", log);
    RecordingKeyListener second("B", log);
    RecordingKeyListener third("C", log);
    // An inactive listener stays registered and is just passed over.
    second.SetActive(false);
    keyboard.AddListener(&first);  // already registered: stays first and single
    keyboard.OnKeyDown(kKeyA);
    EXPECT_THAT(log, ElementsAre("A:down 65", "C:down 65"));
    EXPECT_EQ(first.GetKeyboard(), &keyboard);
}

TEST_F(KeyboardTest, DestroyedListenerIsNoLongerCalled) {
    RecordingKeyListener kept("K", log);
    {
        RecordingKeyListener gone("G", log);
    }
    keyboard.OnKeyDown(kKeyA);
    EXPECT_THAT(log, ElementsAre("K:down 65"));
}

// Delivery must survive the removal of both the current listener and one still waiting: the
// destroyed one is not called and the one after it is not skipped.
TEST_F(KeyboardTest, ListenerDestroyedDuringDeliveryLeavesTheOthersCalledInOrder) {
    auto self = std::make_unique<RecordingKeyListener>("S", log);
    auto victim = std::make_unique<RecordingKeyListener>("V", log);
    RecordingKeyListener last("L", log);
    RecordingKeyListener* selfRaw = self.get();
    // The first listener destroys the next one and then itself while being called.
    selfRaw->onNextKeyDown = [&] {
        victim.reset();
        self.reset();
    };
    keyboard.OnKeyDown(kKeyA);
    EXPECT_THAT(log, ElementsAre("S:down 65", "L:down 65"));

    log.clear();
    // A newcomer goes to the end, so the places freed above do not change the order.
    RecordingKeyListener added("N", log);
    keyboard.OnKeyUp(kKeyA);
    EXPECT_THAT(log, ElementsAre("L:up 65", "N:up 65"));
}

// The listener added during the key-down for 65 misses that event and gets the one for 66.
TEST_F(KeyboardTest, ListenerAddedDuringDeliveryIsCalledFromTheNextEvent) {
    RecordingKeyListener first("A", log);
    std::unique_ptr<RecordingKeyListener> added;
    first.onNextKeyDown = [&] { added = std::make_unique<RecordingKeyListener>("N", log); };
    keyboard.OnKeyDown(kKeyA);
    keyboard.OnKeyDown(kKeyB);
    EXPECT_THAT(log, ElementsAre("A:down 65", "A:down 66", "N:down 66"));
}

// The listener calls back into the keyboard on the delivering thread, so the lock must allow the
// same thread to take it again; a plain mutex would deadlock. The key is already recorded as down
// and pressed when the call comes.
TEST_F(KeyboardTest, ListenerMayQueryTheKeyboardWhileTheLockIsHeld) {
    keyboard.SetThreadSafe(true);
    RecordingKeyListener listener("L", log);
    bool sawDown = false;
    listener.onNextKeyDown = [&] { sawDown = keyboard.IsKeyDown(kKeyA) && keyboard.IsKeyPressed(kKeyA); };
    keyboard.OnKeyDown(kKeyA);
    EXPECT_TRUE(sawDown);
    keyboard.SetThreadSafe(false);
    keyboard.OnKeyUp(kKeyA);
    EXPECT_THAT(log, ElementsAre("L:down 65", "L:up 65"));
}

// Counts calls without any synchronisation of its own: the keyboard's lock must provide it.
class CountingKeyListener : public input::KeyboardListener {
public:
    void OnKeyDown(const KeyState&) override { ++downs; }
    void OnKeyUp(const KeyState&) override { ++ups; }
    int downs = 0;
    int ups = 0;
};

// Each thread uses its own key, so each key-down finds the key up and each key-up finds it down.
// With a shared key some events would be swallowed as repeats. Two threads with 2000 rounds give
// 4000 calls of each kind.
TEST_F(KeyboardTest, WithTheLockOnTwoThreadsMayFeedKeysAtOnce) {
    keyboard.SetThreadSafe(true);
    CountingKeyListener listener;
    constexpr int kRounds = 2000;
    auto feed = [this](uint32_t key) {
        for (int i = 0; i < kRounds; ++i) {
            keyboard.OnKeyDown(key);
            keyboard.OnKeyUp(key);
        }
    };
    std::thread worker(feed, kKeyA);
    feed(kKeyB);
    // The counters are plain integers, so they may be read here just because the worker has
    // finished.
    worker.join();
    keyboard.SetThreadSafe(false);
    EXPECT_EQ(listener.downs, 2 * kRounds);
    EXPECT_EQ(listener.ups, 2 * kRounds);
}

}  // namespace
