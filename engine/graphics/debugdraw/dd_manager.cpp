/*
 * Queues debug shapes in one fixed pool per kind and draws them together. An Add method first
 * checks for room, then, except for splines, drops what lies beyond a screen edge, and only then
 * takes an entry. Flush starts the batch, sets the draw states, lets each pool put its shapes into
 * the batch and resets the counts. Pool entries are reused without being reset, so each Add method
 * must write every field that Render will read.
 */
#include "engine/graphics/debugdraw/dd_manager.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/camera/abstract_camera.h"
#include "engine/graphics/graphics.h"

namespace dd {

namespace {

// A full pool's assert line carries a fixed label and source line per operation, the ones
// log readers have always searched for, whatever this file looks like: the function's name,
// or "dd_man" when the log labels entries by source file.
struct AssertSite {
    const char* function;
    int32_t line;
};
constexpr AssertSite kSplineSite{"dd::Manager::AddSpline2", 247};
constexpr AssertSite kLineSite{"dd::Manager::AddLine2D", 269};
constexpr AssertSite kBoxSite{"dd::Manager::AddBox2D", 279};
constexpr AssertSite kCircleSite{"dd::Manager::AddCircle2D", 289};
constexpr AssertSite kFanSite{"dd::Manager::AddFan2D", 298};
constexpr const char* kFileLabel = "dd_man";
constexpr int32_t kLabelByFile = 1;

void LogPoolFull(const AssertSite& site) {
    // Tested first, so a disabled level builds no message. The site's line number is passed
    // whichever label is chosen.
    if (!util::Logger::IsEnabled(util::MSG_FATAL)) return;
    util::Logger& log = util::Logger::Instance();
    log.BeginMessage(util::MSG_FATAL, log.GetLabelMode() == kLabelByFile ? kFileLabel : site.function, site.line);
    log << "--- PROGRAMMER ASSERT!!! ---";
    log.EndMessage();
}

// True (after the assert line) when the pool cannot take another shape.
template <typename Shape>
bool RefuseWhenFull(const Pool<Shape>& pool, const AssertSite& site) {
    if (!pool.IsFull()) return false;
    LogPoolFull(site);
    return true;
}

// Both ends beyond the same edge of the screen.
bool SegmentOffScreen(const math::Vec2& a, const math::Vec2& b) {
    // Keeps some segments that miss the screen: (-0.5, 0.2) to (0.2, -0.5) passes outside the
    // corner, but its ends share no edge. The strict comparisons also keep a segment lying exactly
    // on an edge.
    return (a.x < 0.0f && b.x < 0.0f) || (a.x > 1.0f && b.x > 1.0f) || (a.y < 0.0f && b.y < 0.0f) ||
           (a.y > 1.0f && b.y > 1.0f);
}

// The circle's reach, unscaled by the screen's aspect, beyond one edge: a cautious test
// that keeps a few shapes just off the sides.
bool CircleOffScreen(const math::Vec2& centre, float radius, const math::Vec2& scale) {
    // On an 800 x 600 screen a circle at x 1.2 with radius 0.25 is kept, since 1.2 - 0.25 is 0.95,
    // although it is drawn only 0.1875 wide to each side and starts at 1.0125.
    return centre.x + radius * scale.x < 0.0f || centre.y + radius * scale.y < 0.0f ||
           centre.x - radius * scale.x > 1.0f || centre.y - radius * scale.y > 1.0f;
}

}  // namespace

Manager& Manager::Instance() {
    // Allocated and never deleted, so the manager stays usable while other static objects are
    // destroyed at exit.
    static Manager& manager = *new Manager();
    return manager;
}

Manager::Manager() = default;
Manager::~Manager() = default;

void Manager::AddLine2D(const math::Vec2& start, const math::Vec2& end, uint32_t colour, bool arrow) {
    // The pool test runs first, so a full pool logs even for a line that is off the screen. An
    // off-screen line uses no entry.
    if (RefuseWhenFull(m_lines, kLineSite) || SegmentOffScreen(start, end)) return;
    m_lines.Push().Set(start, end, colour, arrow);
}

void Manager::AddBox2D(const math::Vec2& cornerA, const math::Vec2& cornerB, uint32_t colour, bool filled) {
    // The diagonal stands for the whole box: when both corners lie beyond one edge, so does
    // everything between them.
    if (RefuseWhenFull(m_boxes, kBoxSite) || SegmentOffScreen(cornerA, cornerB)) return;
    Box2D& box = m_boxes.Push();
    box.colour = colour;
    box.cornerA = cornerA;
    box.cornerB = cornerB;
    box.filled = filled;
    box.fillColour = colour;
}

void Manager::AddCircle2D(const math::Vec2& centre, float radius, uint32_t colour, bool filled,
                          const math::Vec2& scale) {
    if (RefuseWhenFull(m_circles, kCircleSite) || CircleOffScreen(centre, radius, scale)) return;
    Circle2D& circle = m_circles.Push();
    circle.colour = colour;
    circle.centre = centre;
    circle.radius = radius;
    circle.scale = scale;
    circle.filled = filled;
}

void Manager::AddFan2D(const math::Vec2& centre, float radius, float angleA, float angleB, uint32_t outlineColour,
                       bool filled, uint32_t fillColour) {
    // A fan has no scale of its own, so (1, 1) is passed. The test covers the full circle, which
    // keeps a fan whose sector is outside while its circle still reaches the screen.
    if (RefuseWhenFull(m_fans, kFanSite) || CircleOffScreen(centre, radius, math::Vec2(1.0f, 1.0f))) return;
    Fan2D& fan = m_fans.Push();
    fan.colour = outlineColour;
    fan.centre = centre;
    fan.radius = radius;
    // Render steps upwards from start to end. Angles 90 and 30 become 30 to 90, but 350 and 10
    // become the long sweep from 10 to 350; a fan across the top needs -10 and 10.
    fan.startAngle = std::min(angleA, angleB);
    fan.endAngle = std::max(angleA, angleB);
    fan.filled = filled;
    fan.fillColour = fillColour;
}

void Manager::AddSpline2(const math::SplineCache2D* spline, float reserved, uint32_t colour, bool showPoints,
                         const math::Vec2& origin, float zoom) {
    // There is no screen test, so an invisible spline, or a null one that draws nothing, still
    // takes an entry.
    if (RefuseWhenFull(m_splines, kSplineSite)) return;
    Spline2& shape = m_splines.Push();
    shape.colour = colour;
    shape.origin = origin;
    shape.spline = spline;
    shape.zoom = zoom;
    shape.showPoints = showPoints;
}

bool Manager::Flush() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_batch.Begin(renderer, screen.width, screen.height);
    // Set before the pools run, because filled shapes already draw from the batch during
    // RenderAll. Without a renderer the pools are still run and emptied, so shapes do not pile up.
    if (renderer) SetDrawStates(*renderer);
    m_lines.RenderAll(m_batch);
    m_splines.RenderAll(m_batch);
    m_boxes.RenderAll(m_batch);
    m_circles.RenderAll(m_batch);
    m_fans.RenderAll(m_batch);
    // Outlines added after the last filled shape are still pending here.
    m_batch.DrawLines();
    // Only the count is reset; the array stays allocated for the next frame.
    m_lines.Clear();
    m_splines.Clear();
    m_boxes.Clear();
    m_circles.Clear();
    m_fans.Clear();
    return true;
}

// Colour and alpha come from the vertices alone, blended over what is drawn.
void Manager::SetDrawStates(graphics::Graphics& renderer) {
    // Vertex positions are final, so a world transform left by earlier drawing would move them.
    renderer.SetTransform(graphics::kTransformWorld, camera::IdentityMatrix());
    renderer.SetTexture(0, nullptr);
    renderer.SetRenderState(graphics::kRenderStateDepthTest, 0);
    renderer.SetRenderState(graphics::kRenderStateDepthWrite, 0);
    renderer.SetRenderState(graphics::kRenderStateLighting, 0);
    renderer.SetRenderState(graphics::kRenderStateAlphaBlend, 1);
    renderer.SetRenderState(graphics::kRenderStateSrcBlend, graphics::kBlendSrcAlpha);
    renderer.SetRenderState(graphics::kRenderStateDestBlend, graphics::kBlendInvSrcAlpha);
    // Selecting the first argument passes the vertex colour through unchanged; the second argument
    // has no effect. Alpha is set up the same way below.
    renderer.SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueSelectArg1);
    renderer.SetTexStage(0, graphics::kTexStageColourArg1, graphics::kTexValueDiffuse);
    renderer.SetTexStage(0, graphics::kTexStageColourArg2, graphics::kTexValueTexture);
    renderer.SetTexStage(0, graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1);
    renderer.SetTexStage(0, graphics::kTexStageAlphaArg1, graphics::kTexValueDiffuse);
    renderer.SetTexStage(0, graphics::kTexStageAlphaArg2, graphics::kTexValueTexture);
    // Ends the texture stages here, so settings left on the second stage cannot alter the colour.
    renderer.SetTexStage(1, graphics::kTexStageColourOp, graphics::kTexValueDisable);
}

}  // namespace dd
