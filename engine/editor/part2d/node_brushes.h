#pragma once
// The particle editor's node brushes: each click fixes one node, the property follows the
// cursor live, and the brush finishes on the click past its last node (a right click steps
// back a node). They work on the editor's current group and do nothing without one.
//
// part2d::Force2Brush: vectors from the group centre to the nodes.
//   LifespanBrush (key 6)     two nodes: Lifespan = distances x 50
//   InitialForceBrush (key 3) two nodes: MinSpeed / MaxSpeed = component-wise min / max x 3
//   GravityBrush (key 5)      one node: the first linear force = vector x 3 (added if missing)
//   StretchPartBrush (key 7)  one node: StretchSpeed = distance x 0.7 (right click: 0, done)
// part2d::Box2Brush: boxes about fixed anchors, a node being the cursor's distance from its
// anchor on each axis.
//   ParticleSizeBrush (key 4) four nodes about (0.25, 0.25), (0.25, 0.75), (0.75, 0.25),
//                             (0.75, 0.75): SizeFromMin, SizeFromMax, SizeToMin, SizeToMax

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"

namespace part2d {

class Part2DGroup;

// What both families share: the nodes and the click that steps through them.
class NodeBrush : public editor::EditorBrush {
public:
    NodeBrush(editor::EditorMain* owner, int32_t nodeCount, const char* help);

    void Tick(float dt) override;
    // The next node; past the last one the brush is finished.
    void OnLeftClick() override;
    // The node before (never below 0); the click is not used up.
    bool OnRightClick(const math::Vec2& position) override;

    virtual void UpdateNode() = 0;
    virtual std::string GetNodeLabel(int32_t index) const = 0;
    virtual void ApplyNodes() = 0;

    int32_t GetCurrentNode() const { return m_Current; }
    const math::Vec2& GetNode(int32_t index) const { return m_Nodes[static_cast<size_t>(index)]; }

protected:
    // The editor's current group, or null.
    static Part2DGroup* CurrentGroup();
    static math::Vec2 GroupCentre(const Part2DGroup& group);
    // A world point on the screen of the last frame drawn.
    static math::Vec2 ToScreen(const math::Vec2& point, const math::Vec2& viewOrigin, float viewScale);

    int32_t m_NodeCount;
    int32_t m_Current = 0;
    std::vector<math::Vec2> m_Nodes;
};

class Force2Brush : public NodeBrush {
public:
    using NodeBrush::NodeBrush;

    // The current node at the cursor, the later ones at the group centre.
    void UpdateNode() override;
    // A red line from each node so far to the group centre, labelled at its middle.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
};

class LifespanBrush : public Force2Brush {
public:
    static constexpr float kLifePerDistance = 50.0f;
    explicit LifespanBrush(editor::EditorMain* owner);
    std::string GetNodeLabel(int32_t index) const override;
    void ApplyNodes() override;
};

class InitialForceBrush : public Force2Brush {
public:
    static constexpr float kSpeedPerDistance = 3.0f;
    explicit InitialForceBrush(editor::EditorMain* owner);
    std::string GetNodeLabel(int32_t) const override { return ""; }
    void ApplyNodes() override;
};

class GravityBrush : public Force2Brush {
public:
    static constexpr float kForcePerDistance = 3.0f;
    explicit GravityBrush(editor::EditorMain* owner);
    std::string GetNodeLabel(int32_t) const override { return "gravity"; }
    void ApplyNodes() override;
};

class StretchPartBrush : public Force2Brush {
public:
    static constexpr float kStretchPerDistance = 0.7f;
    explicit StretchPartBrush(editor::EditorMain* owner);
    std::string GetNodeLabel(int32_t) const override { return "Stretch force"; }
    void ApplyNodes() override;
    // Stretching off, and the brush is done.
    bool OnRightClick(const math::Vec2& position) override;
};

class Box2Brush : public NodeBrush {
public:
    using NodeBrush::NodeBrush;

    // The current node is the cursor's distance from its anchor per axis; later nodes (0, 0).
    void UpdateNode() override;
    // A red box of each node's size about its anchor, labelled there.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    virtual math::Vec2 GetNodeAnchor(int32_t index) const = 0;
};

class ParticleSizeBrush : public Box2Brush {
public:
    explicit ParticleSizeBrush(editor::EditorMain* owner);
    math::Vec2 GetNodeAnchor(int32_t index) const override;
    std::string GetNodeLabel(int32_t index) const override;
    void ApplyNodes() override;
};

}  // namespace part2d
