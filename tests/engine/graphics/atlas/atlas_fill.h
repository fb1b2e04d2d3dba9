#pragma once
// Atlas entries sized in screen pixels whose callback fills their place in the page with one
// colour, as a widget's picture would be drawn: shared by the atlas tests and its benchmark.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"

namespace atlastest {

// A rectangle at the top left of the screen, `width` x `height` screen pixels large.
inline graphics::AtlasCache::AtlasEntry::Rectangle PixelRect(float width, float height) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return {0.0f, 0.0f, width / screen.width, height / screen.height};
}

// What the fill callback draws and where it records the order of its calls.
struct FillRecord {
    uint32_t colour = 0;
    std::vector<std::string>* order = nullptr;
};

// A draw callback: fills the entry's picture (its size without the padding) at its place
// in the page with the record's colour.
inline void FillEntry(graphics::AtlasCache::AtlasEntry& entry, void* userData) {
    const FillRecord& record = *static_cast<const FillRecord*>(userData);
    if (record.order) record.order->push_back(entry.GetName());
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float pad = static_cast<float>(graphics::AtlasCache::kPadding);
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(
        math::Vec2(static_cast<float>(entry.GetX()) / screen.width, static_cast<float>(entry.GetY()) / screen.height),
        math::Vec2((static_cast<float>(entry.GetWidth()) - pad) / screen.width,
                   (static_cast<float>(entry.GetHeight()) - pad) / screen.height),
        math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), record.colour, quad);
    graphics::Graphics::Instance()->SetTexture(0, nullptr);
    graphics::Graphics::Instance()->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
}

}  // namespace atlastest
