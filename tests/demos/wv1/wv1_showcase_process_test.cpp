// The developer's showcase screens, reached through the cheat panel of a running game and
// driven with real input: the Lists screen's scrolling list, and its Text, Effects, Widgets
// and Media pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

using namespace wv1proc;
using apptest::InOrder;

// The Lists screen's points: its Back button and the middle of the item list's rows (60 high
// from 120, at the list's centre line).
constexpr DesignPoint kListsBackButton{170, 720};

// The Lists screen is reached through the developer cheat panel: the game runs with the
// developer switch on.
class Wv1Showcase : public Wv1OnXServer {
protected:
    Wv1Showcase() { m_environment.push_back("WV1_DEVELOPER=1"); }

    // Ctrl+C, the "Demo" page, then its Lists entry; true once the Lists screen is entered.
    bool OpenLists() {
        if (!WaitForText(run.pid, run.logPath, "Developer tools ready")) return false;
        if (!KeysUntil({"Control_L", "c"}, "Cheat panel shown")) return false;
        return TapUntilChanged(CheatRow(0), CheatRow(4)) && Click(CheatRow(4), "Entering game state lists");
    }
};
constexpr DesignPoint ListRow(int row) { return {240, 150 + 60.0 * row}; }

constexpr const char* kRestLine = "Lists: list rests at row ";

// The row of the last "list rests" line of the log; -1 when there is none.
int LastRestingRow(const std::string& log) {
    const size_t at = log.rfind(kRestLine);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + std::string(kRestLine).size());
}

// Waits until the item list rests on a row beyond `row`, the same row in four looks a
// quarter of a second apart (a fling's last steps may still land); the row it rests on, or
// -1 on time-out or exit.
int WaitForRestBeyond(pid_t pid, const std::string& logPath, int row,
                      std::chrono::milliseconds patience = kPatience) {
    int last = -1, same = 0;
    const bool rests = testsupport::WaitUntil(
        [&] {
            if (ProcessEnded(pid)) return true;
            const int now = LastRestingRow(testsupport::TempDir::Read(logPath));
            same = now > row && now == last ? same + 1 : 0;
            last = now;
            return same >= 3;
        },
        patience, std::chrono::milliseconds(250));
    return rests && !ProcessEnded(pid) ? last : -1;
}

// A player's pointer on the Lists screen: the wheel and a drag scroll the item list, a click
// chooses the item under the pointer, and Back returns to the menu.
TEST_F(Wv1Showcase, TheListsScreenScrollsAndChoosesWithRealInput) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    // The first visit wins an achievement: its pop-up is closed first.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Achievement shown: LISTS_VISITOR")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    // Three notches towards the player move the list forward. The screen fades in before it
    // takes the pointer: the wheel turns again while the list stays.
    int afterWheel = -1;
    for (int attempt = 0; attempt < 6 && afterWheel <= 0; ++attempt) {
        ASSERT_TRUE(MoveTo(ListRow(2)));
        ASSERT_TRUE(pointer.Wheel(-3));
        afterWheel = WaitForRestBeyond(run.pid, run.logPath, 0, std::chrono::seconds(3));
    }
    ASSERT_GT(afterWheel, 0) << run.Log();

    // Dragging upwards by three rows moves it further.
    ASSERT_TRUE(MoveTo(ListRow(6)));
    ASSERT_TRUE(pointer.Press());
    for (int step = 1; step <= 6; ++step) EXPECT_TRUE(MoveTo({240, ListRow(6).y - 30.0 * step}));
    ASSERT_TRUE(pointer.Release());
    const int afterDrag = WaitForRestBeyond(run.pid, run.logPath, afterWheel);
    ASSERT_GT(afterDrag, afterWheel) << run.Log();
    EXPECT_EQ(run.Log().find("Lists: chose item"), std::string::npos) << "a drag chooses nothing";

    // The fourth row shows item (first row + 4), counted from 1.
    const std::string chosen = "Lists: chose item " + std::to_string(afterDrag + 4);
    EXPECT_TRUE(Click(ListRow(3), chosen)) << run.Log();
    EXPECT_TRUE(TapUntil(kListsBackButton, "Exiting game state lists")) << run.Log();
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "step_menu.png"));
    const int code = CloseAndWait(run.pid);
    EXPECT_EQ(code, 0) << run.Log();
    EXPECT_TRUE(InOrder(run.Log(), {"Entering game state menu", "Exiting game state menu",
                                    "Entering game state lists", kRestLine, chosen, "Exiting game state lists",
                                    "Entering game state menu", "Graphics shutdown"}))
        << run.Log();
}

constexpr DesignPoint kTextButton{410, 720};
constexpr DesignPoint kNoteHandle{1040, 338};

// Gold: the coin, the score font. Strong red and green over a weak blue.
bool IsGoldish(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xB0 && g > 0x70 && b < 0x70;
}

int CountIn(const img::Picture& picture, int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += test(picture.GetArgb(x, y)) ? 1 : 0;
    return count;
}

// The Lists screen's Text button opens the Text page: its sentence shows the inline coin,
// the score line its gold bitmap glyphs, and the note follows its handle when dragged.
TEST_F(Wv1Showcase, TheTextPageShowsRichTextAndItsNoteFollowsItsHandle) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Achievement shown: LISTS_VISITOR")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kTextButton, "Entering game state text")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_text.png")) << run.Log();

    const img::Picture page = WaitForPicture(run.folder + "step_text.png");
    ASSERT_EQ(page.width, 1366u);
    // The sentence's row holds the coin's gold; the score row the score font's.
    EXPECT_GT(CountIn(page, 80, 130, 1286, 180, &IsGoldish), 200) << "the inline coin";
    EXPECT_GT(CountIn(page, 80, 210, 680, 250, &IsGoldish), 300) << "the score line";
    // The time on the page in white number images, inside its box.
    const auto white = [](uint32_t argb) { return (argb & 0xFFFFFF) > 0xE0E0E0 && (argb & 0xE0E0E0) == 0xE0E0E0; };
    EXPECT_GT(CountIn(page, 1080, 208, 1200, 252, white), 60) << "the time counter";
    EXPECT_EQ(CountIn(page, 1200, 208, 1240, 252, white), 0) << "nothing right of its box";

    // The note follows its handle: each step of the drag waits until the window shows the
    // note arrive under the pointer.
    HoldsStill(kNoteHandle);
    ASSERT_TRUE(MoveTo(kNoteHandle));
    ASSERT_TRUE(pointer.Press());
    for (int step = 1; step <= 6; ++step) {
        const DesignPoint to{kNoteHandle.x - 50.0 * step, kNoteHandle.y + 40.0 * step};
        const std::vector<uint32_t> before = PixelsAround(to);
        EXPECT_TRUE(MoveTo(to));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return PixelsAround(to) != before; }, std::chrono::seconds(5)))
            << "step " << step;
    }
    ASSERT_TRUE(pointer.Release());
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "text page: note moved")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state text")) << run.Log();
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "Entering game state lists")) << run.Log();
    const int code = CloseAndWait(run.pid);
    EXPECT_EQ(code, 0) << run.Log();
}

constexpr DesignPoint kEffectsButton{630, 720};
// The strip's middle cover (cover 4 when the page opens), and cover 1, the third right of it
// (covers stand 64 pixels apart, each side cover 71 wide).
constexpr DesignPoint kCoverMiddle{683, 460};
constexpr DesignPoint kCoverRight{915, 460};

// The Lists screen's Effects button swirls into the Effects page: snow over a banner that
// changes its picture by itself and a cover-flow strip. A drag across the strip moves
// nothing; a click on a cover right of the middle scrolls the strip to it, and a click on the
// middle cover then chooses it.
TEST_F(Wv1Showcase, TheEffectsPageSnowsOverItsBannerAndItsCoversScrollToAClick) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kEffectsButton, "Entering game state effects")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_effects.png")) << run.Log();
    const img::Picture page = WaitForPicture(run.folder + "step_effects.png");
    ASSERT_EQ(page.width, 1366u);
    // The banner's sky, the covers' colours and flakes on the dark margin beside the strip.
    const auto sky = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
        return b > 180 && b > r + 30;
    };
    const auto coloured = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return std::max({r, g, b}) - std::min({r, g, b}) > 60;
    };
    const auto flake = [](uint32_t argb) { return (argb & 0xE0E0E0) == 0xE0E0E0; };
    EXPECT_GT(CountIn(page, 383, 100, 983, 340, sky), 20000) << "the banner";
    // Five seconds after the last change the banner widget brings in its next picture: the
    // blue noon sky at the banner's left gives way to the dusk's purple.
    const auto skyAround = [&](const DesignPoint& at) {
        const std::vector<uint32_t> pixels = PixelsAround(at, 40);
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), sky));
    };
    constexpr DesignPoint kBannerSky{483, 140};
    EXPECT_GT(skyAround(kBannerSky), 4000) << "noon";
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Effects: banner shows picture 2")) << run.Log();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return skyAround(kBannerSky) < 100; }, std::chrono::seconds(5)))
        << "dusk";
    EXPECT_GT(CountIn(page, 420, 392, 1010, 530, coloured), 30000) << "the covers";
    EXPECT_GT(CountIn(page, 1030, 330, 1366, 680, flake), 30) << "the snow";

    // A drag from the middle cover, released over the covers on the left (a strip that
    // followed it would bring the last cover to the middle).
    ASSERT_TRUE(MoveTo(kCoverMiddle));
    ASSERT_TRUE(pointer.Press());
    for (int step = 1; step <= 5; ++step) EXPECT_TRUE(MoveTo({kCoverMiddle.x - 40.0 * step, kCoverMiddle.y}));
    ASSERT_TRUE(pointer.Release());

    ASSERT_TRUE(TapUntil(kCoverRight, "Effects: cover 1 selected")) << run.Log();
    // The drag brought no other cover to the middle first.
    const std::string log = run.Log();
    EXPECT_EQ(log.find("Effects: cover "), log.find("Effects: cover 1 selected")) << log;
    EXPECT_TRUE(Click(kCoverMiddle, "Effects: cover 1 chosen")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state effects")) << run.Log();
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

constexpr DesignPoint kWidgetsButton{850, 720};
// The Widgets page: the table's third data row, the grid's first and third icons, Roll.
constexpr DesignPoint kTableRow3{200, 248};
constexpr DesignPoint kFirstIcon{80, 440};
constexpr DesignPoint kThirdIcon{256, 440};
constexpr DesignPoint kRollButton{1275, 214};

// The Lists screen's Widgets button opens the Widgets page: a click on a table row chooses
// it, two icons of the grid are selected together, and Roll rolls the roller.
TEST_F(Wv1Showcase, TheWidgetsPageTakesClicksInItsTableGridAndRoller) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kWidgetsButton, "Entering game state widgets")) << run.Log();
    // The table's third row, then two icons of the grid, then Roll.
    ASSERT_TRUE(TapUntil(kTableRow3, "Widgets: table row 3")) << run.Log();
    ASSERT_TRUE(TapUntil(kFirstIcon, "Widgets: grid holds 1 selected")) << run.Log();
    ASSERT_TRUE(TapUntil(kThirdIcon, "Widgets: grid holds 2 selected")) << run.Log();
    ASSERT_TRUE(TapUntil(kRollButton, "Widgets: roller to ")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state widgets")) << run.Log();
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

constexpr DesignPoint kMediaButton{640, 650};
// The Media page's cat button (the figure stands on its middle), and its video widget.
constexpr DesignPoint kCatButton{890, 300};
constexpr DesignPoint kSceneWidget{360, 260};

// The Lists screen's Media button opens the Media page: the cat button idles, plays its
// pointer animation once the real pointer is over it and takes a click; embers glow; the
// video widget's scene changes to another under the real pointer.
TEST_F(Wv1Showcase, TheMediaPageButtonFollowsThePointer) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kMediaButton, "Entering game state media")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Media: button plays cat_frontface_idle1")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_media.png")) << run.Log();
    const img::Picture page = WaitForPicture(run.folder + "step_media.png");
    ASSERT_EQ(page.width, 1366u);
    // The orange cat in its frame; the biped's red body and blue legs fill its frame from
    // the middle down to its feet and nothing of them lies beside or above the frame.
    const auto orange = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return r > 200 && g > 100 && g < 180 && b < 90;
    };
    const auto red = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return r > 180 && g < 130 && b > 60 && b < 150;
    };
    const auto blue = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
        return b > 140 && r < 120;
    };
    img::SaveImageFile(wv1proc::ScreensFolder() + "media.png", {page}, img::FileFormat::PNG);
    EXPECT_GT(CountIn(page, 760, 140, 1020, 500, orange), 2000) << "the cat";
    EXPECT_GT(CountIn(page, 440, 440, 640, 560, orange), 30) << "the embers";
    EXPECT_GT(CountIn(page, 1090, 140, 1310, 300, red), 1000) << "the biped's body";
    EXPECT_GT(CountIn(page, 1090, 440, 1310, 500, blue), 500) << "the biped's legs";
    EXPECT_EQ(CountIn(page, 1040, 100, 1072, 560, red) + CountIn(page, 1328, 100, 1366, 560, red) +
                  CountIn(page, 1070, 60, 1330, 122, red),
              0)
        << "the biped outside its frame";
    // The page fades in before it takes the pointer: the pointer comes over again until the
    // button answers.
    bool over = false;
    for (int attempt = 0; attempt < 10 && !over; ++attempt) {
        ASSERT_TRUE(MoveTo({kCatButton.x - 200, kCatButton.y}));
        ASSERT_TRUE(MoveTo(kCatButton));
        over = WaitForCount(run.pid, run.logPath, "Media: button plays cat_frontface_yowl", 1,
                            std::chrono::milliseconds(3000));
    }
    ASSERT_TRUE(over) << run.Log();
    ASSERT_TRUE(Click(kCatButton, "Media: button clicked")) << run.Log();
    // The video widget shows the shop sign's scene, and the logo's while the pointer is over it.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Media: video shows cutscenes/shop_sign.lua")) << run.Log();
    bool logo = false;
    for (int attempt = 0; attempt < 10 && !logo; ++attempt) {
        ASSERT_TRUE(MoveTo({kSceneWidget.x - 200, kSceneWidget.y}));
        ASSERT_TRUE(MoveTo(kSceneWidget));
        logo = WaitForCount(run.pid, run.logPath, "Media: video shows cutscenes/logo.lua", 1,
                            std::chrono::milliseconds(3000));
    }
    EXPECT_TRUE(logo) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state media")) << run.Log();
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

}  // namespace
