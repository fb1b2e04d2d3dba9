#pragma once
// What the widget tests share: a widget host that records scripts, sounds and focus moves
// and whose pointer the test places; a fixture on the sprite tests' recording renderer
// (1000 x 500 logical screen) that makes the host current; and Lua helpers that build a
// widget tree from table text and save it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/lua_ref.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace widgettest {

class RecordingHost : public ui::WidgetHost {
public:
    bool ExecuteScript(const std::string& line) override {
        log.push_back("script:" + line);
        return true;
    }
    void PlaySound(const std::string& name) override { log.push_back("sound:" + name); }
    math::Vec2 GetPointerPosition() const override { return pointer; }
    void RefreshMouseStates() override { ++refreshes; }

    std::vector<std::string> log;
    math::Vec2 pointer{-1.0f, -1.0f};
    int32_t refreshes = 0;
};

// The widget saved as the body of a Lua table named "Panel".
std::string SavedPanelText(ui::UIWidget& widget);

class WidgetTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs "Panel = <tableText>" and loads the table into a new widget.
    std::unique_ptr<ui::UIWidget> LoadWidget(const std::string& tableText);
    // The widget saved as "Panel = { ... }".
    static std::string SaveText(ui::UIWidget& widget);
    // A named child of the given size at the offset, added to the parent.
    static ui::UIWidget* AddChild(ui::UIWidget& parent, const std::string& name, const math::Vec2& pos,
                                  const math::Vec2& size);

    RecordingHost m_host;
    lua_State* m_state = nullptr;
};

}  // namespace widgettest
