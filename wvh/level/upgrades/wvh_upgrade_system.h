#pragma once
// wvh::WVHUpgradeSystem: the process-wide service behind the shop's upgrades. It lists the
// upgrades available at a stage, finds the upgrade that can replace a clicked prop or
// decoration, keeps the upgrade effects active in the current level and applies them to the
// record copies that actors, customer groups and prop states make of their table entries. An
// effect edits one field through a small expression: "add x", "sub x", "scale x" or a plain
// value that is set.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"

namespace wvh {

class WVHCustomerGroup;
class WVHObj;
class WVHProp;
struct WVHUpgradeEffectInfo;
struct WVHUpgradeInfo;

class WVHUpgradeSystem : public WVHUpgradeSystemBase {
public:
    // What an effect expression does to its field.
    enum class Operation { kSet, kAdd, kSubtract, kMultiply, kDivide };
    struct Expression {
        Operation operation = Operation::kSet;
        std::string value;  // the number or name the operation uses; the whole text for kSet
    };

    WVHUpgradeSystem() = default;
    ~WVHUpgradeSystem() override = default;

    // The process's system, made and installed as the objects layer's on first use.
    static WVHUpgradeSystem& Instance();

    // Reads "add ", "sub " and "scale " (exact, case-sensitive); invert swaps add and
    // subtract, multiply and divide.
    static Expression ParseEffectExpression(const std::string& text, bool invert);

    // ---- Virtual operations in slot order ----
    // Upgrades whose availability range holds the stage index, in table order; with
    // excludeOwned those the current profile bought are left out.
    virtual void GetAvailableUpgrades(int32_t stageIndex, std::vector<const WVHUpgradeInfo*>& out,
                                      bool excludeOwned);
    // The first unbought upgrade offered at the stage whose ReplaceProp (for a prop) or
    // ReplaceDeco (for a decoration) names the object's kind (case ignored), or holds
    // new[kind] with the kind spelt exactly; none for other objects.
    virtual const WVHUpgradeInfo* FindUpgradeFor(WVHObj* object, int32_t stageIndex);
    // The active effects for the target's record name, in order, on the target's own copy.
    virtual void ApplyToCustomerGroup(WVHCustomerGroup* group);
    void ApplyToPropState(WVHPropStateInfo& state) override;
    void ApplyToActor(WVHActor* actor) override;
    // The prop's local effect (name1, name2, ... up to the first gap) on the group.
    virtual void ApplyLocalCustomerEffects(WVHCustomerGroup* group, WVHProp* prop);
    // Switches on the effects name1, name2, ... up to the first gap, or off every active
    // effect whose name begins with the name.
    virtual void SetEffectGroup(const std::string& name, bool enable);
    virtual void ClearActiveEffects();
    // One UpgradeEffects entry by name (case ignored) on the actor, undone with the inverted
    // expression; an unknown name does nothing.
    void RevertActorEffect(const std::string& effect, WVHActor* actor) override;
    void ApplyActorEffect(const std::string& effect, WVHActor* actor) override;
    // The field the effect's AffectsWhat names on the target's copy; a field the target does
    // not have is logged (not when reverting) and nothing changes.
    virtual void ApplyActorEffect(const WVHUpgradeEffectInfo* effect, WVHActor* actor, bool invert);
    virtual void ApplyCustomerEffect(const WVHUpgradeEffectInfo* effect, WVHCustomerGroup* group);
    virtual void ApplyPropStateEffect(const WVHUpgradeEffectInfo* effect, WVHPropStateInfo& state);
    // The active effects, in order, for that target kind ("actors", "customers", "propstates")
    // whose AffectsWho is empty or names the target.
    virtual void CollectEffects(std::vector<const WVHUpgradeEffectInfo*>& out, const names::HashedName& where,
                                const names::HashedName& who);
    // Numbers: add and subtract read the value as atof does (truncated for an int), a set reads
    // the whole text (atof, atoi); a scale whose factor is no number, or an inverted scale by 0,
    // leaves the field and logs. Texts and names take only a set; name lists add a name once,
    // subtract its first entry and re-parse on a set. Unsupported operations log and change
    // nothing.
    virtual void ProcessEffect(float& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(std::string& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(int32_t& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(names::KeyedName& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(names::IndexedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(names::KeyedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(names::HashedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(names::HashedName& field, const std::string& expression, bool invert);

    // ---- Other operations ----
    // How many Upgrades entries the current profile bought.
    int32_t CountOwnedUpgrades() const;
    const std::vector<const WVHUpgradeEffectInfo*>& GetActiveEffects() const { return m_ActiveEffects; }

protected:
    std::vector<const WVHUpgradeEffectInfo*> m_ActiveEffects;  // entries of the table, not owned
};

}  // namespace wvh
