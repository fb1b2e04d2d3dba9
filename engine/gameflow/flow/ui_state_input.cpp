// UIState: navigation between the chosen widgets, and the mouse, keyboard and gesture
// faces that hand the input the UI does not take to the scene.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/ui/input/gestures.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "platform/window/virtual_key_codes.h"

namespace gameflow {

namespace {

constexpr uint32_t kKeyS = 'S';
// This many buttons or touch points down at once open the screenshot tool.
constexpr int32_t kScreenshotPointers = 5;

void PlayUISound(const char* name) { audio::Audio::Instance().PlaySound(name, 1.0f, 0.0f); }

}  // namespace

// ---- Navigation ------------------------------------------------------------------------------

void UIState::AddNavigationWidget(ui::UIWidget* widget) {
    // Null is dropped here because FireNavigationEvent calls through the chosen pointer without a
    // check. The order of adding is the order in which a step walks the list.
    if (widget) m_navigation.push_back(widget);
}

void UIState::ClearNavigation() {
    m_navigation.clear();
    // The index goes back to the start with the list, so the next list that is built begins at its
    // first widget.
    m_navigationIndex = 0;
}

// One event may carry a step, a press and a sideways key, and they are worked through in that
// order. Back is looked at first, but only when a back state is named; without one the event goes
// on as ordinary navigation.
void UIState::OnUIEvent(int32_t horizontal, int32_t step, int32_t button) {
    if (!GetBackState().empty() && button == kNavigationBack) {
        GoBack();
        return;
    }
    if (m_navigation.empty()) return;
    // The list is not empty here, so count - 1 is at least 0 and the clamp below has a valid
    // range.
    const int32_t count = static_cast<int32_t>(m_navigation.size());
    // An index set from outside may lie beyond a list that has since shrunk.
    m_navigationIndex = std::clamp(m_navigationIndex, 0, count - 1);
    if (step != 0) {
        m_navigationIndex += step;
        // Leaving either end lands on the opposite end, whatever the size of the step. With four
        // widgets, index 3 and step 1 give 4, which becomes 0; index 0 and step -1 give -1, which
        // becomes 3.
        if (m_navigationIndex < 0) m_navigationIndex = count - 1;
        if (m_navigationIndex >= count) m_navigationIndex = 0;
        PlayUISound("button_rollover");
    }
    ui::UIWidget* selected = m_navigation[static_cast<size_t>(m_navigationIndex)];
    ui::UIManager& manager = UI();
    // The focus is placed before any event is fired, so that FollowFocus can later tell whether a
    // handler has moved it.
    manager.SetFocusWidget(selected);
    if (button == kNavigationPress) FireNavigationEvent(selected, ui::kEventLmbRelease);
    if (horizontal == -1 || horizontal == 1) {
        const int32_t eventId = horizontal < 0 ? ui::kEventLeftKey : ui::kEventRightKey;
        // A sideways key that the widget does not handle ends the event here, before FollowFocus
        // runs.
        if (!FireNavigationEvent(selected, eventId)) return;
    }
    FollowFocus(selected);
}

bool UIState::FireNavigationEvent(ui::UIWidget* widget, int32_t eventId) {
    const bool handled = widget->FireEvent(eventId);
    if (handled) PlayUISound("button_press");
    return handled;
}

// Brings index and focus back together after a handler ran. If the focus moved to another widget
// in the list, the index follows it; if it is null or outside the list, it is pulled back to the
// selected widget.
void UIState::FollowFocus(ui::UIWidget* selected) {
    ui::UIManager& manager = UI();
    ui::UIWidget* focus = manager.GetFocusWidget();
    if (focus == selected) return;
    const auto found = std::find(m_navigation.begin(), m_navigation.end(), focus);
    if (focus && found != m_navigation.end()) {
        m_navigationIndex = static_cast<int32_t>(found - m_navigation.begin());
    } else {
        manager.SetFocusWidget(selected);
    }
}

// ---- Mouse face ------------------------------------------------------------------------------

void UIState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    if (m_sceneOff || IsOverUI(position)) return;
    m_scene->OnMouseDown(button, position, id);
}

void UIState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    if (m_sceneOff || IsOverUI(pointer.position)) return;
    m_scene->OnMouseUp(button, pointer, id);
}

void UIState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    if (m_sceneOff || IsOverUI(pointer.position)) return;
    m_scene->OnMouseWheel(sign, pointer, id);
}

void UIState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    // Unlike buttons and wheel, movement is not held back over the UI, so the scene keeps
    // receiving the pointer's path while it crosses widgets.
    if (!m_sceneOff) m_scene->OnMouseMove(previous, position, id);
}

// ---- Keyboard face -----------------------------------------------------------------------------

void UIState::OnKeyDown(const input::KeyState& key) {
    // The order decides who gets the key: an open console or a text edit keeps it from everyone
    // here, then a popup may take Escape or Enter, and only then does the scene see it. The
    // screenshot keys are tested last, so the scene receives that S as well.
    UIStateHooks& hooks = UIStateHooks::Get();
    if (hooks.IsConsoleOpen() || UI().IsEditingText()) return;
    if (key.key == platform::vk::kEscape && hooks.HandlePopupBackKey(false)) return;
    if (key.key == platform::vk::kReturn && hooks.HandlePopupBackKey(true)) return;
    if (!m_sceneOff) m_scene->OnKeyDown(key);
    const bool screenshotKeys = key.key == kKeyS && input::IsCtrlDown() && input::IsAltDown();
    if ((screenshotKeys || input::Mouse::GetInstance().CountButtonsDown() >= kScreenshotPointers) &&
        !m_screenshotTool)
        OpenScreenshotTool();
}

void UIState::OnKeyHeld(const input::KeyState& key) {
    if (!m_sceneOff) m_scene->OnKeyHeld(key);
}

// ---- Gesture face ------------------------------------------------------------------------------

void UIState::OnGesture(int32_t gesture, const math::Vec2& position, int32_t flag) {
    // Other flags are dropped before the stored position changes, so the next accepted gesture
    // still measures from the last accepted one.
    if (flag != 0) return;
    input::MouseButtonState button;
    input::Gestures::GetInstance().GetTouch(0, button);
    input::MousePointer pointer;
    pointer.position = position;
    pointer.previousPosition = m_lastGesturePosition;
    pointer.buttons[0] = button;
    // The old position is copied before it is overwritten, because the move case below needs both
    // ends of the movement.
    const math::Vec2 previous = m_lastGesturePosition;
    m_lastGesturePosition = position;
    // Held, down and up each call two overloads, one without an id and one with id 0, so handlers
    // of either form hear the touch. A move goes to the id form alone.
    switch (gesture) {
        case kGestureHeld:
            OnMouseHeld(button, pointer);
            OnMouseHeld(button, pointer, 0);
            break;
        case kGestureDown:
            OnMouseDown(button, position);
            OnMouseDown(button, position, 0);
            break;
        case kGestureUp:
            OnMouseUp(button, pointer);
            OnMouseUp(button, pointer, 0);
            break;
        case kGestureMove:
            OnMouseMove(previous, position, 0);
            break;
        default:
            break;
    }
}

void UIState::OnZoom(float x, float y, float amount) {
    input::MousePointer pointer;
    pointer.position = math::Vec2(x, y);
    pointer.previousPosition = m_lastGesturePosition;
    // A zoom is passed on as a wheel turn. The cast cuts towards zero, so 1.7 becomes 1 and 0.8
    // becomes 0, which still reaches OnMouseWheel. The stored gesture position is read here but
    // not moved.
    OnMouseWheel(static_cast<int32_t>(amount), pointer, 0);
}

}  // namespace gameflow
