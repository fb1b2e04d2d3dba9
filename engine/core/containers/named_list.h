#pragma once
// num::NamedList: named objects in the order they were placed (a widget's children, drawn
// front to back). Names are kept only as their hash. An entry whose value is null counts
// as absent, so a name can be added again over it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "engine/core/names/name_hash.h"

namespace num {

template <typename T>
class NamedList {
public:
    struct Entry {
        T* value;
        int32_t hash;
    };
    using Entries = std::list<Entry>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;
    using const_reverse_iterator = typename Entries::const_reverse_iterator;

    explicit NamedList(bool owns = true, bool ignoreCase = true)
        : m_owns(owns), m_ignoreCase(ignoreCase) {}
    virtual ~NamedList() {
        if (m_owns)
            for (Entry& entry : m_entries) delete entry.value;
    }
    NamedList(const NamedList&) = delete;
    NamedList& operator=(const NamedList&) = delete;

    // Appends; false (the caller keeps the value) when the name is present.
    bool Add(const std::string& name, T* value) {
        if (Contains(name)) return false;
        m_entries.push_back({value, Hash(name)});
        return true;
    }

    // Places the entry right after afterName's entry, or at the end when there is none.
    bool InsertAfter(const std::string& name, T* value, const std::string& afterName) {
        if (Contains(name)) return false;
        iterator at = FindEntry(Hash(afterName));
        if (at != m_entries.end()) ++at;
        m_entries.insert(at, {value, Hash(name)});
        return true;
    }

    // Places the entry right before beforeName's entry, or at the end when there is none.
    bool InsertBefore(const std::string& name, T* value, const std::string& beforeName) {
        if (Contains(name)) return false;
        m_entries.insert(FindEntry(Hash(beforeName)), {value, Hash(name)});
        return true;
    }

    // Unlinks the first entry with the name; the value is not deleted. False when absent.
    bool Remove(const std::string& name) {
        iterator at = FindEntry(Hash(name));
        if (at == m_entries.end()) return false;
        m_entries.erase(at);
        return true;
    }

    bool Contains(const std::string& name) const { return Find(name) != nullptr; }

    // The value of the first entry with the name that holds one; null when none.
    T* Find(const std::string& name) const {
        int32_t hash = Hash(name);
        for (const Entry& entry : m_entries)
            if (entry.hash == hash && entry.value) return entry.value;
        return nullptr;
    }

    size_t Count() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool Owns() const { return m_owns; }
    bool IgnoresCase() const { return m_ignoreCase; }
    int32_t Hash(const std::string& name) const {
        return static_cast<int32_t>(names::NameHash(name, m_ignoreCase));
    }

    // Front to back, and back to front with rbegin/rend.
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_reverse_iterator rbegin() const { return m_entries.rbegin(); }
    const_reverse_iterator rend() const { return m_entries.rend(); }

private:
    iterator FindEntry(int32_t hash) {
        iterator it = m_entries.begin();
        while (it != m_entries.end() && it->hash != hash) ++it;
        return it;
    }

    Entries m_entries;
    bool m_owns;
    bool m_ignoreCase;
};

}  // namespace num
