#pragma once
// num::SafeObjectList: the objects of a scene, updated in the order they were added. Objects
// may add and remove objects (themselves included) from inside their update: such changes
// are queued and applied when the walk ends, additions first, so nothing is deleted while
// the walk can still reach it.
//
// T needs a virtual destructor and an update operation callable as
// object->Update(position, step), where position is whatever Update is given (a camera or
// scroll position) and step the frame time in seconds.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace num {

template <typename T>
class SafeObjectList {
public:
    explicit SafeObjectList(bool owns = true) : m_owns(owns) {}
    ~SafeObjectList() { Clear(); }
    SafeObjectList(const SafeObjectList&) = delete;
    SafeObjectList& operator=(const SafeObjectList&) = delete;

    void Add(T* object) {
        if (m_iterating)
            m_pendingAdds.push_back(object);
        else
            m_items.push_back(object);
    }

    // False for null or for an object that is not among the items (one queued for addition
    // in the running walk is not yet). During a walk the removal is queued and true returned.
    // The object is deleted only when deleteIt is set and the list owns its items.
    bool Remove(T* object, bool deleteIt) {
        if (!object) return false;
        size_t index = m_items.size();
        while (index > 0 && m_items[index - 1] != object) --index;
        if (index == 0) return false;
        if (m_iterating) {
            m_pendingRemovals.push_back({object, deleteIt});
            return true;
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index - 1));
        if (deleteIt && m_owns) delete object;
        return true;
    }

    // Calls every item's Update(position, step) in item order, then applies queued changes.
    // Nothing while the list is inactive.
    template <typename Position>
    void Update(const Position& position, float step) {
        if (!m_active) return;
        m_iterating = true;
        // Indexed, and the size read each time: Clear from inside an update ends the walk.
        for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->Update(position, step);
        Flush();
    }

    // Calls every item's Tick(step) from the last item to the first, then applies queued
    // changes.
    void TickAll(float step) {
        m_iterating = true;
        for (size_t i = m_items.size(); i > 0; --i)
            if (i <= m_items.size()) m_items[i - 1]->Tick(step);
        Flush();
    }

    // From the last item to the first, deletes (when owning) and drops every item that asked
    // to be removed (IsRemoveRequested) and may go now (CanRemove).
    void RemoveFinished() {
        m_iterating = true;
        for (size_t i = m_items.size(); i > 0; --i) {
            if (i > m_items.size()) continue;
            T* item = m_items[i - 1];
            if (item->IsRemoveRequested() && item->CanRemove()) Remove(item, true);
        }
        Flush();
    }

    // Starts a walk that the owner makes itself (in another order than Update's, say):
    // changes wait until Flush, as during Update.
    void BeginWalk() { m_iterating = true; }

    // Ends a walk: appends the queued additions, then applies the queued removals, both in
    // request order. Nothing outside a walk.
    void Flush() {
        if (!m_iterating) return;
        m_iterating = false;
        std::vector<T*> adds;
        std::vector<PendingRemoval> removals;
        adds.swap(m_pendingAdds);
        removals.swap(m_pendingRemovals);
        m_items.insert(m_items.end(), adds.begin(), adds.end());
        for (const PendingRemoval& removal : removals) Remove(removal.object, removal.deleteIt);
    }

    // Deletes every item when the list owns them and empties the items; queued changes stay.
    void Clear() {
        std::vector<T*> items;
        items.swap(m_items);
        if (m_owns)
            for (T* item : items) delete item;
    }

    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* At(size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    bool Owns() const { return m_owns; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsIterating() const { return m_iterating; }

    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

    // Reorders the items by less, keeping the order of items neither precedes. Nothing
    // during a walk.
    template <typename Less>
    void StableSort(Less less) {
        if (!m_iterating) std::stable_sort(m_items.begin(), m_items.end(), less);
    }

private:
    struct PendingRemoval {
        T* object;
        bool deleteIt;
    };

    std::vector<T*> m_items;
    std::vector<T*> m_pendingAdds;
    std::vector<PendingRemoval> m_pendingRemovals;
    bool m_owns;
    bool m_active = true;
    bool m_iterating = false;
};

}  // namespace num
