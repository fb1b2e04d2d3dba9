#pragma once
// num::SafeObjectList: the objects of a scene, updated in the order they were added. Objects
// may add and remove objects (themselves included) from inside their update: such changes
// are queued and applied when the walk ends, additions first, so nothing is deleted while
// the walk can still reach it.
//
// Each item is either owned (added as a std::unique_ptr: the list deletes it exactly once,
// when it is removed or cleared) or lent (the caller keeps it and must take it out before it
// dies; the list never deletes it).
//
// T needs a virtual destructor and an update operation callable as
// object->Update(position, step), where position is whatever Update is given (a camera or
// scroll position) and step the frame time in seconds.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace num {

template <typename T>
class SafeObjectList {
public:
    SafeObjectList() = default;
    // Deletes the owned items (those of the list and those still queued for addition).
    ~SafeObjectList() { Clear(); }
    SafeObjectList(const SafeObjectList&) = delete;
    SafeObjectList& operator=(const SafeObjectList&) = delete;

    // The list owns the object from here; nothing for null.
    void Add(std::unique_ptr<T> object) {
        if (!object) return;
        T* item = object.get();
        m_owned[item] = std::move(object);
        Append(item);
    }

    // The caller keeps the object: the list never deletes it, and the caller takes it out
    // before it dies. Nothing for null.
    void Lend(T* object) {
        if (object) Append(object);
    }

    // False for null or for an object that is not among the items (one queued for addition
    // in the running walk is not yet). During a walk the removal is queued and true returned.
    // An owned object is deleted with its removal; a lent one is only dropped.
    bool Remove(T* object) {
        if (!Holds(object)) return false;
        if (m_iterating) {
            m_pendingRemovals.push_back(object);
            return true;
        }
        Erase(object);
        TakeOwnership(object).reset();
        return true;
    }

    // Takes the object out without deleting it and hands its ownership back: null for a lent
    // object, null too (and nothing done) for one that is not among the items. During a walk
    // the ownership passes at once and the removal waits for the end of the walk.
    std::unique_ptr<T> Release(T* object) {
        if (!Holds(object)) return nullptr;
        std::unique_ptr<T> owned = TakeOwnership(object);
        if (m_iterating)
            m_pendingRemovals.push_back(object);
        else
            Erase(object);
        return owned;
    }

    // Passes the object to another list as it is held here, owned or lent (the removal here
    // waits for the end of a running walk, as Remove's). When the other list already holds
    // the object only its ownership follows. False when the object is not among the items.
    bool MoveTo(T* object, SafeObjectList& other) {
        if (!Holds(object)) return false;
        std::unique_ptr<T> owned = Release(object);
        const bool held = other.Holds(object) ||
                          std::find(other.m_pendingAdds.begin(), other.m_pendingAdds.end(), object) !=
                              other.m_pendingAdds.end();
        if (owned) other.m_owned[object] = std::move(owned);
        if (!held) other.Append(object);
        return true;
    }

    // Whether the list deletes the object (an item or a queued addition it owns).
    bool IsOwned(const T* object) const { return m_owned.count(const_cast<T*>(object)) != 0; }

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

    // From the last item to the first, removes (deleting the owned ones) every item that
    // asked to be removed (IsRemoveRequested) and may go now (CanRemove).
    void RemoveFinished() {
        m_iterating = true;
        for (size_t i = m_items.size(); i > 0; --i) {
            if (i > m_items.size()) continue;
            T* item = m_items[i - 1];
            if (item->IsRemoveRequested() && item->CanRemove()) Remove(item);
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
        std::vector<T*> removals;
        adds.swap(m_pendingAdds);
        removals.swap(m_pendingRemovals);
        m_items.insert(m_items.end(), adds.begin(), adds.end());
        for (T* removal : removals) Remove(removal);
    }

    // Deletes the owned items in item order and empties the items; queued changes stay.
    void Clear() {
        std::vector<T*> items;
        items.swap(m_items);
        for (T* item : items) TakeOwnership(item).reset();
    }

    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* At(size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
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
    void Append(T* object) {
        if (m_iterating)
            m_pendingAdds.push_back(object);
        else
            m_items.push_back(object);
    }

    bool Holds(const T* object) const {
        return object && std::find(m_items.begin(), m_items.end(), object) != m_items.end();
    }

    // The last entry of the object (the one a removal takes).
    void Erase(T* object) {
        size_t index = m_items.size();
        while (index > 0 && m_items[index - 1] != object) --index;
        if (index > 0) m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index - 1));
    }

    // The object's owner taken out of the list first, so that a destructor reaching back
    // into the list finds it consistent; null for a lent object.
    std::unique_ptr<T> TakeOwnership(T* object) {
        auto found = m_owned.find(object);
        if (found == m_owned.end()) return nullptr;
        std::unique_ptr<T> owned = std::move(found->second);
        m_owned.erase(found);
        return owned;
    }

    std::vector<T*> m_items;
    std::vector<T*> m_pendingAdds;
    std::vector<T*> m_pendingRemovals;
    // The owners of the owned items and queued additions; a lent item has no entry.
    std::unordered_map<T*, std::unique_ptr<T>> m_owned;
    bool m_active = true;
    bool m_iterating = false;
};

}  // namespace num
