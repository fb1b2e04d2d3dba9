/*
 * Turns mouse clicks into group properties, node by node. NodeBrush::Tick asks the subclass to
 * place the node at the cursor (UpdateNode) and then to write the whole set of nodes to the group
 * (ApplyNodes), every frame until the brush is finished; left clicks write nothing to the group
 * themselves. Force2Brush keeps nodes as world points and measures them from the group centre;
 * Box2Brush keeps them as sizes, already measured from fixed anchors. Render draws the nodes up to
 * the current one.
 */
#include "engine/editor/part2d/node_brushes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/editor/part2d/part_editor.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"

namespace part2d {

namespace {

constexpr uint32_t kNodeColour = 0xFFFF0000u;

const char kLifespanHelp[] = "[LMB]:\tDefine min/max nodes \n[RMB]: Clear last node nodes ";
const char kGravityHelp[] = "[LMB] set gravity direction and magnitude";
const char kStretchHelp[] = "[LMB] Set speed-stretching\n[RMB] Clear speed-stretch";
const char kSizeHelp[] = "[LMB]:\tDefine Size \n[RMB]: Clear any set nodes ";

math::Vec2 ComponentMin(const math::Vec2& a, const math::Vec2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
math::Vec2 ComponentMax(const math::Vec2& a, const math::Vec2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

}  // namespace

// ---- NodeBrush ----

NodeBrush::NodeBrush(editor::EditorMain* owner, int32_t nodeCount, const char* help)
    : EditorBrush(owner), m_NodeCount(nodeCount), m_Nodes(static_cast<size_t>(nodeCount) + 1, math::Vec2(0.0f, 0.0f)) {
    m_HelpText = help;
}

Part2DGroup* NodeBrush::CurrentGroup() {
    PartEditor* editor = PartEditor::Active();
    return editor && editor->GetSystem() ? editor->GetCurrentGroup() : nullptr;
}

math::Vec2 NodeBrush::GroupCentre(const Part2DGroup& group) {
    PartEditor* editor = PartEditor::Active();
    return editor ? editor->GetGroupCentre(group) : math::Vec2(0.0f, 0.0f);
}

math::Vec2 NodeBrush::ToScreen(const math::Vec2& point, const math::Vec2& viewOrigin, float viewScale) {
    // With the view origin at (0.5, 0) and scale 2, the world point (0.75, 0.25) lands at (0.5,
    // 0.5).
    return (point - viewOrigin) * viewScale;
}

void NodeBrush::Tick(float) {
    // A finished brush keeps what it applied (the stretch brush's right click clears it).
    if (m_Finished || !CurrentGroup()) return;
    UpdateNode();
    ApplyNodes();
}

void NodeBrush::OnLeftClick() {
    if (!CurrentGroup()) return;
    ++m_Current;
    // With two nodes m_Current runs 0, 1, 2; at 2 the brush stops ticking, so the last node keeps
    // the cursor position of the last tick.
    if (m_Current >= m_NodeCount) m_Finished = true;
}

bool NodeBrush::OnRightClick(const math::Vec2&) {
    if (CurrentGroup() && m_Current > 0) --m_Current;
    return false;
}

// ---- Force2Brush ----

void Force2Brush::UpdateNode() {
    const Part2DGroup* group = CurrentGroup();
    if (!group || m_Current >= m_NodeCount) return;
    const math::Vec2 centre = GroupCentre(*group);
    m_Nodes[static_cast<size_t>(m_Current)] = ScreenToWorld();
    // Nodes not yet reached sit on the centre and so count as zero: while the first lifespan node
    // is placed, the maximum life is 0.
    for (int32_t i = m_Current + 1; i < m_NodeCount; ++i) m_Nodes[static_cast<size_t>(i)] = centre;
}

void Force2Brush::Render(const math::Vec2& viewOrigin, float viewScale) {
    const Part2DGroup* group = CurrentGroup();
    if (!group) return;
    const math::Vec2 centre = ToScreen(GroupCentre(*group), viewOrigin, viewScale);
    // A finished brush has m_Current equal to m_NodeCount; the limit keeps the drawing to the
    // nodes that were placed.
    for (int32_t i = 0; i <= std::min(m_Current, m_NodeCount - 1); ++i) {
        const math::Vec2 node = ToScreen(m_Nodes[static_cast<size_t>(i)], viewOrigin, viewScale);
        dd::Manager::Instance().AddLine2D(node, centre, kNodeColour);
        fonts::FontManager::Instance().PrintfCentered((node + centre) * 0.5f, "%s", GetNodeLabel(i).c_str());
    }
}

LifespanBrush::LifespanBrush(editor::EditorMain* owner) : Force2Brush(owner, 2, kLifespanHelp) {}

std::string LifespanBrush::GetNodeLabel(int32_t index) const {
    const Part2DGroup* group = CurrentGroup();
    if (!group) return "";
    char label[64];
    if (index == 0) {
        std::snprintf(label, sizeof(label), "Min life range %1.2f", group->m_lifespan.x);
    } else {
        std::snprintf(label, sizeof(label), "Max life range %1.2f", group->m_lifespan.y);
    }
    return label;
}

void LifespanBrush::ApplyNodes() {
    Part2DGroup* group = CurrentGroup();
    if (!group) return;
    const math::Vec2 centre = GroupCentre(*group);
    // Distance alone counts, not direction: nodes 0.02 and 0.04 from the centre give lives from 1
    // to 2.
    group->m_lifespan = math::Vec2((m_Nodes[0] - centre).Length() * kLifePerDistance,
                                   (m_Nodes[1] - centre).Length() * kLifePerDistance);
}

InitialForceBrush::InitialForceBrush(editor::EditorMain* owner) : Force2Brush(owner, 2, kLifespanHelp) {}

void InitialForceBrush::ApplyNodes() {
    Part2DGroup* group = CurrentGroup();
    if (!group) return;
    const math::Vec2 centre = GroupCentre(*group);
    const math::Vec2 a = m_Nodes[0] - centre;
    const math::Vec2 b = m_Nodes[1] - centre;
    // The order of the clicks does not matter: a = (0.1, -0.2) and b = (-0.1, 0.3) give a minimum
    // of (-0.3, -0.6) and a maximum of (0.3, 0.9).
    group->SetInitialForce(ComponentMin(a, b) * kSpeedPerDistance, ComponentMax(a, b) * kSpeedPerDistance, 0.0f);
}

GravityBrush::GravityBrush(editor::EditorMain* owner) : Force2Brush(owner, 1, kGravityHelp) {}

void GravityBrush::ApplyNodes() {
    Part2DGroup* group = CurrentGroup();
    if (!group) return;
    P2DForceLinear* linear = nullptr;
    for (const auto& force : group->GetForces()) {
        if (force->GetKind() != P2DForce::kLinear) continue;
        linear = static_cast<P2DForceLinear*>(force.get());
        break;
    }
    // A force added here is found by the loop on the next tick, so dragging adds at most one. A
    // null answer leaves the gravity unset.
    if (!linear) linear = static_cast<P2DForceLinear*>(group->AddForce("linear"));
    if (linear) linear->m_force = (m_Nodes[0] - GroupCentre(*group)) * kForcePerDistance;
}

StretchPartBrush::StretchPartBrush(editor::EditorMain* owner) : Force2Brush(owner, 1, kStretchHelp) {}

void StretchPartBrush::ApplyNodes() {
    Part2DGroup* group = CurrentGroup();
    if (group) group->m_stretchSpeed = (m_Nodes[0] - GroupCentre(*group)).Length() * kStretchPerDistance;
}

bool StretchPartBrush::OnRightClick(const math::Vec2&) {
    Part2DGroup* group = CurrentGroup();
    if (!group) return false;
    group->m_stretchSpeed = 0.0f;
    // Finishing stops Tick, which would otherwise write the node's distance over this 0 on the
    // next frame.
    m_Finished = true;
    return false;
}

// ---- Box2Brush ----

void Box2Brush::UpdateNode() {
    if (!CurrentGroup() || m_Current >= m_NodeCount) return;
    const math::Vec2 d = GetNodeAnchor(m_Current) - ScreenToWorld();
    // Absolute distances keep sizes from going negative, on whichever side of the anchor the
    // cursor is. Anchor (0.25, 0.25) and cursor (0.35, 0.2) give the size (0.1, 0.05).
    m_Nodes[static_cast<size_t>(m_Current)] = math::Vec2(std::fabs(d.x), std::fabs(d.y));
    for (int32_t i = m_Current + 1; i < m_NodeCount; ++i) m_Nodes[static_cast<size_t>(i)] = math::Vec2(0.0f, 0.0f);
}

void Box2Brush::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!CurrentGroup()) return;
    for (int32_t i = 0; i <= std::min(m_Current, m_NodeCount - 1); ++i) {
        const math::Vec2 anchor = GetNodeAnchor(i);
        // A node is a full size, so the box extends half of it each way and its edges lie halfway
        // to where the cursor was.
        const math::Vec2 half = m_Nodes[static_cast<size_t>(i)] * 0.5f;
        dd::Manager::Instance().AddBox2D(ToScreen(anchor - half, viewOrigin, viewScale),
                                         ToScreen(anchor + half, viewOrigin, viewScale), kNodeColour);
        fonts::FontManager::Instance().PrintfCentered(ToScreen(anchor, viewOrigin, viewScale), "%s",
                                                      GetNodeLabel(i).c_str());
    }
}

ParticleSizeBrush::ParticleSizeBrush(editor::EditorMain* owner) : Box2Brush(owner, 4, kSizeHelp) {}

math::Vec2 ParticleSizeBrush::GetNodeAnchor(int32_t index) const {
    // Integer division picks the column and the remainder the row: index 1 gives (0.25, 0.75) and
    // index 2 gives (0.75, 0.25), so the "From" sizes are on the left and the "To" sizes on the
    // right.
    return math::Vec2(static_cast<float>(index / 2) * 0.5f + 0.25f, static_cast<float>(index % 2) * 0.5f + 0.25f);
}

std::string ParticleSizeBrush::GetNodeLabel(int32_t index) const {
    static const char* const kLabels[] = {"Min From", "Max From", "Min To", "Max To"};
    return index >= 0 && index < 4 ? kLabels[index] : "";
}

void ParticleSizeBrush::ApplyNodes() {
    if (Part2DGroup* group = CurrentGroup()) group->SetSizes(m_Nodes[0], m_Nodes[1], m_Nodes[2], m_Nodes[3]);
}

}  // namespace part2d
