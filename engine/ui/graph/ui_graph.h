#pragma once
// ui::UIGraph: a line graph of node values inside the widget's rectangle: a filled area
// under the line, vertical columns at chosen nodes, dots along the line, horizontal level
// lines and marks at single nodes, each drawn with its own textured quad. The line rises
// from the baseline to its values with an accelerating animation and drops back, firing
// "graph_risen" and "graph_dropped" when it gets there.
//
// Units: offsets, sizes and heights in screen units; speeds in progress units (0 baseline,
// 1 values) per second. The graph area is inset from the widget by TLOffset and BROffset,
// with ZeroHeight below it for the baseline. A graph starts dropped, every node on the
// baseline. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/quad/tr_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIGraph : public UIWidget {
public:
    enum HeightState : int32_t { kRising = 0, kDropping = 1, kRisen = 2, kDropped = 3 };

    // A horizontal line at a value; colour channels 0 to 1.
    struct Level {
        float value = 0.0f;
        float y = 0.0f;  // screen y, from ComputeHeights
        math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // alpha in w
        bool additive = false;
    };
    // A mark centred on one node.
    struct Mark {
        int32_t node = 0;
        math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        bool additive = false;
    };

    UIGraph(UIWidget* parent, const std::string& name);
    ~UIGraph() override;

    // Starts the line rising from where it is (or dropping back), at HeightSpeed.
    void StartRise();
    void StartDrop();
    int32_t GetHeightState() const { return m_state; }
    float GetProgress() const { return m_progress; }

    // Levels and marks are drawn in the order added; their alpha follows the rise.
    void AddLevel(const Level& level);
    void ClearLevels() { m_levels.clear(); }
    void AddMark(const Mark& mark) { m_marks.push_back(mark); }
    void ClearMarks() { m_marks.clear(); }
    const std::vector<Level>& GetLevels() const { return m_levels; }

    // The graph area from the widget's place and size, the insets and ZeroHeight.
    using UIWidget::Layout;
    void Layout();
    // The screen y of every node at the current progress, and of every level.
    void ComputeHeights();

    const std::vector<float>& GetNodes() const { return m_nodes; }
    const std::vector<float>& GetNodeHeights() const { return m_heights; }
    bool IsLayoutValid() const { return m_areaValid; }
    float GetAreaLeft() const { return m_areaLeft; }
    float GetAreaTop() const { return m_areaTop; }
    float GetAreaWidth() const { return m_areaWidth; }
    float GetAreaHeight() const { return m_areaHeight; }
    const math::Vec2& GetRange() const { return m_range; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIGraph>>& KindFields();
    void CopyGraphFields(UIGraph& clone) const;
    void RenderFill(float bottom, float dx);
    void RenderColumns(float bottom, float dx);
    void RenderLevels();
    void RenderDots(float dx);
    void RenderMarks(float dx);

    float m_heightSpeed = 1.0f;
    float m_heightAcceleration = 1.0f;
    float m_speed = 1.0f;
    float m_progress = 0.0f;
    int32_t m_state = kDropped;
    math::Vec2 m_tlOffset{0.0f, 0.0f};
    math::Vec2 m_brOffset{0.0f, 0.0f};
    bool m_rangeAuto = true;
    math::Vec2 m_range{0.0f, 100.0f};  // minimum, maximum
    std::vector<float> m_nodes{0.0f, 0.0f};
    std::vector<float> m_heights{0.0f, 0.0f};
    float m_zeroHeight = 0.0f;

    float m_areaLeft = 0.0f;
    float m_areaTop = 0.0f;
    float m_areaWidth = 0.0f;
    float m_areaHeight = 0.0f;
    bool m_areaValid = false;

    TrSprite m_fill;
    TrSprite m_point;
    TrSprite m_column;
    TrSprite m_level;
    TrSprite m_mark;
    math::Vec4 m_fillColour{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vec4 m_pointColour{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vec4 m_columnColour{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vec2 m_pointSize;
    float m_columnWidth = 0.0f;
    int32_t m_columnEvery = 1000;
    float m_levelHeight = 0.0f;
    float m_levelYShift = 0.0f;
    math::Vec2 m_markSize;

    std::vector<Level> m_levels;
    std::vector<Mark> m_marks;
};

}  // namespace ui
