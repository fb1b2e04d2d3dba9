// The bubble's modes, states and hearts. Objects of the bubble animations are found by
// their fixed names; a name the current animation lacks is skipped without a word.
#include "wvh/level/customers/wvh_bubble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The top heart blinks while the next loss is closer than this, restarting its fade-in
// every kBlinkPeriod (seconds).
constexpr float kBlinkWarning = 5.0f;
constexpr float kBlinkPeriod = 0.3f;
// The bubble is drawn a little smaller than its owner's scale.
constexpr float kDrawScale = 0.9f;

// The hidden list of an emote bubble; the hearts join it when the emote hides them.
constexpr const char* kEmoteHidden[] = {"bubble", "coin1", "coin2", "coin3", "coin4",
                                        "item1",  "item2", "item3", "item4"};

std::string Numbered(const char* stem, int32_t i) { return stem + std::to_string(i); }

// The look-up key of the object "heart<i>". The hearts are looked up every frame, so the keys
// of the bubble's own five are made once.
int32_t HeartKey(int32_t i) {
    static const std::array<int32_t, WVHBubble::kHeartCount + 1> kKeys = [] {
        std::array<int32_t, WVHBubble::kHeartCount + 1> keys{};
        for (int32_t n = 1; n <= WVHBubble::kHeartCount; ++n) keys[n] = names::HashedNameKey(Numbered("heart", n));
        return keys;
    }();
    return i >= 1 && i <= WVHBubble::kHeartCount ? kKeys[i] : names::HashedNameKey(Numbered("heart", i));
}

}  // namespace

WVHBubble::WVHBubble(WVHLevelBase* level)
    : m_Animation(std::make_unique<bones::VAnimInstance>()), m_Level(level) {}

WVHBubble::~WVHBubble() = default;

// ---- Modes ------------------------------------------------------------------------------

void WVHBubble::SetItems(const std::vector<std::string>& sprites, bool transient, const std::string& customSuffix) {
    m_Transient = transient;
    m_LastHearts = -1;
    m_HiddenObjects.clear();
    m_Items = sprites;
    m_OrderMode = true;
    m_EmoteMode = false;
    m_PaymentMode = false;
    m_CustomSuffix = customSuffix;
    ForgetHeartEffect();
    SetState(kOpening);
}

void WVHBubble::SetEmote(const std::string& sprite, int32_t timeout, bool hideHearts, bool transient) {
    m_LastHearts = -1;
    m_Transient = transient;
    m_CustomSuffix.clear();
    m_HiddenObjects.assign(std::begin(kEmoteHidden), std::end(kEmoteHidden));
    if (hideHearts) {
        for (int32_t i = 1; i <= kHeartCount; ++i) m_HiddenObjects.push_back(Numbered("heart", i));
    }
    m_HeartsHidden = hideHearts;
    m_EmoteMode = true;
    m_PaymentMode = false;
    m_OrderMode = false;
    m_Items.assign(1, sprite);
    m_HasTimeout = timeout > 0;
    if (m_HasTimeout) m_EmoteTimer.Start(static_cast<float>(timeout));
    ForgetHeartEffect();
    SetState(kOpening);
}

void WVHBubble::SetPayment(bool liked, bool transient) {
    m_Transient = transient;
    m_LastHearts = -1;
    m_HiddenObjects.clear();
    m_CustomSuffix.clear();
    m_PaymentMode = true;
    m_EmoteMode = false;
    m_OrderMode = false;
    m_Items.assign(1, "payment4");
    m_Liked = liked;
    ForgetHeartEffect();
    SetState(kOpening);
}

// ---- States -----------------------------------------------------------------------------

void WVHBubble::SetState(int32_t state) {
    if (IsHeartEffectRunning()) {
        m_PendingState = state;
        return;
    }
    m_PendingState = 0;
    m_State = state;
    const std::string name = GetAnimationName(state);
    if (!m_Animation->SetAnimation(name)) {
        LOG_BADDATA << "Can't set bubble animation " << name;
        m_Done = true;
    }
    for (const std::string& hidden : m_HiddenObjects) {
        if (Object* object = FindObject(hidden)) object->SetVisible(false);
    }
    ShowModeContent();
}

std::string WVHBubble::GetAnimationName(int32_t state) const {
    switch (state) {
        case kOpening:
            return "bubble_opening_" + GetAnimationSuffix();
        case kActive:
            return "bubble_active_" + GetAnimationSuffix();
        case kClosing:
            return "bubble_closing_" + GetAnimationSuffix();
        default:
            return {};
    }
}

std::string WVHBubble::GetAnimationSuffix() const {
    if (!m_CustomSuffix.empty()) return m_CustomSuffix;
    if (m_PaymentMode) return "reward";
    return Numbered("x", static_cast<int32_t>(m_Items.size()));
}

void WVHBubble::ShowModeContent() {
    if (m_OrderMode) {
        for (size_t i = 0; i < m_Items.size(); ++i) ShowSprite(Numbered("ITEM", static_cast<int32_t>(i) + 1), m_Items[i]);
    } else if (m_EmoteMode) {
        if (m_State == kActive && !m_Items.empty()) ShowSprite("bubble_emote", m_Items.front());
    } else if (m_PaymentMode) {
        // The next SetHearts picks the payment sprite for the patience again.
        m_LastHearts = -1;
        if (!m_Items.empty()) ShowSprite("item1", m_Items.front());
        SetObjectVisible("coin1", m_Liked);
    }
}

void WVHBubble::SetNodeVisible(const std::string& object, bool visible) {
    if (!visible) {
        m_HiddenObjects.push_back(object);
        return;
    }
    std::erase(m_HiddenObjects, object);
}

void WVHBubble::ApplyPendingState() {
    if (m_PendingState != 0) SetState(m_PendingState);
}

void WVHBubble::Tick(float dt) {
    // Without an animation (a missing one made the bubble done) there is no end to reach.
    if (!m_Animation->Update(dt) && m_Animation->GetAnimation()) {
        if (m_State == kOpening) {
            SetState(kActive);
        } else if (m_State == kClosing) {
            m_Done = true;
        }
    }
    if (m_EmoteMode && m_HasTimeout && m_State == kActive) {
        m_EmoteTimer.Advance(dt);
        if (m_EmoteTimer.IsDone()) SetState(kClosing);
    }
    if (IsHeartEffectRunning() && vfx::VFXSystem::Instance().IsDone(m_Effect)) {
        m_Effect = nullptr;
        ApplyPendingState();
    }
}

// ---- Hearts -----------------------------------------------------------------------------

void WVHBubble::SetHearts(int32_t hearts, float secondsToNextHeart) {
    if (m_HeartsHidden) return;
    for (int32_t i = 1; i <= kHeartCount; ++i) {
        if (Object* heart = m_Animation->FindObject(HeartKey(i))) heart->SetVisible(i <= hearts);
    }

    if (m_LastHearts != -1) {
        if (hearts < m_LastHearts) {
            PlayHeartBreak(m_LastHearts - 1);
        } else if (hearts > m_LastHearts) {
            PlayAddHeart(hearts - 1);
        }
    }

    if (Object* top = m_Animation->FindObject(HeartKey(hearts))) {
        float alpha = 1.0f;
        if (secondsToNextHeart < kBlinkWarning) {
            // A time already past (below 0) shows the heart faded out rather than wrapping
            // the colour byte.
            alpha = std::clamp(std::fmod(secondsToNextHeart, kBlinkPeriod) / kBlinkPeriod, 0.0f, 1.0f);
        }
        top->SetColor(ColorFromFloats(1.0f, 1.0f, 1.0f, alpha));
    }

    if (m_PaymentMode && hearts != m_LastHearts) {
        ShowSprite("item1", Numbered("payment", std::max(hearts - 1, 1)));
        SetObjectVisible("coin1", hearts >= 3 && m_Liked);
    }
    m_LastHearts = hearts;
}

void WVHBubble::PlayHeartBreak(int32_t heart) {
    if (m_State == kOpening || !IsHeartIndex(heart)) return;
    m_Effect = vfx::VFXSystem::Instance().Play("heartbreak", m_HeartPositions[heart], -1.0f, false);
}

void WVHBubble::PlayAddHeart(int32_t heart) {
    if (m_State == kOpening || !IsHeartIndex(heart)) return;
    // Draws once more so that the heart positions match the hearts just shown.
    Render(m_LastCamera, m_LastZoom);
    for (int32_t i : {heart, heart + 1}) {
        if (Object* object = m_Animation->FindObject(HeartKey(i))) object->SetColor(kOpaqueWhite);
    }
    m_Effect = vfx::VFXSystem::Instance().Play("addheart", m_HeartPositions[heart], -1.0f, false);
}

// ---- Drawing and hits -------------------------------------------------------------------

void WVHBubble::Render(const math::Vec2& camera, float zoom) {
    m_LastCamera = camera;
    m_LastZoom = zoom;
    const float scale = m_Scale * kDrawScale;
    m_Animation->SetPosition(m_Anchor);
    m_Animation->SetScale({scale, scale});
    m_Animation->Render(camera, zoom);
    if (!m_HeartsHidden) RefreshHeartPositions();
}

void WVHBubble::RefreshHeartPositions() {
    for (int32_t c = 0; c < kHeartCount; ++c) {
        Object* heart = m_Animation->FindObject(HeartKey(c + 1));
        if (!heart) continue;
        if (heart->IsVisible() && heart->IsDrawn()) {
            m_HeartPositions[c] = ToLevel((heart->GetRenderedMin() + heart->GetRenderedMax()) * 0.5f);
        } else {
            // Hearts not drawn continue the row that the first two set out.
            const math::Vec2 step = m_HeartPositions[1] - m_HeartPositions[0];
            m_HeartPositions[c] = m_HeartPositions[0] + step * static_cast<float>(c);
        }
    }
}

bool WVHBubble::HitTest(const math::Vec2& point) {
    return m_Animation->GetAnimation() && m_Animation->HitTestObject(ToView(point)) != nullptr;
}

// The animation keeps its drawn boxes with the view applied; the bubble's points (anchor,
// hearts, hit points) are level points, like the objects' positions.
math::Vec2 WVHBubble::ToView(const math::Vec2& point) const { return (point - m_LastCamera) * m_LastZoom; }

math::Vec2 WVHBubble::ToLevel(const math::Vec2& point) const {
    const float zoom = m_LastZoom > 0.0f ? m_LastZoom : 1.0f;
    return point / zoom + m_LastCamera;
}

// ---- Objects ----------------------------------------------------------------------------

WVHBubble::Object* WVHBubble::FindObject(const std::string& name) const {
    return m_Animation->FindObject(names::HashedNameKey(name));
}

void WVHBubble::ShowSprite(const std::string& object, const std::string& sprite) {
    if (Object* found = FindObject(object)) found->SetOverrideImage(sprite);
}

void WVHBubble::SetObjectVisible(const std::string& object, bool visible) {
    if (Object* found = FindObject(object)) found->SetVisible(visible);
}

void WVHBubble::ForgetHeartEffect() {
    m_Effect = nullptr;
    m_PendingState = 0;
}

}  // namespace wvh
