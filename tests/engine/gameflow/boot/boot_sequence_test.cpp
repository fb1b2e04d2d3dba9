// The sequence: pages in file order with their phase times, pages that cannot be made
// dropped, and the window closing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/boot/boot_loader_sprite.h"
#include "engine/gameflow/boot/boot_loader_theora.h"
#include "engine/gameflow/boot/boot_state_factory.h"
#include "tests/support/gameflow/boot_test_support.h"
#include "tests/support/log_capture.h"

namespace boottest {
namespace {

class BootSequenceTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Gfx().AddPicture("first.png", 200, 100);
        Gfx().AddPicture("second.png", 100, 100);
    }
};

TEST_F(BootSequenceTest, PagesRunInOrderWithTheirOwnOrDefaultTimes) {
    const char* pages = R"(
        Pages = {
            { Image = "first.png" },
            { Image = "second.png", FadeIn = 0.25, StayTime = 0.5, FadeOut = 0.375 },
        }
    )";
    const int32_t first = PageFrames(1.0f, 1.0f, 1.0f);
    const int32_t second = PageFrames(0.25f, 0.5f, 0.375f);
    // Either the boot loader or its caller may tick the frame clock.
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external ? "externally clocked" : "own clock");
        auto boot = Boot(pages, true, external);
        EXPECT_EQ(boot->GetCurrentIndex(), -1);
        EXPECT_EQ(boot->GetCurrentPage(), nullptr);

        Frame(*boot);
        ASSERT_NE(boot->GetCurrentPage(), nullptr);
        EXPECT_EQ(boot->GetCurrentIndex(), 0);
        EXPECT_EQ(boot->GetCurrentPage()->GetKindName(), "sprite");
        EXPECT_EQ(boot->GetCurrentPage()->GetImageName(), "first.png");
        // Without times in the file the sprite page keeps its own second per phase.
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetFadeInCounter().m_duration, 1.0f);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetStayCounter().m_duration, 1.0f);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetFadeOutCounter().m_duration, 1.0f);

        Frames(*boot, first - 2);
        EXPECT_EQ(boot->GetCurrentIndex(), 0);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetAlpha(), 0.0f) << "the fade-out has run out";
        Frame(*boot);
        ASSERT_EQ(boot->GetCurrentIndex(), 1);
        EXPECT_EQ(boot->GetCurrentPage()->GetImageName(), "second.png");
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetFadeInCounter().m_duration, 0.25f);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetStayCounter().m_duration, 0.5f);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetFadeOutCounter().m_duration, 0.375f);

        Frames(*boot, second - 1);
        EXPECT_FALSE(boot->IsDone());
        Frame(*boot);
        EXPECT_TRUE(boot->IsDone());
        // Further frames change nothing but keep the window's pump going.
        const int32_t pumped = m_window.pumped;
        Frame(*boot);
        EXPECT_TRUE(boot->IsDone());
        EXPECT_EQ(m_window.pumped, pumped + 1);
        EXPECT_EQ(m_window.paced, m_window.pumped);
    }
}

TEST_F(BootSequenceTest, BrightnessFollowsThePhases) {
    auto boot = Boot("Pages = { { Image = 'first.png', FadeIn = 0.5, StayTime = 0.25, FadeOut = 0.5 } }");
    struct Step {
        int32_t frame;  // frames run so far
        float alpha;
    };
    // The fade-in runs frames 1-9, the stay 10-14, the fade-out 15-23.
    const Step steps[] = {{1, 0.125f}, {4, 0.5f}, {8, 1.0f}, {9, 1.0f}, {12, 1.0f},
                          {14, 1.0f},  {15, 0.875f}, {18, 0.5f}, {22, 0.0f}};
    int32_t ran = 0;
    for (const Step& s : steps) {
        Frames(*boot, s.frame - ran);
        ran = s.frame;
        ASSERT_NE(boot->GetCurrentPage(), nullptr);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetAlpha(), s.alpha) << "after frame " << s.frame;
    }
}

TEST_F(BootSequenceTest, PagesThatCannotBeMadeAreDroppedAndTheNextOneTakesTheirPlace) {
    testsupport::LogCapture log;
    auto boot = Boot(R"(
        Pages = {
            { Type = "video", Image = "intro" },
            { Type = "theora", Image = "intro.ogv" },
            { Type = "nonsense", Image = "first.png" },
            { Image = "missing.png" },
            { Image = "second.png", FadeIn = 0, StayTime = 0, FadeOut = 0 },
            { Type = "SPRITE", Image = "first.png" },
        }
    )");
    ASSERT_EQ(boot->GetPages().size(), 6u);
    Frame(*boot);
    ASSERT_NE(boot->GetCurrentPage(), nullptr);
    EXPECT_EQ(boot->GetCurrentIndex(), 0);
    EXPECT_EQ(boot->GetCurrentPage()->GetImageName(), "second.png");
    ASSERT_EQ(boot->GetPages().size(), 2u);
    EXPECT_EQ(boot->GetPages()[0]->image, "second.png");
    EXPECT_EQ(boot->GetPages()[0].get(), boot->GetCurrentPage()->m_page);

    for (const char* kind : {"video", "nonsense"}) {
        EXPECT_EQ(log.Count(std::string("unable to create Visual object object ") + kind), 1) << kind;
        EXPECT_EQ(log.Count(std::string("Invalid bootloader state : ") + kind + " found. Dropping"), 1) << kind;
    }
    EXPECT_FALSE(log.Contains("missing.png found")) << "a missing picture is dropped without a message";
    EXPECT_FALSE(log.Contains("theora found")) << "so is a clip the renderer cannot play";

    // Keywords are case-insensitive; the page keeps the keyword it was made by.
    Frames(*boot, PageFrames(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(boot->GetCurrentIndex(), 1);
    EXPECT_EQ(boot->GetCurrentPage()->GetKindName(), "SPRITE");
}

TEST_F(BootSequenceTest, PagesOfUnknownKindsOnlyEndTheSequenceOnTheFirstTick) {
    auto boot = Boot("Pages = { { Type = 'video', Image = 'intro' }, { Type = 'theora', Image = 'a.ogv' } }");
    Frame(*boot);
    EXPECT_TRUE(boot->IsDone());
    EXPECT_TRUE(boot->GetPages().empty());
    EXPECT_EQ(boot->GetCurrentPage(), nullptr);
}

TEST_F(BootSequenceTest, TheFactoryKnowsTheSpriteAndClipPages) {
    gameflow::BootLoader owner(true, true);
    auto sprite = gameflow::BootLoaderState::CreateFromName("sprite", owner);
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(dynamic_cast<gameflow::BootLoaderSprite*>(sprite.get()), nullptr);
    EXPECT_EQ(sprite->GetKindName(), "sprite");
    auto clip = gameflow::BootLoaderState::CreateFromName("theora", owner);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(dynamic_cast<gameflow::BootLoaderTheora*>(clip.get()), nullptr);
    EXPECT_EQ(clip->GetKindName(), "theora");
    EXPECT_EQ(gameflow::BootStateFactory::Instance().Count(), 2u);
    EXPECT_EQ(owner.AddPage("sprite", "missing.png"), nullptr);
    EXPECT_NE(owner.AddPage("sprite", "first.png"), nullptr);
    // The sized-picture renderer plays no clips: a clip page has nothing to show.
    EXPECT_EQ(owner.AddPage("theora", "intro"), nullptr);
}

TEST_F(BootSequenceTest, ClosingTheWindowEndsTheSequenceAtTheEndOfThatTick) {
    auto boot = Boot("Pages = { { Image = 'first.png' }, { Image = 'second.png' } }");
    Frames(*boot, 5);
    ASSERT_FALSE(boot->IsDone());
    m_window.Close();
    Frame(*boot);
    EXPECT_TRUE(boot->IsDone());
    EXPECT_EQ(boot->GetCurrentIndex(), 0);
    // Nothing more is drawn.
    Gfx().ClearRecord();
    boot->Render();
    EXPECT_TRUE(Gfx().Calls().empty());
}

}  // namespace
}  // namespace boottest
