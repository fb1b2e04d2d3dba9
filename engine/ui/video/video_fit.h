#pragma once
// Where a video clip's picture sits inside a widget, and the clip helpers the video widget
// kinds share: opening a clip through the renderer and drawing it as one textured quad.
//
// The fit keeps the clip's pixel aspect on the screen. A clip whose aspect matches the
// widget's within kAspectTolerance fills the widget; a narrower one is centred with empty
// bands left and right; a wider one fills the height and is cropped equally at both sides.
// Units: widget sizes and offsets in screen units, texture coordinates as fractions of the
// clip's texture (the picture covers (0, 0) to its valid fraction).

#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics {
class TheoraStream;
}

namespace ui {

struct VideoFit {
    math::Vec2 offset{0.0f, 0.0f};  // from the widget's position, screen units
    math::Vec2 size{0.0f, 0.0f};    // drawn size, screen units
    math::Vec2 uv0{0.0f, 0.0f};     // top-left texture coordinate
    math::Vec2 uv1{1.0f, 1.0f};     // bottom-right texture coordinate
};

// Aspects closer than this fill the widget without bands or cropping.
constexpr float kAspectTolerance = 0.05f;

// pixelSize: the clip's picture in pixels; validFraction: the part of its texture holding
// the picture; widgetSize in screen units; screenSize: the logical screen in pixels.
VideoFit FitVideo(const math::Vec2& pixelSize, const math::Vec2& validFraction, const math::Vec2& widgetSize,
                  const math::Vec2& screenSize);
// The same for an open clip on the current logical screen.
VideoFit FitVideo(graphics::TheoraStream& clip, const math::Vec2& widgetSize);

// The clip of that name from the renderer (Graphics::CreateVideo), owned by the caller;
// null without a renderer or when the clip cannot be had.
std::unique_ptr<graphics::TheoraStream> OpenVideo(const std::string& name);

// Binds the clip to stage 0 and draws its picture as one quad at position (screen pixels
// space of the renderer: screen units), with the colour (ARGB).
void DrawVideoQuad(graphics::TheoraStream& clip, const math::Vec2& position, const math::Vec2& size,
                   const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour);

}  // namespace ui
