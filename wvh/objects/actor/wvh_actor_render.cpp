// Drawing and picking the actor: the figure with its glow and highlight, the shadow, the
// bubbles and floating texts, and the hit test.
#include <array>
#include <utility>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_floater_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

// Stage 0 of the highlight pass: the texture's alpha with a flat vertex colour. Raw state
// and value numbers of the renderer's texture-stage table, applied in this order.
constexpr std::array<std::pair<int32_t, int32_t>, 5> kHighlightStage{{{4, 1}, {0, 9}, {1, 7}, {5, 3}, {2, 9}}};
constexpr uint32_t kHighlightColour = 0xFF333333u;  // 0.2 grey, opaque

WVHCustomerGroupBase* GroupOf(WVHLevelBase* level, const WVHActor* actor) {
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    return controller ? controller->FindGroupOfActor(actor) : nullptr;
}

}  // namespace

// The feet point: the middle of the tile's bottom edge. With m_Position (100, 200) and a 64 by 32
// tile it is (132, 232).
math::Vec2 WVHActor::FigurePoint() const { return m_Position + math::Vec2{TileWidth() * 0.5f, TileHeight()}; }

bool WVHActor::IsGroupHighlighted() const {
    const WVHCustomerGroupBase* group = GroupOf(m_Level, this);
    if (!group) return false;
    // IsHighlighted is asked, not IsGroupHighlighted, which would call itself through the members
    // without end.
    for (const WVHCustomerGroupBase::Member& member : group->GetMembers()) {
        if (member.actor && member.actor->IsHighlighted()) return true;
    }
    return false;
}

// Draws from back to front: effects below, glow, figure, highlight, the current action, the
// logics, then the remaining effects. RenderHighlight sets no scale or position of its own and
// reuses those given to the figure here, so it has to come after them.
void WVHActor::Render(const math::Vec2& offset, float scale) {
    RenderEffects(offset, scale, true);
    if (m_Figure.GetAnimation()) {
        ShowFigureMasks(false);
        if (m_GlowMode != 0) RenderGlow(offset, scale);
        m_Figure.SetScale({m_Info.scale, m_Info.scale});
        m_Figure.SetPosition(FigurePoint());
        m_Figure.Render(offset, scale);
        if (IsHighlighted() || IsGroupHighlighted()) RenderHighlight(offset, scale);
    }
    if (WVHAction* action = GetCurrentAction()) action->Render(offset, scale);
    for (const auto& logic : m_Logics) logic->Render(offset, scale);
    RenderEffects(offset, scale, false);
    m_DrawnThisFrame = true;
    if (IsCustomer() && !m_GroupDrawsOverlay) {
        if (WVHCustomerGroupBase* group = GroupOf(m_Level, this)) group->RenderSeated(this, offset, scale);
    }
}

// Render calls this twice, and the below flag puts each running effect in just one pass; an effect
// without info or in another layer is drawn above. Finished effects are skipped but stay in
// m_Effects.
void WVHActor::RenderEffects(const math::Vec2& offset, float scale, bool below) {
    if (m_Effects.empty()) return;
    static const names::HashedName kBelow("CUSTOM_BELOW");
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (vfx::SFXType* effect : m_Effects) {
        // The system is asked first, so an effect it reports as done is not touched through its
        // pointer.
        if (system.IsDone(effect) || effect->IsDone()) continue;
        const bool isBelow = effect->GetInfo() && effect->GetInfo()->layer == kBelow;
        if (isBelow == below) effect->Render(offset, scale);
    }
}

void WVHActor::AttachEffect(const std::string& name, const math::Vec2& position) {
    // (0, 0) stands for the actor's own position, so it can't be used to name the level's origin.
    const bool atActor = position.x == 0.0f && position.y == 0.0f;
    math::Vec2 point = atActor ? m_Position : position;
    vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    vfx::SFXType* effect = system.Play(name, point, 0.0f, m_Figure.IsXFacing());
    if (!effect) return;
    if (effect->IsUILayer() && m_Level) {
        // UI effects are placed in view coordinates: with view offset (100, 100) and scale 2,
        // level point (500, 300) becomes (800, 400).
        point = (point - m_Level->GetViewOffset()) * m_Level->GetViewScale();
        effect->SetPosition(point, point);
    }
    m_Effects.push_back(effect);
}

// Stops every running effect of that name and drops from the list those already done. A stopped
// effect is kept, so it goes on being drawn until it is reported done.
void WVHActor::StopEffect(const std::string& name) {
    vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    const names::HashedName key(name);
    std::vector<vfx::SFXType*> kept;
    for (vfx::SFXType* effect : m_Effects) {
        if (system.IsDone(effect)) continue;
        if (effect->GetInfo() && effect->GetInfo()->name == key) system.Stop(effect);
        kept.push_back(effect);
    }
    m_Effects.swap(kept);
}

void WVHActor::StopAllEffects() {
    if (m_Effects.empty()) return;
    vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (vfx::SFXType* effect : m_Effects) {
        if (!system.IsDone(effect)) system.Stop(effect);
    }
    // Unlike StopEffect, this forgets the effects at once, so the actor no longer draws them even
    // if they need time to end.
    m_Effects.clear();
}

void WVHActor::RenderHighlight(const math::Vec2& offset, float scale) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    WVHUtil::StageGuard guard(0);
    for (const auto& [state, value] : kHighlightStage) {
        renderer->SetTexStage(0, static_cast<graphics::TexStageKind>(state), static_cast<graphics::TexStageValue>(value));
    }
    m_Figure.SetColor(kHighlightColour);
    m_Figure.Render(offset, scale);
    // The colour stays on the figure, and Render sets none, so without this the next draw would
    // still be grey.
    m_Figure.SetColor(0xFFFFFFFFu);
}

void WVHActor::RenderGlow(const math::Vec2& offset, float scale) {
    WVHUtil::DrawOutline(m_Figure, FigurePoint(), kGlowDistance, kGlowColour, offset, scale);
}

// The shadow lies centred on the feet point, sized like the figure above it: its picture at
// the actor's own scale times the view's.
void WVHActor::RenderShadow(const math::Vec2& offset, float scale) {
    math::Vec2 size{0.0f, 0.0f};
    m_Shadow.GetSize(size, scale * m_Info.scale);
    m_Shadow.SetDrawSize(size);
    // size already includes the view's scale, so half of it is taken off after scaling: feet (132,
    // 232), offset (100, 200) and scale 2 give (64, 64), and a 40 by 20 shadow starts at (44, 54).
    m_Shadow.SetPosition((FigurePoint() - offset) * scale - size * 0.5f);
    m_Shadow.Render(false);
}

void WVHActor::DrawDebug(const math::Vec2& offset, float scale) {
    WVHAction* action = GetCurrentAction();
    if (IsDebugSwitchOn(DRAW_ACTOR_DEBUG)) {
        WVHObj::DrawDebug(offset, scale);
        fonts::FontManager::Instance().Printf((m_Position - offset) * scale, "%i,%i\n%s", m_TileX, m_TileY,
                                       action ? action->GetKeyword().name.c_str() : "idle");
    }
    if (IsDebugSwitchOn(DRAW_CUSTOMER_DEBUG) && action) action->DrawDebug(offset, scale);
}

void WVHActor::RenderOverlay(const math::Vec2& offset, float scale) {
    for (const auto& logic : m_Logics) logic->RenderOverlay(offset, scale);
    // An emote hides the dialog bubble for as long as it exists.
    if (m_EmoteBubble) {
        m_EmoteBubble->Render(offset, scale);
    } else if (m_DialogBubble) {
        m_DialogBubble->Render(offset, scale);
    }
    if (m_Floater) {
        bool defined = false;
        const math::Vec2 point = m_Position + GetNodeOffset(kRowFloatingText, kColumnCentre, defined);
        m_Floater->Render((point - offset) * scale, 0.1f);
    }
}

// Shows only the objects named in m_UpperBodyNodes for one draw; an empty list shows none. The
// figure keeps the scale and position it was last given, as none are set here.
void WVHActor::RenderUpperBody(const math::Vec2& offset, float scale) {
    for (int32_t i = 0; i < m_Figure.GetObjectCount(); ++i) {
        auto* object = m_Figure.GetObject(i);
        bool upper = false;
        for (const names::HashedName& node : m_UpperBodyNodes) upper = upper || object->GetData()->name.hash == node.hash;
        object->SetVisible(upper);
    }
    m_Figure.Render(offset, scale);
    // Masks become visible too; Render hides them again before its own draw.
    for (int32_t i = 0; i < m_Figure.GetObjectCount(); ++i) m_Figure.GetObject(i)->SetVisible(true);
}

// The point is in level space, as the base box test takes it; the figure's objects keep
// the boxes they were drawn in, with the view applied, so the point is carried into the view
// for them.
bool WVHActor::HitTest(const math::Vec2& point) {
    const math::Vec2 offset = m_Level ? m_Level->GetViewOffset() : math::Vec2{0.0f, 0.0f};
    const float scale = m_Level ? m_Level->GetViewScale() : 1.0f;
    // With offset (100, 100) and scale 2, level point (150, 120) is tested as (100, 40). The
    // bubbles below take the level point unchanged.
    if (m_Figure.HitTestObject((point - offset) * scale)) return true;
    if (m_EmoteBubble && m_EmoteBubble->HitTest(point)) return true;
    if (const WVHCustomerGroupBase* group = GroupOf(m_Level, this)) {
        // The group's bubble counts as a hit on each of its members.
        if (group->GetBubble() && group->GetBubble()->HitTest(point)) return true;
    }
    return WVHObj::HitTest(point);
}

}  // namespace wvh
