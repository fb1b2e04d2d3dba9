// The animation widgets drawn by a real UI manager on the offscreen device (64 x 64 logical
// screen): where the vector-animation widget puts its figure by RenderType and VideoScale,
// and a biped fitted into its widget by the automatic scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/widgets/anim_widget_test_support.h"
#include "tests/support/ui/panel_gl_test.h"

namespace animwidgettest {
namespace {

class AnimWidgetsGlTest : public uitest::PanelGlTest {
protected:
    void SetUp() override {
        PanelGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        ui::RegisterAnimWidgetKinds();
        WritePicture("vanim/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        // A red square 8 pixels across, centred on its origin.
        ASSERT_TRUE(LoadFigures({{"dot", 90}},
                                [this](const std::string& path, const std::string& text) { WriteFile(path, text); }));
        ASSERT_TRUE(LoadBipeds(Folder().Path()));
    }
    void TearDown() override {
        m_manager.reset();  // the widgets' pictures go before the device does
        DropAnimations();
        PanelGlTest::TearDown();
    }
    // One tick and a frame of the manager with the panel holding the one widget.
    std::vector<uint32_t> DrawWidget(const std::string& widget) {
        const std::string id = std::to_string(m_panels++);
        ui::UIWidget* panel =
            AddPanelText("p" + id, "Panel = { Type = 'panel', Name = 'P" + id + "', Size = { 1, 1 }, Children = { " +
                                       widget + " } }");
        EXPECT_NE(panel, nullptr);
        m_manager->Tick(0.01f);
        std::vector<uint32_t> pixels = Draw();
        if (panel) m_manager->RemovePanel(panel, true);
        return pixels;
    }
    static bool IsBlack(uint32_t argb) { return (argb & 0x00FFFFFFu) == 0; }
    int m_panels = 0;
};

TEST_F(AnimWidgetsGlTest, TheFigureLandsAtTheAnchorOfItsRenderTypeAtItsScale) {
    struct Probe {
        uint32_t x, y;
        bool red;
    };
    struct Case {
        const char* name;
        const char* keys;
        std::vector<Probe> probes;
    };
    // The widget covers pixels 16 to 48 both ways.
    const Case cases[] = {
        {"RenderAtPos: on the top-left corner",
         "RenderType = 'RenderAtPos'",
         {{17, 17, true}, {14, 14, true}, {32, 32, false}, {24, 17, false}}},
        {"the default: on the centre", "", {{32, 32, true}, {29, 35, true}, {17, 17, false}, {38, 32, false}}},
        {"twice the scale: a square twice as large on the centre",
         "VideoScale = 2",
         {{32, 32, true}, {38, 32, true}, {32, 26, true}, {42, 32, false}}},
        {"twice the scale at the corner", "RenderType = 'RenderAtPos', VideoScale = 2", {{16, 16, true}, {22, 16, true}, {26, 16, false}}},
        {"hidden: nothing", "Visible = 0", {{32, 32, false}, {17, 17, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels =
            DrawWidget(std::string("{ Type = 'vanim', Name = 'Dot', Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, "
                                   "VAnimMouseOff = 'dot', ") +
                       c.keys + " }");
        for (const Probe& p : c.probes) {
            const uint32_t pixel = PixelAt(pixels, p.x, p.y);
            EXPECT_EQ(dx9test::ColourNear(pixel, dx9test::kRed, 8), p.red)
                << "at " << p.x << ", " << p.y << ": " << std::hex << pixel;
        }
    }
}

TEST_F(AnimWidgetsGlTest, AnAutomaticallyScaledBipedFillsItsWidgetWithoutLeavingIt) {
    // The widget covers pixels 24 to 40 across and 8 to 56 down; the figure stands 100
    // pixels tall at scale 1.
    struct Box {
        int minX = 64, minY = 64, maxX = -1, maxY = -1;
    };
    auto drawnBox = [&](const std::string& keys) {
        const std::vector<uint32_t> pixels =
            DrawWidget("{ Type = 'biped', Name = 'Figure', Pos = { 0.375, 0.125 }, Size = { 0.25, 0.75 }, "
                       "Biped = 'waver', " +
                       keys + " }");
        Box box;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (!IsBlack(PixelAt(pixels, x, y))) {
                    box.minX = std::min(box.minX, x);
                    box.minY = std::min(box.minY, y);
                    box.maxX = std::max(box.maxX, x);
                    box.maxY = std::max(box.maxY, y);
                }
        return box;
    };

    const Box fitted = drawnBox("BipedScale = 0");
    ASSERT_GE(fitted.maxX, 0) << "something is drawn";
    EXPECT_GE(fitted.minX, 23);
    EXPECT_LE(fitted.maxX, 40);
    EXPECT_GE(fitted.minY, 7);
    EXPECT_LE(fitted.maxY, 56);
    // Fitted: it fills the widget along the dimension that limits it.
    const bool fillsWidth = fitted.maxX - fitted.minX >= 12;
    const bool fillsHeight = fitted.maxY - fitted.minY >= 36;
    EXPECT_TRUE(fillsWidth || fillsHeight) << fitted.minX << ".." << fitted.maxX << " x " << fitted.minY << ".."
                                           << fitted.maxY;

    // At its own scale it stands on the same feet and overflows the widget.
    const Box natural = drawnBox("");
    EXPECT_EQ(natural.minY, 0);
    EXPECT_GT(fitted.minY, 4);
    EXPECT_NEAR(natural.maxY, fitted.maxY, 3);
}

}  // namespace
}  // namespace animwidgettest
