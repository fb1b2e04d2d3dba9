#pragma once
// wvh::WVHBubble: the animated thought bubble over a customer group, an actor or a prop. Three
// modes: an order (the ordered items' sprites, a coin beside the liked ones), an emote (one
// sprite, closing by itself after an optional time) and a payment (a sprite that follows the
// patience, with a tip coin). Order and payment bubbles also show up to five hearts. Every
// bubble runs through an opening, an active and a closing animation ("bubble_opening_",
// "bubble_active_", "bubble_closing_" + suffix), after which its owner deletes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"

namespace vfx {
class SFXType;
}

namespace wvh {

class WVHLevelBase;

class WVHBubble : public WVHBubbleBase {
public:
    static constexpr int32_t kHeartCount = 5;

    explicit WVHBubble(WVHLevelBase* level);
    ~WVHBubble() override;
    WVHBubble(const WVHBubble&) = delete;
    WVHBubble& operator=(const WVHBubble&) = delete;

    // ---- Modes: each starts the bubble over at opening ----
    // Order mode: the item sprites, shown in "ITEM1", "ITEM2", ...; a custom suffix replaces
    // the "x<count>" animation suffix.
    virtual void SetItems(const std::vector<std::string>& sprites, bool transient, const std::string& customSuffix);
    void SetEmote(const std::string& sprite, int32_t timeout, bool hideHearts, bool transient) override;
    // Payment mode: "payment1".."payment4" by patience; liked shows the tip coin.
    virtual void SetPayment(bool liked, bool transient);

    void SetHearts(int32_t hearts, float secondsToNextHeart) override;
    // Hiding an object takes effect at the next animation change (the next SetState).
    virtual void SetNodeVisible(const std::string& object, bool visible);
    void SetState(int32_t state) override;
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
    bool IsTransient() const override { return m_Transient; }
    virtual void ApplyPendingState();
    // Heart index 0-based; nothing while opening.
    virtual void PlayHeartBreak(int32_t heart);
    virtual void PlayAddHeart(int32_t heart);

    void SetAnchor(const math::Vec2& point) override { m_Anchor = point; }
    void SetScale(float scale) override { m_Scale = scale; }
    // A level point on one of the objects drawn in the last render.
    bool HitTest(const math::Vec2& point) override;
    bool IsFinished() const override { return m_Done; }

    // ---- Read-outs ----
    int32_t GetState() const { return m_State; }
    int32_t GetPendingState() const { return m_PendingState; }
    bool IsClosing() const override { return m_State == kClosing || m_PendingState == kClosing; }
    const std::vector<std::string>& GetItems() const { return m_Items; }
    const std::vector<std::string>& GetHiddenObjects() const { return m_HiddenObjects; }
    // Heart 0 to 4, in level units, where the last render drew it (or continuing the row).
    const math::Vec2& GetHeartPosition(int32_t heart) const { return m_HeartPositions[heart]; }
    bones::VAnimInstance* GetAnimation() const { return m_Animation.get(); }
    bool IsHeartEffectRunning() const { return m_Effect != nullptr; }
    // The running heart effect ("heartbreak" or "addheart"), held by the effect system; null
    // when none runs.
    const vfx::SFXType* GetHeartEffect() const { return m_Effect; }
    bool IsLiked() const { return m_Liked; }
    bool AreHeartsHidden() const { return m_HeartsHidden; }

protected:
    using Object = bones::VAnimInstance::ObjectData;

    // The animation suffix: the custom one, "reward" for a payment, else "x<item count>".
    std::string GetAnimationSuffix() const;
    // "bubble_opening_", "bubble_active_" or "bubble_closing_" + the suffix for states 1 to
    // 3; empty for any other state.
    std::string GetAnimationName(int32_t state) const;
    // The sprites of the mode on the freshly set animation.
    void ShowModeContent();
    // The middle of each heart drawn in the last render, in level units; hearts not drawn
    // continue the row.
    void RefreshHeartPositions();
    // Between level points and the view the last render drew in (its camera and zoom).
    math::Vec2 ToView(const math::Vec2& point) const;
    math::Vec2 ToLevel(const math::Vec2& point) const;
    // A heart effect no longer holds the state back (a new mode starts over).
    void ForgetHeartEffect();
    static bool IsHeartIndex(int32_t heart) { return heart >= 0 && heart < kHeartCount; }
    // The animation's object of that name (case ignored), or null.
    Object* FindObject(const std::string& name) const;
    void ShowSprite(const std::string& object, const std::string& sprite);
    void SetObjectVisible(const std::string& object, bool visible);

    bool m_Transient = true;
    int32_t m_State = 0;
    bool m_Done = false;
    std::unique_ptr<bones::VAnimInstance> m_Animation;
    std::vector<std::string> m_Items;
    math::Vec2 m_Anchor{0.0f, 0.0f};
    math::Vec2 m_HeartPositions[kHeartCount];
    int32_t m_LastHearts = -1;
    std::vector<std::string> m_HiddenObjects;
    bool m_EmoteMode = false;
    bool m_PaymentMode = false;
    bool m_OrderMode = false;
    bool m_Liked = false;
    WVHLevelBase* m_Level = nullptr;  // not owned
    float m_Scale = kDefaultScale;
    math::Vec2 m_LastCamera{0.0f, 0.0f};
    float m_LastZoom = 1.0f;
    std::string m_CustomSuffix;
    math::Counter m_EmoteTimer;
    bool m_HasTimeout = false;
    bool m_HeartsHidden = false;
    vfx::SFXType* m_Effect = nullptr;  // the running heart effect, owned by the effect system
    int32_t m_PendingState = 0;
};

}  // namespace wvh
