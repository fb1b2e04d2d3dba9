// Skipping pages with keys and clicks: the page fades out from the brightness it reached,
// once per page, only while the boot pages run and only where skipping is allowed.

#include <gtest/gtest.h>

#include "engine/core/math/colour.h"
#include "tests/support/gameflow/boot_test_support.h"

namespace boottest {
namespace {

uint32_t Grey(float a) { return ColorFromFloats(a, a, a, 1.0f); }

class BootSkipTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Gfx().AddPicture("logo.png", 200, 100);
    }
};

TEST_F(BootSkipTest, ASkippedPageFadesOutFromTheBrightnessItReached) {
    struct Case {
        const char* name;
        int32_t framesBefore;  // frames run before the skip
        bool byKey;
        float alpha;           // brightness drawn right after the skip
        int32_t framesLeft;    // frames until the page has ended
    };
    // One second per phase: 17 frames each. A skip in the fade-in keeps its brightness and
    // leaves that share of the fade-out; a skip while staying fades out from full.
    const Case cases[] = {
        {"half-way through the fade-in", 8, false, 0.5f, 9 + 1},
        {"a quarter into the fade-in", 4, true, 0.25f, 5 + 1},
        {"while staying", 20, true, 1.0f, 17 + 1},
        {"half-way through the fade-out", 42, false, 0.5f, 9 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto boot = Boot("Pages = { { Image = 'logo.png' }, { Image = 'logo.png' } }");
        Frames(*boot, c.framesBefore);
        const uint32_t before = DrawnColour(*boot);
        if (c.byKey) {
            PressKey();
        } else {
            Click();
        }
        EXPECT_TRUE(boot->IsSkipRequested());
        EXPECT_EQ(DrawnColour(*boot), Grey(c.alpha));
        if (c.alpha < 1.0f) {
            EXPECT_EQ(DrawnColour(*boot), before) << "no jump in brightness";
        }

        Frames(*boot, c.framesLeft - 1);
        EXPECT_EQ(boot->GetCurrentIndex(), 0);
        Frame(*boot);
        EXPECT_EQ(boot->GetCurrentIndex(), 1);
        EXPECT_FALSE(boot->IsSkipRequested()) << "each page starts without a skip";
    }
}

TEST_F(BootSkipTest, ASecondSkipOnThePageChangesNothingButTheNextPageCanBeSkipped) {
    auto boot = Boot("Pages = { { Image = 'logo.png' }, { Image = 'logo.png' } }");
    Frames(*boot, 8);
    Click();
    Frames(*boot, 2);
    const float remaining = boot->GetCurrentPage()->GetFadeOutCounter().m_remaining;
    PressKey();
    Click();
    EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetFadeOutCounter().m_remaining, remaining);

    Frames(*boot, 8);
    ASSERT_EQ(boot->GetCurrentIndex(), 1);
    Frames(*boot, 8);
    PressKey();
    EXPECT_TRUE(boot->IsSkipRequested());
    EXPECT_EQ(DrawnColour(*boot), Grey(0.5f));
}

TEST_F(BootSkipTest, KeysAndClicksAreIgnoredWhereSkippingIsNotAllowed) {
    struct Case {
        const char* name;
        bool loaderAllows;
        const char* page;
    };
    const Case cases[] = {
        {"the page does not allow it", true, "{ Image = 'logo.png', AllowSkip = false }"},
        {"the boot loader does not allow it", false, "{ Image = 'logo.png' }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto boot = Boot(std::string("Pages = { ") + c.page + " }", c.loaderAllows);
        Frames(*boot, 8);
        PressKey();
        Click();
        EXPECT_FALSE(boot->IsSkipRequested());
        Frames(*boot, 1);
        EXPECT_FLOAT_EQ(boot->GetCurrentPage()->GetAlpha(), 0.5625f) << "the fade-in goes on";
        Frames(*boot, PageFrames(1.0f, 1.0f, 1.0f) - 10);
        EXPECT_FALSE(boot->IsDone());
        Frame(*boot);
        EXPECT_TRUE(boot->IsDone()) << "the page ran its full length";
    }
}

TEST_F(BootSkipTest, InputBeforeTheFirstTickOrAfterTheLastPageIsNotListenedTo) {
    auto boot = Boot("Pages = { { Image = 'logo.png', FadeIn = 0.25, StayTime = 0.25, FadeOut = 0.25 } }");
    PressKey();
    Click();
    EXPECT_FALSE(boot->IsSkipRequested());
    Frame(*boot);
    EXPECT_FALSE(boot->IsSkipRequested());
    EXPECT_TRUE(boot->input::KeyboardListener::IsActive());
    EXPECT_TRUE(boot->input::MouseListener::IsActive());

    Frames(*boot, PageFrames(0.25f, 0.25f, 0.25f) - 1);
    ASSERT_TRUE(boot->IsDone());
    EXPECT_FALSE(boot->input::KeyboardListener::IsActive());
    EXPECT_FALSE(boot->input::MouseListener::IsActive());
    PressKey();
    EXPECT_FALSE(boot->IsSkipRequested());
}

}  // namespace
}  // namespace boottest
