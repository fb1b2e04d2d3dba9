/*
 * Edits one colour through sprites kept in a single array. A held press moves a marker, the hue
 * and square position then give red, green and blue, and the result goes to the hooks of derived
 * brushes. Render repeats that conversion in every frame, so red, green and blue set from outside
 * are overwritten unless SyncFromColor first turns them into marker positions. Hit tests use the
 * rectangles of the last layout.
 */
#include "engine/editor/color_picker_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/editor/color_hsl.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/mouse.h"

namespace editor {

namespace {

const char kWheelImage[] = "framework/color_wheel.png";
const char kCurrentImage[] = "framework/color_current.png";
const char kMaskImage[] = "framework/color_mask.png";
const char kAlphaImage[] = "framework/alpha_mask.png";
const char kMarkerImage[] = "framework/color_marker.png";

// A full turn as the picker measures it.
constexpr float kTurn = 6.28f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. The
// clamp comes first because converting a negative float to an unsigned integer is undefined, and a
// value above 1 would spill into the next channel in PackArgb.
uint32_t Channel8(float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t PackArgb(float red, float green, float blue, float alpha) {
    return (Channel8(alpha) << 24) | (Channel8(red) << 16) | (Channel8(green) << 8) | Channel8(blue);
}

math::Vec2 Pixels(float x, float y) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return {x * screen.invWidth, y * screen.invHeight};
}

}  // namespace

ColorPickerBrush::ColorPickerBrush() {
    m_Sprites[kWheel].SetImage(kWheelImage);
    // Only the wheel is tested through its image, in OnLeftPress; the other parts are plain
    // rectangles for Contains.
    m_Sprites[kWheel].BuildHitMask();
    m_Sprites[kSquareHue].SetImage(kCurrentImage);
    m_Sprites[kSquareMask].SetImage(kMaskImage);
    m_Sprites[kAlphaBar].SetImage(kAlphaImage);
    m_Sprites[kSwatch].SetImage(kCurrentImage);
    for (int32_t marker = kHueMarker; marker <= kAlphaMarker; ++marker) m_Sprites[marker].SetImage(kMarkerImage);
    // Gives the sprites their rectangles now, so that a press before the first Render can be
    // tested.
    Layout();
}

ColorPickerBrush::~ColorPickerBrush() = default;

uint32_t ColorPickerBrush::GetArgb() const { return PackArgb(m_Red, m_Green, m_Blue, m_ColorAlpha); }

void ColorPickerBrush::SetColor(float red, float green, float blue, float alpha) {
    m_Red = red;
    m_Green = green;
    m_Blue = blue;
    m_ColorAlpha = alpha;
}

// The square's y runs down while lightness runs up, hence 1 - y: the starting position (0, 0) is
// saturation 0 and lightness 1, the white that the colour fields start with.
void ColorPickerBrush::UpdateRgb() {
    const ColorRgb rgb = HslToRgb(m_Hue, m_SquarePosition.x, 1.0f - m_SquarePosition.y);
    m_Red = rgb.red;
    m_Green = rgb.green;
    m_Blue = rgb.blue;
}

void ColorPickerBrush::Layout() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 wheel = Pixels(kWheelPixels, kWheelPixels);
    const math::Vec2 square = Pixels(kSquarePixels, kSquarePixels);
    const math::Vec2 bar = Pixels(kAlphaBarWidthPixels, kWheelPixels);
    const math::Vec2 marker = Pixels(kMarkerPixels, kMarkerPixels);
    const float gap = kGapPixels * screen.invHeight;
    const math::Vec2& p = m_PickerPosition;

    m_Sprites[kWheel].SetRect(p, wheel, 0.0f, 0xFFFFFFFFu);
    const math::Vec2 squareCorner = p + (wheel - square) * 0.5f;
    const ColorRgb pure = HslToRgb(m_Hue, 1.0f, 0.5f);
    m_Sprites[kSquareHue].SetRect(squareCorner, square, 0.0f, PackArgb(pure.red, pure.green, pure.blue, 1.0f));
    m_Sprites[kSquareMask].SetRect(squareCorner, square, 0.0f, 0xFFFFFFFFu);
    const math::Vec2 barCorner = p + math::Vec2(wheel.x + gap, 0.0f);
    m_Sprites[kAlphaBar].SetRect(barCorner, bar, 0.0f, 0xFFFFFFFFu);
    m_Sprites[kSwatch].SetRect(p + math::Vec2(0.0f, wheel.y + gap), Pixels(kSwatchWidthPixels, kSwatchHeightPixels),
                               0.0f, GetArgb());

    // The markers are drawn rotated about their centres, which their positions hold.
    const float angle = m_Hue * 360.0f * kDegreesToRadians;
    // Hue 0 is at the top and grows clockwise: hue 0.25 gives sine 1 and cosine 0, so 87 pixels to
    // the right of the centre. OnLeftPress computes the inverse, so the two must change together.
    const math::Vec2 hueCentre = p + wheel * 0.5f + Pixels(std::sin(angle) * kHueRadiusPixels,
                                                           -std::cos(angle) * kHueRadiusPixels);
    m_Sprites[kHueMarker].SetRect(hueCentre, marker, 0.0f, 0xFFFFFFFFu);
    const math::Vec2 squareCentre =
        squareCorner + math::Vec2(m_SquarePosition.x * square.x, m_SquarePosition.y * square.y);
    m_Sprites[kSquareMarker].SetRect(squareCentre, marker, 0.0f, 0xFFFFFFFFu);
    const math::Vec2 alphaCentre = barCorner + math::Vec2(bar.x * 0.5f, bar.y * m_AlphaPosition);
    m_Sprites[kAlphaMarker].SetRect(alphaCentre, marker, 0.0f, 0xFFFFFFFFu);
}

// UpdateRgb must run before Layout, which tints the swatch with the colour. The order of the Part
// values is also the layering: the mask over the hue layer, the markers over everything else.
void ColorPickerBrush::Render() {
    UpdateRgb();
    Layout();
    if (ShowsSelectHint()) fonts::FontManager::Instance().Printf(m_Sprites[kSwatch].GetPosition(), "Click to select");
    for (int32_t part = kWheel; part <= kSwatch; ++part) m_Sprites[part].Draw();
    for (int32_t part = kHueMarker; part <= kAlphaMarker; ++part) m_Sprites[part].DrawRotated();
    const ui::UISprite& bar = m_Sprites[kAlphaBar];
    dd::Manager::Instance().AddBox2D(bar.GetPosition(), bar.GetPosition() + bar.GetDrawSize(), 0xFFFFFFFFu);
}

bool ColorPickerBrush::Contains(const ui::UISprite& sprite, const math::Vec2& point) {
    const math::Vec2& corner = sprite.GetPosition();
    const math::Vec2 end = corner + sprite.GetDrawSize();
    return point.x >= corner.x && point.y >= corner.y && point.x < end.x && point.y < end.y;
}

// The square is tried before the wheel because it lies inside it. A press that hits nothing leaves
// kDragNone, so the next held frame tries again and a pointer sliding onto a part grabs it.
void ColorPickerBrush::OnLeftPress() {
    const math::Vec2 pointer = input::Mouse::GetInstance().GetPosition();
    const ui::UISprite& bar = m_Sprites[kAlphaBar];
    const ui::UISprite& square = m_Sprites[kSquareMask];
    const ui::UISprite& wheel = m_Sprites[kWheel];
    if (m_DragTarget == kDragAlpha || (m_DragTarget == kDragNone && Contains(bar, pointer))) {
        m_DragTarget = kDragAlpha;
        m_AlphaPosition = std::clamp((pointer.y - bar.GetPosition().y) / bar.GetDrawSize().y, 0.0f, 1.0f);
        m_ColorAlpha = m_AlphaPosition;
    } else if (m_DragTarget == kDragSquare || (m_DragTarget == kDragNone && Contains(square, pointer))) {
        m_DragTarget = kDragSquare;
        const math::Vec2 offset = pointer - square.GetPosition();
        m_SquarePosition.x = std::clamp(offset.x / square.GetDrawSize().x, 0.0f, 1.0f);
        m_SquarePosition.y = std::clamp(offset.y / square.GetDrawSize().y, 0.0f, 1.0f);
    } else if (m_DragTarget == kDragWheel || (m_DragTarget == kDragNone && wheel.HitTest(pointer, false, 0.0f))) {
        m_DragTarget = kDragWheel;
        // The direction is measured in pixels, so that the hue is the one under the pointer
        // (the hue marker's place) on any screen shape.
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        const math::Vec2 centre = wheel.GetPosition() + wheel.GetDrawSize() * 0.5f;
        math::Vec2 d((pointer.x - centre.x) * screen.width, (pointer.y - centre.y) * screen.height);
        // At the exact centre there is no direction, so the hue stays as it was.
        if (d.Length() > 0.0f) {
            d.Normalize();
            m_Hue = std::atan2(d.x, -d.y) / kTurn;
            // The left half of the wheel comes out negative: straight left is -1.5708 / 6.28 =
            // -0.2501, which becomes 0.7499.
            if (m_Hue < 0.0f) m_Hue += 1.0f;
        }
    }
    UpdateRgb();
    OnColorChanged(m_Red, m_Green, m_Blue, m_ColorAlpha);
}

void ColorPickerBrush::OnLeftClick() {
    if (Contains(m_Sprites[kSwatch], input::Mouse::GetInstance().GetPosition())) {
        OnColorPicked(m_Red, m_Green, m_Blue, m_ColorAlpha);
    }
    // Without this the next press would go on editing the old part wherever it began.
    m_DragTarget = kDragNone;
}

// The inverse of UpdateRgb. A grey has no hue of its own, so its hue marker goes to the top of the
// wheel and its square marker to the left edge.
void ColorPickerBrush::SyncFromColor() {
    m_AlphaPosition = m_ColorAlpha;
    const ColorHsl hsl = RgbToHsl(m_Red, m_Green, m_Blue);
    m_Hue = hsl.hue;
    m_SquarePosition = math::Vec2(hsl.saturation, 1.0f - hsl.lightness);
}

}  // namespace editor
