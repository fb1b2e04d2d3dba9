#pragma once
// wvh::WVHAction: one thing an actor does. Actions are made by keyword from an action-set
// string (action_list.h, WVHActor::AddActions) through the keyword registry
// (wvh_action_factory.h), or built directly by framework code, and then handed to an actor's
// queue (wvh_actor.h, "Action queue" block), which owns them from then on.
//
// Actions written together form a set: each member points at the following one through its
// next-in-set link. The link does not own; every member is owned by whichever of the actor's
// current slot, queue or history holds it, or by the caller of a detached run.
//
// The virtual operations are listed in their slot order; the comments give the base
// behaviour. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHActor;
class WVHProp;

// One parameter an action reads from its bracket text, for editors and tools.
struct WVHActionParam {
    std::string label;         // display text, such as "Item to give"
    std::string type;          // "string", "integer", "time", "item", "actor", ...
    uint8_t optional = 0;      // 1 when the parameter may be left out
    std::string defaultText;   // text types; at most 255 characters
    int32_t defaultInt = 0;    // "integer" and "boolean"
    float defaultSeconds = 0;  // "time"
    uint8_t trailing = 0;      // always 0
};

// One parameter descriptor with the given label and type; the default starts cleared.
WVHActionParam MakeActionParam(const char* label, const char* type, bool optional);

class WVHAction {
public:
    // A creator makes a new action of its class for the owner actor.
    using Creator = std::unique_ptr<WVHAction> (*)(WVHActor*);

    explicit WVHAction(WVHActor* owner) : m_Owner(owner) {}
    WVHAction(const WVHAction&) = delete;
    WVHAction& operator=(const WVHAction&) = delete;

    // ---- Virtual operations, in slot order ---------------------------------------------
    // Fills the parameter descriptors; empties them first (nothing in the base).
    virtual void DescribeParams() { m_Params.clear(); }
    virtual bool WaitsInPlace() { return false; }
    virtual bool IsBehaviour() { return true; }
    virtual ~WVHAction() = default;
    // Clears done, interrupted and paused, keeps the parameter text and issuing prop; true.
    // A false answer makes the factory destroy the action.
    virtual bool Init(const std::string& params, WVHProp* prop);
    // Clears the flags and runs Init again with the stored parameter text and prop.
    virtual void Restart();
    // The action became current. False drops the rest of its set from the queue.
    virtual bool OnStart() { return true; }
    // Once, when the owner disposes of the finished action.
    virtual void OnEnd() {}
    // The owner's animation ended; true when the action dealt with it (no fallback).
    virtual bool OnAnimationFinished() { return false; }
    // Every frame while current.
    virtual void Tick(float dt) {}
    // Drawn with the owner, after its figure.
    virtual void Render(const math::Vec2& offset, float scale) {}
    virtual void DrawDebug(const math::Vec2& offset, float scale) {}
    // The action moves the actor.
    virtual bool IsWalk() { return false; }
    // The owner waits for the player (its customer group's patience runs down).
    virtual bool IsWaitingForPlayer() { return false; }
    virtual void Pause() { m_Paused = true; }
    virtual void Resume() { m_Paused = false; }
    // keyword "(" params ") - Prop: " prop-or-"(none)" " from " label, or
    // " unknown location." in place of the " from " part when there is no label.
    virtual std::string Describe() const;

    // ---- Registry (wvh_action_factory.cpp) ---------------------------------------------
    // Registers a creator; an existing entry gets the new creator (the game's hook uses it).
    static void Register(const std::string& keyword, Creator creator);
    static bool IsRegistered(const std::string& keyword);
    // A new, Init-ed action or null: null silently without an owner; an unknown keyword
    // logs "unable to create object <keyword>" at BADDATA; a refused Init is destroyed.
    static std::unique_ptr<WVHAction> CreateFromName(const std::string& keyword, WVHActor* owner,
                                                     const std::string& params, WVHProp* prop);

    // ---- Fields ----------------------------------------------------------------------------
    const std::vector<WVHActionParam>& GetParams() const { return m_Params; }
    const names::HashedName& GetKeyword() const { return m_Keyword; }
    void SetKeyword(const std::string& keyword) { m_Keyword = keyword; }
    const std::string& GetParamText() const { return m_ParamText; }
    // Framework-built actions (callbacks) show a label of their own here in queue dumps.
    void SetParamText(const std::string& text) { m_ParamText = text; }
    WVHActor* GetOwner() const { return m_Owner; }
    // The issuing prop; null when none was given or the prop has been deleted since.
    WVHProp* GetProp() const;
    void SetProp(WVHProp* prop);
    bool IsDone() const { return m_Done; }
    void SetDone(bool on) { m_Done = on; }
    bool IsInterruptible() const { return m_Interruptible; }
    void SetInterruptible(bool on) { m_Interruptible = on; }
    bool IsInterrupted() const { return m_Interrupted; }
    void SetInterrupted(bool on) { m_Interrupted = on; }
    bool IsPaused() const { return m_Paused; }
    // The caller's label (not owned: callers pass string literals).
    const char* GetLabel() const { return m_Label; }
    void SetLabel(const char* label) { m_Label = label; }
    WVHAction* GetNextInSet() const { return m_Next; }
    void SetNextInSet(WVHAction* next) { m_Next = next; }
    // The last member of the set that starts here.
    WVHAction* LastInSet();

    // Ends it from outside: done and interrupted.
    void Interrupt() {
        m_Done = true;
        m_Interrupted = true;
    }

protected:
    std::vector<WVHActionParam> m_Params;

private:
    names::HashedName m_Keyword;
    std::string m_ParamText;
    WVHActor* m_Owner = nullptr;
    WVHObjRef m_Prop;  // the level may delete the prop while the action waits
    bool m_Done = false;
    bool m_Interruptible = false;
    bool m_Interrupted = false;
    bool m_Paused = false;
    const char* m_Label = nullptr;
    WVHAction* m_Next = nullptr;
};

// The creator of an action class, for the keyword registrations.
template <typename T>
std::unique_ptr<WVHAction> MakeAction(WVHActor* owner) {
    return std::make_unique<T>(owner);
}

}  // namespace wvh
