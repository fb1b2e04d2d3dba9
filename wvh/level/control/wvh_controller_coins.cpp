// The coin queue: every award becomes a queued coin that, on its turn, adds its points to the
// score, plays a coin sound that climbs with the run of coins and spins a coin effect where
// the points were earned; a coin still spinning a quarter of a second later flies to the
// HUD's score point.
//
// Coin effects belong to the effect system, which may be cleared under them (a cutscene, the
// way out to the map). A coin keeps the system's clear count from when it was played and
// never touches its effect once the count moved on.
#include <algorithm>
#include <cstdio>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/audio.h"
#include "engine/core/time/clock.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

// Only this effect name counts towards the silver part of the score.
constexpr const char* kSilverCoinEffect = "fx_silvercoinspin";
// The flight's middle point lies this far (screen units) above the straight way.
constexpr float kFlightArc = 0.2f;
constexpr int32_t kFlightCurvePoints = 50;

float ClockTime() { return util::Clock::Instance().GetTime(); }

}  // namespace

// ---- Screen points -------------------------------------------------------------------------

math::Vec2 WVHController::GetActorScreenPoint(WVHActor* actor) const {
    if (!actor) return {0.0f, 0.0f};
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{0.0f, 0.0f};
    actor->GetFigure().GetBounds(min, max);
    const float height = (max.y - min.y) * actor->GetScale();
    const math::Vec2 camera = m_Level ? m_Level->GetCameraPos() : math::Vec2(0.0f, 0.0f);
    const float zoom = m_Level ? m_Level->GetZoom() : 1.0f;
    return (actor->GetPosition() - math::Vec2(0.0f, height * 0.5f) - camera) * zoom;
}

math::Vec2 WVHController::GetObjectScreenPoint(const WVHObj* object) const {
    if (!object) return {0.0f, 0.0f};
    const math::Vec2 camera = m_Level ? m_Level->GetCameraPos() : math::Vec2(0.0f, 0.0f);
    const float zoom = m_Level ? m_Level->GetZoom() : 1.0f;
    return (object->GetPosition() - camera) * zoom;
}

// ---- The queue -----------------------------------------------------------------------------

void WVHController::AwardPoints(int32_t amount, const math::Vec2& point, WVHObj* object, const std::string& effect) {
    bool silver = false;
    if (auto* actor = dynamic_cast<WVHActor*>(object)) {
        if (auto* group = dynamic_cast<WVHCustomerGroup*>(FindGroupOfActor(actor)))
            silver = group->GetGroupState().hash == customer_state::WAITING_TO_PAY().hash;
    }
    QueueCoinReward(effect, point, amount, silver);
}

void WVHController::QueueCoinReward(const std::string& effect, const math::Vec2& point, int32_t amount,
                                    bool silver) {
    if (ClockTime() - m_LastCoinTime > kCoinRunGap && m_CoinRewards.empty())
        m_CoinNumber = 1;
    else
        ++m_CoinNumber;
    WVHCoinReward reward;
    reward.amount = amount;
    reward.coinNumber = m_CoinNumber;
    reward.point = point;
    reward.effectName = effect;
    reward.silver = silver;
    m_CoinRewards.push_back(reward);
}

void WVHController::StartNextCoinReward() {
    if (m_CoinRewards.empty()) return;
    const float now = ClockTime();
    {
        WVHCoinReward& head = m_CoinRewards.front();
        AddScore(head.amount, head.effectName == kSilverCoinEffect);
        char sound[16];
        std::snprintf(sound, sizeof(sound), "coin%i", static_cast<int>(std::min(head.coinNumber, kCoinSounds)));
        head.soundChannel = audio::Audio::Instance().PlaySound(sound, 1.0f, 0.0f);
        head.startTime = now;
        head.started = true;
    }
    // The payment may reach into the groups (and a game's override further): the head is
    // looked up again afterwards.
    if (m_CoinRewards.front().silver) OnSilverCoinReward();
    if (m_CoinRewards.empty()) return;
    WVHCoinReward& head = m_CoinRewards.front();
    vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
    head.effect = effects.Play(head.effectName, head.point, -1.0f, false);
    head.effectClears = effects.GetClearCount();
    m_LastCoinTime = now;
}

// One step a tick: a waiting head starts; a head that has spun long enough sends its coin
// (when it still spins) to the score and leaves, so the next starts on the following tick.
void WVHController::ServeCoinQueue() {
    if (m_CoinRewards.empty()) return;
    WVHCoinReward& head = m_CoinRewards.front();
    if (!head.started) {
        StartNextCoinReward();
        return;
    }
    if (ClockTime() - head.startTime < kCoinSpacing) return;
    vfx::SFXType* effect = IsCoinEffectLive(head.effect, head.effectClears) ? head.effect : nullptr;
    m_CoinRewards.erase(m_CoinRewards.begin());
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    if (effect && hud) SendCoinToScore(effect, hud->GetScorePoint());
}

bool WVHController::IsCoinEffectLive(const vfx::SFXType* effect, uint32_t clears) {
    const vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
    return effect && clears == effects.GetClearCount() && !effects.IsDone(effect);
}

// ---- Flights -------------------------------------------------------------------------------

void WVHController::SendCoinToScore(vfx::SFXType* effect, const math::Vec2& target) {
    if (!effect) return;
    effect->SetScale(WVHUtil::GetUIScaleStep());
    WVHCoinFlight flight;
    flight.effect = effect;
    flight.effectClears = vfx::VFXSystem::Instance().GetClearCount();
    flight.start = effect->GetPosition();
    flight.target = target;
    flight.timer.Start(kCoinFlightTime);
    flight.curve = math::SplineCache2D(0.0f, kFlightCurvePoints);
    const math::Vec2& s = flight.start;
    flight.curve.AddPoint(s);
    flight.curve.AddPoint(math::Vec2(s.x + (target.x - s.x) * 0.5f, s.y - kFlightArc));
    flight.curve.AddPoint(target);
    m_CoinFlights.push_back(std::move(flight));
}

void WVHController::UpdateCoinFlights(float dt) {
    std::erase_if(m_CoinFlights,
                  [](const WVHCoinFlight& flight) { return !IsCoinEffectLive(flight.effect, flight.effectClears); });
    for (WVHCoinFlight& flight : m_CoinFlights) {
        flight.timer.Tick(dt);
        const math::Vec2 at = flight.curve.Evaluate(flight.timer.GetProgress(), math::kSplineByFraction);
        flight.effect->SetPosition(at, flight.effect->GetAnchor());
    }
}

}  // namespace wvh
