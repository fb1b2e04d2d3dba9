#pragma once
// The game on an X server in developer mode, its player past the first stage and last on the
// short test stage: Play opens the world map at the test stage, whose node opens the start
// popup and its start button the shop. The developer mode's report lines in the log tell the
// level's mode and where its props and parties stand; the helpers click at those points or at
// design points until the report or the log shows what the click should bring.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_process_support.h"

namespace wv1proc {

constexpr const char* kTestStage = "demo_test";
// The prop-menu slot's gift box.
constexpr const char* kGiftBox = "wvh_gift_box";
// The shop page's play button, and the menu-select popup's first product and its close
// button.
constexpr DesignPoint kShopPlay{1248, 716};
constexpr DesignPoint kFirstProduct{538, 409};
constexpr DesignPoint kMenuClose{959, 170};

class Wv1InLevel : public Wv1OnXServer {
protected:
    using Report = reporttest::Report;

    Wv1InLevel() {
        m_environment.push_back("WV1_DEVELOPER=1");
        m_lastStage = kTestStage;
    }

    // The new player's popup (its Easy box and OK) and the opening story's Skip.
    static constexpr DesignPoint kProfileOk{563, 568};
    static constexpr DesignPoint kEasyBox{429, 436};
    static constexpr DesignPoint kStorySkip{0.09 * 1366, 0.93 * 768};

    // A game without a save into the first day with real clicks: the new player's popup (Easy,
    // OK), Play, then the opening story's Skip; fails at the first step that does not come.
    ::testing::AssertionResult EnterFirstDayAsNewPlayer() {
        const auto failed = [this](const char* step) {
            return ::testing::AssertionFailure() << step << "\n" << run.Log();
        };
        if (!WaitForText(run.pid, run.logPath, "Popup opened: selectprofilepic")) return failed("no profile popup");
        if (!HoldsStill(kEasyBox) || !Tap(kEasyBox)) return failed("the Easy box");
        if (!HoldsStill(kProfileOk) || !TapUntil(kProfileOk, "Popup closed: selectprofilepic"))
            return failed("the profile popup's OK");
        if (!Click(kPlayButton, "Playing stage STAGE_1")) return failed("Play");
        if (!WaitForText(run.pid, run.logPath, "Popup opened: story")) return failed("no story popup");
        if (!TapUntil(kStorySkip, "Popup closed: story")) return failed("the story's Skip");
        return ::testing::AssertionSuccess();
    }

    // The reports logged so far (valid until the next call).
    const std::vector<Report>& Reports() const { return m_reports.Read(); }

    // Waits for a latest report that passes the test, and gives it; false on time-out or when
    // the game ended. The reports are read again each time the log has grown.
    template <typename Test>
    bool WaitForReport(Test test, Report& out, std::chrono::seconds patience = std::chrono::seconds(40)) {
        std::uintmax_t read = 0;  // the log's size when its reports were last read
        bool passed = false;
        const auto answered = [&] {
            if (ProcessEnded(run.pid)) return true;
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(run.logPath, error);
            if (error || size == read) return false;
            read = size;
            const std::vector<Report>& reports = Reports();
            passed = !reports.empty() && test(reports.back());
            if (passed) out = reports.back();
            return passed;
        };
        testsupport::WaitUntil(answered, patience);
        return passed;
    }

    // A click at the design point that should bring the log line; clicked again (as Tap
    // does) while it does not come within 3 s.
    bool ClickFor(const DesignPoint& where, const std::string& text) {
        const bool clicked =
            pointer.MoveToFraction(where.FractionX() - 0.01, where.FractionY()) && MoveTo(where) && pointer.Click();
        if (clicked && WaitForCount(run.pid, run.logPath, text, 1, std::chrono::milliseconds(3000))) return true;
        return TapUntil(where, text);
    }

    // A click at a window point the report gave, the pointer coming from its left.
    bool ClickAt(int32_t x, int32_t y) { return pointer.MoveTo(x - 8, y) && pointer.MoveTo(x, y) && pointer.Click(); }

    // Clicks at the point until a report passes the test (a busy machine may drop a click, or
    // the heroine may still be on an errand); false after that many clicks.
    template <typename Test>
    bool ClickUntil(int32_t x, int32_t y, Test test, Report& out, int clicks = 6) {
        for (int click = 0; click < clicks; ++click) {
            if (!ClickAt(x, y)) return false;
            if (WaitForReport(test, out, std::chrono::seconds(4))) return true;
        }
        return false;
    }

    // Clicks at the window point until the log tells that the popup opened, then waits until
    // it has come in around the design point (its opening animation takes no clicks); false
    // after that many clicks.
    bool ClickUntilOpened(int32_t x, int32_t y, const std::string& popup, const DesignPoint& inside, int clicks = 6) {
        const std::vector<uint32_t> before = PixelsAround(inside);
        for (int click = 0; click < clicks; ++click) {
            if (!ClickAt(x, y)) return false;
            if (WaitForCount(run.pid, run.logPath, "Popup opened: " + popup, 1, std::chrono::milliseconds(3000)))
                return CameIn(inside, before);
        }
        return false;
    }

    // Taps the design point until a report passes the test; false after that many taps.
    template <typename Test>
    bool TapUntilReport(const DesignPoint& where, Test test, Report& out, int taps = 6) {
        for (int tap = 0; tap < taps; ++tap) {
            if (!Tap(where)) return false;
            if (WaitForReport(test, out, std::chrono::seconds(3))) return true;
        }
        return false;
    }

    // Taps the shop page's play button while the level stays in the mode (a tap in the next
    // mode would press its own play, or the scene); the first report of another mode. False
    // when the level stays after that many taps.
    bool PressShopPlay(const std::string& mode, Report& out, int taps = 6) {
        const auto left = [&mode](const Report& r) { return r.mode != mode; };
        for (int tap = 0; tap < taps; ++tap) {
            if (tap > 0 && WaitForReport(left, out, std::chrono::seconds(1))) return true;
            if (!Tap(kShopPlay)) return false;
            if (WaitForReport(left, out, std::chrono::seconds(3))) return true;
        }
        return false;
    }

    // From the menu to the test stage's shop: Play, the stage's node, the start popup's start.
    bool EnterTestStage() {
        if (!Click(kPlayButton, "Entering game state map")) return false;
        return OpenStartPopup() && StartTheDay();
    }

    // The test stage's node on the map opens its start popup: true once the popup has come in.
    bool OpenStartPopup() { return OpenStartPopupAt(kTestStageNode); }
    // A map node opens its stage's start popup: true once the popup has come in.
    bool OpenStartPopupAt(const DesignPoint& node) {
        const std::vector<uint32_t> before = PixelsAround(kStartLevelButton);
        return ClickFor(node, "Popup opened: startlevel") && CameIn(kStartLevelButton, before);
    }

    // The start popup's start button starts the day on the test stage.
    bool StartTheDay() {
        if (!ClickFor(kStartLevelButton, "Entering game state game")) return false;
        return WaitForText(run.pid, run.logPath, std::string("Playing stage ") + kTestStage);
    }

    // From the prop menu into the day: the gift box's popup, its first product, the popup
    // closed, and play; the first report of the day.
    bool ChooseAPropAndPlay(Report& out) {
        Report report;
        if (!WaitForReport([](const Report& r) { return r.mode == "propmenu" && r.FindProp(kGiftBox); }, report))
            return false;
        const reporttest::ReportProp* box = report.FindProp(kGiftBox);
        if (!ClickUntilOpened(box->x, box->y, "menu_item", kFirstProduct)) return false;
        if (!TapUntilReport(
                kFirstProduct,
                [](const Report& r) {
                    return !r.FindProp(kGiftBox) && (r.FindProp("CakeStand") || r.FindProp("SconeBasket"));
                },
                report))
            return false;
        if (run.Log().find("Popup closed: menu_item") == std::string::npos &&
            !TapUntil(kMenuClose, "Popup closed: menu_item"))
            return false;
        // Play fades to black and the day starts.
        if (!PressShopPlay("propmenu", report)) return false;
        return WaitForReport([](const Report& r) { return r.mode == "play"; }, out);
    }

private:
    mutable reporttest::ReportFollower m_reports{run.logPath};
};

}  // namespace wv1proc
