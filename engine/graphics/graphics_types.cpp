/*
 * Converts a vertex or index count into whole primitives, dropping any remainder.
 */
#include "engine/graphics/graphics_types.h"

namespace graphics {

uint32_t GetPrimitiveCount(PrimitiveKind kind, uint32_t n) {
    switch (kind) {
        case kPrimitivePointList:
            return n;
        case kPrimitiveLineList:
            return n / 2;
        case kPrimitiveLineStrip:
            // Without the guard, n = 0 would wrap to 4294967295 in unsigned arithmetic.
            return n >= 2 ? n - 1 : 0;
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan:
            return n >= 3 ? n - 2 : 0;
        default:
            return n / 3;
    }
}

}  // namespace graphics
