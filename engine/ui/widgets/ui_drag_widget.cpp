#include "engine/ui/widgets/ui_drag_widget.h"

#include <algorithm>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UIWidget* UIDragWidget::s_DragTarget = nullptr;
math::Vec2 UIDragWidget::s_GrabOffset{0.0f, 0.0f};
UIDragWidget* UIDragWidget::s_DragHandle = nullptr;

UIDragWidget::UIDragWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { m_kind = kKindDrag; }

UIDragWidget::~UIDragWidget() {
    // A drag this handle started moves it or its parent, which takes the handle with it
    // when it goes: either way the drag must not outlive the handle.
    if (s_DragTarget == this || s_DragHandle == this) {
        s_DragTarget = nullptr;
        s_DragHandle = nullptr;
    }
}

const KindFieldTable<UIDragWidget>& UIDragWidget::KindFields() {
    using S = FieldSave;
    using D = UIDragWidget;
    static const KindFieldTable<D> kFields = {
        {"StartDragScript", &D::m_startDragScript, "", S::kWhenPositive},
        {"EndDragScript", &D::m_endDragScript, "", S::kWhenPositive},
        {"DoNotPushToFront", &D::m_doNotPushToFront, false, S::kUnlessDefault},
    };
    return kFields;
}

bool UIDragWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    // This kind moves its target itself; the manager's common drag stays out of it.
    m_canDrag = false;
    return true;
}

bool UIDragWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    return true;
}

void UIDragWidget::FindRootAndTarget() {
    m_root = this;
    while (m_root->GetParent()) m_root = m_root->GetParent();
    m_target = (!m_parent || m_parent == m_root) ? static_cast<UIWidget*>(this) : m_parent;
    m_needsInit = false;
}

bool UIDragWidget::Tick(float dt) {
    if (m_needsInit) FindRootAndTarget();
    if (!UIWidget::Tick(dt)) return false;
    const input::Mouse& mouse = input::Mouse::GetInstance();
    const input::MousePointer* pointer = mouse.GetPointer(0);
    const bool leftDown = pointer && pointer->buttons[input::kMouseLeft].down;
    if (!s_DragTarget) return true;
    if (leftDown) {
        if (s_DragTarget == m_target) FollowPointer(mouse.GetPosition());
    } else {
        // Also a drag of another handle: handles tick in tree order, and one whose panel is
        // hidden does not tick at all.
        EndDrag();
    }
    return true;
}

void UIDragWidget::EndDrag() {
    UIDragWidget* handle = s_DragHandle;
    s_DragTarget = nullptr;
    s_DragHandle = nullptr;
    if (handle) handle->RunScript(handle->m_endDragScript);
}

// The target's top-left corner under the grabbed point, kept on screen.
void UIDragWidget::FollowPointer(const math::Vec2& point) {
    const math::Vec2 size = m_target->GetSize();
    math::Vec2 pos = point - s_GrabOffset;
    pos.x = std::clamp(pos.x, 0.0f, std::max(0.0f, 1.0f - size.x));
    pos.y = std::clamp(pos.y, 0.0f, std::max(0.0f, 1.0f - size.y));
    m_target->SetScreenPos(pos);
}

bool UIDragWidget::OnMouseDown(const math::Vec2& point, int32_t button) {
    const bool handled = OnMouseHeld(point, button);
    if (m_needsInit || s_DragTarget || button != input::kMouseLeft || !HitTest(point)) return handled;
    s_DragTarget = m_target;
    s_DragHandle = this;
    s_GrabOffset = point - m_target->GetPos();
    if (!m_doNotPushToFront)
        if (ControlInputHost* controls = GetControlInputHost(*m_host)) controls->SortPanelByLayer(m_root);
    RunScript(m_startDragScript);
    return handled;
}

void UIDragWidget::RunScript(const std::string& script) {
    if (!script.empty()) m_host->ExecuteScript(script);
}

UIWidget* UIDragWidget::Clone() {
    auto* clone = new UIDragWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    return clone;
}

}  // namespace ui
