// The upgrade system's bookkeeping: which upgrades a stage offers and which object they
// replace, the active effect list, and which targets the active effects reach. The
// expressions and the fields they edit are in wvh_upgrade_effects.cpp.

#include "wvh/level/upgrades/wvh_upgrade_system.h"

#include <algorithm>

#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The comparison is case-sensitive: "oven" matches "oven1" and "oven12" but not "Oven1".
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The UpgradeEffects entries name1, name2, ... in that order, up to the first missing number.
template <typename Fn>
void ForEachNumberedEffect(const std::string& name, Fn fn) {
    const WVHUpgradeEffectData& table = WVHUpgradeEffectData::Instance();
    // Numbering starts at 1 and has no upper limit; the gap ends it. With x1, x2 and x4 in the
    // table, fn gets x1 and x2, and x4 is never reached.
    for (int32_t k = 1;; ++k) {
        const WVHUpgradeEffectInfo* effect = table.FindByName(name + std::to_string(k));
        if (!effect) return;
        fn(effect);
    }
}

// The first entry that replaces an object of that kind: old[...] by the kind's name (case
// ignored) or new[kind] for an object the upgrade adds, the kind spelt exactly.
bool Replaces(const names::KeyedNameList& entries, const names::HashedName& kind) {
    static const int32_t kNewHash = names::HashedNameKey("new");
    for (const names::KeyedName& entry : entries) {
        if (entry.name.IsEmpty()) continue;
        // The hash carries the case-blind match, so the entry's key, the replacement kind, plays
        // no part here.
        if (entry.name.hash == kind.hash) return true;
        // For new[Stove] the name is "new" and the key is "Stove", so the key is what has to equal
        // the kind. Being a plain string comparison, it fails for "stove".
        if (entry.name.hash == kNewHash && entry.key == kind.name) return true;
    }
    return false;
}

// The Name of the object's Props or Decos entry; empty for anything else.
names::HashedName ObjectKind(WVHObj* object, bool& isProp) {
    // Set before the early returns, so the caller reads a defined value even when no kind is
    // found.
    isProp = false;
    if (!object) return names::HashedName();
    if (object->IsProp()) {
        const auto* prop = dynamic_cast<const WVHProp*>(object);
        if (!prop || !prop->GetPropInfo()) return names::HashedName();
        // Turned on only once the record is known to exist; the caller uses it to choose between
        // the two replace lists.
        isProp = true;
        return prop->GetPropInfo()->name;
    }
    if (object->IsDeco()) {
        const auto* deco = dynamic_cast<const WVHDeco*>(object);
        if (!deco || !deco->GetDecoInfo()) return names::HashedName();
        return deco->GetDecoInfo()->name;
    }
    return names::HashedName();
}

// Null while no profile is current, so callers test the result before use.
const WVHProfile* CurrentProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

}  // namespace

WVHUpgradeSystem& WVHUpgradeSystem::Instance() {
    // Allocated once and never deleted, so the reference stays usable while other static objects
    // are destroyed at exit.
    static WVHUpgradeSystem& system = *new WVHUpgradeSystem();
    // An instance that is already installed in the base is kept; this one fills the slot only when
    // it is empty.
    if (!WVHUpgradeSystemBase::Instance()) WVHUpgradeSystemBase::SetInstance(&system);
    return system;
}

// ---- Upgrades of a stage ----------------------------------------------------------------------

void WVHUpgradeSystem::GetAvailableUpgrades(int32_t stageIndex, std::vector<const WVHUpgradeInfo*>& out,
                                            bool excludeOwned) {
    out.clear();
    // A null profile switches the ownership filter off. That happens when the caller wants owned
    // upgrades too, and also when no profile is current.
    const WVHProfile* profile = excludeOwned ? CurrentProfile() : nullptr;
    WVHUpgradeData::Instance().ForEach([&](const WVHUpgradeInfo& upgrade) {
        // Both ends are inclusive: a range of 3 to 5 offers the upgrade at stages 3, 4 and 5.
        if (stageIndex < upgrade.availableFromIndex || stageIndex > upgrade.availableUntilIndex) return;
        if (profile && profile->HasUpgrade(upgrade.name.name)) return;
        out.push_back(&upgrade);
    });
}

const WVHUpgradeInfo* WVHUpgradeSystem::FindUpgradeFor(WVHObj* object, int32_t stageIndex) {
    bool isProp = false;
    const names::HashedName kind = ObjectKind(object, isProp);
    if (kind.IsEmpty()) return nullptr;
    std::vector<const WVHUpgradeInfo*> upgrades;
    GetAvailableUpgrades(stageIndex, upgrades, true);
    for (const WVHUpgradeInfo* upgrade : upgrades) {
        // Props and decorations are matched against separate lists, so a decoration sharing a
        // prop's name does not pick up the prop's upgrade. Table order decides when several
        // upgrades fit.
        if (Replaces(isProp ? upgrade->replaceProp : upgrade->replaceDeco, kind)) return upgrade;
    }
    return nullptr;
}

int32_t WVHUpgradeSystem::CountOwnedUpgrades() const {
    const WVHProfile* profile = CurrentProfile();
    if (!profile) return 0;
    int32_t owned = 0;
    // Walks the table rather than the profile, so a purchase whose name has no Upgrades entry is
    // not counted.
    WVHUpgradeData::Instance().ForEach([&](const WVHUpgradeInfo& upgrade) {
        if (profile->HasUpgrade(upgrade.name.name)) ++owned;
    });
    return owned;
}

// ---- Active effects ---------------------------------------------------------------------------

void WVHUpgradeSystem::SetEffectGroup(const std::string& name, bool enable) {
    auto inGroup = [&name](const WVHUpgradeEffectInfo* effect) { return StartsWith(effect->name.name, name); };
    // One active effect with the prefix marks the whole group as on. Enabling it again therefore
    // adds nothing, and its effects are not applied twice over.
    const bool active = std::any_of(m_ActiveEffects.begin(), m_ActiveEffects.end(), inGroup);
    if (active) {
        // The remaining effects keep their relative order. Targets edited earlier are not touched
        // here; only later collections see the change.
        if (!enable) std::erase_if(m_ActiveEffects, inGroup);
        return;
    }
    if (!enable) return;
    ForEachNumberedEffect(name, [this](const WVHUpgradeEffectInfo* effect) { m_ActiveEffects.push_back(effect); });
}

void WVHUpgradeSystem::ClearActiveEffects() { m_ActiveEffects.clear(); }

void WVHUpgradeSystem::CollectEffects(std::vector<const WVHUpgradeEffectInfo*>& out, const names::HashedName& where,
                                      const names::HashedName& who) {
    out.clear();
    // List order is kept because results depend on it: on a field of 3, "add 2" then "scale 2"
    // gives 10, the reverse gives 8.
    for (const WVHUpgradeEffectInfo* effect : m_ActiveEffects) {
        if (effect->affectsWhere.hash != where.hash) continue;
        // An empty AffectsWho means every target of that kind, so the name is checked only when
        // the list has entries.
        if (!effect->affectsWho.empty() && !effect->affectsWho.Contains(who)) continue;
        out.push_back(effect);
    }
}

// ---- Targets ----------------------------------------------------------------------------------

void WVHUpgradeSystem::ApplyToActor(WVHActor* actor) {
    if (!actor) return;
    static const names::HashedName kWhere("actors");
    std::vector<const WVHUpgradeEffectInfo*> effects;
    CollectEffects(effects, kWhere, actor->GetInfo().name);
    // The false asks for the plain expression, not the inverted one. Nothing here records that an
    // actor was already handled, so each call applies the effects again.
    for (const WVHUpgradeEffectInfo* effect : effects) ApplyActorEffect(effect, actor, false);
}

void WVHUpgradeSystem::ApplyToCustomerGroup(WVHCustomerGroup* group) {
    if (!group) return;
    static const names::HashedName kWhere("customers");
    std::vector<const WVHUpgradeEffectInfo*> effects;
    CollectEffects(effects, kWhere, group->GetInfo().name);
    for (const WVHUpgradeEffectInfo* effect : effects) ApplyCustomerEffect(effect, group);
}

void WVHUpgradeSystem::ApplyToPropState(WVHPropStateInfo& state) {
    static const names::HashedName kWhere("propstates");
    std::vector<const WVHUpgradeEffectInfo*> effects;
    CollectEffects(effects, kWhere, state.name);
    for (const WVHUpgradeEffectInfo* effect : effects) ApplyPropStateEffect(effect, state);
}

// Reads the numbered effects straight from the table, so they work without being in the active
// list, and neither AffectsWhere nor AffectsWho is checked here.
void WVHUpgradeSystem::ApplyLocalCustomerEffects(WVHCustomerGroup* group, WVHProp* prop) {
    if (!group || !prop || prop->GetLocalEffect().empty()) return;
    ForEachNumberedEffect(prop->GetLocalEffect(),
                          [this, group](const WVHUpgradeEffectInfo* effect) { ApplyCustomerEffect(effect, group); });
}

}  // namespace wvh
