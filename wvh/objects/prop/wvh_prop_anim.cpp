// The prop's animation: the state's animation with its fallbacks, the item shown on the
// animation's item spot, and what Init and Tick do for the drawing.
#include "engine/anim/vfx/system/vfx_system.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

void WVHProp::LoadStateAnimation() {
    if (!m_PropInfo) return;
    const std::string& base = m_PropInfo->baseAnim;
    const std::string& stateAnim = m_State.propAnim;
    bool set = m_Animation.SetAnimation(stateAnim.empty() ? base : base + "_" + stateAnim);
    // A prop that replaced another kind may carry the first kind's figures.
    if (!set && !stateAnim.empty() && m_RememberedBaseAnim != base) {
        set = m_Animation.SetAnimation(m_RememberedBaseAnim + "_" + stateAnim);
    }
    if (!set && !stateAnim.empty()) set = m_Animation.SetAnimation(base);
    if (set) m_AnimEndHandled = false;
    m_Animation.SetXFacing(m_PropInfo->isFlipped);
    m_Animation.SetLooping(true);
    m_Animation.MarkAdditiveObjects();
    // A fresh animation shows its item spot as authored; it stands for the placed item only.
    SetPlacedObject(m_PlacedItem);
    m_Animation.SetScale({m_PropInfo->scale, m_PropInfo->scale});
}

bones::VAnimInstance::ObjectData* WVHProp::PlacementObject() {
    return m_Animation.FindObject(WVHConfig::GetItemPlacementId().hash);
}

void WVHProp::SetPlacedObject(const WVHItemInfo* item) {
    m_PlacedItem = item;
    bones::VAnimInstance::ObjectData* spot = PlacementObject();
    if (!spot) return;
    spot->SetOverrideImage(item ? item->sprite : std::string());
    spot->SetVisible(item != nullptr);
}

void WVHProp::InitPresentation() {
    LoadStateAnimation();
    m_Glowing = false;
    m_GlowTimer.Start(0.0f);
    m_PulseTimer.Start(kPulseSeconds);
    CalculateRenderMinMax(m_RenderMin, m_RenderMax);
}

void WVHProp::DropFinishedEffects() {
    if (m_Effects.empty()) return;
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    std::erase_if(m_Effects, [&](vfx::SFXType* effect) { return system.IsDone(effect); });
}

void WVHProp::TickGlowAndBounds(float dt) {
    if (m_Glowing && m_GlowTimer.m_duration != 0.0f) {
        m_GlowTimer.Tick(dt);
        if (m_GlowTimer.IsDone()) {
            m_Glowing = false;
            m_GlowTimer.Start(0.0f);
        }
    }
    if (!m_BoundsKnown) CalculateRenderMinMax(m_RenderMin, m_RenderMax);
}

}  // namespace wvh
