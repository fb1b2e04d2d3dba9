// The atlas pages drawn for inspection.
#include "engine/graphics/atlas/atlas_debug_layout.h"

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace atlas {
namespace {

void AddNodeBoxes(const AtlasCache::AtlasPage::Node* node, const math::Vec2& origin, std::vector<DebugBox>& boxes) {
    if (!node) return;
    const float scale = kDebugPageScale / static_cast<float>(AtlasCache::kPageSize);
    const float pad = static_cast<float>(AtlasCache::kPadding);
    DebugBox box;
    box.min = math::Vec2(origin.x + static_cast<float>(node->x) * scale, origin.y + static_cast<float>(node->y) * scale);
    box.max = math::Vec2(origin.x + (static_cast<float>(node->x + node->width) - pad) * scale,
                         origin.y + (static_cast<float>(node->y + node->height) - pad) * scale);
    box.colour = kDebugNodeColour;
    box.filled = node->occupant != nullptr;
    boxes.push_back(box);
    AddNodeBoxes(node->first.get(), origin, boxes);
    AddNodeBoxes(node->second.get(), origin, boxes);
}

// Outline in lines, fill in two triangles, straight through the renderer with no texture.
void DrawBox(Graphics& graphics, const DebugBox& box) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float left = box.min.x * screen.width, right = box.max.x * screen.width;
    const float top = box.min.y * screen.height, bottom = box.max.y * screen.height;
    if (box.filled) {
        Vertex2D fill[6];
        SetVertex2D(fill[0], left, top, box.colour, 0.0f, 0.0f);
        SetVertex2D(fill[1], right, top, box.colour, 0.0f, 0.0f);
        SetVertex2D(fill[2], right, bottom, box.colour, 0.0f, 0.0f);
        fill[3] = fill[0];
        fill[4] = fill[2];
        SetVertex2D(fill[5], left, bottom, box.colour, 0.0f, 0.0f);
        graphics.DrawVertex2D(fill, 6, kPrimitiveTriangleList);
    }
    Vertex2D corners[4];
    SetVertex2D(corners[0], left, top, box.colour, 0.0f, 0.0f);
    SetVertex2D(corners[1], right, top, box.colour, 0.0f, 0.0f);
    SetVertex2D(corners[2], right, bottom, box.colour, 0.0f, 0.0f);
    SetVertex2D(corners[3], left, bottom, box.colour, 0.0f, 0.0f);
    const Vertex2D outline[8] = {corners[0], corners[1], corners[1], corners[2],
                                 corners[2], corners[3], corners[3], corners[0]};
    graphics.DrawVertex2D(outline, 8, kPrimitiveLineList);
}

}  // namespace

math::Vec2 DebugPagePosition(size_t index) {
    return math::Vec2(static_cast<float>(index % 3) / 3.0f, static_cast<float>(index / 3) / 3.0f);
}

std::vector<DebugBox> DebugPageBoxes(const AtlasCache::AtlasPage& page, size_t index) {
    const math::Vec2 origin = DebugPagePosition(index);
    std::vector<DebugBox> boxes;
    DebugBox outline;
    outline.min = origin;
    outline.max = math::Vec2(origin.x + kDebugPageScale, origin.y + kDebugPageScale);
    outline.colour = kDebugPageColour;
    boxes.push_back(outline);
    AddNodeBoxes(&page.GetRoot(), origin, boxes);
    return boxes;
}

}  // namespace atlas

void AtlasCache::DebugDraw() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const AtlasPage& page = *m_pages[i];
        if (ImageCache* target = page.GetTarget()) {
            target->Bind(0);
            Vertex2D quad[6];
            const uint32_t count = BuildQuad(
                atlas::DebugPagePosition(i), math::Vec2(atlas::kDebugPageScale, atlas::kDebugPageScale),
                target->GetScaledUV(math::Vec2(0.0f, 0.0f)), target->GetScaledUV(math::Vec2(1.0f, 1.0f)),
                0xFFFFFFFF, quad);
            graphics->DrawVertex2D(quad, count, kPrimitiveTriangleList);
        }
        graphics->SetTexture(0, nullptr);
        for (const atlas::DebugBox& box : atlas::DebugPageBoxes(page, i)) atlas::DrawBox(*graphics, box);
    }
}
