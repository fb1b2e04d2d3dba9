// Choosing the current cursor from the requests of its owners.

#include "engine/gameflow/cursor/cursor_request_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gameflow/cursor/window_cursor.h"
#include "platform/window/cursor.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using gameflow::CursorRequest;
using gameflow::CursorRequestList;
using gameflow::WindowCursor;

// The owner ids differ from the positions 0, 1 and 2 that their requests take in the list, so
// confusing an id with an index shows up in the tests.
constexpr int32_t kDefaultOwner = 10;
constexpr int32_t kHandOwner = 20;
constexpr int32_t kWaitOwner = 30;

// Records the hook calls in order.
class HookedList : public CursorRequestList {
public:
    using CursorRequestList::CursorRequestList;
    std::vector<std::string> hooks;

protected:
    void OnPreSelect() override { hooks.push_back("pre"); }
    void OnChoose(const CursorRequest& request) override { hooks.push_back("choose " + request.cursorName); }
    void OnApplySystemCursor(const CursorRequest& request) override { hooks.push_back("system " + request.cursorName); }
    void OnPostSelect() override { hooks.push_back("post"); }
};

class CursorRequestListTest : public spritetest::SpriteTest {
protected:
    // The order of the AddRequest calls matters: it gives arrow, hand and wait the indices 0, 1
    // and 2, and the priority tests rest on that. The current cursor starts as "wait" and not as
    // the default "arrow", so a test can tell an untouched cursor from one that fell back to the
    // default.
    void SetUp() override {
        SpriteTest::SetUp();
        for (const char* name : {"arrow", "hand", "wait"}) WriteFile(std::string("cursors/") + name + ".png", "x");
        cursors = std::make_unique<WindowCursor>();
        cursors->Init();
        list = std::make_unique<HookedList>(*cursors);
        list->AddRequest(kDefaultOwner, "arrow");
        list->AddRequest(kHandOwner, "hand");
        list->AddRequest(kWaitOwner, "wait");
        list->SetDefaultOwner(kDefaultOwner);
        cursors->SetCurrent(cursors->FindCursor("wait"));
    }
    void TearDown() override {
        // The list was built on the cursors object, so it goes first.
        list.reset();
        cursors.reset();
        while (platform::GetCursorDisplayCount() > 0) platform::ShowCursor(false);
        while (platform::GetCursorDisplayCount() < 0) platform::ShowCursor(true);
        SpriteTest::TearDown();
    }
    // An empty string means that no cursor is current.
    std::string Current() const { return cursors->GetCurrent() ? cursors->GetCurrent()->name : std::string(); }

    std::unique_ptr<WindowCursor> cursors;
    std::unique_ptr<HookedList> list;
};

TEST_F(CursorRequestListTest, ForcedBeatsAskedAndLaterBeatsEarlier) {
    struct Request {
        int32_t owner;
        bool forced;
    };
    struct Case {
        const char* what;
        std::vector<Request> requests;
        const char* expected;
    };
    // "Later" means later in the list, not later asked. In the third case wait is forced before
    // hand, yet wait wins because its index 2 is above hand's 1; the arrow, asked last but not
    // forced, does not count. In the first case hand at index 1 beats wait at index 2 only because
    // it is forced.
    const Case cases[] = {
        {"forced earlier entry over asked later one", {{kHandOwner, true}, {kWaitOwner, false}}, "hand"},
        {"later of two asked", {{kHandOwner, false}, {kWaitOwner, false}}, "wait"},
        {"later of two forced", {{kWaitOwner, true}, {kHandOwner, true}, {kDefaultOwner, false}}, "wait"},
        {"one asked", {{kHandOwner, false}}, "hand"},
        {"default forced alone", {{kDefaultOwner, true}}, "arrow"},
    };
    for (const Case& c : cases) {
        // The last argument is false, so the requests only pile up here and the choice falls once,
        // in Reselect.
        for (const Request& r : c.requests) list->SetRequest(r.owner, r.forced, false);
        list->Reselect();
        EXPECT_EQ(Current(), c.expected) << c.what;
        list->RequestDefault();  // between cases: back to the arrow, every state cleared
        EXPECT_EQ(Current(), "arrow") << c.what;
    }
}

TEST_F(CursorRequestListTest, ReselectsOnlyAfterARequestAndClearsTheStates) {
    list->Reselect();
    EXPECT_TRUE(list->hooks.empty()) << "nothing asked yet";
    // An index of -1 stands for no choice made so far.
    EXPECT_EQ(list->GetEffectiveIndex(), -1);

    list->SetRequest(kHandOwner, false, true);
    EXPECT_EQ(Current(), "hand") << "reselect chooses at once, as a forced request";
    EXPECT_EQ(list->hooks, (std::vector<std::string>{"pre", "choose hand", "post"}));
    EXPECT_EQ(list->GetEffectiveIndex(), 1);

    list->hooks.clear();
    list->Reselect();
    EXPECT_TRUE(list->hooks.empty()) << "the choice was made; no new request";

    list->SetRequest(kWaitOwner, false, false);
    list->Reselect();
    EXPECT_EQ(Current(), "wait");
    // The arrow has the lowest index, 0, so it can win as a plain request only if the states of
    // hand (1) and wait (2) were cleared by the earlier choices.
    list->SetRequest(kDefaultOwner, false, false);
    list->Reselect();
    EXPECT_EQ(Current(), "arrow") << "the hand's earlier request does not linger";
}

TEST_F(CursorRequestListTest, IgnoresUnknownOwnersAndUnknownCursors) {
    // Both calls are forced and ask for an immediate choice, the strongest form of request, and
    // still not even the "pre" hook may run for an owner that is not in the list.
    list->SetRequest(-1, true, true);
    list->SetRequest(99, true, true);
    EXPECT_TRUE(list->hooks.empty());
    EXPECT_EQ(Current(), "wait");

    // Owner 40 is new, so the refusal comes from the name alone, compared without regard to case.
    // The next call can still use 40, and the lookup at the end still finds the hand's first
    // owner.
    EXPECT_FALSE(list->AddRequest(40, "HAND")) << "one request per cursor name";
    ASSERT_TRUE(list->AddRequest(40, "nowhere"));
    // The request wins the selection and becomes the effective one; only the step from its name to
    // a cursor comes to nothing.
    list->SetRequest(40, true, true);
    EXPECT_EQ(list->GetEffectiveRequest()->cursorName, "nowhere");
    EXPECT_EQ(Current(), "wait") << "a name without a cursor changes nothing";
    EXPECT_EQ(list->FindByCursorName("Hand")->ownerId, kHandOwner);
}

TEST_F(CursorRequestListTest, LeavesTheCursorAloneWhileCustomCursorsAreOffOrShutDown) {
    const std::function<void()> blockers[] = {
        [this] { cursors->SetCustomCursorsOn(false); },
        [this] { cursors->Shutdown(); },
    };
    for (const auto& block : blockers) {
        block();
        // Drops what the previous round's closing RequestDefault may have recorded, so the
        // comparison below sees this request alone.
        list->hooks.clear();
        list->SetRequest(kHandOwner, true, true);
        EXPECT_EQ(Current(), "wait");
        // The exact list also shows that the system cursor hook is not called in this state.
        EXPECT_EQ(list->hooks, (std::vector<std::string>{"pre", "choose hand", "post"})) << "the hooks still run";
        list->RequestDefault();
    }
}

TEST_F(CursorRequestListTest, FreeFunctionsReachOnlyTheInstalledList) {
    // With no list installed the free functions must simply return. The fixture's list exists by
    // now, but creating a list does not install it.
    gameflow::RequestCursor(kHandOwner, true, true);
    gameflow::RequestDefaultCursor();
    gameflow::ReselectCursor();
    EXPECT_TRUE(list->hooks.empty()) << "nothing installed";

    CursorRequestList::Install(list.get());
    gameflow::RequestCursor(kHandOwner, false, false);
    gameflow::ReselectCursor();
    EXPECT_EQ(Current(), "hand");
    // No ReselectCursor follows, because the default request makes its choice at once.
    gameflow::RequestDefaultCursor();
    EXPECT_EQ(Current(), "arrow");

    list.reset();
    EXPECT_EQ(CursorRequestList::GetInstalled(), nullptr) << "a destroyed list uninstalls itself";
    // Must do nothing here: a pointer still held to the destroyed list would be used by this call.
    gameflow::RequestDefaultCursor();
}

}  // namespace
