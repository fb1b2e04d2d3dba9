// The atlas pages drawn for inspection.
#include "engine/graphics/atlas/atlas_debug_layout.h"

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace atlas {
namespace {

// Turns a packing node and its whole subtree into screen boxes; the null children of a leaf end
// the recursion at the first check.
void AddNodeBoxes(const graphics::AtlasCache::AtlasPage::Node* node, const math::Vec2& origin, std::vector<DebugBox>& boxes) {
    if (!node) return;
    const float scale = kDebugPageScale / static_cast<float>(graphics::AtlasCache::kPageSize);
    const float pad = static_cast<float>(graphics::AtlasCache::kPadding);
    DebugBox box;
    box.min = math::Vec2(origin.x + static_cast<float>(node->x) * scale, origin.y + static_cast<float>(node->y) * scale);
    // The padding comes off in page pixels, before scaling: a node 103 wide at x 0 ends at 100 /
    // 6144, about 0.016 of the screen width right of the origin.
    box.max = math::Vec2(origin.x + (static_cast<float>(node->x + node->width) - pad) * scale,
                         origin.y + (static_cast<float>(node->y + node->height) - pad) * scale);
    box.colour = kDebugNodeColour;
    // Packing puts entries only in leaves and never splits an occupied one, so a split node stays
    // hollow.
    box.filled = node->occupant != nullptr;
    boxes.push_back(box);
    AddNodeBoxes(node->first.get(), origin, boxes);
    AddNodeBoxes(node->second.get(), origin, boxes);
}

}  // namespace

// The row comes from integer division before the cast, so index 5 gives column 2, row 1 and the
// corner (2/3, 1/3).
math::Vec2 DebugPagePosition(size_t index) {
    return math::Vec2(static_cast<float>(index % 3) / 3.0f, static_cast<float>(index / 3) / 3.0f);
}

std::vector<DebugBox> DebugPageBoxes(const graphics::AtlasCache::AtlasPage& page, size_t index) {
    const math::Vec2 origin = DebugPagePosition(index);
    std::vector<DebugBox> boxes;
    DebugBox outline;
    outline.min = origin;
    outline.max = math::Vec2(origin.x + kDebugPageScale, origin.y + kDebugPageScale);
    outline.colour = kDebugPageColour;
    // The outline keeps the default of not filled, so it frames the page's picture instead of
    // covering it.
    boxes.push_back(outline);
    AddNodeBoxes(&page.GetRoot(), origin, boxes);
    return boxes;
}

}  // namespace atlas

// Draws each page's picture straight away but hands its boxes to the debug-draw manager; without a
// graphics instance neither happens.
void graphics::AtlasCache::DebugDraw() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const AtlasPage& page = *m_pages[i];
        // A page keeps its tree after giving its target back, so its boxes still appear here, just
        // without a picture behind them.
        if (graphics::ImageCache* target = page.GetTarget()) {
            target->Bind(0);
            graphics::Vertex2D quad[6];
            const uint32_t count = BuildQuad(
                atlas::DebugPagePosition(i), math::Vec2(atlas::kDebugPageScale, atlas::kDebugPageScale),
                target->GetScaledUV(math::Vec2(0.0f, 0.0f)), target->GetScaledUV(math::Vec2(1.0f, 1.0f)),
                0xFFFFFFFF, quad);
            graphics->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
        }
        // The outlines and node boxes go out with the frame's debug drawing.
        for (const atlas::DebugBox& box : atlas::DebugPageBoxes(page, i)) {
            dd::Manager::Instance().AddBox2D(box.min, box.max, box.colour, box.filled);
        }
    }
}
