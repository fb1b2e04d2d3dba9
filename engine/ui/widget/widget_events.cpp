// Widget events: firing with handlers, scripts and default actions, the hover and click
// sounds, and the mouse and touch operations through which input reaches a widget.

#include <algorithm>

#include "engine/ui/movers/ui_mover.h"
#include "engine/ui/text/ui_text_animation.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

// Has static storage because GetEventScript returns it by reference for an id out of range;
// FireEvent also uses it to mean no animation.
const std::string kNoScript;

// Asks the children from the last (drawn on top) to the first; the first true answer wins.
template <typename Ask>
bool AskChildrenTopDown(const num::NamedList<UIWidget>& children, Ask ask) {
    // Stops at the first true, so widgets lower down are not asked at all. Empty entries are
    // skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (it->value && ask(*it->value)) return true;
    return false;
}

}  // namespace

void UIWidget::SetEventHandler(int32_t eventId, const EventHandler& handler) {
    if (eventId >= 0 && eventId < kEventCount) m_handlers[eventId] = handler;
}

// Clears handlers only. Scripts stay, so an event that its handler used to take can fall through
// to its script in FireEvent.
void UIWidget::ClearEventHandlers(bool recursive) {
    m_handlers.fill(EventHandler{});
    if (recursive)
        for (const auto& entry : m_children)
            if (entry.value) entry.value->ClearEventHandlers(true);
}

void UIWidget::SetEventScript(int32_t eventId, const std::string& script) {
    if (eventId >= 0 && eventId < kEventCount) m_scripts[eventId] = script;
}

const std::string& UIWidget::GetEventScript(int32_t eventId) const {
    return eventId >= 0 && eventId < kEventCount ? m_scripts[eventId] : kNoScript;
}

bool UIWidget::HasEventHandler(int32_t eventId) const {
    return eventId >= 0 && eventId < kEventCount && m_handlers[eventId].callback != nullptr;
}

// Returns true even when no widget has the name, so FireEvent counts the key as handled whenever a
// link is set.
bool UIWidget::MoveFocusTo(const std::string& targetName) {
    UIWidget* root = m_parent ? m_parent->GetRoot() : this;
    if (targetName.empty()) return true;
    UIWidget* target = root->FindChild(targetName);
    if (!target) return true;
    m_host->SetFocusWidget(target);
    if (target->m_text.IsEditable()) m_host->SetEditFocus(target);
    // Both calls fire only if m_left and m_entered, as the last mouse move left them, say so;
    // false keeps the children out of it.
    ProcessMouseOff(false);
    target->ProcessMouseOver(false);
    target->m_text.SelectAll();
    return true;
}

// At most one reaction runs: the handler first, then the built-in action for enter, left, right
// and tab, then the script. A script set for one of those four keys is therefore not run here. The
// font animation and OnEventFired follow for every valid id, handled or not.
bool UIWidget::FireEvent(int32_t eventId) {
    if (eventId < 0 || eventId >= kEventCount) return false;
    bool handled = false;
    // A copy, so the callback may replace or clear this widget's handler while it runs. The widget
    // itself must outlive the callback, since it is used afterwards.
    const EventHandler handler = m_handlers[eventId];
    if (handler.callback) {
        handler.callback(handler.userData, eventId, this);
        m_host->FireEventList(eventId, this);
        handled = true;
    } else if (eventId == kEventTextEnter) {
        // Enter acts as a left release at the widget's centre and passes all the checks of
        // OnMouseUp, including the recorded press that ReleaseLeft asks for.
        handled = OnMouseUp(GetCenter(), 0);
    } else if (eventId == kEventLeftKey) {
        handled = m_backLink.empty() ? false : MoveFocusTo(m_backLink);
    } else if (eventId == kEventRightKey || eventId == kEventTabKey) {
        handled = m_next.empty() ? false : MoveFocusTo(m_next);
    } else if (!m_scripts[eventId].empty()) {
        m_host->ExecuteScript(m_scripts[eventId]);
        handled = true;
    }

    // Slot 0 is for off, 1 for over and released, 2 for pressed. Any other event leaves the empty
    // name selected and so clears the running animation.
    if (m_usesFontAnims) {
        const std::string* animation = &kNoScript;
        if (eventId == kEventMouseOver || eventId == kEventLmbRelease || eventId == kEventRmbRelease)
            animation = &m_fontAnims[1];
        else if (eventId == kEventMouseOff)
            animation = &m_fontAnims[0];
        else if (eventId == kEventLmbClick || eventId == kEventRmbClick)
            animation = &m_fontAnims[2];
        if (animation->empty()) {
            m_text.ClearFontAnimations();
        } else if (!m_text.FindFontAnimation(*animation)) {
            // The old animation goes first so that only one is attached. One that is already
            // attached is left alone and does not restart.
            m_text.ClearFontAnimations();
            m_text.AddFontAnimation(*animation);
        }
    }
    OnEventFired(eventId, handled);
    return handled;
}

void UIWidget::PlayClickSound() {
    if (!m_playSoundEvent || m_disableClickSound) return;
    m_host->PlaySound(m_clickSound.empty() ? "button_press" : m_clickSound);
}

// Works from the flags that OnMouseMove and OnHover leave behind. The tip needs only m_mouseInside
// and is set on each call, while the event and sound need m_entered. Unlike the mouse operations,
// the widget acts before its children.
bool UIWidget::ProcessMouseOver(bool recursive) {
    bool result = false;
    if (m_mouseInside && !m_tip.empty() && m_visible) m_host->SetCurrentTip(m_tip);
    if (m_entered) {
        bool handled = FireEvent(kEventMouseOver);
        // Having an over image counts as a reaction even when nothing handled the event. A
        // click-through widget still plays the sound but does not claim the pointer.
        if (handled || HasStateImage(1)) {
            if (!m_clickThrough) result = true;
            if (m_playSoundEvent && !m_disableOverSound) m_host->PlaySound(m_overSound.empty() ? "button_over" : m_overSound);
        }
    }
    if (recursive && AskChildrenTopDown(m_children, [](UIWidget& child) { return child.ProcessMouseOver(true); }))
        return true;
    return result;
}

bool UIWidget::ProcessMouseOff(bool recursive) {
    bool result = false;
    // FireEvent stands first so that a click-through widget fires its event too; only the answer
    // is suppressed.
    if (m_left) result = FireEvent(kEventMouseOff) && !m_clickThrough;
    if (recursive && AskChildrenTopDown(m_children, [](UIWidget& child) { return child.ProcessMouseOff(true); }))
        return true;
    return result;
}

// Blocking, editable text and a cursor of its own count even on a click-through widget. Of the
// events, only left click and left release are looked at.
bool UIWidget::IsInteractive() const {
    if (m_blockAll || m_text.IsEditable() || !m_cursor.empty()) return true;
    if (m_clickThrough) return false;
    for (int32_t id : {kEventLmbClick, kEventLmbRelease})
        if (!m_scripts[id].empty() || m_handlers[id].callback) return true;
    return false;
}

// While a mover blocks input, no event fires and no child is asked, but a widget with m_blockAll
// still claims points inside it.
bool UIWidget::MoverBlockAnswer(const math::Vec2& point) const { return m_blockAll && HitTest(point); }

// ---- Mouse and touch ----

bool UIWidget::OnMouseMove(const math::Vec2& previous, const math::Vec2& point) {
    if (!m_active || !m_visible) return false;
    bool wasOver = HitTest(previous);
    bool isOver = HitTest(point);
    // Kept before SetMouseState changes it, for the comparison below.
    int32_t before = m_mouseState;
    // Outside, the state drops to 0. Inside, 0 becomes 1, while the pressed state 2 is kept.
    if (!isOver)
        SetMouseState(0);
    else if (m_mouseState < 2)
        SetMouseState(1);
    m_mouseInside = isOver;
    m_entered = m_left = false;
    // The state is compared as well as the two points, because a widget can come under a pointer
    // that rests. With both points inside and the state going from 0 to 1, wasOver equals isOver,
    // yet m_entered is set.
    if ((wasOver && !isOver) || (before == 1 && m_mouseState == 0))
        m_left = true;
    else if ((!wasOver && isOver) || (before == 0 && m_mouseState == 1))
        m_entered = true;
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseMove(previous, point); })) return true;
    return isOver && m_blockAll;
}

// Shared by mouse and touch. In release mode only the click fires here and ReleaseLeft fires the
// release; otherwise both fire at once on the press.
bool UIWidget::PressLeft(const math::Vec2& point, int32_t pointer) {
    // Recorded before any event, since ReleaseLeft and OnMouseHeld later ask whether this pointer
    // was pressed here.
    m_host->AddPressed(pointer, this);
    if (m_text.IsEditable()) m_text.PlaceCaretAt(point);
    if (m_host->IsReleaseMode()) {
        if (!FireEvent(kEventLmbClick)) return m_blockAll;
    } else {
        bool clicked = FireEvent(kEventLmbClick);
        // Fired on its own line rather than inside the condition, where a handled click would skip
        // it.
        bool released = FireEvent(kEventLmbRelease);
        if (clicked || released) PlayClickSound();
    }
    return m_clickThrough ? m_blockAll : true;
}

// The other press and release operations follow the same order: an inactive or hidden widget shuts
// out its whole subtree, then the mover check, then the children, then the widget itself. Children
// are asked before the own hit test, so one reaching outside its parent can still be pressed.
bool UIWidget::OnMouseDown(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseDown(point, button); })) return true;
    if (!HitTest(point)) return false;
    // Button 0 is the left one; every other value is treated as the right.
    if (button != 0) {
        if (!FireEvent(kEventRmbClick)) return m_blockAll;
        return m_clickThrough ? m_blockAll : true;
    }
    return PressLeft(point, 0);
}

bool UIWidget::ReleaseLeft(const math::Vec2& point, int32_t pointer) {
    // A release counts only where the same pointer went down, so pressing elsewhere and sliding
    // onto this widget does not click it.
    if (!m_host->IsPressed(pointer, this)) return false;
    if (m_text.IsEditable() && m_host->GetEditFocus() != this) m_host->SetEditFocus(this);
    m_host->SetFocusWidget(this);
    if (!m_scripts[kEventLmbRelease].empty() || m_handlers[kEventLmbRelease].callback) PlayClickSound();
    bool handled = FireEvent(kEventLmbRelease);
    return m_blockAll || (handled && !m_clickThrough) || m_text.IsEditable() || m_canDrag;
}

bool UIWidget::OnMouseUp(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    bool hit = HitTest(point);
    // When the host takes the release, the children are not asked, no event fires and the mouse
    // state stays as it was.
    if (m_host->TakesRelease(point, button)) return m_blockAll && hit;
    // Ends the pressed state: 2 becomes 1 inside the widget and 0 outside, even if a child then
    // claims the release.
    SetMouseState(hit ? 1 : 0);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseUp(point, button); })) return true;
    // Outside release mode PressLeft has already fired the left release, so firing here would
    // double it.
    if (!hit || !m_host->IsReleaseMode()) return false;
    if (button == 0) return ReleaseLeft(point, 0);
    bool handled = FireEvent(kEventRmbRelease);
    return m_blockAll || (handled && !m_clickThrough);
}

// The touch id serves as the pointer number, so each finger's press is matched with its own
// release.
bool UIWidget::OnTouchDown(const math::Vec2& point, int32_t touchId) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnTouchDown(point, touchId); })) return true;
    if (!HitTest(point)) return false;
    return PressLeft(point, touchId);
}

bool UIWidget::OnTouchUp(const math::Vec2& point, int32_t touchId) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    bool hit = HitTest(point);
    // A touch is offered to the host as button 0, the left one.
    if (m_host->TakesRelease(point, 0)) return m_blockAll && hit;
    SetMouseState(hit ? 1 : 0);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnTouchUp(point, touchId); })) return true;
    if (!hit || !m_host->IsReleaseMode()) return false;
    return ReleaseLeft(point, touchId);
}

bool UIWidget::OnDoubleClick(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnDoubleClick(point, button); })) return true;
    bool hit = HitTest(point);
    if (hit && FireEvent(button == 0 ? kEventLmbDblClick : kEventRmbDblClick) && !m_clickThrough) return true;
    // Raises the state to at least 1 without losing a press: 0 becomes 1 and 2 stays 2.
    SetMouseState(hit ? std::max(m_mouseState, 1) : 0);
    return m_blockAll;
}

bool UIWidget::OnMouseHeld(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    bool hit = HitTest(point);
    if (IsInputBlockedByMover()) return m_blockAll && hit;
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseHeld(point, button); })) return true;
    // The pressed look needs an image for state 2 and a press by pointer 0 that began on this
    // widget.
    if (HasStateImage(2) && hit && button == 0 && m_host->IsPressed(0, this)) {
        SetMouseState(std::max(m_mouseState, 2));
        return true;
    }
    return m_blockAll && hit;
}

bool UIWidget::OnMouseRepeat(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseRepeat(point, button); })) return true;
    if (!HitTest(point)) return false;
    if (FireEvent(button == 0 ? kEventLmbRepeat : kEventRmbRepeat) && !m_clickThrough) return true;
    // An unhandled repeat is still claimed when there is a pressed image to show.
    if (HasStateImage(2)) {
        SetMouseState(2);
        return true;
    }
    return false;
}

bool UIWidget::OnMouseLongPress(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseLongPress(point, button); }))
        return true;
    if (!HitTest(point)) return false;
    if (FireEvent(button == 0 ? kEventLmbLongPress : kEventRmbLongPress) && !m_clickThrough) return true;
    return m_blockAll;
}

// Fires no event; the wheel is only claimed or passed on.
bool UIWidget::OnMouseWheel(int32_t sign, const math::Vec2& point) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnMouseWheel(sign, point); })) return true;
    return HitTest(point) && !m_clickThrough && m_blockAll;
}

bool UIWidget::OnHover(const math::Vec2& point) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (!HitTest(point)) return false;
    // Every child is told and the answers are ignored, so one child's tip does not hide the point
    // from its siblings. The hit test comes first here, so children outside this widget are not
    // reached.
    for (const auto& entry : m_children)
        if (entry.value) entry.value->OnHover(point);
    if (!m_tip.empty()) {
        m_mouseInside = true;
        return true;
    }
    return m_blockAll;
}

bool UIWidget::OnDrag(const math::Vec2& start, const math::Vec2& point) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    // Once the drag is on, the widget has moved away from start, so the host's record replaces the
    // hit test.
    bool dragged = m_host->GetDragWidget() == this;
    if ((dragged || HitTest(start)) && m_canDrag) {
        math::Vec2 parentPos = m_parent ? m_parent->m_pos : math::Vec2{0.0f, 0.0f};
        // A drop nobody takes returns the widget to where the drag began.
        const math::Vec2 origin = m_pos;
        // m_pos is on the screen while SetPos counts from the parent. With point x 0.50, parent x
        // 0.10 and width 0.20, the new x is 0.50 - 0.10 - 0.02 = 0.38, which leaves the pointer a
        // tenth of the width into the widget.
        SetPos(point - parentPos - m_size * 0.1f);
        m_host->SetFocusWidget(this);
        if (!dragged) m_host->SetDragWidget(this, origin);
        return true;
    }
    if (!m_host->GetDragWidget()) m_host->SetFocusWidget(this);
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnDrag(start, point); })) return true;
    return m_blockAll && HitTest(point);
}

// Only passes the drop down to the children under the point; the widget itself does nothing with
// what was dragged.
bool UIWidget::OnDrop(const math::Vec2& start, const math::Vec2& point, UIWidget* dragged) {
    if (!m_active || !m_visible) return false;
    if (IsInputBlockedByMover()) return MoverBlockAnswer(point);
    if (!HitTest(point)) return false;
    if (AskChildrenTopDown(m_children, [&](UIWidget& c) { return c.OnDrop(start, point, dragged); })) return true;
    return m_blockAll;
}

}  // namespace ui
