// The prop's measured bounds: the tight box of its drawn pixels (measured once in an
// off-screen image), the hit test built on them and the attach points for widgets.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The tight box of non-zero pixels in the first width x height pixels of an image whose rows
// are `stride` pixels long, top row first; false when every pixel is 0.
struct PixelBox {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

bool FindInk(const uint32_t* pixels, uint32_t stride, uint32_t width, uint32_t height, PixelBox& box) {
    bool found = false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            if (row[x] == 0) continue;
            if (!found) {
                box = {x, y, x, y};
                found = true;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    }
    return found;
}

// Unset boxes (min above max: nothing drawn) read as an empty box at the anchor.
void TakeDrawnBounds(const bones::VAnimInstance& animation, math::Vec2& min, math::Vec2& max) {
    animation.GetRenderBounds(min, max);
    if (min.x > max.x || min.y > max.y) min = max = {0.0f, 0.0f};
}

}  // namespace

// The geometry is measured at zoom 1 around the anchor, then drawn at the level's zoom into an
// image of its zoomed size with its top-left corner on the image's; the inked pixels, back in
// screen units, plus the geometry's zoomed corner give the bounds.
void WVHProp::CalculateRenderMinMax(math::Vec2& min, math::Vec2& max) {
    if (!m_Animation.GetAnimation()) {
        if (!m_BoundsKnown) min = max = {0.0f, 0.0f};
        return;
    }
    const float zoom = ViewScale();
    const math::Vec2 placement = m_Animation.GetPosition();
    m_Animation.SetPosition({0.0f, 0.0f});
    m_Animation.Render({0.0f, 0.0f}, 1.0f);
    math::Vec2 geometryMin;
    math::Vec2 geometryMax;
    m_Animation.GetRenderBounds(geometryMin, geometryMax);
    const math::Vec2 size = geometryMax - geometryMin;
    if (size.x <= 0.001f || size.y <= 0.001f) {
        m_Animation.SetPosition(placement);
        if (!m_BoundsKnown) TakeDrawnBounds(m_Animation, min, max);
        return;
    }

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const auto pixelsOf = [](float units) { return static_cast<uint32_t>(std::max(1L, std::lround(units))); };
    const uint32_t width = pixelsOf(screen.width * size.x * zoom);
    const uint32_t height = pixelsOf(screen.height * size.y * zoom);
    graphics::ImageCache* cache = graphics::GetRenderCache(width, height, 32, __FILE__, __func__, __LINE__);
    if (!cache) {
        m_Animation.SetPosition(placement);
        LOG_ERROR << "Could not create ImageCache to calculate render min, max!";
        return;
    }
    if (cache->BeginRender()) {
        m_Animation.SetPosition(math::Vec2{0.0f, 0.0f} - geometryMin);
        cache->Clear(0);
        m_Animation.Update(0.0f);
        m_Animation.Render({0.0f, 0.0f}, zoom);
        cache->EndRender();
    }
    m_Animation.SetPosition(placement);

    PixelBox box;
    const std::unique_ptr<uint32_t[]> pixels = cache->ReadPixels();
    const bool found = pixels && FindInk(pixels.get(), cache->GetWidth(), std::min(width, cache->GetWidth()),
                                         std::min(height, cache->GetHeight()), box);
    graphics::ReleaseRenderCache(cache);
    m_BoundsKnown = true;
    if (!found) {
        TakeDrawnBounds(m_Animation, min, max);
        return;
    }
    const math::Vec2 corner = geometryMin * zoom;
    min = math::Vec2{static_cast<float>(box.left) / screen.width, static_cast<float>(box.top) / screen.height} + corner;
    max = math::Vec2{static_cast<float>(box.right) / screen.width, static_cast<float>(box.bottom) / screen.height} +
          corner;
}

void WVHProp::RefreshRenderBounds() { CalculateRenderMinMax(m_RenderMin, m_RenderMax); }

void WVHProp::GetRenderBounds(math::Vec2& min, math::Vec2& max) {
    const math::Vec2 anchor = (GetAnchor() - ViewOffset()) * ViewScale();
    min = anchor + m_RenderMin;
    max = anchor + m_RenderMax;
}

math::Vec2 WVHProp::GetRenderCentre() {
    math::Vec2 min;
    math::Vec2 max;
    GetRenderBounds(min, max);
    return min + (max - min) * 0.5f;
}

bool WVHProp::HitTest(const math::Vec2& point) {
    if (!m_Animation.GetAnimation()) return WVHObj::HitTest(point);
    const math::Vec2 p = (point - ViewOffset()) * ViewScale();
    if (m_PropInfo && m_PropInfo->useVAnimCollision) return m_Animation.HitTestObject(p) != nullptr;
    math::Vec2 min;
    math::Vec2 max;
    GetRenderBounds(min, max);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// ---- Widget attach points --------------------------------------------------------------------

namespace {

// A point of a box by its name: the fractions across (x) and down (y). False when the name
// is none of the nine.
bool PointFractions(const std::string& name, math::Vec2& fractions) {
    struct Named {
        const char* name;
        float x, y;
    };
    static constexpr Named kPoints[] = {
        {"LEFTTOP", 0.0f, 0.0f},    {"TOP", 0.5f, 0.0f},    {"RIGHTTOP", 1.0f, 0.0f},
        {"LEFT", 0.0f, 0.5f},       {"CENTER", 0.5f, 0.5f}, {"RIGHT", 1.0f, 0.5f},
        {"LEFTBOTTOM", 0.0f, 1.0f}, {"BOTTOM", 0.5f, 1.0f}, {"RIGHTBOTTOM", 1.0f, 1.0f},
    };
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Named& point : kPoints) {
        if (upper == point.name) {
            fractions = {point.x, point.y};
            return true;
        }
    }
    return false;
}

}  // namespace

void WVHProp::GetWidgetAttachPosition(math::Vec2& position, const math::Vec2& widgetSize) {
    if (!m_PropInfo) return;
    const std::string& propPoint = m_PropInfo->widgetAnchor.name.name;
    const std::string& widgetPoint = m_PropInfo->widgetAnchor.key;
    math::Vec2 at{1.0f, 1.0f};
    if (!PointFractions(propPoint, at)) {
        LOG_BADDATA << "Invalid prop attach point for prop " << m_PropInfo->name.name << ": " << propPoint;
        at = {1.0f, 1.0f};
    }
    math::Vec2 back{1.0f, 1.0f};
    if (!PointFractions(widgetPoint, back)) {
        LOG_BADDATA << "Invalid widget attach point for prop " << m_PropInfo->name.name << ": " << widgetPoint;
        back = {1.0f, 1.0f};
    }
    math::Vec2 min;
    math::Vec2 max;
    GetRenderBounds(min, max);
    position = math::Vec2{min.x + (max.x - min.x) * at.x, min.y + (max.y - min.y) * at.y} -
               math::Vec2{widgetSize.x * back.x, widgetSize.y * back.y};
}

}  // namespace wvh
