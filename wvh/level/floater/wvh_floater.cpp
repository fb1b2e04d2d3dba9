/*
 * Shows short texts as ready-painted images, so a frame only moves and blends quads. AddText lays
 * a text out, paints it into a render-cache image and files the entry as active or deferred;
 * ShowNextDeferred moves the oldest waiting entry across. Tick ages and moves the active entries,
 * and Render draws them. Render also stores the anchor that AddText places new texts by, so a text
 * starts where the last Render or SetAnchor left it.
 */
#include "wvh/level/floater/wvh_floater.h"

#include <cmath>
#include <optional>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_scale_guard.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/floater/wvh_floater_layout.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

Made<WVHFloaterBase> MakeFloater() { return std::make_unique<WVHFloater>(); }

// The texts' fade: in over the first tenth of the life, out over the last.
constexpr float kFadeShare = 0.1f;
// How far a text drifts up over the middle of its life, per unit of life progress.
constexpr float kDriftPerProgress = 0.1f;
// Texts whose tops lie this close count as level with each other.
constexpr float kLevelTolerance = 0.01f;
// Each text is drawn three times over, which deepens its glow and letters.
constexpr int32_t kDrawsPerText = 3;

// Where the render cache's images are labelled as coming from.
constexpr const char* kCacheFile = "wvh_floater";
constexpr const char* kCacheFunction = "wvh::WVHFloater::AddText";
constexpr int32_t kCacheLine = 207;

// The gap between lines, in pixels: read from the first font that lays a text out and kept.
std::optional<float> g_lineGap;

// The first call fixes the gap for later ones, whatever font they pass. A LinePreOffset of 30
// gives 30 - 27 = 3 pixels.
float LineGapPixels(const fonts::Font& font) {
    if (!g_lineGap) g_lineGap = static_cast<float>(font.GetLinePreOffset() - FloaterTextLayout::kLinePreOffsetBase);
    return *g_lineGap;
}

// Picks one colour byte and maps it to 0..1: for 0xFF8000 a shift of 8 yields 0x80, so 128 / 255,
// about 0.5.
float ByteOf(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; }

// The entries hold plain pointers, so clearing the list alone would leave the images checked out
// of the cache.
void ReleaseImages(std::list<WVHFloater::TextEntry>& entries) {
    for (WVHFloater::TextEntry& entry : entries) {
        graphics::ReleaseRenderCache(entry.image);
        entry.image = nullptr;
    }
    entries.clear();
}

}  // namespace

void ConnectFloater() { WVHConfig::SetFrameworkFloaterMaker(&MakeFloater); }

void WVHFloater::ForgetLineGap() { g_lineGap.reset(); }

WVHFloater::WVHFloater() {
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    m_Font = fonts.GetFont(kFontName);
    if (!m_Font) m_Font = fonts.GetDefaultFont();
}

WVHFloater::~WVHFloater() { Clear(); }

void WVHFloater::AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) {
    // The new entry is not in m_Active yet, so only the texts already on show are pushed up.
    RestartRises();
    if (!m_Font) return;
    const float r = ByteOf(argb, 16);
    const float g = ByteOf(argb, 8);
    const float b = ByteOf(argb, 0);
    const math::Vec4 main{r, g, b, 1.0f};
    const math::Vec4 glow{0.7f * r, 0.7f * g, 0.7f * b, 1.0f};

    // Both the measuring and the painting below depend on this scale, so the guard must stay in
    // scope until PaintFloaterText has run.
    const fonts::FontScaleGuard scale(*m_Font, m_Font->GetScale() * WVHUtil::GetUIScaleStep());
    const FloaterTextLayout layout = LayOutFloaterText(*m_Font, text, amount, LineGapPixels(*m_Font));
    graphics::ImageCache* image =
        graphics::GetRenderCache(layout.imageWidth, layout.imageHeight, 32, kCacheFile, kCacheFunction, kCacheLine);
    if (!image) return;

    TextEntry entry;
    // Centred on the anchor, its top at it.
    const float halfWidth = static_cast<float>(layout.widthPixels) * 0.5f / math::GetScreenMetrics().width;
    // Uses the layout's width, not the wider power-of-two image: 200 pixels on a 1000-pixel screen
    // give a half width of 0.1, so an anchor at x 0.5 puts the left edge at 0.4.
    entry.position = m_Anchor - math::Vec2{halfWidth, 0.0f};
    entry.height = layout.blockHeight + 0.05f;
    entry.life.Start(kLifeTime);
    entry.image = image;
    entry.imageWidth = static_cast<float>(layout.imageWidth);
    entry.imageHeight = static_cast<float>(layout.imageHeight);
    PaintFloaterText(*image, *m_Font, layout, main, glow);

    if (deferred) {
        m_Deferred.push_back(entry);
        return;
    }
    // Runs before the push, so the new text keeps its place at the anchor.
    SpreadLevelTexts();
    m_Active.push_back(entry);
}

void WVHFloater::ShowNextDeferred() {
    if (m_Deferred.empty()) return;
    RestartRises();
    // Splicing moves the list node itself, image pointer included. Tick never touches m_Deferred,
    // so the entry still has its full life, and it appears at the position worked out in AddText.
    m_Active.splice(m_Active.end(), m_Deferred, m_Deferred.begin());
}

void WVHFloater::Clear() {
    ReleaseImages(m_Active);
    ReleaseImages(m_Deferred);
}

void WVHFloater::RestartRises() {
    for (TextEntry& entry : m_Active) entry.rise.Start(kRiseTime);
}

// Each text is compared with its predecessor after that one's own move. With two texts of height
// 0.1 at y 0.5, the first stays and the second goes to 0.5 - 0.6 * 0.1 = 0.44.
void WVHFloater::SpreadLevelTexts() {
    const TextEntry* previous = nullptr;
    for (TextEntry& entry : m_Active) {
        if (previous && std::abs(entry.position.y - previous->position.y) <= kLevelTolerance)
            entry.position.y -= kRiseShare * entry.height;
        previous = &entry;
    }
}

void WVHFloater::Tick(float dt) {
    for (auto it = m_Active.begin(); it != m_Active.end();) {
        TickEntry(*it, dt);
        if (it->life.m_remaining < 0.0f) {
            // The image goes back before the erase, which destroys the only pointer to it.
            graphics::ReleaseRenderCache(it->image);
            it = m_Active.erase(it);
        } else {
            ++it;
        }
    }
}

void WVHFloater::TickEntry(TextEntry& entry, float dt) {
    const float before = entry.life.GetProgress();
    entry.life.Advance(dt);
    if (entry.rise.m_remaining >= 0.0f) {
        // Every text rises by a share of the oldest text's height, so the stack moves as one.
        const float riseBefore = entry.rise.GetProgress();
        entry.rise.Advance(dt);
        // Adding progress differences makes the distance independent of the frame rate: a full
        // rise under a front text of height 0.1 covers 0.06. Smaller y is higher on the screen.
        entry.position.y -= kRiseShare * (entry.rise.GetProgress() - riseBefore) * m_Active.front().height;
    }
    const float progress = entry.life.GetProgress();
    if (progress <= kFadeShare) {
        // At progress 0.05 alpha is 0.5; the fade out mirrors this at 0.95.
        entry.alpha = progress / kFadeShare;
    } else if (progress <= 1.0f - kFadeShare) {
        // The middle eight tenths of the life add up to a drift of about 0.08.
        entry.position.y -= kDriftPerProgress * (progress - before);
        entry.alpha = 1.0f;
    } else {
        entry.alpha = (1.0f - progress) / kFadeShare;
    }
}

void WVHFloater::Render(const math::Vec2& position, float) {
    // Stored ahead of the graphics check, so the anchor follows the actor even when nothing can be
    // drawn. Entries already on show keep their own positions.
    m_Anchor = position;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    for (const TextEntry& entry : m_Active) {
        if (!entry.image) continue;
        entry.image->Bind(0);
        // White leaves the painted colours as they are; only the alpha changes with the fade.
        const uint32_t colour = ColorFromFloats(1.0f, 1.0f, 1.0f, entry.alpha);
        const math::Vec2 size{entry.imageWidth / screen.width, entry.imageHeight / screen.height};
        const uint32_t count = BuildQuad(entry.position, size, entry.image->GetScaledUV({0.0f, 0.0f}),
                                         entry.image->GetScaledUV({1.0f, 1.0f}), colour, vertices);
        for (int32_t draw = 0; draw < kDrawsPerText; ++draw)
            graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    }
}

}  // namespace wvh
