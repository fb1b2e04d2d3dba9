// Reading the page file: keys and their defaults, window-sized extra images, and files that
// give no pages.

#include <gtest/gtest.h>

#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gameflow/boot_test_support.h"
#include "tests/support/log_capture.h"

namespace boottest {
namespace {

using Page = gameflow::BootLoader::PageInfo;

class BootPageFileTest : public BootTest {};

TEST_F(BootPageFileTest, ReadsEveryKeyAndDefaultsTheMissingOnes) {
    auto boot = Boot(R"(
        Pages = {
            { Type = "theora", Image = "intro.ogv", Sound = "sounds/jingle.ogg", StayTime = 2.5,
              FadeIn = 0.25, FadeOut = 0.75, SoundTime = 0.5, AllowSkip = false,
              PlayDuringFadeIn = true, Fullscreen = true, FullscreenMode = 2 },
            "not a page",
            {},
            42,
            { Image = "logo.png", AllowSkip = 0, Fullscreen = 1 },
        }
    )");
    const auto& pages = boot->GetPages();
    ASSERT_EQ(pages.size(), 3u) << "elements that are not tables are passed over";

    const Page& full = *pages[0];
    EXPECT_EQ(full.kind, "theora");
    EXPECT_EQ(full.image, "intro.ogv");
    EXPECT_EQ(full.sound, "sounds/jingle.ogg");
    EXPECT_FLOAT_EQ(full.stayTime, 2.5f);
    EXPECT_FLOAT_EQ(full.fadeInTime, 0.25f);
    EXPECT_FLOAT_EQ(full.fadeOutTime, 0.75f);
    EXPECT_FLOAT_EQ(full.soundTime, 0.5f);
    EXPECT_FALSE(full.allowSkip);
    EXPECT_TRUE(full.playDuringFadeIn);
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.fullscreenMode, 2);

    const Page& empty = *pages[1];
    EXPECT_EQ(empty.kind, "sprite");
    EXPECT_EQ(empty.image, "");
    EXPECT_EQ(empty.sound, "");
    EXPECT_FLOAT_EQ(empty.stayTime, -1.0f);
    EXPECT_FLOAT_EQ(empty.fadeInTime, -1.0f);
    EXPECT_FLOAT_EQ(empty.fadeOutTime, -1.0f);
    EXPECT_FLOAT_EQ(empty.soundTime, -1.0f);
    EXPECT_TRUE(empty.allowSkip);
    EXPECT_FALSE(empty.playDuringFadeIn);
    EXPECT_FALSE(empty.fullscreen);
    EXPECT_EQ(empty.fullscreenMode, 1);

    // Numbers stand for booleans.
    EXPECT_FALSE(pages[2]->allowSkip);
    EXPECT_TRUE(pages[2]->fullscreen);
}

TEST_F(BootPageFileTest, AnExtraImageOfTheWindowSizeReplacesTheImageAndGoesFullScreen) {
    // Sizes in the set are the pictures' sizes less the clipped edges; the window is 1000 x 500.
    Gfx().AddPicture("big.png", 1024, 512);
    WriteFile("distro/sprites.lua", R"(
        Sprites = {
            { Name = "wide", ImageFile = "big.png", SpriteC = 1, Width = 1024, Height = 512, ClipX = 24, ClipY = 0 },
            { Name = "fits", ImageFile = "big.png", SpriteC = 1, Width = 1024, Height = 512, ClipX = 24, ClipY = 12 },
            { Name = "also_fits", ImageFile = "big.png", SpriteC = 1, Width = 1000, Height = 500 },
        }
    )");
    ui::SpriteSet::GetInstance().AddSet("distro/sprites.lua", true);

    struct Case {
        const char* extra;
        const char* image;
        bool fullscreen;
    };
    const Case cases[] = {
        {"{ 'fits' }", "fits", true},
        {"{ 'missing', 7, 'wide', 'also_fits', 'fits' }", "also_fits", true},
        {"{ 'wide', 'missing' }", "logo.png", false},
        {"{}", "logo.png", false},
        {"'fits'", "logo.png", false},  // not a table
    };
    for (const Case& c : cases) {
        auto boot = Boot(std::string("Pages = { { Image = 'logo.png', ExtraImages = ") + c.extra + " } }");
        ASSERT_EQ(boot->GetPages().size(), 1u) << c.extra;
        EXPECT_EQ(boot->GetPages()[0]->image, c.image) << c.extra;
        EXPECT_EQ(boot->GetPages()[0]->fullscreen, c.fullscreen) << c.extra;
    }
}

TEST_F(BootPageFileTest, AFileThatGivesNoPagesEndsTheSequenceOnTheFirstTick) {
    struct Case {
        const char* name;
        const char* file;   // null: no file at all
        bool logged;
    };
    const Case cases[] = {
        {"missing file", nullptr, true},
        {"syntax error", "Pages = {", true},
        {"runtime error", "error('broken')", true},
        {"no Pages", "Other = { { Image = 'logo.png' } }", false},
        {"Pages not a table", "Pages = 'logo.png'", false},
        {"empty Pages", "Pages = {}", false},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        gameflow::BootLoader boot(true, true);
        if (c.file) WriteFile("distro/case.lua", c.file);
        boot.Load(c.file ? "distro/case.lua" : "distro/none.lua");
        EXPECT_TRUE(boot.GetPages().empty()) << c.name;
        const std::string expected =
            std::string("Unable to load bootloader files from file ") + (c.file ? "distro/case.lua" : "distro/none.lua") + "!";
        EXPECT_EQ(log.Contains(expected), c.logged) << c.name;

        EXPECT_FALSE(boot.IsDone());
        Frame(boot);
        EXPECT_TRUE(boot.IsDone()) << c.name;
        EXPECT_EQ(boot.GetCurrentPage(), nullptr);
    }
}

}  // namespace
}  // namespace boottest
