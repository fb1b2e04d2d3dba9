// The prop-menu choices: which of the two props sharing a slot stands in the shop. A choice
// is stored in the profile and applied again whenever the stage loads; its consequences go
// into the name maps (granted and provided items, prop aliases). Slots still open show a gift
// box where their held-back prop will stand.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/control/wvh_name_map.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr const char* kGiftBoxName = "wvh_gift_box";

WVHProp* AsProp(WVHObj* object) { return object->IsProp() ? dynamic_cast<WVHProp*>(object) : nullptr; }

// The first prop of the list whose slot (its own, else its kind's) is the slot; none if none.
WVHProp* FirstPropInSlot(const WVHLevelBase::ObjectList& list, int32_t slot) {
    for (WVHObj* object : list)
        if (WVHProp* prop = AsProp(object); prop && prop->GetSlot() == slot) return prop;
    return nullptr;
}

// The first gift box of the list marking the slot; none if none. Only a box is taken: a slot
// that another choice already filled has its real prop in the scene, and that prop stays.
WVHProp* FirstGiftBoxInSlot(const WVHLevelBase::ObjectList& list, int32_t slot) {
    const int32_t box = names::HashedNameKey(kGiftBoxName);
    for (WVHObj* object : list)
        if (WVHProp* prop = AsProp(object);
            prop && prop->GetSlot() == slot && names::HashedNameKey(prop->GetDataName()) == box)
            return prop;
    return nullptr;
}

// The first PropMenu entry, in table order, of the slot; none if none.
const WVHPropMenuInfo* FindMenuEntry(int32_t slot) {
    const WVHPropMenuInfo* found = nullptr;
    WVHPropMenuData::Instance().ForEach([&](const WVHPropMenuInfo& entry) {
        if (!found && entry.slot == slot) found = &entry;
    });
    return found;
}

// The Props entry a kind was renamed to by an upgrade (followed once), the kind itself when it
// was not renamed; none when the renamed kind has no Props entry.
const WVHPropInfo* FollowRename(const namemap::NameMap& renames, const WVHPropInfo* kind) {
    const std::string* renamed = namemap::Find(renames, kind->NameText());
    if (!renamed) return kind;
    return WVHPropData::Instance().FindByName(*renamed);
}

}  // namespace

void WVHController::LoadPropMenuChoices() {
    m_PendingMenuEntries.clear();
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage) return;
    WVHPropMenuData::Instance().CollectForLevel(stage->index, m_PendingMenuEntries);

    if (const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) {
        std::map<int32_t, std::string> choices;
        profile->CopyMenuChoices(stage->index, choices);
        for (const auto& [slot, prop] : choices) ApplyPropMenuChoice(slot, prop);
    }

    // One box per held-back prop of an open slot, standing where that prop will stand.
    for (const WVHPropMenuInfo* entry : m_PendingMenuEntries) {
        for (WVHObj* object : m_Level->GetHiddenObjects()) {
            WVHProp* held = AsProp(object);
            if (!held || held->GetSlot() != entry->slot) continue;
            std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("PROP", m_Level, kGiftBoxName);
            WVHProp* box = made ? AsProp(made.get()) : nullptr;
            if (!box) {
                LOG_ERROR << "Failed to create gift box prop!";
                continue;
            }
            box->SetTilePosition(held->GetTileX(), held->GetTileY());
            box->SetXOffset(held->GetXOffset());
            box->SetSlot(entry->slot);
            m_Level->AddObject(std::move(made));
        }
    }
}

void WVHController::ChoosePropMenuOption(int32_t slot, bool first) {
    const WVHPropData::SlotPair pair = WVHPropData::Instance().GetSlot(slot);
    if (!pair.first || !pair.second) return;
    ApplyPropMenuChoice(slot, first ? pair.first->NameText() : pair.second->NameText());
}

void WVHController::ApplyPropMenuChoice(int32_t slot, const std::string& propName) {
    const WVHPropData::SlotPair pair = WVHPropData::Instance().GetSlot(slot);
    const WVHPropInfo* first = pair.first;
    const WVHPropInfo* second = pair.second;
    if (!first || !second) return;
    std::string chosen = propName;

    // A kind an upgrade replaced is followed to its replacement, and the choice with it.
    for (const WVHPropInfo** kind : {&first, &second}) {
        const bool chose = names::HashedNameKey(chosen) == (*kind)->name.hash;
        *kind = FollowRename(m_PropNameMap, *kind);
        // A rename to a kind the Props table lacks leaves nothing to put in the shop.
        if (!*kind) return;
        if (chose) chosen = (*kind)->NameText();
    }

    const WVHPropMenuInfo* entry = FindMenuEntry(slot);
    if (!entry) return;
    const bool chosenFirst = names::HashedNameKey(chosen) == first->name.hash;

    if (WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) profile->SetMenuChoice(slot, propName);

    if (m_Level) {
        auto pending = m_PendingMenuEntries.begin();
        while (pending != m_PendingMenuEntries.end() && (*pending)->slot != slot) ++pending;
        if (pending != m_PendingMenuEntries.end()) {
            m_PendingMenuEntries.erase(pending);
            // The prop lets the level forget it when it is deleted.
            if (WVHProp* box = FirstGiftBoxInSlot(m_Level->GetObjects(), slot)) m_Level->GetObjects().Remove(box);
            if (WVHProp* held = FirstPropInSlot(m_Level->GetHiddenObjects(), slot)) {
                m_Level->GetHiddenObjects().MoveTo(held, m_Level->GetObjects());
            }
        } else if (WVHProp* held = FirstPropInSlot(m_Level->GetHiddenObjects(), slot)) {
            m_Level->RevealObject(held->GetDataName());
        }
    }

    const WVHPropInfo* from = chosenFirst ? second : first;
    const WVHPropInfo* to = chosenFirst ? first : second;
    RecordGrantedItemSwap(from->grantItem, to->grantItem);
    RecordPropAlias(from->NameText(), to->NameText());
    if (m_Level) m_Level->ReplaceObject(from->name, to->name);

    // The slots that follow this one take the same side.
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    for (int32_t other : entry->alsoAffectsSlots) {
        const WVHPropData::SlotPair affected = WVHPropData::Instance().GetSlot(other);
        const WVHPropInfo* r = affected.first;
        const WVHPropInfo* w = affected.second;
        if (!r || !w) continue;
        if (stage && (stage->hideProps.Contains(r->name) || stage->hideProps.Contains(w->name))) continue;
        const std::string e = ResolvePropName(r->NameText());
        const std::string f = ResolvePropName(w->NameText());
        if (m_Level) {
            m_Level->RevealObject(e);
            m_Level->RevealObject(f);
        }
        const WVHPropInfo* source = chosenFirst ? w : r;
        const WVHPropInfo* target = chosenFirst ? r : w;
        RecordGrantedItemSwap(source->grantItem, target->grantItem);
        RecordPropAlias(source->NameText(), target->NameText());
        if (m_Level) m_Level->ReplaceObject(names::HashedName(chosenFirst ? f : e), names::HashedName(chosenFirst ? e : f));
    }

    // Pairs name[key]: the first prop's side is name, the second's key.
    for (const names::KeyedName& provides : entry->affectsProvides) {
        const std::string& named = provides.name.name;
        RecordProvidedItem(chosenFirst ? provides.key : named, chosenFirst ? named : provides.key);
    }
    for (const names::KeyedName& orders : entry->explicitAffectsOrders) {
        const names::HashedName keyed(orders.key);
        RecordGrantedItemSwap(chosenFirst ? keyed : orders.name, chosenFirst ? orders.name : keyed);
    }
}

WVHProp* WVHController::GetPendingMenuProp() const {
    if (m_PendingMenuEntries.empty() || !m_Level) return nullptr;
    std::vector<WVHProp*> props;
    m_Level->GetPropsInSlot(m_PendingMenuEntries.front()->slot, props);
    return props.empty() ? nullptr : props.front();
}

void WVHController::CollectPropMenuEntriesForRegion(int32_t stageIndex,
                                                    std::vector<const WVHPropMenuInfo*>& out) const {
    const WVHMapRegionInfo* region = FindMapRegion(stageIndex);
    if (!region) return;
    WVHPropMenuData::Instance().ForEach([&](const WVHPropMenuInfo& entry) {
        if (entry.availableFromIndex >= region->firstLevelID && entry.availableUntilIndex <= region->lastLevelID)
            out.push_back(&entry);
    });
}

}  // namespace wvh
