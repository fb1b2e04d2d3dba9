#pragma once
// wvh::WVHActor: the walking characters of a level (the heroine, the staff, customers, the
// shop cat). The object factory's "actor" keyword makes one through the framework factory's
// CreateActor, so a game can put its own actor class in its place.
//
// An actor reads its Actors record and the record's bone rig: the rig names the figure's
// base animation, the body-part groups whose images the record chooses (its appearance) and
// the figure nodes its bubbles and floating texts hang from. Animations are requested by
// short names ("frontface_idle1"); the actor composes the figure's animation name from the
// rig's base name, the request, its state and its suffix, and plays "leftface" variants as
// mirrored "rightface" ones.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action_sets.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/wvh_obj.h"

namespace vfx {
class SFXType;
}  // namespace vfx

namespace wvh {

class WVHAction;
class WVHFloaterBase;
class WVHProp;
class WVHActorLogic;
class WVHWPBase;

class WVHActor : public WVHObj {
public:
    explicit WVHActor(WVHLevelBase* level);
    ~WVHActor() override;

    // ---- The actor (figure, appearance, animation, drawing) ----------------------------
    // Node offset rows and columns (offsets from the actor's screen position).
    enum NodeRow : int32_t { kRowFloatingText = 0, kRowDialog = 1, kRowEmote = 2 };
    enum NodeColumn : int32_t { kColumnLeft = 0, kColumnTop = 1, kColumnRight = 2, kColumnCentre = 3 };
    static constexpr float kGlowSeconds = 0.3f;
    static constexpr uint32_t kGlowColour = 0xFFFFD7B9u;  // ARGB
    static constexpr float kGlowDistance = 0.008f;

    // One body part whose image the Actors record chooses.
    struct AppearanceRecord {
        std::string post;  // override image name
        names::HashedName group;  // "Skin", "Hair", "Top" or "Legs"
        names::HashedName node;
        names::HashedName backNode;  // "back_" + node
        int32_t hasPost = 1;
    };

    // WVHObj (Tick is the action queue's, below).
    void Render(const math::Vec2& offset, float scale) override;
    void RenderShadow(const math::Vec2& offset, float scale) override;
    void RenderOverlay(const math::Vec2& offset, float scale) override;
    // "DRAW_ACTOR_DEBUG": the base shapes and a label of the tile and the current action's
    // keyword; "DRAW_CUSTOMER_DEBUG": the current action's own debug drawing.
    void DrawDebug(const math::Vec2& offset, float scale) override;
    // False when the Actors table has no record of that name.
    bool Init(const std::string& dataName) override;
    bool CanSave() override { return false; }
    // The point is taken into level space with the level's view first.
    bool HitTest(const math::Vec2& point) override;
    void OnClick(const math::Vec2& point) override;
    float GetScale() const override { return m_Info.scale; }
    void OnStartCutscene() override;
    void OnEndCutscene() override;

    // "<forced facing>_idle1", or "frontface_idle1" without a forced facing.
    virtual std::string GetIdleAnimation();
    // The current animation, or the idle one, plays again forced (unless the current action
    // takes the end over).
    virtual void OnAnimationFinished();
    // Every appearance record's image onto the figure's node and back node.
    virtual void ApplyAppearance();
    // False when the figure has no animation of the composed name (the idle one then plays
    // instead, unless it was the idle one that failed).
    virtual bool PlayAnimation(const std::string& name, bool loop, bool force);
    // Only without an emote bubble: the dialog bubble goes and a new emote bubble shows the
    // emote, removable with the actions.
    virtual void ShowEmote(const std::string& emote);
    // Takes the bubble (null allowed) as the emote bubble; both previous bubbles go.
    virtual void SetBubble(std::unique_ptr<WVHBubbleBase> bubble);
    virtual WVHBubbleBase* GetEmoteBubble() const { return m_EmoteBubble.get(); }
    virtual WVHDialogBubble* GetDialogBubble() const { return m_DialogBubble.get(); }
    // Both bubbles go; a new dialog bubble shows the text. Timeout in seconds; 0 or less: the
    // bubble does not time out.
    virtual void ShowDialog(const std::u16string& text, const std::string& style, float timeout, bool options,
                            const std::string& image, const std::string& placement);
    // ---- Logics (wvh_actor_logics.cpp) -----------------------------------------------------
    // The first logic made from that keyword, or null.
    WVHActorLogic* FindLogic(const names::HashedName& keyword) const;
    const std::vector<std::unique_ptr<WVHActorLogic>>& GetLogics() const { return m_Logics; }
    virtual void PauseLogics();
    virtual void ResumeLogics();
    // Offers a walk's target tile to the logics in order until one answers that it took it
    // (it may have moved the tile).
    virtual void SendToLogics(WVHProp* prop, int32_t& x, int32_t& y);

    // Lets the dialog bubble close: its closing countdown starts again and it is no longer
    // kept open. Nothing without a dialog bubble.
    virtual void RefreshDialog();
    // After a walk ended: the first prop with a logic on the actor's tile hears of the arrival.
    virtual void NotifyArrival();
    virtual void AddTemporaryUpgrade(const std::string& effect, float seconds);
    // A floating text in a colour (ARGB) with an amount after it (0: none); a deferred text
    // waits for NextFloatingText. Nothing without a floating-text display.
    virtual void AddFloatingText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred);
    virtual void NextFloatingText();
    virtual void RenderGlow(const math::Vec2& offset, float scale);

    // Starts the named effect at the position, or at the actor's position for (0, 0),
    // mirrored with the figure; a "ui" layer effect is placed through the level's view.
    void AttachEffect(const std::string& name, const math::Vec2& position);
    // Drops the finished effects and stops those of that name.
    void StopEffect(const std::string& name);
    void StopAllEffects();
    size_t GetEffectCount() const { return m_Effects.size(); }

    // Sets the state and plays the current animation again, forced.
    void SetState(const std::string& state);
    const names::HashedName& GetState() const { return m_State; }
    // Ignored while the level is paused.
    void Glow(int32_t mode, float seconds);
    int32_t GetGlowMode() const { return m_GlowMode; }
    // Store the text, then the idle animation plays looping and forced.
    void SetForcedFacing(const std::string& facing);
    const std::string& GetForcedFacing() const { return m_ForcedFacing; }
    void SetAnimationSuffix(const std::string& suffix);
    const std::string& GetAnimationSuffix() const { return m_AnimSuffix; }
    // Off a seat: the forced facing and the posture suffix a seat gave are dropped and the
    // current animation plays again, forced, without them (a seated customer stands up).
    void LeaveSeat();
    // The facing word towards the prop ("frontface" without one); mirrored may be set.
    std::string GetFacingForProp(WVHObj* prop, bool& mirrored);
    // The actor begins activating the prop: the prop's OnActivate set runs (no issuing
    // prop), then the actor's logics hear of it.
    virtual void ActivateProp(WVHProp* prop);
    // Only the upper-body nodes of the figure drawn (seated customers).
    void RenderUpperBody(const math::Vec2& offset, float scale);
    // defined: a rig node gave the offset; otherwise a point above the figure's bounds.
    math::Vec2 GetNodeOffset(int32_t row, int32_t column, bool& defined);
    // Seconds per tile walked.
    float GetStepTime() const;
    float GetWalkSpeedFactor() const { return m_WalkSpeedFactor; }
    void SetWalkSpeedFactor(float factor) { m_WalkSpeedFactor = factor; }
    // Leaves the waypoint joined so far (its queue) and joins the new one; null joins none.
    void SetWaypoint(WVHWPBase* waypoint);
    WVHWPBase* GetWaypoint() const { return m_Waypoint; }
    // The flip action's mirroring: the next animation plays mirrored until it changes. The
    // animation mirrored so far is forgotten, so the mirroring starts again from the next one.
    void SetMirroredFlag(bool on) {
        m_MirroredFlag = on ? 1 : 0;
        m_MirroredName.clear();
    }

    bones::VAnimInstance& GetFigure() { return m_Figure; }
    const WVHActorInfo& GetInfo() const { return m_Info; }
    const names::HashedName& GetCurrentAnimation() const { return m_CurrentAnim; }
    bool IsAnimationLooping() const { return m_Loop; }
    const std::string& GetBaseAnimation() const { return m_BaseAnim; }
    const std::vector<std::unique_ptr<AppearanceRecord>>& GetAppearance() const { return m_Appearance; }
    const std::vector<names::HashedName>& GetUpperBodyNodes() const { return m_UpperBodyNodes; }
    size_t GetTemporaryUpgradeCount() const { return m_TempUpgrades.size(); }
    bool WasDrawnThisFrame() const { return m_DrawnThisFrame; }
    // The customer group draws this actor's seated overlay itself, not the actor's Render.
    void SetGroupDrawsOverlay(bool on) { m_GroupDrawsOverlay = on; }

    // ---- Conditions (conditions/wvh_actor_condition.cpp) ---------------------------------
    // Folds the condition text (conditions/condition_folding.h) over EvaluateVariable.
    virtual bool EvaluateCondition(const std::string& condition);
    // One statement: an action keyword as variable ("!" negates) runs that action's start
    // once and answers it; then the actor's own variables; any other name goes to the level.
    virtual bool EvaluateVariable(const std::string& variable, const std::string& op, const std::string& constant);

    // ---- Action queue (wvh_actor_queue.cpp, actions/wvh_actor_add_actions.cpp) -----------
    // The actor does one action at a time: the current one, then the queue's head. It owns
    // its current action, the queue and a history of the last kHistorySize finished
    // actions. Actions handed to these operations (std::unique_ptr) become the actor's.
    static constexpr size_t kHistorySize = 10;

    // The frame: start delay, figure, current action, history, attachments, starting queued
    // actions until one stays current, then the body and the object base (see the .cpp).
    void Tick(float dt) override;

    // Appends the action to the queue, chained to the queue's last action unless newSet.
    // Queueing ends an interruptible current action. An "interrupt_prop" action is not
    // queued: it runs its OnStart at once, is destroyed, and its answer is returned. False
    // also for no action.
    bool QueueAction(std::unique_ptr<WVHAction> action, bool newSet, const char* label);
    // Inserts one action behind after and the rest of after's set, chained to that set's end;
    // with no after at the front of the queue, starting a set. When after is not queued the
    // action has no place: it is destroyed and the fault logged at ERROR.
    void InsertAfter(WVHAction* after, std::unique_ptr<WVHAction> action, const char* label);
    // Inserts the actions as one new set behind the rest of after's set (after queued or
    // current), or at the end of the queue with no after. Ends an interruptible current action.
    void InsertActions(WVHActionSet actions, WVHAction* after, const char* label);
    // Puts the action at the front of the queue, unchained.
    void InsertActionAtFront(std::unique_ptr<WVHAction> action, const char* label);
    // Pauses the current action, puts it back at the queue's front and starts this one now.
    // Without a current action nothing changes and the action is destroyed.
    void InterruptWith(std::unique_ptr<WVHAction> action);
    // Ends the current action (done and interrupted, disposed next Tick) and destroys the queue.
    void ClearActions();
    // Destroys the queued set that starts with first; logs at ERROR when first is not queued.
    void RemoveActionSet(WVHAction* first);
    // Logs history (-n .. -1), the current action (">> 0: ") and the queue (1 ..) at COMMENT.
    void DumpActionQueue() const;
    void SetStartDelay(float seconds) { m_StartDelay = seconds; }
    float GetStartDelay() const { return m_StartDelay; }
    // Ends the finished current action: OnEnd, then into the history. Called by Tick only.
    void DisposeAction(WVHAction* action);

    // Parses an action-set string (action_list.h) and hands its actions to this actor and the
    // actors its contexts name. Returns the first action made for this actor, or null.
    WVHAction* AddActions(const std::string& actions, WVHProp* prop, const char* label);
    // The same parse, detached: nothing is queued for this actor; its actions come back as
    // one set, and the items addressed to other actors are skipped.
    WVHActionSet MakeDetachedSet(const std::string& actions, WVHProp* prop, const char* label);

    WVHAction* GetCurrentAction() const { return m_Current.get(); }
    const std::deque<std::unique_ptr<WVHAction>>& GetActionQueue() const { return m_Queue; }
    const std::deque<std::unique_ptr<WVHAction>>& GetActionHistory() const { return m_History; }

    // ---- upgrades ----
    // The actor's own copy of its Actors record, which upgrade effects edit.
    WVHActorInfo& GetMutableInfo() { return m_Info; }

protected:
    // Steps of Tick that belong to the actor's other parts (wvh_actor.cpp).
    // The figure advances (and its end reaches OnAnimationFinished) before the action ticks.
    virtual void TickFigure(float dt);
    // Effects, logics and bubbles, after the current action and before queued ones start.
    virtual void TickAttachments(float dt);
    // Glow and temporary upgrades, before the object base's tick.
    virtual void TickBody(float dt);
    // A walking action became current / was disposed (the props on the tile hear of it).
    virtual void OnWalkStarted();
    virtual void OnWalkEnded();
    // ClearActions has emptied the queue: the dialog bubble goes, the emote bubble too when
    // it goes with the actions, and the idle animation plays looping, not forced.
    virtual void OnActionsCleared();
    // Offers the end of the figure's animation to the current action; true when it took it.
    bool OfferAnimationFinished();

private:
    // Init's reset: the current action goes without ending, the queue and history go, no
    // start delay.
    void ResetActions();
    void StartQueuedActions();
    // Index of the action in the queue, or -1.
    int32_t FindQueued(const WVHAction* action) const;
    // Destroys the queue's head while it is a member of the chain that follows first.
    void DropChainFromHead(WVHAction* first);
    // AddActions and MakeDetachedSet: with a set the run is detached and fills it.
    WVHAction* ParseActions(const std::string& actions, WVHProp* prop, WVHActionSet* detached, const char* label);

    std::unique_ptr<WVHAction> m_Current;
    std::deque<std::unique_ptr<WVHAction>> m_Queue;
    std::deque<std::unique_ptr<WVHAction>> m_History;  // oldest first
    float m_StartDelay = 0.0f;

protected:
    // Set from the Actors record: its Groups contain "customer".
    void SetCustomer(bool on) { m_Customer = on; }
    // The bubbles made for the actor's level; the level's side supplies them. The speech
    // bubble comes from the installed maker (none until the UI layer installs one).
    virtual std::unique_ptr<WVHBubbleBase> MakeEmoteBubble() { return nullptr; }
    virtual std::unique_ptr<WVHDialogBubble> MakeDialogBubble();

public:
    // The framework's speech bubble lives above this layer; the UI layer installs its maker.
    // Null removes it.
    using DialogBubbleMaker = std::unique_ptr<WVHDialogBubble> (*)();
    static void SetDialogBubbleMaker(DialogBubbleMaker maker);

private:
    struct TempUpgrade {
        std::string effect;
        math::Counter timer;
    };

    void ResetForInit();
    // One logic for every Logic entry of the record with a keyword, unless the level is
    // being edited.
    void CreateLogics();
    void ReadBoneRig(const WVHBoneRigInfo& rig);
    void ReadNodeOffsets(const WVHBoneRigInfo& rig);
    void AddAppearanceGroup(const char* group, const names::HashedNameList& nodes, const std::string& post);
    void RemoveTemporaryUpgrades(bool tellUpgradeSystem);
    void TickTemporaryUpgrades(float dt);
    void TickBubbles(float dt);
    bool IsGroupHighlighted() const;
    void RenderHighlight(const math::Vec2& offset, float scale);
    // The unfinished effects whose layer is (or is not) "CUSTOM_BELOW".
    void RenderEffects(const math::Vec2& offset, float scale, bool below);

    std::vector<TempUpgrade> m_TempUpgrades;
    std::vector<std::unique_ptr<AppearanceRecord>> m_Appearance;
    bones::VAnimInstance m_Figure;
    names::HashedName m_CurrentAnim;
    bool m_Loop = false;
    std::string m_BaseAnim;
    WVHActorInfo m_Info;
    std::array<std::array<math::Vec2, 4>, 3> m_NodeOffsets{};
    ui::UISprite m_Shadow;
    names::HashedName m_State;
    std::unique_ptr<WVHBubbleBase> m_EmoteBubble;
    std::unique_ptr<WVHDialogBubble> m_DialogBubble;
    float m_WalkSpeedFactor = 1.0f;
    int32_t m_GlowMode = 0;
    math::Counter m_GlowTimer;
    bool m_DrawnThisFrame = false;
    bool m_GroupDrawsOverlay = false;
    std::unique_ptr<WVHFloaterBase> m_Floater;
    std::string m_AnimSuffix;
    std::string m_ForcedFacing;
    int32_t m_MirroredFlag = 0;
    std::string m_MirroredName;
    names::HashedName m_MirroredState;
    std::vector<names::HashedName> m_UpperBodyNodes;
    std::vector<vfx::SFXType*> m_Effects;  // owned by the effect system
    std::vector<std::unique_ptr<WVHActorLogic>> m_Logics;  // in creation order
    WVHWPBase* m_Waypoint = nullptr;

    // ---- seated drawing ----
public:
    // Screen position + (half a tile width, one tile height): where the figure stands.
    math::Vec2 FigurePoint() const;
    // The figure's mask shapes alone (its objects of type "mask"), placed as Render places
    // the figure; a seated customer's group fills the stencil with them.
    void RenderMasks(const math::Vec2& offset, float scale);
    // Mask objects never show in the figure's ordinary drawing: with masksOnly only they are
    // visible, otherwise every object but them.
    void ShowFigureMasks(bool masksOnly);
};

}  // namespace wvh
