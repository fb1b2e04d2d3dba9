/*
 * Adds a busy minute to the framework's actor frame: the counter advances only on frames that
 * count, and one idle frame starts it over.
 */
#include "demos/wv1/actors/wv1_actor.h"

#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/level/wvh_level.h"

namespace wv1 {

WV1Actor::WV1Actor(wvh::WVHLevelBase* level) : WVHActor(level) { m_busyTimer.Start(kBusySeconds); }

WV1Actor::~WV1Actor() = default;

void WV1Actor::Tick(float dt) {
    WVHActor::Tick(dt);
    if (!CountsBusyTime()) return;

    m_busyTimer.Advance(dt);
    if (m_busyTimer.IsDone()) {
        if (gameflow::AchievementStore* achievements = wvh::GetFrameworkAchievements())
            achievements->SetKeyword(kBusyKeyword);
        m_busyTimer.Restart();
    }
    // Checked after the count, so a minute that runs out on an idle frame still sets the keyword;
    // the idle frame then only starts the next minute.
    if (IsIdle()) m_busyTimer.Restart();
}

bool WV1Actor::CountsBusyTime() const {
    const auto* level = dynamic_cast<const wvh::WVHLevel*>(GetLevel());
    return level && level->IsInPlayMode() && GetInfo().groups.Contains(names::HashedName(kCountedGroup));
}

bool WV1Actor::IsIdle() const { return !GetCurrentAction() && GetActionQueue().empty(); }

}  // namespace wv1
