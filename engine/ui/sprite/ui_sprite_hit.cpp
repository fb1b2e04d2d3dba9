// Hit tests of ui::UISprite: the rectangle (straight or turned) and the 1-bit alpha mask of
// the picture.

#include <algorithm>
#include <cmath>

#include "engine/core/math/scalar.h"
#include "engine/core/math/geometry.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/alpha_mask.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace ui {

namespace {

// The corners of a rectangle turned about its centre the way the rotated quad builder turns
// it (counter-clockwise on screen, round in pixels): top-left, top-right, bottom-right,
// bottom-left.
void TurnedCorners(const math::Vec2& centre, const math::Vec2& size, float degrees, math::Vec2 corners[4]) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float r = degrees * math::kDegToRad;
    const float s = std::sin(r);
    const float c = std::cos(r);
    const float halfW = size.x * 0.5f;
    const float halfH = size.y * 0.5f;
    // The half sides are turned in pixels and expressed in screen units again, so the y part needs
    // the aspect ratio. On a 1600 x 900 screen a half width of 0.1 is 160 pixels; turned by 90
    // degrees it points up by about 0.178, again 160 pixels.
    const math::Vec2 right(c * halfW, -s * halfW * screen.widthOverHeight);
    const math::Vec2 down(s * halfH * screen.heightOverWidth, c * halfH);
    corners[0] = centre - right - down;
    corners[1] = centre + right - down;
    corners[2] = centre + right + down;
    corners[3] = centre - right + down;
}

}  // namespace

bool UISprite::HitTestRect(const math::Vec2& point, bool rotated, float grow) const {
    // The margin is the total growth, half of it per side: a size of 0.5 with grow 0.2 gains 0.1,
    // which is 0.05 on each side. Points exactly on an edge of the straight rectangle count as
    // inside.
    const math::Vec2 margin(grow * m_size.x, grow * m_size.y);
    const math::Vec2 topLeft = m_position - margin * 0.5f;
    const math::Vec2 extent = m_size + margin;
    if (!rotated) {
        return point.x >= topLeft.x && point.x <= topLeft.x + extent.x && point.y >= topLeft.y &&
               point.y <= topLeft.y + extent.y;
    }
    // Rotated tests keep the centre in the position field.
    const math::Vec2 centre = topLeft;
    const float r = std::max(extent.x, extent.y);
    const math::Vec2 d = point - centre;
    if (d.x * d.x + d.y * d.y > 2.0f * (r * 0.5f) * (r * 0.5f)) return false;
    math::Vec2 corners[4];
    TurnedCorners(centre, extent, m_rotation, corners);
    return math::PointInPolygon(point, corners, 4);
}

math::Vec2 UISprite::LocalOffset(const math::Vec2& point, bool rotated) const {
    if (!rotated) return point - m_position;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Turning has to happen in pixels, because a screen unit is generally not the same length in x
    // and y.
    math::Vec2 pixels((point.x - m_position.x) * screen.width, (point.y - m_position.y) * screen.height);
    // The picture is drawn turned counter-clockwise; turning back is clockwise.
    pixels.Rotate(m_rotation);
    // So far the offset is measured from the centre; half the size moves the origin to the
    // top-left corner. A point on the centre therefore gives exactly half the size.
    return math::Vec2(pixels.x * screen.invWidth, pixels.y * screen.invHeight) + m_size * 0.5f;
}

bool UISprite::HitTest(const math::Vec2& point, bool rotated, float grow) const {
    // The rectangle test comes first so that most misses never reach the mask search.
    if (!m_hitMask || !HitTestRect(point, rotated, grow)) return false;
    // Guards the divisions by the drawn size just below.
    if (m_size.x == 0.0f || m_size.y == 0.0f) return false;
    math::Vec2 natural;
    GetSize(natural, 1.0f);
    // Scales from the drawn size back to the natural size, on which the mask is based. A picture
    // of natural width 0.2 drawn 0.4 wide has ratio 0.5, so an offset of 0.1 on a screen 1000
    // pixels wide lands near column 50, before the added 2.
    const math::Vec2 ratio(natural.x / m_size.x, natural.y / m_size.y);
    const math::Vec2 offset = LocalOffset(point, rotated);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    int32_t x = static_cast<int32_t>(offset.x * ratio.x * screen.width) + 2;
    int32_t y = static_cast<int32_t>(offset.y * ratio.y * screen.height) + 2;
    const int32_t maskWidth = m_hitMask->GetWidth();
    const int32_t maskHeight = m_hitMask->GetHeight();
    // Judged before the frame shift, so it only decides for pictures with fewer than two frames;
    // sheets are checked again after the shift.
    const bool outside = x < 0 || y < 0 || x >= maskWidth || y >= maskHeight;
    if (m_spriteInstance && m_spriteInstance->frameCount >= 2) {
        // Frames share one mask of the whole sheet: move to the frame shown.
        x += static_cast<int32_t>(std::min(m_uv1.x, m_uv2.x) * static_cast<float>(maskWidth));
        y += static_cast<int32_t>(std::min(m_uv1.y, m_uv2.y) * static_cast<float>(maskHeight));
        if (x < 0 || y < 0 || x >= maskWidth || y >= maskHeight) return false;
    } else if (outside && grow <= 0.0f) {
        return false;
    }
    return TestHitMask(x, y, grow);
}

// Needs a mask, which HitTest has checked. With grow 0 only the cell itself is tested; with grow
// 0.25 on a mask 100 wide, x = -10 searches columns -35 to 15, cut to 0 to 15. A window wholly
// outside is empty and answers false.
bool UISprite::TestHitMask(int32_t x, int32_t y, float grow) const {
    const int32_t maskWidth = m_hitMask->GetWidth();
    const int32_t maskHeight = m_hitMask->GetHeight();
    const int32_t gx = std::max(0, static_cast<int32_t>(static_cast<float>(maskWidth) * grow));
    const int32_t gy = std::max(0, static_cast<int32_t>(static_cast<float>(maskHeight) * grow));
    // Cells outside the mask are skipped: the search window is cut to the mask.
    const int32_t x0 = std::max(0, x - gx);
    const int32_t x1 = std::min(maskWidth - 1, x + gx);
    const int32_t y0 = std::max(0, y - gy);
    const int32_t y1 = std::min(maskHeight - 1, y + gy);
    for (int32_t row = y0; row <= y1; ++row) {
        for (int32_t column = x0; column <= x1; ++column) {
            if (m_hitMask->Test(column, row)) return true;
        }
    }
    return false;
}

bool UISprite::BuildHitMask() { return BuildHitMaskFromSurface(); }

bool UISprite::BuildHitMaskFromSurface() {
    FreeHitMask();
    graphics::Surface* surface = GetImage() ? GetImage()->GetSurface() : nullptr;
    if (!surface) return false;
    const int32_t surfaceWidth = static_cast<int32_t>(surface->GetWidth());
    const int32_t surfaceHeight = static_cast<int32_t>(surface->GetHeight());
    int32_t width = surfaceWidth;
    int32_t height = surfaceHeight;
    if (m_spriteInstance) {
        const int32_t clipX = m_spriteInstance->clipX;
        const int32_t clipY = m_spriteInstance->clipY;
        // A clip value strictly inside the surface is taken off its size: 256 with clipX 56 leaves
        // 200. Zero, or a value as large as the surface, keeps the full size.
        if (clipX > 0 && clipX < surfaceWidth) width = surfaceWidth - clipX;
        if (clipY > 0 && clipY < surfaceHeight) height = surfaceHeight - clipY;
    } else {
        // A file sprite's mask reaches to its far UV corner, with a partly covered pixel rounded
        // up: 0.75 of 100 pixels gives 75.
        width = static_cast<int32_t>(std::ceil(m_uv2.x * static_cast<float>(surfaceWidth)));
        height = static_cast<int32_t>(std::ceil(m_uv2.y * static_cast<float>(surfaceHeight)));
    }
    // Negative UVs can give a negative size, which would turn into a huge unsigned number without
    // the lower limit of 0.
    m_hitMask = surface->GetAlphaMaskSized(static_cast<uint32_t>(std::max(width, 0)),
                                           static_cast<uint32_t>(std::max(height, 0)));
    return m_hitMask != nullptr;
}

void UISprite::FreeHitMask() {
    if (m_hitMask) graphics::AlphaMaskCache::Instance().FreeMask(m_hitMask);
}

// While the device is not ready the dirty mask stays as it is, so this has to be called again
// until the rebuild can run.
void UISprite::RefreshHitMask() {
    if (!m_hitMask || !m_hitMask->IsDirty()) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics && graphics->IsDeviceReady()) BuildHitMask();
}

}  // namespace ui
