// A day of the shop played through the game's window with real pointer events, in developer
// mode on the short test stage: Play opens the world map at the stage the player visited last
// (the test stage, alone on its region's map), whose node opens the start popup and its start
// button the shop; in the upgrade
// shop the player clicks the glowing counter, buys its upgrade in the buy-item popup (the
// counter becomes the deluxe one) and presses play; in the prop menu the player clicks the
// gift box, chooses a product in the menu-select popup, closes it and presses play again. The
// day starts: the player serves the first customer group (counter, table, payment desk), lets
// the second run out of patience, waits for the end of the day and presses the end popup's
// button, which returns to the world map. Every target in the shop comes from the developer mode's report lines in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/x11/x11_pointer.h"

namespace wv1_play_process_test {

using reporttest::Report;
using wv1proc::DesignPoint;
using wv1proc::kTestStage;
using wv1proc::WaitForCount;
using wv1proc::WaitForText;

// The counter before and after its upgrade.
constexpr const char* kCounter = "Counter";
constexpr const char* kDeluxeCounter = "CounterDeluxe";
// The buy-item popup's buy button.
constexpr DesignPoint kBuyButton{683, 548};
// The close button of an achievement's popup.
constexpr DesignPoint kAwardClose{907, 56};

// The counter, upgraded or not.
const reporttest::ReportProp* FindCounter(const Report& report) {
    const reporttest::ReportProp* counter = report.FindProp(kCounter);
    return counter ? counter : report.FindProp(kDeluxeCounter);
}

// The counter's state without its kind's prefix: "Idle", "Brewing", "Ready".
std::string CounterState(const reporttest::ReportProp& counter) {
    for (const char* kind : {kDeluxeCounter, kCounter}) {
        const std::string prefix = kind;
        if (counter.state.rfind(prefix, 0) == 0) return counter.state.substr(prefix.size());
    }
    return counter.state;
}

size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// The group's last state in the report, "" when it is not in it.
std::string StateOf(const Report& report, int32_t id) {
    const reporttest::ReportGroup* group = report.FindGroup(id);
    return group && !group->states.empty() ? group->states.back() : std::string();
}

// Every state the group passed, from the last report that shows it.
std::vector<std::string> HistoryOf(const std::vector<Report>& reports, int32_t id) {
    for (auto at = reports.rbegin(); at != reports.rend(); ++at)
        if (const reporttest::ReportGroup* group = at->FindGroup(id)) return group->states;
    return {};
}

// The parts come in the list in this order (others between them allowed).
bool InOrder(const std::vector<std::string>& list, const std::vector<std::string>& parts) {
    auto at = list.begin();
    for (const std::string& part : parts) {
        at = std::find(at, list.end(), part);
        if (at == list.end()) return false;
        ++at;
    }
    return true;
}

class Wv1PlayDay : public wv1proc::Wv1InLevel {
protected:
    // Has cups brewed at the counter and takes them until the inventory holds that many.
    bool FetchTea(size_t cups) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < end && !wv1proc::ProcessEnded(run.pid)) {
            if (Reports().empty()) return false;
            const Report now = Reports().back();
            const size_t held = Count(now.inventory, "Tea");
            // A cup may already have gone to the first party's table on the heroine's way
            // (it sat down while she carried one): she needs what it still waits for.
            const reporttest::ReportGroup* first = now.FindGroup(1);
            const size_t needed = first && !first->order.empty() ? std::min(cups, Count(first->order, "Tea")) : cups;
            if (held >= needed) return true;
            const reporttest::ReportProp* counter = FindCounter(now);
            if (!counter) return false;
            Report after;
            if (CounterState(*counter) == "Idle") {
                // The heroine walks there and brews.
                ClickUntil(
                    counter->x, counter->y,
                    [](const Report& r) {
                        const reporttest::ReportProp* c = FindCounter(r);
                        return c && CounterState(*c) != "Idle";
                    },
                    after, 2);
            } else if (CounterState(*counter) == "Ready") {
                ClickUntil(
                    counter->x, counter->y, [held](const Report& r) { return Count(r.inventory, "Tea") > held; }, after,
                    2);
            } else {
                // Brewing: the next step is the counter's, once its state moves on.
                const std::string state = CounterState(*counter);
                WaitForReport(
                    [&state](const Report& r) {
                        const reporttest::ReportProp* c = FindCounter(r);
                        return !c || CounterState(*c) != state;
                    },
                    after, std::chrono::seconds(10));
            }
        }
        return false;
    }
};

// The end popup's exit button, in the middle of its panel's lower edge.
constexpr DesignPoint kEndPopupButton{683, 566};
// The popup's first star marker (gold once the count passes the first goal) and its third
// (the test's score stays below that goal).
constexpr DesignPoint kFirstStar{663, 313};
constexpr DesignPoint kThirdStar{903, 313};
// The test stage's goals on the easy difficulty of a new player (Score1Star to Score3Star).
constexpr int32_t kGoals[] = {10, 40, 80};

bool IsGold(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xC0 && g > 0x90 && b < 0x80;
}

// Gold pixels in a square of 24 pixels around the point.
int GoldAround(const img::Picture& picture, const DesignPoint& at) {
    int gold = 0;
    const int32_t cx = at.X(static_cast<int32_t>(picture.width)), cy = at.Y(static_cast<int32_t>(picture.height));
    for (int32_t y = cy - 12; y < cy + 12; ++y)
        for (int32_t x = cx - 12; x < cx + 12; ++x)
            gold += IsGold(picture.GetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y))) ? 1 : 0;
    return gold;
}

// How the window shows a map node: the pixels of its stone's box that are grey (locked) and
// those that are gold (the newest stage).
struct NodeLook {
    int grey = 0;
    int gold = 0;
};

NodeLook LookAt(const testsupport::X11Pointer& pointer, const DesignPoint& node) {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    NodeLook look;
    if (!pointer.GetWindowSize(width, height) ||
        !pointer.ReadPixels(node.X(width) - 40, node.Y(height) - 40, 80, 80, pixels))
        return look;
    for (uint32_t rgb : pixels) {
        const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
                  b = static_cast<int>(rgb & 0xFF);
        look.grey += std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 100 && r < 200 ? 1 : 0;
        look.gold += r > 200 && g > 150 && b < 130 ? 1 : 0;
    }
    return look;
}

TEST_F(Wv1PlayDay, OneGroupIsServedAnotherRunsOutOfPatienceAndTheEndPopupLeadsBackToTheMap) {
    const auto begun = std::chrono::steady_clock::now();
    const std::vector<uint32_t> menu = PixelsAround(wv1proc::kTestMapNextNode);
    ASSERT_TRUE(Click(wv1proc::kPlayButton, "Entering game state map")) << run.Log();
    // The player is past the first stage: its node, the next one on the test stage's map, is
    // open (not the grey stone of a locked stage), once the map has faded in.
    EXPECT_TRUE(CameIn(wv1proc::kTestMapNextNode, menu));
    const NodeLook before = LookAt(pointer, wv1proc::kTestMapNextNode);
    EXPECT_LT(before.grey, 100) << before.gold;
    // The test stage's node opens its start popup, and its start button the shop.
    ASSERT_TRUE(OpenStartPopup()) << run.Log();
    ASSERT_TRUE(StartTheDay()) << run.Log();
    Report report;

    // The upgrade shop: the counter glows; its buy-item popup sells the upgrade.
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "upgrade" && r.FindProp(kCounter); }, report))
        << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: upgrade_menu")) << run.Log();
    const reporttest::ReportProp* counter = report.FindProp(kCounter);
    ASSERT_TRUE(ClickUntilOpened(counter->x, counter->y, "upgrade_item", kBuyButton)) << run.Log();
    ASSERT_TRUE(TapUntilReport(kBuyButton, [](const Report& r) { return r.FindProp(kDeluxeCounter) != nullptr; }, report))
        << run.Log();
    EXPECT_EQ(report.FindProp(kCounter), nullptr) << "the counter was replaced";
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup closed: upgrade_item")) << run.Log();

    // The prop menu: the gift box marks the slot; its popup offers the slot's two products.
    ASSERT_TRUE(PressShopPlay("upgrade", report)) << run.Log();
    ASSERT_TRUE(ChooseAPropAndPlay(report)) << run.Log();
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "play" && FindCounter(r); }, report)) << run.Log();
    EXPECT_NE(report.FindProp(kDeluxeCounter), nullptr) << "the upgrade lasts into the day";
    const auto shopped = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);

    // The first party orders two cups: the heroine brews them while it walks in and sits.
    ASSERT_TRUE(FetchTea(2)) << run.Log();
    ASSERT_TRUE(WaitForReport([](const Report& r) { return StateOf(r, 1) == "WAITING"; }, report)) << run.Log();
    const reporttest::ReportGroup* first = report.FindGroup(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->HasTable()) << run.Log();
    // A click on its table: she delivers, and the party drinks.
    ASSERT_TRUE(ClickUntil(
        first->x, first->y, [](const Report& r) { return StateOf(r, 1) == "WORKING"; }, report))
        << run.Log();
    ASSERT_TRUE(WaitForReport([](const Report& r) { return StateOf(r, 1) == "WAITING_TO_PAY"; }, report)) << run.Log();
    // Its leader waits to pay: a click on the payment desk collects.
    const reporttest::ReportProp* desk = report.FindProp("PaymentDesk");
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(ClickUntil(
        desk->x, desk->y,
        [](const Report& r) {
            const std::string state = StateOf(r, 1);
            return state == "PAID" || state == "DONE";
        },
        report))
        << run.Log();

    // The second party is left alone until it leaves angry; then the day ends.
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "endui"; }, report, std::chrono::seconds(45)))
        << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Screenshot saved: " + run.folder + "step_endlevel.png"))
        << run.Log();
    // The game's controller awards the day's achievements over the end popup: each award's
    // close button.
    const size_t awards = wv1proc::CountOf(run.Log(), "Popup opened: Achievement");
    for (size_t award = 1; award <= awards; ++award)
        ASSERT_TRUE(TapUntil(kAwardClose, "Popup closed: Achievement", award)) << run.Log();
    // The count is done and the button shows: it finishes the day.
    const std::vector<uint32_t> popup = PixelsAround(wv1proc::kTestMapNextNode);
    EXPECT_TRUE(Click(kEndPopupButton, "Exiting game state game")) << run.Log();
    ASSERT_TRUE(WaitForCount(run.pid, run.logPath, "Entering game state map", 2)) << run.Log();
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
    // Back on the map, once it has faded in, the next stage's node stays open.
    EXPECT_TRUE(CameIn(wv1proc::kTestMapNextNode, popup));
    const NodeLook after = LookAt(pointer, wv1proc::kTestMapNextNode);
    EXPECT_LT(after.grey, 500) << after.gold;
    EXPECT_EQ(wv1proc::CloseAndWait(run.pid), 0);

    const std::string log = run.Log();
    const std::vector<Report> reports = reporttest::ReadReports(log);
    ASSERT_FALSE(reports.empty());
    const std::vector<std::string> served = HistoryOf(reports, 1);
    EXPECT_TRUE(InOrder(served, {"WAITING", "WORKING", "WAITING_TO_PAY", "PAID"})) << testing::PrintToString(served);
    const std::vector<std::string> left = HistoryOf(reports, 2);
    EXPECT_TRUE(InOrder(left, {"WAITING", "FAILURE"})) << testing::PrintToString(left);
    EXPECT_EQ(Count(left, "PAID"), 0u) << "nobody served it";
    EXPECT_EQ(reports.back().mode, "endui");
    const int32_t score = reports.back().score;
    EXPECT_GT(score, 0);
    int32_t stars = 0;
    for (int32_t goal : kGoals) stars += score >= goal ? 1 : 0;
    EXPECT_EQ(reports.back().stars, stars) << "score " << score;
    EXPECT_EQ(log.find("[MSG_ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[MSG_BADDATA]"), std::string::npos) << log;
    std::printf("[ demo_test ] from Play back to the map in %d s (the day began after %d s): score %d, %d stars; served party %s; other %s\n",
                static_cast<int>(took.count()), static_cast<int>(shopped.count()), score, stars, testing::PrintToString(served).c_str(),
                testing::PrintToString(left).c_str());

    // The end popup as the count ended: the first star lit, the third still dim. An award
    // the day won opens over it and dims it in the picture; the stars are then the report's.
    const img::Picture picture = wv1proc::ReadPicture(run.folder + "step_endlevel.png");
    ASSERT_EQ(picture.width, 1366u);
    ASSERT_GE(stars, 1) << "score " << score;
    if (awards == 0) {
        EXPECT_GT(GoldAround(picture, kFirstStar), 60);
        EXPECT_LT(GoldAround(picture, kThirdStar), GoldAround(picture, kFirstStar) / 4);
    }
}

}  // namespace wv1_play_process_test
