#include "engine/editor/color_picker_brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/engine/editor/editor_gl_test.h"

namespace colorpickertest {

struct Rgba {
    float red, green, blue, alpha;
};

// A colour brush as other editors derive it: it keeps what the picker tells it.
class RecordingPicker : public editor::ColorPickerBrush {
public:
    void OnColorChanged(float red, float green, float blue, float alpha) override {
        m_Changed.push_back({red, green, blue, alpha});
    }
    void OnColorPicked(float red, float green, float blue, float alpha) override {
        m_Picked.push_back({red, green, blue, alpha});
    }
    bool ShowsSelectHint() const override { return m_Hint; }
    std::vector<Rgba> m_Changed;
    std::vector<Rgba> m_Picked;
    // Off but where the hint is under test: nothing draws the texts queued here.
    bool m_Hint = false;
};

class ColorPickerBrushTest : public editortest::EditorGlTest {
protected:
    void TearDown() override {
        dd::Manager::Instance().Flush();
        EditorGlTest::TearDown();
    }

    // One frame of the editor: the brush draws on the device; the texts it queued are kept
    // for a look (the tests have no font to draw them with).
    void Draw(RecordingPicker& brush) {
        const auto& queue = fonts::FontManager::Instance().GetPrintQueue();
        const size_t before = queue.size();
        ASSERT_TRUE(Renderer().BeginScene());
        brush.Render();
        dd::Manager::Instance().Flush();
        Renderer().EndScene();
        m_Texts.assign(queue.begin() + static_cast<std::ptrdiff_t>(before), queue.end());
    }
    // The button goes down at the first point and is held over the others (the editor repeats
    // the press every frame), then released at the last one.
    void Drag(RecordingPicker& brush, const std::vector<math::Vec2>& points) {
        for (const math::Vec2& point : points) {
            PointAt(point);
            brush.OnLeftPress();
            Draw(brush);
        }
    }
    void Release(RecordingPicker& brush, const math::Vec2& point) {
        PointAt(point);
        brush.OnLeftClick();
    }

    std::vector<fonts::FontManager::PrintRecord> m_Texts;

    static math::Vec2 Centre(const ui::UISprite& sprite) { return sprite.GetPosition() + sprite.GetDrawSize() * 0.5f; }
    static math::Vec2 WheelCentre(const RecordingPicker& brush) {
        return Centre(brush.GetSprite(editor::ColorPickerBrush::kWheel));
    }
    // The point on the wheel's ring in the direction of the hue (0 at the top, clockwise).
    static math::Vec2 OnRing(const RecordingPicker& brush, float hue) {
        const float a = hue * 2.0f * 3.14159265f;
        return WheelCentre(brush) + Px(std::sin(a) * 87.0f, -std::cos(a) * 87.0f);
    }
};

::testing::AssertionResult Near(const math::Vec2& got, const math::Vec2& want, float pixels = 0.5f) {
    const float dx = (got.x - want.x) * 1366.0f;
    const float dy = (got.y - want.y) * 768.0f;
    if (std::fabs(dx) <= pixels && std::fabs(dy) <= pixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is (" << dx << ", " << dy
                                         << ") pixels from (" << want.x << ", " << want.y << ")";
}

TEST_F(ColorPickerBrushTest, PartsAreLaidOutInPixelsFromThePickerPosition) {
    RecordingPicker brush;
    Draw(brush);
    using B = editor::ColorPickerBrush;
    const math::Vec2 p{0.15f, 0.2f};
    EXPECT_TRUE(Near(brush.GetSprite(B::kWheel).GetPosition(), p));
    EXPECT_TRUE(Near(brush.GetSprite(B::kWheel).GetDrawSize(), Px(195.0f, 195.0f)));
    EXPECT_TRUE(Near(brush.GetSprite(B::kSquareMask).GetPosition(), p + Px(47.0f, 47.0f)));
    EXPECT_TRUE(Near(brush.GetSprite(B::kSquareHue).GetDrawSize(), Px(101.0f, 101.0f)));
    // The gap of 10 pixels is measured with the screen height on both axes.
    EXPECT_TRUE(Near(brush.GetSprite(B::kAlphaBar).GetPosition(), p + Px(195.0f + 10.0f * 1366.0f / 768.0f, 0.0f)));
    EXPECT_TRUE(Near(brush.GetSprite(B::kAlphaBar).GetDrawSize(), Px(32.0f, 195.0f)));
    EXPECT_TRUE(Near(brush.GetSprite(B::kSwatch).GetPosition(), p + Px(0.0f, 205.0f)));
    EXPECT_NEAR(brush.GetSprite(B::kSwatch).GetDrawSize().x, 200.0f / 1366.0f, 1e-6f);
    // Hue 0 puts its marker straight above the wheel centre; alpha 1 its marker at the bar's
    // foot; the white colour its square marker at the square's top left.
    EXPECT_TRUE(Near(brush.GetSprite(B::kHueMarker).GetPosition(), WheelCentre(brush) + Px(0.0f, -87.0f)));
    const ui::UISprite& bar = brush.GetSprite(B::kAlphaBar);
    EXPECT_TRUE(Near(brush.GetSprite(B::kAlphaMarker).GetPosition(),
                     bar.GetPosition() + math::Vec2(bar.GetDrawSize().x * 0.5f, bar.GetDrawSize().y)));
    EXPECT_TRUE(Near(brush.GetSprite(B::kSquareMarker).GetPosition(), brush.GetSprite(B::kSquareMask).GetPosition()));
    EXPECT_EQ(brush.GetDragTarget(), B::kDragNone);

    brush.SetPickerPosition({0.5f, 0.1f});
    Draw(brush);
    EXPECT_TRUE(Near(brush.GetSprite(B::kSwatch).GetPosition(), math::Vec2(0.5f, 0.1f) + Px(0.0f, 205.0f)));
}

TEST_F(ColorPickerBrushTest, SyncFromColorPlacesTheMarkersAndDrawingGivesTheColourBack) {
    struct Case {
        const char* what;
        Rgba colour;
        float hue, saturation, lightness;
    };
    const Case cases[] = {
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, 0.5f},
        {"green", {0.0f, 1.0f, 0.0f, 0.25f}, 1.0f / 3.0f, 1.0f, 0.5f},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}, 2.0f / 3.0f, 1.0f, 0.5f},
        {"grey", {0.5f, 0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.5f},
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f, 1.0f},
        {"light red", {1.0f, 0.5f, 0.5f, 1.0f}, 0.0f, 1.0f, 0.75f},
        // Green and blue tie for the largest channel: green's sector wins.
        {"dark cyan", {0.2f, 0.6f, 0.6f, 0.0f}, 0.5f, 0.5f, 0.4f},
        {"magenta-ish", {0.8f, 0.2f, 0.6f, 1.0f}, 1.0f - 1.0f / 9.0f, 0.6f, 0.5f},
    };
    using B = editor::ColorPickerBrush;
    for (const Case& c : cases) {
        RecordingPicker brush;
        brush.SetColor(c.colour.red, c.colour.green, c.colour.blue, c.colour.alpha);
        brush.SyncFromColor();
        EXPECT_NEAR(brush.GetHue(), c.hue, 1e-3f) << c.what;
        EXPECT_NEAR(brush.GetSquarePosition().x, c.saturation, 1e-3f) << c.what;
        EXPECT_NEAR(brush.GetSquarePosition().y, 1.0f - c.lightness, 1e-3f) << c.what;
        EXPECT_NEAR(brush.GetAlphaPosition(), c.colour.alpha, 1e-6f) << c.what;

        Draw(brush);
        EXPECT_NEAR(brush.GetRed(), c.colour.red, 2e-3f) << c.what;
        EXPECT_NEAR(brush.GetGreen(), c.colour.green, 2e-3f) << c.what;
        EXPECT_NEAR(brush.GetBlue(), c.colour.blue, 2e-3f) << c.what;
        EXPECT_TRUE(Near(brush.GetSprite(B::kHueMarker).GetPosition(), OnRing(brush, c.hue))) << c.what;
        const ui::UISprite& square = brush.GetSprite(B::kSquareMask);
        EXPECT_TRUE(Near(brush.GetSprite(B::kSquareMarker).GetPosition(),
                         square.GetPosition() + math::Vec2(c.saturation * square.GetDrawSize().x,
                                                           (1.0f - c.lightness) * square.GetDrawSize().y)))
            << c.what;
        // The square's hue layer shows the pure hue, opaque.
        const editor::ColorRgb pure = editor::HslToRgb(brush.GetHue(), 1.0f, 0.5f);
        const uint32_t tint = brush.GetSprite(B::kSquareHue).GetColor();
        EXPECT_EQ(tint >> 24, 0xFFu) << c.what;
        EXPECT_NEAR(static_cast<float>((tint >> 16) & 0xFF) / 255.0f, pure.red, 0.01f) << c.what;
        EXPECT_NEAR(static_cast<float>(tint & 0xFF) / 255.0f, pure.blue, 0.01f) << c.what;
    }
}

TEST_F(ColorPickerBrushTest, DragFromTheSquareAcrossTheWheelKeepsEditingTheSquare) {
    RecordingPicker brush;
    Draw(brush);
    using B = editor::ColorPickerBrush;
    const ui::UISprite& square = brush.GetSprite(B::kSquareMask);
    const math::Vec2 middle = Centre(square);

    Drag(brush, {middle});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragSquare);
    EXPECT_NEAR(brush.GetSquarePosition().x, 0.5f, 0.02f);
    EXPECT_NEAR(brush.GetSquarePosition().y, 0.5f, 0.02f);
    const float hue = brush.GetHue();

    // Up onto the wheel's ring, then beyond the wheel: still the square, clamped to its top.
    Drag(brush, {OnRing(brush, 0.3f), square.GetPosition() + Px(-400.0f, -200.0f)});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragSquare);
    EXPECT_FLOAT_EQ(brush.GetHue(), hue);
    EXPECT_EQ(brush.GetSquarePosition().x, 0.0f);
    EXPECT_EQ(brush.GetSquarePosition().y, 0.0f);
    // Saturation 0 and lightness 1: white.
    ASSERT_FALSE(brush.m_Changed.empty());
    EXPECT_NEAR(brush.m_Changed.back().red, 1.0f, 1e-3f);
    EXPECT_NEAR(brush.m_Changed.back().blue, 1.0f, 1e-3f);

    Release(brush, OnRing(brush, 0.3f));
    EXPECT_EQ(brush.GetDragTarget(), B::kDragNone);
    EXPECT_TRUE(brush.m_Picked.empty());
}

TEST_F(ColorPickerBrushTest, PressOnTheRingTakesTheHueUnderThePointer) {
    RecordingPicker brush;
    brush.SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    brush.SyncFromColor();
    Draw(brush);
    using B = editor::ColorPickerBrush;
    for (const float hue : {0.25f, 0.5f, 0.6f, 0.9f}) {
        const math::Vec2 point = OnRing(brush, hue);
        Drag(brush, {point});
        EXPECT_EQ(brush.GetDragTarget(), B::kDragWheel) << hue;
        // A turn counts as 6.28 radians.
        EXPECT_NEAR(brush.GetHue(), hue * 6.2831853f / 6.28f, 2e-3f) << hue;
        // The marker lands under the pointer.
        EXPECT_TRUE(Near(brush.GetSprite(B::kHueMarker).GetPosition(), point, 1.0f)) << hue;
        Release(brush, point);
    }
    // Dragging on from the ring across the square keeps turning the hue; the square's
    // saturation and lightness stay.
    const math::Vec2 square = brush.GetSquarePosition();
    Drag(brush, {OnRing(brush, 0.1f), Centre(brush.GetSprite(B::kSquareMask)) + Px(30.0f, 1.0f)});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragWheel);
    EXPECT_NEAR(brush.GetHue(), 0.25f, 0.02f);
    EXPECT_EQ(brush.GetSquarePosition().x, square.x);
    EXPECT_EQ(brush.GetSquarePosition().y, square.y);
    Release(brush, OnRing(brush, 0.1f));

    // The hollow middle of the wheel, outside the square, is not the wheel.
    const float hue = brush.GetHue();
    Drag(brush, {WheelCentre(brush) + Px(60.0f, 0.0f)});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragNone);
    EXPECT_FLOAT_EQ(brush.GetHue(), hue);
}

TEST_F(ColorPickerBrushTest, AlphaBarSetsTheAlphaClampedToItsEnds) {
    RecordingPicker brush;
    Draw(brush);
    using B = editor::ColorPickerBrush;
    const ui::UISprite& bar = brush.GetSprite(B::kAlphaBar);
    Drag(brush, {bar.GetPosition() + math::Vec2(bar.GetDrawSize().x * 0.5f, bar.GetDrawSize().y * 0.25f)});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragAlpha);
    EXPECT_NEAR(brush.GetAlphaPosition(), 0.25f, 0.01f);
    EXPECT_NEAR(brush.GetColorAlpha(), 0.25f, 0.01f);
    EXPECT_NEAR(brush.m_Changed.back().alpha, 0.25f, 0.01f);
    // Its marker sits on the bar at that height.
    EXPECT_TRUE(Near(brush.GetSprite(B::kAlphaMarker).GetPosition(),
                     bar.GetPosition() + math::Vec2(bar.GetDrawSize().x * 0.5f, bar.GetDrawSize().y * 0.25f), 1.0f));

    Drag(brush, {bar.GetPosition() + Px(-300.0f, -100.0f)});
    EXPECT_EQ(brush.GetAlphaPosition(), 0.0f);
    Drag(brush, {bar.GetPosition() + Px(0.0f, 600.0f)});
    EXPECT_EQ(brush.GetAlphaPosition(), 1.0f);
    Release(brush, bar.GetPosition());
    EXPECT_EQ(brush.GetDragTarget(), B::kDragNone);
}

TEST_F(ColorPickerBrushTest, ReleaseOverTheSwatchPicksTheColour) {
    RecordingPicker brush;
    brush.SetColor(0.2f, 0.6f, 0.6f, 0.5f);
    brush.SyncFromColor();
    Draw(brush);
    using B = editor::ColorPickerBrush;
    const math::Vec2 swatch = Centre(brush.GetSprite(B::kSwatch));

    // A press outside every part changes nothing, yet the colour is told again.
    Drag(brush, {swatch});
    EXPECT_EQ(brush.GetDragTarget(), B::kDragNone);
    ASSERT_EQ(brush.m_Changed.size(), 1u);
    EXPECT_NEAR(brush.m_Changed[0].red, 0.2f, 2e-3f);
    EXPECT_NEAR(brush.m_Changed[0].green, 0.6f, 2e-3f);
    EXPECT_EQ(brush.m_Changed[0].alpha, 0.5f);

    Release(brush, swatch);
    ASSERT_EQ(brush.m_Picked.size(), 1u);
    EXPECT_NEAR(brush.m_Picked[0].blue, 0.6f, 2e-3f);
    EXPECT_EQ(brush.m_Picked[0].alpha, 0.5f);
    // The swatch shows the colour (ARGB) and the picker never finishes by itself.
    EXPECT_EQ(brush.GetSprite(B::kSwatch).GetColor(), brush.GetArgb());
    EXPECT_EQ(brush.GetArgb() >> 24, 0x80u);
    EXPECT_FALSE(brush.IsFinished());

    Release(brush, WheelCentre(brush));
    EXPECT_EQ(brush.m_Picked.size(), 1u);

    // "Click to select" stands on the swatch unless the brush says otherwise.
    EXPECT_TRUE(m_Texts.empty());
    brush.m_Hint = true;
    Draw(brush);
    ASSERT_EQ(m_Texts.size(), 1u);
    EXPECT_EQ(m_Texts[0].text, "Click to select");
    EXPECT_TRUE(Near(m_Texts[0].position, brush.GetSprite(B::kSwatch).GetPosition()));
}

TEST_F(ColorPickerBrushTest, DrawsTheWheelAndTheHueMarkerOnTheDevice) {
    // The back buffer shows the top left 64 x 64 pixels of the logical screen: the picker
    // moves there, so the upper left of its ring is in view.
    RecordingPicker brush;
    brush.SetPickerPosition({0.0f, 0.0f});
    brush.SetColor(0.8f, 0.2f, 0.6f, 1.0f);  // hue 8/9: its marker up left of the centre, at 320 degrees
    brush.SyncFromColor();
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(0xFF000000u, 1.0f, 0, true, false, false);
    brush.Render();
    dd::Manager::Instance().Flush();
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    auto channel = [](uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };

    // Outside the ring: the clear colour.
    EXPECT_EQ(PixelAt(pixels, 4, 4) & 0xFFFFFFu, 0u);
    // On the ring, 95 pixels up and left of the centre (97.5, 97.5): a red-magenta hue.
    const uint32_t ring = PixelAt(pixels, 60, 10);
    EXPECT_GT(channel(ring, 16), 200) << std::hex << ring;
    EXPECT_LT(channel(ring, 8), 60) << std::hex << ring;
    EXPECT_GT(channel(ring, 0), 60) << std::hex << ring;
    // The hue marker's white ring, 5.5 pixels right of its centre (41.6, 30.9); the ring's
    // colour inside it.
    const uint32_t marker = PixelAt(pixels, 47, 31);
    EXPECT_GT(channel(marker, 16), 200) << std::hex << marker;
    EXPECT_GT(channel(marker, 8), 200) << std::hex << marker;
    EXPECT_GT(channel(marker, 0), 200) << std::hex << marker;
    const uint32_t inside = PixelAt(pixels, 41, 31);
    EXPECT_GT(channel(inside, 16), 200) << std::hex << inside;
    EXPECT_LT(channel(inside, 8), 60) << std::hex << inside;
    // The square's mask begins 47 pixels in, white at its top left (lightness 1).
    const uint32_t square = PixelAt(pixels, 50, 50);
    EXPECT_GT(channel(square, 8), 200) << std::hex << square;
}

}  // namespace colorpickertest
