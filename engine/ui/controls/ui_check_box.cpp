/*
 * Keeps a checked flag, draws one of two pictures by it and flips it when a release lands inside.
 * Mouse and touch releases share OnRelease, which offers the point to the children first. The flag
 * travels through Load, SaveCustom and Clone by way of one field table, while the pictures are
 * read and written by name.
 */
#include "engine/ui/controls/ui_check_box.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UICheckBox::UICheckBox(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { m_kind = kKindCheckBox; }

const KindFieldTable<UICheckBox>& UICheckBox::KindFields() {
    using C = UICheckBox;
    // The two pictures have rules of their own, in Load and SaveCustom.
    static const KindFieldTable<C> kFields = {
        {"IsChecked", &C::m_checked, false},
    };
    // A field added to this table is loaded, saved and cloned without further code.
    return kFields;
}

bool UICheckBox::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    const math::Vec2 whole0{0.0f, 0.0f}, whole1{1.0f, 1.0f};
    // The corners 0,0 and 1,1 take the whole picture for both states.
    LoadStateSprite(kUncheckedSprite, GetTableString(table, "UncheckedImg", ""), whole0, whole1, false, false);
    LoadStateSprite(kCheckedSprite, GetTableString(table, "CheckedImg", ""), whole0, whole1, false, false);
    return true;
}

bool UICheckBox::Tick(float dt) {
    const bool shown = UIWidget::Tick(dt);
    // Both pictures advance, whichever is showing, so neither stands still while the other is
    // drawn.
    m_sprites[kCheckedSprite].Tick(dt);
    m_sprites[kUncheckedSprite].Tick(dt);
    return shown;
}

bool UICheckBox::Render(bool force) {
    // A dragged check box is left out of the normal pass; force draws it even when hidden or
    // dragged.
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    int32_t index = m_checked ? kCheckedSprite : kUncheckedSprite;
    // An inactive picture replaces both state pictures. Without one, an inactive box still shows
    // whether it is checked.
    if (!m_active && HasStateImage(kInactiveState)) index = kInactiveState;
    DrawSprite(m_sprites[index], m_colour);
    // Children come after the box's own picture and so lie on top of it.
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RenderAt(m_renderOffset, m_renderScale, force);
    m_host->CountDrawnWidget();
    return true;
}

bool UICheckBox::OnRelease(const math::Vec2& point, int32_t pointer, bool touch) {
    if (!m_active || !m_visible) return false;
    // Children are asked before the box's own hit test, so a child reaching outside the box can
    // still take the release.
    const bool taken = AskChildrenTopDown(*this, [&](UIWidget& child) {
        return touch ? child.OnTouchUp(point, pointer) : child.OnMouseUp(point, pointer);
    });
    if (taken) return true;
    if (!HitTest(point)) return false;
    // Flipped before the event fires, so a handler calling IsChecked reads the new state.
    m_checked = !m_checked;
    PlayClickSound();
    FireEvent(kEventLmbRelease);
    return true;
}

bool UICheckBox::OnMouseUp(const math::Vec2& point, int32_t button) { return OnRelease(point, button, false); }

bool UICheckBox::OnTouchUp(const math::Vec2& point, int32_t touchId) { return OnRelease(point, touchId, true); }

UIWidget* UICheckBox::Clone() {
    auto* clone = new UICheckBox(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    return clone;
}

bool UICheckBox::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    writer.WriteString("UncheckedImg", m_sprites[kUncheckedSprite].GetName());
    writer.WriteString("CheckedImg", m_sprites[kCheckedSprite].GetName());
    return true;
}

}  // namespace ui
