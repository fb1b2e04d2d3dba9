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
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/neighbours/wvh_bubble.h"
#include "wvh/objects/wvh_obj.h"

namespace vfx {
class SFXType;
}  // namespace vfx

namespace wvh {

class WVHFloater;
class WVHWP;

class WVHActor : public WVHObj {
public:
    explicit WVHActor(WVHLevel* level);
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
        HashedName group;  // "Skin", "Hair", "Top" or "Legs"
        HashedName node;
        HashedName backNode;  // "back_" + node
        int32_t hasPost = 1;
    };

    // WVHObj.
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    void RenderShadow(const math::Vec2& offset, float scale) override;
    void RenderOverlay(const math::Vec2& offset, float scale) override;
    // False when the Actors table has no record of that name.
    bool Init(const std::string& dataName) override;
    bool CanSave() override { return false; }
    // The point is taken into level space with the level's view first.
    bool HitTest(const math::Vec2& point) override;
    void OnClick(const math::Vec2& point) override;
    float GetScale() const override { return m_info.scale; }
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
    virtual void SetBubble(std::unique_ptr<WVHBubble> bubble);
    virtual WVHBubble* GetEmoteBubble() const { return m_emoteBubble.get(); }
    virtual WVHDialogBubble* GetDialogBubble() const { return m_dialogBubble.get(); }
    // Both bubbles go; a new dialog bubble shows the text. Timeout in seconds; 0 or less: the
    // bubble does not time out.
    virtual void ShowDialog(const std::u16string& text, const std::string& style, float timeout, bool options,
                            const std::string& image, const std::string& placement);
    virtual void AddTemporaryUpgrade(const std::string& effect, float seconds);
    virtual void AddFloatingText(const std::string& arguments);
    virtual void NextFloatingText();
    virtual void RenderGlow(const math::Vec2& offset, float scale);

    // Starts the named effect at the position, or at the actor's position for (0, 0),
    // mirrored with the figure; a "ui" layer effect is placed through the level's view.
    void AttachEffect(const std::string& name, const math::Vec2& position);
    // Drops the finished effects and stops those of that name.
    void StopEffect(const std::string& name);
    void StopAllEffects();
    size_t GetEffectCount() const { return m_effects.size(); }

    // Sets the state and plays the current animation again, forced.
    void SetState(const std::string& state);
    const HashedName& GetState() const { return m_state; }
    // Ignored while the level is paused.
    void Glow(int32_t mode, float seconds);
    int32_t GetGlowMode() const { return m_glowMode; }
    // Store the text, then the idle animation plays looping and forced.
    void SetForcedFacing(const std::string& facing);
    void SetAnimationSuffix(const std::string& suffix);
    // The facing word towards the prop ("frontface" without one); mirrored may be set.
    std::string GetFacingForProp(WVHObj* prop, bool& mirrored);
    // Only the upper-body nodes of the figure drawn (seated customers).
    void RenderUpperBody(const math::Vec2& offset, float scale);
    // defined: a rig node gave the offset; otherwise a point above the figure's bounds.
    math::Vec2 GetNodeOffset(int32_t row, int32_t column, bool& defined);
    // Seconds per tile walked.
    float GetStepTime() const;
    float GetWalkSpeedFactor() const { return m_walkSpeedFactor; }
    void SetWalkSpeedFactor(float factor) { m_walkSpeedFactor = factor; }
    // Leaves the waypoint joined so far (its queue) and joins the new one; null joins none.
    void SetWaypoint(WVHWP* waypoint);
    WVHWP* GetWaypoint() const { return m_waypoint; }
    // The flip action's mirroring: the current animation plays mirrored until it changes.
    void SetMirroredFlag(bool on) { m_mirroredFlag = on ? 1 : 0; }

    bones::VAnimInstance& GetFigure() { return m_figure; }
    const WVHActorInfo& GetInfo() const { return m_info; }
    const HashedName& GetCurrentAnimation() const { return m_currentAnim; }
    bool IsAnimationLooping() const { return m_loop; }
    const std::string& GetBaseAnimation() const { return m_baseAnim; }
    const std::vector<std::unique_ptr<AppearanceRecord>>& GetAppearance() const { return m_appearance; }
    const std::vector<HashedName>& GetUpperBodyNodes() const { return m_upperBodyNodes; }
    size_t GetTemporaryUpgradeCount() const { return m_tempUpgrades.size(); }
    bool WasDrawnThisFrame() const { return m_drawnThisFrame; }

protected:
    // Set from the Actors record: its Groups contain "customer".
    void SetCustomer(bool on) { m_customer = on; }
    // Hooks for the action queue: whether the current action takes an animation end over,
    // and the queue cleared (both nothing here until the queue provides them).
    virtual bool OfferAnimationFinishedToAction() { return false; }
    virtual void ClearActionsHook() {}
    // The bubbles made for the actor's level; the level's side supplies them (none here).
    virtual std::unique_ptr<WVHBubble> MakeEmoteBubble() { return nullptr; }
    virtual std::unique_ptr<WVHDialogBubble> MakeDialogBubble() { return nullptr; }

private:
    struct TempUpgrade {
        std::string effect;
        math::Counter timer;
    };

    void ResetForInit();
    void ReadBoneRig(const WVHBoneRigInfo& rig);
    void ReadNodeOffsets(const WVHBoneRigInfo& rig);
    void AddAppearanceGroup(const char* group, const HashedNameList& nodes, const std::string& post);
    void RemoveTemporaryUpgrades(bool tellUpgradeSystem);
    void TickTemporaryUpgrades(float dt);
    void TickBubbles(float dt);
    // Screen position + (half a tile width, one tile height): where the figure stands.
    math::Vec2 FigurePoint() const;
    bool IsGroupHighlighted() const;
    void RenderHighlight(const math::Vec2& offset, float scale);
    // The unfinished effects whose layer is (or is not) "CUSTOM_BELOW".
    void RenderEffects(const math::Vec2& offset, float scale, bool below);

    std::vector<TempUpgrade> m_tempUpgrades;
    std::vector<std::unique_ptr<AppearanceRecord>> m_appearance;
    bones::VAnimInstance m_figure;
    HashedName m_currentAnim;
    bool m_loop = false;
    std::string m_baseAnim;
    WVHActorInfo m_info;
    std::array<std::array<math::Vec2, 4>, 3> m_nodeOffsets{};
    ui::UISprite m_shadow;
    HashedName m_state;
    std::unique_ptr<WVHBubble> m_emoteBubble;
    std::unique_ptr<WVHDialogBubble> m_dialogBubble;
    float m_walkSpeedFactor = 1.0f;
    int32_t m_glowMode = 0;
    math::Counter m_glowTimer;
    bool m_drawnThisFrame = false;
    std::unique_ptr<WVHFloater> m_floater;
    std::string m_animSuffix;
    std::string m_forcedFacing;
    int32_t m_mirroredFlag = 0;
    std::string m_mirroredName;
    HashedName m_mirroredState;
    std::vector<HashedName> m_upperBodyNodes;
    std::vector<vfx::SFXType*> m_effects;  // owned by the effect system
    WVHWP* m_waypoint = nullptr;
};

}  // namespace wvh
