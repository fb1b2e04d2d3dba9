/*
 * Gives pickups a limited stock and lets a refiller prop restore it. A pickup takes its capacity
 * from the controller at Init and loses one item per activation; the number's text is rebuilt when
 * the stock changes, so rendering only draws it. A refiller gathers its targets once, in Init, and
 * recognises them by their logic's keyword, so the pickups must have their logics by then.
 * Finishing the refiller's activation resets each target that is a refillable logic.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

const names::HashedName kRefillableKeyword("refillable_pickup");

}  // namespace

// ---- Refillable pickup -------------------------------------------------------------------------

bool WVHPropLogicRefillable::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    WVHLevelBase* level = m_Owner->GetLevel();
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    m_Capacity = controller ? controller->GetRefillStock() : 0;
    m_Stock = m_Capacity;
    m_Font = fonts::FontManager::Instance().GetFont(kFontName);
    // Failing here makes CreateFromName discard the logic, so the prop ends up without one.
    if (!m_Font) return false;
    RefreshText();
    return true;
}

void WVHPropLogicRefillable::RefreshText() { m_StockText = std::to_string(m_Stock); }

void WVHPropLogicRefillable::Refill() {
    m_Stock = m_Capacity;
    RefreshText();
}

bool WVHPropLogicRefillable::OnActivationStart(WVHActor*) {
    // Returning true stops the activation before the count is touched, which keeps the stock from
    // going negative: with 1 left, one activation brings it to 0 and the next ends here.
    if (m_Stock < 1) return true;
    --m_Stock;
    RefreshText();
    return false;
}

void WVHPropLogicRefillable::RenderAfter(const math::Vec2&, float) {
    math::Vec2 min, max;
    m_Owner->GetAnimation().GetRenderBounds(min, max);
    // Nothing was drawn: there is no corner to put the number at.
    if (!m_Font || min.x > max.x || min.y > max.y) return;
    // Snapping is a setting of the font itself, which belongs to the font manager and may be used
    // elsewhere, so the previous value is kept and put back after the draw.
    const bool snap = m_Font->GetPixelSnap();
    m_Font->SetPixelSnap(false);
    m_Font->Draw(m_StockText, max - math::Vec2(0.05f, 0.05f), {1.0f, 1.0f}, fonts::kFontWrap, 0xFFFFFFFFu);
    m_Font->SetPixelSnap(snap);
}

// ---- Refiller ------------------------------------------------------------------------------------

bool WVHPropLogicRefiller::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    WVHLevelBase* level = m_Owner->GetLevel();
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    m_Targets.clear();
    if (level) {
        for (const names::HashedName& name : m_Params) {
            const std::string kind = controller ? controller->ResolvePropName(name.name) : name.name;
            level->FindPropsByName(names::HashedName(kind), m_Targets, true);
        }
    }
    // Filtering comes before the emptiness test, so names that match only unsuitable props count
    // as no target. It also lets the loop below use GetLogic without a null check.
    std::erase_if(m_Targets, [](WVHProp* prop) {
        WVHPropLogic* logic = prop->GetLogic();
        return !logic || logic->GetKeyword() != kRefillableKeyword;
    });
    if (m_Targets.empty()) {
        LOG_ERROR << "Zero sum set of refillable items specified for refiller prop logic? Params: [" << params << "]";
        return false;
    }
    // A pickup remembers one refiller: if two name the same pickup, the one initialised last is
    // kept, though both still refill it.
    for (WVHProp* target : m_Targets) target->GetLogic()->SetRefiller(m_Owner);
    return true;
}

bool WVHPropLogicRefiller::OnActivationDone() {
    for (WVHProp* target : m_Targets) {
        // The keyword does not settle the class, since the game can register its own creator under
        // it; the cast skips a logic that is not a refillable.
        if (auto* refillable = dynamic_cast<WVHPropLogicRefillable*>(target->GetLogic())) refillable->Refill();
    }
    return false;
}

}  // namespace wvh
