/*
 * Keeps shelves in stock: each use of a shelf counts it down, and completing the refill prop's
 * activation sets its linked shelves back to capacity. The refiller's Init finds the shelves and
 * gives each a pointer to its own prop, which the shelf needs for its hint. Shelves must already
 * have their logic by then, since props without one are filtered out. Both logics are created
 * through the makers registered under their keywords.
 */
#include "demos/wv1/logics/wv1_prop_logic.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace wv1 {

namespace {

std::unique_ptr<wvh::WVHPropLogic> MakeRefillable(wvh::WVHProp* owner) {
    return std::make_unique<WV1PropLogicRefillable>(owner);
}

std::unique_ptr<wvh::WVHPropLogic> MakeRefiller(wvh::WVHProp* owner) {
    return std::make_unique<WV1PropLogicRefiller>(owner);
}

// Passes a null level on as a null controller, so callers need to test only the result.
wvh::WVHControllerBase* ControllerOf(wvh::WVHLevelBase* level) { return level ? level->GetController() : nullptr; }

}  // namespace

void RegisterRefillLogics() {
    wvh::WVHPropLogic::Register(WV1PropLogicRefillable::kKeyword, &MakeRefillable);
    wvh::WVHPropLogic::Register(WV1PropLogicRefiller::kKeyword, &MakeRefiller);
}

// ---- Refillable shelf ----------------------------------------------------------------------------

bool WV1PropLogicRefillable::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    wvh::WVHLevelBase* level = m_Owner->GetLevel();
    const float zoom = level ? level->GetZoom() : 1.0f;
    for (int32_t n = 0; n < kPictureCount; ++n) {
        char name[32];
        // The longest name, "ui_refill_9", takes 12 bytes with its terminator, and snprintf would
        // cut a longer one to the buffer.
        std::snprintf(name, sizeof(name), kPictureFormat, static_cast<int>(n));
        ui::UISprite& picture = m_pictures[static_cast<size_t>(n)];
        picture.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
        math::Vec2 size(0.0f, 0.0f);
        picture.GetSize(size, zoom);
        picture.SetDrawSize(size);
    }
    wvh::WVHControllerBase* controller = ControllerOf(level);
    // Read once: a later change of the controller's value doesn't reach this shelf, and Refill
    // brings back the number stored here. With a capacity of 0 the shelf stays empty even after a
    // refill.
    m_Capacity = controller ? controller->GetRefillStock() : 0;
    m_Stock = m_Capacity;
    m_Owner->SetStateActionSet(kPickupState, wvh::WVHProp::kOnUse, kPickupActions);
    return true;
}

// A stock of 5 shows picture 5, while 12 shows picture 9, so the index stays inside m_pictures.
int32_t WV1PropLogicRefillable::GetStockPictureIndex() const { return std::clamp(m_Stock, 0, kPictureCount - 1); }

const ui::UISprite& WV1PropLogicRefillable::GetStockPicture() const {
    return m_pictures[static_cast<size_t>(GetStockPictureIndex())];
}

void WV1PropLogicRefillable::RenderAfter(const math::Vec2&, float) {
    math::Vec2 min(0.0f, 0.0f);
    math::Vec2 max(0.0f, 0.0f);
    m_Owner->GetRenderBounds(min, max);
    ui::UISprite& picture = m_pictures[static_cast<size_t>(GetStockPictureIndex())];
    // The offset from the corner is half the picture's draw size times the UI scale step: a size
    // of (0.04, 0.06) at step 1 moves it by (0.02, 0.03).
    picture.SetPosition(max + picture.GetDrawSize() * (wvh::WVHUtil::GetUIScaleStep() * 0.5f));
    picture.Draw();
}

bool WV1PropLogicRefillable::OnActivationStart(wvh::WVHActor*) {
    // With a stock of 1 the first call passes this test, lowers the stock to 0, hints and lets the
    // activation run. The next call stops here, so the stock never drops below 0 by use.
    if (m_Stock < 1) {
        HintAtRefiller();
        return true;
    }
    --m_Stock;
    if (m_Stock == 0) HintAtRefiller();
    return false;
}

void WV1PropLogicRefillable::HintAtRefiller() {
    wvh::WVHLevelBase* level = m_Owner->GetLevel();
    if (level && m_Refiller) level->ShowObjectHint(m_Refiller);
}

// ---- Refill prop ---------------------------------------------------------------------------------

bool WV1PropLogicRefiller::Init(const std::string& params) {
    // Init may run again; without this the shelves of the earlier run would stay in the list.
    m_refillables.clear();
    // Has to come before the loop over m_Params, which this class doesn't fill itself.
    WVHPropLogic::Init(params);
    wvh::WVHLevelBase* level = m_Owner->GetLevel();
    wvh::WVHControllerBase* controller = ControllerOf(level);
    if (level) {
        for (const names::HashedName& name : m_Params) {
            // Without a controller the parameter itself serves as the prop name.
            const std::string kind = controller ? controller->ResolvePropName(name.name) : name.name;
            level->FindPropsByName(names::HashedName(kind), m_refillables, true);
        }
    }
    const names::HashedName refillable(WV1PropLogicRefillable::kKeyword);
    // Also removes props without a logic, which the SetRefiller loop below relies on when it calls
    // through GetLogic() unchecked.
    std::erase_if(m_refillables, [&refillable](wvh::WVHProp* prop) {
        wvh::WVHPropLogic* logic = prop->GetLogic();
        return !logic || logic->GetKeyword().hash != refillable.hash;
    });
    if (m_refillables.empty()) {
        LOG_ERROR << "Zero sum set of refillable items specified for refiller prop logic? Params: [" << params << "]";
        return false;
    }
    // A shelf holds one refiller, so when two refill props list the same shelf, its hint points to
    // the one initialised last.
    for (wvh::WVHProp* prop : m_refillables) prop->GetLogic()->SetRefiller(m_Owner);
    return true;
}

bool WV1PropLogicRefiller::OnActivationDone() {
    wvh::WVHLevelBase* level = m_Owner->GetLevel();
    wvh::WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    for (wvh::WVHProp* prop : m_refillables) {
        // Init compared only keywords, so the cast confirms the class. If it fails, just the
        // refill is skipped.
        if (auto* shelf = dynamic_cast<WV1PropLogicRefillable*>(prop->GetLogic())) shelf->Refill();
        const wvh::WVHPropInfo* info = prop->GetPropInfo();
        // Stays null when the prop has no info or grants no item; then nothing flies, but the
        // shelf still bounces.
        const wvh::WVHItemInfo* item =
            info && !info->grantItem.name.empty() ? wvh::WVHItemData::Instance().FindByHash(info->grantItem.hash)
                                                  : nullptr;
        if (item && hud) hud->FlyItemBetween(m_Owner, prop, item);
        prop->StartBounce();
    }
    return false;
}

}  // namespace wv1
