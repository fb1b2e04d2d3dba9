/*
 * Gives each test a UI manager of its own and turns pointer and key calls into the structures that
 * manager takes. SetUp must run before panels are loaded or input is sent, and TearDown puts the
 * earlier widget host back. The recorder registers as a widget's event handler, notes each call as
 * text and returns the answer stored for that widget.
 */
#include "tests/support/ui/manager_test_support.h"

#include <algorithm>

namespace managertest {

// The handlers hold a bare pointer to this recorder, so it must stay in place while the widget can
// fire. After a second Listen on one widget the first answer still counts, since OnEvent stops at
// the first match.
void EventRecorder::Listen(ui::UIWidget* widget, std::initializer_list<int32_t> events, bool handled) {
    ASSERT_NE(widget, nullptr);
    m_answers.emplace_back(widget, handled);
    for (int32_t id : events) widget->SetEventHandler(id, {&EventRecorder::OnEvent, this});
}

bool EventRecorder::Saw(const std::string& entry) const {
    return std::find(m_events.begin(), m_events.end(), entry) != m_events.end();
}

bool EventRecorder::OnEvent(void* self, int32_t eventId, ui::UIWidget* widget) {
    auto* recorder = static_cast<EventRecorder*>(self);
    recorder->m_events.push_back(widget->GetName() + ":" + ui::GetEventName(eventId));
    for (const auto& [listened, handled] : recorder->m_answers)
        if (listened == widget) return handled;
    return true;
}

void ManagerTest::SetUp() {
    SpriteTest::SetUp();
    m_previousHost = &ui::WidgetHost::Current();
    m_manager = std::make_unique<ui::UIManager>();
}

void ManagerTest::TearDown() {
    // Dropped here because member destruction runs in reverse order and would end m_events before
    // m_manager, leaving the widgets' handlers pointing at a dead recorder.
    m_manager.reset();
    ui::WidgetHost::SetCurrent(m_previousHost);
    SpriteTest::TearDown();
}

ui::UIWidget* ManagerTest::LoadPanel(const std::string& fileName, const std::string& panelTable,
                                     const std::string& systemTable) {
    std::string text = "Panel = " + panelTable + "\n";
    if (!systemTable.empty()) text += "System = " + systemTable + "\n";
    WriteFile(fileName, text);
    return m_manager->AddPanel(fileName);
}

void ManagerTest::Press(const math::Vec2& point) {
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    left.down = true;
    m_manager->OnMouseDown(left, point);
}

void ManagerTest::Release(const math::Vec2& point) {
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    input::MousePointer pointer;
    pointer.position = point;
    m_manager->OnMouseUp(left, pointer);
}

void ManagerTest::Click(const math::Vec2& point) {
    Press(point);
    Release(point);
}

void ManagerTest::Move(const math::Vec2& from, const math::Vec2& to) { m_manager->MouseMove(from, to); }

void ManagerTest::Drag(const math::Vec2& start, const math::Vec2& point) {
    input::MousePointer pointer;
    pointer.position = point;
    pointer.dragging = true;
    pointer.dragStart = start;
    m_manager->OnDrag(start, pointer);
}

void ManagerTest::Drop(const math::Vec2& start, const math::Vec2& point) {
    input::MousePointer pointer;
    pointer.position = point;
    m_manager->OnDrop(start, pointer);
}

void ManagerTest::Key(uint32_t code) {
    input::KeyState key;
    key.key = code;
    m_manager->OnKeyDown(key);
    m_manager->OnKeyUp(key);
}

}  // namespace managertest
