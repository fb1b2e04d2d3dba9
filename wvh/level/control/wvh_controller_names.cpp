/*
 * Stores name replacements and looks them up by hash, not spelling. The Resolve methods return a
 * name unchanged when it has no entry and follow one step only: with A to B and B to C recorded, A
 * gives B.
 */
#include "engine/core/names/name_hash.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/control/wvh_name_map.h"

namespace wvh {

namespace namemap {

namespace {

NameMap::const_iterator FindKey(const NameMap& map, int32_t hash) {
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        if (names::HashedNameKey(entry->first) == hash) return entry;
    return map.end();
}

}  // namespace

// The result points into the map, so don't keep it past a Move that may erase its entry.
const std::string* Find(const NameMap& map, const std::string& name) {
    const auto entry = FindKey(map, names::HashedNameKey(name));
    return entry == map.end() ? nullptr : &entry->second;
}

void Move(NameMap& map, const std::string& source, const std::string& target) {
    const auto stale = FindKey(map, names::HashedNameKey(target));
    // With A to B stored, moving B to A drops A's entry, so the two never swap back and forth.
    if (stale != map.end()) map.erase(stale);
    const auto old = FindKey(map, names::HashedNameKey(source));
    // A differently spelled key with the same hash would otherwise remain, and FindKey could
    // return its old target.
    if (old != map.end()) map.erase(old);
    map[source] = target;
}

}  // namespace namemap

std::string WVHController::ResolvePropAlias(const std::string& name) const {
    const std::string* alias = namemap::Find(m_PropAliasMap, name);
    return alias ? *alias : name;
}

std::string WVHController::ResolvePropName(const std::string& name) const {
    const std::string* renamed = namemap::Find(m_PropNameMap, name);
    return renamed ? *renamed : name;
}

names::HashedName WVHController::MapObjectName(const std::string& name) const {
    // The alias goes first, so a rename of its target still applies.
    return names::HashedName(ResolvePropName(ResolvePropAlias(name)));
}

void WVHController::RecordPropRename(const std::string& oldName, const std::string& newName) {
    namemap::Move(m_PropNameMap, oldName, newName);
}

void WVHController::RecordGrantedItemSwap(const names::HashedName& oldItem, const names::HashedName& newItem) {
    // Drops the reverse swap, as Move does.
    m_OrderItemMap.erase(newItem.hash);
    m_OrderItemMap[oldItem.hash] = newItem;
}

void WVHController::RecordPropAlias(const std::string& oldName, const std::string& newName) {
    namemap::Move(m_PropAliasMap, oldName, newName);
}

void WVHController::RecordProvidedItem(const std::string& item, const std::string& replacement) {
    namemap::Move(m_ProvidedItemMap, item, replacement);
}

}  // namespace wvh
