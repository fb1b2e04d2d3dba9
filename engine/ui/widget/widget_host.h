#pragma once
// ui::WidgetHost: what a widget needs of the UI manager that owns its panel. The manager
// derives from it and overrides what it keeps itself (focus, pressed lists, capture, drag,
// tips, the console); the base answers as a manager with no panels would, so widgets can
// live and be tested without one. The host also keeps the notification lists: list 0 fires
// when a widget is destroyed, list 1 + id when event id of some widget was handled.
//
// Every widget takes the host that is current when it is made (SetCurrent); without one it
// uses a process-wide default host.

#include <array>
#include <memory>
#include <vector>
#include <cstdint>
#include <string>

#include "engine/core/containers/notify_event.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/ui/widget/widget_names.h"

namespace camera {
class AbstractCamera;
}

namespace ui {

class UIWidget;

class WidgetHost {
public:
    static constexpr int32_t kNotifyListCount = kEventCount + 1;
    static constexpr int32_t kNotifyDestroyed = 0;
    // Touch ids above this share its pressed list.
    static constexpr int32_t kMaxPressedPointer = 10;

    WidgetHost() = default;
    virtual ~WidgetHost();
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    // The host new widgets take; the default host when none is set. SetCurrent(null) goes
    // back to the default.
    static WidgetHost& Current();
    static void SetCurrent(WidgetHost* host);

    // ---- Building ----
    // The font name new widgets start with.
    virtual std::string GetDefaultFont() const { return m_defaultFont; }
    void SetDefaultFont(const std::string& name) { m_defaultFont = name; }
    // Builds a child from its panel-file table; the base makes a plain widget of any Type.
    // Null when nothing could be built.
    virtual UIWidget* CreateWidget(const script::LuaRef& table, UIWidget* parent);
    // Per-language font entries (the base keeps none).
    virtual void LinkLanguageFont(UIWidget& widget) {}
    virtual void UnlinkLanguageFont(UIWidget& widget) {}

    // ---- Scripts ----
    // An event script, run through the console; the base runs nothing and answers false.
    virtual bool ExecuteScript(const std::string& line) { return false; }
    // A mover's finish script; the base hands it to ExecuteScript.
    virtual bool RunScript(const std::string& line) { return ExecuteScript(line); }

    // ---- Sounds ----
    // A UI sound by name at full volume; the base plays it on the audio device.
    virtual void PlaySound(const std::string& name);

    // ---- Input state ----
    // The letterbox rectangle in screen units.
    virtual void GetScreenRect(math::Vec2& min, math::Vec2& max) const;
    // Pointer 0's position in screen units (the mouse state's).
    virtual math::Vec2 GetPointerPosition() const;
    // Press then release is a click (on); off fires click and release at the press.
    virtual bool IsReleaseMode() const { return m_releaseMode; }
    void SetReleaseMode(bool on) { m_releaseMode = on; }
    // The widgets a pointer went down on, until it comes up again.
    virtual void AddPressed(int32_t pointer, UIWidget* widget);
    virtual bool IsPressed(int32_t pointer, const UIWidget* widget) const;
    virtual void ClearPressed(int32_t pointer);
    // True when a release hook of the manager takes this release.
    virtual bool TakesRelease(const math::Vec2& point, int32_t button) { return false; }
    virtual void SetFocusWidget(UIWidget* widget) { m_focus = widget; }
    virtual UIWidget* GetFocusWidget() const { return m_focus; }
    virtual void SetEditFocus(UIWidget* widget) { m_editFocus = widget; }
    virtual UIWidget* GetEditFocus() const { return m_editFocus; }
    virtual void SetDragWidget(UIWidget* widget, const math::Vec2& origin);
    virtual UIWidget* GetDragWidget() const { return m_drag; }
    const math::Vec2& GetDragOrigin() const { return m_dragOrigin; }
    // Gives the capture up when the widget holds it.
    virtual void ReleaseCapture(UIWidget* widget) {}
    virtual void SetCurrentTip(const std::string& tipName) { m_tip = tipName; }
    const std::string& GetCurrentTip() const { return m_tip; }
    // Re-evaluates every panel's mouse states (after a mover left a widget).
    virtual void RefreshMouseStates() {}
    // The camera the current screen draws with (borrowed); effect widgets draw only while
    // there is one. The base has none.
    virtual camera::AbstractCamera* GetCamera() const { return nullptr; }
    // One more widget drawn this frame.
    virtual void CountDrawnWidget() { ++m_drawnWidgets; }
    int32_t GetDrawnWidgets() const { return m_drawnWidgets; }
    void ResetDrawnWidgets() { m_drawnWidgets = 0; }

    // ---- Notifications ----
    num::NotifyEvent<UIWidget>& GetNotifyList(int32_t index) { return m_lists[index]; }
    // Fires list 0 and forgets the widget wherever the host refers to it.
    virtual void OnWidgetDestroyed(UIWidget* widget);
    void FireEventList(int32_t eventId, UIWidget* widget);

private:
    static int32_t PressedIndex(int32_t pointer);

    std::array<num::NotifyEvent<UIWidget>, kNotifyListCount> m_lists;
    std::array<std::vector<UIWidget*>, kMaxPressedPointer + 1> m_pressed;
    std::string m_defaultFont;
    std::string m_tip;
    UIWidget* m_focus = nullptr;
    UIWidget* m_editFocus = nullptr;
    UIWidget* m_drag = nullptr;
    math::Vec2 m_dragOrigin;
    int32_t m_drawnWidgets = 0;
    bool m_releaseMode = true;
};

}  // namespace ui
