/*
 * Turns elapsed time into spawn rounds: Tick saves up dt, pays one interval per round and carries
 * the remainder to the next call. A round calls Spawn on the groups directly and not Part2D::Emit,
 * which is why secondary groups are fed here as well.
 */
#include "engine/anim/part2d/part2d_emitter.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/random.h"

namespace part2d {

void Part2DEmitter::Tick(float dt) {
    m_accumulator += dt;
    if (!m_system || m_interval < 0.0f || !(m_accumulator > m_interval)) return;
    math::Random& random = math::Random::Instance();
    // With an interval of 0.5 and 1.2 saved up, two rounds run and 0.2 remains. The comparison is
    // strict, so exactly 0.5 waits for a later tick.
    do {
        m_accumulator -= m_interval;
        // An interval of 0 would never drain the accumulator: spawn once per tick instead.
        if (m_interval <= 0.0f) m_accumulator = 0.0f;
        for (int32_t g = 0; g < m_system->GetGroupCount(); ++g) {
            Part2DGroup* group = m_system->GetGroup(g);
            int32_t count = 1;
            if (m_type == kTypeBurst) {
                // Clearing the saved time ends the loop after this round, since the round already
                // asks for every free slot.
                m_accumulator = 0.0f;
                count = group->GetCapacity() - group->GetLiveCount();
            }
            for (int32_t i = 0; i < count; ++i)
                group->Spawn(m_system->GetOrigin() + random.RangeVec2(m_boxMin, m_boxMax));
        }
    } while (m_accumulator > m_interval);
}

void Part2DEmitter::CycleType() {
    switch (m_type) {
        case kTypeFollow:
            m_type = kTypeBurst;
            m_interval = kBurstInterval;
            break;
        case kTypeBurst:
            m_type = kTypeContinuous;
            m_interval = kContinuousInterval;
            break;
        case kTypeContinuous:
            m_type = kTypeFollow;
            break;
        default:
            break;
    }
}

}  // namespace part2d
