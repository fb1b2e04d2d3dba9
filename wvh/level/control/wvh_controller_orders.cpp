#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_item_balancer.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/control/wvh_name_map.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

namespace {

// Tries an order may take per wanted item. Data can make an order unfillable (only items
// that provide something, or a balancer that refuses everything); the order then stays short.
constexpr int32_t kTriesPerWantedItem = 100;

// Combinations nest a level or two; deeper than this the recipes loop back on themselves.
constexpr int32_t kMaxReplacementDepth = 16;
int32_t g_replacementDepth = 0;

// The service prop's items that the stage may order, in list order; false when the service
// prop has no order list at all.
bool CollectOrderCandidates(const names::HashedName& serviceProp, int32_t stageIndex,
                            std::vector<const WVHItemInfo*>& candidates) {
    const WVHServicePropOrderInfo* orders = WVHServicePropOrderData::Instance().FindByHash(serviceProp.hash);
    if (!orders) {
        LOG_BADDATA << "ServiceProp " << serviceProp.name << " doesn't have a set of valid items for stage "
                    << stageIndex;
        return false;
    }
    for (const names::IndexedName& entry : orders->items) {
        if (entry.index > stageIndex) continue;
        const WVHItemInfo* item = WVHItemData::Instance().FindByHash(entry.name.hash);
        if (!item) {
            LOG_BADDATA << "Invalid item " << entry.name.name << " specified for ServiceProp " << serviceProp.name;
            continue;
        }
        candidates.push_back(item);
    }
    return true;
}

// The stage's frequency rule for the item: with key p (a probability written as a decimal),
// the item passes when a draw mod 100 is at most p x 100 truncated. Items without a rule pass
// without drawing.
bool PassesOrderFrequency(WVHRandomSource& random, const WVHStagesInfo* stage, const WVHItemInfo& item) {
    const names::KeyedName* rule = stage ? stage->orderFrequencyModifier.Find(item.name) : nullptr;
    if (!rule) return true;
    const float probability = static_cast<float>(std::atof(rule->key.c_str()));
    const int32_t threshold = static_cast<int32_t>(probability * 100.0f);
    return random.Next() % 100 <= threshold;
}

bool BalancerRefuses(WVHRandomSource& random, const WVHItemBalancer* balancer, const WVHItemInfo& item,
                     const std::vector<std::string>& order, int32_t difficulty) {
    if (!balancer) return false;
    const std::vector<names::HashedName> soFar(order.begin(), order.end());
    const int32_t chance = balancer->GetRejectChance(&item, soFar, difficulty);
    if (chance >= 100) return true;
    return chance > 0 && random.Next() % 100 <= chance;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

void WVHController::GetOrder(const names::HashedName& /*customerType*/, const names::HashedName& serviceProp, int32_t memberCount,
                             std::vector<std::string>& items, std::vector<const WVHItemInfo*>& provided) {
    items.clear();
    provided.clear();
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    std::vector<const WVHItemInfo*> candidates;
    if (!CollectOrderCandidates(serviceProp, stage ? stage->index : 0, candidates) || candidates.empty()) return;

    const int32_t wanted = GetOrderSize(memberCount);
    const int32_t difficulty = m_Level ? m_Level->GetDifficulty() : 0;
    const int32_t count = static_cast<int32_t>(candidates.size());
    const int64_t maxTries = static_cast<int64_t>(kTriesPerWantedItem) * wanted;
    for (int64_t tries = 0; static_cast<int32_t>(items.size()) < wanted && tries < maxTries; ++tries) {
        const WVHItemInfo& candidate = *candidates[static_cast<size_t>(m_Random->Next() % count)];
        const bool provides = !candidate.provideOnOrder.IsEmpty();
        // One item handed over per order at most.
        if (provides && !provided.empty()) continue;
        if (!PassesOrderFrequency(*m_Random, stage, candidate)) continue;
        if (BalancerRefuses(*m_Random, m_ItemBalancer.get(), candidate, items, difficulty)) continue;

        if (m_ItemBalancer) m_ItemBalancer->RecordPick(&candidate);
        items.push_back(GetReplacementOrderItem(candidate.name.name));
        if (!provides) continue;
        const std::string* swapped = namemap::Find(m_ProvidedItemMap, candidate.provideOnOrder.name);
        const std::string& handed = swapped ? *swapped : candidate.provideOnOrder.name;
        if (const WVHItemInfo* item = WVHItemData::Instance().FindByHash(names::HashedNameKey(handed)))
            provided.push_back(item);
    }
}

int32_t WVHController::GetOrderSize(int32_t memberCount) {
    // A customer alone orders two or three items.
    return memberCount == 1 ? 2 + m_Random->Next() % 2 : memberCount;
}

std::string WVHController::GetReplacementOrderItem(const std::string& item) const {
    const auto mapped = m_OrderItemMap.find(names::HashedNameKey(item));
    if (mapped != m_OrderItemMap.end()) return mapped->second.name;
    const WVHItemInfo* info = WVHItemData::Instance().FindByHash(names::HashedNameKey(item));
    if (!info || info->autoForm.empty() || g_replacementDepth >= kMaxReplacementDepth) return item;

    // A combination follows its ingredients: it becomes the combination of the replaced ones.
    std::vector<std::string> ingredients;
    ++g_replacementDepth;
    for (const names::HashedName& ingredient : info->autoForm) ingredients.push_back(GetReplacementOrderItem(ingredient.name));
    --g_replacementDepth;
    if (const WVHItemInfo* combination = FindAutoformResult(ingredients)) return combination->name.name;
    LOG_BADDATA << "Autoform items have been replaced by prop menu; but no new autoform is available with the new "
                   "selected props. The order is not fulfillable!";
    LOG_BADDATA << "New combo: " << JoinNames(ingredients);
    return item;
}

const WVHItemInfo* WVHController::FindAutoformResult(const std::vector<std::string>& items) const {
    // No ingredients form nothing (every plain item has an empty recipe).
    if (items.empty()) return nullptr;
    const WVHItemData& table = WVHItemData::Instance();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const WVHItemInfo* entry = table.GetByIndex(i);
        if (!entry || entry->autoForm.size() != items.size()) continue;
        bool same = true;
        for (size_t k = 0; k < items.size() && same; ++k) same = entry->autoForm[k].hash == names::HashedNameKey(items[k]);
        if (same) return entry;
    }
    return nullptr;
}

}  // namespace wvh
