#pragma once
// part2d::Part2DEmitter: a timer that feeds a particle system at regular intervals. Every
// interval a burst emitter (type 1) fills every group of the system to capacity; the other
// types spawn one particle per group. Spawn points are the system's origin plus a random
// point of the spawn box. Secondary groups are fed too.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace part2d {

class Part2D;

class Part2DEmitter {
public:
    static constexpr int32_t kTypeFollow = 0;
    static constexpr int32_t kTypeBurst = 1;
    static constexpr int32_t kTypeContinuous = 2;
    static constexpr float kBurstInterval = 2.0f;        // seconds
    static constexpr float kContinuousInterval = 0.01f;  // seconds

    Part2DEmitter() = default;
    virtual ~Part2DEmitter() = default;

    // Adds dt (seconds) and spawns once for every whole interval that has passed.
    virtual void Tick(float dt);
    // The next type: follow -> burst (interval kBurstInterval) -> continuous (interval
    // kContinuousInterval) -> follow (interval kept). Other types stay.
    void CycleType();

    float m_accumulator = 0.0f;  // seconds
    float m_interval = 1.0f;     // seconds; negative never spawns
    math::Vec2 m_boxMin{0.0f, 0.0f};
    math::Vec2 m_boxMax{0.0f, 0.0f};
    int32_t m_type = 0;
    Part2D* m_system = nullptr;  // not owned
};

}  // namespace part2d
