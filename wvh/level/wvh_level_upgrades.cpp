// Bought upgrades and the objects they swap: props re-initialised as a better kind,
// decorations replaced through the object factory, held-back objects brought into the scene,
// the pick-up props shown or hidden for the shop, and the stage's own actors put back on
// their waypoints between the phases of a level.
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/log/logger.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The shine every object that comes in or changes kind gets, played once.
constexpr const char* kShineEffect = "fx_shine";
constexpr const char* kPickupState = "prop_pickup";
// The old name of an entry that brings held-back objects in instead of replacing a kind.
constexpr const char* kBringInName = "new";

void PlayShine(const WVHObj& object) {
    vfx::VFXSystem::Instance().Play(kShineEffect, object.GetPosition(), -1.0f, false);
}

bool IsBringIn(const names::HashedName& oldName) { return oldName.hash == names::HashedNameKey(kBringInName); }

// The kind an entry old[new] looks for: new when it brings objects in, else old.
names::HashedName EntryKey(const names::KeyedName& entry) { return IsBringIn(entry.name) ? names::HashedName(entry.key) : entry.name; }

// The last entry of the list whose data name has the hash, or none.
WVHObj* FindLastByName(const WVHLevelBase::ObjectList& list, int32_t hash) {
    for (size_t i = list.Count(); i > 0; --i) {
        WVHObj* object = list.At(i - 1);
        if (names::HashedNameKey(object->GetDataName()) == hash) return object;
    }
    return nullptr;
}

}  // namespace

void WVHLevel::ApplyUpgrade(const WVHUpgradeInfo& upgrade) {
    WVHController* controller = WVHController::Of(this);
    for (const names::KeyedName& entry : upgrade.replaceProp) {
        std::vector<WVHProp*> props;
        FindPropsByName(EntryKey(entry), props, true);
        for (WVHProp* prop : props) prop->SetGlow(false, 0.0f);
        if (entry.key.empty()) continue;
        ReplaceObject(entry.name, names::HashedName(entry.key));
        // Objects brought in keep their own kind: there is no kind to rename.
        if (controller && !IsBringIn(entry.name)) controller->RecordPropRename(entry.name.name, entry.key);
    }
    for (const names::KeyedName& entry : upgrade.replaceDeco) {
        std::vector<WVHDeco*> decos;
        FindDecosByName(EntryKey(entry), decos);
        for (WVHDeco* deco : decos) deco->SetGlow(false, 0.0f);
        if (!entry.key.empty()) ReplaceObject(entry.name, names::HashedName(entry.key));
    }
    if (GetHUD()) GetHUD()->RemoveUpgradeTags(upgrade);
}

void WVHLevel::ReplaceObject(const names::HashedName& oldName, const names::HashedName& newName) {
    if (IsBringIn(oldName)) {
        // From the back, so the objects come in in the reverse of their load order.
        while (WVHObj* object = FindLastByName(m_HiddenObjects, newName.hash)) {
            object->SetVisible(true);
            // Already in the scene (a preview borrowed it), it only takes over the ownership.
            m_HiddenObjects.MoveTo(object, m_Objects);
            PlayShine(*object);
            // A walked hidden list only queues the removal: stop rather than find it again.
            if (m_HiddenObjects.IsIterating()) break;
        }
        return;
    }

    std::vector<WVHProp*> props;
    FindPropsByName(oldName, props, false);
    for (WVHProp* prop : props) {
        prop->Init(newName.name);
        PlayShine(*prop);
    }

    std::vector<WVHDeco*> decos;
    FindDecosByName(oldName, decos);
    for (WVHDeco* old : decos) {
        std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("deco", this, newName.name);
        if (!made) {
            LOG_ERROR << "Failed to create replacement deco " << newName.name << " for old deco " << oldName.name;
            return;
        }
        old->CopyPlacementTo(*made);
        OnObjectRemoved(old);
        // While the list is walked the removal waits, and the deletion with it.
        m_Objects.Remove(old);
        WVHObj* placed = made.get();
        m_Objects.Add(std::move(made));
        placed->Init(newName.name);
        PlayShine(*placed);
    }
}

void WVHLevel::RevealObject(const std::string& name) {
    WVHObj* object = FindLastByName(m_HiddenObjects, names::HashedNameKey(name));
    if (!object) return;
    m_HiddenObjects.MoveTo(object, m_Objects);
    if (object->IsProp())
        if (auto* prop = dynamic_cast<WVHProp*>(object)) prop->ComputeSortOffset();
}

void WVHLevel::SetPickupPropsVisible(bool visible) {
    std::vector<WVHProp*> props;
    FindPropsWithState(names::HashedName(kPickupState), props);
    for (WVHProp* prop : props) prop->SetVisible(visible);
}

int32_t WVHLevel::ResetActors(bool place) {
    static const names::IndexedNameList kNoActors;
    const names::IndexedNameList& actors = m_Stage ? m_Stage->actors : kNoActors;

    const bool lockedByCaller = m_Objects.IsIterating();
    m_Objects.BeginWalk();
    for (size_t i = 0; i < m_Objects.Count(); ++i) {
        WVHObj* object = m_Objects.At(i);
        if (object->IsActor() && !actors.Find(names::HashedName(object->GetDataName()))) m_Objects.Remove(object);
    }
    if (!lockedByCaller) m_Objects.Flush();

    const WVHWPList& basic = m_Waypoints[WVHWPBase::kBasic];
    for (const names::IndexedName& entry : actors) {
        const WVHWPBase* waypoint = nullptr;
        for (size_t i = basic.size(); i > 0 && !waypoint; --i)
            if (basic[i - 1]->GetNumber() == entry.index) waypoint = basic[i - 1].get();
        if (!waypoint) {
            LOG_BADDATA << "Basic waypoint / actor pair is invalid because waypoint doesn't exist: "
                        << entry.ToString();
            continue;
        }

        WVHActor* actor = nullptr;
        for (size_t i = m_Objects.Count(); i > 0 && !actor; --i) {
            WVHObj* object = m_Objects.At(i - 1);
            if (object->IsActor() && names::HashedNameKey(object->GetDataName()) == entry.name.hash)
                actor = dynamic_cast<WVHActor*>(object);
        }
        if (actor) {
            actor->SetState("");
            actor->ClearActions();
            actor->SetWalkSpeedFactor(1.0f);
            actor->PlayAnimation(actor->GetIdleAnimation(), true, true);
            if (place) actor->SetTilePosition(waypoint->GetTileX(), waypoint->GetTileY());
            continue;
        }
        std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("ACTOR", this, entry.name.name);
        if (!made) continue;
        made->SetTilePosition(waypoint->GetTileX(), waypoint->GetTileY());
        m_Objects.Add(std::move(made));
    }
    return static_cast<int32_t>(actors.size());
}

}  // namespace wvh
