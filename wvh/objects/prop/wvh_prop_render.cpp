// Drawing the prop: the draw order with its effects, glow and pulse pass, the bounce, the
// shadow sprite, the bubble, and the effects the prop plays.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

// Stage 0 of the pulse pass: colour = texture + vertex colour, alpha = the texture's alpha.
// Applied in this order.
constexpr std::array<std::pair<graphics::TexStageKind, graphics::TexStageValue>, 5> kPulseStage{{
    {graphics::kTexStageColourOp, graphics::kTexValueAdd},
    {graphics::kTexStageColourArg1, graphics::kTexValueTexture},
    {graphics::kTexStageColourArg2, graphics::kTexValueDiffuse},
    {graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1},
    {graphics::kTexStageAlphaArg1, graphics::kTexValueTexture},
}};

constexpr float kPi = 3.14159f;
// How far a table's bubble moves up when its one seat lies below it (screen units).
constexpr float kTableBubbleLift = 0.15f;

// An opaque grey of that level (0 to 1).
uint32_t Grey(float level) {
    // The added 0.5 rounds to the nearest step: level 0.25 gives 63.75, then 64, so the result is
    // 0xFF404040.
    const uint32_t g = static_cast<uint32_t>(std::clamp(level, 0.0f, 1.0f) * 255.0f + 0.5f);
    return 0xFF000000u | g << 16 | g << 8 | g;
}

math::Vec2 Lerp(const math::Vec2& a, const math::Vec2& b, float t) { return a + (b - a) * t; }

}  // namespace

math::Vec2 WVHProp::GetAnchor() const { return m_Position + math::Vec2{TileWidth() * 0.5f, TileHeight()}; }

math::Vec2 WVHProp::ViewOffset() const { return m_Level ? m_Level->GetViewOffset() : math::Vec2{0.0f, 0.0f}; }

float WVHProp::ViewScale() const { return m_Level ? m_Level->GetViewScale() : 1.0f; }

// A highlight wins over pending uses and gives a steady shade. Otherwise the shade follows half a
// sine wave over the timer: 0 at progress 0, 0.25 at 0.5 and about 0 again at 1, so one run joins
// the next without a jump.
float WVHProp::PulseShade(bool highlighted, int32_t pendingUses, float progress) {
    if (highlighted) return 0.2f;
    if (pendingUses > 0) return std::sin(progress * kPi) * 0.25f;
    return 0.0f;
}

// Back to front: what is drawn later covers what came before, so the effects below, the glow and
// the logic's first pass must precede the animation, and the bubble comes last.
void WVHProp::Render(const math::Vec2& offset, float scale) {
    if (!m_Visible || !m_PropInfo) return;
    RenderEffects(offset, scale, true);
    if (m_Glowing) RenderGlow(offset, scale);
    if (m_Logic) m_Logic->RenderBefore(offset, scale);

    m_Animation.SetPosition(GetAnchor());
    m_Animation.SetAdditive(false);
    if (m_Shader) m_Shader->Begin();
    m_Animation.Render(offset, scale);
    const int32_t uses = GetUseCount();
    if (uses > 0 || IsHighlighted()) {
        RenderPulse(offset, scale, PulseShade(IsHighlighted(), uses, m_PulseTimer.GetProgress()));
    }
    if (m_Shader) m_Shader->End();
    if (!m_Animation.GetAnimation()) DrawDebug(offset, scale);
    if (m_CurrentAction) m_CurrentAction->Render(offset, scale);

    if (m_Logic) m_Logic->RenderAfter(offset, scale);
    RenderEffects(offset, scale, false);
    if (WVHBubbleBase* bubble = GetBubble()) RenderBubble(*bubble, offset, scale);
}

// Draws the animation again over itself with a grey added to its texture: shade 0.2 adds 51 of 255
// to each colour channel, shade 0 adds nothing. Alpha comes from the texture alone, so clear
// pixels stay clear.
void WVHProp::RenderPulse(const math::Vec2& offset, float scale, float shade) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    WVHUtil::StageGuard guard(0);
    for (const auto& [state, value] : kPulseStage) renderer->SetTexStage(0, state, value);
    m_Animation.SetColor(Grey(shade));
    m_Animation.Render(offset, scale);
    // Otherwise the pulse's grey would stay on the animation and carry over into its next normal
    // pass.
    m_Animation.SetColor(0xFFFFFFFFu);
}

void WVHProp::RenderGlow(const math::Vec2& offset, float scale) {
    WVHUtil::DrawOutline(m_Animation, GetAnchor(), kGlowDistance, kGlowColour, offset, scale);
}

// Render calls this twice: with below true only CUSTOM_BELOW is drawn, with false the other custom
// layers.
void WVHProp::RenderEffects(const math::Vec2& offset, float scale, bool below) {
    if (m_Effects.empty()) return;
    static const names::HashedName kBelow("CUSTOM_BELOW");
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (vfx::SFXType* effect : m_Effects) {
        if (system.IsDone(effect) || effect->IsDone() || !effect->IsCustomLayer()) continue;
        const bool isBelow = effect->GetInfo()->layer == kBelow;
        // Effects keep their position in their own scale and apply that scale when drawing.
        if (isBelow == below) effect->Render(offset, scale);
    }
}

void WVHProp::RenderBubble(WVHBubbleBase& bubble, const math::Vec2& offset, float scale) {
    math::Vec2 min;
    math::Vec2 max;
    GetRenderBounds(min, max);
    // Undoes the view transform in GetRenderBounds, which uses the level's offset and scale, so
    // the arguments must match those. With offset 0.2 and scale 2, a centre at 0.5 reads as 0.6
    // there, and 0.6 / 2 + 0.2 is 0.5 again.
    math::Vec2 point = (min + (max - min) * 0.5f) / scale + offset;

    static const names::HashedName kTable("table");
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    const WVHCustomerGroupBase* group = controller ? controller->FindGroupUsingProp(this) : nullptr;
    if (m_Logic && m_Logic->GetKeyword() == kTable && group && group->GetTable() &&
        group->GetTable()->m_Seats.size() == 1 && !group->GetMembers().empty()) {
        const WVHProp* seat = group->GetTable()->m_Seats.front();
        const WVHActor* first = group->GetMembers().front().actor;
        // A larger tile y is further down, so this asks for a seat below the table with the
        // group's first member on that very tile.
        if (seat && first && seat->GetTileY() > m_TileY && first->GetTileX() == seat->GetTileX() &&
            first->GetTileY() == seat->GetTileY()) {
            point.y -= kTableBubbleLift;
        }
    }
    bubble.SetAnchor(point);
    bubble.Render(offset, scale);
}

void WVHProp::RenderShadow(const math::Vec2& offset, float scale) {
    if (!m_ShadowSprite.GetImage() || !m_PropInfo) return;
    // An anchor of exactly (0, 0) stands for not measured yet: the prop is drawn first so that the
    // animation has bounds to read below.
    if (m_ShadowAnchor.x == 0.0f && m_ShadowAnchor.y == 0.0f) Render(offset, scale);
    math::Vec2 drawnMin;
    math::Vec2 drawnMax;
    m_Animation.GetRenderBounds(drawnMin, drawnMax);
    m_ShadowAnchor.y = drawnMin.y;
    math::Vec2 size{0.0f, 0.0f};
    m_ShadowSprite.GetSize(size, scale * m_PropInfo->scale);
    m_ShadowSprite.SetDrawSize(size);
    // x is the prop's anchor taken through the view, less half the sprite's width to centre it; y
    // comes from the drawn bounds and needs no view transform.
    m_ShadowSprite.SetPosition({(GetAnchor().x - offset.x) * scale - size.x * 0.5f, m_ShadowAnchor.y});
    m_ShadowSprite.Render(false);
}

void WVHProp::DrawDebug(const math::Vec2& offset, float scale) {
    if (!IsDebugSwitchOn(DRAW_PROP_DEBUG)) return;
    WVHObj::DrawDebug(offset, scale);
    const std::string group = m_Group == names::HashedName("GroupA") ? std::string("ungrouped") : m_Group.name;
    fonts::FontManager::Instance().Printf((m_Position - offset) * scale, "%s\n%s", m_DataName.c_str(), group.c_str());
    if (!m_Level) return;
    int32_t x = 0;
    int32_t y = 0;
    GetAccessTile(x, y);
    const math::Vec2 access = GetGridPoint(x, y);
    const math::Vec2 accessEnd = access + math::Vec2(TileWidth(), TileHeight());
    dd::Manager& shapes = dd::Manager::Instance();
    shapes.AddBox2D((access - offset) * scale, (accessEnd - offset) * scale, 0xC000FF00u, true);
    shapes.AddLine2D((GetGridPoint(m_TileX, m_TileY) - offset) * scale, (access - offset) * scale, 0xFF00FF00u);
}

void WVHProp::SetColor(uint32_t colour) {
    WVHObj::SetColor(colour);
    m_Animation.SetColor(colour);
}

void WVHProp::SetGlow(bool on, float seconds) {
    // A paused level ignores the call in both directions, so switching the glow off has no effect
    // then either.
    if (m_Level && m_Level->IsPaused()) return;
    m_Glowing = on;
    m_GlowTimer.Start(seconds);
}

// ---- Bounce ----------------------------------------------------------------------------------

void WVHProp::StartBounce() {
    m_Bouncing = true;
    m_BounceTimer.Start(kBounceSeconds);
    // Zero stands for no base taken yet. A bounce restarted midway keeps the old base instead of
    // taking the displaced y for it.
    if (m_BounceBaseY == 0.0f) m_BounceBaseY = m_Position.y;
}

void WVHProp::TickBounce(float dt) {
    // The y steps below do not depend on dt, so a zero-length tick must stop here or the prop
    // would still move.
    if (!m_Bouncing || dt == 0.0f) return;
    const float kindScale = m_PropInfo ? m_PropInfo->scale : 1.0f;
    m_BounceTimer.Tick(dt);
    if (m_BounceTimer.IsDone()) {
        m_Animation.SetScale({kindScale, kindScale});
        // The y steps are summed tick by tick and need not cancel out; restoring the saved base
        // removes the remainder.
        m_Position.y = m_BounceBaseY;
        m_Bouncing = false;
        return;
    }
    // Squash down, stretch up, settle: the y moves with the squash so the base stays put.
    const math::Vec2 one{1.0f, 1.0f};
    const math::Vec2 squashed{1.2f, 0.8f};
    const math::Vec2 stretched{0.8f, 1.2f};
    const float p = m_BounceTimer.GetProgress();
    math::Vec2 shape;
    // Each phase starts from the shape the one before ended on, so the scale does not jump. At p =
    // 0.45, t is 0.5, the shape is halfway from squashed to stretched, (1, 1), and the y step is
    // 0.001 - 0.001 = 0.
    if (p < 0.3f) {
        const float t = p / 0.3f;
        m_Position.y += t * 0.001f;
        shape = Lerp(one, squashed, t);
    } else if (p < 0.6f) {
        const float t = (p - 0.3f) / 0.3f;
        m_Position.y += 0.001f - t * 0.002f;
        shape = Lerp(squashed, stretched, t);
    } else {
        const float t = (p - 0.6f) / 0.4f;
        m_Position.y += t * 0.001f - 0.001f;
        shape = Lerp(stretched, one, t);
    }
    m_Animation.SetScale(shape * kindScale);
}

// ---- Effects ---------------------------------------------------------------------------------

math::Vec2 WVHProp::EffectPoint() {
    const bones::VAnimInstance::ObjectData* spot = PlacementObject();
    const bones::VAnimObject* data = spot ? spot->GetData() : nullptr;
    if (!data || data->frames.empty() || data->frames.front().vertices.empty()) return m_Position;
    // The spot's first frame, placed as the animation draws it at the anchor.
    math::Vec2 sum{0.0f, 0.0f};
    for (const bones::VAnimVertex& vertex : data->frames.front().vertices) sum += bones::VAnimVertexPosition(vertex);
    const math::Vec2 saved = m_Animation.GetPosition();
    // Transform works from the animation's position, so that is moved to the anchor for this one
    // call and then put back.
    m_Animation.SetPosition(GetAnchor());
    const math::Vec2 centre = m_Animation.Transform(sum / static_cast<float>(data->frames.front().vertices.size()));
    m_Animation.SetPosition(saved);
    return centre;
}

void WVHProp::PlayEffect(const std::string& name, const math::Vec2& position) {
    // The point (0, 0) means none was given, so an effect cannot be asked for exactly there.
    math::Vec2 at = position.x == 0.0f && position.y == 0.0f ? EffectPoint() : position;
    vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    vfx::SFXType* effect = system.Play(name, 1.0f / WVHUtil::GetUIScaleStep(), at, -1.0f, m_Mirrored);
    if (!effect) return;
    if (effect->IsUILayer()) {
        at = (at - ViewOffset()) * ViewScale();
    } else if (effect->GetScale() != 0.0f) {
        // Drawing multiplies by the effect's scale, so it is divided out here: 3 at scale 1.5 is
        // stored as 2 and drawn at 3.
        at = at / effect->GetScale();
    }
    effect->SetPosition(at, at);
    effect->Advance(0.001f);
    m_Effects.push_back(effect);
}

void WVHProp::StopEffectsByName(const std::string& name) {
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    // Done effects go first, so the loop touches only those the system still runs. The ones
    // finished here stay listed and go on being drawn until they are done.
    std::erase_if(m_Effects, [&](vfx::SFXType* effect) { return system.IsDone(effect); });
    const names::HashedName key(name);
    for (vfx::SFXType* effect : m_Effects) {
        if (effect->GetInfo() && effect->GetInfo()->name == key) effect->Finish();
    }
}

void WVHProp::StopAllEffects() {
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (vfx::SFXType* effect : m_Effects) {
        if (!system.IsDone(effect)) effect->Finish();
    }
    // Dropped at once, so unlike in StopEffectsByName, an effect that is still winding down is no
    // longer drawn by this prop.
    m_Effects.clear();
}

}  // namespace wvh
