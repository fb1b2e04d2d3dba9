/*
 * Turns the text in an action's brackets into one immediate change on the owner prop, its
 * animation or the audio manager. Each OnStart sets done before it acts and returns true even when
 * an empty text or a hidden prop left nothing to do, so a skipped effect does not count as a
 * failed start.
 */
#include "wvh/objects/actions/prop/wvh_prop_scene_actions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/manager/audio_manager.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

bool WVHPropSetPropState::OnStart() {
    SetDone(true);
    GetOwner()->SetState(GetParamText(), false);
    return true;
}

uint32_t WVHPropSetAlpha::ColourFor(const std::string& params) {
    // Empty text means opaque, but text that is not a number reads as 0 and gives full
    // transparency.
    float alpha = params.empty() ? 1.0f : static_cast<float>(std::atof(params.c_str()));
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128, so the colour is 0x80FFFFFF.
    const auto byte = static_cast<uint32_t>(alpha * 255.0f + 0.5f);
    return (byte << 24) | 0x00FFFFFFu;
}

bool WVHPropSetAlpha::OnStart() {
    SetDone(true);
    GetOwner()->GetAnimation().SetColor(ColourFor(GetParamText()));
    return true;
}

float WVHPropGlow::SecondsFor(const std::string& params) {
    const auto seconds = static_cast<float>(std::atof(params.c_str()));
    // Missing, unreadable and negative values also land here, since atof yields 0 for the first
    // two; "2" stays 2 seconds.
    return seconds < 0.01f ? kDefaultSeconds : seconds;
}

bool WVHPropGlow::OnStart() {
    SetDone(true);
    GetOwner()->SetGlow(true, SecondsFor(GetParamText()));
    return true;
}

bool WVHPropBounce::OnStart() {
    SetDone(true);
    GetOwner()->StartBounce();
    return true;
}

bool WVHPropPlayFX::OnStart() {
    SetDone(true);
    if (!GetParamText().empty()) GetOwner()->PlayEffect(GetParamText(), math::Vec2{0.0f, 0.0f});
    return true;
}

bool WVHPropStopFX::OnStart() {
    SetDone(true);
    if (!GetParamText().empty()) GetOwner()->StopEffectsByName(GetParamText());
    return true;
}

bool WVHPropPlaySound::OnStart() {
    SetDone(true);
    // Visibility is tested only at this moment; a prop shown later does not catch up on the sound.
    if (!GetParamText().empty() && GetOwner()->IsVisible()) {
        audio::AudioManager::Instance().PlaySound(GetParamText(), true);
    }
    return true;
}

bool WVHPropLoopSound::OnStart() {
    SetDone(true);
    if (!GetParamText().empty() && GetOwner()->IsVisible()) {
        audio::AudioManager::Instance().PlayLoop(GetParamText());
    }
    return true;
}

bool WVHPropStopSound::OnStart() {
    SetDone(true);
    // No visibility test here, so a loop begun while the prop was visible can still be stopped
    // once it is hidden.
    if (!GetParamText().empty()) audio::AudioManager::Instance().StopLoop(GetParamText(), false);
    return true;
}

bool WVHPropAlert::OnStart() {
    SetDone(true);
    if (!m_Show) {
        GetOwner()->SetBubble(nullptr);
        return true;
    }
    std::unique_ptr<WVHBubbleBase> bubble = MakeBubble();
    // Without a new bubble, the one the owner may already have stays.
    if (!bubble) return true;
    bubble->SetEmote(kEmote, -1, true, true);
    bubble->SetScale(kScale);
    GetOwner()->SetBubble(std::move(bubble));
    return true;
}

}  // namespace wvh
