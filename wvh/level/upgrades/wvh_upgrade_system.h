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
#include "wvh/objects/neighbours/wvh_upgrade_system_base.h"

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
    virtual const WVHUpgradeInfo* FindUpgradeFor(WVHObj* object, int32_t stageIndex);
    virtual void ApplyToCustomerGroup(WVHCustomerGroup* group);
    void ApplyToPropState(WVHPropStateInfo& state) override;
    void ApplyToActor(WVHActor* actor) override;
    // The prop's local effect (name1, name2, ... up to the first gap) on the group.
    virtual void ApplyLocalCustomerEffects(WVHCustomerGroup* group, WVHProp* prop);
    // Switches on the effects name1, name2, ... up to the first gap, or off every active
    // effect whose name begins with the name.
    virtual void SetEffectGroup(const std::string& name, bool enable);
    virtual void ClearActiveEffects();
    void RevertActorEffect(const std::string& effect, WVHActor* actor) override;
    void ApplyActorEffect(const std::string& effect, WVHActor* actor) override;
    virtual void ApplyActorEffect(const WVHUpgradeEffectInfo* effect, WVHActor* actor, bool invert);
    virtual void ApplyCustomerEffect(const WVHUpgradeEffectInfo* effect, WVHCustomerGroup* group);
    virtual void ApplyPropStateEffect(const WVHUpgradeEffectInfo* effect, WVHPropStateInfo& state);
    // The active effects, in order, for that target kind ("actors", "customers", "propstates")
    // whose AffectsWho is empty or names the target.
    virtual void CollectEffects(std::vector<const WVHUpgradeEffectInfo*>& out, const HashedName& where,
                                const HashedName& who);
    virtual void ProcessEffect(float& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(std::string& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(int32_t& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(KeyedName& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(IndexedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(KeyedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(HashedNameList& field, const std::string& expression, bool invert);
    virtual void ProcessEffect(HashedName& field, const std::string& expression, bool invert);

    // ---- Other operations ----
    // How many Upgrades entries the current profile bought.
    int32_t CountOwnedUpgrades() const;
    const std::vector<const WVHUpgradeEffectInfo*>& GetActiveEffects() const { return m_ActiveEffects; }

protected:
    std::vector<const WVHUpgradeEffectInfo*> m_ActiveEffects;  // entries of the table, not owned
};

}  // namespace wvh
