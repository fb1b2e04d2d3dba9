#pragma once
// num::NotifyEvent: subscribers register a callback; Fire calls them all, in ascending
// order of their addresses. Subscribe, Unsubscribe and Clear made while the event fires
// (typically from a callback) wait until the firing ends, then apply in request order:
// additions first, removals after, so a subscriber that unsubscribes and subscribes again
// within one firing ends up unsubscribed. A Clear during a firing wins over everything
// queued in it.
//
// num::NotifyEventEx is the same with one extra value passed through Fire: 32 bits unless
// the owner names a wider type (a key that may hold a pointer).
//
//   void OnClicked(Button* button, void* subscriber, uint32_t user) {
//       static_cast<Panel*>(subscriber)->Close(user);
//   }
//   button->onClick.Subscribe(panel, &OnClicked, kCloseReason);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/containers/named_tset.h"

namespace num {

template <typename Callback>
class SubscriberList {
public:
    // One record per subscriber.
    struct NOTIFY_DATA {
        Callback callback;
        void* subscriber;
        uint32_t user;
    };

    SubscriberList() = default;
    virtual ~SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // A null callback unsubscribes. A subscriber already present gets the new callback
    // and user data.
    void Subscribe(void* subscriber, Callback callback, uint32_t user = 0) {
        if (!callback) {
            Unsubscribe(subscriber);
        } else if (m_firing > 0) {
            m_pendingAdds.push_back({callback, subscriber, user});
        } else if (NOTIFY_DATA* data = m_subscribers.Find(KeyOf(subscriber))) {
            data->callback = callback;
            data->user = user;
        } else {
            m_subscribers.Add(KeyOf(subscriber), new NOTIFY_DATA{callback, subscriber, user});
        }
    }

    void Unsubscribe(void* subscriber) {
        if (m_firing > 0)
            m_pendingRemovals.push_back(KeyOf(subscriber));
        else
            m_subscribers.Remove(KeyOf(subscriber));
    }

    void Clear() {
        if (m_firing > 0)
            m_clearPending = true;
        else
            m_subscribers.Clear();
    }

    size_t Count() const { return m_subscribers.Count(); }
    bool IsSubscribed(void* subscriber) const {
        return m_subscribers.Find(KeyOf(subscriber)) != nullptr;
    }
    bool IsFiring() const { return m_firing > 0; }

protected:
    // Calls invoke(record) for every subscriber, then applies what was queued meanwhile.
    template <typename Invoke>
    void FireEach(const Invoke& invoke) {
        // A callback may fire the same event again: the queued changes wait for the
        // outermost firing, since the outer walk is still running over the records.
        ++m_firing;
        for (const auto& item : m_subscribers) invoke(*item.second);
        if (--m_firing == 0) ApplyPending();
    }

private:
    static int64_t KeyOf(const void* subscriber) {
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(subscriber));
    }

    void ApplyPending() {
        std::vector<NOTIFY_DATA> adds;
        std::vector<int64_t> removals;
        adds.swap(m_pendingAdds);
        removals.swap(m_pendingRemovals);
        if (m_clearPending) {
            m_clearPending = false;
            m_subscribers.Clear();
            return;
        }
        for (const NOTIFY_DATA& add : adds) Subscribe(add.subscriber, add.callback, add.user);
        for (int64_t key : removals) m_subscribers.Remove(key);
    }

    NamedTSet<int64_t, NOTIFY_DATA> m_subscribers;
    std::vector<NOTIFY_DATA> m_pendingAdds;
    std::vector<int64_t> m_pendingRemovals;
    int32_t m_firing = 0;
    bool m_clearPending = false;
};

template <typename T>
class NotifyEvent : public SubscriberList<void (*)(T* argument, void* subscriber, uint32_t user)> {
public:
    using Callback = void (*)(T* argument, void* subscriber, uint32_t user);

    void Fire(T* argument) {
        this->FireEach([argument](const typename NotifyEvent::NOTIFY_DATA& data) {
            data.callback(argument, data.subscriber, data.user);
        });
    }
};

template <typename T, typename Value = uint32_t>
class NotifyEventEx
    : public SubscriberList<void (*)(T* argument, Value value, void* subscriber, uint32_t user)> {
public:
    using Callback = void (*)(T* argument, Value value, void* subscriber, uint32_t user);

    void Fire(T* argument, Value value) {
        this->FireEach([argument, value](const typename NotifyEventEx::NOTIFY_DATA& data) {
            data.callback(argument, value, data.subscriber, data.user);
        });
    }
};

}  // namespace num
