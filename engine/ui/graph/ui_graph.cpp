#include "engine/ui/graph/ui_graph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/images/image.h"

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

bool UIGraph::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_heightSpeed = GetTableFloat(table, "HeightSpeed", 1.0f);
    m_speed = m_heightSpeed;
    m_heightAcceleration = GetTableFloat(table, "HeightAxeleration", 1.0f);
    m_tlOffset = GetTableVec2(table, "TLOffset", {0.0f, 0.0f});
    m_brOffset = GetTableVec2(table, "BROffset", {0.0f, 0.0f});
    m_rangeAuto = GetTableBool(table, "RangeAuto", true);
    m_range = GetTableVec2(table, "Range", {0.0f, 100.0f});
    const script::LuaRef nodes = GetSubTable(table, "Nodes");
    const int32_t count = GetLength(nodes);
    if (count >= 2) {
        m_nodes.assign(static_cast<size_t>(count), 0.0f);
        for (int32_t i = 0; i < count; ++i) m_nodes[i] = ToFloat(GetTableElement(nodes, i + 1), 0.0f);
    }
    m_zeroHeight = GetTableFloat(table, "ZeroHeight", 0.0f);

    m_fillColour = GetTableVec4(table, "GraphFillColor", kOpaqueWhite);
    SetUpQuad(m_fill, GetTableString(table, "GraphFillImage", ""), m_fillColour,
              GetTableBool(table, "GraphFillAdditive", false));
    m_pointColour = GetTableVec4(table, "GraphPointColor", kOpaqueWhite);
    SetUpQuad(m_point, GetTableString(table, "GraphPointImage", ""), m_pointColour,
              GetTableBool(table, "GraphPointAdditive", false));
    m_pointSize = GetTableVec2(table, "GraphPointSize", m_pointSize);
    m_columnColour = GetTableVec4(table, "GraphColumnColor", kOpaqueWhite);
    SetUpQuad(m_column, GetTableString(table, "GraphColumnImage", ""), m_columnColour,
              GetTableBool(table, "GraphColumnAdditive", false));
    m_columnWidth = GetTableFloat(table, "GraphColumnWidth", screen.invWidth);
    m_columnEvery = GetTableInt(table, "GraphColumnEvery", 1000);
    const std::string levelImage = GetTableString(table, "GraphLevelImage", "");
    if (!levelImage.empty()) m_level.SetImage(levelImage);
    m_levelHeight = GetTableFloat(table, "GraphLevelHeight", screen.invHeight);
    m_levelYShift = GetTableFloat(table, "GraphLevelYShift", 0.0f);
    const std::string markImage = GetTableString(table, "GraphMarkImage", "");
    if (!markImage.empty()) m_mark.SetImage(markImage);
    m_markSize = GetTableVec2(table, "GraphMarkSize", {8.0f * screen.invWidth, 8.0f * screen.invHeight});

    Layout();
    ComputeHeights();
    return true;
}

void UIGraph::Layout() {
    m_areaLeft = m_pos.x + m_tlOffset.x;
    m_areaTop = m_pos.y + m_tlOffset.y;
    m_areaWidth = m_size.x - m_tlOffset.x - m_brOffset.x;
    m_areaHeight = m_size.y - m_tlOffset.y - m_brOffset.y - m_zeroHeight;
    m_areaValid = m_areaWidth > 0.0f && m_areaHeight - m_zeroHeight > 0.0f;
}

void UIGraph::ComputeHeights() {
    if (!m_areaValid || m_nodes.size() < 2) return;
    m_heights.resize(m_nodes.size());
    if (m_rangeAuto) {
        const auto [smallest, largest] = std::minmax_element(m_nodes.begin(), m_nodes.end());
        m_range = {*smallest, *largest};
    }
    float span = m_range.y - m_range.x;
    if (span <= 0.0f) span = 1.0f;
    const float baseline = m_areaTop + m_areaHeight + m_zeroHeight;
    auto valueY = [&](float value) { return m_areaTop + m_areaHeight * (1.0f - (value - m_range.x) / span); };
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_heights[i] = (1.0f - m_progress) * baseline + m_progress * valueY(m_nodes[i]);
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
        const int32_t k = std::max({across, down, 2});
        for (int32_t j = 0; j < k; ++j) {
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
        if (mark.node < 0 || static_cast<size_t>(mark.node) >= m_heights.size()) continue;
        m_mark.SetColours(Pack(mark.colour, m_progress));
        m_mark.SetAdditive(mark.additive);
        const math::Vec2 centre{m_areaLeft + static_cast<float>(mark.node) * dx, m_heights[mark.node]};
        m_mark.SetCentered(centre, m_markSize / 2.0f);
        m_mark.Render();
    }
}

void UIGraph::CopyGraphFields(UIGraph& clone) const {
    clone.m_heightSpeed = m_heightSpeed;
    clone.m_heightAcceleration = m_heightAcceleration;
    clone.m_speed = m_speed;
    clone.m_progress = m_progress;
    clone.m_state = m_state;
    clone.m_tlOffset = m_tlOffset;
    clone.m_brOffset = m_brOffset;
    clone.m_rangeAuto = m_rangeAuto;
    clone.m_range = m_range;
    clone.m_nodes = m_nodes;
    clone.m_heights = m_heights;
    clone.m_zeroHeight = m_zeroHeight;
    clone.m_fill.CopyFrom(m_fill);
    clone.m_point.CopyFrom(m_point);
    clone.m_column.CopyFrom(m_column);
    clone.m_level.CopyFrom(m_level);
    clone.m_mark.CopyFrom(m_mark);
    clone.m_fillColour = m_fillColour;
    clone.m_pointColour = m_pointColour;
    clone.m_columnColour = m_columnColour;
    clone.m_pointSize = m_pointSize;
    clone.m_columnWidth = m_columnWidth;
    clone.m_columnEvery = m_columnEvery;
    clone.m_levelHeight = m_levelHeight;
    clone.m_levelYShift = m_levelYShift;
    clone.m_markSize = m_markSize;
    clone.m_levels = m_levels;
    clone.m_marks = m_marks;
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
    writer.WriteFloat("HeightSpeed", m_heightSpeed);
    writer.WriteFloat("HeightAxeleration", m_heightAcceleration);
    writer.WriteVec2("TLOffset", m_tlOffset);
    writer.WriteVec2("BROffset", m_brOffset);
    writer.BeginTable("Nodes");
    for (float value : m_nodes) writer.WriteLine("%s,", script::WriteLua::FormatFloat(value).c_str());
    writer.EndTable(true);
    writer.WriteFloat("ZeroHeight", m_zeroHeight);
    writer.WriteString("GraphFillImage", m_fill.GetImageName());
    writer.WriteVec4("GraphFillColor", m_fillColour);
    writer.WriteInt("GraphFillAdditive", m_fill.IsAdditive() ? 1 : 0);
    writer.WriteString("GraphPointImage", m_point.GetImageName());
    writer.WriteVec4("GraphPointColor", m_pointColour);
    writer.WriteInt("GraphPointAdditive", m_point.IsAdditive() ? 1 : 0);
    writer.WriteVec2("GraphPointSize", m_pointSize);
    writer.WriteString("GraphColumnImage", m_column.GetImageName());
    writer.WriteVec4("GraphColumnColor", m_columnColour);
    writer.WriteFloat("GraphColumnWidth", m_columnWidth);
    writer.WriteInt("GraphColumnEvery", m_columnEvery);
    writer.WriteInt("GraphColumnAdditive", m_column.IsAdditive() ? 1 : 0);
    return true;
}

}  // namespace ui
