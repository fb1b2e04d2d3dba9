// The UI manager's input side: routing mouse, touch and keys into the panels, the keyboard
// and text focus, capture, drag and drop, and the tooltip.

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/widget/widget.h"
#include "platform/window/virtual_key_codes.h"

namespace ui {

namespace {

// The keys the panels hear.
constexpr uint32_t kKeyTab = platform::vk::kTab;
// OnKeyUp sends Return, Left and Right to the panels when no text is being edited. Tab, Up and
// Down go only to the widget whose text is being edited.
constexpr uint32_t kKeyReturn = platform::vk::kReturn;
constexpr uint32_t kKeyLeft = platform::vk::kLeft;
constexpr uint32_t kKeyUp = platform::vk::kUp;
constexpr uint32_t kKeyRight = platform::vk::kRight;
constexpr uint32_t kKeyDown = platform::vk::kDown;
// The tooltip keeps this many pixels from the pointer.
constexpr float kTipGapPixels = 32.0f;

// Hidden widgets give null; the children from the last are searched before the widget.
UIWidget* FindWidgetAt(UIWidget* widget, const math::Vec2& point, bool interactiveOnly) {
    // A hidden widget cuts off its whole subtree, so a visible child of a hidden parent is not
    // found.
    if (!widget->IsVisible()) return nullptr;
    const auto& children = widget->GetChildList();
    // The children are searched before the parent's own hit test, so a child that reaches outside
    // its parent can still be found there. The reverse order makes the last sibling win where two
    // overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (it->value)
            if (UIWidget* found = FindWidgetAt(it->value, point, interactiveOnly)) return found;
    if (widget->HitTest(point) && (!interactiveOnly || widget->IsInteractive())) return widget;
    return nullptr;
}

// Answers only whether some visible widget with a visual lies under the point, so the order of the
// search does not matter and the first hit ends it.
bool HitsVisual(UIWidget* widget, const math::Vec2& point) {
    if (!widget->IsVisible()) return false;
    if (widget->HitTest(point) && widget->HasVisual()) return true;
    for (const auto& entry : widget->GetChildList())
        if (entry.value && HitsVisual(entry.value, point)) return true;
    return false;
}

}  // namespace

// ---- Queries ----

bool UIManager::AskPanels(const std::function<bool(UIWidget&)>& ask) const {
    // A handler may remove panels: walk a copy.
    const std::vector<UIWidget*> panels(m_panels.rbegin(), m_panels.rend());
    // IsPanel comes before the call because an earlier handler in this walk may have removed the
    // panel, and its pointer must not be used then. A panel added during the walk is not in the
    // copy and is not asked.
    for (UIWidget* panel : panels)
        if (IsPanel(panel) && ask(*panel)) return true;
    return false;
}

// Unlike AskPanels, no answer from a panel ends the walk; only blocking does. The blocking panel
// gets its own pass first, and the panels beneath it get none. It walks a copy for the same reason
// as AskPanels.
void UIManager::MovePass(const math::Vec2& point, const std::function<void(UIWidget&)>& pass) const {
    const std::vector<UIWidget*> panels(m_panels.rbegin(), m_panels.rend());
    for (UIWidget* panel : panels) {
        if (!IsPanel(panel) || !panel->IsVisible()) continue;
        pass(*panel);
        if (panel->IsBlockAll() && panel->HitTest(point)) break;
    }
}

// Gives false when no drop-down is open, so callers may use m_dropDown without a null check after
// a true answer.
bool UIManager::HitsDropDown(const math::Vec2& point) const { return m_dropDown && m_dropDown->HitTest(point); }

// Tests the text's own area, not the widget's hit shape, with the edges included. For a position
// of (0.25, 0.5) and a size of (0.5, 0.25), max is (0.75, 0.75), and a point exactly there is
// inside.
bool UIManager::EditedTextContains(const math::Vec2& point) const {
    if (!m_editedText) return false;
    const math::Vec2 min = m_editedText->GetAreaPosition();
    const math::Vec2 max = min + m_editedText->GetAreaSize();
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
}

bool UIManager::IsMouseOverUI(const math::Vec2& point) const {
    if (!m_enabled) return false;
    // A captured pointer belongs to the UI wherever it is, even when it lies outside the capture
    // widget.
    if (m_capture) return true;
    // The decrement happens in the test, so with three panels the body sees 2, 1, 0 and with none
    // it is never entered; the unsigned index is never used below zero.
    for (size_t i = m_panels.size(); i-- > 0;) {
        UIWidget* panel = m_panels[i];
        if (panel->IsActive() && panel->IsVisible() && panel->IsMouseOver(point)) return true;
    }
    return false;
}

// Stricter than IsMouseOverUI: a panel that only groups widgets does not count, since a widget
// with a visual must be under the point.
bool UIManager::IsPointOverVisual(const math::Vec2& point) const {
    if (!m_enabled) return false;
    if (m_capture) return true;
    for (size_t i = m_panels.size(); i-- > 0;) {
        UIWidget* panel = m_panels[i];
        if (panel->IsActive() && panel->IsVisible() && HitsVisual(panel, point)) return true;
    }
    return false;
}

UIWidget* UIManager::WidgetAt(const math::Vec2& point, bool interactiveOnly, const UIWidget* excluded) const {
    if (!InputOn()) return nullptr;
    // While a widget holds the capture, the answer comes from its subtree, or is the capture
    // widget itself when nothing inside is hit, even if the point is outside it or it is not
    // interactive. Excluding the capture widget turns this off and the panels are searched.
    if (m_capture && m_capture != excluded) {
        UIWidget* inside = FindWidgetAt(m_capture, point, interactiveOnly);
        return inside ? inside : m_capture;
    }
    for (size_t i = m_panels.size(); i-- > 0;) {
        UIWidget* panel = m_panels[i];
        if (panel == excluded || !panel->IsActive() || !panel->IsVisible()) continue;
        if (UIWidget* found = FindWidgetAt(panel, point, interactiveOnly)) return found;
        if (!interactiveOnly && panel->HitTest(point)) return panel;
    }
    return nullptr;
}

// Gates the key and character handlers. Having an edited text is not enough: input must be on, and
// the focused widget must be visible through all its parents and have no movers, so typing pauses
// while it is being moved.
bool UIManager::IsEditingText() const {
    UIWidget* widget = GetEditFocus();
    return InputOn() && m_editedText && widget && widget->IsVisibleInTree() && !widget->HasMovers();
}

// ---- Focus, capture, drag ----

void UIManager::SetEditFocus(UIWidget* widget) {
    // The qualified base calls store the focus and the drag widget without coming back into these
    // overrides; an unqualified SetEditFocus here would recurse. Any running drag ends, and its
    // origin is passed back unchanged.
    if (widget && widget->GetTextBlock().IsEditable()) {
        m_active = widget;
        WidgetHost::SetEditFocus(widget);
        m_editedText = &widget->GetTextBlock();
        WidgetHost::SetDragWidget(nullptr, GetDragOrigin());
        m_editedText->SelectAll();
        return;
    }
    // A widget that is not editable is treated like null: editing ends and no widget stays active.
    m_active = nullptr;
    WidgetHost::SetEditFocus(nullptr);
    WidgetHost::SetDragWidget(nullptr, GetDragOrigin());
    m_editedText = nullptr;
}

void UIManager::SetFocusWidget(UIWidget* widget) {
    WidgetHost::SetFocusWidget(widget);
    // Focusing the widget that is already active changes nothing more, so a text being edited in
    // it keeps its caret and selection.
    if (widget == m_active) return;
    // Moving the focus elsewhere ends the edit by setting the text to itself again.
    if (m_editedText && GetEditFocus() != widget) {
        // The source, not the display text: a password box displays only masks.
        m_editedText->SetText(std::u16string(m_editedText->GetText()));
        m_editedText = nullptr;
        WidgetHost::SetEditFocus(nullptr);
    }
    m_active = widget;
}

void UIManager::SetDragWidget(UIWidget* widget, const math::Vec2& origin) {
    WidgetHost::SetDragWidget(widget, origin);
    // Ending a drag with null leaves the active widget as it was.
    if (widget) m_active = widget;
}

void UIManager::ReleaseCapture(UIWidget* widget) {
    // The flag stops recursion: the release handler called below may ask for the capture to be
    // released again, and that nested call returns here.
    if (m_releasingCapture || !m_capture) return;
    // With a widget given, the capture is dropped silently, and only if that widget holds it. With
    // null, whoever holds it first gets a release of button 0 at the last stored pointer position.
    if (widget) {
        if (m_capture == widget) m_capture = nullptr;
        return;
    }
    m_releasingCapture = true;
    m_capture->OnMouseUp(m_mousePos, 0);
    m_releasingCapture = false;
    m_capture = nullptr;
}

void UIManager::SetInputEnabled(bool on) {
    // The capture goes first: once the listeners are inactive, the captured widget could not get
    // its release from them and would stay pressed.
    if (!on) ReleaseCapture(nullptr);
    m_inputEnabled = on;
    input::KeyboardListener::SetActive(on);
    input::MouseListener::SetActive(on);
}

// Clears each plain pointer the manager holds to the widget, since none of them owns it. Must be
// called while the widget's text block can still be reached, because the edited text is recognised
// by its address.
void UIManager::OnWidgetDestroyed(UIWidget* widget) {
    WidgetHost::OnWidgetDestroyed(widget);
    if (m_active == widget) m_active = nullptr;
    if (m_capture == widget) m_capture = nullptr;
    if (m_dropDown == widget) m_dropDown = nullptr;
    if (m_tipWidget == widget) m_tipWidget = nullptr;
    if (m_editedText == &widget->GetTextBlock()) m_editedText = nullptr;
    // For a widget that is not a panel the erase removes nothing. While m_destroying is set the
    // list is left untouched, so that a walk over it stays valid.
    if (!m_destroying) m_panels.erase(std::remove(m_panels.begin(), m_panels.end(), widget), m_panels.end());
}

// ---- Release hooks ----

void UIManager::AddReleaseHook(UIReleaseHook* hook) {
    // Null and hooks already in the list are ignored, so one RemoveReleaseHook call undoes any
    // number of adds.
    if (hook && std::find(m_releaseHooks.begin(), m_releaseHooks.end(), hook) == m_releaseHooks.end())
        m_releaseHooks.push_back(hook);
}

void UIManager::RemoveReleaseHook(UIReleaseHook* hook) {
    m_releaseHooks.erase(std::remove(m_releaseHooks.begin(), m_releaseHooks.end(), hook), m_releaseHooks.end());
}

bool UIManager::CallReleaseHooks(UIWidget* widget, const math::Vec2& point, int32_t button) {
    // Hooks are asked in the order they were added, and Accepts answering true skips TakeRelease.
    // The loop runs over the live list, so a hook must not add or remove hooks from inside these
    // calls.
    for (UIReleaseHook* hook : m_releaseHooks)
        if (hook->Accepts(widget) || hook->TakeRelease(widget, point, button)) return true;
    return false;
}

bool UIManager::TakesRelease(const math::Vec2& point, int32_t button) {
    // The hooks are asked about the active widget, not the one under the point; it may be null
    // when nothing is active.
    return !m_releaseHooks.empty() && CallReleaseHooks(m_active, point, button);
}

// ---- Mouse face ----

void UIManager::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    if (!InputOn()) return;
    const int32_t which = static_cast<int32_t>(button.button);
    // Slot 0 of the pressed lists belongs to the mouse, while touch pointers use their own id.
    // Clearing it first keeps widgets of an earlier press from being treated as part of this one.
    ClearPressed(0);
    if (m_capture) {
        m_capture->OnMouseDown(position, which);
        return;
    }
    if (m_dropDown) {
        // A press outside an open drop-down closes it and is used up, but only if
        // RequestDropDownClose was called. Otherwise the press goes on to the edited text and the
        // panels. A press inside goes to the drop-down alone.
        if (!HitsDropDown(position)) {
            if (m_dropDownClose) {
                m_dropDownClose = false;
                m_dropDown = nullptr;
                return;
            }
        } else {
            m_dropDown->OnMouseDown(position, which);
            return;
        }
    }
    // A press in the text being edited moves the caret and never reaches the panels, so the
    // focused widget has to be put into the pressed list by hand.
    if (m_editedText && EditedTextContains(position)) {
        m_editedText->PlaceCaretAt(position);
        AddPressed(0, GetEditFocus());
        return;
    }
    AskPanels([&](UIWidget& panel) { return panel.OnMouseDown(position, which); });
}

void UIManager::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    if (!InputOn() || !m_touchRouting) return;
    // Only this pointer's pressed list is cleared, so other fingers keep theirs.
    ClearPressed(id);
    AskPanels([&](UIWidget& panel) { return panel.OnTouchDown(position, id); });
}

void UIManager::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    const int32_t which = static_cast<int32_t>(button.button);
    const math::Vec2& point = pointer.position;
    if (m_capture) {
        UIWidget* capture = m_capture;
        // The capture is cleared before the handler runs, so a handler that captures again keeps
        // its new capture. The local copy is what still receives the release.
        m_capture = nullptr;
        capture->OnMouseUp(point, which);
        return;
    }
    if (HitsDropDown(point)) {
        m_dropDown->OnMouseUp(point, which);
        return;
    }
    // When a panel handles the release, the pressed list is left to it; it is cleared here only
    // when nobody did.
    if (!AskPanels([&](UIWidget& panel) { return panel.OnMouseUp(point, which); })) ClearPressed(0);
}

void UIManager::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    if (!InputOn() || !m_touchRouting) return;
    AskPanels([&](UIWidget& panel) { return panel.OnTouchUp(pointer.position, id); });
    // Cleared after the panels have been asked, so they can still see what this pointer pressed,
    // and whether or not one of them handled the release.
    ClearPressed(id);
}

void UIManager::OnDoubleClick(const input::MouseButtonState& button, const math::Vec2& pressPosition) {
    if (!InputOn()) return;
    const int32_t which = static_cast<int32_t>(button.button);
    // The order of precedence is the same as for a press: capture, open drop-down, edited text,
    // then the panels.
    if (m_capture) {
        m_capture->OnDoubleClick(pressPosition, which);
    } else if (HitsDropDown(pressPosition)) {
        m_dropDown->OnDoubleClick(pressPosition, which);
    } else if (m_editedText && EditedTextContains(pressPosition)) {
        m_editedText->SelectAll();
    } else {
        AskPanels([&](UIWidget& panel) { return panel.OnDoubleClick(pressPosition, which); });
    }
}

void UIManager::OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (m_tipWidget) m_tipWidget->SetVisible(false);
    m_tipName.clear();
    const int32_t which = static_cast<int32_t>(button.button);
    const math::Vec2& point = pointer.position;
    if (m_capture) {
        m_capture->OnMouseHeld(point, which);
    } else if (HitsDropDown(point)) {
        m_dropDown->OnMouseHeld(point, which);
    } else {
        AskPanels([&](UIWidget& panel) { return panel.OnMouseHeld(point, which); });
    }
}

void UIManager::OnMouseRepeat(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    const int32_t which = static_cast<int32_t>(button.button);
    const math::Vec2& point = pointer.position;
    if (m_capture) {
        m_capture->OnMouseRepeat(point, which);
    } else if (HitsDropDown(point)) {
        m_dropDown->OnMouseRepeat(point, which);
    } else {
        AskPanels([&](UIWidget& panel) { return panel.OnMouseRepeat(point, which); });
    }
}

void UIManager::OnMouseLongPress(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    const int32_t which = static_cast<int32_t>(button.button);
    if (m_capture)
        m_capture->OnMouseLongPress(pointer.position, which);
    else
        AskPanels([&](UIWidget& panel) { return panel.OnMouseLongPress(pointer.position, which); });
}

void UIManager::OnMouseWheel(int32_t sign, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    if (m_capture)
        m_capture->OnMouseWheel(sign, pointer.position);
    else
        AskPanels([&](UIWidget& panel) { return panel.OnMouseWheel(sign, pointer.position); });
}

void UIManager::OnMouseHover(const input::MousePointer& pointer) {
    if (!InputOn()) return;
    if (m_capture) {
        m_capture->OnHover(pointer.position);
        return;
    }
    // Answering false each time makes AskPanels visit all the panels, so a hover is not used up by
    // the topmost one and a block-all panel does not stop it.
    AskPanels([&](UIWidget& panel) {
        panel.OnHover(pointer.position);
        return false;
    });
}

void UIManager::MouseMove(const math::Vec2& previous, const math::Vec2& point) {
    if (!InputOn()) return;
    if (m_capture) {
        m_capture->OnMouseMove(previous, point);
        return;
    }
    if (HitsDropDown(point)) {
        m_dropDown->OnMouseMove(previous, point);
        return;
    }
    m_mousePos = point;
    // Each pass finishes over the panels before the next starts, so widgets hear that the pointer
    // left them before any widget hears that it arrived, even across panels.
    MovePass(point, [&](UIWidget& panel) { panel.OnMouseMove(previous, point); });
    MovePass(point, [&](UIWidget& panel) { panel.ProcessMouseOff(true); });

    if (m_tipWidget && m_tipsPanel)
        for (const auto& entry : m_tipsPanel->GetChildList())
            if (entry.value && entry.value != m_tipWidget) entry.value->SetVisible(false);
    // The old tip is remembered so that a tip that stays the same is neither logged again nor
    // hidden at the end.
    UIWidget* previousTip = m_tipWidget;
    m_tipName.clear();
    m_tipWidget = nullptr;

    // Within a panel the deepest widget with a tip sets it last; an upper panel's tip wins.
    MovePass(point, [&](UIWidget& panel) {
        // SetCurrentTip fills m_passTip while the panel runs. If the top panel sets "a" and then
        // "b", m_tipName becomes "b"; a lower panel setting "c" then finds it filled and changes
        // nothing.
        m_passTip.clear();
        panel.ProcessMouseOver(true);
        if (m_tipName.empty()) m_tipName = m_passTip;
    });

    if (m_tipsPanel && !m_tipName.empty()) {
        // A name with no matching child gives null, and then no tooltip is shown.
        m_tipWidget = m_tipsPanel->FindChild(m_tipName);
        if (m_tipWidget) {
            m_tipDelay.Start(0.0f);
            if (m_tipWidget != previousTip) {
                LOG_COMMENT << "TIP: new tip set. Name = " << m_tipWidget->GetName();
                LOG_COMMENT << "TIP: m_CurTipID = " << m_tipName;
                LOG_COMMENT << "TIP: tips panel children count = " << m_tipsPanel->GetChildCount();
                LOG_COMMENT << "TIP: tips panel name = " << m_tipsPanel->GetName();
            }
        }
    }
    if (previousTip && previousTip != m_tipWidget) previousTip->SetVisible(false);
}

void UIManager::SetCurrentTip(const std::string& tipName) {
    WidgetHost::SetCurrentTip(tipName);
    // Written to the per-panel tip, not to m_tipName, so that MouseMove can decide between panels.
    // A tip set outside its mouse-over pass is wiped when the next pass begins.
    m_passTip = tipName;
}

void UIManager::OnDrag(const math::Vec2& dragStart, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    const math::Vec2& point = pointer.position;
    if (m_capture) {
        // The branches follow where the drag began, not where it is now: a selection started
        // inside the edited text goes on growing after the pointer leaves it.
        m_capture->OnDrag(dragStart, point);
    } else if (m_editedText && EditedTextContains(dragStart)) {
        m_editedText->SelectBetween(dragStart, point);
    } else if (UIWidget* dragged = GetDragWidget()) {
        dragged->OnDrag(dragStart, point);
    } else {
        AskPanels([&](UIWidget& panel) { return panel.OnDrag(dragStart, point); });
    }
}

void UIManager::OnDrop(const math::Vec2& dragStart, const input::MousePointer& pointer) {
    if (!InputOn()) return;
    const math::Vec2& point = pointer.position;
    UIWidget* dragged = GetDragWidget();
    if (m_capture) {
        m_capture->OnDrop(dragStart, point, dragged);
        return;
    }
    // The panels' answer is not used: the dragged widget still gets its own drop event below.
    AskPanels([&](UIWidget& panel) { return panel.OnDrop(dragStart, point, dragged); });
    dragged = GetDragWidget();  // a drop handler may have deleted it
    if (!dragged) return;
    // If the widget does not handle its drop event, it goes back to where the drag began. The
    // parent's position is taken off the origin: an origin of (0.5, 0.5) under a parent at (0.25,
    // 0.125) gives (0.25, 0.375).
    if (!dragged->FireEvent(kEventDrop)) {
        const math::Vec2 parentPos = dragged->GetParent() ? dragged->GetParent()->GetPos() : math::Vec2{0.0f, 0.0f};
        dragged->SetPos(GetDragOrigin() - parentPos);
    }
    WidgetHost::SetDragWidget(nullptr, GetDragOrigin());
}

// ---- Tooltip ----

void UIManager::TickTooltip(float dt) {
    if (m_tipWidget) {
        m_tipDelay.Tick(dt);
        if (m_tipDelay.IsDone()) {
            const math::ScreenMetrics& screen = math::GetScreenMetrics();
            // Converts the gap from pixels to normalised units for each axis, so it looks equally
            // wide both ways on a screen that is not square.
            const float gapX = kTipGapPixels * screen.invWidth, gapY = kTipGapPixels * screen.invHeight;
            m_tipWidget->SetVisible(true);
            // The height must be fitted before GetSize, because the size decides below whether the
            // tip fits on the screen.
            m_tipWidget->FitTextHeight(1.0f);
            const math::Vec2 size = m_tipWidget->GetSize();
            math::Vec2 pos{m_mousePos.x + gapX, m_mousePos.y + gapY};
            // Flips the tip to the other side of the pointer when it would cross the far edge.
            // With the pointer at 0.9, a width of 0.2 and a gap of 0.02, the right end would be
            // 1.12, so the tip starts at 0.68.
            if (pos.x + size.x > 1.0f) pos.x = m_mousePos.x - size.x - gapX;
            if (pos.y + size.y > 1.0f) pos.y = m_mousePos.y - size.y - gapY;
            // A wide tip can leave the near edge after flipping: pointer 0.5, width 0.6 and gap
            // 0.02 give -0.12, which becomes 0, so the start of the text stays readable.
            pos.x = std::max(pos.x, 0.0f);
            pos.y = std::max(pos.y, 0.0f);
            m_tipWidget->SetPos(pos);
        }
    }
    // The tips panel ticks even when no tip is current.
    if (m_tipsPanel) m_tipsPanel->Tick(dt);
}

// ---- Keyboard face ----

void UIManager::OnKeyDown(const input::KeyState& key) {
    // The short circuit also resets the answer: without an edited text, LastKeyHandled reports
    // false for this key.
    m_lastKeyHandled = IsEditingText() && m_editedText->OnKeyDown(key.key);
}

void UIManager::OnKeyOther(const input::KeyState& key) { OnKeyDown(key); }

void UIManager::OnChar(uint32_t character) {
    if (IsEditingText()) m_editedText->OnChar(static_cast<char16_t>(character));
}

void UIManager::OnKeyHeld(const input::KeyState& key) {
    // The edited text has no repeat timer of its own: held keys repeat through the
    // keyboard's own key-down messages.
}

void UIManager::FireKeyOnPanels(int32_t eventId) {
    AskPanels([&](UIWidget& panel) {
        // AskPanels does not filter by state, so inactive and hidden panels are passed over here
        // and the key goes on to the next one. The first panel that handles the event ends the
        // walk.
        if (!panel.IsActiveInTree() || !panel.IsVisibleInTree()) return false;
        return panel.FireEvent(eventId);
    });
}

void UIManager::OnKeyUp(const input::KeyState& key) {
    if (!InputOn()) return;
    // Editing takes the key away from the panels altogether: even a key with no event here, such
    // as Return, stops at this return.
    if (IsEditingText()) {
        UIWidget* widget = GetEditFocus();
        if (key.key == kKeyTab)
            widget->FireEvent(kEventTabKey);
        else if (key.key == kKeyUp)
            widget->FireEvent(kEventUpKey);
        else if (key.key == kKeyDown)
            widget->FireEvent(kEventDownKey);
        return;
    }
    if (key.key == kKeyReturn)
        FireKeyOnPanels(kEventTextEnter);
    else if (key.key == kKeyLeft)
        FireKeyOnPanels(kEventLeftKey);
    else if (key.key == kKeyRight)
        FireKeyOnPanels(kEventRightKey);
}

// ---- Gesture face ----

void UIManager::OnTouchBegan(float x, float y, int32_t flag) {
    // Only touches with flag 0 are turned into left-button input. They take the mouse overload
    // without an id, so they work even while touch routing is off.
    if (flag != 0) return;
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    left.down = true;
    OnMouseDown(left, math::Vec2{x, y});
}

void UIManager::OnTouchEnded(float x, float y, int32_t flag) {
    if (flag != 0) return;
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    input::MousePointer pointer;
    pointer.position = {x, y};
    OnMouseUp(left, pointer);
}

void UIManager::OnTouchMoved(float x, float y, int32_t flag) {
    if (flag != 0) return;
    MouseMove(m_mousePos, {x, y});
}

void UIManager::OnZoom(float x, float y, float amount) {
    input::MousePointer pointer;
    pointer.position = {x, y};
    // A zoom takes the wheel's route, so it reaches the capture widget or the first panel that
    // handles the wheel at that point.
    OnMouseWheel(static_cast<int32_t>(amount), pointer);
}

}  // namespace ui
