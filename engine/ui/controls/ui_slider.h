#pragma once
// ui::UISliderBase: a track with a draggable button (sprite 5) whose place along the track
// gives a value from 0 to 1; ui::UISlider is the horizontal one. With a positive step
// count the reported value snaps to that many evenly spaced positions. The wheel moves the
// value too. Each change raises "slider_change". ui::UIVerSlider stands upright: its value
// runs from 0 at the top to 1 at the bottom.
//
// While dragged, the slider is the UI manager's capture widget (ControlInputHost); with
// FollowWhileDown it keeps following the pointer outside its rectangle. Its hit area
// reaches half a button beyond each end of the track.

#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class UISliderBase : public UIWidget {
public:
    static constexpr int32_t kIconSprite = 5;

    UISliderBase(UIWidget* parent, const std::string& name);

    virtual bool IsVertical() const { return false; }

    // Clamped to [0, 1].
    void SetValue(float value);
    // The raw value when asked or without steps, else GetSnappedValue.
    float GetValue(bool raw) const;
    // No steps: the value; one step: 0.5; otherwise the nearest of the step positions
    // (halves round up).
    float GetSnappedValue() const;
    void SetSteps(int32_t steps) { m_steps = steps; }
    int32_t GetSteps() const { return m_steps; }
    void SetIcon(const std::string& name);
    // Button size := the icon's natural size, scaled with FitButton to the track's cross size.
    void FitButton();
    const math::Vec2& GetButtonSize() const { return m_buttonSize; }
    // The knob's picture size (screen fractions) times factor: a panel fitted to the screen
    // shows its pictures at the fit's scale.
    void ScaleButton(float factor) { m_buttonSize = m_buttonSize * factor; }
    bool IsDragging() const { return m_dragging; }
    void SetEnableInput(bool on) { m_enableInput = on; }
    void SetFollowWhileDown(bool on) { m_followWhileDown = on; }
    void SetUseMouseWheel(bool on) { m_useMouseWheel = on; }
    void SetMouseWheelSpeed(float speed) { m_wheelSpeed = speed; }
    void SetHideDisabled(bool on) { m_hideDisabled = on; }
    void SetFitButton(bool on) { m_fitButton = on; }
    // The button as the slider draws it, centred across the track at the snapped value.
    void DrawButton();

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnMouseHeld(const math::Vec2& point, int32_t button) override;
    bool OnDrop(const math::Vec2& start, const math::Vec2& point, UIWidget* dragged) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    bool OnMouseWheel(int32_t sign, const math::Vec2& point) override;
    bool HitTest(const math::Vec2& point) const override;
    void PostRender() override { DrawButton(); }
    bool SaveCustom(script::WriteLua& writer) override;

protected:
    // Copies the slider fields onto a clone of the same kind.
    void CopySliderFields(UISliderBase& clone) const;
    // A "Clone_%i" copy of this slider as the given kind: the common fields, then the slider's.
    template <typename Kind>
    Kind* CloneAs() const {
        auto* clone = new Kind(m_parent, NextCloneName());
        clone->m_host = m_host;
        clone->CopyFieldsFrom(*this);
        CopySliderFields(*clone);
        return clone;
    }

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UISliderBase>>& KindFields();
    float TrackLength() const { return IsVertical() ? m_size.y : m_size.x; }
    float CrossLength() const { return IsVertical() ? m_size.x : m_size.y; }
    // The value at a point of the track, then "slider_change".
    void FollowPoint(const math::Vec2& point);

    float m_value = 0.0f;
    int32_t m_steps = 0;
    math::Vec2 m_buttonSize{0.0f, 0.0f};
    bool m_dragging = false;
    bool m_followWhileDown = true;
    bool m_useMouseWheel = true;
    bool m_enableInput = true;
    float m_wheelSpeed = 0.05f;
    bool m_hideDisabled = false;
    bool m_fitButton = false;
};

class UISlider : public UISliderBase {
public:
    UISlider(UIWidget* parent, const std::string& name);
    UIWidget* Clone() override;
};

class UIVerSlider : public UISliderBase {
public:
    UIVerSlider(UIWidget* parent, const std::string& name);
    bool IsVertical() const override { return true; }
    UIWidget* Clone() override;
};

}  // namespace ui
