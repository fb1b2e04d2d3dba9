#pragma once
// The black bars that cover what lies outside the logical screen when the window's aspect
// differs from it. The renderer draws them at the end of every scene (Graphics::
// DrawLetterbox); the application may install a LetterboxDrawer that takes them over.

#include <cstdint>

#include "engine/graphics/builders/vertex2d.h"

namespace graphics {

// A rectangle in logical pixels; all zero when unused.
struct LetterboxRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool IsUsed() const { return width > 0; }
};

struct LetterboxBars {
    LetterboxRect left;
    LetterboxRect right;
    LetterboxRect top;
    LetterboxRect bottom;

    bool Any() const { return left.IsUsed() || top.IsUsed(); }
};

// What the bars frame: the logical screen (the size given to SetResolution) drawn at the
// draw scale with the pixel offsets in effect, inside a window (the back buffer, in device
// pixels) that is larger than the screen whenever the offsets are positive. A window of
// 0 x 0 is unknown; the margins are then taken as even on both sides.
struct LetterboxFrame {
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    float drawScale = 1.0f;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// Side bars when offsetX > 0, top and bottom bars when offsetY > 0, in logical pixels,
// truncated toward zero. The inner edges meet the logical screen exactly (the right bar
// starts at offsetX + screen width, the bottom bar at offsetY + screen height: the window
// can leave a pixel more on those sides than the truncated offsets say), or mirror the
// left and top bars when offsets that do not fit the window would put them past it; the
// outer edges reach 5 pixels past the window so that no seam shows after scaling.
LetterboxBars ComputeLetterboxBars(const LetterboxFrame& frame);

// Two opaque black triangles per used bar, the side bars first; returns the vertex count
// (0, 12 or 24). The pixel offsets are not added: the bars are placed in the window.
uint32_t BuildLetterboxVertices(const LetterboxBars& bars, Vertex2D* out);

// Installed by the application to draw the bars its own way. Not owned by the renderer: the
// application clears it before destroying it.
class LetterboxDrawer {
public:
    virtual ~LetterboxDrawer() = default;
    // Offered the bars of this scene (unused ones all zero); true takes the drawing over,
    // after which DrawBars is called and the default bars are not drawn.
    virtual bool OfferBars(const LetterboxRect& left, const LetterboxRect& right,
                           const LetterboxRect& top, const LetterboxRect& bottom) = 0;
    virtual void DrawBars() = 0;
};

}  // namespace graphics
