/*
 * Turns one image about a pivot so that its angle shows a position from 0 to 1. PosToAngle and
 * AngleToPos convert between the two using m_maxAngle and m_reversed, so both must be settled
 * before a position is converted. m_track holds the current angle, the target and the speed: Tick
 * moves it, Render only reads it. m_angleOffset is added at drawing time alone, so saved positions
 * leave it out.
 */
#include "engine/ui/dial/ui_dial_widget.h"

#include <algorithm>

#include "engine/core/math/angles.h"
#include "engine/core/math/scalar.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/builders/pixel_helpers.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

constexpr float kDefaultSpeed = 180.0f;

float Wrapped(float degrees) {
    math::WrapAngle(degrees);
    return degrees;
}

}  // namespace

// Position 0.5 is the middle of the arc, so the start angle is 0.
UIDialWidget::UIDialWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindDial;
    m_track.Init(kDefaultSpeed, PosToAngle(0.5f));
}

// With MaxAngle 180, position 0.25 gives -90 + 45 = -45, wrapped to 315; reversed, 0.75 is used
// instead and gives 45.
float UIDialWidget::PosToAngle(float position) const {
    float p = std::clamp(position, 0.0f, 1.0f);
    if (m_reversed) p = 1.0f - p;
    return Wrapped(-m_maxAngle / 2.0f + m_maxAngle * p);
}

float UIDialWidget::AngleToPos(float angle) const {
    if (m_maxAngle <= 0.0f) return 0.0f;
    float a = Wrapped(angle);
    // Undoes the wrap: 315 becomes -45, and (90 - 45) / 180 is 0.25 again. Angles beyond the arc
    // clamp to its nearer end.
    if (a > 180.0f) a -= 360.0f;
    const float p = std::clamp((m_maxAngle / 2.0f + a) / m_maxAngle, 0.0f, 1.0f);
    return m_reversed ? 1.0f - p : p;
}

const KindFieldTable<UIDialWidget>& UIDialWidget::KindFields() {
    using D = UIDialWidget;
    // In the order SaveCustom writes them; the position and speed of the turn between them
    // have rules of their own. Load keeps the angles in range.
    static const KindFieldTable<D> kFields = {
        {"AngleOffset", &D::m_angleOffset, 0.0f},
        {"MaxAngle", &D::m_maxAngle, 180.0f},
        {"DialOffset", &D::m_dialOffset, math::Vec2{0.0f, 0.0f}},
        {"DialAxis", &D::m_dialAxis, math::Vec2{0.0f, 0.0f}},
        {"IsReversed", &D::m_reversed, false},
        {"DialImg", &D::m_dialImage, ""},
    };
    return kFields;
}

bool UIDialWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    m_angleOffset = std::clamp(m_angleOffset, -360.0f, 360.0f);
    // The lower limit of 1 keeps the division in AngleToPos valid. It must come before DialPos is
    // converted below.
    m_maxAngle = std::clamp(m_maxAngle, 1.0f, 360.0f);
    const float speed = GetTableFloat(table, "DialSpeed", kDefaultSpeed);
    // A speed of 0 or less would never turn: the current speed stays.
    m_track.Init(speed > 0.0f ? speed : m_track.m_rate, PosToAngle(GetTableFloat(table, "DialPos", 0.5f)));
    if (!m_dialImage.empty()) m_sprites[kDialSprite].SetImageUV(m_dialImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    return true;
}

bool UIDialWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields(), "AngleOffset", "IsReversed");
    // Saves the target, not the current angle, so a save in mid-turn keeps where the dial is
    // heading.
    writer.WriteFloat("DialPos", AngleToPos(m_track.m_target));
    writer.WriteFloat("DialSpeed", m_track.m_rate);
    SaveKindFields(*this, writer, KindFields(), "DialImg", "DialImg");
    return true;
}

bool UIDialWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    m_sprites[kDialSprite].Tick(dt);
    math::TurnAngleTowards(m_track, dt);
    return true;
}

bool UIDialWidget::Render(bool force) {
    if (!UIWidget::Render(force)) return true;
    const math::Vec2 pivot = ToRenderSpace(GetCenter() + m_dialOffset);
    const float drawAngle = m_angleOffset + m_track.m_current;
    math::Vec2 centre = pivot;
    if (m_dialAxis.x != 0.0f || m_dialAxis.y != 0.0f) {
        // The axis is negated: at draw angle 0 the image centre lies at the pivot minus DialAxis,
        // and it circles the pivot from there.
        math::Vec2 axis = m_dialAxis * -1.0f;
        graphics::RotateScreenVector(axis, -drawAngle * math::kDegToRad);
        centre = pivot + axis;
    }
    UISprite& dial = m_sprites[kDialSprite];
    dial.SetPosition(centre);
    dial.SetRotation(Wrapped(drawAngle));
    dial.SetColor(m_colour);
    dial.DrawRotated();
    return true;
}

UIWidget* UIDialWidget::Clone() {
    auto* clone = new UIDialWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    // The track is not among the kind fields, so it is copied by itself, with any turn under way.
    clone->m_track = m_track;
    CopyKindFields(*clone, *this, KindFields());
    return clone;
}

}  // namespace ui
