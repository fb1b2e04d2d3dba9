#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/text/localization/strman.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

// How the level guides the player: tutorial tips in the tip popup, the attention arrow over a
// named object, and sequence hints that point in turn at the props making an ordered item.

namespace wvh {

namespace {

constexpr uint32_t kHintWhite = 0xFFFFFFFFu;
// The tip window's first text box width, in screen units.
constexpr float kTipTextWidth = 0.25f;

// The text of a string-table key, or the key itself when the table has no text for it.
std::u16string TextOrKey(const std::string& key) {
    return lang::StrMan::Instance().GetWithFallback(key, std::string());
}

WVHProp* HintAsProp(WVHObj* object) { return object && object->IsProp() ? static_cast<WVHProp*>(object) : nullptr; }

// The prop a pickup's refiller is wanted for: the object itself, or for an actor the prop
// that issued its current action.
WVHProp* RefilledProp(WVHObj* context) {
    if (context && context->IsActor()) {
        const WVHAction* action = static_cast<WVHActor*>(context)->GetCurrentAction();
        return action ? action->GetProp() : nullptr;
    }
    return HintAsProp(context);
}

}  // namespace

bool WVHLevel::AreHintsAllowed() const {
    if (const save::GameRMS* store = save::GameRMS::Instance(); store && store->GetHints()) return true;
    return m_CurrentMode && m_CurrentMode->ForcesHints();
}

// ---- Tips -----------------------------------------------------------------------------------------

void WVHLevel::TriggerTipPopup(const std::string& tip, bool checkShown, WVHObj* target, void* userData,
                               TipCallback callback, WVHObj* context) {
    if (!AreHintsAllowed()) return;
    const WVHTutorialPopupInfo* info = WVHTutorialPopupData::Instance().FindByHash(names::HashedNameKey(tip));
    if (!info) {
        LOG_BADDATA << "Tip popup " << tip << " does not exist!";
        return;
    }
    WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    if (checkShown && profile && profile->IsTipShown(info->name.hash)) return;
    WVHObj* attention = target ? target : FindTipAttention(info->attentionObj, context);
    if (!m_TipPopup) return;

    if (m_TipPopup->IsOpen()) m_TipPopup->Close();
    if (checkShown && profile) profile->SetTipShown(info->name.name, true);
    const WVHPopupCallback closed{userData, callback};
    // The tip popup shows its OK button whatever HasOKButton says.
    m_TipPopup->Show(info->dialogStyle.name, TextOrKey(info->promptText), TextOrKey(info->promptTitle), attention,
                     closed, math::Vec2(0.0f, 0.0f), kTipTextWidth, false);
    m_TipPopup->Open();
}

WVHObj* WVHLevel::FindTipAttention(const names::HashedName& attention, WVHObj* context) {
    if (attention.hash == names::HashedNameKey("me")) return context;
    if (attention.hash == names::HashedNameKey("refiller")) {
        WVHProp* pickup = RefilledProp(context);
        WVHPropLogic* logic = pickup ? pickup->GetLogic() : nullptr;
        if (!logic || logic->GetKeyword().hash != names::HashedNameKey("refillable_pickup")) return nullptr;
        return logic->GetRefiller();
    }
    return FindObjectByName(attention.name);
}

void WVHLevel::CloseTipPopup() {
    if (m_TipPopup) m_TipPopup->Close();
}

// ---- Attention arrow ------------------------------------------------------------------------------

void WVHLevel::SetAttention(const std::string& objectName) {
    if (objectName.empty()) {
        m_AttentionShown = false;
        return;
    }
    std::string resolved = objectName;
    if (GetController()) resolved = GetController()->ResolvePropName(GetController()->ResolvePropAlias(objectName));
    WVHObj* object = FindObjectByName(resolved);
    if (!object) return;

    m_AttentionShown = true;
    math::Vec2 size(0.0f, 0.0f);
    m_AttentionArrow.GetSize(size, m_Zoom);
    // The screen point the arrow's bottom middle touches.
    math::Vec2 point;
    if (object->IsActor()) {
        // Above the middle of the figure, measured from its feet a tile below the anchor.
        math::Vec2 min(0.0f, 0.0f);
        math::Vec2 max(0.0f, 0.0f);
        static_cast<WVHActor*>(object)->GetFigure().GetBounds(min, max);
        math::Vec2 feet = object->GetPosition() + min + math::Vec2(m_TileWidth * 0.5f, m_TileHeight);
        feet.x += (max.x - min.x) * 0.5f;
        point = (feet - m_CameraPos) * m_Zoom;
    } else if (object->IsProp()) {
        // The middle of what the prop draws on screen.
        auto* prop = static_cast<WVHProp*>(object);
        prop->RefreshRenderBounds();
        point = prop->GetRenderCentre();
    } else {
        point = (object->GetPosition() - m_CameraPos) * m_Zoom;
    }
    m_AttentionArrow.SetRect(WVHUtil::ArrowCornerAt(point, size), size, 0.0f, kHintWhite);
}

// ---- Sequence hints -------------------------------------------------------------------------------

void WVHLevel::StartSequenceHint(const WVHItemInfo* item, WVHObj* table) {
    if (!AreHintsAllowed() || !item) return;
    if (item->autoForm.empty() && item->sequenceHelper.empty()) return;
    const std::string seen = item->name.name + "_seqhint_seen";
    if (GetProfileKeyValue(seen) >= 1) return;
    SetProfileKeyValue(seen, 1);

    auto hint = std::make_unique<WVHSequenceHelper>(this);
    if (!item->autoForm.empty()) {
        const bool started = hint->Init(item->autoForm);
        KeepHint(std::move(hint), started);
        return;
    }
    const int32_t tableKey = names::HashedNameKey("table");
    std::vector<WVHProp*> targets;
    std::vector<WVHProp*> found;
    for (const names::HashedName& name : item->sequenceHelper) {
        if (name.hash == tableKey) {
            if (WVHProp* prop = HintAsProp(table)) targets.push_back(prop);
            continue;
        }
        found.clear();
        FindPropsByName(name, found, false);
        if (!found.empty()) targets.push_back(found.front());
    }
    const bool started = hint->SetTargets(targets);
    KeepHint(std::move(hint), started);
}

void WVHLevel::ShowObjectHint(WVHObj* object) {
    if (!AreHintsAllowed() || !object) return;
    auto hint = std::make_unique<WVHSequenceHelper>(this);
    const bool started = hint->Init(object->GetDataName());
    KeepHint(std::move(hint), started);
}

void WVHLevel::KeepHint(std::unique_ptr<WVHSequenceHelper> hint, bool started) {
    if (started) {
        m_SequenceHints.push_back(std::move(hint));
        return;
    }
    DropClickCallbacks(hint.get());
}

}  // namespace wvh
