#pragma once
// wvh::WVHProp: an interactive object of the shop (a work station, a shelf, a table or seat,
// the cashier, a pickup counter). Its kind is a Props record and its current state a copy
// of a PropStates record; the state's action sets run at fixed moments, its target actor
// comes to use the prop after a click, and its animation is drawn at the anchor, the
// bottom centre of the prop's tile cell.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/wvh_obj.h"

namespace vfx {
class SFXType;
}

namespace wvh {

class WVHBubble;
class WVHPropLogic;
struct WVHItemInfo;

class WVHProp : public WVHObj {
public:
    explicit WVHProp(WVHLevel* level);
    ~WVHProp() override;

    // Takes the Props record of the data name and its first state; false when either is
    // missing.
    bool Init(const std::string& dataName) override;

    // ---- State and kind (read by actions and conditions) --------------------------------
    // The Props record of the data name; null before Init or when the name is unknown.
    const WVHPropInfo* GetPropInfo() const { return m_propInfo; }
    // The current state: a copy of its PropStates record (upgrade effects applied).
    const WVHPropStateInfo& GetStateRecord() const { return m_state; }
    const HashedName& GetStateName() const { return m_state.name; }
    // The prop's logic, made on first request from the kind's ActiveLogic; null when none.
    WVHPropLogic* GetLogic();

    // ---- Core stand-ins (this branch only: the core block replaces them) -----------------
    // Pending uses: +1 per click with a target, -1 when the use completed; the pulse restarts
    // when the count rises from 0.
    virtual void SetIsQueuedForUse(bool flag);
    virtual int32_t GetUseCount() { return m_useCount; }
    // Deletes the previous bubble and keeps this one.
    virtual void SetBubble(WVHBubble* bubble);
    virtual WVHBubble* GetBubble() { return m_bubble; }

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
    virtual void RefreshRenderBounds();
    virtual void RenderGlow(const math::Vec2& offset, float scale);
    // The tight bounds of the drawn pixels relative to the anchor at the level zoom, measured
    // once in an off-screen image.
    virtual void CalculateRenderMinMax(math::Vec2& min, math::Vec2& max);

    // Shows the item on the animation's "itemplacementx1" object; null hides it.
    void SetPlacedObject(const WVHItemInfo* item);
    const WVHItemInfo* GetPlacedObject() const { return m_placedItem; }
    // Ignored while the level is paused; 0 seconds glows until switched off.
    void SetGlow(bool on, float seconds);
    // (0, 0) plays at the item spot of the animation, or at the prop's position without one.
    void PlayEffect(const std::string& name, const math::Vec2& position);
    void StopEffectsByName(const std::string& name);
    void StopAllEffects();

    // What Init sets up for the drawing: the shadow sprite, the state animation, no glow, the
    // pulse timer, the measured bounds.
    void InitPresentation();
    // The drawing's part of a tick: the bounce, the pulse while uses are pending, finished
    // effects dropped, the glow timer, the bounds measured while unknown.
    void TickPresentation(float dt);

    // The pulse pass's grey level: a steady 0.2 while highlighted, else half a sine over the
    // pulse timer's progress, up to 0.25, while uses are pending; 0 otherwise.
    static float PulseShade(bool highlighted, int32_t pendingUses, float progress);

    bones::VAnimInstance& GetAnimation() { return m_animation; }
    bool IsGlowing() const { return m_glowing; }
    bool IsBouncing() const { return m_bouncing; }
    bool AreBoundsKnown() const { return m_boundsKnown; }
    const math::Vec2& GetRenderMin() const { return m_renderMin; }
    const math::Vec2& GetRenderMax() const { return m_renderMax; }
    const math::Counter& GetPulseTimer() const { return m_pulseTimer; }
    const std::vector<vfx::SFXType*>& GetEffects() const { return m_effects; }
    bool IsAnimationEndHandled() const { return m_animationEndHandled; }
    // The bottom centre of the prop's tile cell, where the animation is drawn.
    math::Vec2 GetAnchor() const;

    // The glow outline's colour and distance (screen units), the bounce's and the pulse's
    // periods (seconds).
    static constexpr uint32_t kGlowColour = 0xFFFFD7B9u;
    static constexpr float kGlowDistance = 0.008f;
    static constexpr float kBounceSeconds = 0.25f;
    static constexpr float kPulseSeconds = 0.5f;

protected:
    const WVHPropInfo* m_propInfo = nullptr;
    WVHPropStateInfo m_state;
    WVHPropLogic* m_logic = nullptr;  // owned
    bool m_logicRequested = false;

    // ---- Core stand-ins (this branch only) -----------------------------------------------
    int32_t m_useCount = 0;
    WVHBubble* m_bubble = nullptr;  // owned

    // ---- Presentation ------------------------------------------------------------------
    bones::VAnimInstance m_animation;
    const WVHItemInfo* m_placedItem = nullptr;  // not owned
    std::vector<vfx::SFXType*> m_effects;       // owned by the effect system
    bool m_animationEndHandled = false;
    bool m_glowing = false;
    math::Counter m_glowTimer;
    math::Counter m_pulseTimer;
    // The base animation of the kind first placed here (kept when another kind replaces it).
    std::string m_rememberedBaseAnim;
    ui::UISprite m_shadowSprite;
    math::Vec2 m_shadowAnchor{0.0f, 0.0f};  // y: the top of the last drawn bounds
    math::Counter m_bounceTimer;
    bool m_bouncing = false;
    float m_bounceBaseY = 0.0f;
    bool m_boundsKnown = false;
    math::Vec2 m_renderMin{0.0f, 0.0f};  // relative to the anchor at the level zoom
    math::Vec2 m_renderMax{0.0f, 0.0f};

private:
    // The item spot of the animation, or null.
    bones::VAnimInstance::ObjectData* PlacementObject();
    void RenderPulse(const math::Vec2& offset, float scale, float shade);
    // Anchored at the centre of the drawn bounds (a little higher over a table whose one seat
    // lies below it, with the customer sitting there).
    void RenderBubble(WVHBubble& bubble, const math::Vec2& offset, float scale);
    // Where (0, 0) places an effect: the item spot's centre, else the prop's position.
    math::Vec2 EffectPoint();
    // The level's view; the identity without a level.
    math::Vec2 ViewOffset() const;
    float ViewScale() const;
};

}  // namespace wvh
