#pragma once
// The tables of the shop's trade: items, the items each service prop takes orders for,
// customer groups and their behaviour scripts, upgrades and their effects, and the prop
// menu. Each record starts with its Name (the table key).

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/data/data_table.h"
#include "wvh/data/field_reader.h"

namespace wvh {

// "infos/items.lua", global Items.
struct WVHItemInfo {
    names::HashedName name;
    std::string sprite;
    bool reject = false;
    names::HashedNameList autoForm;  // recipe: the base item, then the items added to it
    names::KeyedNameList autoReplace;
    int32_t scoreValue = 10;
    std::string finalSprite;
    names::HashedName provideOnOrder;
    int32_t autoFormBubbleOffsetX = 0;
    int32_t autoFormBubbleOffsetY = 0;
    names::HashedNameList sequenceHelper;

    const std::string& NameText() const { return name.name; }
};

class WVHItemData : public WVHDataTable<WVHItemData, WVHItemInfo> {
public:
    static constexpr const char* kFileName = "infos/items.lua";
    static constexpr const char* kGlobalName = "Items";

    // The first call also rebuilds the add-on list once more after loading.
    static WVHItemData& Instance();
    // Reads the file, then rebuilds the add-on list.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // The add-on list: items added in some recipe that start no recipe and have none of
    // their own, each once, in the order first met walking the recipes in table order.
    void RebuildDerivedList();
    // Whether this very record is in the add-on list.
    bool IsAddOnItem(const WVHItemInfo* item) const;
    const std::vector<const WVHItemInfo*>& GetAddOnItems() const { return m_AddOns; }

private:
    bool StartsSomeRecipe(int32_t hash) const;

    std::vector<const WVHItemInfo*> m_AddOns;  // records of this table, not owned
};

// "infos/serviceproporders.lua", global ServicePropOrders. The name is kept as text.
struct WVHServicePropOrderInfo {
    std::string name;
    int32_t maxItemsPerOrder = 4;
    names::IndexedNameList items;  // item[stage]: offered from that stage Index on

    const std::string& NameText() const { return name; }
};

class WVHServicePropOrderData : public WVHDataTable<WVHServicePropOrderData, WVHServicePropOrderInfo> {
public:
    static constexpr const char* kFileName = "infos/serviceproporders.lua";
    static constexpr const char* kGlobalName = "ServicePropOrders";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/customers.lua", global Customers. Customer groups keep copies of these records.
struct WVHCustomerGroupInfo {
    names::HashedName name;
    int32_t minSize = 1;
    int32_t maxSize = 1;
    names::HashedNameList likes;
    names::HashedNameList dislikes;
    names::HashedNameList produces;
    float waitCycle = 10.0f;  // seconds
    float workCycle = 10.0f;  // seconds
    names::HashedNameList actors;
    names::HashedNameList requests;
    names::HashedNameList requiresProp;
    names::IndexedNameList serviceProps;
    names::IndexedNameList logic;  // CustomerLogic name[weight]
    int32_t lowPatienceThreshold = 2;
    std::string icon;
    float tipScale = 1.0f;

    const std::string& NameText() const { return name.name; }
};

class WVHCustomerGroupData : public WVHDataTable<WVHCustomerGroupData, WVHCustomerGroupInfo> {
public:
    static constexpr const char* kFileName = "infos/customers.lua";
    static constexpr const char* kGlobalName = "Customers";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/customerlogic.lua", global CustomerLogic: an action set for each moment of a
// customer group's visit.
struct WVHCustomerLogicInfo {
    names::HashedName name;
    std::string onStart;
    std::string onStartTakeout;
    std::string onArrive;
    std::string onPresent;
    std::string onFullOrderDelivered;
    std::string onWorking;
    std::string onWorkDone;
    std::string onPay;
    std::string onFailure;
    std::string onComplete;
    std::string onServe;
    std::string onClean;
    std::string onCollect;

    const std::string& NameText() const { return name.name; }
};

class WVHCustomerLogicData : public WVHDataTable<WVHCustomerLogicData, WVHCustomerLogicInfo> {
public:
    static constexpr const char* kFileName = "infos/customerlogic.lua";
    static constexpr const char* kGlobalName = "CustomerLogic";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/upgrades.lua", global Upgrades.
struct WVHUpgradeInfo {
    names::HashedName name;
    int32_t availableFromIndex = 1;
    int32_t availableUntilIndex = 1;
    int32_t cost = 100;
    std::string upgradeDesc;
    std::string upgradeImage;
    names::KeyedNameList replaceProp;  // old[new]
    names::HashedNameList replaceUpgrade;
    names::KeyedNameList replaceDeco;  // old[new]
    names::HashedNameList hideProp;
    names::HashedNameList hideDeco;
    names::HashedName localEffect;
    names::HashedNameList globalEffect;
    names::HashedNameList showTagObjects;

    const std::string& NameText() const { return name.name; }
};

class WVHUpgradeData : public WVHDataTable<WVHUpgradeData, WVHUpgradeInfo> {
public:
    static constexpr const char* kFileName = "infos/upgrades.lua";
    static constexpr const char* kGlobalName = "Upgrades";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/upgradeeffects.lua", global UpgradeEffects.
struct WVHUpgradeEffectInfo {
    names::HashedName name;
    names::HashedNameList affectsWho;  // empty: every record of its kind
    names::HashedName affectsWhere;    // actors, customers or propstates
    names::HashedName affectsWhat;     // the key of the changed field
    std::string affectsHow;     // "add ...", "sub ..." or "scale ..."

    const std::string& NameText() const { return name.name; }
};

class WVHUpgradeEffectData : public WVHDataTable<WVHUpgradeEffectData, WVHUpgradeEffectInfo> {
public:
    static constexpr const char* kFileName = "infos/upgradeeffects.lua";
    static constexpr const char* kGlobalName = "UpgradeEffects";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/propmenu.lua", global PropMenu.
struct WVHPropMenuInfo {
    names::HashedName name;
    int32_t slot = 0;
    int32_t availableFromIndex = 0;
    int32_t availableUntilIndex = 0;
    names::KeyedNameList affectsProvides;
    std::vector<int> alsoAffectsSlots;
    names::KeyedNameList explicitAffectsOrders;

    const std::string& NameText() const { return name.name; }
};

class WVHPropMenuData : public WVHDataTable<WVHPropMenuData, WVHPropMenuInfo> {
public:
    static constexpr const char* kFileName = "infos/propmenu.lua";
    static constexpr const char* kGlobalName = "PropMenu";
    void LoadObject(const script::LuaRef& entry) override;
    // Appends, in table order, the entries with AvailableFromIndex <= index <= AvailableUntilIndex.
    void CollectForLevel(int32_t index, std::vector<const WVHPropMenuInfo*>& out) const;
};

// The first Customers entry, in table order, whose Likes list holds the item; null when none.
const WVHCustomerGroupInfo* FindCustomerGroupLikingItem(const names::HashedName& item);

}  // namespace wvh
