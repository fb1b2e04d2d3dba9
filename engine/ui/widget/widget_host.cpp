/*
 * Gives widgets a working host where no manager overrides it: it builds plain widgets, plays
 * sounds and keeps the pressed lists, focus, drag and notification lists. The widget pointers it
 * stores are borrowed, so a dying widget must pass through OnWidgetDestroyed, which takes it out
 * of them. One file-wide pointer picks the current host.
 */
#include "engine/ui/widget/widget_host.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {
WidgetHost* g_current = nullptr;
}  // namespace

WidgetHost::~WidgetHost() {
    if (g_current == this) g_current = nullptr;
}

WidgetHost& WidgetHost::Current() {
    // Allocated once and never deleted, so widgets destroyed during static teardown still have a
    // host to call.
    static WidgetHost& defaultHost = *new WidgetHost();
    return g_current ? *g_current : defaultHost;
}

void WidgetHost::SetCurrent(WidgetHost* host) { g_current = host; }

UIWidget* WidgetHost::CreateWidget(const script::LuaRef& table, UIWidget* parent) {
    if (!table.IsTable()) return nullptr;
    auto widget = std::make_unique<UIWidget>(parent, "");
    widget->Load(table);
    // Ownership passes to the caller; the result of Load is not looked at.
    return widget.release();
}

void WidgetHost::PlaySound(const std::string& name) { audio::Audio::Instance().PlaySound(name, 1.0f, 0.0f); }

void WidgetHost::GetScreenRect(math::Vec2& min, math::Vec2& max) const {
    min = {0.0f, 0.0f};
    max = {1.0f, 1.0f};
}

math::Vec2 WidgetHost::GetPointerPosition() const { return input::Mouse::GetInstance().GetPosition(); }

int32_t WidgetHost::PressedIndex(int32_t pointer) {
    // Negative ids share list 0 and id 14 lands in list 10, so the index always fits m_pressed.
    return std::clamp(pointer, 0, kMaxPressedPointer);
}

void WidgetHost::AddPressed(int32_t pointer, UIWidget* widget) {
    std::vector<UIWidget*>& list = m_pressed[PressedIndex(pointer)];
    if (std::find(list.begin(), list.end(), widget) == list.end()) list.push_back(widget);
}

bool WidgetHost::IsPressed(int32_t pointer, const UIWidget* widget) const {
    const std::vector<UIWidget*>& list = m_pressed[PressedIndex(pointer)];
    return std::find(list.begin(), list.end(), widget) != list.end();
}

void WidgetHost::ClearPressed(int32_t pointer) { m_pressed[PressedIndex(pointer)].clear(); }

void WidgetHost::SetDragWidget(UIWidget* widget, const math::Vec2& origin) {
    m_drag = widget;
    m_dragOrigin = origin;
}

void WidgetHost::OnWidgetDestroyed(UIWidget* widget) {
    // Listeners are told first, while the focus, drag and pressed entries still name the widget.
    m_lists[kNotifyDestroyed].Fire(widget);
    for (std::vector<UIWidget*>& list : m_pressed) list.erase(std::remove(list.begin(), list.end(), widget), list.end());
    if (m_focus == widget) m_focus = nullptr;
    if (m_editFocus == widget) m_editFocus = nullptr;
    if (m_drag == widget) m_drag = nullptr;
}

void WidgetHost::FireEventList(int32_t eventId, UIWidget* widget) {
    if (eventId < 0 || eventId >= kEventCount) return;
    // Shifted by one because list 0 is the destroyed list: event 0 fires list 1.
    m_lists[1 + eventId].Fire(widget);
}

}  // namespace ui
