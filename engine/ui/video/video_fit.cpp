/*
 * Fits a video clip's picture to a widget, opens clips through the renderer and draws them. The
 * clip overload of FitVideo gathers the sizes and leaves the arithmetic to the other one, which
 * touches no global state. The resulting offset is relative to the widget, while DrawVideoQuad
 * takes a final position, so a caller adds the two.
 */
#include "engine/ui/video/video_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/video/theora_stream.h"

namespace ui {

VideoFit FitVideo(const math::Vec2& pixelSize, const math::Vec2& validFraction, const math::Vec2& widgetSize,
                  const math::Vec2& screenSize) {
    VideoFit fit;
    fit.uv1 = validFraction;
    fit.size = widgetSize;
    const float vw = pixelSize.x;
    const float vh = pixelSize.y;
    const float w = widgetSize.x;
    const float h = widgetSize.y;
    // Guards the divisions below; a clip still reporting 0 x 0 simply fills the widget.
    if (vw <= 0.0f || vh <= 0.0f || w <= 0.0f || h <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return fit;
    if (std::fabs(vw / vh - (w / h) * (screenSize.x / screenSize.y)) <= kAspectTolerance) return fit;

    // The width, in screen units, that keeps the clip's aspect at the widget's height.
    const float a = h * (vw / screenSize.x) / (vh / screenSize.y);
    // Screen 1600 x 800, widget 0.5 x 0.5, clip 400 x 400: a = 0.25, so the offset is 0.125.
    if (w > a) {
        fit.offset.x = (w - a) / 2.0f;
        fit.size.x = a;
    } else if (w < a) {
        // Half the excess width, scaled to texture coordinates. With w = 0.25, a = 0.5 and a valid
        // fraction of 0.8, crop is 0.2 and the picture shows from 0.2 to 0.6.
        const float crop = (a - w) * (validFraction.x / 2.0f) / a;
        fit.uv0.x = std::clamp(crop, 0.0f, 1.0f);
        fit.uv1.x = std::clamp(validFraction.x - crop, 0.0f, 1.0f);
    }
    return fit;
}

VideoFit FitVideo(graphics::TheoraStream& clip, const math::Vec2& widgetSize) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 pixels{static_cast<float>(clip.GetWidth()), static_cast<float>(clip.GetHeight())};
    return FitVideo(pixels, clip.GetUVScale(), widgetSize, math::Vec2{screen.width, screen.height});
}

std::unique_ptr<graphics::TheoraStream> OpenVideo(const std::string& name) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer || name.empty()) return nullptr;
    std::unique_ptr<graphics::Image> image(renderer->CreateVideo(name));
    // The cast only looks: image keeps ownership until release(), so the early return below still
    // deletes a rejected image.
    auto* clip = dynamic_cast<graphics::TheoraStream*>(image.get());
    // A name that waits for the device still counts; a clip that did not open does not.
    if (!clip || (!clip->HasClip() && !clip->IsPending())) return nullptr;
    image.release();
    return std::unique_ptr<graphics::TheoraStream>(clip);
}

void DrawVideoQuad(graphics::TheoraStream& clip, const math::Vec2& position, const math::Vec2& size,
                   const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuad(position, size, uv0, uv1, colour, vertices);
    clip.Bind(0);
    renderer->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

}  // namespace ui
