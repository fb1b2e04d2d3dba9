/*
 * Turns pointer and wheel input into a value from 0 to 1 along a track and places a button at that
 * value. OnMouseDown starts a drag and takes the capture, OnMouseHeld and OnDrop move the value
 * through FollowPoint, and OnMouseUp ends the drag. The raw value is kept apart from its snapped
 * form, which drawing, saving and GetValue derive from the step count. The horizontal and vertical
 * sliders share this logic and choose their axis through IsVertical. Handlers use m_host without a
 * check, so it must be set before input or ticks arrive.
 */
#include "engine/ui/controls/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UISliderBase::UISliderBase(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { m_kind = kKindSlider; }

// NaN is unequal to itself and becomes 0, since std::clamp would let it through.
void UISliderBase::SetValue(float value) { m_value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

float UISliderBase::GetValue(bool raw) const { return raw || m_steps <= 0 ? m_value : GetSnappedValue(); }

float UISliderBase::GetSnappedValue() const {
    if (m_steps <= 0) return m_value;
    // One step has no intervals to divide by, so it sits in the middle.
    if (m_steps == 1) return 0.5f;
    const float intervals = static_cast<float>(m_steps - 1);
    // Rounds to the nearest of m_steps evenly spaced stops, both ends included. With 5 steps there
    // are 4 intervals: 0.3 gives floor(1.7) = 1, so 0.25, and 0.4 gives floor(2.1) = 2, so 0.5.
    return std::floor(m_value * intervals + 0.5f) / intervals;
}

void UISliderBase::SetIcon(const std::string& name) {
    if (name.empty()) return;
    LoadStateSprite(kIconSprite, name, m_uv1, m_uv2, false, false);
    if (!HasStateImage(kIconSprite)) return;
    m_sprites[kIconSprite].Tick(0.0f);
    FitButton();
}

// Starts from the icon's own size each time, so repeated calls do not compound the scale. An icon
// of 0.04 by 0.1 on a horizontal track with a CrossLength of 0.05 is halved to 0.02 by 0.05,
// keeping its proportions.
void UISliderBase::FitButton() {
    UISprite& icon = m_sprites[kIconSprite];
    icon.GetSize(m_buttonSize, 1.0f);
    if (!m_fitButton || !icon.GetImage()) return;
    const float cross = IsVertical() ? m_buttonSize.x : m_buttonSize.y;
    if (!(cross > 0.0f)) return;
    m_buttonSize = m_buttonSize * (CrossLength() / cross);
}

const KindFieldTable<UISliderBase>& UISliderBase::KindFields() {
    using S = FieldSave;
    using B = UISliderBase;
    // In the order SaveCustom writes them, the value and the step count between them; the
    // icon, the value, the step count and the button size (written, never read) have rules
    // of their own. The following switch is read, never written.
    static const KindFieldTable<B> kFields = {
        {"FollowWhileDown", &B::m_followWhileDown, true, S::kNever},
        {"UseMouseWheel", &B::m_useMouseWheel, true},
        {"MouseWheelSpeed", &B::m_wheelSpeed, 0.05f},
        {"EnableInput", &B::m_enableInput, true, S::kUnlessDefault},
        {"HideDisabled", &B::m_hideDisabled, false, S::kUnlessDefault},
        {"FitButton", &B::m_fitButton, false, S::kUnlessDefault},
    };
    return kFields;
}

bool UISliderBase::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    SetIcon(GetTableString(table, "SliderIcon", ""));
    LoadKindFields(*this, table, KindFields());
    SetValue(GetTableFloat(table, "SliderValue", 0.0f));
    const int32_t steps = GetTableInt(table, "SliderStepC", 0);
    // The value is read first so it can be snapped to the new step count: 0.3 with 5 steps becomes
    // 0.25. A count of zero or less leaves the current one alone.
    if (steps != m_steps && steps > 0) {
        m_steps = steps;
        m_value = GetSnappedValue();
    }
    // SetIcon fitted the button before the FitButton key was read, so the fit is repeated with the
    // loaded setting.
    FitButton();
    return true;
}

// A track starting at 0.2 with length 0.5 turns a point at 0.45 into 0.5; points beyond an end are
// clamped by SetValue. The change event is raised on each call, even when the value stays the
// same.
void UISliderBase::FollowPoint(const math::Vec2& point) {
    const float length = TrackLength();
    if (length > 0.0f) SetValue(IsVertical() ? (point.y - m_pos.y) / length : (point.x - m_pos.x) / length);
    FireEvent(kEventSliderChange);
}

bool UISliderBase::Tick(float dt) {
    m_sprites[kIconSprite].Tick(dt);
    const bool shown = UIWidget::Tick(dt);
    const math::Vec2 pointer = m_host->GetPointerPosition();
    // Keeps a drag going once the pointer has left the slider, by feeding the held handler from
    // here.
    if (m_enableInput && m_followWhileDown && m_dragging && !HitTest(pointer)) {
        OnMouseHeld(pointer, 0);
    } else if (m_fitButton && m_sprites[kIconSprite].GetImage()) {
        const float cross = IsVertical() ? m_buttonSize.x : m_buttonSize.y;
        // Refits only when the cross size has really changed, such as after a resize; the
        // tolerance absorbs rounding from the scaling.
        if (std::fabs(cross - CrossLength()) > 1e-6f) FitButton();
    }
    return shown;
}

bool UISliderBase::OnMouseDown(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (AskChildrenTopDown(*this, [&](UIWidget& child) { return child.OnMouseDown(point, button); })) return true;
    if (!HitTest(point)) return false;
    if (!m_enableInput || !(TrackLength() > 0.0f)) {
        m_dragging = false;
        return m_blockAll;
    }
    // Any earlier capture is let go first (its release may be this slider's own).
    m_host->ReleaseCapture(nullptr);
    // Set only after the release above, because OnMouseUp clears this flag and would cancel the
    // new drag. The press itself does not move the value.
    m_dragging = true;
    if (ControlInputHost* controls = GetControlInputHost(*m_host)) controls->SetCaptureWidget(this);
    return true;
}

bool UISliderBase::OnMouseHeld(const math::Vec2& point, int32_t button) {
    bool result = false;
    // The slider follows the point before the children are asked, so a child that handles the
    // event does not stop the drag.
    if (m_enableInput && m_dragging && (m_followWhileDown || HitTest(point))) {
        FollowPoint(point);
        result = m_blockAll;
    }
    if (AskChildrenTopDown(*this, [&](UIWidget& child) { return child.OnMouseHeld(point, button); })) return true;
    return result;
}

// Applies the drop point but leaves m_dragging set; OnMouseUp clears it.
bool UISliderBase::OnDrop(const math::Vec2& start, const math::Vec2& point, UIWidget* dragged) {
    if (!m_active || !m_visible || !m_dragging) return false;
    if (!m_followWhileDown && !HitTest(point)) return false;
    if (m_enableInput) FollowPoint(point);
    AskChildrenTopDown(*this, [&](UIWidget& child) { return child.OnDrag(start, point); });
    return m_blockAll || m_enableInput;
}

bool UISliderBase::OnMouseUp(const math::Vec2& point, int32_t button) {
    m_host->ReleaseCapture(this);
    if (!m_active || !m_visible) {
        m_dragging = false;
        return false;
    }
    // Remembered before the flag is cleared. A release that ends a drag skips the children and the
    // hit test, so it counts even far outside the slider.
    const bool dragged = m_dragging && TrackLength() > 0.0f;
    // A drag always ends with the release, also when the track has shrunk to nothing.
    m_dragging = false;
    if (dragged) {
        FollowPoint(point);
    } else {
        if (AskChildrenTopDown(*this, [&](UIWidget& child) { return child.OnMouseUp(point, button); })) return true;
        if (!HitTest(point)) return false;
    }
    bool handled = false;
    if (button == 0)
        handled = FireEvent(kEventLmbRelease);
    else if (button == 1)
        handled = FireEvent(kEventRmbRelease);
    if (handled || dragged) return true;
    return m_blockAll;
}

bool UISliderBase::OnMouseWheel(int32_t sign, const math::Vec2& point) {
    if (!m_active || !m_visible || !HitTest(point)) return false;
    if (m_enableInput && m_useMouseWheel) {
        ControlInputHost* controls = GetControlInputHost(*m_host);
        UIWidget* wheelWidget = controls ? controls->GetWheelWidget() : nullptr;
        // Another widget holding the wheel gets it instead: nothing changes here and the event is
        // reported as unhandled.
        if (wheelWidget && wheelWidget != this) return false;
        // Adds to the raw value, so small notches build up between stops. With 5 steps and speed
        // 0.05, going up from 0.5, two notches still snap to 0.5 and the third, at 0.65, snaps to
        // 0.75.
        SetValue(m_value + m_wheelSpeed * static_cast<float>(sign));
        FireEvent(kEventSliderChange);
    }
    return UIWidget::OnMouseWheel(sign, point);
}

bool UISliderBase::HitTest(const math::Vec2& point) const {
    if (UIWidget::HitTest(point)) return true;
    if (m_useMask) return false;
    // The button's centre reaches both track ends, so half of it sticks out and must be hit too. A
    // horizontal track from 0.2 to 0.6 with a button 0.1 wide accepts x from 0.15 to 0.65.
    math::Vec2 min = m_pos, max = m_pos + m_size;
    if (IsVertical()) {
        min.y -= m_buttonSize.y / 2.0f;
        max.y += m_buttonSize.y / 2.0f;
    } else {
        min.x -= m_buttonSize.x / 2.0f;
        max.x += m_buttonSize.x / 2.0f;
    }
    if (m_cachedDrawing) {
        const math::Vec2 area = max - min;
        const math::Vec2 origin = min;
        // The cache bounds are fractions of the widened area, so the origin is kept aside while
        // min and max are overwritten.
        min = {origin.x + area.x * m_cacheMin.x, origin.y + area.y * m_cacheMin.y};
        max = {origin.x + area.x * m_cacheMax.x, origin.y + area.y * m_cacheMax.y};
    }
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
}

void UISliderBase::DrawButton() {
    if (!m_active && m_hideDisabled) return;
    // Uses the snapped value, so with steps the button jumps from stop to stop while the raw value
    // moves smoothly.
    const float v = GetSnappedValue();
    const math::Vec2 p = ToRenderSpace(m_pos);
    const math::Vec2 s = m_size * m_renderScale;
    const math::Vec2 button = m_buttonSize * m_renderScale;
    math::Vec2 at;
    if (IsVertical())
        at = {p.x + (s.x - button.x) / 2.0f, p.y + v * s.y - button.y / 2.0f};
    else
        at = {p.x + v * s.x - button.x / 2.0f, p.y + (s.y - button.y) / 2.0f};
    UISprite& icon = m_sprites[kIconSprite];
    if (std::fabs(m_rotation) > 0.01f) {
        // The rotated draw is given the button's centre, the plain one below its top left corner.
        icon.SetRect(at + button / 2.0f, button, m_rotation, m_colour);
        icon.DrawRotated();
    } else {
        icon.SetRect(at, button, 0.0f, m_colour);
        icon.Draw();
    }
}

bool UISliderBase::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    if (HasStateImage(kIconSprite)) writer.WriteString("SliderIcon", m_sprites[kIconSprite].GetImageName());
    SaveKindFields(*this, writer, KindFields(), "UseMouseWheel", "EnableInput");
    // Writes the stop rather than the raw value when steps are set, matching what Load would snap
    // it to.
    writer.WriteFloat("SliderValue", m_steps > 0 ? GetSnappedValue() : m_value);
    if (m_steps > 0) writer.WriteInt("SliderStepC", m_steps);
    SaveKindFields(*this, writer, KindFields(), "HideDisabled", "FitButton");
    writer.WriteVec2("SliderSize", m_buttonSize);
    return true;
}

// m_dragging is left out on purpose of the copy: a drag belongs to the slider that took the
// capture.
void UISliderBase::CopySliderFields(UISliderBase& clone) const {
    clone.m_value = m_value;
    clone.m_steps = m_steps;
    clone.m_buttonSize = m_buttonSize;
    CopyKindFields(clone, *this, KindFields());
}

UISlider::UISlider(UIWidget* parent, const std::string& name) : UISliderBase(parent, name) { m_kind = kKindSlider; }

UIWidget* UISlider::Clone() { return CloneAs<UISlider>(); }

UIVerSlider::UIVerSlider(UIWidget* parent, const std::string& name) : UISliderBase(parent, name) {
    // The base constructor has already stored kKindSlider, so this has to be assigned in the body,
    // after it.
    m_kind = kKindVerSlider;
}

UIWidget* UIVerSlider::Clone() { return CloneAs<UIVerSlider>(); }

}  // namespace ui
