// The first day of a new player, played through the game's window with real pointer events in
// developer mode, the way a player would: a fresh home folder, the new player's popup answered
// with the easy difficulty (hints on), Play, the opening's story skipped; in the shop before the day
// every tip is read and closed with its OK, the menu spot gets its product; in the day the
// player serves what each party orders (the counter's tea, the menu spot's product), takes the
// payment at the desk and fills the cat's bowl whenever the cat asks for food. The day is won
// with at least one star; its end popup leads to the world map, where the next day's node
// starts day 2, which is played the same way to its end. What the player looks at comes from
// the developer mode's report lines in the log (wv1_play_report.h), ten a second. In the day the
// shop's clock runs five times as fast (the developer's keypad plus): a player who reads the
// reports still keeps up with the parties, and each day, the shop before it included, takes
// under a minute. Nothing waits for a fixed time: every step waits for a report or a log line,
// and every pointer event for the game's line that it took it (wv1_input_report.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"

namespace wv1_first_day_process_test {

using reporttest::Report;
using wv1proc::DesignPoint;
using wv1proc::WaitForCount;
using wv1proc::WaitForText;

// The new player's popup's OK, the opening story's Skip, the end popup's exit button and an
// award's close button.
constexpr DesignPoint kProfileOk{563, 568};
constexpr DesignPoint kEasyBox{429, 436};
constexpr DesignPoint kStorySkip{0.09 * 1366, 0.93 * 768};
constexpr DesignPoint kEndPopupButton{683, 548};
// After a lost day the end popup's exit replays the day and its map button leads to the map.
constexpr DesignPoint kEndMapButton{873, 566};
constexpr DesignPoint kAwardClose{907, 56};
// The menu-select popup's second product.
constexpr DesignPoint kSecondProduct{828, 409};
// The day's clock runs this many steps of 0.2 above normal speed: five times as fast.
constexpr int kFasterSteps = 20;
// How long the heroine may take for a click's errand before the click is repeated (a busy
// machine may drop a click): a walk across the shop at the faster clock takes about a second.
constexpr std::chrono::seconds kErrandPatience{3};
// The cat's patience on the new player's difficulty (easy), in seconds.
constexpr double kCatPatience = 120.0;
// What the heroine can carry on these days (the stages' MaxItems).
constexpr int kInventorySlots = 4;
// Where the menu spot's products come from.
const std::map<std::string, std::vector<std::string>> kSources{{"Cake", {"CakeStand"}}, {"Scone", {"SconeBasket"}}};

size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

std::string LastState(const reporttest::ReportGroup& group) {
    return group.states.empty() ? std::string() : group.states.back();
}

std::string StateOf(const Report& report, int32_t id) {
    const reporttest::ReportGroup* group = report.FindGroup(id);
    return group ? LastState(*group) : std::string();
}

// Two reports show the same tip while its window stands in the same place.
bool SameWindow(const reporttest::ReportTip& a, const reporttest::ReportTip& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What one day showed the player.
struct DayLog {
    std::vector<std::string> modes;       // in the order they came
    std::vector<std::string> tipsClosed;  // the tips' seen lists when each was closed
    int tips = 0;
    int tipsOffScreen = 0;
    int tipsOkIgnored = 0;                  // tips whose OK did not close them
    std::vector<std::string> tipsKeptOpen;  // where each of those was: mode, clock, OK point, frame
    int feedings = 0;
    int served = 0;
    int paid = 0;
    bool catHungryBeforeDay = false;
    double catPatienceBeforeDay = -1.0;  // the lowest patience the cat had before the day
    // Day time (report clock, 0 to 1) when the cat turned hungry, and when it was fed.
    std::vector<double> hungryAt;
    std::vector<double> fedAt;
    Report last;
};

class Wv1FirstDay : public wv1proc::Wv1InLevel {
protected:
    Wv1FirstDay() {
        m_withPlayer = false;
        m_lastStage.clear();
    }

    // Waits for a report that passes the test, or for a tip that opened meanwhile: a tip
    // stops the shop until the player has read it, so the wait is over then. True when the
    // test passed.
    template <typename Test>
    bool WaitUnlessTip(Test test, Report& out, std::chrono::seconds patience) {
        return WaitForReport([&test](const Report& r) { return r.tipOpen || test(r); }, out, patience) && test(out);
    }

    // Clicks at the point and waits for a report that passes the test; clicked once more
    // when none came (a busy machine may drop a click). The heroine queues each click's
    // errand, so a click is repeated only after she had time for the walk. A tip that opens
    // ends the errand (the player reads it first).
    template <typename Test>
    bool Act(int32_t x, int32_t y, Test test, Report& out, int clicks = 2) {
        for (int click = 0; click < clicks; ++click) {
            if (!ClickAt(x, y)) return false;
            if (WaitUnlessTip(test, out, kErrandPatience)) return true;
            if (out.tipOpen) return false;
        }
        return false;
    }

    Report Latest() {
        const std::vector<Report>& reports = Reports();
        return reports.empty() ? Report() : reports.back();
    }

    // Waits for the next report line; false when none came within the patience.
    bool NextReport(Report& out, std::chrono::seconds patience = std::chrono::seconds(5)) {
        const size_t seen = Reports().size();
        bool came = false;
        testsupport::WaitUntil(
            [&] {
                if (wv1proc::ProcessEnded(run.pid)) return true;
                const std::vector<Report>& reports = Reports();
                came = reports.size() > seen;
                if (came) out = reports.back();
                return came;
            },
            patience, std::chrono::milliseconds(100));
        return came;
    }

    // Clicks the open tip's OK until it closes; false when it stays open (the player then
    // does what it asks: the next step). Closing a tip may open the next one at once (the
    // shop page's forecast tip hands over to the menu spot's): the tip is closed once no
    // tip shows in its window.
    bool CloseTip(const Report& report, DayLog& day) {
        const auto closed = [&report](const Report& r) { return !r.tipOpen || !SameWindow(r.tip, report.tip); };
        Report after;
        for (int click = 0; click < 3; ++click) {
            // The pointer rests over the label for a frame before it clicks, as a hand does.
            if (!pointer.MoveTo(report.tip.okX - 8, report.tip.okY) || !pointer.MoveTo(report.tip.okX, report.tip.okY))
                return false;
            NextReport(after);
            if (!pointer.Click()) return false;
            if (WaitForReport(closed, after, std::chrono::seconds(3))) return true;
        }
        ++day.tipsOkIgnored;
        const reporttest::ReportTip& tip = report.tip;
        day.tipsKeptOpen.push_back(report.mode + "@" + std::to_string(report.clock) + " ok " + std::to_string(tip.okX) +
                                   "," + std::to_string(tip.okY) + " in " + std::to_string(tip.left) + "," +
                                   std::to_string(tip.top) + "-" + std::to_string(tip.right) + "," +
                                   std::to_string(tip.bottom) + " after " + testing::PrintToString(report.tipsSeen));
        return false;
    }

    // Fills the cat's food bowl until the cat is content again.
    bool FeedTheCat(const Report& report, DayLog& day) {
        const reporttest::ReportProp* bowl = report.FindProp("cat_foodbowl_01");
        if (!bowl) return false;
        Report after;
        if (!Act(bowl->x, bowl->y, [](const Report& r) { return !r.cats.empty() && !r.cats[0].hungry; }, after))
            return false;
        ++day.feedings;
        return true;
    }

    // Clicks the prop until the inventory holds one more of the item; false after `clicks`.
    bool TakeFrom(const reporttest::ReportProp& prop, const std::string& item, size_t held, int clicks) {
        Report after;
        return Act(prop.x, prop.y, [&](const Report& r) { return Count(r.inventory, item) > held; }, after, clicks);
    }

    // Gets one of the item into the inventory: tea from the tea shelf (its crate unpacked when
    // the shelf has run out) or brewed at the counter, the product from the menu spot.
    bool Fetch(const std::string& item, const Report& report) {
        const size_t held = Count(report.inventory, item);
        if (item == "Tea") {
            const reporttest::ReportProp* shelf = report.FindProp("TeaShelf");
            const reporttest::ReportProp* crate = report.FindProp("TeaCrate");
            if (shelf && TakeFrom(*shelf, item, held, 1)) return true;
            if (Latest().tipOpen) return false;
            if (shelf && crate) {
                Report after;
                ClickAt(crate->x, crate->y);
                if (WaitUnlessTip([&](const Report& r) { return Count(r.inventory, item) > held; }, after,
                                  std::chrono::seconds(3)))
                    return true;
                if (after.tipOpen) return false;
                if (TakeFrom(*shelf, item, held, 1)) return true;
                if (Latest().tipOpen) return false;
            }
            return BrewTea(Latest());
        }
        for (const char* name : {"CakeStand", "SconeBasket", "Shelf"}) {
            const reporttest::ReportProp* prop = report.FindProp(name);
            const auto source = kSources.find(item);
            if (prop && source != kSources.end() &&
                std::find(source->second.begin(), source->second.end(), name) != source->second.end())
                return TakeFrom(*prop, item, held, 2);
        }
        return false;
    }

    // A cup from the counter: brewed when it is idle, taken when it is ready.
    bool BrewTea(const Report& report) {
        const size_t held = Count(report.inventory, "Tea");
        for (const char* name : {"Counter", "CounterDeluxe"}) {
            const reporttest::ReportProp* counter = report.FindProp(name);
            if (!counter) continue;
            const std::string state = counter->state.substr(std::string(name).size());
            if (state == "Ready") return TakeFrom(*counter, "Tea", held, 2);
            Report after;
            const std::string counterName = name;
            const auto moved = [&](const Report& r) {
                const reporttest::ReportProp* c = r.FindProp(counterName);
                return !c || c->state != counter->state;
            };
            if (state == "Brewing") return WaitUnlessTip(moved, after, std::chrono::seconds(10));
            return Act(counter->x, counter->y, moved, after);
        }
        return false;
    }

    // One step of serving: a party waiting to pay is collected at the desk; a seated party
    // whose order is all held is served at its table; else the first item the seated or
    // arriving parties want and the inventory lacks is fetched. False when there was nothing
    // to do.
    bool Serve(const Report& report, DayLog& day) {
        for (const reporttest::ReportGroup& group : report.groups) {
            if (LastState(group) != "WAITING_TO_PAY") continue;
            const reporttest::ReportProp* desk = report.FindProp("PaymentDesk");
            if (!desk) return false;
            Report after;
            const int32_t id = group.id;
            if (Act(desk->x, desk->y, [id](const Report& r) { return StateOf(r, id) != "WAITING_TO_PAY"; }, after))
                ++day.paid;
            return true;
        }
        std::vector<std::string> held = report.inventory;
        const auto take = [&held](const std::vector<std::string>& order, std::string& missing) {
            std::vector<std::string> left = held;
            for (const std::string& item : order) {
                const auto at = std::find(left.begin(), left.end(), item);
                if (at == left.end()) {
                    missing = item;
                    return false;
                }
                left.erase(at);
            }
            held = left;
            return true;
        };
        for (const reporttest::ReportGroup& group : report.groups) {
            if (LastState(group) != "WAITING" || !group.HasTable() || group.order.empty()) continue;
            std::string missing;
            std::vector<std::string> before = held;
            if (!take(group.order, missing)) {
                held = before;
                continue;
            }
            Report after;
            const int32_t id = group.id;
            if (Act(group.x, group.y, [id](const Report& r) { return StateOf(r, id) != "WAITING"; }, after))
                ++day.served;
            return true;
        }
        // Nobody can be served from what is held: fetch for the first party still short.
        held = report.inventory;
        if (held.size() >= static_cast<size_t>(kInventorySlots)) return false;
        for (const reporttest::ReportGroup& group : report.groups) {
            const std::string state = LastState(group);
            if ((state != "WAITING" && state != "NEW") || !group.HasTable() || group.order.empty()) continue;
            std::string missing;
            if (!take(group.order, missing)) return Fetch(missing, report);
        }
        return false;
    }

    // The menu spot's gift box opens the menu-select popup; the cake the casual customers like
    // is chosen (the first product, or the second when the first is not it) and the popup
    // closed.
    bool ChooseTheProduct(const Report& report) {
        const reporttest::ReportProp* box = report.FindProp(wv1proc::kGiftBox);
        if (!box || !ClickUntilOpened(box->x, box->y, "menu_item", wv1proc::kFirstProduct, 3)) return false;
        Report chosen;
        if (!TapUntilReport(
                wv1proc::kFirstProduct,
                [](const Report& r) { return r.FindProp("CakeStand") || r.FindProp("SconeBasket"); }, chosen))
            return false;
        if (!chosen.FindProp("CakeStand") &&
            !TapUntilReport(
                kSecondProduct, [](const Report& r) { return r.FindProp("CakeStand") != nullptr; }, chosen))
            return false;
        return run.Log().find("Popup closed: menu_item") != std::string::npos ||
               TapUntil(wv1proc::kMenuClose, "Popup closed: menu_item");
    }

    // Plays from the current screen to the end popup of the day: tips, the shop before the
    // day, the day. False when it did not come to the end popup.
    bool PlayDay(DayLog& day, std::chrono::seconds patience) {
        const size_t first = Reports().size();
        const bool ended = PlayUntilTheEnd(day, patience, first);
        ReadBack(first, day);
        return ended;
    }

    // From the reports since the first: each tip shown and whether its window lay on the
    // screen; when the cat turned hungry and when it was content again.
    void ReadBack(size_t first, DayLog& day) {
        int32_t width = 0, height = 0;
        pointer.GetWindowSize(width, height);
        const std::vector<Report>& reports = Reports();
        const reporttest::ReportTip* open = nullptr;
        bool hungry = false;
        for (size_t at = first; at < reports.size(); ++at) {
            const Report& report = reports[at];
            if (!report.cats.empty() && report.cats[0].hungry != hungry) {
                hungry = report.cats[0].hungry;
                (hungry ? day.hungryAt : day.fedAt).push_back(report.clock);
            }
            if (!report.tipOpen) {
                open = nullptr;
                continue;
            }
            const reporttest::ReportTip& tip = report.tip;
            if (open && SameWindow(*open, tip)) continue;
            open = &tip;
            ++day.tips;
            if (tip.left < 0 || tip.top < 0 || tip.right > width || tip.bottom > height) ++day.tipsOffScreen;
        }
    }

    // Only the reports after the first of `first` belong to this day.
    bool PlayUntilTheEnd(DayLog& day, std::chrono::seconds patience, size_t first) {
        const auto end = std::chrono::steady_clock::now() + patience;
        bool faster = false;
        while (std::chrono::steady_clock::now() < end && !wv1proc::ProcessEnded(run.pid)) {
            const std::vector<Report>& reports = Reports();
            Report report;
            if (reports.size() <= first || reports.back().mode.empty()) {
                NextReport(report);
                continue;
            }
            report = reports.back();
            if (day.modes.empty() || day.modes.back() != report.mode) day.modes.push_back(report.mode);
            day.last = report;
            if (report.mode == "endui") return true;
            // Before the day: until its play mode began (the cutscene after it is the day's end).
            const bool beforeDay = std::find(day.modes.begin(), day.modes.end(), "play") == day.modes.end();
            if (beforeDay && !report.cats.empty()) {
                day.catHungryBeforeDay = day.catHungryBeforeDay || report.cats[0].hungry;
                if (day.catPatienceBeforeDay < 0.0 || report.cats[0].patience < day.catPatienceBeforeDay)
                    day.catPatienceBeforeDay = report.cats[0].patience;
            }
            if (report.tipOpen && CloseTip(report, day)) continue;
            if (report.mode == "upgrade") {
                Report after;
                PressShopPlay("upgrade", after);
                continue;
            }
            if (report.mode == "propmenu") {
                if (report.FindProp(wv1proc::kGiftBox)) {
                    EXPECT_TRUE(ChooseTheProduct(report)) << run.Log();
                } else {
                    Report after;
                    PressShopPlay("propmenu", after);
                }
                continue;
            }
            if (report.mode == "play" && !report.tipOpen) {
                if (!faster) {
                    for (int step = 0; step < kFasterSteps; ++step) pointer.PressChord({"KP_Add"});
                    faster = true;
                }
                if (!report.cats.empty() && report.cats[0].hungry && FeedTheCat(report, day)) continue;
                if (Serve(report, day)) continue;
            }
            NextReport(report);
        }
        return false;
    }

    // The end popup: the awards' close buttons, then its exit button back to the map.
    bool LeaveTheEndPopup(size_t mapsBefore, bool lost = false) {
        const size_t awards = wv1proc::CountOf(run.Log(), "Popup opened: Achievement");
        for (size_t award = wv1proc::CountOf(run.Log(), "Popup closed: Achievement") + 1; award <= awards; ++award)
            if (!TapUntil(kAwardClose, "Popup closed: Achievement", award)) return false;
        return TapUntil(lost ? kEndMapButton : kEndPopupButton, "Entering game state map", mapsBefore + 1);
    }
};

std::string Describe(const DayLog& day) {
    std::string text = "modes " + testing::PrintToString(day.modes) + ", " + std::to_string(day.tips) + " tips (" +
                       std::to_string(day.tipsOkIgnored) + " kept open by OK " +
                       testing::PrintToString(day.tipsKeptOpen) + ", " + std::to_string(day.tipsOffScreen) +
                       " off screen, seen " + testing::PrintToString(day.last.tipsSeen) + "), " +
                       std::to_string(day.served) + " served, " + std::to_string(day.paid) + " paid, " +
                       std::to_string(day.feedings) + " feedings, score " + std::to_string(day.last.score) + ", " +
                       std::to_string(day.last.stars) + " stars; cat hungry at";
    for (double at : day.hungryAt) text += " " + std::to_string(at);
    text += ", fed at";
    for (double at : day.fedAt) text += " " + std::to_string(at);
    return text;
}

TEST_F(Wv1FirstDay, ANewPlayerWinsTheFirstDayWithRealClicksAndPlaysTheSecondFromTheMap) {
    // A new player: the popup opens by itself; the player picks easy, as a newcomer may.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: selectprofilepic")) << run.Log();
    ASSERT_TRUE(HoldsStill(kEasyBox));
    ASSERT_TRUE(Tap(kEasyBox));
    ASSERT_TRUE(HoldsStill(kProfileOk));
    ASSERT_TRUE(TapUntil(kProfileOk, "Popup closed: selectprofilepic")) << run.Log();
    // Play leads a new player into the first day, which opens with its story.
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(Click(wv1proc::kPlayButton, "Playing stage STAGE_1")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: story")) << run.Log();
    ASSERT_TRUE(TapUntil(kStorySkip, "Popup closed: story")) << run.Log();

    DayLog first;
    ASSERT_TRUE(PlayDay(first, std::chrono::seconds(300))) << Describe(first) << "\n" << run.Log();
    const auto firstTook = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
    std::printf("[ first day ] %d s: %s\n", static_cast<int>(firstTook.count()), Describe(first).c_str());
    EXPECT_GE(first.last.stars, 1) << Describe(first);
    // The cat waits for the day content and with its full patience; fed when it asks, it
    // asks once at most in the day.
    EXPECT_FALSE(first.catHungryBeforeDay);
    EXPECT_GE(first.catPatienceBeforeDay, kCatPatience);
    EXPECT_LE(first.hungryAt.size(), 1u) << Describe(first);
    // The first order brings its tip; every tip lies on the screen and its OK closes it.
    const std::vector<std::string>& seen = first.last.tipsSeen;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "FirstCustomer"), seen.end()) << Describe(first);
    EXPECT_EQ(first.tipsOffScreen, 0) << Describe(first);
    EXPECT_EQ(first.tipsOkIgnored, 0) << Describe(first);

    ASSERT_TRUE(LeaveTheEndPopup(0)) << run.Log();
    // The map shows the next day's node: it opens its start popup, whose start begins day 2.
    ASSERT_TRUE(OpenStartPopupAt(wv1proc::kSecondDayNode)) << run.Log();
    const auto second = std::chrono::steady_clock::now();
    ASSERT_TRUE(ClickFor(wv1proc::kStartLevelButton, "Playing stage demo_01")) << run.Log();
    DayLog next;
    ASSERT_TRUE(PlayDay(next, std::chrono::seconds(300))) << Describe(next) << "\n" << run.Log();
    const auto secondTook = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - second);
    std::printf("[ second day ] %d s: %s\n", static_cast<int>(secondTook.count()), Describe(next).c_str());
    EXPECT_EQ(next.tipsOffScreen, 0) << Describe(next);
    EXPECT_EQ(next.tipsOkIgnored, 0) << Describe(next);
    // The second day need not be won: a lost one leaves through the map button.
    ASSERT_TRUE(LeaveTheEndPopup(1, next.last.stars == 0)) << run.Log();
    EXPECT_EQ(wv1proc::CloseAndWait(run.pid), 0);

    const std::string log = run.Log();
    EXPECT_EQ(log.find("[MSG_ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[MSG_BADDATA]"), std::string::npos) << log;
}

}  // namespace wv1_first_day_process_test
