// The game's screens at desktop sizes from a small 4:3 monitor to a full-HD one: on each, the
// menu, its quit box, the world map, the stage's start popup and the shop's upgrade page; a
// day's product popup, pause menu with its pages, help screen, quit box and end-of-day box;
// and a new player's first visit (the new player's popup, the menu's slide-out settings, the
// story strip, the shop with a tip open and the product popup with its lesson tip) lie whole on
// the screen and no two of their texts overlap; an open tip covers no text it is shown over.
// The developer mode's widget report (demos/wv1/devtools/wv1_widget_report.h) tells where
// every shown widget, text and tip lies; the play report (wv1_play_report.h) where the shop's
// props are. A picture of each screen is saved beside the game's binary, in "screens/", to be
// looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"

namespace wv1proc {
namespace {

constexpr const char* kReportPrefix = "Widget report: ";
// The panel an open tip is reported as.
constexpr const char* kTipPanel = "tip";

struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Inside(int32_t width, int32_t height) const {
        // A pixel of rounding either way.
        return x >= -1 && y >= -1 && x + w <= width + 1 && y + h <= height + 1;
    }
    // Two texts' boxes overlap by more than a line's gap: a text's box is as tall as its
    // font's whole line (the space above the capitals and below the descenders included), so
    // lines stacked tightly touch by a few pixels without their letters meeting; a third of
    // the smaller text's height is where letters meet.
    bool Overlaps(const Box& other) const {
        const int32_t across = std::min(x + w, other.x + other.w) - std::max(x, other.x);
        const int32_t down = std::min(y + h, other.y + other.h) - std::max(y, other.y);
        return across > 2 && down > 2 && down * 3 > std::min(h, other.h);
    }
    bool Contains(const Box& other) const {
        return other.x >= x && other.y >= y && other.x + other.w <= x + w && other.y + other.h <= y + h;
    }
    // A text stays in its widget's box: across, to two pixels of rounding and of a glyph's
    // overhang; down, its middle lies in the box (a text's box is its font's whole line, which
    // a one-line strip or a button is often less tall than).
    bool Holds(const Box& text) const {
        const int32_t middle = text.y + text.h / 2;
        return text.x >= x - 2 && text.x + text.w <= x + w + 2 && middle >= y && middle <= y + h;
    }
    int32_t CentreX() const { return x + w / 2; }
    int32_t CentreY() const { return y + h / 2; }
};

std::string ToString(const Box& box) {
    return std::to_string(box.x) + "," + std::to_string(box.y) + "," + std::to_string(box.w) + "," +
           std::to_string(box.h);
}

bool ReadBox(const std::string& text, Box& box) {
    char comma1 = 0, comma2 = 0, comma3 = 0;
    std::istringstream in(text);
    return static_cast<bool>(in >> box.x >> comma1 >> box.y >> comma2 >> box.w >> comma3 >> box.h) && comma1 == ',' &&
           comma2 == ',' && comma3 == ',';
}

struct ShownWidget {
    std::string name;  // panel/widget
    Box box;
    bool hasText = false;
    Box text;
};

struct WidgetReport {
    int32_t width = 0, height = 0;  // the logical screen
    Box window;                     // where it lies in the window
    std::vector<ShownWidget> widgets;
    std::string line;

    const ShownWidget* Find(const std::string& name) const {
        for (const ShownWidget& widget : widgets)
            if (widget.name == name) return &widget;
        return nullptr;
    }
    // A logical point in window pixels.
    void ToWindow(int32_t x, int32_t y, int32_t& wx, int32_t& wy) const {
        wx = window.x + (width > 0 ? x * window.w / width : 0);
        wy = window.y + (height > 0 ? y * window.h / height : 0);
    }
};

// The last report line of the log; false when there is none, it does not read, or the game
// has not written all of it yet (a long line reaches the file in pieces).
bool ParseLastReport(const std::string& log, WidgetReport& out) {
    const size_t at = log.rfind(kReportPrefix);
    if (at == std::string::npos) return false;
    const size_t end = log.find('\n', at);
    if (end == std::string::npos) return false;
    out = WidgetReport();
    out.line = log.substr(at, end - at);
    std::istringstream fields(out.line.substr(std::string(kReportPrefix).size()));
    std::string field;
    bool widgetsRead = false;
    while (fields >> field) {
        if (field.rfind("screen=", 0) == 0) {
            if (std::sscanf(field.c_str(), "screen=%dx%d", &out.width, &out.height) != 2) return false;
        } else if (field.rfind("window=", 0) == 0) {
            if (!ReadBox(field.substr(7), out.window)) return false;
        } else if (field.rfind("widgets=", 0) == 0) {
            widgetsRead = true;
            const std::string list = field.substr(8);
            if (list == "-") continue;
            std::istringstream entries(list);
            for (std::string entry; std::getline(entries, entry, ';');) {
                ShownWidget widget;
                const size_t colon = entry.find(':');
                if (colon == std::string::npos) return false;
                widget.name = entry.substr(0, colon);
                const size_t text = entry.find(":t=", colon);
                if (!ReadBox(entry.substr(colon + 1, text == std::string::npos ? std::string::npos : text - colon - 1),
                             widget.box))
                    return false;
                if (text != std::string::npos) {
                    widget.hasText = true;
                    if (!ReadBox(entry.substr(text + 3), widget.text)) return false;
                }
                out.widgets.push_back(widget);
            }
        }
    }
    return widgetsRead && out.width > 0 && out.height > 0;
}

// What is off: widgets or texts that reach past the screen, texts that leave their own
// widget's box, and texts of two widgets that overlap; one line each.
std::vector<std::string> LayoutFaults(const WidgetReport& report) {
    std::vector<std::string> faults;
    for (const ShownWidget& widget : report.widgets) {
        if (!widget.box.Inside(report.width, report.height))
            faults.push_back(widget.name + " reaches off the screen: " + ToString(widget.box));
        if (widget.hasText && !widget.text.Inside(report.width, report.height))
            faults.push_back(widget.name + "'s text reaches off the screen: " + ToString(widget.text));
        if (widget.hasText && !widget.box.Holds(widget.text))
            faults.push_back(widget.name + "'s text " + ToString(widget.text) + " leaves its box " + ToString(widget.box));
    }
    // A text under a panel above its own (a popup, the dim behind it) is hidden there: it
    // is not read against the texts over it.
    const auto panelOf = [](const ShownWidget& widget) { return widget.name.substr(0, widget.name.find('/')); };
    const auto covered = [&](size_t index) {
        const ShownWidget& text = report.widgets[index];
        for (size_t above = index + 1; above < report.widgets.size(); ++above) {
            const ShownWidget& widget = report.widgets[above];
            if (panelOf(widget) != panelOf(text) && widget.box.Contains(text.text)) return true;
        }
        return false;
    };
    // An open tip is read together with what lies under it: its window hides no text.
    for (const ShownWidget& tip : report.widgets) {
        if (panelOf(tip) != kTipPanel) continue;
        for (const ShownWidget& widget : report.widgets)
            if (panelOf(widget) != kTipPanel && widget.hasText && tip.box.Overlaps(widget.text))
                faults.push_back(tip.name + " " + ToString(tip.box) + " covers " + widget.name + "'s text " +
                                 ToString(widget.text));
    }
    for (size_t i = 0; i < report.widgets.size(); ++i) {
        const ShownWidget& a = report.widgets[i];
        if (!a.hasText || covered(i)) continue;
        for (size_t j = i + 1; j < report.widgets.size(); ++j) {
            const ShownWidget& b = report.widgets[j];
            if (b.hasText && !covered(j) && a.text.Overlaps(b.text))
                faults.push_back(a.name + "'s text " + ToString(a.text) + " overlaps " + b.name + "'s " +
                                 ToString(b.text));
        }
    }
    return faults;
}

struct ScreenSize {
    int32_t width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class Wv1ScreenSizes : public ::testing::TestWithParam<ScreenSize> {
protected:
    // The game on a desktop of the size, its player last on the test stage; false (the test
    // skipped) without an X server. A new player's game shows the new player's popup instead
    // of the menu.
    bool Launch(bool withPlayer = true) {
        display = std::make_unique<VirtualDisplay>(GetParam().Name());
        if (!run.Start({"WV1_STEP_SCREENSHOTS=1", "WV1_DEVELOPER=1"}, *display, withPlayer,
                       withPlayer ? kTestStage : ""))
            return false;
        pointer = std::make_unique<testsupport::X11Pointer>(display->Name());
        pointer->SetWitness(wv1proc::InputWitness(run));
        // The menu has been shown a moment (or the new player's popup opened over it and its
        // intro ended): it has come in.
        EXPECT_TRUE(WaitForText(run.pid, run.logPath,
                                withPlayer ? "step_menu_later.png" : "Popup opened: selectprofilepic"))
            << run.Log();
        EXPECT_TRUE(WaitForText(run.pid, run.logPath, "Main menu at rest")) << run.Log();
        EXPECT_TRUE(pointer->IsOpen());
        EXPECT_TRUE(testsupport::WaitUntil([this] { return pointer->FindWindow("Mabel's Thimbles"); },
                                           std::chrono::seconds(5)))
            << "no game window";
        return true;
    }
    void TearDown() override {
        if (run.pid > 0 && !ProcessEnded(run.pid)) CloseAndWait(run.pid);
    }

    // The next widget report (Ctrl+W), once two reports in a row agree: what came in has
    // ended its animation.
    bool Report(WidgetReport& out) {
        std::string previous;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const size_t count = CountOf(run.Log(), kReportPrefix);
            if (!KeysUntil({"Control_L", "w"}, count + 1)) return false;
            if (!testsupport::WaitUntil([&] { return ParseLastReport(run.Log(), out); }, std::chrono::seconds(5)))
                return false;
            if (out.line == previous) return true;
            previous = out.line;
        }
        return true;
    }

    // Reports until one shows a widget whose name starts with the text; false after 10 s.
    bool ReportWith(const std::string& name, WidgetReport& out) {
        return testsupport::WaitUntil(
            [&] {
                if (!Report(out)) return false;
                for (const ShownWidget& widget : out.widgets)
                    if (widget.name.rfind(name, 0) == 0) return true;
                return false;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(200));
    }

    // Ctrl+W until the log holds that many reports: a busy machine may miss a chord (a large
    // screen drawn in software takes long frames, and a chord between two of them is lost).
    bool KeysUntil(const std::vector<std::string>& keys, size_t count) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (!pointer->PressChord(keys)) return false;
            if (WaitForCount(run.pid, run.logPath, kReportPrefix, count, std::chrono::milliseconds(4000))) return true;
        }
        return false;
    }

    // The screen as the X server shows it, saved as "<size>_<screen>.png".
    void SaveShot(const std::string& screen) {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> rgb;
        if (!pointer->GetWindowSize(width, height) || !pointer->ReadPixels(0, 0, width, height, rgb)) return;
        img::Picture picture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), img::Format::A8R8G8B8);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                picture.SetArgb(x, y, 0xFF000000u | rgb[static_cast<size_t>(y) * width + x]);
        img::SaveImageFile(wv1proc::ScreensFolder() + GetParam().Name() + "_" + screen + ".png", {picture}, img::FileFormat::PNG);
    }

    // The screen's report, its picture, and its faults as test failures.
    WidgetReport Check(const std::string& screen) {
        WidgetReport report;
        EXPECT_TRUE(Report(report)) << screen << ": no widget report\n" << run.Log();
        SaveShot(screen);
        for (const std::string& fault : LayoutFaults(report)) ADD_FAILURE() << GetParam().Name() << " " << screen << ": " << fault;
        // The picture keeps the logical screen's shape in the window (bands beside it on a
        // display of another shape), to a pixel of rounding.
        if (report.width > 0 && report.height > 0 && report.window.h > 0) {
            EXPECT_NEAR(static_cast<double>(report.window.w) / report.window.h,
                        static_cast<double>(report.width) / report.height, 2.0 / report.window.h)
                << GetParam().Name() << " " << screen << ": window " << ToString(report.window);
        }
        return report;
    }

    // Waits until the window's box of 60 x 60 pixels around the logical point shows the same
    // pixels in three looks a tenth of a second apart: a screen that fades in has ended its
    // fade there. False when it still changes after 5 s.
    bool Settled(const WidgetReport& report, int32_t x, int32_t y) {
        int32_t wx = 0, wy = 0;
        report.ToWindow(x, y, wx, wy);
        std::vector<uint32_t> last;
        int same = 0;
        return testsupport::WaitUntil(
            [&] {
                std::vector<uint32_t> now;
                if (!pointer->ReadPixels(wx - 30, wy - 30, 60, 60, now)) now.clear();
                same = !now.empty() && now == last ? same + 1 : 0;
                last = std::move(now);
                return same >= 2;
            },
            std::chrono::seconds(5), std::chrono::milliseconds(100));
    }

    // Clicks the centre of the reported widget until the log holds the text once more; false
    // when the widget is not shown or the clicks bring nothing.
    bool ClickWidget(const WidgetReport& report, const std::string& name, const std::string& expected) {
        const ShownWidget* widget = report.Find(name);
        if (!widget) return false;
        return ClickLogical(report, widget->box.CentreX(), widget->box.CentreY(), expected);
    }
    // The same at a point of the logical screen.
    bool ClickLogical(const WidgetReport& report, int32_t x, int32_t y, const std::string& expected) {
        int32_t wx = 0, wy = 0;
        report.ToWindow(x, y, wx, wy);
        return ClickWindow(wx, wy, expected);
    }
    // The same at a point of the window, in its pixels.
    bool ClickWindow(int32_t wx, int32_t wy, const std::string& expected) {
        const size_t count = CountOf(run.Log(), expected);
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (!pointer->MoveTo(wx - 8, wy) || !pointer->MoveTo(wx, wy) || !pointer->Click()) return false;
            if (WaitForCount(run.pid, run.logPath, expected, count + 1, std::chrono::seconds(3))) return true;
        }
        return false;
    }

    // Clicks the reported widget until a report shows the other; false when the widget is not
    // shown or the clicks bring nothing.
    bool ClickUntilShown(const WidgetReport& report, const std::string& name, const std::string& shown) {
        const ShownWidget* widget = report.Find(name);
        if (!widget) return false;
        int32_t wx = 0, wy = 0;
        report.ToWindow(widget->box.CentreX(), widget->box.CentreY(), wx, wy);
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!pointer->MoveTo(wx - 8, wy) || !pointer->MoveTo(wx, wy) || !pointer->Click()) return false;
            WidgetReport after;
            if (ReportWith(shown, after)) return true;
        }
        return false;
    }

    // Clicks the reported widget until a play report passes the test; false when the widget
    // is not shown or the clicks bring nothing.
    template <typename Test>
    bool ClickWidgetFor(const WidgetReport& report, const std::string& name, Test test) {
        const ShownWidget* widget = report.Find(name);
        if (!widget) return false;
        int32_t wx = 0, wy = 0;
        report.ToWindow(widget->box.CentreX(), widget->box.CentreY(), wx, wy);
        return ClickWindowFor(wx, wy, test);
    }
    // The same at a point of the window.
    template <typename Test>
    bool ClickWindowFor(int32_t wx, int32_t wy, Test test) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (!pointer->MoveTo(wx - 8, wy) || !pointer->MoveTo(wx, wy) || !pointer->Click()) return false;
            reporttest::Report report;
            if (WaitForPlay(test, report, std::chrono::seconds(3))) return true;
        }
        return false;
    }

    // Waits for a latest play report that passes the test; false on time-out or exit.
    template <typename Test>
    bool WaitForPlay(Test test, reporttest::Report& out, std::chrono::seconds patience = std::chrono::seconds(20)) {
        return testsupport::WaitUntil(
            [&] {
                if (ProcessEnded(run.pid)) return true;
                const std::vector<reporttest::Report> reports = reporttest::ReadReports(run.Log());
                if (reports.empty() || !test(reports.back())) return false;
                out = reports.back();
                return true;
            },
            patience, std::chrono::milliseconds(200)) &&
               !ProcessEnded(run.pid);
    }

    // The screen once it holds still around the widget (a popup or page that slides or
    // fades in has come to rest there): its report. A widget that never holds still (a
    // glowing button) leaves the screen as it stands.
    WidgetReport Rested(const std::string& name) {
        WidgetReport report;
        EXPECT_TRUE(ReportWith(name, report)) << name << " is not shown\n" << run.Log();
        if (const ShownWidget* widget = report.Find(name)) Settled(report, widget->box.CentreX(), widget->box.CentreY());
        return report;
    }

    // From the menu through the map and the start popup into the test stage's shop.
    void EnterTheShop() {
        WidgetReport menu;
        ASSERT_TRUE(Report(menu));
        ASSERT_TRUE(ClickWidget(menu, "main_menu/button_play", "Entering game state map")) << run.Log();
        WidgetReport map;
        ASSERT_TRUE(Report(map));
        const int32_t nodeX = map.width / 2, nodeY = map.height * 5208 / 10000;
        EXPECT_TRUE(Settled(map, nodeX, nodeY));
        ASSERT_TRUE(ClickLogical(map, nodeX, nodeY, "Popup opened: startlevel")) << run.Log();
        const WidgetReport start = Rested("startlevel/start_level_btn");
        ASSERT_TRUE(ClickWidget(start, "startlevel/start_level_btn", "Entering game state game")) << run.Log();
        ASSERT_TRUE(WaitForText(run.pid, run.logPath, std::string("Playing stage ") + kTestStage)) << run.Log();
    }

    // Into the test stage's shop and on to its day: the upgrade page's play, the menu spot's
    // gift box, the product popup's first product (the popup checked first when asked) and
    // the page's play again.
    void IntoTheDay(bool checkProducts) {
        ASSERT_NO_FATAL_FAILURE(EnterTheShop());
        WidgetReport shop = Rested("upgrade_menu/btn_play");
        ASSERT_TRUE(ClickWidgetFor(shop, "upgrade_menu/btn_play",
                                   [](const reporttest::Report& r) { return r.mode == "propmenu" && r.FindProp(kGiftBox); }))
            << run.Log();
        reporttest::Report play;
        ASSERT_TRUE(WaitForPlay([](const reporttest::Report& r) { return r.FindProp(kGiftBox) != nullptr; }, play));
        const reporttest::ReportProp* box = play.FindProp(kGiftBox);
        ASSERT_TRUE(ClickWindow(box->x, box->y, "Popup opened: menu_item")) << run.Log();
        WidgetReport products = Rested("menu_item/bg");
        if (checkProducts) products = Check("product_popup");
        ASSERT_TRUE(ClickWidgetFor(products, "menu_item/menu1", [](const reporttest::Report& r) {
            return !r.FindProp(kGiftBox) && (r.FindProp("CakeStand") || r.FindProp("SconeBasket"));
        })) << run.Log();
        if (run.Log().find("Popup closed: menu_item") == std::string::npos) {
            ASSERT_TRUE(ClickWidget(products, "menu_item/btn_close", "Popup closed: menu_item")) << run.Log();
        }
        shop = Rested("upgrade_menu/btn_play");
        ASSERT_TRUE(
            ClickWidgetFor(shop, "upgrade_menu/btn_play", [](const reporttest::Report& r) { return r.mode == "play"; }))
            << run.Log();
    }

    std::unique_ptr<VirtualDisplay> display;
    XRun run;
    std::unique_ptr<testsupport::X11Pointer> pointer;
};

TEST_P(Wv1ScreenSizes, EveryScreenLiesWholeOnTheScreenWithoutOverlappingTexts) {
    if (!Launch()) GTEST_SKIP() << "no Xvfb to run the game on";
    WidgetReport menu = Check("menu");
    ASSERT_TRUE(ClickWidget(menu, "main_menu/button_exit", "Popup opened: Yesno")) << run.Log();
    const WidgetReport quit = Check("quit_box");
    ASSERT_TRUE(ClickWidget(quit, "Yesno/NoWidget", "Popup closed: Yesno")) << run.Log();
    menu = Check("menu");
    ASSERT_TRUE(ClickWidget(menu, "main_menu/button_play", "Entering game state map")) << run.Log();
    WidgetReport map;
    ASSERT_TRUE(Report(map));
    // The test stage's node, in the middle of the map, once the map has faded in.
    const int32_t nodeX = map.width / 2, nodeY = map.height * 5208 / 10000;
    EXPECT_TRUE(Settled(map, nodeX, nodeY));
    map = Check("map");
    ASSERT_TRUE(ClickLogical(map, nodeX, nodeY, "Popup opened: startlevel")) << run.Log();
    const WidgetReport start = Check("start_popup");
    ASSERT_TRUE(ClickWidget(start, "startlevel/start_level_btn", "Entering game state game")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, std::string("Playing stage ") + kTestStage)) << run.Log();
    // The shop opens with its upgrade page. Its picture waits for the fade's end at the
    // page's play button; a button that glows for attention never holds still, and the
    // picture is then taken as it stands (the widgets' places do not depend on it).
    WidgetReport shop;
    ASSERT_TRUE(ReportWith("upgrade_menu/btn_play", shop)) << run.Log();
    const ShownWidget* play = shop.Find("upgrade_menu/btn_play");
    Settled(shop, play->box.CentreX(), play->box.CentreY());
    Check("shop");
}

// The product popup of the shop before the day, then in the day the pause menu with its
// settings and customers pages and its quit box.
TEST_P(Wv1ScreenSizes, TheProductPopupAndThePauseMenuLieWholeOnTheScreenWithoutOverlappingTexts) {
    if (!Launch()) GTEST_SKIP() << "no Xvfb to run the game on";
    ASSERT_NO_FATAL_FAILURE(IntoTheDay(true));
    WidgetReport day;
    ASSERT_TRUE(ReportWith("gamescreen/button_pause", day)) << run.Log();
    Check("day");
    ASSERT_TRUE(ClickWidget(day, "gamescreen/button_pause", "Popup opened: slideoutmenu_game")) << run.Log();
    WidgetReport pause = Rested("slideoutmenu_game/buttons_holder");
    pause = Check("pause_menu");
    // Each page slides in beside the button column.
    for (const auto& [button, page] : {std::pair<std::string, std::string>{"Settings", "settings_holder"},
                                       std::pair<std::string, std::string>{"Customers", "customers_holder"}}) {
        ASSERT_TRUE(ClickUntilShown(pause, "slideoutmenu_game/" + button, "slideoutmenu_game/" + page)) << pause.line;
        pause = Rested("slideoutmenu_game/" + page);
        pause = Check("pause_" + page.substr(0, page.find('_')));
    }
    ASSERT_TRUE(ClickWidget(pause, "slideoutmenu_game/ExitBtn", "Popup opened: Yesno")) << run.Log();
    const WidgetReport quit = Rested("Yesno/NoWidget");
    Check("level_quit_box");
    ASSERT_TRUE(ClickWidget(quit, "Yesno/NoWidget", "Popup closed: Yesno")) << run.Log();
}

// In the day, the pause menu's how-to-play: the help overlay over the shop and the help
// screen; then, once the day is ended (the developer's Ctrl+End), the end-of-day box.
TEST_P(Wv1ScreenSizes, TheHelpAndTheEndOfDayBoxLieWholeOnTheScreenWithoutOverlappingTexts) {
    if (!Launch()) GTEST_SKIP() << "no Xvfb to run the game on";
    ASSERT_NO_FATAL_FAILURE(IntoTheDay(false));
    WidgetReport day;
    ASSERT_TRUE(ReportWith("gamescreen/button_pause", day)) << run.Log();
    ASSERT_TRUE(ClickWidget(day, "gamescreen/button_pause", "Popup opened: slideoutmenu_game")) << run.Log();
    const WidgetReport pause = Rested("slideoutmenu_game/HowToPlay");
    ASSERT_TRUE(ClickUntilShown(pause, "slideoutmenu_game/HowToPlay", "morehelp/morehelp_btn")) << run.Log();
    const WidgetReport overlay = Rested("morehelp/morehelp_btn");
    Check("help_overlay");
    ASSERT_TRUE(ClickUntilShown(overlay, "morehelp/morehelp_btn", "help/close_button")) << run.Log();
    const WidgetReport help = Rested("help/close_button");
    Check("help");
    ASSERT_TRUE(ClickUntilShown(help, "help/close_button", "morehelp/closehelp_btn")) << run.Log();
    const WidgetReport back = Rested("morehelp/closehelp_btn");
    reporttest::Report play;
    ASSERT_TRUE(ClickWidgetFor(back, "morehelp/closehelp_btn", [](const reporttest::Report& r) { return r.mode == "play"; }))
        << run.Log();

    // A busy machine may miss a chord: it is pressed again until the day has ended.
    bool ended = false;
    for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
        ASSERT_TRUE(pointer->PressChord({"Control_L", "End"}));
        ended = WaitForPlay([](const reporttest::Report& r) { return r.mode == "endui"; }, play,
                            std::chrono::seconds(5));
    }
    ASSERT_TRUE(ended) << run.Log();
    Rested("endlevel/exit_btn");
    Check("end_of_day");
}

// A new player's first visit: the new player's popup, the menu's slide-out menu with its
// settings page, the opening's story strip, the first day's shop with its first tip open over
// the products' page and the product popup with its lesson tip beside it.
TEST_P(Wv1ScreenSizes, ANewPlayersPopupsAndTipsLieWholeOnTheScreen) {
    if (!Launch(false)) GTEST_SKIP() << "no Xvfb to run the game on";
    WidgetReport newPlayer = Rested("selectprofilepic/OKWidget");
    newPlayer = Check("new_player");
    ASSERT_TRUE(ClickWidget(newPlayer, "selectprofilepic/OKWidget", "Popup closed: selectprofilepic")) << run.Log();
    WidgetReport menu = Rested("main_menu/button_settings");
    ASSERT_TRUE(ClickWidget(menu, "main_menu/button_settings", "Popup opened: slideoutmenu_main")) << run.Log();
    WidgetReport foldout = Rested("slideoutmenu_main/buttons_holder");
    ASSERT_TRUE(ClickUntilShown(foldout, "slideoutmenu_main/Settings", "slideoutmenu_main/settings_holder"))
        << foldout.line;
    foldout = Rested("slideoutmenu_main/settings_holder");
    foldout = Check("menu_settings");
    ASSERT_TRUE(ClickWidget(foldout, "slideoutmenu_main/closebtn", "Popup closed: slideoutmenu_main")) << run.Log();

    menu = Rested("main_menu/button_play");
    ASSERT_TRUE(ClickWidget(menu, "main_menu/button_play", "Popup opened: story")) << run.Log();
    const WidgetReport story = Rested("story/btn_skip");
    Check("story");
    ASSERT_TRUE(ClickWidget(story, "story/btn_skip", "Popup closed: story")) << run.Log();

    // The shop opens with its upgrade page; its play leads to the products, with the first tip.
    const WidgetReport shop = Rested("upgrade_menu/btn_play");
    ASSERT_TRUE(ClickWidgetFor(shop, "upgrade_menu/btn_play", [](const reporttest::Report& r) { return r.tipOpen; }))
        << run.Log();
    reporttest::Report play;
    ASSERT_TRUE(WaitForPlay([](const reporttest::Report& r) { return r.tipOpen; }, play)) << run.Log();
    Rested("tip/ok");
    Check("shop_tip");
    // Each tip's OK closes it, until the menu spot's gift box stands free.
    for (int tip = 0; tip < 4 && play.tipOpen; ++tip) {
        ASSERT_TRUE(ClickWindowFor(play.tip.okX, play.tip.okY, [&](const reporttest::Report& r) {
            return !r.tipOpen || r.tip.okX != play.tip.okX || r.tip.okY != play.tip.okY;
        })) << run.Log();
        ASSERT_TRUE(WaitForPlay([](const reporttest::Report&) { return true; }, play));
    }
    ASSERT_FALSE(play.tipOpen) << run.Log();
    ASSERT_TRUE(WaitForPlay([](const reporttest::Report& r) { return r.FindProp(kGiftBox) != nullptr; }, play));
    const reporttest::ReportProp* box = play.FindProp(kGiftBox);
    int32_t windowWidth = 0, windowHeight = 0;
    ASSERT_TRUE(pointer->GetWindowSize(windowWidth, windowHeight));
    // The whole shop is on the screen at every size: its gift box with it.
    ASSERT_TRUE(box->x >= 0 && box->x < windowWidth && box->y >= 0 && box->y < windowHeight)
        << GetParam().Name() << ": the first day's gift box lies off the window, at " << box->x << "," << box->y;
    ASSERT_TRUE(ClickWindow(box->x, box->y, "Popup opened: menu_item")) << run.Log();
    WidgetReport lesson;
    ASSERT_TRUE(ReportWith("tip/window", lesson)) << run.Log();
    Rested("menu_item/bg");
    lesson = Check("product_popup_tip");
    // The lesson's tip stands clear of the product cards.
    const ShownWidget* window = lesson.Find("tip/window");
    ASSERT_NE(window, nullptr) << lesson.line;
    for (const char* card : {"menu_item/menu1", "menu_item/menu2"}) {
        const ShownWidget* shown = lesson.Find(card);
        ASSERT_NE(shown, nullptr) << lesson.line;
        const int32_t across = std::min(window->box.x + window->box.w, shown->box.x + shown->box.w) -
                               std::max(window->box.x, shown->box.x);
        const int32_t down = std::min(window->box.y + window->box.h, shown->box.y + shown->box.h) -
                             std::max(window->box.y, shown->box.y);
        EXPECT_FALSE(across > 0 && down > 0) << GetParam().Name() << ": the tip " << ToString(window->box)
                                             << " covers " << card << " " << ToString(shown->box);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, Wv1ScreenSizes,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                                           ScreenSize{1366, 768}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return "At" + info.param.Name(); });

}  // namespace
}  // namespace wv1proc
