// The banner widget on the offscreen device: through the UI manager's frame, its picture
// changes to the next one five seconds after the last change, on top of the panel with
// ForceOnTop, and nothing of it shows while the manager holds no camera.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/anim/widgets/effect_widget_kinds.h"
#include "engine/anim/widgets/ui_banner_widget.h"
#include "engine/core/res/res_man.h"
#include "engine/graphics/camera/fb_camera.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/ui/panel_gl_test.h"

namespace effectwidgetgltest {

// The 64 x 64 back buffer: the banner covers pixels [16, 48) x [16, 48), over a green
// picture of the panel's that it hides where it draws.
constexpr const char* kPanel = R"(Panel = { Name = "Banners", Size = { 1, 1 }, Children = {
  { Name = "Under", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, MouseOff = "pics/green.png" },
  { Type = "banner", Name = "Banner", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, ForceOnTop = 1,
    Images = { "pics/red.png", "pics/blue.png" } },
} }
)";

class BannerGl : public uitest::PanelGlTest {
protected:
    void SetUp() override {
        PanelGlTest::SetUp();
        ui::RegisterEffectWidgetKinds();
        std::srand(7);  // the random fades
        WritePicture("pics/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
        WritePicture("pics/green.png", imagestest::Solid(8, 8, dx9test::kGreen));
        ui::UIWidget* panel = AddPanelText("banners", kPanel);
        ASSERT_NE(panel, nullptr);
        m_banner = dynamic_cast<ui::UIBannerWidget*>(panel->FindChild("Banner"));
        ASSERT_NE(m_banner, nullptr);
    }
    void TearDown() override {
        m_manager->SetCamera(nullptr);
        PanelGlTest::TearDown();
    }
    // The manager's frames for that many seconds, 0.1 s apart.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 0.01f; t += 0.1f) m_manager->Tick(0.1f);
    }
    uint32_t Middle() {
        const std::vector<uint32_t> pixels = Draw();
        return PixelAt(pixels, 32, 32) & 0x00FFFFFFu;
    }

    camera::FbCamera m_camera{math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000),
                              60, 1};
    ui::UIBannerWidget* m_banner = nullptr;
};

TEST_F(BannerGl, ThePictureChangesEveryFiveSecondsOnlyWhileThereIsACamera) {
    m_manager->SetCamera(&m_camera);
    // The second picture has faded in over the first after a second.
    Run(1.5f);
    EXPECT_EQ(Middle(), 0x0000FFu);
    // Five seconds after that change the first comes back.
    Run(3.0f);
    EXPECT_EQ(Middle(), 0x0000FFu) << "not yet";
    Run(2.0f);
    EXPECT_EQ(Middle(), 0xFF0000u);

    m_manager->SetCamera(nullptr);
    EXPECT_EQ(Middle(), 0x00FF00u) << "without a camera the panel's picture shows";
}

// A screen that is left lets its pictures go, the banner's layers with them; entered again,
// it loads them back and the banner shows the same picture.
TEST_F(BannerGl, ItsPicturesAreLetGoAndLoadedBackWithThePanels) {
    m_manager->SetCamera(&m_camera);
    Run(1.5f);
    ASSERT_EQ(Middle(), 0x0000FFu);
    const auto textureBytes = [] {
        uint32_t count = 0, total = 0, compressed = 0, fullColour = 0, palettized = 0;
        res::ResMan::Instance().GetTexMemory(count, total, compressed, fullColour, palettized, false);
        return total;
    };
    ASSERT_GT(textureBytes(), 0u);
    ui::UIWidget* panel = m_banner->GetRoot();
    panel->UnloadImages();
    EXPECT_EQ(textureBytes(), 0u) << "the panel's picture and both of the banner's";
    panel->ReloadImages();
    EXPECT_EQ(Middle(), 0x0000FFu);
}

}  // namespace effectwidgetgltest
