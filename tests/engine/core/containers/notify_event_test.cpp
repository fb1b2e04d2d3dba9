/*
 * Tests an event that calls its subscribers in ascending address order, with one callback and one
 * user value per subscriber. The core is what happens when a callback changes the event while it
 * is firing: the running walk still calls everyone it started with, and additions, removals and
 * clears take effect once the outermost firing ends. Listeners note each call and can run an
 * action from inside it, and the shared call log gives the order to compare.
 */
#include "engine/core/containers/notify_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Source {
    virtual ~Source() = default;
};

// A subscriber that records its calls and may act on the event from inside its callback.
struct Listener {
    int id = 0;
    std::vector<uint32_t> users;  // user data of every call
    std::function<void()> onCall;
};

class NotifyEventTest : public testing::Test {
protected:
    // Both logs are written before the listener's action runs, so a nested firing's calls appear
    // after the call that caused them.
    static void Record(Source* source, void* subscriber, uint32_t user) {
        auto* listener = static_cast<Listener*>(subscriber);
        listener->users.push_back(user);
        s_calls.push_back(listener->id);
        if (listener->onCall) listener->onCall();
    }
    static void Other(Source*, void* subscriber, uint32_t user) {
        // The added 1000 tells which callback ran: user value 2 arrives as 1002 here but as 2
        // through Record.
        static_cast<Listener*>(subscriber)->users.push_back(user + 1000);
    }
    void SetUp() override {
        // The log is static and would otherwise carry over from the previous test.
        s_calls.clear();
        for (int i = 0; i < 4; ++i) listeners[i].id = i;
    }
    // Fires once and returns the ids called, in order.
    std::vector<int> FireOnce() {
        s_calls.clear();
        event.Fire(&source);
        return s_calls;
    }

    // Static because Record is a plain function pointer target with no fixture to reach.
    static inline std::vector<int> s_calls;
    Source source;
    Listener listeners[4];  // ascending addresses: the firing order
    num::NotifyEvent<Source> event;
};

TEST_F(NotifyEventTest, CallsInAscendingSubscriberOrderWithArgumentAndUserData) {
    // Subscribed from last to first, so the expected 0, 1, 2, 3 cannot be the order of
    // subscription. User data is 10 + i, hence 12 for listener 2.
    for (int i = 3; i >= 0; --i) event.Subscribe(&listeners[i], &Record, 10 + i);
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(listeners[2].users, std::vector<uint32_t>{12});

    Source* seen = nullptr;
    event.Clear();
    // The subscriber is an opaque pointer that its callback casts back, so the address of a local
    // variable serves as well as an object.
    event.Subscribe(&seen, [](Source* s, void* sub, uint32_t) { *static_cast<Source**>(sub) = s; });
    event.Fire(&source);
    EXPECT_EQ(seen, &source);
}

TEST_F(NotifyEventTest, SecondSubscribeReplacesCallbackAndUserData) {
    event.Subscribe(&listeners[0], &Record, 1);
    event.Subscribe(&listeners[0], &Other, 2);
    EXPECT_EQ(event.Count(), 1u);
    event.Fire(&source);
    EXPECT_EQ(listeners[0].users, std::vector<uint32_t>{1002});
}

TEST_F(NotifyEventTest, NullCallbackUnsubscribes) {
    event.Subscribe(&listeners[0], &Record);
    // Subscribing with a null callback removes the existing entry rather than storing one that
    // could not be called.
    event.Subscribe(&listeners[0], nullptr);
    EXPECT_FALSE(event.IsSubscribed(&listeners[0]));
    event.Unsubscribe(&listeners[1]);  // never subscribed: nothing happens
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(NotifyEventTest, SelfUnsubscribeTakesEffectAfterTheFiring) {
    for (Listener& l : listeners) event.Subscribe(&l, &Record);
    listeners[1].onCall = [this] { event.Unsubscribe(&listeners[1]); };
    // Listener 1 leaves during its own call, yet 2 and 3 are still reached; the second firing
    // skips it.
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(event.IsSubscribed(&listeners[1]));
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 2, 3}));
}

TEST_F(NotifyEventTest, SubscriberAddedDuringFiringIsCalledFromTheNextOne) {
    event.Subscribe(&listeners[1], &Record);
    // listeners[0] and [3] sort before and after the running callback; neither is called yet.
    listeners[1].onCall = [this] {
        event.Subscribe(&listeners[0], &Record);
        event.Subscribe(&listeners[3], &Record);
        listeners[1].onCall = nullptr;
    };
    EXPECT_EQ(FireOnce(), (std::vector<int>{1}));
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 1, 3}));
}

TEST_F(NotifyEventTest, ClearDuringFiringCompletesThenDropsEverything) {
    for (int i = 0; i < 3; ++i) event.Subscribe(&listeners[i], &Record);
    listeners[0].onCall = [this] {
        event.Subscribe(&listeners[3], &Record);  // queued, then dropped by the clear
        event.Clear();
    };
    // Listeners 1 and 2 are still called although the clear came during the call to 0.
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_EQ(FireOnce(), std::vector<int>{});
    // The event works normally afterwards.
    listeners[0].onCall = nullptr;
    event.Subscribe(&listeners[0], &Record);
    EXPECT_EQ(FireOnce(), std::vector<int>{0});
}

// Within one firing a removal wins over a later subscription of the same subscriber. Listener 1 is
// still called in the running walk and is gone afterwards, so resubscribing has to wait until the
// firing is over.
TEST_F(NotifyEventTest, UnsubscribeThenResubscribeInOneFiringEndsUnsubscribed) {
    event.Subscribe(&listeners[0], &Record);
    event.Subscribe(&listeners[1], &Record);
    listeners[0].onCall = [this] {
        event.Unsubscribe(&listeners[1]);
        event.Subscribe(&listeners[1], &Record, 5);
    };
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(event.IsSubscribed(&listeners[1]));
    EXPECT_TRUE(event.IsSubscribed(&listeners[0]));
}

TEST_F(NotifyEventTest, FiringAgainFromACallbackDefersChangesToTheOuterFiring) {
    for (int i = 0; i < 3; ++i) event.Subscribe(&listeners[i], &Record);
    int depth = 0;
    listeners[0].onCall = [&] {
        // Only the first call goes on to fire again; without this the nested firing would recurse
        // without end.
        if (depth++ > 0) return;
        event.Unsubscribe(&listeners[2]);
        event.Fire(&source);  // the inner firing must not remove [2] under the outer walk
    };
    // The outer walk calls 0, the inner one then calls 0, 1, 2, and the outer one finishes with 1,
    // 2. Listener 2 appears twice because its removal waits for the outer firing.
    EXPECT_EQ(FireOnce(), (std::vector<int>{0, 0, 1, 2, 1, 2}));
    EXPECT_FALSE(event.IsFiring());
    EXPECT_FALSE(event.IsSubscribed(&listeners[2]));
}

// This variant passes a value chosen at each firing, separate from the user data fixed at
// subscription; the callback stores both so that a swap would show.
TEST(NotifyEventEx, PassesTheExtraValue) {
    struct Seen {
        uint32_t value = 0, user = 0;
    } seen;
    Source source;
    num::NotifyEventEx<Source> event;
    event.Subscribe(&seen, [](Source*, uint32_t value, void* sub, uint32_t user) {
        static_cast<Seen*>(sub)->value = value;
        static_cast<Seen*>(sub)->user = user;
    }, 7);
    event.Fire(&source, 0xDEADBEEF);
    EXPECT_EQ(seen.value, 0xDEADBEEFu);
    EXPECT_EQ(seen.user, 7u);
}

}  // namespace
