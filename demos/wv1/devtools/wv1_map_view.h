#pragma once
// A large picture shown inside a rectangle of the screen, panned by dragging and zoomed by
// the wheel through the engine's inertial scroller (TouchScroll), with its fading scroll
// bars along the rectangle's edges. The owner passes on the pointer's presses, moves,
// releases and wheel turns, calls Update every frame and Render where the picture belongs.
//
// The scroller sees the rectangle as its whole screen: points are handed to it as fractions
// of the rectangle, so one content unit is the rectangle's width across and its height down.
// The picture's pixels are therefore shown at their design size at zoom 1.
//
// Units: screen units for points and the rectangle, seconds for dt. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/scroll/touch_scroll.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace wv1 {

class MapView {
public:
    static constexpr float kMinZoom = 0.5f;
    static constexpr float kMaxZoom = 3.0f;
    // The zoom speed of one wheel notch (zoom units per second, decaying).
    static constexpr float kWheelZoom = 3.0f;

    // `picture` is the image file; `pixels` its size, `design` the screen's design size in
    // pixels (both set how large the content is against the rectangle).
    MapView(const std::string& picture, const math::Vec2& pixels, const math::Vec2& design);
    ~MapView();

    // The rectangle on the screen; the view goes to zoom 1 at the picture's centre. The
    // picture is read the first time.
    void SetArea(const math::Vec2& position, const math::Vec2& size);
    bool Contains(const math::Vec2& point) const;

    // A press inside the rectangle grabs the picture; moves drag it while it is held, the
    // release flings it. Wheel turns inside the rectangle zoom about the pointer.
    void Press(const math::Vec2& point);
    void Move(const math::Vec2& previous, const math::Vec2& point);
    void Release(const math::Vec2& point);
    void Wheel(int32_t sign, const math::Vec2& point);
    bool IsHeld() const { return m_held; }

    void Update(float dt);
    // The visible part of the picture at the view's position and zoom, cut to the
    // rectangle, then the scroll bars.
    void Render();

    const ui::TouchScroll& GetScroller() const;
    const math::Vec2& GetContentSize() const { return m_content; }
    // Whether the picture has been read (SetArea reads it).
    bool HasPicture() const { return m_picture.GetImage() != nullptr; }

private:
    class Scroller;

    // A screen point as a fraction of the rectangle.
    math::Vec2 ToArea(const math::Vec2& point) const;

    std::unique_ptr<Scroller> m_scroller;
    std::string m_pictureFile;
    ui::UISprite m_picture;
    math::Vec2 m_pixels;
    math::Vec2 m_design;
    math::Vec2 m_areaPos{0.0f, 0.0f};
    math::Vec2 m_areaSize{1.0f, 1.0f};
    math::Vec2 m_content{1.0f, 1.0f};  // content units
    bool m_held = false;
};

}  // namespace wv1
