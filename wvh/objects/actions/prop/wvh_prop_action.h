#pragma once
// wvh::WVHPropAction: one thing a prop does. An item of an action-set string that runs on a
// prop rather than on an actor (WVHProp::AddActions) is made by keyword through the registry
// (wvh_prop_action_factory.h) and queued on the prop, which starts it, ticks it and ends it:
// OnStart when it becomes current (an instant action sets done there, a timed one later from
// Tick), then OnEnd and destruction at the prop's next tick after done is set.
//
// Actions written together form a set: each member points at the following one through its
// next link, which does not own. The owner prop owns its queued and running actions; a
// detached chain (the outcome of a branch) belongs to whoever holds it.
//
// The virtual operations are listed in their slot order; the comments give the base
// behaviour. Main thread only.

#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHProp;

class WVHPropAction {
public:
    // A creator makes a new action of its class for the owner prop.
    using Creator = std::unique_ptr<WVHPropAction> (*)(WVHProp*);

    explicit WVHPropAction(WVHProp* owner) : m_Owner(owner) {}
    virtual ~WVHPropAction() = default;
    WVHPropAction(const WVHPropAction&) = delete;
    WVHPropAction& operator=(const WVHPropAction&) = delete;

    // ---- Virtual operations, in slot order ---------------------------------------------
    // Stores the parameter text and the issuing prop; true. False makes the factory destroy
    // the action.
    virtual bool Init(const std::string& params, WVHProp* issuer);
    // The action became current. False drops the rest of its set from the prop's queue.
    virtual bool OnStart() { return true; }
    // Once, when the prop disposes of the finished action.
    virtual void OnEnd() {}
    virtual bool QueryFlag() { return false; }
    // Every prop tick while current.
    virtual void Tick(float dt) {}
    // Drawn with the prop while current.
    virtual void Render(const math::Vec2& offset, float scale) {}
    virtual void RenderUnused(const math::Vec2& offset, float scale) {}
    // The player's interruption through an actor's "interrupt_prop"; true when taken.
    virtual bool Interrupt() { return true; }

    // ---- Registry (wvh_prop_action_factory.cpp) ----------------------------------------
    // Registers a creator; an existing entry gets the new creator (the game's hook uses it).
    static void Register(const std::string& keyword, Creator creator);
    static bool IsRegistered(const std::string& keyword);
    // A new, Init-ed action or null: null silently without an owner; an unknown keyword
    // logs "unable to create prop action <keyword>" and a refused Init "unable to initialize
    // prop action <keyword>", both at BADDATA.
    static std::unique_ptr<WVHPropAction> CreateFromName(const std::string& keyword, WVHProp* owner,
                                                         const std::string& params, WVHProp* issuer);

    // ---- Fields ----------------------------------------------------------------------------
    const names::HashedName& GetKeyword() const { return m_Keyword; }
    void SetKeyword(const std::string& keyword) { m_Keyword = keyword; }
    const std::string& GetParamText() const { return m_ParamText; }
    WVHProp* GetOwner() const { return m_Owner; }
    // The prop on whose behalf the set runs; null when none was given or it has been
    // deleted since.
    WVHProp* GetIssuer() const;
    bool IsDone() const { return m_Done; }
    void SetDone(bool on) { m_Done = on; }
    WVHPropAction* GetNext() const { return m_Next; }
    void SetNext(WVHPropAction* next) { m_Next = next; }
    // The last member of the set that starts here.
    WVHPropAction* LastInSet();

private:
    names::HashedName m_Keyword;
    std::string m_ParamText;
    WVHProp* m_Owner = nullptr;  // never null for a made action; owns the action
    WVHObjRef m_Issuer;
    bool m_Done = false;
    WVHPropAction* m_Next = nullptr;
};

}  // namespace wvh
