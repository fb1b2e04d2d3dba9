// The simulation: fixed 4 ms steps of forces, springs, integration, floor and ordering.
#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/math/screen_metrics.h"

namespace vfx {

namespace {

constexpr float kEmptyBounds = 9999.9f;
// Below this squared length the spring tension thresholds are off.
constexpr float kTensionEpsilon = 1e-7f;
// Springs shorter than this exert nothing (no direction to push along).
constexpr float kShortestSpring = 0.0001f;

}  // namespace

void SFXSoftbody::Update(float dt) {
    if (!m_loaded || m_inStep) return;
    m_inStep = true;
    m_stepRemainder += dt;
    while (m_stepRemainder >= kStepLength) {
        m_stepRemainder -= kStepLength;
        Step(kStepLength);
    }
    m_inStep = false;
}

void SFXSoftbody::Step(float h) {
    StepForces(h);
    StepSprings();
    StepForcesApply(h);
    if (!m_nodes.empty()) StepNodes(h);
    if (m_ramp < 1.0f) m_ramp = std::min(m_ramp * kRampGrowth, 1.0f);
}

void SFXSoftbody::StepForces(float h) {
    for (const auto& force : m_forces) {
        force->Tick(h);
        force->ApplyToSprings(m_springs);
    }
    if (m_clickTimer.m_remaining < 0.0f) return;
    for (const auto& force : m_clickForces) {
        force->Tick(h);
        force->ApplyToSprings(m_springs);
    }
}

// Each spring pulls its ends together or apart in proportion to its stretch. With the
// tension thresholds set, a much compressed spring goes soft and a much stretched one stiff.
void SFXSoftbody::StepSprings() {
    const bool tension =
        m_springTension.x * m_springTension.x + m_springTension.y * m_springTension.y > kTensionEpsilon;
    for (const auto& spring : m_springs) {
        SFXSoftbodyNode& a = *spring->a;
        SFXSoftbodyNode& b = *spring->b;
        if (a.pinned && b.pinned) continue;
        const math::Vec2 d = a.position - b.position;
        const float length = d.Length();
        if (length <= kShortestSpring) continue;
        float g = (length - spring->restLength) * spring->stiffness * 0.5f;
        if (tension && spring->restLength > 0.0f) {
            const float s = length / spring->restLength;
            if (s < m_springTension.x)
                g = g * s / m_springTension.x * 0.33f;
            else if (s > m_springTension.y)
                g = g * s / m_springTension.y * 3.0f;
        }
        const float k = g * m_ramp / length;
        if (!a.pinned) a.velocity -= d * (k * a.inverseMass);
        if (!b.pinned) b.velocity += d * (k * b.inverseMass);
    }
}

void SFXSoftbody::StepForcesApply(float h) {
    for (const auto& force : m_forces) force->Apply(h, m_nodes);
    if (m_clickTimer.m_remaining < 0.0f) return;
    m_clickTimer.Advance(h);
    for (const auto& force : m_clickForces) force->Apply(h, m_nodes);
    if (m_clickTimer.m_remaining < 0.0f) {
        for (const auto& force : m_clickForces) force->Restart();
    }
}

void SFXSoftbody::StepNodes(float h) {
    m_boundsMin = math::Vec2(kEmptyBounds, kEmptyBounds);
    m_boundsMax = math::Vec2(-kEmptyBounds, -kEmptyBounds);
    float damping = std::exp(-h / m_friction);
    damping = std::isnan(damping) ? 0.0f : std::clamp(damping, 0.0f, 1.0f);
    float floorLine = 0.0f;
    if (m_hasFloor) {
        const SFXSoftbodyNode* bottomLeft = GetNode(0, m_rows - 1);
        floorLine = bottomLeft ? GetRestPosition(*bottomLeft).y : 0.0f;
        if (!m_fixedMode) floorLine += m_position.y;
    }
    for (const auto& node : m_nodes) {
        if (!node->pinned) {
            node->velocity.y += h * m_ramp * m_gravity;
            node->position += node->velocity * h;
            // Screen y grows downwards: below the floor means a larger y.
            if (m_hasFloor && node->position.y > floorLine) node->position.y = floorLine;
            node->velocity *= damping;
            if (m_noOverlap) HoldBetweenNeighbours(*node);
        }
        WidenBounds(node->position);
    }
}

// Keeps a node strictly between its grid neighbours, so the cloth cannot fold.
void SFXSoftbody::HoldBetweenNeighbours(SFXSoftbodyNode& node) const {
    const float margin = 2.0f * math::GetScreenMetrics().invWidth;
    if (const SFXSoftbodyNode* above = GetNode(node.column, node.row - 1))
        node.position.y = std::max(node.position.y, above->position.y + margin);
    if (const SFXSoftbodyNode* below = GetNode(node.column, node.row + 1))
        node.position.y = std::min(node.position.y, below->position.y - margin);
    if (const SFXSoftbodyNode* left = GetNode(node.column - 1, node.row))
        node.position.x = std::max(node.position.x, left->position.x + margin);
    if (const SFXSoftbodyNode* right = GetNode(node.column + 1, node.row))
        node.position.x = std::min(node.position.x, right->position.x - margin);
}

}  // namespace vfx
