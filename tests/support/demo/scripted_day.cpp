/*
 * Plays a stage frame by frame on simulated time and gathers the day's counts. The constructor
 * seeds the random sources and puts the process-wide clock on m_now before it makes the level.
 * Step advances that time by one fixed step, and Play repeats it until the day is over or the
 * limit is reached.
 */
#include "tests/support/demo/scripted_day.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/math/random.h"
#include "engine/core/time/clock.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace demorun {

ScriptedDay::ScriptedDay(uint32_t seed, const std::string& stage, Player player)
    : m_played(player == Player::kScripted) {
    std::srand(seed);
    math::Random::Instance().Seed(seed);
    util::Clock& clock = util::Clock::Instance();
    // The source captures this object, so the clock must let go of it before the object ends.
    clock.SetTimeSource([this] { return m_now; });
    clock.Init();
    m_level = std::make_unique<ScriptedLevel>();
    m_loaded = m_level->SetStage(stage) && GetController();
}

ScriptedDay::~ScriptedDay() {
    // The level is destroyed while the clock can still read m_now; only then is the source taken
    // away.
    m_level.reset();
    util::Clock::Instance().SetTimeSource({});
    util::Clock::Instance().Init();
}

wvh::WVHController* ScriptedDay::GetController() const { return wvh::WVHController::Of(m_level.get()); }

void ScriptedDay::Step() {
    // Time moves first, then the scripted player acts, then the level ticks, so the level's tick
    // follows the player's input within the same frame.
    m_now += kStep;
    util::Clock::Instance().Tick();
    if (m_played) m_player.Tick(*m_level, kStep);
    m_level->Tick(kStep);
    ++m_frames;
    m_mostCustomers = std::max(m_mostCustomers, CountCustomers());
}

bool ScriptedDay::IsOver() const {
    if (m_level->IsQueueFinished()) return true;
    const wvh::WVHLevelMode* mode = m_level->GetCurrentMode();
    // A missing mode also counts as over; a finished mode does so only while the level is in play
    // mode.
    return !mode || (m_level->IsInPlayMode() && mode->IsFinished());
}

DayResult ScriptedDay::Play(float limitSeconds) {
    const auto frames = static_cast<int32_t>(limitSeconds / kStep);
    // A stage that did not load plays no frames but still yields a result.
    for (int32_t i = 0; i < frames && m_loaded && !IsOver(); ++i) Step();
    return GetResult();
}

DayResult ScriptedDay::GetResult() const {
    DayResult result;
    result.frames = m_frames;
    result.simulatedSeconds = static_cast<float>(m_frames) * kStep;
    result.clicks = m_player.GetClicks();
    result.mostCustomers = m_mostCustomers;
    result.over = IsOver();
    const wvh::WVHController* controller = GetController();
    // Without a controller the score, group counts and stars keep their defaults.
    if (!controller) return result;
    result.score = controller->GetScore();
    result.groupsServed = controller->GetGroupsServed();
    // Groups still in the shop are neither served nor failed yet.
    int32_t present = 0;
    for (const wvh::WVHCustomerGroup* group : controller->GetGroups())
        if (group->GetGroupState().hash != wvh::customer_state::FAILURE().hash) ++present;
    // A group in the failure state counts as failed even while still listed: with 5 lost and 4
    // listed, one of them failing, present is 3 and 2 have failed.
    result.groupsFailed = std::max(0, controller->GetLostGroupCount() - present);
    result.stars = m_level->CountStarsReached(result.score);
    return result;
}

int32_t ScriptedDay::CountCustomers() const {
    const wvh::WVHController* controller = GetController();
    if (!controller) return 0;
    int32_t customers = 0;
    for (const wvh::WVHCustomerGroup* group : controller->GetGroups())
        customers += static_cast<int32_t>(group->GetMembers().size());
    return customers;
}

}  // namespace demorun
