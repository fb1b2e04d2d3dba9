/*
 * Lays out a framed text bubble around its text and draws it near a target point. Init reads the
 * style, fonts and frame pieces, then SetupBubble measures the texts, retries with a larger box
 * while the frame does not fit, and fixes the frame's place. The finished frame is drawn once into
 * an off-screen image, which Render draws with the texts on top. Positions and sizes are fractions
 * of the screen, and the steps share them through members, so piece sizes, offsets and the clear
 * band must be set before the layout starts.
 */
#include "wvh/ui/hints/wvh_autosize_window.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_scale_guard.h"
#include "engine/text/localization/strman.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

// The layout argument of every measure and draw of the window's texts.
constexpr int32_t kTextLayout = 64;
// The shadow lies this far below the frame and is this dark.
constexpr float kShadowDrop = 0.01f;
constexpr float kShadowAlpha = 0.3f;
// Pixels added to the text boxes when drawing, so that the last glyph of a line measured to
// the edge does not wrap.
constexpr float kDrawSlackPixels = 5.0f;
// A box no heading fills (screen units): the heading measured on lines of its own.
constexpr float kUnboundedBox = 100.0f;

constexpr const char* kCacheFile = "wvh_autosize_window";
constexpr const char* kCacheFunction = "wvh::WVHAutosizeWindow::SetupBubble";
constexpr int32_t kCacheLine = 196;

// Indexed by the piece constants: LoadPieces appends entry i to the sprite set's name for piece i,
// so a change of order here needs the same change there.
constexpr std::array<const char*, WVHAutosizeWindow::kPieceCount> kSuffixes = {
    "_tl", "_t", "_tr", "_tip_l", "_l", "_c", "_r", "_tip_r", "_bl", "_b", "_bt", "_br"};

// The drawn sizes of all pieces, read once per layout or drawing.
struct PieceSizes {
    explicit PieceSizes(const WVHAutosizeWindow& window)
        : tl(window.GetPieceSize(WVHAutosizeWindow::kTopLeft)),
          t(window.GetPieceSize(WVHAutosizeWindow::kTop)),
          tr(window.GetPieceSize(WVHAutosizeWindow::kTopRight)),
          l(window.GetPieceSize(WVHAutosizeWindow::kLeft)),
          r(window.GetPieceSize(WVHAutosizeWindow::kRight)),
          tipR(window.GetPieceSize(WVHAutosizeWindow::kTipRight)),
          bl(window.GetPieceSize(WVHAutosizeWindow::kBottomLeft)),
          b(window.GetPieceSize(WVHAutosizeWindow::kBottom)),
          bt(window.GetPieceSize(WVHAutosizeWindow::kBottomTip)),
          br(window.GetPieceSize(WVHAutosizeWindow::kBottomRight)) {}
    math::Vec2 tl, t, tr, l, r, tipR, bl, b, bt, br;
};

// A key whose lookup gives an empty text is shown as the key itself, so the window still has
// something to measure and draw.
std::u16string TextOfKey(const std::u16string& key) {
    std::u16string text = lang::StrMan::Instance().GetW(key, u"");
    return text.empty() ? key : text;
}

// The screen position of the running level's left border, or the screen's left edge where
// the border lies beyond it; 0 without a level.
float LevelLeftEdge() {
    const WVHLevel* level = WVHLevel::GetCurrentLevel();
    // Camera x -0.1 at zoom 2 puts the border at 0.2; camera x 0.3 would give -0.6, which becomes
    // 0.
    return level ? std::max(0.0f, -(level->GetCameraPos().x * level->GetZoom())) : 0.0f;
}

// Divides the placements into the two layouts used below: an above frame ends at the target's
// height and grows in width on a retry, while a side frame is centred on that height and grows in
// height.
bool IsAbove(int32_t placement) {
    return placement == WVHAutosizeWindow::kPlaceAbove || placement == WVHAutosizeWindow::kPlaceAboveRight ||
           placement == WVHAutosizeWindow::kPlaceAboveLeft;
}

}  // namespace

const char* WVHAutosizeWindow::GetPieceSuffix(int32_t piece) {
    return piece >= 0 && piece < kPieceCount ? kSuffixes[static_cast<size_t>(piece)] : "";
}

// The smallest power of two not below the value, starting from 2: 0 and 1 give 2, 256 stays 256,
// 300 gives 512. Anything above 2^31 gives 0.
uint32_t WVHAutosizeWindow::NextPowerOfTwo(uint32_t value) {
    for (uint32_t k = 1; k <= 31; ++k) {
        const uint32_t power = 1u << k;
        if (power >= value) return power;
    }
    return 0;
}

WVHAutosizeWindow::WVHAutosizeWindow() {
    // Without a renderer no shader is cloned, and Render then leaves the shadow out.
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) m_ShadowShader = graphics->CloneShaderPackage("solid_color");
}

WVHAutosizeWindow::~WVHAutosizeWindow() { ReleaseCache(); }

math::Vec2 WVHAutosizeWindow::GetPieceSize(int32_t piece) const {
    if (piece < 0 || piece >= kPieceCount) return {0.0f, 0.0f};
    return m_Pieces[static_cast<size_t>(piece)].GetDrawSize();
}

// Both fonts must load, even for a style without a heading. A false return comes before
// SetupBubble, so the frame image and m_Built are left as they were, although the texts and pieces
// may already be the new ones.
bool WVHAutosizeWindow::Init(const names::HashedName& style, const std::u16string& textKey, const std::u16string& headingKey,
                             const math::Vec2& target, const math::Vec2& textBox, const math::Vec2& maxTextBox,
                             float bottomSpace, float leftSpace, float sideHeight, int32_t placement) {
    const WVHDialogStyleInfo* info = WVHDialogStyleData::Instance().FindByHash(style.hash);
    if (!info) {
        LOG_BADDATA << "Dialog style " << style.name << " doesn't exist.";
        return false;
    }
    m_HasTip = info->hasTipPoint;
    LoadPieces(info->spriteSet, m_HasTip);
    m_Text = TextOfKey(textKey);
    m_Heading = info->hasHeading ? TextOfKey(headingKey) : std::u16string();
    m_Target = target;

    fonts::FontManager& fonts = fonts::FontManager::Instance();
    m_HeadingFont = fonts.GetFont(info->headingFont);
    if (!m_HeadingFont) {
        LOG_BADDATA << "Dialog (heading) font " << info->headingFont << " could not be loaded!";
        return false;
    }
    m_BodyFont = fonts.GetFont(info->textFont);
    if (!m_BodyFont) {
        LOG_BADDATA << "Dialog (body) font " << info->textFont << " could not be loaded!";
        return false;
    }

    // SetupBubble and DrawFrame read the pieces' draw sizes, so they are scaled and stored here,
    // before any layout.
    const float step = WVHUtil::GetUIScaleStep();
    for (ui::UISprite& piece : m_Pieces) {
        math::Vec2 size{0.0f, 0.0f};
        piece.GetSize(size, step);
        piece.SetDrawSize(size);
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Style offsets are in pixels and become fractions of the screen: 24 pixels at step 1 on a
    // screen 960 high give 0.025.
    m_BottomSpace = bottomSpace + step * info->textOffsetBottomY / screen.height;
    m_LeftSpace = leftSpace;
    m_MaxTextBox = maxTextBox;
    // This scale already contains the UI step, while m_TextScale below does not; measuring and
    // drawing multiply only the body's scale by the step.
    m_HeadingScale = step * info->headingScale;
    m_TextScale = info->textScale;
    m_HeadingOffsetY = step * info->headingOffsetY / screen.height;
    m_TextOffsetX = step * info->textOffsetX / screen.width;
    m_TextOffsetY = step * info->textOffsetY / screen.height;
    m_Stretch = info->stretch;
    m_SideHeight = sideHeight;
    m_Placement = placement;
    // Comes last because the layout reads every member set above.
    SetupBubble(textBox);
    return true;
}

void WVHAutosizeWindow::LoadPieces(const std::string& spriteSet, bool withTail) {
    for (int32_t i = 0; i < kPieceCount; ++i) {
        ui::UISprite& piece = m_Pieces[static_cast<size_t>(i)];
        const bool isTail = i == kTipLeft || i == kTipRight || i == kBottomTip;
        piece.SetDrawSize({0.0f, 0.0f});
        if (isTail && !withTail) {
            piece.SetImageUV("", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
            continue;
        }
        piece.SetImageUV(spriteSet + kSuffixes[static_cast<size_t>(i)], {0.0f, 0.0f}, {1.0f, 1.0f}, false);
        piece.SetInsetForced(true);
        piece.SetDrawSize({0.0f, 0.0f});
    }
}

void WVHAutosizeWindow::MeasureTexts(const math::Vec2& textBox) {
    const float step = WVHUtil::GetUIScaleStep();
    m_TextSize = {0.0f, 0.0f};
    if (m_BodyFont) {
        // The scale holds while the guard lives, so the measuring must stay inside this block.
        // Render has to use the same scale, or lines would wrap differently from the size measured
        // here.
        const fonts::FontScaleGuard scale(*m_BodyFont, m_TextScale * step);
        math::Vec2 position{0.0f, 0.0f};
        // The side offset is taken off twice, once for each margin: a box 0.4 wide with an offset
        // of 0.02 leaves 0.36 for the text.
        const math::Vec2 box{textBox.x - 2.0f * m_TextOffsetX, textBox.y - m_TextOffsetY};
        m_BodyFont->MeasureW(m_Text, box, position, m_TextSize, kTextLayout, nullptr);
    }
    m_HeadingSize = {0.0f, 0.0f};
    m_HeadingWrapHeight = 0.0f;
    if (!m_Heading.empty() && m_HeadingFont) {
        const fonts::FontScaleGuard scale(*m_HeadingFont, m_HeadingScale);
        math::Vec2 position{0.0f, 0.0f};
        // The heading shares the body's column.
        const math::Vec2 box{textBox.x - 2.0f * m_TextOffsetX, m_TextOffsetY - m_HeadingOffsetY};
        m_HeadingFont->MeasureW(m_Heading, box, position, m_HeadingSize, kTextLayout, nullptr);
        // The style leaves room for the heading's own lines above the body; lines the text
        // box's width adds push the body down.
        math::Vec2 unwrapped{0.0f, 0.0f};
        position = {0.0f, 0.0f};
        m_HeadingFont->MeasureW(m_Heading, {kUnboundedBox, kUnboundedBox}, position, unwrapped, kTextLayout, nullptr);
        // A heading 0.03 high on its own that wraps to 0.06 in the box gives 0.03. Line breaks
        // written in the text itself count in both measures and cancel out.
        m_HeadingWrapHeight = std::max(0.0f, m_HeadingSize.y - unwrapped.y);
    }
}

float WVHAutosizeWindow::GetContentWidth() const { return std::max(m_TextSize.x, m_HeadingSize.x); }

void WVHAutosizeWindow::SetClearBand(float top, float bottom) {
    m_BandTop = top;
    // The band is never upside down: top 0.3 with bottom 0.1 becomes an empty band at 0.3. Only a
    // layout made after this call takes the new band into account.
    m_BandBottom = std::max(top, bottom);
}

bool WVHAutosizeWindow::Fits(float height, float reach, float leftEdge) const {
    if (IsAbove(m_Placement)) {
        if (m_Target.y - height < m_BandTop) return false;
        if (m_Placement == kPlaceAboveLeft && m_Target.x - reach < leftEdge) return false;
        if (m_Placement == kPlaceAboveRight && m_Target.x + reach > 1.0f) return false;
        return true;
    }
    if (m_Target.y - height * 0.5f < m_BandTop) return false;
    if (m_Placement == kPlaceLeft && m_Target.x - reach < leftEdge) return false;
    if (m_Placement == kPlaceRight && m_Target.x + reach > 1.0f) return false;
    return true;
}

bool WVHAutosizeWindow::SetupBubble(const math::Vec2& textBox) {
    const PieceSizes p(*this);
    const bool above = IsAbove(m_Placement);

    m_MinWidth = std::max(p.tl.x + p.tr.x, p.bl.x + p.br.x) + m_LeftSpace;
    const float cornerHeight = std::max(p.tl.y + p.bl.y, p.tr.y + p.br.y);
    // A side placement carries its tip on a vertical edge, so the part between the corners must be
    // at least as high as the tip.
    m_MinHeight = cornerHeight + (above ? m_SideHeight : std::max(m_SideHeight, p.tipR.y));
    MeasureTexts(textBox);

    // If text, offsets and edges add up to 0.19 and the minimum height is 0.25, a side frame has
    // 0.06 to spare, which BuildCache uses to shift the text. An above frame reports no spare
    // height.
    const float content = m_TextSize.y + GetBodyOffsetY() + m_BottomSpace + p.t.y + p.b.y;
    const float height = std::max(content, m_MinHeight);
    const float spare = above ? 0.0f : height - content;
    const float width = std::max(2.0f * m_TextOffsetX + GetContentWidth() + p.l.x + p.r.x, m_MinWidth) + m_LeftSpace;
    // How far the frame may extend sideways from the target: for a width of 0.4 this is 0.2 when
    // centred above it and 0.4 otherwise.
    const float reach = m_Placement == kPlaceAbove ? width * 0.5f : width;
    const float leftEdge = LevelLeftEdge();

    // An above placement widens its box, up to the width a frame on the screen can hold; a
    // side placement heightens it. Out of retries, a window too tall for the room above its
    // target is moved down into the band; one that is only too wide keeps its height and is
    // clamped sideways.
    // (The measured ink may reach a pixel past the box: the slack keeps it on the screen.)
    const float slack = kDrawSlackPixels * math::GetScreenMetrics().invWidth;
    // With a left edge at 0.1, side pieces of 0.02 each, a left space of 0.01 and a slack of
    // 0.005, the text may be at most 0.845 wide, or less if the caller's maximum is smaller.
    const float widest = std::min(m_MaxTextBox.x, 1.0f - leftEdge - (p.l.x + p.r.x + m_LeftSpace) - slack);
    // A retry needs room left on both axes, though just one of them grows. The strict comparisons
    // end the recursion once the growing side has reached its limit.
    const bool canGrow = (above ? widest : m_MaxTextBox.x) > textBox.x && m_MaxTextBox.y > textBox.y;
    if (canGrow && !Fits(height, reach, leftEdge)) {
        // The last step is cut to the limit: from 0.45 with a step of 0.1 and a limit of 0.5, the
        // next box is 0.5. Each retry measures the texts again, because a new box can change the
        // line breaks.
        const math::Vec2 larger = above ? math::Vec2{std::min(textBox.x + kRetryStep, widest), textBox.y}
                                        : math::Vec2{textBox.x, std::min(textBox.y + kRetryStep, m_MaxTextBox.y)};
        return SetupBubble(larger);
    }
    // The order matters: this may move m_Target, PlaceFrame derives the frame from the target, and
    // the last two steps use the frame. Moving the target only now lets every retry test the
    // position the caller gave.
    KeepInBand(height);
    PlaceFrame(width, height, reach, leftEdge);
    PlaceTextRect();
    BuildCache(spare);
    m_Built = true;
    return true;
}

void WVHAutosizeWindow::KeepInBand(float height) {
    const bool above = IsAbove(m_Placement);
    const float overTarget = above ? height : height * 0.5f;
    const float underTarget = above ? 0.0f : height * 0.5f;
    m_Target.y = std::min(m_Target.y, m_BandBottom - underTarget);
    // The top limit is applied last and wins when the frame is taller than the band: with a band
    // from 0.1 to 0.5 and an above frame 0.6 high, the target ends at 0.7 and the frame runs from
    // 0.1 to 0.7.
    m_Target.y = std::max(m_Target.y, m_BandTop + overTarget);
}

void WVHAutosizeWindow::PlaceFrame(float width, float height, float reach, float leftEdge) {
    if (IsAbove(m_Placement)) {
        m_FrameMin.y = m_Target.y - height;
        m_FrameMax.y = m_Target.y;
    } else {
        m_FrameMin.y = m_Target.y - height * 0.5f;
        m_FrameMax.y = m_Target.y + height * 0.5f;
    }
    // Each placement is held only at the edge it can run over; a frame centred above its target
    // can meet either one.
    const bool clampsLeft = m_Placement == kPlaceAbove || m_Placement == kPlaceAboveLeft || m_Placement == kPlaceLeft;
    const bool clampsRight =
        m_Placement == kPlaceAbove || m_Placement == kPlaceAboveRight || m_Placement == kPlaceRight;
    // The left edge is tested first, so a centred frame too wide for both sides keeps its left
    // part on the screen. Only the frame is shifted; m_Target.x stays, and the bottom tip still
    // points at it.
    if (m_Target.x - reach < leftEdge && clampsLeft) {
        m_FrameMin.x = leftEdge;
        m_FrameMax.x = leftEdge + width;
        return;
    }
    if (m_Target.x + reach > 1.0f && clampsRight) {
        m_FrameMin.x = 1.0f - width;
        m_FrameMax.x = 1.0f;
        return;
    }
    switch (m_Placement) {
        case kPlaceLeft:
            m_FrameMin.x = m_Target.x - width;
            m_FrameMax.x = m_Target.x;
            break;
        case kPlaceRight:
            m_FrameMin.x = m_Target.x;
            m_FrameMax.x = m_Target.x + width;
            break;
        case kPlaceAboveRight:
            // The frame starts two corner widths before the target, so the tip sits on the bottom
            // edge and not on the corner: with a corner of 0.02 the frame begins 0.04 left of the
            // target and the corner ends 0.02 left of it. The above-left case mirrors this.
            m_FrameMin.x = m_Target.x - 2.0f * GetPieceSize(kBottomLeft).x;
            m_FrameMax.x = m_FrameMin.x + width;
            break;
        case kPlaceAboveLeft:
            m_FrameMax.x = m_Target.x + 2.0f * GetPieceSize(kBottomRight).x;
            m_FrameMin.x = m_FrameMax.x - width;
            break;
        default:
            m_FrameMin.x = m_Target.x - width * 0.5f;
            m_FrameMax.x = m_Target.x + width * 0.5f;
            break;
    }
}

void WVHAutosizeWindow::PlaceTextRect() {
    const PieceSizes p(*this);
    // Insets the frame by the larger of the corner and edge pieces on each side. Render works out
    // its own text positions and does not read this rectangle.
    m_TextRect[0] = m_FrameMin + math::Vec2{std::max(p.tl.x, p.l.x) + m_LeftSpace, std::max(p.tl.y, p.t.y)};
    m_TextRect[1] = m_FrameMax - math::Vec2{std::max(p.r.x, p.br.x), std::max(p.b.y, p.br.y)};
}

void WVHAutosizeWindow::ReleaseCache() {
    if (!m_Cache) return;
    // The image leaves the WVHUtil list before it is released, so the list never holds a released
    // one. Clearing the pointer makes a second call harmless, as when the destructor follows an
    // earlier release.
    WVHUtil::RemoveCache(m_Cache);
    graphics::ReleaseRenderCache(m_Cache);
    m_Cache = nullptr;
}

void WVHAutosizeWindow::BuildCache(float spare) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 frameSize = m_FrameMax - m_FrameMin;
    // The image is usually larger than the frame: 300 by 120 pixels need 512 by 128. m_CacheSize
    // keeps the whole image's size for DrawCache.
    const uint32_t width = NextPowerOfTwo(static_cast<uint32_t>(std::max(0.0f, frameSize.x * screen.width)));
    const uint32_t height = NextPowerOfTwo(static_cast<uint32_t>(std::max(0.0f, frameSize.y * screen.height)));
    m_CacheSize = {static_cast<float>(width), static_cast<float>(height)};
    // The old image goes before the new one is requested. If the request fails, m_Cache is null
    // and DrawCache draws nothing, though Render still draws the texts.
    ReleaseCache();
    m_Cache = graphics::GetRenderCache(width, height, 32, kCacheFile, kCacheFunction, kCacheLine);
    if (!m_Cache) return;
    WVHUtil::AddCache(m_Cache);
    if (!m_Cache->BeginRender()) return;
    m_Cache->Clear(kClearColour);
    // The frame is drawn with its top-left corner at the image's origin.
    const math::Vec2 shift = m_FrameMin;
    // The target moves along because DrawFrame places the tip by it: a frame at 0.3 with its
    // target at 0.5 is drawn at 0 with the target at 0.2. All three must be moved back afterwards,
    // since Render uses the frame's screen position.
    m_FrameMin -= shift;
    m_FrameMax -= shift;
    m_Target -= shift;
    DrawFrame();
    m_Cache->EndRender();
    m_FrameMin += shift;
    m_FrameMax += shift;
    m_Target += shift;
    // Adds half of the spare height to the text offset, 0.03 of 0.06. MeasureTexts reads the same
    // member, so this must wait until the last retry is over; Init sets it afresh for the next
    // layout.
    if (!IsAbove(m_Placement)) m_TextOffsetY += spare * 0.5f;
}

void WVHAutosizeWindow::DrawPieceAt(int32_t piece, const math::Vec2& position) {
    ui::UISprite& sprite = m_Pieces[static_cast<size_t>(piece)];
    sprite.SetRect(position, sprite.GetDrawSize(), 0.0f, 0xFFFFFFFFu);
    sprite.Draw();
}

void WVHAutosizeWindow::DrawEdge(int32_t piece, const math::Vec2& position, const math::Vec2& size) {
    ui::UISprite& sprite = m_Pieces[static_cast<size_t>(piece)];
    // A frame no larger than its two corners leaves no length for the edge between them.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    if (m_Stretch) {
        const math::Vec2 own = sprite.GetDrawSize();
        sprite.SetRect(position, size, 0.0f, 0xFFFFFFFFu);
        sprite.Draw();
        // SetRect replaces the sprite's draw size with the stretched one. Without restoring it,
        // the next PieceSizes would take the edge's length for the piece's own size and upset the
        // layout and text positions.
        sprite.SetDrawSize(own);
        return;
    }
    sprite.SetColor(0xFFFFFFFFu);
    sprite.DrawTiled(position, position + size);
}

void WVHAutosizeWindow::DrawFrame() {
    const PieceSizes p(*this);
    const math::Vec2& min = m_FrameMin;
    const math::Vec2& max = m_FrameMax;
    const float width = max.x - min.x;
    const float height = max.y - min.y;

    // The centre keeps its own size: it is always stretched over the inside.
    {
        ui::UISprite& centre = m_Pieces[kCentre];
        const math::Vec2 own = centre.GetDrawSize();
        const math::Vec2 inside{width - p.l.x - p.r.x, height - p.t.y - p.b.y};
        if (inside.x > 0.0f && inside.y > 0.0f) {
            centre.SetRect(min + math::Vec2{p.l.x, p.t.y}, inside, 0.0f, 0xFFFFFFFFu);
            centre.Draw();
        }
        centre.SetDrawSize(own);
    }

    DrawPieceAt(kTopLeft, min);
    DrawEdge(kTop, {min.x + p.tl.x, min.y}, {width - p.tl.x - p.tr.x, p.tl.y});
    DrawPieceAt(kTopRight, {max.x - p.tr.x, min.y});

    DrawEdge(kLeft, {min.x, min.y + p.tl.y}, {p.l.x, height - p.tl.y - p.bl.y});
    DrawEdge(kRight, {max.x - p.r.x, min.y + p.tr.y}, {p.r.x, height - p.tr.y - p.br.y});

    DrawPieceAt(kBottomLeft, {min.x, max.y - p.bl.y});
    DrawEdge(kBottom, {min.x + p.bl.x, max.y - p.b.y}, {width - p.tl.x - p.tr.x, p.b.y});
    DrawPieceAt(kBottomRight, max - p.br);

    if (!m_HasTip) return;
    // The tip goes on the side facing the target and is drawn last, over the edge. A bottom tip
    // 0.04 wide with the target at 0.5 covers 0.48 to 0.52 and ends at the target's height.
    if (IsAbove(m_Placement)) {
        DrawPieceAt(kBottomTip, {m_Target.x - p.bt.x * 0.5f, m_Target.y - p.bt.y});
    } else if (m_Placement == kPlaceLeft) {
        DrawPieceAt(kTipRight, {max.x - p.tipR.x, m_Target.y - p.tipR.y * 0.5f});
    } else {
        DrawPieceAt(kTipLeft, {min.x, m_Target.y - p.tipR.y * 0.5f});
    }
}

void WVHAutosizeWindow::DrawCache(const math::Vec2& position, uint32_t colour) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !m_Cache) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_Cache->Bind(0);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    // Dividing the image's pixel size by the screen's maps one image pixel to one screen pixel, so
    // the frame appears at the size it was drawn, with the unused rest of the image beside and
    // below it.
    const math::Vec2 size{m_CacheSize[0] / screen.width, m_CacheSize[1] / screen.height};
    const uint32_t count = BuildQuad(position, size, m_Cache->GetScaledUV({0.0f, 0.0f}),
                                     m_Cache->GetScaledUV({1.0f, 1.0f}), colour, vertices);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

void WVHAutosizeWindow::Render(float opacity) {
    if (!m_Built) return;
    if (m_ShadowShader) {
        // The shadow fades with the window: at opacity 0.5 its alpha is 0.15. The shader wraps
        // only the first drawing of the frame image, which gives the shadow the outline of the
        // frame and its tip.
        m_ShadowShader->SetParameter("solid_color", math::Vec4(0.0f, 0.0f, 0.0f, opacity * kShadowAlpha));
        m_ShadowShader->Begin();
        DrawCache(m_FrameMin + math::Vec2{0.0f, kShadowDrop}, 0xFFFFFFFFu);
        m_ShadowShader->End();
    }
    const uint32_t colour = ColorFromFloats(1.0f, 1.0f, 1.0f, opacity);
    DrawCache(m_FrameMin, colour);

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Widens the text boxes only; their heights stay as measured.
    const math::Vec2 slack{kDrawSlackPixels * screen.invWidth, 0.0f};
    const PieceSizes p(*this);
    if (m_BodyFont) {
        const fonts::FontScaleGuard scale(*m_BodyFont, m_TextScale * WVHUtil::GetUIScaleStep());
        const math::Vec2 position = m_FrameMin + math::Vec2{m_TextOffsetX + p.l.x + m_LeftSpace, GetBodyOffsetY() + p.t.y};
        m_BodyFont->DrawW(m_Text, position, m_TextSize + slack, kTextLayout, colour);
    }
    if (!m_Heading.empty() && m_HeadingFont) {
        const fonts::FontScaleGuard scale(*m_HeadingFont, m_HeadingScale);
        // Centres the heading over the content's width, not over a frame widened to its minimum,
        // so it stays in line with the body. With a content width of 0.3, offsets of 0.02, side
        // pieces of 0.01 and no left space, the middle is 0.18 and a heading 0.1 wide starts at
        // 0.13.
        const float half = (2.0f * m_TextOffsetX + GetContentWidth() + p.l.x + p.r.x + m_LeftSpace) * 0.5f;
        const math::Vec2 position = m_FrameMin + math::Vec2{half - m_HeadingSize.x * 0.5f, m_HeadingOffsetY + p.t.y};
        m_HeadingFont->DrawW(m_Heading, position, m_HeadingSize + slack, kTextLayout, colour);
    }
}

}  // namespace wvh
