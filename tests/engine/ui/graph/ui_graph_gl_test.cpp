// A risen graph on the offscreen device: the fill covers the area under the line and
// leaves the area above it clear.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/ui/graph/ui_graph.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace {

// Draws one graph into the offscreen target and samples pixels on both sides of its line. The
// graph is loaded straight from a Lua table and ticked by hand, with a RecordingHost standing as
// the current widget host. It is local to the test body, so it is gone before TearDown closes the
// Lua state and clears the host.
class GraphGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::WidgetHost::SetCurrent(&m_host);
        WritePicture("pics/white.png", imagestest::Solid(8, 8, 0xFFFFFFFF));
        m_state = script::ScriptHelper::CreateState(false);
    }
    void TearDown() override {
        script::ScriptHelper::CloseState(m_state);
        ui::WidgetHost::SetCurrent(nullptr);
        ImagesGlTest::TearDown();
    }

    widgettest::RecordingHost m_host;
    lua_State* m_state = nullptr;
};

TEST_F(GraphGl, RisenFillCoversTheAreaUnderTheLine) {
    // Pixels [8, 56) x [8, 40); a line from the bottom-left corner to the top-right one.
    ASSERT_TRUE(script::ScriptHelper::DoString(m_state, R"(Panel = { Name = "Graph",
        Pos = { 0.125, 0.125 }, Size = { 0.75, 0.5 }, Nodes = { 0, 100 },
        GraphFillImage = "pics/white.png", GraphFillColor = { 1, 0, 0, 1 } })"));
    ui::UIGraph graph(nullptr, "");
    graph.Load(script::ScriptHelper::GetGlobalTable(m_state, "Panel"));
    graph.StartRise();
    // One second is longer than the rise takes at the default speed, so a single tick finishes it.
    graph.Tick(1.0f);
    ASSERT_EQ(graph.GetHeightState(), ui::UIGraph::kRisen);

    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    EXPECT_TRUE(graph.Render(false));
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // Alpha is masked off, so only the colour is compared.
    const auto rgb = [&](uint32_t x, uint32_t y) { return PixelAt(pixels, x, y) & 0x00FFFFFFu; };
    // The line's height at x is 40 - (x - 8) * 2 / 3: 12 at x 50, 32 at x 20, 36 at x 14 and about
    // 18.7 at x 40. Each sample lies well clear of it.
    EXPECT_EQ(rgb(50, 36), 0xFF0000u) << "under the line near the right";
    EXPECT_EQ(rgb(20, 38), 0xFF0000u) << "under the line near the left";
    EXPECT_EQ(rgb(14, 12), 0u) << "above the line near the left";
    EXPECT_EQ(rgb(40, 14), 0u) << "above the line in the middle";
    EXPECT_EQ(rgb(60, 36), 0u) << "right of the graph";
}

}  // namespace
