#pragma once
// editor::ColorPickerBrush: a colour wheel (hue) with a saturation-lightness square in its
// middle, an alpha bar beside it and a swatch of the current colour below. Holding the left
// button drags on the part where the press began (the drag target sticks until the release,
// so dragging from the square across the wheel keeps editing the square); releasing over
// the swatch picks the colour.
//
// The parts are eight sprites: the wheel "framework/color_wheel.png" (195 x 195 pixels), the
// square's hue layer "framework/color_current.png" tinted with the pure hue and its mask
// "framework/color_mask.png" (101 x 101), the alpha bar "framework/alpha_mask.png" (32 x 195),
// the swatch "framework/color_current.png" (200 pixels wide) and three markers
// "framework/color_marker.png". Pixels are turned into screen units with the logical screen
// size; the layout follows the picker position (the wheel's top left) in every frame drawn.
//
// Derived brushes write the colour into what they edit: they set the colour, call
// SyncFromColor when they open, and override OnColorChanged and OnColorPicked.

#include <array>
#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace editor {

class ColorPickerBrush : public EditorBrush {
public:
    enum DragTarget : int32_t { kDragWheel = 0, kDragSquare = 1, kDragAlpha = 2, kDragNone = 3 };
    enum Part : int32_t {
        kWheel = 0,
        kSquareHue,
        kSquareMask,
        kAlphaBar,
        kSwatch,
        kHueMarker,
        kSquareMarker,
        kAlphaMarker,
        kPartCount
    };

    // Part sizes in pixels.
    static constexpr float kWheelPixels = 195.0f;
    static constexpr float kSquarePixels = 101.0f;
    static constexpr float kAlphaBarWidthPixels = 32.0f;
    static constexpr float kSwatchWidthPixels = 200.0f;
    static constexpr float kSwatchHeightPixels = 24.0f;
    static constexpr float kMarkerPixels = 16.0f;
    // The gap between the wheel and the alpha bar or the swatch (measured with the height).
    static constexpr float kGapPixels = 10.0f;
    // The hue marker's distance from the wheel centre.
    static constexpr float kHueRadiusPixels = 87.0f;

    ColorPickerBrush();
    ~ColorPickerBrush() override;

    // Lays the parts out, then draws them with the select hint and the alpha bar's outline.
    void Render() override;
    // The editor's frame: the picker lies in screen units, whatever the view.
    void Render(const math::Vec2& viewOrigin, float viewScale) override { Render(); }
    // The release: over the swatch the colour is picked; the drag target is let go. The
    // pointer comes from the mouse singleton.
    void OnLeftClick() override;
    void OnLeftClick(const math::Vec2& point) override { OnLeftClick(); }

    // The press, repeated every frame while the left button is held (a paint brush): edits
    // the part under the pointer of the mouse singleton, or the part the drag began on.
    void OnLeftPress() override;
    bool IsPaintBrush() const override { return true; }

    // Hears every change of the colour while dragging.
    virtual void OnColorChanged(float red, float green, float blue, float alpha) {}
    // Hears the colour picked on the swatch.
    virtual void OnColorPicked(float red, float green, float blue, float alpha) {}
    // Whether "Click to select" is shown on the swatch.
    virtual bool ShowsSelectHint() const { return true; }

    // Hue, square and alpha markers from the current red, green, blue and alpha.
    void SyncFromColor();
    void SetColor(float red, float green, float blue, float alpha);

    // The parts' places for the current picker position and markers (Render does this).
    void Layout();

    float GetRed() const { return m_Red; }
    float GetGreen() const { return m_Green; }
    float GetBlue() const { return m_Blue; }
    float GetColorAlpha() const { return m_ColorAlpha; }
    float GetHue() const { return m_Hue; }
    float GetAlphaPosition() const { return m_AlphaPosition; }
    // x the saturation, y 1 - lightness.
    const math::Vec2& GetSquarePosition() const { return m_SquarePosition; }
    int32_t GetDragTarget() const { return m_DragTarget; }
    const math::Vec2& GetPickerPosition() const { return m_PickerPosition; }
    void SetPickerPosition(const math::Vec2& position) { m_PickerPosition = position; }
    const ui::UISprite& GetSprite(Part part) const { return m_Sprites[part]; }

    // The current colour packed as ARGB.
    uint32_t GetArgb() const;

private:
    // The top left and size of a plain (unrotated) part.
    static bool Contains(const ui::UISprite& sprite, const math::Vec2& point);
    // Red, green and blue from the hue and the square.
    void UpdateRgb();

    int32_t m_DragTarget = kDragNone;
    float m_Red = 1.0f;
    float m_Green = 1.0f;
    float m_Blue = 1.0f;
    float m_ColorAlpha = 1.0f;
    float m_Hue = 0.0f;
    float m_AlphaPosition = 1.0f;
    math::Vec2 m_SquarePosition{0.0f, 0.0f};
    math::Vec2 m_PickerPosition{0.15f, 0.2f};
    std::array<ui::UISprite, kPartCount> m_Sprites;
};

}  // namespace editor
