/*
 * Implements the untyped hash table and the duplicate logging behind the named sets. Entries sit
 * in one dense array, and each bucket head starts a chain of array indices linked through next.
 * Insert, Erase and Rehash must keep heads, links and positions in agreement, since lookups follow
 * only those indices.
 */
#include "engine/core/containers/named_set.h"

#include "engine/core/log/logger.h"

namespace num {

void LogDuplicateNamedSet(const std::string& name) {
    LOG_BADDATA << "Duplicate named set entry: " << name;
}

void LogDuplicateNamedSet(int32_t key) {
    LOG_BADDATA << "Duplicate named set key: " << key;
}

NamedSetTable::NamedSetTable() : m_heads(kInitialBuckets, -1) {}

size_t NamedSetTable::BucketOf(uint32_t key) const {
    // Name hashes vary most in their low bits only for the last characters; fold the high
    // half in so names sharing a suffix still spread.
    return (key ^ (key >> 16)) & (m_heads.size() - 1);
}

int32_t NamedSetTable::IndexOf(uint32_t key) const {
    for (int32_t i = m_heads[BucketOf(key)]; i >= 0; i = m_entries[i].next)
        if (m_entries[i].key == key) return i;
    return -1;
}

// The slot points into the entry array, so it is good only until the next Insert or Erase.
void** NamedSetTable::Find(uint32_t key) {
    int32_t i = IndexOf(key);
    return i >= 0 ? &m_entries[i].value : nullptr;
}

void* const* NamedSetTable::Find(uint32_t key) const {
    int32_t i = IndexOf(key);
    return i >= 0 ? &m_entries[i].value : nullptr;
}

void NamedSetTable::Insert(uint32_t key, void* value) {
    size_t bucket = BucketOf(key);
    m_entries.push_back({key, m_heads[bucket], value});
    m_heads[bucket] = static_cast<int32_t>(m_entries.size() - 1);
    // The ninth entry outnumbers 8 buckets and grows the table to 64.
    if (m_entries.size() > m_heads.size()) Rehash(m_heads.size() * kGrowthFactor);
}

bool NamedSetTable::Erase(uint32_t key, void** value) {
    // Unlink the entry from its chain.
    int32_t* link = &m_heads[BucketOf(key)];
    while (*link >= 0 && m_entries[*link].key != key) link = &m_entries[*link].next;
    if (*link < 0) return false;
    int32_t index = *link;
    *value = m_entries[index].value;
    *link = m_entries[index].next;

    // Keep the array dense: the last entry takes the freed position.
    int32_t last = static_cast<int32_t>(m_entries.size() - 1);
    // The moved entry keeps its own next, so only the link that led to it needs redirecting.
    // Erasing index 1 of 5 turns the link to 4 into a link to 1.
    if (index != last) {
        int32_t* toLast = &m_heads[BucketOf(m_entries[last].key)];
        while (*toLast != last) toLast = &m_entries[*toLast].next;
        *toLast = index;
        m_entries[index] = m_entries[last];
    }
    m_entries.pop_back();
    return true;
}

std::vector<NamedSetTable::Entry> NamedSetTable::TakeAll() {
    std::vector<Entry> taken;
    taken.swap(m_entries);
    m_heads.assign(kInitialBuckets, -1);
    return taken;
}

// Bucket choice depends on the bucket count, so every chain is rebuilt. Entries keep their
// positions, which preserves iteration order.
void NamedSetTable::Rehash(size_t bucketCount) {
    m_heads.assign(bucketCount, -1);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        size_t bucket = BucketOf(m_entries[i].key);
        m_entries[i].next = m_heads[bucket];
        m_heads[bucket] = static_cast<int32_t>(i);
    }
}

}  // namespace num
