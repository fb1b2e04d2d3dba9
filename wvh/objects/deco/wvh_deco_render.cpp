// Drawing the decoration: its visuals standing on the anchor, the highlight pass, the shadow
// picture and the glow outline.
#include <array>
#include <utility>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/deco/wvh_deco_clip.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

using StagePair = std::pair<graphics::TexStageKind, graphics::TexStageValue>;

// The highlight pass: colour = texture + vertex colour, alpha = the texture's alpha.
constexpr std::array<StagePair, 5> kDecoHighlightStage{{
    {graphics::kTexStageColourOp, graphics::kTexValueAdd},
    {graphics::kTexStageColourArg1, graphics::kTexValueTexture},
    {graphics::kTexStageColourArg2, graphics::kTexValueDiffuse},
    {graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1},
    {graphics::kTexStageAlphaArg1, graphics::kTexValueTexture},
}};

// The glow without its shader: colour = the vertex colour, alpha = the texture's alpha.
constexpr std::array<StagePair, 4> kGlowStage{{
    {graphics::kTexStageColourOp, graphics::kTexValueSelectArg1},
    {graphics::kTexStageColourArg1, graphics::kTexValueDiffuse},
    {graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1},
    {graphics::kTexStageAlphaArg1, graphics::kTexValueTexture},
}};

// Stage 0 back to modulating the texture for colour and alpha.
constexpr std::array<StagePair, 6> kDefaultStage{{
    {graphics::kTexStageColourOp, graphics::kTexValueModulate},
    {graphics::kTexStageColourArg1, graphics::kTexValueTexture},
    {graphics::kTexStageColourArg2, graphics::kTexValueCurrent},
    {graphics::kTexStageAlphaOp, graphics::kTexValueModulate},
    {graphics::kTexStageAlphaArg1, graphics::kTexValueTexture},
    {graphics::kTexStageAlphaArg2, graphics::kTexValueCurrent},
}};

template <size_t N>
void SetStage0(const std::array<StagePair, N>& pairs) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    for (const auto& [kind, value] : pairs) renderer->SetTexStage(0, kind, value);
}

// The eight directions around the place, in drawing order.
constexpr float kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

// The glow colour as the shader's parameter: red, green and blue over 255, alpha 1.
math::Vec4 GlowParameter() {
    const uint32_t c = WVHDeco::kGlowColour;
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

void WVHDeco::Render(const math::Vec2& offset, float scale) {
    if (m_Glowing && !m_DrawingGlow) RenderGlow(offset, scale);
    RenderSprite(offset, scale);
    RenderVideoEntry(offset, scale);
    RenderClip(offset, scale);
    RenderVAnim(offset, scale);
}

// The picture's bottom centre stands on the anchor. (The anchor goes through the view with
// the position, as the figure's and the shadow's do, so that they stay together at any
// zoom.)
void WVHDeco::RenderSprite(const math::Vec2& offset, float scale) {
    if (!m_Sprite.GetImage()) return;
    const float recordScale = RecordScale();
    // Measured over the whole picture (the size follows the texture coordinates).
    m_Sprite.SetUV({0.0f, 0.0f}, {1.0f, 1.0f});
    math::Vec2 size{0.0f, 0.0f};
    m_Sprite.GetSize(size, recordScale * scale);
    m_Sprite.SetDrawSize(size);
    m_Sprite.SetPosition((GetAnchor() - offset) * scale - math::Vec2{size.x * 0.5f, size.y});
    math::Vec2 box{0.0f, 0.0f};
    m_Sprite.GetSize(box, recordScale);
    SetHitBox(box * -0.5f, box * 0.5f);
    // A flipped picture is mirrored left to right, as a flipped figure is.
    const bool flipped = m_Info && m_Info->isFlipped;
    m_Sprite.SetUV({flipped ? 1.0f : 0.0f, 0.0f}, {flipped ? 0.0f : 1.0f, 1.0f});
    m_Sprite.Render(false);
    if (!IsHighlighted() || m_DrawingGlow) return;
    SetStage0(kDecoHighlightStage);
    m_Sprite.SetColor(kHighlightGrey);
    m_Sprite.Render(false);
    SetStage0(kDefaultStage);
    m_Sprite.SetColor(m_Colour);
}

void WVHDeco::RenderVideoEntry(const math::Vec2& offset, float scale) {
    if (!m_VideoEntry || scale == 0.0f) return;
    const math::Vec2 anchor{TileWidth() * 0.5f, TileHeight()};
    const float halfSprite = m_Sprite.GetImage() ? m_Sprite.GetDrawSize().y * 0.5f : 0.0f;
    m_VideoEntry->position =
        m_Position + anchor / scale - math::Vec2{0.0f, halfSprite} / scale - math::Vec2{0.5f, 0.5f};
    m_VideoEntry->scale = RecordScale();
    m_VideoEntry->mirrored = m_Info && m_Info->isFlipped;
    m_VideoEntry->Render(offset, scale);
}

void WVHDeco::RenderClip(const math::Vec2& offset, float scale) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!m_Clip || !renderer) return;
    const float recordScale = RecordScale();
    const math::Vec2 normalized = m_Clip->GetNormalizedSize();
    const math::Vec2 size = normalized * (scale * recordScale);
    const math::Vec2 topLeft = (GetAnchor() - offset) * scale - math::Vec2{size.x * 0.5f, size.y};
    const math::Vec2 extent = m_Clip->GetUsedExtent();
    const bool flipped = m_Info && m_Info->isFlipped;
    const math::Vec2 uv0{flipped ? extent.x : 0.0f, 0.0f};
    const math::Vec2 uv1{flipped ? 0.0f : extent.x, extent.y};
    m_Clip->Bind(0);
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(topLeft, size, uv0, uv1, m_Colour, quad);
    renderer->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    SetHitBox(normalized * (recordScale * -0.5f), normalized * (recordScale * 0.5f));
}

void WVHDeco::RenderVAnim(const math::Vec2& offset, float scale) {
    if (!m_Animation) return;
    const float recordScale = RecordScale();
    m_Animation->SetScale({recordScale, recordScale});
    m_Animation->SetPosition(GetAnchor());
    m_Animation->SetXFacing(m_Info && m_Info->isFlipped);
    m_Animation->Render(offset, scale);
    math::Vec2 min;
    math::Vec2 max;
    m_Animation->GetRenderBounds(min, max);
    if (min.x <= max.x && min.y <= max.y) SetHitBox(min - m_Position, max - m_Position);
    if (!IsHighlighted() || m_DrawingGlow) return;
    SetStage0(kDecoHighlightStage);
    m_Animation->SetColor(kHighlightGrey);
    m_Animation->Render(offset, scale);
    // Back to the decoration's own tint (white unless SetColor changed it).
    m_Animation->SetColor(m_Colour);
    SetStage0(kDefaultStage);
}

void WVHDeco::RenderShadow(const math::Vec2& offset, float scale) {
    if (!m_ShadowSprite.GetImage() || !m_Sprite.GetImage()) return;
    math::Vec2 size{0.0f, 0.0f};
    m_ShadowSprite.GetSize(size, RecordScale() * scale);
    m_ShadowSprite.SetDrawSize(size);
    m_ShadowSprite.SetPosition({(GetAnchor().x - offset.x) * scale - size.x * 0.5f, m_Sprite.GetPosition().y});
    m_ShadowSprite.Render(false);
}

void WVHDeco::RenderGlow(const math::Vec2& offset, float scale) {
    const bool figure = m_Animation != nullptr;
    const bool pictureOnly = m_Sprite.GetImage() && !m_Clip && !m_VideoEntry;
    if (!figure && !pictureOnly) return;
    m_DrawingGlow = true;
    if (WVHUtil::GetOutlineShader()) {
        RenderGlowShaded(offset, scale);
    } else {
        RenderGlowStaged(offset, scale);
    }
    m_DrawingGlow = false;
}

void WVHDeco::RenderGlowShaded(const math::Vec2& offset, float scale) {
    graphics::Shader* shader = WVHUtil::GetOutlineShader();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float pixels = 3.0f * WVHUtil::GetUIScaleStep();
    shader->SetParameter("solid_color", GlowParameter());
    shader->Begin();
    RenderAround(offset, scale, {pixels * screen.invWidth, pixels * screen.invHeight});
    shader->End();
}

void WVHDeco::RenderGlowStaged(const math::Vec2& offset, float scale) {
    SetStage0(kGlowStage);
    const uint32_t spriteColour = m_Sprite.GetColor();
    const bool additive = m_Sprite.IsAdditive();
    m_Sprite.SetColor(kGlowColour);
    m_Sprite.SetAdditive(false);
    if (m_Animation) m_Animation->SetColor(kGlowColour);
    RenderAround(offset, scale, {kGlowDistance, kGlowDistance});
    m_Sprite.SetColor(spriteColour);
    m_Sprite.SetAdditive(additive);
    if (m_Animation) m_Animation->SetColor(m_Colour);
    SetStage0(kDefaultStage);
}

// Moving the view offset against the step moves the drawing by the step (times the scale).
void WVHDeco::RenderAround(const math::Vec2& offset, float scale, const math::Vec2& step) {
    for (const auto& dir : kAround) Render(offset - math::Vec2{dir[0] * step.x, dir[1] * step.y}, scale);
}

}  // namespace wvh
