// The dial drawn on the offscreen device: its image sits on the pivot offset by DialAxis,
// and the axis turns with the dial's angle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/script/scripthelper.h"
#include "engine/ui/dial/ui_dial_widget.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/ui/widget/hosted_widget_gl_test.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace {

class DialGl : public widgettest::HostedWidgetGlTest {
protected:
    void SetUp() override {
        HostedWidgetGlTest::SetUp();
        WritePicture("pics/needle.png", imagestest::Solid(4, 4, 0xFFFF0000u));
    }
    void DropWidgets() override { m_dial.reset(); }
    // A dial centred on the screen whose image sits 0.25 above the pivot at angle 0.
    void LoadDial(float position) {
        ASSERT_TRUE(script::ScriptHelper::DoString(
            m_state, "Dial = { Name = \"Dial\", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 }, DialImg = \"pics/needle.png\", "
                     "DialAxis = { 0, 0.25 }, DialPos = " + std::to_string(position) + " }"));
        m_dial = std::make_unique<ui::UIDialWidget>(nullptr, "Dial");
        ASSERT_TRUE(m_dial->Load(script::ScriptHelper::GetGlobalTable(m_state, "Dial")));
    }
    // The centre of the red pixels, in screen units; (-1, -1) when there are none.
    math::Vec2 NeedleCentre() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_dial->Render(false);
        Renderer().EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        math::Vec2 sum{0.0f, 0.0f};
        int count = 0;
        for (uint32_t y = 0; y < dx9test::kSize; ++y)
            for (uint32_t x = 0; x < dx9test::kSize; ++x)
                if ((PixelAt(pixels, x, y) & 0x00FFFFFFu) == 0xFF0000u) {
                    sum = sum + math::Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    ++count;
                }
        if (count == 0) return {-1.0f, -1.0f};
        return sum * (1.0f / (static_cast<float>(count) * static_cast<float>(dx9test::kSize)));
    }

    std::unique_ptr<ui::UIDialWidget> m_dial;
};

TEST_F(DialGl, TheImageSitsOnTheAxisAndTurnsWithTheDial) {
    constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
    LoadDial(0.5f);  // angle 0
    const math::Vec2 upright = NeedleCentre();
    EXPECT_NEAR(upright.x, 0.5f, kPixel);
    EXPECT_NEAR(upright.y, 0.25f, kPixel);

    // A quarter turn either way puts the image level with the pivot, on opposite sides.
    LoadDial(0.0f);
    const math::Vec2 first = NeedleCentre();
    LoadDial(1.0f);
    const math::Vec2 second = NeedleCentre();
    EXPECT_NEAR(first.y, 0.5f, kPixel);
    EXPECT_NEAR(second.y, 0.5f, kPixel);
    EXPECT_NEAR(std::fabs(first.x - 0.5f), 0.25f, kPixel);
    EXPECT_NEAR(first.x + second.x, 1.0f, kPixel);
}

}  // namespace
