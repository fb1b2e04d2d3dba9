#pragma once
// wvh::WVHPropLogic: a small behaviour a prop's kind attaches to the prop by keyword (the
// Props key ActiveLogic: a keyword with an optional bracketed parameter list). The prop asks
// its logic first where it has a choice: a click, the start and end of an activation, a
// state change, the end of an animation, the drawing around the prop and the progress
// conditions. The base answers "not taken" everywhere.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHActor;
class WVHProp;
struct WVHItemInfo;

class WVHPropLogic {
public:
    // A creator makes a new logic of its class for the owner prop.
    using Creator = std::unique_ptr<WVHPropLogic> (*)(WVHProp*);

    explicit WVHPropLogic(WVHProp* owner) : m_Owner(owner) {}
    virtual ~WVHPropLogic() = default;
    WVHPropLogic(const WVHPropLogic&) = delete;
    WVHPropLogic& operator=(const WVHPropLogic&) = delete;

    // ---- Virtual operations, in slot order -------------------------------------------
    // Parses the bracket text into the parameters; true.
    virtual bool Init(const std::string& params);
    virtual void Tick(float dt) {}
    // Drawn before the prop's animation, and after the animation and its action.
    virtual void RenderBefore(const math::Vec2& offset, float scale) {}
    virtual void RenderAfter(const math::Vec2& offset, float scale) {}
    virtual void RenderUnused1(const math::Vec2& offset, float scale) {}
    virtual void RenderUnused2(const math::Vec2& offset, float scale) {}
    virtual bool CanReceiveItems() { return false; }
    virtual bool ReceiveItem(const WVHItemInfo* item) { return false; }
    virtual bool IsUsable() { return false; }
    virtual void OnStateChanged(const names::HashedName& state) {}
    virtual void OnAnimationComplete() {}
    // True: the click was taken.
    virtual bool OnClick() { return false; }
    // True: the logic took the activation and the actor does not activate.
    virtual bool OnActivationStart(WVHActor* actor) { return false; }
    // True: the state's OnActivateComplete set does not run.
    virtual bool OnActivationDone() { return false; }
    virtual void OnOtherPropActivated(WVHProp* prop) {}
    virtual void OnActivationCut() {}
    virtual bool OnActorArrive(WVHActor* actor) { return false; }
    virtual bool OnActorLeave(WVHActor* actor) { return false; }
    // True: the prop holds the mouse until the release.
    virtual bool OnPress(const math::Vec2& point) { return false; }
    virtual void OnRelease(const math::Vec2& point) {}
    virtual void OnDrag(const math::Vec2& point) {}
    virtual bool IsTakeout() { return false; }
    virtual WVHProp* GetRefiller() { return nullptr; }
    virtual void SetRefiller(WVHProp* prop) {}
    // Items left on a refillable pickup, percent done on a progressive state changer.
    virtual int32_t GetProgress() { return 0; }

    // ---- Registry (wvh_prop_logic_factory.cpp) -----------------------------------------
    // Registers a creator; an existing entry gets the new creator (the game's hook uses it).
    static void Register(const std::string& keyword, Creator creator);
    // A new, Init-ed logic or null: null silently without a prop; an unknown keyword logs
    // "unable to create object <keyword>" and a refused Init "unable to initialize object
    // <keyword>", both at ERROR.
    static std::unique_ptr<WVHPropLogic> CreateFromName(const std::string& keyword, WVHProp* prop,
                                                        const std::string& params);

    WVHProp* GetOwner() const { return m_Owner; }
    const names::HashedName& GetKeyword() const { return m_Keyword; }
    void SetKeyword(const names::HashedName& keyword) { m_Keyword = keyword; }
    const names::HashedNameList& GetParams() const { return m_Params; }

protected:
    names::HashedName m_Keyword;
    names::HashedNameList m_Params;
    int32_t m_Reserved = 0;
    WVHProp* m_Owner = nullptr;  // the prop owns the logic
};

}  // namespace wvh
