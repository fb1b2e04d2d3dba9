#pragma once
// A UI manager of the test's own over the offscreen device: pictures written by the test, a
// panel file loaded from text, and a frame of the manager drawn and read back. The sprite
// registry is emptied on both sides of a test and the texel inset is off, so a picture
// lands on whole pixels.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace uitest {

class PanelGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        m_previousHost = &ui::WidgetHost::Current();
        m_manager = std::make_unique<ui::UIManager>();
    }
    void TearDown() override {
        m_manager.reset();
        ui::WidgetHost::SetCurrent(m_previousHost);  // the manager made itself the host
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }
    // The panel of that text, written as "ui/<name>.ui"; null when it does not load.
    ui::UIWidget* AddPanelText(const std::string& name, const std::string& text) {
        return m_manager->AddPanel(WriteFile("ui/" + name + ".ui", text));
    }
    // A frame of the manager on black, read back.
    std::vector<uint32_t> Draw() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_manager->Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    std::unique_ptr<ui::UIManager> m_manager;
    ui::WidgetHost* m_previousHost = nullptr;
};

}  // namespace uitest
