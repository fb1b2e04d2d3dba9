#pragma once
// Vertex2D: the pre-transformed vertex of every 2D draw, and the process-wide scratch
// arrays that builders fill before a draw call.
//
// Positions are in logical pixels with the pixel offsets already added. Pixel centres follow
// the old convention: a texel centre lands on a pixel centre when the position is shifted
// by -0.5, which the builders that need it do themselves.

#include <cstdint>

namespace graphics {

struct Vertex2D {
    float x = 0.0f;    // pixels
    float y = 0.0f;    // pixels
    float z = 0.0f;    // always 0
    float rhw = 1.0f;  // always 1
    uint32_t colour = 0;  // ARGB, alpha in the top byte
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex2D) == 28, "Vertex2D is a packed 28-byte record");

// One vertex in place: x and y (pixels) plus the pixel offsets, z 0, rhw 1.
void SetVertex2D(Vertex2D& vertex, float x, float y, uint32_t colour, float u, float v);

// The shared arrays callers let the builders write into, then hand to the renderer with the
// returned counts. A caller batching several shapes draws what it holds and restarts at
// entry 0 before the next shape would pass the end. Main thread only; nothing is locked.
inline constexpr uint32_t kScratchVertexCount = 20000;
inline constexpr uint32_t kScratchIndexCount = 120000;
Vertex2D* GetScratchVertices();
uint16_t* GetScratchIndices();

}  // namespace graphics
