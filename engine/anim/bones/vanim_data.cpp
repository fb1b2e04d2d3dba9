/*
 * Turns stored fixed-point vertices into screen units and derives an animation's frame count and
 * bounds from them. Finish walks the objects and has each one build its box through the vertex
 * conversion. Screen metrics and content scale are read at that moment, so after either changes
 * the boxes stay as they were until they are computed again.
 */
#include "engine/anim/bones/vanim_data.h"

#include <algorithm>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/screen_values.h"

namespace bones {

math::Vec2 VAnimVertexPosition(const VAnimVertex& vertex) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const graphics::ContentScale& content = graphics::GetContentScale();
    // A stored x of 500 is 50 pixels; with content.x 1 and invWidth 0.001 it becomes 0.05.
    return {static_cast<float>(vertex.x) * kVAnimPositionUnit * content.x * screen.invWidth,
            static_cast<float>(vertex.y) * kVAnimPositionUnit * content.y * screen.invHeight};
}

void VAnimObject::ComputeBounds() {
    // Starting inverted lets the first vertex set both corners; an object without vertices keeps
    // min above max.
    boundsMin = {1e11f, 1e11f};
    boundsMax = {-1e11f, -1e11f};
    for (const VAnimFrame& frame : frames) {
        for (const VAnimVertex& vertex : frame.vertices) {
            const math::Vec2 p = VAnimVertexPosition(vertex);
            boundsMin.x = std::min(boundsMin.x, p.x);
            boundsMin.y = std::min(boundsMin.y, p.y);
            boundsMax.x = std::max(boundsMax.x, p.x);
            boundsMax.y = std::max(boundsMax.y, p.y);
        }
    }
}

void VAnimData::Finish() {
    frameCount = 0;
    for (VAnimObject& object : objects) {
        frameCount = std::max(frameCount, object.GetFrameCount());
        object.ComputeBounds();
    }
}

}  // namespace bones
