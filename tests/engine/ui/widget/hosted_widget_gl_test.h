#pragma once
// A widget of the test's own on the offscreen device, without a UI manager: a recording host
// is the current widget host, a Lua state reads the widget's table, the sprite registry is
// emptied on both sides of a test and the texel inset is off. A test drops its widgets in
// DropWidgets, which runs first at tear-down.

#include "engine/core/script/scripthelper.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace widgettest {

class HostedWidgetGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        ui::WidgetHost::SetCurrent(&m_host);
        m_state = script::ScriptHelper::CreateState(false);
    }
    void TearDown() override {
        DropWidgets();
        script::ScriptHelper::CloseState(m_state);
        ui::WidgetHost::SetCurrent(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }
    virtual void DropWidgets() {}

    RecordingHost m_host;
    lua_State* m_state = nullptr;
};

}  // namespace widgettest
