#pragma once
// ui::UIDialWidget: an image (a needle or a knob) turned to an angle that stands for a
// position between 0 and 1. Positions 0 to 1 cover MaxAngle degrees centred on angle 0;
// the dial turns towards its target the short way round at DialSpeed degrees per second.
// The image lives in the state sprite of index 5 and turns about a pivot (the widget's
// centre plus DialOffset); DialAxis is the image centre's offset from the pivot, which turns
// with the image. Angles in degrees, kept in [0, 360).

#include <string>

#include "engine/core/math/angle_track.h"
#include "engine/core/math/vector.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIDialWidget : public UIWidget {
public:
    static constexpr int32_t kDialSprite = 5;

    UIDialWidget(UIWidget* parent, const std::string& name);

    // Position (clamped into [0, 1], swapped when reversed) to an angle in [0, 360).
    float PosToAngle(float position) const;
    // The inverse: an angle to a position in [0, 1]; 0 when MaxAngle is not positive.
    float AngleToPos(float angle) const;

    // The dial turns towards this angle from its current one.
    void SetTargetAngle(float degrees) { m_track.m_target = degrees; }
    void SetTargetPos(float position) { SetTargetAngle(PosToAngle(position)); }
    float GetAngle() const { return m_track.m_current; }
    float GetTargetAngle() const { return m_track.m_target; }
    float GetDialSpeed() const { return m_track.m_rate; }
    float GetAngleOffset() const { return m_angleOffset; }
    float GetMaxAngle() const { return m_maxAngle; }
    const math::Vec2& GetDialOffset() const { return m_dialOffset; }
    const math::Vec2& GetDialAxis() const { return m_dialAxis; }
    bool IsReversed() const { return m_reversed; }
    const std::string& GetDialImage() const { return m_dialImage; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIDialWidget>>& KindFields();
    // m_current is the Angle, m_target the TargetAngle, m_rate the DialSpeed.
    math::AngleTrack m_track;
    float m_angleOffset = 0.0f;
    float m_maxAngle = 180.0f;
    math::Vec2 m_dialOffset{0.0f, 0.0f};
    math::Vec2 m_dialAxis{0.0f, 0.0f};
    bool m_reversed = false;
    std::string m_dialImage;
};

}  // namespace ui
