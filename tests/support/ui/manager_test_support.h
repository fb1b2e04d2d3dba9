#pragma once
// What the UI manager tests share: a manager of their own on the sprite tests' recording
// renderer (1000 x 500 logical screen) in an empty working folder, panel files written
// there, synthetic pointer input, and a recorder of the events widgets fire.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace managertest {

// Collects "widget:event" for every event of the widgets it listens to.
class EventRecorder {
public:
    // Listens to these events of the widget; the handler answers `handled`.
    void Listen(ui::UIWidget* widget, std::initializer_list<int32_t> events, bool handled = true);
    const std::vector<std::string>& Events() const { return m_events; }
    bool Saw(const std::string& entry) const;
    void Clear() { m_events.clear(); }

private:
    static bool OnEvent(void* self, int32_t eventId, ui::UIWidget* widget);

    std::vector<std::string> m_events;
    std::vector<std::pair<ui::UIWidget*, bool>> m_answers;
};

class ManagerTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::UIManager& Manager() { return *m_manager; }
    // Writes "System"/"Panel" text into a panel file and loads it.
    ui::UIWidget* LoadPanel(const std::string& fileName, const std::string& panelTable,
                            const std::string& systemTable = "");
    // Press and release of the left button at the point, as the mouse state reports them.
    void Press(const math::Vec2& point);
    void Release(const math::Vec2& point);
    void Click(const math::Vec2& point);
    void Move(const math::Vec2& from, const math::Vec2& to);
    void Drag(const math::Vec2& start, const math::Vec2& point);
    void Drop(const math::Vec2& start, const math::Vec2& point);
    void Key(uint32_t code);

    std::unique_ptr<ui::UIManager> m_manager;
    // The widget host before this test's manager took over (a game's manager may live on
    // after the test): it builds the widgets again once the test's manager is gone.
    ui::WidgetHost* m_previousHost = nullptr;
    EventRecorder m_events;
};

}  // namespace managertest
