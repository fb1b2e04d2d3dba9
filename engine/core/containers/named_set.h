#pragma once
// num::NamedSet: objects held by the 32-bit hash of their name. Names are never compared as
// text: two names with the same hash are the same key. The first value stored under a key
// stays; a later Add of that key is refused with false and the caller keeps the refused
// object. A key whose stored value is null counts as absent.
//
// The bucket count is part of the contract (some callers and tests look at it): 8 buckets
// when empty, and eight times as many as soon as an insertion makes the entries outnumber
// the buckets. Iteration follows the order of insertion as long as nothing is erased (Erase
// moves the last entry into the freed position); the data tables rely on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace num {

// One MSG_BADDATA entry: "Duplicate named set entry: <name>" / "Duplicate named set key: <key>".
void LogDuplicateNamedSet(const std::string& name);
void LogDuplicateNamedSet(int32_t key);

// The untyped hash table under every NamedSet: keys to opaque pointers, chained buckets over
// a dense entry array (so "the value at position i" is O(1)). Erasing moves the last entry
// into the freed position.
class NamedSetTable {
public:
    static constexpr size_t kInitialBuckets = 8;
    static constexpr size_t kGrowthFactor = 8;

    struct Entry {
        uint32_t key;
        int32_t next;  // index of the next entry in the same bucket, -1 at the end
        void* value;
    };

    NamedSetTable();

    // The stored value's slot, or null when the key is not in the table.
    void** Find(uint32_t key);
    void* const* Find(uint32_t key) const;
    // Adds a new key (the caller has checked it is absent).
    void Insert(uint32_t key, void* value);
    // Removes the key; returns its value through *value. False when absent.
    bool Erase(uint32_t key, void** value);
    // Empties the table, back to the initial bucket count; returns the values it held.
    std::vector<Entry> TakeAll();

    size_t Count() const { return m_entries.size(); }
    size_t BucketCount() const { return m_heads.size(); }
    const Entry* Entries() const { return m_entries.data(); }

private:
    size_t BucketOf(uint32_t key) const;
    int32_t IndexOf(uint32_t key) const;
    void Rehash(size_t bucketCount);

    std::vector<Entry> m_entries;
    std::vector<int32_t> m_heads;  // first entry of each bucket, -1 when empty
};

template <typename T>
class NamedSet {
public:
    struct Item {
        uint32_t key;
        T* value;
    };

    explicit NamedSet(bool owns = true, bool ignoreCase = true, bool logDuplicates = false)
        : m_owns(owns), m_ignoreCase(ignoreCase), m_logDuplicates(logDuplicates) {}
    ~NamedSet() { DeleteOwned(m_table.Entries(), m_table.Count()); }
    NamedSet(const NamedSet&) = delete;
    NamedSet& operator=(const NamedSet&) = delete;

    // False (value not stored, ownership stays with the caller) when the name is taken.
    bool Add(const std::string& name, T* value);
    bool Insert(const std::string& name, T* value) { return Add(name, value); }
    // The same with a key chosen by the caller (registries keyed by an id).
    bool Add(int32_t key, T* value);

    T* Find(const std::string& name) const { return FindKey(Hash(name)); }
    T* Find(int32_t key) const { return FindKey(static_cast<uint32_t>(key)); }

    // Removes the entry, deleting its value when the set owns it. False when absent.
    bool Erase(const std::string& name);

    // Deletes owned values and returns to the constructed state (flags unchanged).
    void Clear();

    size_t Count() const { return m_table.Count(); }
    bool IsEmpty() const { return m_table.Count() == 0; }
    // The value at position i of the iteration order; null past the end.
    T* At(size_t i) const;
    size_t BucketCount() const { return m_table.BucketCount(); }

    bool Owns() const { return m_owns; }
    bool IgnoresCase() const { return m_ignoreCase; }
    bool LogsDuplicates() const { return m_logDuplicates; }
    uint32_t Hash(const std::string& name) const { return names::NameHash(name, m_ignoreCase); }

    class Iterator {
    public:
        explicit Iterator(const NamedSetTable::Entry* at) : m_at(at) {}
        Item operator*() const { return {m_at->key, static_cast<T*>(m_at->value)}; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const NamedSetTable::Entry* m_at;
    };
    // Iteration yields Item {key, value}; the set must not change during it.
    Iterator begin() const { return Iterator(m_table.Entries()); }
    Iterator end() const { return Iterator(m_table.Entries() + m_table.Count()); }

private:
    // False when the key already holds a non-null value.
    bool Store(uint32_t key, T* value);
    T* FindKey(uint32_t key) const;
    void DeleteOwned(const NamedSetTable::Entry* entries, size_t count);

    NamedSetTable m_table;
    bool m_owns;
    bool m_ignoreCase;
    bool m_logDuplicates;
};

// ---- implementation ----

template <typename T>
bool NamedSet<T>::Store(uint32_t key, T* value) {
    void** slot = m_table.Find(key);
    if (slot && *slot) return false;
    if (slot)
        *slot = value;
    else
        m_table.Insert(key, value);
    return true;
}

template <typename T>
bool NamedSet<T>::Add(const std::string& name, T* value) {
    if (Store(Hash(name), value)) return true;
    if (m_logDuplicates) LogDuplicateNamedSet(name);
    return false;
}

template <typename T>
bool NamedSet<T>::Add(int32_t key, T* value) {
    if (Store(static_cast<uint32_t>(key), value)) return true;
    if (m_logDuplicates) LogDuplicateNamedSet(key);
    return false;
}

template <typename T>
T* NamedSet<T>::FindKey(uint32_t key) const {
    void* const* slot = m_table.Find(key);
    return slot ? static_cast<T*>(*slot) : nullptr;
}

template <typename T>
bool NamedSet<T>::Erase(const std::string& name) {
    void* value = nullptr;
    if (!m_table.Erase(Hash(name), &value)) return false;
    if (m_owns) delete static_cast<T*>(value);
    return true;
}

template <typename T>
T* NamedSet<T>::At(size_t i) const {
    return i < m_table.Count() ? static_cast<T*>(m_table.Entries()[i].value) : nullptr;
}

template <typename T>
void NamedSet<T>::Clear() {
    // Empty the table before deleting, so a destructor that looks into the set finds
    // nothing half-deleted.
    std::vector<NamedSetTable::Entry> entries = m_table.TakeAll();
    DeleteOwned(entries.data(), entries.size());
}

template <typename T>
void NamedSet<T>::DeleteOwned(const NamedSetTable::Entry* entries, size_t count) {
    if (!m_owns) return;
    for (size_t i = 0; i < count; ++i) delete static_cast<T*>(entries[i].value);
}

}  // namespace num
