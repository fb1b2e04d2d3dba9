#pragma once
// wvh::WVHActor: the walking characters of a level (the heroine, the staff, customers, the
// shop cat). This is the class's foundation: the object factory's "actor" keyword makes one
// through the framework factory's CreateActor, so a game can put its own actor class in
// its place. The figure, the action queue, logics, bubbles and walking build on it.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "wvh/objects/wvh_obj.h"

namespace wvh {

class WVHAction;
class WVHProp;

class WVHActor : public WVHObj {
public:
    explicit WVHActor(WVHLevel* level);
    ~WVHActor() override;

    // ---- Action queue (wvh_actor_queue.cpp, actions/wvh_actor_add_actions.cpp) -----------
    // The actor does one action at a time: the current one, then the queue's head. It owns
    // its current action, the queue and a history of the last kHistorySize finished
    // actions. Actions handed to these operations (raw pointers) become the actor's.
    static constexpr size_t kHistorySize = 10;

    // The frame: start delay, figure, current action, history, attachments, starting queued
    // actions until one stays current, then the body and the object base (see the .cpp).
    void Tick(float dt) override;

    // Appends the action to the queue, chained to the queue's last action unless newSet.
    // Queueing ends an interruptible current action. An "interrupt_prop" action is not
    // queued: it runs its OnStart at once, is destroyed, and its answer is returned. False
    // also for no action.
    bool QueueAction(WVHAction* action, bool newSet, const char* label);
    // Inserts one action behind after and the rest of after's set, chained to that set's end;
    // with no after at the front of the queue, starting a set. When after is not queued the
    // action has no place: it is destroyed and the fault logged at ERROR.
    void InsertAfter(WVHAction* after, WVHAction* action, const char* label);
    // Inserts the actions as one new set behind the rest of after's set (after queued or
    // current), or at the end of the queue with no after. Ends an interruptible current action.
    void InsertActions(const std::vector<WVHAction*>& actions, WVHAction* after, const char* label);
    // Puts the action at the front of the queue, unchained.
    void InsertActionAtFront(WVHAction* action, const char* label);
    // Pauses the current action, puts it back at the queue's front and starts this one now.
    void InterruptWith(WVHAction* action);
    // Ends the current action (done and interrupted, disposed next Tick) and destroys the queue.
    void ClearActions();
    // Destroys the queued set that starts with first; logs at ERROR when first is not queued.
    void RemoveActionSet(WVHAction* first);
    // Logs history (-n .. -1), the current action (">> 0: ") and the queue (1 ..) at COMMENT.
    void DumpActionQueue() const;
    void SetStartDelay(float seconds) { m_startDelay = seconds; }
    float GetStartDelay() const { return m_startDelay; }
    // Ends the finished current action: OnEnd, then into the history. Called by Tick only.
    void DisposeAction(WVHAction* action);

    // Parses an action-set string (action_list.h) and hands its actions to this actor and the
    // actors its contexts name. Returns the first action made for this actor, or null. A
    // detached run queues nothing for this actor: it returns its actions as one chain that
    // the caller owns, and skips the items addressed to other actors.
    WVHAction* AddActions(const std::string& actions, WVHProp* prop, bool detached, const char* label);

    WVHAction* GetCurrentAction() const { return m_current.get(); }
    const std::deque<std::unique_ptr<WVHAction>>& GetActionQueue() const { return m_queue; }
    const std::deque<std::unique_ptr<WVHAction>>& GetActionHistory() const { return m_history; }

protected:
    // Steps of Tick that belong to the actor's other parts; nothing here.
    // The figure advances (and its end reaches OnAnimationFinished) before the action ticks.
    virtual void TickFigure(float dt) {}
    // Effects, logics and bubbles, after the current action and before queued ones start.
    virtual void TickAttachments(float dt) {}
    // Shadow, glow and temporary upgrades, before the object base's tick.
    virtual void TickBody(float dt) {}
    // A walking action became current / was disposed (the props on the tile hear of it).
    virtual void OnWalkStarted() {}
    virtual void OnWalkEnded() {}
    // ClearActions has emptied the queue (bubbles, idle animation).
    virtual void OnActionsCleared() {}
    // Offers the end of the figure's animation to the current action; true when it took it.
    bool OfferAnimationFinished();

private:
    void StartQueuedActions();
    // Index of the action in the queue, or -1.
    int32_t FindQueued(const WVHAction* action) const;
    // Destroys the queue's head while it is a member of the chain that follows first.
    void DropChainFromHead(WVHAction* first);

    std::unique_ptr<WVHAction> m_current;
    std::deque<std::unique_ptr<WVHAction>> m_queue;
    std::deque<std::unique_ptr<WVHAction>> m_history;  // oldest first
    float m_startDelay = 0.0f;
    // ---- end of the action queue block -----------------------------------------------------

protected:
    // Set from the Actors record: its Groups contain "customer".
    void SetCustomer(bool on) { m_customer = on; }
};

}  // namespace wvh
