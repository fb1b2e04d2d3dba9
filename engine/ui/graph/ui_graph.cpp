/*
 * Draws a line graph whose line grows out of a baseline. Layout derives the graph area from the
 * widget's rectangle, ComputeHeights turns node and level values into screen y for the current
 * progress, and the render helpers draw from those results. Tick moves the progress while rising
 * or dropping and then recomputes the heights. A change to the place or insets therefore shows
 * only after Layout and then ComputeHeights have run again. One quad per element type is reused
 * for all its pieces.
 */
#include "engine/ui/graph/ui_graph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

const math::Vec4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

uint32_t Pack(const math::Vec4& colour, float alphaScale = 1.0f) {
    return ColorFromFloats(colour.x, colour.y, colour.z, colour.w * alphaScale);
}

// Loads the quad's picture (only for a name) and gives every corner the colour.
void SetUpQuad(TrSprite& quad, const std::string& image, const math::Vec4& colour, bool additive) {
    if (!image.empty()) quad.SetImage(image);
    quad.SetColours(Pack(colour));
    quad.SetAdditive(additive);
}

}  // namespace

UIGraph::UIGraph(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindGraph;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_pointSize = {4.0f * screen.invWidth, 4.0f * screen.invHeight};
    m_columnWidth = screen.invWidth;
    m_levelHeight = screen.invHeight;
    m_markSize = {8.0f * screen.invWidth, 8.0f * screen.invHeight};
}

UIGraph::~UIGraph() = default;

// Only the speed restarts; the progress is kept, so a graph caught at 0.4 while dropping rises
// from 0.4 without a jump. On a graph that has already risen, the next Tick fires the risen event
// again.
void UIGraph::StartRise() {
    m_state = kRising;
    m_speed = m_heightSpeed;
}

void UIGraph::StartDrop() {
    m_state = kDropping;
    m_speed = m_heightSpeed;
}

void UIGraph::AddLevel(const Level& level) {
    m_levels.push_back(level);
    ComputeHeights();
}

// SaveCustom names the first and last key of each run it writes, so the order of the rows decides
// what falls inside a run; a new row belongs where its key should be written. Built once, on first
// use.
const KindFieldTable<UIGraph>& UIGraph::KindFields() {
    using S = FieldSave;
    using G = UIGraph;
    const math::Vec2 origin{0.0f, 0.0f};
    // In the order SaveCustom writes them; the nodes and the pictures of the fill, points,
    // columns, level and mark with their additive switches have rules of their own and are
    // written between them. The range and the level and mark sizes are read, never written.
    // The point size reads as the current one when missing, the column width and the level
    // and mark sizes as a default Load sets from the screen.
    static const KindFieldTable<G> kFields = {
        {"HeightSpeed", &G::m_heightSpeed, 1.0f},
        {"HeightAxeleration", &G::m_heightAcceleration, 1.0f},
        {"TLOffset", &G::m_tlOffset, origin},
        {"BROffset", &G::m_brOffset, origin},
        {"RangeAuto", &G::m_rangeAuto, true, S::kNever},
        {"Range", &G::m_range, math::Vec2{0.0f, 100.0f}, S::kNever},
        {"ZeroHeight", &G::m_zeroHeight, 0.0f},
        {"GraphFillColor", &G::m_fillColour, kOpaqueWhite},
        {"GraphPointColor", &G::m_pointColour, kOpaqueWhite},
        {"GraphPointSize", &G::m_pointSize},
        {"GraphColumnColor", &G::m_columnColour, kOpaqueWhite},
        {"GraphColumnWidth", &G::m_columnWidth},
        {"GraphColumnEvery", &G::m_columnEvery, int32_t{1000}},
        {"GraphLevelHeight", &G::m_levelHeight, {}, S::kNever},
        {"GraphLevelYShift", &G::m_levelYShift, 0.0f, S::kNever},
        {"GraphMarkSize", &G::m_markSize, {}, S::kNever},
    };
    return kFields;
}

bool UIGraph::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_columnWidth = screen.invWidth;
    m_levelHeight = screen.invHeight;
    m_markSize = {8.0f * screen.invWidth, 8.0f * screen.invHeight};
    LoadKindFields(*this, table, KindFields());
    m_speed = m_heightSpeed;
    const script::LuaRef nodes = GetSubTable(table, "Nodes");
    const int32_t count = GetLength(nodes);
    // Two nodes are the least that make a line; a shorter list leaves the present nodes alone. Lua
    // indices start at 1, and an entry without a usable number reads as 0.
    if (count >= 2) {
        m_nodes.assign(static_cast<size_t>(count), 0.0f);
        for (int32_t i = 0; i < count; ++i) m_nodes[i] = ToFloat(GetTableElement(nodes, i + 1), 0.0f);
    }

    SetUpQuad(m_fill, GetTableString(table, "GraphFillImage", ""), m_fillColour,
              GetTableBool(table, "GraphFillAdditive", false));
    SetUpQuad(m_point, GetTableString(table, "GraphPointImage", ""), m_pointColour,
              GetTableBool(table, "GraphPointAdditive", false));
    SetUpQuad(m_column, GetTableString(table, "GraphColumnImage", ""), m_columnColour,
              GetTableBool(table, "GraphColumnAdditive", false));
    const std::string levelImage = GetTableString(table, "GraphLevelImage", "");
    if (!levelImage.empty()) m_level.SetImage(levelImage);
    const std::string markImage = GetTableString(table, "GraphMarkImage", "");
    if (!markImage.empty()) m_mark.SetImage(markImage);

    // The area has to be known first, since ComputeHeights does nothing while it is invalid.
    Layout();
    ComputeHeights();
    return true;
}

// ZeroHeight is taken out of the area's height, so the area's bottom plus ZeroHeight is the
// baseline. A widget 0.5 high with insets of 0.05 at top and bottom and a ZeroHeight of 0.1 gets
// an area 0.3 high, with the baseline 0.4 below the area's top.
void UIGraph::Layout() {
    m_areaLeft = m_pos.x + m_tlOffset.x;
    m_areaTop = m_pos.y + m_tlOffset.y;
    m_areaWidth = m_size.x - m_tlOffset.x - m_brOffset.x;
    m_areaHeight = m_size.y - m_tlOffset.y - m_brOffset.y - m_zeroHeight;
    m_areaValid = m_areaWidth > 0.0f && m_areaHeight - m_zeroHeight > 0.0f;
}

// Blends each node between the baseline and its value's y by the progress. Nodes 10, 20 and 30
// with the automatic range give 10 to 30; 20 lies at (20 - 10) / 20 = 0.5, halfway up the area,
// and at progress 0.5 it is drawn midway between that point and the baseline.
void UIGraph::ComputeHeights() {
    if (!m_areaValid || m_nodes.size() < 2) return;
    m_heights.resize(m_nodes.size());
    if (m_rangeAuto) {
        const auto [smallest, largest] = std::minmax_element(m_nodes.begin(), m_nodes.end());
        m_range = {*smallest, *largest};
    }
    float span = m_range.y - m_range.x;
    // Equal nodes under the automatic range would divide by zero; with a span of 1 they lie on the
    // area's bottom edge.
    if (span <= 0.0f) span = 1.0f;
    const float baseline = m_areaTop + m_areaHeight + m_zeroHeight;
    auto valueY = [&](float value) { return m_areaTop + m_areaHeight * (1.0f - (value - m_range.x) / span); };
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_heights[i] = (1.0f - m_progress) * baseline + m_progress * valueY(m_nodes[i]);
    // Levels don't move with the progress; they stay at their value and fade in instead. A value
    // outside the range lands outside the area.
    for (Level& level : m_levels) level.y = valueY(level.value);
}

bool UIGraph::Tick(float dt) {
    const bool shown = UIWidget::Tick(dt);
    if (m_state == kRising) {
        if (m_progress < 1.0f) {
            m_speed += dt * m_heightAcceleration;
            m_progress += dt * m_speed;
        }
        if (m_progress >= 1.0f) {
            m_progress = 1.0f;
            // State and progress are final before the event fires, so a drop started by a handler
            // is not overwritten here; it begins to move on the next Tick.
            m_state = kRisen;
            FireEvent(kEventGraphRisen);
        }
        ComputeHeights();
    } else if (m_state == kDropping) {
        if (m_progress > 0.0f) {
            m_speed += dt * m_heightAcceleration;
            m_progress -= dt * m_speed;
        }
        if (m_progress <= 0.0f) {
            m_progress = 0.0f;
            m_state = kDropped;
            FireEvent(kEventGraphDropped);
        }
        ComputeHeights();
    }
    return shown;
}

bool UIGraph::Render(bool force) {
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    if (!m_areaValid || m_heights.size() < 2) return true;
    const float dx = m_areaWidth / static_cast<float>(m_heights.size() - 1);
    const float bottom = m_areaTop + m_areaHeight + m_zeroHeight;
    // Painted back to front: fill, columns, level lines, dots, marks. Columns and levels would
    // have zero alpha at progress 0, so they are left out then.
    RenderFill(bottom, dx);
    if (m_progress > 0.0f) RenderColumns(bottom, dx);
    if (!m_levels.empty() && m_progress > 0.0f) RenderLevels();
    RenderDots(dx);
    if (!m_marks.empty()) RenderMarks(dx);
    m_host->CountDrawnWidget();
    return true;
}

void UIGraph::RenderFill(float bottom, float dx) {
    if (!m_fill.GetImage()) return;
    // Each gap between neighbouring nodes becomes a quad with vertical sides: its top edge follows
    // the line and its bottom edge lies on the baseline.
    for (size_t i = 0; i + 1 < m_heights.size(); ++i) {
        const float x0 = m_areaLeft + static_cast<float>(i) * dx;
        const float x1 = x0 + dx;
        m_fill.SetCorner(TrSprite::kTopLeft, {x0, m_heights[i]});
        m_fill.SetCorner(TrSprite::kTopRight, {x1, m_heights[i + 1]});
        m_fill.SetCorner(TrSprite::kBottomRight, {x1, bottom});
        m_fill.SetCorner(TrSprite::kBottomLeft, {x0, bottom});
        m_fill.RenderPerspective(m_areaHeight);
    }
}

void UIGraph::RenderColumns(float bottom, float dx) {
    if (!m_column.GetImage()) return;
    m_column.SetColours(Pack(m_columnColour, m_progress));
    const size_t last = m_heights.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        // The first and last nodes always get a column. With 8 nodes and a column every 3, columns
        // stand at nodes 0, 3, 6 and 7. The test for above 0 keeps the modulo from dividing by
        // zero.
        const bool chosen = i == 0 || i == last || (m_columnEvery > 0 && i % static_cast<size_t>(m_columnEvery) == 0);
        if (!chosen) continue;
        const float x = m_areaLeft + static_cast<float>(i) * dx;
        m_column.SetRect({x - m_columnWidth / 2.0f, m_heights[i]}, {m_columnWidth, bottom - m_heights[i]});
        m_column.Render();
    }
}

void UIGraph::RenderLevels() {
    if (!m_level.GetImage()) return;
    for (const Level& level : m_levels) {
        m_level.SetColours(Pack(level.colour, m_progress));
        m_level.SetAdditive(level.additive);
        m_level.SetRect({m_areaLeft, level.y + m_levelYShift}, {m_areaWidth, m_levelHeight});
        m_level.Render();
    }
}

void UIGraph::RenderDots(float dx) {
    if (!m_point.GetImage()) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    for (size_t i = 0; i + 1 < m_heights.size(); ++i) {
        const float x0 = m_areaLeft + static_cast<float>(i) * dx;
        const float rise = m_heights[i + 1] - m_heights[i];
        // One dot per pixel along the longer axis, and at least two.
        const int32_t across = static_cast<int32_t>(dx * screen.width + 2.0f);
        const int32_t down = static_cast<int32_t>(std::fabs(rise) * screen.height + 2.0f);
        // The longer axis sets the count so that steep segments have no gaps: 10 pixels across and
        // 30 down give 12 and 32, so 32 dots.
        const int32_t k = std::max({across, down, 2});
        for (int32_t j = 0; j < k; ++j) {
            // f stays below 1, so a node shared by two segments is dotted once, by the segment
            // that starts there.
            const float f = static_cast<float>(j) / static_cast<float>(k);
            const math::Vec2 centre{x0 + f * dx - 0.5f * screen.invWidth, m_heights[i] + f * rise - 0.5f * screen.invHeight};
            m_point.SetCentered(centre, m_pointSize);
            m_point.Render();
        }
    }
}

void UIGraph::RenderMarks(float dx) {
    if (!m_mark.GetImage()) return;
    for (const Mark& mark : m_marks) {
        // AddMark takes any index, so one that is negative or past the last node is skipped; the
        // sign is tested before the cast to unsigned.
        if (mark.node < 0 || static_cast<size_t>(mark.node) >= m_heights.size()) continue;
        m_mark.SetColours(Pack(mark.colour, m_progress));
        m_mark.SetAdditive(mark.additive);
        const math::Vec2 centre{m_areaLeft + static_cast<float>(mark.node) * dx, m_heights[mark.node]};
        m_mark.SetCentered(centre, m_markSize / 2.0f);
        m_mark.Render();
    }
}

void UIGraph::CopyGraphFields(UIGraph& clone) const {
    CopyKindFields(clone, *this, KindFields());
    clone.m_speed = m_speed;
    clone.m_progress = m_progress;
    clone.m_state = m_state;
    clone.m_nodes = m_nodes;
    clone.m_heights = m_heights;
    clone.m_fill.CopyFrom(m_fill);
    clone.m_point.CopyFrom(m_point);
    clone.m_column.CopyFrom(m_column);
    clone.m_level.CopyFrom(m_level);
    clone.m_mark.CopyFrom(m_mark);
    clone.m_levels = m_levels;
    clone.m_marks = m_marks;
    // The area is derived, so it is computed from the clone's own place and size; the heights were
    // copied and match the copied progress.
    clone.Layout();
}

UIWidget* UIGraph::Clone() {
    auto* clone = new UIGraph(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyGraphFields(*clone);
    return clone;
}

bool UIGraph::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // Each call covers the rows from its first key to its last, leaving out those marked kNever:
    // this one ends at Range but writes neither RangeAuto nor Range.
    SaveKindFields(*this, writer, KindFields(), "HeightSpeed", "Range");
    writer.BeginTable("Nodes");
    for (float value : m_nodes) writer.WriteLine("%s,", script::WriteLua::FormatFloat(value).c_str());
    writer.EndTable(true);
    SaveKindFields(*this, writer, KindFields(), "ZeroHeight", "ZeroHeight");
    writer.WriteString("GraphFillImage", m_fill.GetImageName());
    SaveKindFields(*this, writer, KindFields(), "GraphFillColor", "GraphFillColor");
    writer.WriteInt("GraphFillAdditive", m_fill.IsAdditive() ? 1 : 0);
    writer.WriteString("GraphPointImage", m_point.GetImageName());
    SaveKindFields(*this, writer, KindFields(), "GraphPointColor", "GraphPointColor");
    writer.WriteInt("GraphPointAdditive", m_point.IsAdditive() ? 1 : 0);
    SaveKindFields(*this, writer, KindFields(), "GraphPointSize", "GraphPointSize");
    writer.WriteString("GraphColumnImage", m_column.GetImageName());
    SaveKindFields(*this, writer, KindFields(), "GraphColumnColor", "GraphColumnEvery");
    writer.WriteInt("GraphColumnAdditive", m_column.IsAdditive() ? 1 : 0);
    return true;
}

}  // namespace ui
