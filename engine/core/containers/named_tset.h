#pragma once
// num::NamedTSet: objects held under a typed key in ascending key order. Same duplicate rule
// as num::NamedSet (the first value stays, a null value counts as absent) but a refused Add
// is never logged.

#include <cstddef>
#include <map>

namespace num {

template <typename K, typename T>
class NamedTSet {
public:
    using Map = std::map<K, T*>;
    using const_iterator = typename Map::const_iterator;

    explicit NamedTSet(bool owns = true) : m_owns(owns) {}
    ~NamedTSet() { Clear(); }
    NamedTSet(const NamedTSet&) = delete;
    NamedTSet& operator=(const NamedTSet&) = delete;

    // False (nothing stored; the caller keeps the value) when the key holds a value.
    bool Add(const K& key, T* value) {
        T*& slot = m_map[key];
        if (slot) return false;
        slot = value;
        return true;
    }

    T* Find(const K& key) const {
        const_iterator it = m_map.find(key);
        return it != m_map.end() ? it->second : nullptr;
    }

    // Removes the key, deleting its value when the set owns it. False when absent.
    bool Remove(const K& key) {
        auto it = m_map.find(key);
        if (it == m_map.end()) return false;
        T* value = it->second;
        m_map.erase(it);
        if (m_owns) delete value;
        return true;
    }

    void Clear() {
        Map taken;
        taken.swap(m_map);
        if (m_owns)
            for (auto& item : taken) delete item.second;
    }

    size_t Count() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }
    bool Owns() const { return m_owns; }

    // Pairs {key, value} in ascending key order.
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }

private:
    Map m_map;
    bool m_owns;
};

}  // namespace num
