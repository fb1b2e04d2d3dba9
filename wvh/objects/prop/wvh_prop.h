#pragma once
// wvh::WVHProp: an interactive object of the shop (a work station, a shelf, a table or seat,
// the cashier, a pickup counter). Its kind is a Props record and its current state a copy
// of a PropStates record; the state's action sets run at fixed moments, its target actor
// comes to use the prop after a click, and its animation is drawn at the anchor, the
// bottom centre of the prop's tile cell.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action_sets.h"
#include "wvh/objects/wvh_obj.h"

namespace vfx {
class SFXType;
}

namespace wvh {

class WVHActor;
class WVHBubbleBase;
class WVHPropAction;
class WVHPropLogic;
struct WVHItemInfo;

class WVHProp : public WVHObj {
public:
    explicit WVHProp(WVHLevelBase* level);
    // Drops the level's references (its tip popup for the prop), then deletes the logic, the
    // current action, the queued actions and the bubble, in that order.
    ~WVHProp() override;

    // Takes the Props record of the data name and its first state, runs that state's
    // OnEnterState set; false when either record is missing.
    bool Init(const std::string& dataName) override;

    // ---- State and kind (read by actions and conditions) --------------------------------
    // The Props record of the data name; null before Init or when the name is unknown.
    const WVHPropInfo* GetPropInfo() const { return m_PropInfo; }
    // The current state: a copy of its PropStates record (upgrade effects applied).
    const WVHPropStateInfo& GetStateRecord() const { return m_State; }
    const names::HashedName& GetStateName() const { return m_State.name; }
    // The prop's logic, made on first request from the kind's ActiveLogic; null when none.
    WVHPropLogic* GetLogic();

    // ---- Conditions (wvh_prop_condition.cpp) ---------------------------------------------
    // With a logic, "psc_has_progress" and "refill_hasitems" (the logic's progress above 0)
    // and their "!" forms (below 1) answer from the logic when they are the whole text; any
    // other text is folded (conditions/condition_folding.h) with every statement going to
    // the level. False without a level.
    virtual bool EvaluateCondition(const std::string& condition);

    // ---- Core ---------------------------------------------------------------------------
    // The action sets of a state, by the kind number used in GetStateActionSet and in the
    // per-prop overrides.
    enum ActionSetKind : int32_t {
        kOnUse = 0,                // the target actor reaches the use after a click (DoUse)
        kOnClick = 1,              // the player clicks and the logic does not take the click
        kOnActivateComplete = 2,   // an actor's activation completes, the logic not taking over
        kOnAnimationComplete = 3,  // the state animation passes its end, once per load
        kOnEnterState = 4,         // a different state is entered, not silently; Init's state
        kOnActivate = 5,           // an actor begins activating the prop
    };
    static constexpr float kPulseSeconds = 0.5f;
    // Labels of the two callbacks a click queues on the target actor.
    static constexpr const char* kDoUseLabel = "WVHProp::DoUse";
    static constexpr const char* kUseCompletedLabel = "WVHProp::OnUseCompleted";

    // WVHObj. Tick: sort depth, use pulse, logic, the current prop action (at most one
    // queued action starts per tick, so a set of instant actions advances one a frame), the
    // bubble.
    void Tick(float dt) override;
    // "Group", then the base keys.
    bool Write(script::WriteLua& writer) override;
    // "Group" ("" when missing), then the base keys.
    bool Read(script::ReadLua& reader) override;
    // The base copy; another prop also takes this prop's group, and this kind's name and
    // base animation as its remembered ones.
    void CopyPlacementTo(WVHObj& other) const override;
    // The logic first; otherwise the OnClick set runs (its first action starts at once) and
    // the state's Target actor gets two callbacks queued: DoUse, then OnUseCompleted.
    void OnClick(const math::Vec2& point) override;
    // No pending uses, not highlighted, no glow, no bounce, no bubble.
    void OnStartCutscene() override;
    // The animation stands still until Resume.
    void Pause() override;
    void Resume() override;

    // Makes the logic from the kind's ActiveLogic once (an empty ActiveLogic gives none);
    // later calls do nothing until the next Init.
    virtual void CreateLogic();
    // Deletes the queued set that starts with first; logs at ERROR when first is not queued.
    virtual void RemoveActionSet(WVHPropAction* first);
    // The finished action's OnEnd.
    virtual void OnActionEnd(WVHPropAction* action);
    // The tile an actor stands on to use the prop: from the prop's tile one step in the
    // kind's AccessDir ("UP", "DOWN", "LEFT", "RIGHT"), then on past tiles that are not
    // walkable or are blocked; the first position outside the grid ends the walk too. Any
    // other AccessDir answers the prop's own tile.
    virtual void GetAccessTile(int32_t& x, int32_t& y);
    // One pending use more (true) or less (false). The pulse restarts when the count rises
    // from 0; a count falling below 0 logs a WARNING and stays 0.
    virtual void SetIsQueuedForUse(bool queued);
    virtual int32_t GetUseCount() const { return m_UseCount; }
    // The OnUse set built for the actor and put right behind the actor's running set.
    virtual void DoUse(WVHActor* actor);
    virtual void OnUseCompleted();
    // Replaces (and deletes) the bubble over the prop; null removes it.
    virtual void SetBubble(std::unique_ptr<WVHBubbleBase> bubble);
    virtual WVHBubbleBase* GetBubble() const { return m_Bubble.get(); }
    // Depth bias from the RenderGroups group listing the kind (drawn just after the group's
    // base object, children in list order), else the kind's SortOffset.
    virtual void ComputeSortOffset();
    // Replaces one action set of a state for this prop only.
    virtual void SetStateActionSet(const std::string& state, int32_t kind, const std::string& set);
    // The current state's set of that kind, or this prop's override of it; "" for other
    // kinds.
    virtual std::string GetStateActionSet(int32_t kind) const;

    // Copies the named PropStates record into the state, tells the logic, applies upgrades
    // and, unless silent, runs the new state's OnEnterState set. Entering the current state
    // does nothing unless silent; an unknown name logs at BADDATA and keeps the state.
    void SetState(const std::string& name, bool silent);
    // The current state's record and upgrades again, without OnEnterState.
    void RefreshState();
    // Parses an action-set string for the prop: items go to the prop's own queue, or to the
    // actors that "@name" and "%name" contexts address ("@this" returns to the prop).
    // Returns the first prop action made.
    WVHPropAction* AddActions(const std::string& actions, WVHProp* issuer, const char* label);
    // The same parse, detached: nothing is queued; the prop's actions come back as one set,
    // and actor items are skipped.
    WVHPropActionSet MakeDetachedSet(const std::string& actions, WVHProp* issuer, const char* label);
    // Appends the action (the prop takes it), chained to the last queued one unless it
    // starts a set. False for no action.
    bool QueuePropAction(std::unique_ptr<WVHPropAction> action, bool startsSet, const char* label);
    // Chains the actions in order and puts them right behind the rest of after's set (after
    // being the running action), or at the end of the queue without after. The prop takes
    // them.
    void QueueActionSetAfter(WVHPropActionSet actions, WVHPropAction* after, const char* label);
    // The state's OnActivate set for the issuing prop.
    void RunOnActivate(WVHProp* issuer);
    // The state's OnActivateComplete set, unless the logic takes the completion.
    void RunOnActivateComplete();

    int32_t GetSlot() const;
    void SetSlot(int32_t slot) { m_Slot = slot; }
    const names::HashedName& GetGroup() const { return m_Group; }
    void SetGroup(const std::string& group) { m_Group = group; }
    // The kind this prop was first made as, kept across replacements (CopyPlacementTo); the
    // level finds props by it.
    const names::HashedName& GetRememberedName() const { return m_RememberedName; }
    const std::string& GetRememberedBaseAnim() const { return m_RememberedBaseAnim; }
    const names::HashedName& GetRememberedGrantItem() const { return m_RememberedGrantItem; }
    WVHPropAction* GetCurrentAction() const { return m_CurrentAction.get(); }
    const std::deque<std::unique_ptr<WVHPropAction>>& GetActionQueue() const { return m_ActionQueue; }
    const math::Counter& GetPulseTimer() const { return m_PulseTimer; }


    // ---- Presentation ------------------------------------------------------------------
    // Draw order: effects below, glow, the logic's before-pass, the animation at the anchor
    // (inside the shader when one is set), the pulse pass while uses are pending or the prop
    // is highlighted, the current action, the logic's after-pass, effects above, the bubble.
    void Render(const math::Vec2& offset, float scale) override;
    // The kind's ShadowSprite, centred under the anchor, its top at the top of the last drawn
    // bounds.
    void RenderShadow(const math::Vec2& offset, float scale) override;
    // Only while the debug switch "DRAW_PROP_DEBUG" is on.
    void DrawDebug(const math::Vec2& offset, float scale) override;
    // Without an animation the base box; with the kind's UseVAnimCollision the drawn objects;
    // otherwise the measured bounds (edges included).
    bool HitTest(const math::Vec2& point) override;
    // The base colour and every object of the animation.
    void SetColor(uint32_t colour) override;

    // Effects of the custom layers: those of "CUSTOM_BELOW" when below, the others when not.
    virtual void RenderEffects(const math::Vec2& offset, float scale, bool below);
    // The state's animation: BaseAnim_PropAnim, then the remembered base animation with the
    // PropAnim, then BaseAnim alone. Looping, x-facing = IsFlipped, additive "_" objects,
    // scale = Scale, the placed item shown.
    virtual void LoadStateAnimation();
    // A 0.25 s squash and stretch; the first bounce remembers the y it returns to.
    virtual void StartBounce();
    virtual void TickBounce(float dt);
    // Where a widget of that size goes by the kind's WidgetAnchor "Prop[Widget]" (screen
    // units). Without a kind entry the position is left as it is.
    virtual void GetWidgetAttachPosition(math::Vec2& position, const math::Vec2& widgetSize);
    // The measured bounds in screen space at the level's view.
    virtual void GetRenderBounds(math::Vec2& min, math::Vec2& max);
    // The middle of those bounds: where the arrows that point at the prop end.
    math::Vec2 GetRenderCentre();
    virtual void RefreshRenderBounds();
    virtual void RenderGlow(const math::Vec2& offset, float scale);
    // The tight bounds of the drawn pixels relative to the anchor at the level zoom, measured
    // once in an off-screen image.
    virtual void CalculateRenderMinMax(math::Vec2& min, math::Vec2& max);

    // Shows the item on the animation's "itemplacementx1" object; null hides it.
    void SetPlacedObject(const WVHItemInfo* item);
    const WVHItemInfo* GetPlacedObject() const { return m_PlacedItem; }
    // Ignored while the level is paused; 0 seconds glows until switched off.
    void SetGlow(bool on, float seconds);
    // (0, 0) plays at the item spot of the animation, or at the prop's position without one.
    void PlayEffect(const std::string& name, const math::Vec2& position);
    void StopEffectsByName(const std::string& name);
    void StopAllEffects();

    // What Init sets up for the drawing once the state's enter set is queued: the state
    // animation, no glow, the pulse timer, the measured bounds.
    void InitPresentation();
    // Tick's drawing steps: finished effects dropped; the glow timer, then the bounds
    // measured while unknown.
    void DropFinishedEffects();
    void TickGlowAndBounds(float dt);

    // The pulse pass's grey level: a steady 0.2 while highlighted, else half a sine over the
    // pulse timer's progress, up to 0.25, while uses are pending; 0 otherwise.
    static float PulseShade(bool highlighted, int32_t pendingUses, float progress);

    bones::VAnimInstance& GetAnimation() { return m_Animation; }
    bool IsGlowing() const { return m_Glowing; }
    bool IsBouncing() const { return m_Bouncing; }
    bool AreBoundsKnown() const { return m_BoundsKnown; }
    const math::Vec2& GetRenderMin() const { return m_RenderMin; }
    const math::Vec2& GetRenderMax() const { return m_RenderMax; }
    const std::vector<vfx::SFXType*>& GetEffects() const { return m_Effects; }
    bool IsAnimationEndHandled() const { return m_AnimEndHandled; }
    // The bottom centre of the prop's tile cell, where the animation is drawn.
    math::Vec2 GetAnchor() const;

    // The glow outline's colour and distance (screen units), the bounce's and the pulse's
    // periods (seconds).
    static constexpr uint32_t kGlowColour = 0xFFFFD7B9u;
    static constexpr float kGlowDistance = 0.008f;
    static constexpr float kBounceSeconds = 0.25f;

    // ---- upgrades ----
    // The effect group the upgrade mode gives a prop of a bought upgrade (its LocalEffect);
    // customer groups placed at the prop take those effects. Empty at creation.
    const std::string& GetLocalEffect() const { return m_LocalEffect; }
    void SetLocalEffect(const std::string& name) { m_LocalEffect = name; }

protected:
    // The state animation passed its end: the first time after a load the logic hears of
    // it and the OnAnimationComplete set replaces the prop's running and queued actions.
    void OnStateAnimationEnded();
    // A state animation was loaded: its end is handled again.
    void ResetAnimationEndHandled() { m_AnimEndHandled = false; }

private:
    // AddActions and MakeDetachedSet: with a set the run is detached and fills it.
    WVHPropAction* ParseActions(const std::string& actions, WVHProp* issuer, WVHPropActionSet* detached,
                                const char* label);
    void ResetCore();
    void TakeRememberedKind();
    void TickUsePulse(float dt);
    void TickActions(float dt);
    void TickBubble(float dt);
    // The running action is done and every queued action deleted unstarted.
    void HaltActions();
    // Starts the queue's head; a refused start deletes the rest of its set.
    void StartQueuedAction();
    void QueueUseCallbacks(WVHActor* actor);
    void QueuePickupOfPlacedItem();
    std::string KindName() const;

protected:
    const WVHPropInfo* m_PropInfo = nullptr;
    WVHPropStateInfo m_State;
    std::unique_ptr<WVHPropLogic> m_Logic;
    bool m_LogicRequested = false;

    // The base animation of the kind first placed here (kept when another kind replaces it);
    // the state animation falls back to it.
    std::string m_RememberedBaseAnim;

    // ---- Presentation ------------------------------------------------------------------
    bones::VAnimInstance m_Animation;
    const WVHItemInfo* m_PlacedItem = nullptr;  // not owned
    std::vector<vfx::SFXType*> m_Effects;       // owned by the effect system
    bool m_Glowing = false;
    math::Counter m_GlowTimer;
    ui::UISprite m_ShadowSprite;
    math::Vec2 m_ShadowAnchor{0.0f, 0.0f};  // y: the top of the last drawn bounds
    math::Counter m_BounceTimer;
    bool m_Bouncing = false;
    float m_BounceBaseY = 0.0f;
    bool m_BoundsKnown = false;
    math::Vec2 m_RenderMin{0.0f, 0.0f};  // relative to the anchor at the level zoom
    math::Vec2 m_RenderMax{0.0f, 0.0f};

private:
    // ---- Core fields ----
    int32_t m_Slot = 0;
    // Per-prop action sets: state name hash -> set kind -> action-set string.
    std::map<int32_t, std::map<int32_t, std::string>> m_SetOverrides;
    std::unique_ptr<WVHBubbleBase> m_Bubble;
    names::HashedName m_Group;
    std::unique_ptr<WVHPropAction> m_CurrentAction;
    std::deque<std::unique_ptr<WVHPropAction>> m_ActionQueue;
    bool m_AnimEndHandled = false;
    math::Counter m_PulseTimer;
    names::HashedName m_RememberedName;
    names::HashedName m_RememberedGrantItem;
    int32_t m_UseCount = 0;
    // ---- upgrades ----
    std::string m_LocalEffect;

    // ---- Presentation helpers ----
    // The item spot of the animation, or null.
    bones::VAnimInstance::ObjectData* PlacementObject();
    void RenderPulse(const math::Vec2& offset, float scale, float shade);
    // Anchored at the centre of the drawn bounds (a little higher over a table whose one seat
    // lies below it, with the customer sitting there).
    void RenderBubble(WVHBubbleBase& bubble, const math::Vec2& offset, float scale);
    // Where (0, 0) places an effect: the item spot's centre, else the prop's position.
    math::Vec2 EffectPoint();
    // The level's view; the identity without a level.
    math::Vec2 ViewOffset() const;
    float ViewScale() const;

    // ---- seated drawing ----
public:
    // The running effects of one custom layer, numbered as the effect system lists them:
    // 0 "CUSTOM", 1 "CUSTOM_ABOVE", 2 "CUSTOM_BELOW"; nothing for another number. A table
    // whose seated party the group draws puts them over the party.
    void RenderLayerEffects(const math::Vec2& offset, float scale, int32_t layer);
};

}  // namespace wvh
