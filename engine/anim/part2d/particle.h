#pragma once
// part2d::Particle: one particle of a group's fixed array, and the callback through which
// loaders fit authored widths and positions to the screen's aspect.

#include <cstdint>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace part2d {

struct Particle {
    math::Vec2 position{0.0f, 0.0f};   // screen units
    math::Vec2 direction{0.6f, 0.8f};  // unit length
    float speed = 0.0f;                // screen units per second; negative runs backwards
    math::Vec2 startSize{0.0f, 0.0f};  // (thickness, length)
    math::Vec2 sizeChange{0.0f, 0.0f}; // end size - start size
    uint8_t alive = 0;
    uint8_t dying = 0;
    math::Counter life;                // seconds
    float animTime = 0.0f;             // seconds into a sprite-set animation

    math::Vec2 Velocity() const { return direction * speed; }
    // direction = v / |v| and speed = |v|; a zero v keeps the direction and sets speed 0.
    void SetVelocity(const math::Vec2& v);
};

// How a value handed to an aspect fit is to be read.
enum class HandleKind : int32_t {
    kWidth = 0,     // x is a horizontal extent: scaled
    kPosition = 1,  // x is a place on the screen: mapped into the fitted band
};
// Fits value.x in place; false when nothing was changed.
using HandleCallback = bool (*)(math::Vec2& value, HandleKind kind, void* user);

}  // namespace part2d
