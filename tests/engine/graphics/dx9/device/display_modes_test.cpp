// Choosing fullscreen modes from lists of offered modes, the refresh rate of a fullscreen
// back buffer, and the adapters whose render targets are not used.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/graphics/dx9/device/dx9_display_modes.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/support/log_capture.h"

namespace dx9test {
namespace {

using Modes = std::vector<platform::DisplayMode>;

// The desktop size bounds the modes that may be chosen; the logical size, 1366 x 768 unless given,
// is what the modes are measured against.
graphics::WindowState Desktop(uint32_t width, uint32_t height, uint32_t logicalWidth = 1366, uint32_t logicalHeight = 768) {
    graphics::WindowState state;
    state.desktopWidth = width;
    state.desktopHeight = height;
    state.logicalWidth = logicalWidth;
    state.logicalHeight = logicalHeight;
    return state;
}

// Gives every size the same refresh rate and 32 bits per pixel. A rate of 0 stands for one that
// the driver did not tell.
Modes AtRefresh(std::vector<std::pair<int32_t, int32_t>> sizes, int32_t refresh = 60) {
    Modes modes;
    for (const auto& size : sizes) modes.push_back(platform::DisplayMode{size.first, size.second, refresh, 32});
    return modes;
}

struct Best {
    uint32_t wideWidth, wideHeight, fourThreeWidth, fourThreeHeight;
};

// The state is taken by value, so whatever the choosing writes into it stays away from the case
// tables. Enumerate must come first, because both questions are answered from the list it keeps.
Best Choose(graphics::WindowState state, const Modes& modes) {
    graphics::Dx9DisplayModes list;
    // 1024 x 768 and 60 Hz are the lower limits for listing a mode; smaller or slower ones are
    // dropped before any choice is made.
    list.Enumerate(graphics::kDx9FormatX8R8G8B8, modes, 1024, 768, 60, true, state);
    Best best{};
    list.GetBestWideScreenRes(best.wideWidth, best.wideHeight, true, state, false);
    list.GetBest43ScreenRes(best.fourThreeWidth, best.fourThreeHeight, true, state, false);
    return best;
}

// The question that suits the desktop's shape searches the modes, while the other gets the desktop
// size. So 1280 x 1024 answers the widescreen question with itself, and 1920 x 1080 does the same
// for 4:3. If no listed mode is left, as with 50 Hz, the desktop size is the answer too. Both
// orders of the wide list are tried, because a tie must not depend on which mode the driver names
// first.
TEST(Dx9ModeChoice, BestWidescreenAnd43ModesFromOfferedLists) {
    const struct {
        const char* name;
        graphics::WindowState state;
        Modes modes;
        Best expected;
    } cases[] = {
        {"exact logical size on a matching desktop", Desktop(1366, 768),
         AtRefresh({{1024, 768}, {1366, 768}}), {1366, 768, 1366, 768}},
        {"4:3 desktop: widescreen takes the desktop, 4:3 the least width slack", Desktop(1280, 1024),
         AtRefresh({{1024, 768}, {1152, 864}, {1280, 960}, {1280, 1024}}), {1280, 1024, 1024, 768}},
        {"wide desktop: the lower of two fully tied modes", Desktop(1920, 1080),
         AtRefresh({{1280, 720}, {1280, 800}, {1360, 768}, {1600, 900}, {1920, 1080}}), {1600, 900, 1920, 1080}},
        {"wide desktop, modes in the other order", Desktop(1920, 1080),
         AtRefresh({{1920, 1080}, {1600, 900}, {1360, 768}, {1280, 800}, {1280, 720}}), {1600, 900, 1920, 1080}},
        {"modes below 60 Hz are never listed", Desktop(1920, 1080),
         AtRefresh({{1600, 900}}, 50), {1920, 1080, 1920, 1080}},
        {"an unknown refresh rate is listed", Desktop(1920, 1080),
         AtRefresh({{1600, 900}}, 0), {1600, 900, 1920, 1080}},
        {"modes larger than the desktop are no candidates", Desktop(1600, 900),
         AtRefresh({{1920, 1080}, {1600, 900}}), {1600, 900, 1600, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Best best = Choose(c.state, c.modes);
        EXPECT_EQ(best.wideWidth, c.expected.wideWidth);
        EXPECT_EQ(best.wideHeight, c.expected.wideHeight);
        EXPECT_EQ(best.fourThreeWidth, c.expected.fourThreeWidth);
        EXPECT_EQ(best.fourThreeHeight, c.expected.fourThreeHeight);
    }
}

// The scale is the mode's height over the logical height, and products are truncated. For 1152 x
// 864 it is 864 / 768 = 1.125, so the logical width becomes 1536 and the slack 1152 - 1536 = -384.
// The sign is kept: negative means that the mode is too narrow for the logical shape.
TEST(Dx9ModeChoice, SlacksAreMeasuredAgainstTheLogicalSizeScaledToEachMode) {
    const struct {
        uint32_t width, height;
        int32_t widthSlack, heightSlack;
    } cases[] = {{1024, 768, -342, 0}, {1152, 864, -384, 0}, {1280, 960, -427, 0}, {1280, 1024, -541, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A new chooser for each mode, since an accepted mode becomes the one that later modes
        // have to beat.
        graphics::Dx9WindowResolution single(1366, 768, 1280, 1024);
        ASSERT_TRUE(single.ConsiderMode(c.width, c.height));
        EXPECT_EQ(single.GetWidthSlack(), c.widthSlack);
        EXPECT_EQ(single.GetHeightSlack(), c.heightSlack);
    }
    // 800 / 768 as a 32-bit float, times 768, truncates to 799.
    graphics::Dx9WindowResolution wide(1366, 768, 1920, 1080);
    // The scaled height is 799, so the slack is 800 - 799 = 1. This rounding remainder is enough
    // to make the mode lose to 1920 x 1080 below.
    ASSERT_TRUE(wide.ConsiderMode(1280, 800));
    EXPECT_EQ(wide.GetHeightSlack(), 1);
    EXPECT_FALSE(wide.ConsiderMode(1280, 720));  // lower than the logical height
    EXPECT_TRUE(wide.ConsiderMode(1920, 1080));
    // The scale is 1080 / 768 = 1.40625, giving 1920 x 1080 after truncation. 1600 x 900 reaches
    // zero slack in the same way, which is the tie in the table above.
    EXPECT_EQ(wide.GetHeightSlack(), 0);
    EXPECT_EQ(wide.GetWidthSlack(), 0);
    // An exact mode wins at once and ends the search.
    EXPECT_TRUE(wide.ConsiderMode(1366, 768));
    EXPECT_TRUE(wide.HasExact());
    // The match is with the logical size; the desktop is 1920 x 1080, so this second flag stays
    // off.
    EXPECT_FALSE(wide.IsExactNative());
    // Its slacks are zero as well, but after an exact match no further mode is taken.
    EXPECT_FALSE(wide.ConsiderMode(1600, 900));
}

// The base class subtracts the logical size unscaled: 1600 - 1366 = 234 and 900 - 768 = 132.
// Height slack is compared first, and width slack decides only between equal heights.
TEST(Dx9ModeChoice, WithoutKeepingTheAspectSlacksAreTheRawDifferences) {
    graphics::WindowResolution plain(1366, 768, 1920, 1080);
    ASSERT_TRUE(plain.ConsiderMode(1600, 900));
    EXPECT_EQ(plain.GetWidthSlack(), 234);
    EXPECT_EQ(plain.GetHeightSlack(), 132);
    // 1080 - 768 = 312 against the 132 already held.
    EXPECT_FALSE(plain.ConsiderMode(1920, 1080));  // larger height slack
    // 1360 - 1366 = -6 against 234: a mode slightly narrower than the logical width can still win.
    EXPECT_TRUE(plain.ConsiderMode(1360, 900));    // same height slack, smaller width slack
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(plain.GetRes(width, height));
    EXPECT_EQ(width, 1360u);

    // A zero in the logical size makes the chooser invalid; it then takes no mode and GetRes
    // reports failure, so its outputs must not be used.
    graphics::WindowResolution invalid(0, 768, 1920, 1080);
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(invalid.ConsiderMode(1920, 1080));
    EXPECT_FALSE(invalid.GetRes(width, height));
}

// For a mode taller than wide, the width itself must reach 1024, so 768 x 1024 is refused while
// the landscape 1024 x 768 passes.
TEST(Dx9ModeChoice, PortraitModesAreAcceptedOnlyFrom1024Up) {
    graphics::Dx9WindowResolution chooser;
    EXPECT_FALSE(chooser.AcceptsMode(768, 1024));
    EXPECT_TRUE(chooser.AcceptsMode(1080, 1920));
    EXPECT_TRUE(chooser.AcceptsMode(1024, 1024));
    EXPECT_TRUE(chooser.AcceptsMode(1024, 768));

    // The desktop given here is upright, and that decides which orientation is considered: 1920 x
    // 1080 is refused although it passes the size rule.
    graphics::Dx9WindowResolution portrait(768, 1366, 1080, 1920);
    EXPECT_TRUE(portrait.IsNativePortrait());
    EXPECT_FALSE(portrait.ConsiderMode(1920, 1080));  // the other orientation
    EXPECT_TRUE(portrait.ConsiderMode(1080, 1920));
}

TEST(Dx9ModeChoice, AForcedSizeWinsAndWarnsWhenItDoesNotSuitTheDesktop) {
    graphics::Dx9WindowResolution chooser(1366, 768, 1920, 1080);
    // An ordinary candidate is in place first, so the forced size has something to override.
    chooser.ConsiderMode(1600, 900);
    chooser.SetForcedRes(2560, 1440);
    // Capturing starts after SetForcedRes, which shows that the warning comes from GetRes. It is a
    // warning only: the forced size is still returned.
    testsupport::LogCapture log;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(chooser.GetRes(width, height));
    EXPECT_EQ(width, 2560u);
    EXPECT_TRUE(log.Contains("Forced res 2560x1440 is larger than native desktop res 1920x1080"));
    // This size fits inside the desktop on both sides, so the orientation alone causes the second
    // warning.
    chooser.SetForcedRes(768, 1024);
    ASSERT_TRUE(chooser.GetRes(width, height));
    EXPECT_TRUE(log.Contains("Forced res 768x1024 is a different orientation from native desktop res 1920x1080"));

    graphics::Dx9DisplayModes list;
    graphics::WindowState state = Desktop(1920, 1080);
    list.Enumerate(graphics::kDx9FormatX8R8G8B8, AtRefresh({{1600, 900}}), 1024, 768, 60, true, state);
    // The forced size need not be among the listed modes, nor reach the lower limits passed to
    // Enumerate.
    list.SetForcedRes(1280, 720);
    // The third argument selects what the size is for, as the log lines tell: false is worded for
    // the display, true for the back buffer.
    list.GetBestWideScreenRes(width, height, false, state, false);
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 720u);
    EXPECT_TRUE(state.nativeFullscreen);
    EXPECT_TRUE(log.Contains("Selecting widescreen res for display   : 1280 x 720"));
}

TEST(Dx9ModeChoice, ATurnedDesktopExchangesTheAnswer) {
    graphics::Dx9DisplayModes list;
    graphics::WindowState state = Desktop(1920, 1080);
    list.Enumerate(graphics::kDx9FormatX8R8G8B8, AtRefresh({{1600, 900}}), 1024, 768, 60, true, state);
    // Turned after the listing, as when a user rotates the screen while the program runs. The 4:3
    // answer for this desktop is 1920 x 1080, and its sides are exchanged on the way out.
    state.portraitNow = true;
    testsupport::LogCapture log;
    uint32_t width = 0, height = 0;
    list.GetBest43ScreenRes(width, height, true, state, false);
    EXPECT_EQ(width, 1080u);
    EXPECT_EQ(height, 1920u);
    EXPECT_TRUE(log.Contains("Orientation changed from original startup orientation"));
    EXPECT_TRUE(log.Contains("Selecting 4:3 res for backbuffer: 1080 x 1920"));
}

TEST(Dx9ModeChoice, ListingFiltersLogsAndFindsTheExactMode) {
    graphics::WindowState state = Desktop(1920, 1080, 1600, 900);
    graphics::Dx9DisplayModes list;
    testsupport::LogCapture log;
    list.Enumerate(graphics::kDx9FormatX8R8G8B8,
                   {{800, 600, 60, 32}, {1600, 900, 60, 32}, {1600, 900, 75, 32}, {1920, 1080, 59, 32}}, 1024, 768,
                   60, true, state);
    // Of the four modes, 800 x 600 is too small and 1920 x 1080 too slow at 59 Hz. Both rates of
    // 1600 x 900 stay as separate entries, which the choice of a refresh rate relies on.
    ASSERT_EQ(list.GetModes().size(), 2u);
    EXPECT_TRUE(list.Has32BitMode());
    // The logical size is 1600 x 900 here, which is what makes the listed mode an exact one.
    EXPECT_TRUE(list.HasExactMode());
    EXPECT_TRUE(log.Contains(" - [1600 x 900 x 32] @ 75(D3DFMT_X8R8G8B8)"));
    EXPECT_FALSE(log.Contains("800 x 600"));

    // Choosing by aspect switches exact matching off.
    state.wideScreenChoice = true;
    graphics::Dx9DisplayModes chosen;
    chosen.Enumerate(graphics::kDx9FormatX8R8G8B8, {{1600, 900, 60, 32}}, 1024, 768, 60, true, state);
    EXPECT_FALSE(chosen.HasExactMode());
    // A logical size larger than the desktop switches it off too.
    graphics::Dx9DisplayModes larger;
    // The mode still equals the logical size, so the smaller desktop of 1280 x 800 is the sole
    // reason for the refusal.
    larger.Enumerate(graphics::kDx9FormatX8R8G8B8, {{1600, 900, 60, 32}}, 1024, 768, 60, true, Desktop(1280, 800, 1600, 900));
    EXPECT_FALSE(larger.HasExactMode());
}

// 60 wins even where 75 is offered; without it the highest rate is taken. A size that is not
// listed gives 0, so callers can tell that no rate was found.
TEST(Dx9ModeChoice, FullscreenRefreshRatePrefers60ThenTheHighest) {
    const struct {
        Modes modes;
        uint32_t expected;
    } cases[] = {
        {{{1600, 900, 60, 32}, {1600, 900, 75, 32}}, 60},
        {{{1600, 900, 70, 32}, {1600, 900, 75, 32}}, 75},
        {{{1920, 1080, 60, 32}}, 0},
    };
    for (const auto& c : cases) {
        graphics::Dx9DisplayModes list;
        list.Enumerate(graphics::kDx9FormatX8R8G8B8, c.modes, 1024, 768, 60, true, Desktop(1920, 1080));
        EXPECT_EQ(list.FindRefreshRate(1600, 900, false), c.expected);
        // The last argument asks for 16-bit modes. The same size listed with 32 bits does not
        // count for it.
        EXPECT_EQ(list.FindRefreshRate(1600, 900, true), 0u);  // no 16-bit modes listed
    }
}

TEST(Dx9Adapters, RenderTargetsAreNotUsedOnListedChipsets) {
    const struct {
        const char* description;
        bool listed;
    } cases[] = {
        {"Intel(R) 82845G/GL/GE/PE/GV Graphics Controller", true},
        {"intel 82845g", true},
        {"NVIDIA Quadro FX 540", true},
        {"GeForce4 MX 440 with AGP8X", true},
        {"Intel 82865G", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"Intel 82845", false},
    };
    // The match ignores case and tolerates other text around the chip's name. A trailing letter
    // matters: the number without it is not listed.
    for (const auto& c : cases) EXPECT_EQ(graphics::IsRenderTargetBlacklisted(c.description), c.listed) << c.description;
}

}  // namespace
}  // namespace dx9test
