/*
 * Reads the trade tables from Lua into records and answers a few questions about them. Each
 * LoadObject fills one record from one entry and passes it to FileRecord; a missing field takes
 * the fallback written beside its key. Items need a second pass: once all are filed,
 * RebuildDerivedList works out which ones serve purely as additions in recipes, and IsAddOnItem
 * looks in that list. The list holds plain pointers to the table's records, so it has to be
 * rebuilt whenever the records change.
 */
#include "wvh/data/service_tables.h"

#include <algorithm>
#include <memory>

namespace wvh {

// ---- Items ------------------------------------------------------------------------------------

WVHItemData& WVHItemData::Instance() {
    // Marks the one extra rebuild as done for the whole process. It is set before the rebuild
    // runs, so a call of Instance from within the rebuild would get the table back instead of
    // starting another one.
    static bool rebuilt = false;
    WVHItemData& table = TableInstance<WVHItemData>();
    if (!rebuilt) {
        rebuilt = true;
        table.RebuildDerivedList();
    }
    return table;
}

void WVHItemData::Load() {
    LoadTable(kFileName, kGlobalName);
    // This has to wait for the whole file: a recipe may name an item that stands further down, and
    // whether an item starts a recipe is known only once every recipe is filed.
    RebuildDerivedList();
}

void WVHItemData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHItemInfo>();
    info->name = read.Name("Name");
    info->sprite = read.String("Sprite");
    info->reject = read.Bool("Reject", false);
    info->autoForm = read.NameList("AutoForm");
    info->autoReplace = read.KeyedList("AutoReplace");
    info->scoreValue = read.Int("ScoreValue", 10);
    info->finalSprite = read.String("FinalSprite");
    info->provideOnOrder = read.Name("ProvideOnOrder");
    info->autoFormBubbleOffsetX = read.Int("AutoFormBubbleOffsetX", 0);
    info->autoFormBubbleOffsetY = read.Int("AutoFormBubbleOffsetY", 0);
    info->sequenceHelper = read.NameList("SequenceHelper");
    FileRecord(std::move(info));
}

bool WVHItemData::StartsSomeRecipe(int32_t hash) const {
    // Checks every recipe for this item as its base, the first name in AutoForm. The empty test
    // comes first because front() on an empty list is undefined.
    for (const auto item : m_records) {
        if (!item.value->autoForm.empty() && item.value->autoForm.front().hash == hash) return true;
    }
    return false;
}

void WVHItemData::RebuildDerivedList() {
    // Old pointers go first, so a repeated rebuild neither doubles entries nor keeps pointers from
    // an earlier load. For example, latte made of cup and milk, then mocha made of latte, cocoa
    // and milk, gives milk, cocoa: the second milk is already listed, and cup and latte stand only
    // in first place.
    m_AddOns.clear();
    for (const auto item : m_records) {
        const names::HashedNameList& recipe = item.value->autoForm;
        // Starts at 1 to pass over the base item; an empty recipe or one with only a base adds
        // nothing.
        for (size_t i = 1; i < recipe.size(); ++i) {
            const WVHItemInfo* added = FindByHash(recipe[i].hash);
            // Left out are names without a record, items that are the base of some recipe, and
            // items that are made by a recipe themselves.
            if (!added || StartsSomeRecipe(added->name.hash) || !added->autoForm.empty()) continue;
            if (std::find(m_AddOns.begin(), m_AddOns.end(), added) == m_AddOns.end()) m_AddOns.push_back(added);
        }
    }
}

bool WVHItemData::IsAddOnItem(const WVHItemInfo* item) const {
    // Compares addresses, not names, so a copy of a listed item's record answers false, as does
    // null.
    return item && std::find(m_AddOns.begin(), m_AddOns.end(), item) != m_AddOns.end();
}

// ---- ServicePropOrders ------------------------------------------------------------------------

void WVHServicePropOrderData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHServicePropOrderInfo>();
    // Read as plain text, not as a hashed name like the other tables' Name, to match the record's
    // std::string field.
    info->name = read.String("Name");
    info->maxItemsPerOrder = read.Int("MaxItemsPerOrder", 4);
    info->items = read.IndexedList("Items");
    FileRecord(std::move(info));
}

// ---- Customers --------------------------------------------------------------------------------

void WVHCustomerGroupData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHCustomerGroupInfo>();
    info->name = read.Name("Name");
    // MinSize and MaxSize are taken as they stand; nothing here checks that the minimum is not
    // above the maximum, so the data has to keep that order.
    info->minSize = read.Int("MinSize", 1);
    info->maxSize = read.Int("MaxSize", 1);
    info->likes = read.NameList("Likes");
    info->dislikes = read.NameList("Dislikes");
    info->produces = read.NameList("Produces");
    info->waitCycle = read.Float("WaitCycle", 10.0f);
    info->workCycle = read.Float("WorkCycle", 10.0f);
    info->actors = read.NameList("Actors");
    info->requests = read.NameList("Requests");
    info->requiresProp = read.NameList("RequiresProp");
    info->serviceProps = read.IndexedList("ServiceProps");
    info->logic = read.IndexedList("Logic");
    info->lowPatienceThreshold = read.Int("LowPatienceThreshold", 2);
    info->icon = read.String("Icon");
    info->tipScale = read.Float("TipScale", 1.0f);
    FileRecord(std::move(info));
}

// ---- CustomerLogic ----------------------------------------------------------------------------

void WVHCustomerLogicData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHCustomerLogicInfo>();
    info->name = read.Name("Name");
    info->onStart = read.String("OnStart");
    info->onStartTakeout = read.String("OnStartTakeout");
    info->onArrive = read.String("OnArrive");
    info->onPresent = read.String("OnPresent");
    info->onFullOrderDelivered = read.String("OnFullOrderDelivered");
    info->onWorking = read.String("OnWorking");
    info->onWorkDone = read.String("OnWorkDone");
    info->onPay = read.String("OnPay");
    info->onFailure = read.String("OnFailure");
    info->onComplete = read.String("OnComplete");
    info->onServe = read.String("OnServe");
    info->onClean = read.String("OnClean");
    info->onCollect = read.String("OnCollect");
    FileRecord(std::move(info));
}

// ---- Upgrades ---------------------------------------------------------------------------------

void WVHUpgradeData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHUpgradeInfo>();
    info->name = read.Name("Name");
    // Without either bound an upgrade gets 1 for both, unlike PropMenu entries, whose bounds fall
    // back to 0.
    info->availableFromIndex = read.Int("AvailableFromIndex", 1);
    info->availableUntilIndex = read.Int("AvailableUntilIndex", 1);
    info->cost = read.Int("Cost", 100);
    info->upgradeDesc = read.String("UpgradeDesc");
    info->upgradeImage = read.String("UpgradeImage");
    info->replaceProp = read.KeyedList("ReplaceProp");
    info->replaceUpgrade = read.NameList("ReplaceUpgrade");
    info->replaceDeco = read.KeyedList("ReplaceDeco");
    info->hideProp = read.NameList("HideProp");
    info->hideDeco = read.NameList("HideDeco");
    info->localEffect = read.Name("LocalEffect");
    info->globalEffect = read.NameList("GlobalEffect");
    info->showTagObjects = read.NameList("ShowTagObjects");
    FileRecord(std::move(info));
}

// ---- UpgradeEffects ---------------------------------------------------------------------------

void WVHUpgradeEffectData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHUpgradeEffectInfo>();
    info->name = read.Name("Name");
    info->affectsWho = read.NameList("AffectsWho");
    info->affectsWhere = read.Name("AffectsWhere");
    info->affectsWhat = read.Name("AffectsWhat");
    info->affectsHow = read.String("AffectsHow");
    FileRecord(std::move(info));
}

// ---- PropMenu ---------------------------------------------------------------------------------

void WVHPropMenuData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHPropMenuInfo>();
    info->name = read.Name("Name");
    info->slot = read.Int("Slot", 0);
    info->availableFromIndex = read.Int("AvailableFromIndex", 0);
    // An entry that gives AvailableFromIndex 3 but no upper bound gets the range 3 to 0, which
    // CollectForLevel matches for no level, so data must give both bounds.
    info->availableUntilIndex = read.Int("AvailableUntilIndex", 0);
    info->affectsProvides = read.KeyedList("AffectsProvides");
    info->alsoAffectsSlots = read.IntList("AlsoAffectsSlots");
    info->explicitAffectsOrders = read.KeyedList("ExplicitAffectsOrders");
    FileRecord(std::move(info));
}

}  // namespace wvh

namespace wvh {

void WVHPropMenuData::CollectForLevel(int32_t index, std::vector<const WVHPropMenuInfo*>& out) const {
    // Adds to whatever out already holds, so a caller reusing the vector clears it first. Both
    // bounds count: an entry from 3 to 7 is taken for levels 3 and 7 but not for 8. The pointers
    // refer to the table's own records and last only as long as those do.
    ForEach([&](const WVHPropMenuInfo& entry) {
        if (entry.availableFromIndex <= index && index <= entry.availableUntilIndex) out.push_back(&entry);
    });
}

const WVHCustomerGroupInfo* FindCustomerGroupLikingItem(const names::HashedName& item) {
    const WVHCustomerGroupInfo* found = nullptr;
    WVHCustomerGroupData::Instance().ForEach([&](const WVHCustomerGroupInfo& customer) {
        // ForEach runs on to the end, so testing found first keeps the earliest group and also
        // spares the Likes search once there is one.
        if (!found && customer.likes.Contains(item)) found = &customer;
    });
    return found;
}

}  // namespace wvh
