// The per-frame tick, drawing (state images with cross-fades, skins, text and children),
// the render cache and text fitting.

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/text/fonts/font.h"
#include "engine/ui/movers/ui_mover.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

constexpr float kRegionEpsilon = 0.00001f;

// Doubles from 1 until the value fits: 300 gives 512, 256 stays 256, and 0 gives 1.
uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

}  // namespace

// ---- Tick ----

void UIWidget::TickMovers(float dt) {
    bool removed = false;
    // Walks backwards so that an erase shifts only movers already checked.
    for (size_t i = m_movers.size(); i-- > 0;) {
        if (!m_movers[i]->IsDone()) continue;
        m_movers.erase(m_movers.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) {
        m_host->RefreshMouseStates();
        // Fires only in the call that removes the last mover, not on each tick of a widget without
        // movers.
        if (m_movers.empty()) FireEvent(kEventMoversDone);
    }
    if (m_movers.empty()) return;
    // Only the front mover advances, so queued movers run one after another. One that is already
    // done waits for the next call's sweep.
    UIMover& first = *m_movers.front();
    if (first.IsDone()) return;
    first.Tick(dt);
}

bool UIWidget::Tick(float dt) {
    // Refits only when the text or size differs from the last fit. FitText records both before its
    // early return, so a widget without a font is not refitted every tick. The -1 caps the scale
    // at the layout's font scale.
    if (m_fitText && (m_text.GetDisplayText() != m_lastFittedText || m_size.x != m_lastFittedSize.x ||
                      m_size.y != m_lastFittedSize.y))
        FitText(m_fitTextLine, 0.25f, -1.0f);
    TickMovers(dt);
    if (!m_cachedDrawing) ReleaseRenderCache(false);
    // Fitting and movers come before this test, so they also run on a hidden widget; its fade,
    // sprites, text and children stand still.
    if (!m_visible) return false;
    m_stateFade.Advance(dt);
    m_sprites[ShownSpriteIndex()].Tick(dt);
    m_text.TickFontAnimations(dt);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->Tick(dt);
    // Comes last so the texture shows the fade, text and children as this tick left them.
    if (m_cachedDrawing && m_cacheRegionSet) RenderToCache();
    return true;
}

// ---- Drawing ----

math::Vec2 UIWidget::ToRenderSpace(const math::Vec2& point) const { return (point - m_renderOffset) * m_renderScale; }

void UIWidget::DrawSprite(UISprite& sprite, uint32_t colour) {
    const math::Vec2 size = m_size * m_renderScale;
    // With render offset 0.1 and scale 2, a widget at x 0.3 draws at (0.3 - 0.1) * 2 = 0.4, and
    // its size doubles.
    const math::Vec2 pos = ToRenderSpace(m_pos);
    sprite.SetMirrored(m_flipH, m_flipV);
    if (m_tiled) {
        math::Vec2 tile = size;
        sprite.GetSize(tile, m_imageScale * m_renderScale);
        sprite.SetRect(pos, tile, 0.0f, colour);
        sprite.DrawTiled(pos, pos + size);
    } else if (std::fabs(m_rotation) > 0.01f) {
        // The rotated path places the sprite by its centre, hence the half size added to the
        // corner.
        sprite.SetRect(pos + size / 2.0f, size, m_rotation, colour);
        sprite.DrawRotated();
    } else {
        sprite.SetRect(pos, size, 0.0f, colour);
        sprite.Draw();
    }
    // Hit tests read the sprite's rectangle in screen space.
    sprite.SetPosition(m_pos);
    sprite.SetDrawSize(m_size);
}

bool UIWidget::Render(bool force) {
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    m_host->CountDrawnWidget();
    if (m_cachedDrawing) {
        // A cached widget with an empty region draws nothing, even when forced.
        if (!m_cacheRegionSet) return false;
        // While RenderToCache is filling the texture, the flag sends this call on to the real
        // drawing; without it the widget would draw its texture into itself. With no texture yet,
        // the widget draws directly.
        if (!m_drawingIntoCache && m_renderCache) {
            DrawCache();
            return true;
        }
    }
    UIMover* mover = m_movers.empty() ? nullptr : m_movers.front().get();
    if (mover) mover->PreRender();
    if (m_renderEffect) m_renderEffect->PreRender(*this);
    if (m_shader) m_shader->Begin();

    PreRender();
    if (m_skin) {
        m_skin->Render(m_mouseState, ToRenderSpace(m_pos), m_size * m_renderScale, m_colour);
    } else {
        DrawSprite(m_sprites[ShownSpriteIndex()], m_colour);
        // The previous state's image goes over the new one and fades out: at progress 0.25 it is
        // drawn with alpha 0.75.
        if (m_stateFade.m_remaining > 0.0f) {
            int32_t previous = GetStateIndex(m_prevMouseState);
            if (HasStateImage(previous))
                DrawSprite(m_sprites[previous], ColorSetAlpha(m_colour, 1.0f - m_stateFade.GetProgress()));
        }
    }
    PostRender();

    m_text.Render(m_renderOffset, m_renderScale);
    // Forcing draws this widget whatever its state; hidden children stay hidden (else a
    // forced or cached draw would show them).
    for (const auto& entry : m_children)
        if (entry.value && entry.value->m_visible) entry.value->RenderAt(m_renderOffset, m_renderScale, force);

    // Closes in the reverse order of the opening calls. Text and children are drawn before this,
    // so they fall inside the shader, effect and mover brackets too.
    if (m_shader) m_shader->End();
    if (m_renderEffect) m_renderEffect->PostRender(*this);
    if (mover) mover->PostRender();
    return true;
}

void UIWidget::RenderAt(const math::Vec2& offset, float scale, bool force) {
    // Both values stay stored after the call; ToRenderSpace reads them, and Render hands them on
    // to the children.
    m_renderOffset = offset;
    m_renderScale = scale;
    Render(force);
}

void UIWidget::RenderOverlay() {
    // Draws nothing itself and only passes the call down; a hidden or inactive widget cuts off its
    // whole subtree.
    if (!m_visible || !m_active) return;
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RenderOverlay();
}

void UIWidget::RenderState(const math::Vec2& position, const math::Vec2& clipMin, const math::Vec2& clipMax) {
    // Draws the state images alone at the given place, without skin, text, children or render
    // offset, then puts the sprite's rectangle back on the widget as DrawSprite does.
    auto drawClipped = [&](UISprite& sprite, uint32_t colour) {
        sprite.SetRect(position, m_size, 0.0f, colour);
        sprite.DrawClipped(clipMin, clipMax);
        sprite.SetPosition(m_pos);
        sprite.SetDrawSize(m_size);
    };
    drawClipped(m_sprites[ShownSpriteIndex()], m_colour);
    if (m_stateFade.m_remaining > 0.0f) {
        int32_t previous = GetStateIndex(m_prevMouseState);
        if (HasStateImage(previous))
            drawClipped(m_sprites[previous], ColorSetAlpha(m_colour, 1.0f - m_stateFade.GetProgress()));
    }
}

// ---- Render cache ----

void UIWidget::ReleaseRenderCache(bool recursive) {
    if (m_renderCache) {
        graphics::ReleaseRenderCache(m_renderCache);
        // The null pointer makes the next RenderToCache ask for a new target.
        m_renderCache = nullptr;
    }
    if (recursive)
        for (const auto& entry : m_children)
            if (entry.value) entry.value->ReleaseRenderCache(true);
}

void UIWidget::InvalidateRenderCache(bool drop) {
    if (drop)
        ReleaseRenderCache(false);
    else
        m_cacheDirty = true;
    // The recursion happens here, which is why the release above is not recursive.
    for (const auto& entry : m_children)
        if (entry.value) entry.value->InvalidateRenderCache(drop);
}

void UIWidget::SetCacheRegion(const math::Vec2& max, const math::Vec2& min) {
    m_cacheMin = {std::clamp(min.x, 0.0f, 1.0f), std::clamp(min.y, 0.0f, 1.0f)};
    m_cacheMax = {std::clamp(max.x, 0.0f, 1.0f), std::clamp(max.y, 0.0f, 1.0f)};
    // A reversed range collapses to an empty one: min 0.6 with max 0.4 gives max 0.6, and the
    // region counts as not set.
    m_cacheMax = {std::max(m_cacheMax.x, m_cacheMin.x), std::max(m_cacheMax.y, m_cacheMin.y)};
    m_cacheRegionSet =
        m_cacheMax.x - m_cacheMin.x >= kRegionEpsilon && m_cacheMax.y - m_cacheMin.y >= kRegionEpsilon;
}

math::Vec2 UIWidget::CachePixelSize() const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The 0.001 absorbs float noise before rounding up: 256.0004 pixels give 256, not 257, which
    // would double the power-of-two target.
    return {std::ceil(m_size.x * screen.width - 0.001f), std::ceil(m_size.y * screen.height - 0.001f)};
}

void UIWidget::RenderToCache() {
    const math::Vec2 pixels = CachePixelSize();
    const uint32_t width = NextPowerOfTwo(static_cast<uint32_t>(pixels.x));
    const uint32_t height = NextPowerOfTwo(static_cast<uint32_t>(pixels.y));
    if (!m_renderCache) {
        m_renderCache = graphics::GetRenderCache(width, height, 32, __FILE__, __func__, __LINE__);
        if (!m_renderCache) return;
        // The target received may be smaller than requested, so it is recreated at the needed
        // size; if that fails it is given back and Render draws directly.
        if ((m_renderCache->GetWidth() < width || m_renderCache->GetHeight() < height) &&
            !m_renderCache->Create(width, height, 32)) {
            ReleaseRenderCache(false);
            return;
        }
    }
    // Leaves before any widget state is changed, so nothing needs restoring.
    if (!m_renderCache->BeginRender()) return;
    const float savedScale = m_renderScale;
    const math::Vec2 savedOffset = m_renderOffset;
    const math::Vec2 savedPos = m_pos;
    // Scale 1, no offset and position 0 put the widget's corner on the texture's corner, where
    // DrawCache expects it. All three are restored below.
    m_renderScale = 1.0f;
    m_renderOffset = {0.0f, 0.0f};
    m_renderCache->Clear(0x00FFFFFFu);
    m_drawingIntoCache = true;
    SetScreenPos({0.0f, 0.0f});
    // Forced, so a widget that is being dragged still fills its texture.
    Render(true);
    SetScreenPos(savedPos);
    m_drawingIntoCache = false;
    m_renderCache->EndRender();
    m_renderScale = savedScale;
    m_renderOffset = savedOffset;
    m_cacheDirty = false;
}

void UIWidget::DrawCache() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !m_renderCache) return;
    // The texture holds the widget at its pixel size from the top-left corner of the part
    // requested; GetScaledUV maps into that part of a larger target.
    const math::Vec2 pixels = CachePixelSize();
    const math::Vec2 requested{static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(pixels.x))),
                               static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(pixels.y)))};
    // The share of the requested size the widget fills: 300 pixels in a 512 target give about
    // 0.586. The region's fractions are then taken of that share.
    const math::Vec2 texel{m_size.x * math::GetScreenMetrics().width / requested.x,
                           m_size.y * math::GetScreenMetrics().height / requested.y};
    const math::Vec2 uv0 = m_renderCache->GetScaledUV({texel.x * m_cacheMin.x, texel.y * m_cacheMin.y});
    const math::Vec2 uv1 = m_renderCache->GetScaledUV({texel.x * m_cacheMax.x, texel.y * m_cacheMax.y});
    // Only the region is drawn, at its own place in the widget: x 0.4, width 0.2 and min 0.25
    // start the quad at 0.45.
    const math::Vec2 regionPos{m_pos.x + m_size.x * m_cacheMin.x, m_pos.y + m_size.y * m_cacheMin.y};
    const math::Vec2 regionSize{m_size.x * (m_cacheMax.x - m_cacheMin.x), m_size.y * (m_cacheMax.y - m_cacheMin.y)};
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    // Plain white, because the widget's colour was already applied when drawing into the texture.
    uint32_t count = BuildQuad(ToRenderSpace(regionPos), regionSize * m_renderScale, uv0, uv1, 0xFFFFFFFFu, vertices);
    m_renderCache->Bind(0);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

// ---- Text fitting ----

float UIWidget::FitText(bool singleLine, float minScale, float maxScale) {
    // Every fit starts from the layout's scale, not the last fitted one, so repeated fits do not
    // shrink the text further and a shorter text can grow back.
    const float storedScale = m_layoutFontScale;
    if (maxScale < 0.0f) maxScale = storedScale;
    fonts::Font* font = m_text.GetFont();
    const std::u16string& text = m_text.GetDisplayText();
    m_lastFittedText = text;
    m_lastFittedSize = m_size;
    if (!font || text.empty()) return m_text.GetFontScale();

    m_text.SetFontScale(storedScale);
    m_text.SetRect(m_pos, m_size);
    const math::Vec2 border = m_text.GetBorder();
    const float width = m_size.x - 2 * border.x;
    const float height = m_size.y - 2 * border.y;
    // A text without spaces and under 15 units is treated as one line even when the caller did not
    // ask for it.
    bool single = singleLine || (text.find(u' ') == std::u16string::npos && text.size() < 15);

    auto measure = [&](const math::Vec2& box, int32_t flags, int32_t& lines, math::Vec2& size) {
        math::Vec2 position;
        lines = 1;
        size = {0.0f, 0.0f};
        // The font's own scale is put back after measuring, so the fit leaves no trace on the font
        // object.
        const float savedFontScale = font->GetScale();
        font->SetScale(storedScale);
        font->MeasureW(text, box, position, size, flags, &lines);
        font->SetScale(savedFontScale);
    };
    int32_t lines = 1;
    math::Vec2 measured;
    measure(single ? math::Vec2{1.0f, 1.0f} : math::Vec2{width, height}, single ? 0 : fonts::kFontWrap, lines, measured);
    // A wrapped result that is nearly one line, or far too tall for the box, is measured again
    // unwrapped. It then counts as single only if the box holds at least 0.33 of it each way:
    // width 0.2 against 0.9 stays wrapped, since 0.297 is needed.
    if (!single && ((lines == 1 && height <= 1.8f * measured.y) || (lines == 2 && measured.y >= 1.5f * height) ||
                    (lines == 1 && width > 0.8f * measured.x) || height < measured.y / 3)) {
        measure({1.0f, 1.0f}, 0, lines, measured);
        single = !(width < 0.33f * measured.x || height < 0.33f * measured.y);
    }
    float scale = -1.0f;
    // Width decides for a single line that is too wide, otherwise height does. With width 0.2,
    // measured 0.395 and stored scale 1, the result is 0.2 / 0.4 = 0.5; the added 0.005 leaves a
    // small margin.
    if (single && width < measured.x)
        scale = width / (measured.x + 0.005f) * storedScale;
    else if (height < measured.y && measured.y > 0.0f)
        scale = height / measured.y * storedScale;
    // Still -1 means the text fits, so the stored scale set above remains.
    if (scale < 0.0f) return m_text.GetFontScale();
    // The maximum is applied last and wins over a larger minimum. A text held up by the minimum
    // may still overflow the box.
    if (minScale > 0.0f) scale = std::max(scale, minScale);
    if (maxScale > 0.0f) scale = std::min(scale, maxScale);
    m_text.SetFontScale(scale);
    m_text.SetRect(m_pos, m_size);
    return scale;
}

void UIWidget::FitTextHeight(float factor) {
    // Measured height 0.1, factor 1.2 and border 0.01 give 0.12 + 0.02 = 0.14; the width is kept.
    const float height = m_text.GetMeasuredSize().y * factor + 2 * m_text.GetBorder().y;
    SetSize({m_size.x, height});
}

}  // namespace ui
