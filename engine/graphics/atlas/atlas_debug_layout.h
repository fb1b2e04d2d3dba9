#pragma once
// Where AtlasCache::DebugDraw shows a page: page i fills the third of the screen at column
// i mod 3 and row i div 3 (pages past the ninth fall below the screen). The outline boxes
// of the page and of its packing nodes are in screen units (0 to 1); a node's box leaves
// out the padding at its right and bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/graphics/atlas/atlas_cache.h"

namespace atlas {

constexpr uint32_t kDebugPageColour = 0xFFFF0000;
constexpr uint32_t kDebugNodeColour = 0xFFFFFFFF;

struct DebugBox {
    math::Vec2 min;
    math::Vec2 max;
    uint32_t colour = 0;
    bool filled = false;
};

// The top-left corner of page `index` on the screen; each page is kDebugPageScale wide and
// high.
constexpr float kDebugPageScale = 1.0f / 3.0f;
math::Vec2 DebugPagePosition(size_t index);

// The page's red outline first, then one white box per packing node (node before its first
// child's subtree before its second's), filled where the node holds an entry.
std::vector<DebugBox> DebugPageBoxes(const graphics::AtlasCache::AtlasPage& page, size_t index);

}  // namespace atlas
