#pragma once
// The black bars that cover what lies outside the logical screen when the window's aspect
// differs from it. The renderer draws them at the end of every scene (Graphics::
// DrawLetterbox); the application may install a LetterboxDrawer that takes them over.

#include <cstdint>

#include "engine/graphics/builders/vertex2d.h"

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

// The bars for a window of screenWidth x screenHeight pixels (the back buffer the offsets
// were computed for; the renderer's screen size when none is known) around the logical
// screen drawn at
// the draw scale with the pixel offsets in effect: side bars when offsetX > 0, top and
// bottom bars when offsetY > 0. Every value is truncated toward zero; the bars reach 5
// pixels further than the screen so that no seam shows after scaling.
LetterboxBars ComputeLetterboxBars(uint32_t screenWidth, uint32_t screenHeight, float drawScale,
                                   int32_t offsetX, int32_t offsetY);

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
