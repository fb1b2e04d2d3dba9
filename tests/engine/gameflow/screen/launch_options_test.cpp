// The launcher's reading of the command line and the desktop's shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/screen/launch_options.h"
#include "tests/support/log_capture.h"

namespace {

using gameflow::ApplyAspectRule;
using gameflow::ApplyCommandLine;
using gameflow::FitPresetToDesktop;
using gameflow::LaunchOptions;
using gameflow::ResolutionPreset;

// The starting point of every row below: a width or height of 1366 or 768 in a table mostly means
// that the item changed nothing.
LaunchOptions Defaults() {
    LaunchOptions options;
    options.width = 1366;
    options.height = 768;
    return options;
}

// Two presets, as a resolution table would answer.
bool FindPreset(const std::string& name, ResolutionPreset& preset) {
    // Spelling is the finder's business: it knows these three forms. The options then carry the
    // preset's own name, so "ipad" on the command line ends up as "iPad".
    if (name == "iPad" || name == "ipad" || name == "IPAD") {
        preset = {"iPad", 1024, 768};
        return true;
    }
    if (name == "hd") {
        preset = {"HD", 1280, 720};
        return true;
    }
    return false;
}

// A command line and the options expected after it. scaleGiven tells an explicit scale from the
// default of 1.0.
struct CommandLineCase {
    const char* commandLine;
    float scale;
    bool scaleGiven;
    int32_t width;
    int32_t height;
    bool autoPlayScale;
    const char* preset;
};

TEST(LaunchCommandLine, AppliesItemsInOrder) {
    // Commas and bars both separate items, and blanks around them do not count. A scale is a
    // percentage, 150 giving 1.5, with a floor of 0.2 that lifts Scale[10]. Later items win: "hd,
    // w[1600]" takes 1280 x 720 from the preset and then replaces the width alone. Unknown and
    // empty items are passed over.
    const std::vector<CommandLineCase> cases = {
        {"", 1.0f, false, 1366, 768, false, ""},
        {"Scale[150], w[1280] | h[720]", 1.5f, true, 1280, 720, false, ""},
        {"SCALE[50]", 0.5f, true, 1366, 768, false, ""},
        {"Scale[10]", 0.2f, true, 1366, 768, false, ""},
        {"Scale[20]", 0.2f, true, 1366, 768, false, ""},
        {"Scale[200],Scale[120]", 1.2f, true, 1366, 768, false, ""},
        {"autoplayscale", 1.0f, false, 1366, 768, true, ""},
        {"ipad", 1.0f, false, 1024, 768, false, "iPad"},
        {"hd, w[1600]", 1.0f, false, 1600, 720, false, "HD"},
        {"  w[800] \t|\t h[600]  ", 1.0f, false, 800, 600, false, ""},
        {"fullscreen, x[3], 1234", 1.0f, false, 1366, 768, false, ""},
        {",,|", 1.0f, false, 1366, 768, false, ""},
    };
    for (const CommandLineCase& c : cases) {
        LaunchOptions options = Defaults();
        ApplyCommandLine(c.commandLine, &FindPreset, options);
        EXPECT_FLOAT_EQ(options.scale, c.scale) << c.commandLine;
        EXPECT_EQ(options.scaleGiven, c.scaleGiven) << c.commandLine;
        EXPECT_EQ(options.width, c.width) << c.commandLine;
        EXPECT_EQ(options.height, c.height) << c.commandLine;
        EXPECT_EQ(options.autoPlayScale, c.autoPlayScale) << c.commandLine;
        EXPECT_EQ(options.presetName, c.preset) << c.commandLine;
    }
}

TEST(LaunchCommandLine, IgnoresSidesBelowOnePixelWithAWarning) {
    struct Case {
        const char* commandLine;
        int32_t width;
        int32_t height;
    };
    // Text that is no number, an empty bracket and a missing one get the same warning as a zero or
    // negative side. Each row warns exactly once, also the last one, where just the second of two
    // items is refused.
    const std::vector<Case> cases = {
        {"w[0]", 1366, 768}, {"w[abc]", 1366, 768},   {"w", 1366, 768},
        {"w[-5]", 1366, 768}, {"h[0]", 1366, 768},    {"h[]", 1366, 768},
        {"w[1024],w[0]", 1024, 768},                   // the earlier valid value stays
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        LaunchOptions options = Defaults();
        ApplyCommandLine(c.commandLine, nullptr, options);
        EXPECT_EQ(options.width, c.width) << c.commandLine;
        EXPECT_EQ(options.height, c.height) << c.commandLine;
        EXPECT_EQ(log.Count("Ignoring the command-line size"), 1) << c.commandLine;
    }
}

TEST(LaunchCommandLine, RefusesUnreadableValuesWithAWarningAndKeepsTheDefault) {
    struct Case {
        const char* commandLine;
        float scale;
        bool scaleGiven;
        int32_t width;
        int32_t height;
        int warnings;
    };
    // A value must be a whole number from end to end: "12px" is not read as 12, nor "1.5" as 1.
    // 99999999999 is refused because it exceeds a 32-bit integer, whose limit is 2147483647.
    // Blanks inside the brackets are allowed.
    const std::vector<Case> cases = {
        {"Scale[abc]", 1.0f, false, 1366, 768, 1},
        {"Scale", 1.0f, false, 1366, 768, 1},
        {"Scale[]", 1.0f, false, 1366, 768, 1},
        {"Scale[150%]", 1.0f, false, 1366, 768, 1},
        {"Scale[1.5]", 1.0f, false, 1366, 768, 1},
        {"Scale[99999999999]", 1.0f, false, 1366, 768, 1},
        {"Scale[ 150 ]", 1.5f, true, 1366, 768, 0},
        {"Scale[150],Scale[x]", 1.5f, true, 1366, 768, 1},  // the earlier valid value stays
        {"w[12px],h[0x300]", 1.0f, false, 1366, 768, 2},
        {"w[1e3]", 1.0f, false, 1366, 768, 1},
        {"Scale[abc], w[1024] | h[768]", 1.0f, false, 1024, 768, 1},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        LaunchOptions options = Defaults();
        ApplyCommandLine(c.commandLine, nullptr, options);
        EXPECT_FLOAT_EQ(options.scale, c.scale) << c.commandLine;
        EXPECT_EQ(options.scaleGiven, c.scaleGiven) << c.commandLine;
        EXPECT_EQ(options.width, c.width) << c.commandLine;
        EXPECT_EQ(options.height, c.height) << c.commandLine;
        // Warnings are counted per refused item, so "w[12px],h[0x300]" gives two. The good items
        // beside a refused one still apply.
        EXPECT_EQ(log.Count("is not a whole number"), c.warnings) << c.commandLine;
    }
}

TEST(LaunchCommandLine, TreatsPresetNamesAsPlainItemsWithoutPresets) {
    LaunchOptions options = Defaults();
    // With a null finder "ipad" is one more unknown item. It is skipped without ending the parse,
    // so h[600] still takes effect.
    ApplyCommandLine("ipad,h[600]", nullptr, options);
    EXPECT_EQ(options.width, 1366);
    EXPECT_EQ(options.height, 600);
    EXPECT_TRUE(options.presetName.empty());
}

TEST(LaunchCommandLine, JoinsArgumentsWithCommas) {
    // argv[0] is the program's name and is left out, and the closing null is not part of the count
    // of 3. The bar within the last argument stays, as ApplyCommandLine splits there too.
    const char* argv[] = {"wv1", "Scale[150]", "w[1280]|h[720]", nullptr};
    EXPECT_EQ(gameflow::JoinArguments(3, argv), "Scale[150],w[1280]|h[720]");
    EXPECT_EQ(gameflow::JoinArguments(1, argv), "");

    LaunchOptions options = Defaults();
    ApplyCommandLine(gameflow::JoinArguments(3, argv), nullptr, options);
    EXPECT_FLOAT_EQ(options.scale, 1.5f);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
}

// A desktop, the logical size expected for it and whether the rule stepped in. The test compares
// applied with both the return value and autoPlayScale.
struct AspectCase {
    uint32_t desktopWidth;
    uint32_t desktopHeight;
    int32_t width;   // logical size afterwards, from 1366 x 768 (or w[1600] h[900] below)
    int32_t height;
    bool applied;
};

TEST(LaunchAspectRule, FixesTheLogicalSizeForSquareAndSmallDesktops) {
    // The rows sit close to the limits. 1368 x 912 keeps its own size, but one more line (1368 /
    // 913 = 1.498) already gives 1024 x 768. 800 x 480 and 801 x 480 have nearly the same shape,
    // so it is the width of 800 that makes the first one small.
    const std::vector<AspectCase> cases = {
        {1920, 1080, 1366, 768, false},  // 1.78: wide
        {1280, 1024, 1024, 768, true},   // 1.25
        {1368, 912, 1368, 912, true},    // exactly 1.5, the one exact size
        {1368, 913, 1024, 768, true},
        {800, 480, 1024, 768, true},     // 1.67 but only 800 wide
        {801, 480, 1366, 768, false},
        {1024, 768, 1024, 768, true},
        {2560, 1080, 1366, 768, false},
        {768, 1024, 1024, 768, true},    // 0.75: portrait but close to square
        {1080, 1920, 1366, 768, false},  // 0.56: tall
        {1000, 0, 1366, 768, false},     // no height: not square
    };
    for (const AspectCase& c : cases) {
        LaunchOptions options = Defaults();
        EXPECT_EQ(ApplyAspectRule(c.desktopWidth, c.desktopHeight, options), c.applied)
            << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(options.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(options.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(options.autoPlayScale, c.applied) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(LaunchAspectRule, OverridesTheCommandLineSizeOnASquareDesktop) {
    LaunchOptions options = Defaults();
    ApplyCommandLine("w[1600],h[900]", nullptr, options);
    // The rule runs after the command line and so has the last word: 1280 / 1024 = 1.25 replaces
    // the requested 1600 x 900.
    ApplyAspectRule(1280, 1024, options);
    EXPECT_EQ(options.width, 1024);
    EXPECT_EQ(options.height, 768);

    // Started afresh, because the rule has just overwritten the size. A desktop of 1.78 leaves the
    // command line's size standing.
    options = Defaults();
    ApplyCommandLine("w[1600],h[900]", nullptr, options);
    ApplyAspectRule(1920, 1080, options);
    EXPECT_EQ(options.width, 1600);
    EXPECT_EQ(options.height, 900);
}

// The presets of the game's table that a fit can choose from: the largest that fits.
bool FitPreset(int32_t maxWidth, int32_t maxHeight, ResolutionPreset& preset) {
    // The largest preset stands neither first nor in sorted order, so the result has to come from
    // comparing areas: 1366 * 768 = 1049088 beats 1024 * 768 = 786432.
    const ResolutionPreset presets[] = {{"classic", 1024, 768}, {"small", 800, 600}, {"hd", 1366, 768}};
    bool found = false;
    for (const ResolutionPreset& candidate : presets) {
        // One side too long is enough to rule a preset out.
        if (candidate.width > maxWidth || candidate.height > maxHeight) continue;
        // The first preset that fits is taken without a comparison, since preset still holds the
        // caller's values then. If none fits, it is left untouched and the answer is false.
        if (!found || candidate.width * candidate.height > preset.width * preset.height) preset = candidate;
        found = true;
    }
    return found;
}

// The launcher's order: the command line, the aspect rule, then the fit to the desktop.
TEST(LaunchDesktopFit, ALogicalScreenLargerThanTheDesktopTakesTheLargestPresetThatFits) {
    // fitted is the return value of the fit alone; a size changed by the aspect rule does not
    // count, as the 1280 x 1024 row shows.
    struct Case {
        uint32_t desktopWidth, desktopHeight;
        const char* commandLine;
        int32_t width, height;  // the logical size afterwards
        const char* preset;     // the chosen preset afterwards ("" for none)
        bool fitted;
    } cases[] = {
        {800, 600, "", 800, 600, "small", true},          // 1024 x 768 by the aspect rule: too large
        {1024, 768, "", 1024, 768, "", false},
        {1280, 1024, "", 1024, 768, "", false},
        {1366, 768, "", 1366, 768, "", false},
        {1920, 1080, "", 1366, 768, "", false},
        {1600, 900, "w[1920],h[1080]", 1366, 768, "hd", true},  // a command-line size too large
        {640, 480, "", 1024, 768, "", false},             // no preset fits: the size stays
        {800, 600, "Scale[50]", 1024, 768, "", false},    // a scaled window is sized by its scale
        {0, 0, "", 1024, 768, "", false},                 // no desktop known: nothing to fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight) + " " + c.commandLine);
        LaunchOptions options = Defaults();
        ApplyCommandLine(c.commandLine, nullptr, options);
        // The fit must see the size the aspect rule leaves. On 800 x 600 the rule first sets 1024
        // x 768, which is too wide, and the fit comes down to "small". On 1600 x 900 the rule does
        // nothing, so the fit meets 1920 x 1080 and picks "hd". A desktop of 0 x 0 counts as small
        // for the rule, hence 1024 x 768 there.
        ApplyAspectRule(c.desktopWidth, c.desktopHeight, options);
        EXPECT_EQ(FitPresetToDesktop(c.desktopWidth, c.desktopHeight, &FitPreset, options), c.fitted);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.presetName, c.preset);
    }
    LaunchOptions options = Defaults();
    // 1366 x 768 does not fit on 800 x 600, so a fit is due here; it is the null finder that
    // prevents it.
    EXPECT_FALSE(FitPresetToDesktop(800, 600, nullptr, options)) << "without presets the size stays";
    EXPECT_EQ(options.width, 1366);
}

}  // namespace
