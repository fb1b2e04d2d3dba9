/*
 * Draws a line through a list of points as axis-parallel bars, with one quad moved from segment to
 * segment. Load reads the points, which are relative to the widget's position; Render adds that
 * position to both ends of each segment, asks SegmentBar for the bar and draws it. A slanting
 * segment has no bar and is skipped, so an unbroken line needs neighbouring points that share an x
 * or a y.
 */
#include "engine/ui/graph/ui_poly_line.h"

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UIPolyLine::UIPolyLine(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindPolyLine;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_lineWidth = {screen.invWidth, screen.invHeight};
}

UIPolyLine::~UIPolyLine() = default;

// Compares coordinates exactly, so a segment even slightly off an axis, or with both ends equal,
// returns false and leaves the bar untouched. From (10, 5) to (2, 5) with a line width of (2, 2)
// the ends are swapped and the bar runs from (1, 4) to (11, 6).
bool UIPolyLine::SegmentBar(const math::Vec2& from, const math::Vec2& to, const math::Vec2& lineWidth,
                            math::Vec2& barMin, math::Vec2& barMax) {
    const math::Vec2 half = lineWidth * 0.5f;
    const bool vertical = from.x == to.x && from.y != to.y;
    const bool horizontal = from.y == to.y && from.x != to.x;
    if (!vertical && !horizontal) return false;
    // The bar runs from the upper or left point to the other, widened by half the line
    // width on every side.
    const bool forward = vertical ? to.y > from.y : to.x > from.x;
    const math::Vec2& first = forward ? from : to;
    const math::Vec2& second = forward ? to : from;
    // Widening the ends too makes two bars that meet at a corner overlap there, so no notch is
    // left.
    barMin = first - half;
    barMax = second + half;
    return true;
}

bool UIPolyLine::Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
    UIWidget::Create(name, position, size);
    return true;
}

const KindFieldTable<UIPolyLine>& UIPolyLine::KindFields() {
    using L = UIPolyLine;
    // In the order SaveCustom writes them, the segment picture between them. The line width
    // reads as the current one when missing. The points and the additive switch are read,
    // never written, and keep their own rules like the picture.
    static const KindFieldTable<L> kFields = {
        {"LineWidth", &L::m_lineWidth},
        {"SegmentColor", &L::m_segmentColour, math::Vec4{1.0f, 1.0f, 1.0f, 1.0f}},
    };
    return kFields;
}

bool UIPolyLine::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    const script::LuaRef points = GetSubTable(table, "Points");
    const int32_t count = GetLength(points);
    // One point makes no segment, so a list shorter than two is not read.
    if (count >= 2)
        for (int32_t i = 0; i < count; ++i) m_points.push_back(ToVec2(GetTableElement(points, i + 1), {0.0f, 0.0f}));
    const std::string image = GetTableString(table, "SegmentImage", "");
    // A placeholder rectangle; Render sets the real one for each bar.
    m_segment.Init(image, {0.0f, 0.0f}, {1.0f, 1.0f});
    m_segment.SetAdditive(GetTableBool(table, "SegmentAdditive", false));
    return true;
}

bool UIPolyLine::Tick(float dt) {
    UIWidget::Tick(dt);
    return true;
}

bool UIPolyLine::Render(bool force) {
    // The base goes first, so the bars lie on top of whatever it draws.
    UIWidget::Render(force);
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    m_segment.SetColours(ColorFromFloats(m_segmentColour.x, m_segmentColour.y, m_segmentColour.z, m_segmentColour.w));
    m_segment.SetEnabled(true);
    if (m_points.size() < 2) return false;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        math::Vec2 barMin, barMax;
        if (!SegmentBar(m_pos + m_points[i], m_pos + m_points[i + 1], m_lineWidth, barMin, barMax)) continue;
        m_segment.SetMinMax(barMin, barMax);
        m_segment.Render();
    }
    return true;
}

UIWidget* UIPolyLine::Clone() {
    auto* clone = new UIPolyLine(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    // The points and the quad have no row in the field table, so they are copied by hand.
    clone->m_points = m_points;
    clone->m_segment.CopyFrom(m_segment);
    return clone;
}

bool UIPolyLine::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields(), "LineWidth", "LineWidth");
    writer.WriteString("SegmentImage", m_segment.GetImageName());
    SaveKindFields(*this, writer, KindFields(), "SegmentColor", "SegmentColor");
    return true;
}

}  // namespace ui
