#pragma once
// The records a soft body is made of: point masses (nodes) laid out row by row and the
// springs between them. Positions are in screen units; velocities in screen units per second.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector.h"

namespace vfx {

struct SFXSoftbodyNode {
    int32_t column = 0;
    int32_t row = 0;
    math::Vec2 home;  // where the node was made by the last build
    math::Vec2 position;
    math::Vec2 velocity;
    float mass = 1.0f;
    float inverseMass = 1.0f;  // 1 / mass, or 1 when the mass is not above 0
    bool pinned = false;
};

struct SFXSoftbodySpring {
    SFXSoftbodyNode* a = nullptr;    // not owned
    SFXSoftbodyNode* b = nullptr;    // not owned
    float restLength = 0.0f;         // the distance of a and b when the spring was made
    float inverseRestLength = 1.0f;  // 1 / rest length, or 1 for a rest length of 0
    float stiffness = 0.0f;
};

using SFXSoftbodyNodeList = std::vector<std::unique_ptr<SFXSoftbodyNode>>;
using SFXSoftbodySpringList = std::vector<std::unique_ptr<SFXSoftbodySpring>>;

}  // namespace vfx
