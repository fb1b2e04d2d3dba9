/*
 * Writes single 2D vertices in place, shifted by the current pixel offsets, and owns the static
 * arrays that callers borrow by pointer.
 */
#include "engine/graphics/builders/vertex2d.h"

#include "engine/graphics/window/screen_values.h"

namespace graphics {

namespace {
Vertex2D g_scratchVertices[kScratchVertexCount];
uint16_t g_scratchIndices[kScratchIndexCount];
}  // namespace

void SetVertex2D(Vertex2D& vertex, float x, float y, uint32_t colour, float u, float v) {
    // Read on every call, so a change of offsets affects only vertices written afterwards.
    const PixelOffsets& offsets = GetPixelOffsets();
    vertex.x = x + static_cast<float>(offsets.x);
    vertex.y = y + static_cast<float>(offsets.y);
    vertex.z = 0.0f;
    vertex.rhw = 1.0f;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
}

Vertex2D* GetScratchVertices() { return g_scratchVertices; }

uint16_t* GetScratchIndices() { return g_scratchIndices; }

}  // namespace graphics
