/*
 * Turns pointer clicks into a 2D spline and hands it to a callback on destruction. Render seeds
 * the first node and lets one node follow the pointer, so the clicks only have to change which
 * node that is.
 */
#include "engine/editor/spline_brush.h"

#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/editor/brush_view.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace editor {

namespace {
const char kHelp[] =
    "Spline Editor\t\t\t\t\t\nLMB to create a spline node\t\nRMB to delete a node\t\t\t\nSpace to exit and add spline\t\n";
}  // namespace

SplineBrush::SplineBrush(const BrushView& view, SplineDone onDone) : m_View(view), m_OnDone(std::move(onDone)) {
    SetHelpText(kHelp);
}

SplineBrush::~SplineBrush() {
    // The trailing node counts as well: one node left by Render alone is not handed over.
    if (m_Spline.GetPointCount() >= 2 && m_OnDone) m_OnDone(m_Spline);
}

void SplineBrush::Render() {
    const math::Vec2 cursor = m_View.ScreenToWorld();
    if (m_Spline.GetPointCount() == 0) m_Spline.AddPoint(cursor);
    DragNode();

    const math::Vec2 origin = m_View.GetViewOrigin();
    const float scale = m_View.GetViewScale();
    dd::Manager& draw = dd::Manager::Instance();
    draw.AddSpline2(&m_Spline, kDrawStep, 0xFFFFFFFFu, true, origin, scale);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // World to view: the origin is subtracted first, then the scale applied.
    const math::Vec2 centre = (cursor - origin) * scale;
    const math::Vec2 half(kCursorHalfPixels * screen.invWidth * scale, kCursorHalfPixels * screen.invHeight * scale);
    draw.AddBox2D(centre - half, centre + half, kCursorColour);
}

void SplineBrush::DragNode() {
    const int32_t count = m_Spline.GetPointCount();
    if (count == 0) return;
    const int32_t node = m_Selected > 0 && m_Selected < count ? m_Selected : count - 1;
    m_Spline.SetPoint(node, m_View.ScreenToWorld());
}

void SplineBrush::OnLeftClick() {
    if (m_Selected >= 0) {
        m_Selected = -1;
        return;
    }
    const math::Vec2 cursor = m_View.ScreenToWorld();
    int32_t index = -1;
    // The last node trails the pointer and so lies within reach of it; if it could be picked, a
    // click meant to add a node might pick it up instead.
    const int32_t last = m_Spline.GetPointCount() - 1;
    if (m_Spline.PickPoint(cursor, 0.0f, index) && index != 0 && index != last) {
        m_Selected = index;
        return;
    }
    // The old last node stays where it is, and the new one becomes the trailing node.
    m_Spline.AddPoint(cursor);
}

bool SplineBrush::RightClick() {
    int32_t index = m_Selected;
    // The pick runs only when no node is held.
    if (index < 0 && !m_Spline.PickPoint(m_View.ScreenToWorld(), 0.0f, index)) return false;
    m_Spline.RemovePoint(index);
    m_Selected = -1;
    return true;
}

}  // namespace editor
