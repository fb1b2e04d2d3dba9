// A question's speech bubble drawn for real with DejaVu faces on the offscreen renderer
// (512 x 256 logical screen): the answers' image holds white letters inside each answer's
// rectangle and nothing elsewhere, and the drawn bubble shows them below the text, over the
// blue frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/targets/image_cache.h"
#include "tests/wvh/ui/hints/dialog_bubble_fixture.h"
#include "wvh/ui/hints/wvh_autosize_window.h"

namespace {

using speechtest::DialogBubbleTest;
using wvh::WVHDialogBubbleUI;

uint32_t Alpha(uint32_t argb) { return argb >> 24; }
uint32_t Red(uint32_t argb) { return argb >> 16 & 0xFF; }
uint32_t Green(uint32_t argb) { return argb >> 8 & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }
bool IsWhiteInk(uint32_t argb) { return Alpha(argb) >= 200 && Red(argb) >= 200 && Green(argb) >= 200 && Blue(argb) >= 200; }

// An answer's rectangle in pixels of the image, grown by a margin for the letters' soft edges.
struct PixelRect {
    int32_t left, top, right, bottom;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

PixelRect ToPixels(const WVHDialogBubbleUI::OptionRect& r, float offsetY, int32_t margin) {
    return {static_cast<int32_t>(r.left * speechtest::kScreenWidth) - margin,
            static_cast<int32_t>((r.top + offsetY) * speechtest::kScreenHeight) - margin,
            static_cast<int32_t>(r.right * speechtest::kScreenWidth) + margin + 1,
            static_cast<int32_t>((r.bottom + offsetY) * speechtest::kScreenHeight) + margin + 1};
}

TEST_F(DialogBubbleTest, TheAnswersImageHoldsEachAnswerInsideItsRectangleAndNothingElse) {
    const math::Vec2 world{0.0f, 0.0f};
    auto bubble = MakeBubble("T", -1.0f, true, "", &world);
    graphics::ImageCache* image = bubble->GetOptionsCache();
    ASSERT_NE(image, nullptr);
    // The pool may hand out a larger target; the answers use the part of the size asked for.
    const int32_t width = static_cast<int32_t>(bubble->GetOptionsCacheSize()[0]);
    const int32_t height = static_cast<int32_t>(bubble->GetOptionsCacheSize()[1]);
    ASSERT_GE(image->GetWidth(), static_cast<uint32_t>(width));
    ASSERT_GE(image->GetHeight(), static_cast<uint32_t>(height));
    const std::unique_ptr<uint32_t[]> pixels = image->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    const int32_t stride = static_cast<int32_t>(image->GetWidth());
    const std::vector<WVHDialogBubbleUI::OptionRect>& rects = bubble->GetOptionRects();
    ASSERT_EQ(rects.size(), 2u);
    const PixelRect yes = ToPixels(rects[0], 0.0f, 2);
    const PixelRect no = ToPixels(rects[1], 0.0f, 2);

    int32_t inkInYes = 0;
    int32_t inkInNo = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * stride + x];
            if (yes.Contains(x, y)) {
                inkInYes += IsWhiteInk(p) ? 1 : 0;
            } else if (no.Contains(x, y)) {
                inkInNo += IsWhiteInk(p) ? 1 : 0;
            } else {
                EXPECT_EQ(Alpha(p), 0u) << x << "," << y;
            }
        }
    EXPECT_GT(inkInYes, 20);
    EXPECT_GT(inkInNo, 15);
    // "Yes" has more letters than "No".
    EXPECT_GT(inkInYes, inkInNo);
}

TEST_F(DialogBubbleTest, TheDrawnQuestionShowsItsAnswersBelowTheTextOverTheFrame) {
    const math::Vec2 world{0.0f, 0.0f};
    auto bubble = MakeBubble("T", -1.0f, true, "", &world);
    bubble->Tick(0.5f);  // fully shown
    ASSERT_TRUE(m_graphics->BeginScene());
    m_graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    bubble->Render({0.0f, 0.0f}, 1.0f);
    m_graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * speechtest::kScreenWidth + x]; };

    // The answers' image lies 0.02 below the top of the space kept for it.
    const math::Vec2 origin = bubble->GetOptionsOrigin() + math::Vec2{0.0f, 0.02f};
    const std::vector<WVHDialogBubbleUI::OptionRect>& rects = bubble->GetOptionRects();
    ASSERT_EQ(rects.size(), 2u);
    for (const WVHDialogBubbleUI::OptionRect& rect : rects) {
        WVHDialogBubbleUI::OptionRect onScreen = rect;
        onScreen.left += origin.x;
        onScreen.right += origin.x;
        const PixelRect area = ToPixels(onScreen, origin.y, 1);
        int32_t ink = 0;
        for (int32_t y = std::max(area.top, 0); y < std::min<int32_t>(area.bottom, speechtest::kScreenHeight); ++y)
            for (int32_t x = std::max(area.left, 0); x < std::min<int32_t>(area.right, speechtest::kScreenWidth); ++x)
                ink += IsWhiteInk(at(x, y)) ? 1 : 0;
        EXPECT_GT(ink, 10) << rect.left;
    }
    // The frame's corner is the pieces' blue.
    const wvh::WVHAutosizeWindow& window = bubble->GetWindow();
    const uint32_t corner = at(static_cast<int32_t>(window.GetFrameMin().x * speechtest::kScreenWidth) + 2,
                               static_cast<int32_t>(window.GetFrameMin().y * speechtest::kScreenHeight) + 2);
    EXPECT_GE(Blue(corner), 200u) << std::hex << corner;
    EXPECT_LE(Red(corner), 40u) << std::hex << corner;
}

}  // namespace
