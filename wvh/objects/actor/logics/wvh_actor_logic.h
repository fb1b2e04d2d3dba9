#pragma once
// wvh::WVHActorLogic: a small behaviour attached to an actor by keyword (the Actors record's
// Logic entries, "keyword[parameters]"): it decides what the actor does when it falls idle,
// is clicked, or a cutscene starts or ends, and hears of the actor's actions and walks. The
// base does nothing and takes nothing.
//
// WVHActorLogicFactory: the registry from keyword (case-insensitive) to creator, with the
// framework's "scripted_actor" and "defer"; after its first build the framework factory's
// RegisterActorLogics hook runs once. Register keeps an existing keyword's creator.

#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHAction;
class WVHActor;
class WVHProp;

class WVHActorLogic {
public:
    using Creator = std::unique_ptr<WVHActorLogic> (*)(WVHActor*);

    explicit WVHActorLogic(WVHActor* owner) : m_Owner(owner) {}
    virtual ~WVHActorLogic() = default;
    WVHActorLogic(const WVHActorLogic&) = delete;
    WVHActorLogic& operator=(const WVHActorLogic&) = delete;

    // ---- Virtual operations, in slot order -------------------------------------------
    // Stores the parameter text; true.
    virtual bool Init(const std::string& params);
    virtual void Tick(float dt) {}
    // After the actor's figure.
    virtual void Render(const math::Vec2& offset, float scale) {}
    virtual void RenderOverlay(const math::Vec2& offset, float scale) {}
    virtual void RenderUnused(const math::Vec2& offset, float scale) {}
    virtual void Pause() {}
    virtual void Resume() {}
    // True: the actor does not fall back to its idle animation.
    virtual bool OnAnimationFinished() { return false; }
    virtual void OnWalkEnd() {}
    virtual void OnActivateProp(WVHProp* prop) {}
    virtual void OnActionEnd(WVHAction* action) {}
    virtual void OnClick() {}
    virtual void OnUnused() {}
    virtual void OnStartCutscene() {}
    virtual void OnEndCutscene() {}
    // May move a walk's target tile; true stops the offer to the actor's later logics.
    virtual bool AdjustWalkTarget(WVHProp* prop, int32_t& x, int32_t& y) { return false; }
    // The actor glows on a click when a logic answers true.
    virtual bool IsClickable() { return false; }

    // Adds a keyword; an existing keyword keeps its creator.
    static void Register(const std::string& keyword, Creator creator);
    // None without an actor; logs "unable to create object " / "unable to initialize object "
    // with the keyword at ERROR when there is no creator or Init refuses.
    static std::unique_ptr<WVHActorLogic> CreateFromName(const std::string& keyword, WVHActor* actor,
                                                         const std::string& params);

    const names::HashedName& GetNameKey() const { return m_NameKey; }
    const std::string& GetParamText() const { return m_Params; }
    WVHActor* GetOwner() const { return m_Owner; }

protected:
    names::HashedName m_NameKey;
    std::string m_Params;
    WVHActor* m_Owner = nullptr;
};

class WVHActorLogicFactory : public num::MetaFactory1<WVHActorLogic, WVHActor*> {
public:
    // The one registry; the first call builds it and then runs the RegisterActorLogics hook.
    static WVHActorLogicFactory& Instance();

private:
    WVHActorLogicFactory();
};

}  // namespace wvh
