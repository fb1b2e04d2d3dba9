#pragma once
// ui::UIPolyLine: a path of horizontal and vertical segments through a list of points, each
// segment drawn as a textured, tinted bar of the line width. Bars overlap by half the line
// width at every joint, so corners come out square. A pair of points that is neither
// horizontal nor vertical, or two equal points, leaves a gap.
//
// Units: points relative to the widget's position, line width in screen units (x is the
// thickness of vertical bars, y of horizontal ones); one pixel each by default.

#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/quad/tr_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIPolyLine : public UIWidget {
public:
    UIPolyLine(UIWidget* parent, const std::string& name);
    ~UIPolyLine() override;

    // The bar rectangle (screen units) between two screen points; false for a pair that is
    // diagonal or equal.
    static bool SegmentBar(const math::Vec2& from, const math::Vec2& to, const math::Vec2& lineWidth,
                           math::Vec2& barMin, math::Vec2& barMax);

    void AddPoint(const math::Vec2& point) { m_points.push_back(point); }
    void ClearPoints() { m_points.clear(); }
    const std::vector<math::Vec2>& GetPoints() const { return m_points; }
    const math::Vec2& GetLineWidth() const { return m_lineWidth; }

    // UIWidget.
    bool Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) override;
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIPolyLine>>& KindFields();
    math::Vec2 m_lineWidth;
    std::vector<math::Vec2> m_points;
    TrSprite m_segment;
    math::Vec4 m_segmentColour{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ui
