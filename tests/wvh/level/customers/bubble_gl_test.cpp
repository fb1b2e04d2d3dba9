// A bubble drawn for real on the offscreen device (64 x 64 logical screen): the hearts it
// shows land where its heart positions say, the blinking heart is drawn faded, and hits count
// on the hearts drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "wvh/level/customers/wvh_bubble.h"

namespace {

using wvh::WVHBubble;

constexpr float kSize = static_cast<float>(dx9test::kSize);

// Gives the bubble plain red squares for hearts, so that a single pixel read back tells whether a
// heart was drawn there and how opaque it was.
class BubbleGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        WritePicture("vanim/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        // Five 8-pixel hearts in a row, 12 pixels apart, right of the origin as authored.
        std::vector<vanimtest::Object> hearts;
        for (int i = 0; i < WVHBubble::kHeartCount; ++i) {
            hearts.push_back(vanimtest::Square("heart" + std::to_string(i + 1), "vanim/red.png", 0.0f,
                                               8.0f + 12.0f * static_cast<float>(i), 0.0f, 4.0f));
        }
        // Only the "x1" animations exist, so the tests must order a single item; two items would
        // ask for "x2".
        for (const char* state : {"opening", "active", "closing"})
            WriteFile(std::string("vanim/bubble_") + state + "_x1.va1", vanimtest::ToVa1(hearts));
        bones::VAnimCache::Instance().Clear();
        // A failure here ends the setup and skips the test body; TearDown still runs, with the
        // bubble pointer null.
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        m_Bubble = std::make_unique<WVHBubble>(nullptr);
        // Near the right edge, because the mirrored row runs left. At the default scale 0.81 heart
        // 0 lands at x = 56 - 0.81 * 8 = 49.5 and heart 4 at 56 - 0.81 * 56 = 10.6, both on the
        // 64-pixel screen.
        m_Bubble->SetAnchor({56.0f / kSize, 32.0f / kSize});
    }
    void TearDown() override {
        // The bubble holds an animation from the cache, so it goes first.
        m_Bubble.reset();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }
    std::vector<uint32_t> DrawBubble() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_Bubble->Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        // With an image still pending, a missing heart would prove nothing about its visibility.
        EXPECT_EQ(m_Bubble->GetAnimation()->GetPendingImageCount(), 0);
        return ReadBack();
    }
    uint32_t PixelAtHeart(const std::vector<uint32_t>& pixels, int heart) {
        // Positions are screen fractions taken from the last drawing, so draw first. Dropping the
        // decimals stays inside a heart, which is about 6.5 pixels wide when drawn.
        const math::Vec2& at = m_Bubble->GetHeartPosition(heart);
        return PixelAt(pixels, static_cast<uint32_t>(at.x * kSize), static_cast<uint32_t>(at.y * kSize));
    }

    std::unique_ptr<WVHBubble> m_Bubble;
};

TEST_F(BubbleGlTest, TheShownHeartsAreDrawnWhereTheirPositionsSayAndTakeTheHits) {
    m_Bubble->SetItems({"tea.png"}, true, "");
    m_Bubble->SetHearts(5, 10.0f);
    DrawBubble();
    // All five drawn: the row runs leftwards from the anchor (the figure is mirrored).
    EXPECT_LT(m_Bubble->GetHeartPosition(4).x, m_Bubble->GetHeartPosition(0).x);

    // Starting the order again keeps the first drawing's count out of this one. The bubble is not
    // ticked, so it is still opening, when a change of hearts plays no effect.
    m_Bubble->SetItems({"tea.png"}, true, "");
    m_Bubble->SetHearts(3, 10.0f);
    const std::vector<uint32_t> pixels = DrawBubble();
    for (int heart = 0; heart < WVHBubble::kHeartCount; ++heart) {
        SCOPED_TRACE(heart);
        const bool shown = heart < 3;
        // Hidden hearts have positions too, continuing the row of the shown ones, so hearts 3 and
        // 4 are probed where they would stand and must be black.
        const uint32_t pixel = PixelAtHeart(pixels, heart);
        EXPECT_TRUE(dx9test::ColourNear(pixel, shown ? dx9test::kRed : dx9test::kBlack, 8)) << std::hex << pixel;
        EXPECT_EQ(m_Bubble->HitTest(m_Bubble->GetHeartPosition(heart)), shown);
    }
    // Pixel (32, 57.6), well below the row at y = 32.
    EXPECT_FALSE(m_Bubble->HitTest({0.5f, 0.9f}));
}

TEST_F(BubbleGlTest, TheBlinkingHeartIsDrawnFaded) {
    m_Bubble->SetItems({"tea.png"}, true, "");
    m_Bubble->SetHearts(2, 4.1f);  // two thirds opaque
    const std::vector<uint32_t> pixels = DrawBubble();
    // Only the top heart blinks, so the first stays fully red.
    EXPECT_TRUE(dx9test::ColourNear(PixelAtHeart(pixels, 0), dx9test::kRed, 8));
    const uint32_t faded = PixelAtHeart(pixels, 1);
    // Two thirds of 255 is 170, or 0xAA: the red that is left over the black background.
    EXPECT_TRUE(dx9test::ColourNear(faded, 0xFFAA0000u, 12)) << std::hex << faded;
}

}  // namespace
