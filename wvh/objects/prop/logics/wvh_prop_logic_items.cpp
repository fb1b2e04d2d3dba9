/*
 * Implements two logics that work together: a provider hands its item to a collecting prop, and
 * the collector matches the growing sequence against the AutoForm recipes of the item table. A
 * provider's activation ends in ReceiveItem on its target, which starts, extends, completes or
 * fails a collection and shows the outcome in a HUD bubble. Activating an unrelated prop sends a
 * null item, which abandons the collection. A completed recipe is written to the kind's shared
 * prop record before the collector changes state.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic_items.h"

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

WVHControllerBase* ControllerOf(const WVHProp* prop) {
    WVHLevelBase* level = prop->GetLevel();
    return level ? level->GetController() : nullptr;
}

WVHGameUIBase* HudOf(const WVHProp* prop) {
    WVHLevelBase* level = prop->GetLevel();
    return level ? level->GetHUD() : nullptr;
}

}  // namespace

// ---- Auto-form completer -------------------------------------------------------------------------

bool WVHPropLogicAutoformCompletor::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    if (m_Params.size() != 2) {
        LOG_BADDATA << "autoform_combo_completor activelogic requires 2 parameters (acceptstate,targetstate)";
        return false;
    }
    m_AcceptState = m_Params[0];
    m_TargetState = m_Params[1];
    return true;
}

bool WVHPropLogicAutoformCompletor::ReceiveItem(const WVHItemInfo* item) {
    if (m_Owner->GetStateName() != m_AcceptState) return false;
    WVHGameUIBase* hud = HudOf(m_Owner);
    // Null is the signal sent by OnOtherPropActivated. With nothing collected there is no bubble
    // to fail, and the call still returns true.
    if (!item) {
        if (!m_Collected.empty()) {
            if (hud) hud->FailAutoFormBubble(m_Owner, CollectedNames());
            m_Collected.clear();
            m_Candidates.clear();
        }
        return true;
    }
    // An empty m_Collected is what marks that no recipe is under way, so every path that ends a
    // collection has to clear it.
    if (m_Collected.empty()) return StartCollection(*item);
    AddToCollection(*item);
    return true;
}

bool WVHPropLogicAutoformCompletor::StartCollection(const WVHItemInfo& item) {
    // Done before the item is judged, so the result of an earlier recipe is dropped even if this
    // item turns out to start nothing.
    WriteGrantItem(std::string());
    WVHControllerBase* controller = ControllerOf(m_Owner);
    if (!controller || !controller->StartsAutoform(&item)) return false;
    m_Candidates.clear();
    WVHItemData::Instance().ForEach([&](const WVHItemInfo& entry) {
        // Only the first ingredient is compared here; later ones are checked as they arrive. The
        // candidate keeps pointers to the table's entry, not copies, so the entries must stay in
        // place while a collection runs.
        if (!entry.autoForm.empty() && entry.autoForm.front() == item.name)
            m_Candidates.push_back(Candidate{&entry.autoForm, &entry});
    });
    m_Collected.clear();
    m_Collected.push_back(item.name);
    if (WVHGameUIBase* hud = HudOf(m_Owner)) hud->ShowAutoFormBubble(m_Owner, CollectedNames());
    return true;
}

void WVHPropLogicAutoformCompletor::AddToCollection(const WVHItemInfo& item) {
    m_Collected.push_back(item.name);
    // Order matters: the new item must equal the recipe's entry at this index. With A collected
    // and B arriving, position is 1: the recipe A, C is erased, A, B, C stays a candidate, and A,
    // B completes.
    const size_t position = m_Collected.size() - 1;
    for (size_t i = 0; i < m_Candidates.size();) {
        // Copied because both the erase below and Complete change the vector it comes from, and a
        // reference into it would not survive that.
        const Candidate candidate = m_Candidates[i];
        // A recipe shorter than the collection cannot hold the new item either.
        if (candidate.recipe->size() <= position || (*candidate.recipe)[position] != item.name) {
            // The erase moves the next candidate into slot i, so the index must not advance here
            // or that candidate would be skipped.
            m_Candidates.erase(m_Candidates.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The first candidate to match in full ends the search, so a recipe A, B finishes the
        // collection before A, B, C can be reached.
        if (candidate.recipe->size() == m_Collected.size()) {
            Complete(candidate);
            return;
        }
        ++i;
    }
    WVHGameUIBase* hud = HudOf(m_Owner);
    if (!m_Candidates.empty()) {
        if (hud) hud->MergeAutoFormBubble(m_Owner, CollectedNames());
        return;
    }
    // No recipe is left. The bubble gets the whole sequence, including the item that broke it, so
    // it must be told before the clear. The breaking item does not begin a new collection.
    if (hud) hud->FailAutoFormBubble(m_Owner, CollectedNames());
    m_Collected.clear();
}

void WVHPropLogicAutoformCompletor::Complete(const Candidate& candidate) {
    WVHControllerBase* controller = ControllerOf(m_Owner);
    const WVHItemInfo* result = controller ? controller->FindAutoformResult(CollectedNames()) : nullptr;
    // The candidate's recipe equals the collection, so its item is the answer when the
    // controller has none to give.
    if (!result) result = candidate.item;
    WriteGrantItem(result->name.name);
    m_Collected.clear();
    // The collection holds just the result for a moment, so that CollectedNames gives the bubble
    // the finished item instead of its ingredients.
    m_Collected.push_back(result->name);
    if (WVHGameUIBase* hud = HudOf(m_Owner)) hud->FinishAutoFormBubble(m_Owner, CollectedNames());
    m_Candidates.clear();
    m_Collected.clear();
    // Comes last, so that whatever the state change sets off finds the grant item written and the
    // collection empty.
    m_Owner->SetState(m_TargetState.name, false);
}

void WVHPropLogicAutoformCompletor::WriteGrantItem(const std::string& item) {
    const WVHPropInfo* info = m_Owner->GetPropInfo();
    if (!info) return;
    // The owner exposes its record as const, so the writable one is fetched from the prop table by
    // the same hash.
    if (WVHPropInfo* record = WVHPropData::Instance().FindByHash(info->name.hash)) record->grantItem = item;
}

std::vector<std::string> WVHPropLogicAutoformCompletor::CollectedNames() const {
    std::vector<std::string> names;
    names.reserve(m_Collected.size());
    for (const names::HashedName& name : m_Collected) names.push_back(name.name);
    return names;
}

// ---- Item provider ---------------------------------------------------------------------------------

WVHProp* WVHPropLogicPropItemProvider::GetTarget() const { return m_Target.GetAs<WVHProp>(); }

bool WVHPropLogicPropItemProvider::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    WVHLevelBase* level = m_Owner->GetLevel();
    WVHControllerBase* controller = ControllerOf(m_Owner);
    // Takes the raw parameter text, not the split m_Params, so the whole string counts as one
    // name. Without a controller the name is used unmapped.
    const std::string name = controller ? controller->ResolvePropName(params) : params;
    std::vector<WVHProp*> props;
    if (level) level->FindPropsByName(names::HashedName(name), props, false);
    if (props.empty()) {
        LOG_BADDATA << "Unable to find target prop " << name << " for provider activelogic";
        return false;
    }
    m_Target.Reset();
    for (WVHProp* prop : props) {
        WVHPropLogic* logic = prop->GetLogic();
        // The first match able to receive items is taken. A prop that has no logic at this moment
        // is passed over, so the collector's logic must exist before the provider is initialised.
        if (logic && logic->CanReceiveItems()) {
            m_Target = prop;
            break;
        }
    }
    if (!m_Target) {
        LOG_BADDATA << "Target prop " << name << " for provider can not receive items!";
        return false;
    }
    const WVHPropInfo* info = m_Owner->GetPropInfo();
    const std::string grant = info ? info->grantItem.name : std::string();
    // Resolved once and kept as a pointer; a later change to the kind's grant item does not alter
    // what this provider hands over.
    m_Item = info ? WVHItemData::Instance().FindByHash(info->grantItem.hash) : nullptr;
    if (!m_Item) {
        LOG_BADDATA << "Activator has grantitem " << grant << " which isn't a valid item.";
        return false;
    }
    return true;
}

bool WVHPropLogicPropItemProvider::OnActivationDone() {
    WVHProp* target = GetTarget();
    WVHPropLogic* logic = target ? target->GetLogic() : nullptr;
    // The target may refuse, for instance outside its accept state or when the item starts no
    // recipe; the flight is then not shown, but the activation still counts as handled.
    if (logic && logic->ReceiveItem(m_Item)) {
        if (WVHGameUIBase* hud = HudOf(m_Owner)) hud->FlyItemBetween(m_Owner, target, m_Item);
    }
    return true;
}

void WVHPropLogicPropItemProvider::OnOtherPropActivated(WVHProp* prop) {
    WVHProp* target = GetTarget();
    if (!target || !prop) return;
    // Another provider feeding the same target adds to the same recipe, so it must not break the
    // collection. A prop without a logic gives a null cast and is treated as unrelated.
    auto* other = dynamic_cast<WVHPropLogicPropItemProvider*>(prop->GetLogic());
    if (other && other->GetKeyword() == GetKeyword() && other->GetTarget() == target) return;
    if (WVHPropLogic* logic = target->GetLogic()) logic->ReceiveItem(nullptr);
}

}  // namespace wvh
