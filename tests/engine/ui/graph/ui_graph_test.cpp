// Graph widgets loaded through the UI manager: the graph area and node heights, the rise and
// the drop with their events, what a draw is made of, and the saved keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graph/ui_graph.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using testsupport::RecordingGraphics;
using ui::UIGraph;

// Graph area: x 0.1 ... 0.5, y 0.2 ... 0.6 (inset 0.1 from the widget's top-left), with
// 0.1 below it for the baseline at 0.7.
constexpr const char* kPlace = R"(Pos = { 0.0, 0.1 }, Size = { 0.5, 0.6 }, TLOffset = { 0.1, 0.1 }, ZeroHeight = 0.1, )";

// Drives graphs inside manager-owned panels and checks them through node heights, reported events,
// recorded draws and saved text. LoadGraph builds a panel around the given keys and listens for
// the risen and dropped events. After StartRise or StartDrop, TickUntilSettled advances the whole
// manager until the movement ends. DrawPanels then records one fresh frame, which DrawsOf filters
// by picture name. Heights are screen positions that grow downwards, so a larger node value gives
// a smaller y.
class GraphTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Gfx().AddPicture("pics/fill.png", 8, 8);
        Gfx().AddPicture("pics/dot.png", 4, 4);
        Gfx().AddPicture("pics/column.png", 2, 8);
        Gfx().AddPicture("pics/level.png", 8, 2);
        Gfx().AddPicture("pics/mark.png", 8, 8);
    }
    // Each call adds another panel under a new number, and earlier ones stay in the manager. The
    // result is null when the panel does not load or the child is not a graph.
    UIGraph* LoadGraph(const std::string& keys) {
        const std::string number = std::to_string(++m_files);
        ui::UIWidget* panel = LoadPanel("ui/graph" + number + ".ui", R"({ Type = "panel", Name = "Page)" + number +
                                                                         R"(", Size = { 1, 1 }, Children = {
            { Type = "graph", Name = "Graph", )" + keys + " } } }");
        auto* graph = panel ? dynamic_cast<UIGraph*>(panel->FindChild("Graph")) : nullptr;
        if (graph) m_events.Listen(graph, {ui::kEventGraphRisen, ui::kEventGraphDropped});
        return graph;
    }
    // Ticks in steps of 10 ms until the graph settles; answers the time taken.
    float TickUntilSettled(UIGraph& graph) {
        // The count stops a graph that never settles after 10 s instead of hanging the run. A
        // graph that is not moving on entry gives 0, so StartRise or StartDrop has to come first.
        float elapsed = 0.0f;
        for (int32_t i = 0; i < 1000 && (graph.GetHeightState() == UIGraph::kRising ||
                                         graph.GetHeightState() == UIGraph::kDropping);
             ++i) {
            Manager().Tick(0.01f);
            elapsed += 0.01f;
        }
        return elapsed;
    }
    // The pointers reach into the recorder's list, so use them before the next DrawPanels clears
    // it.
    std::vector<const RecordingGraphics::Draw*> DrawsOf(const std::string& picture) {
        std::vector<const RecordingGraphics::Draw*> found;
        // Draws without a texture are passed over, as they have no name to compare.
        for (const auto& draw : Gfx().Draws())
            if (draw.texture0 && draw.texture0->GetName() == picture) found.push_back(&draw);
        return found;
    }
    // Clearing first keeps counts to a single frame. The manager renders every panel it holds, so
    // a test that counts draws should load just one graph.
    void DrawPanels() {
        Gfx().ClearRecord();
        Manager().Render({0.0f, 0.0f}, 1.0f);
    }

    int32_t m_files = 0;
};

TEST_F(GraphTest, RiseTakesAboutThreeQuartersOfASecondAndReportsOnce) {
    UIGraph* graph = LoadGraph(std::string(kPlace) + "Nodes = { 0, 50, 100 }");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetKind(), ui::kKindGraph);
    ASSERT_TRUE(graph->IsLayoutValid());
    EXPECT_EQ(graph->GetHeightState(), UIGraph::kDropped);
    // The baseline is the area's bottom at 0.6 plus the ZeroHeight of 0.1.
    for (float y : graph->GetNodeHeights()) EXPECT_FLOAT_EQ(y, 0.7f) << "starts on the baseline";

    graph->StartRise();
    const float rise = TickUntilSettled(*graph);
    // The tolerance is one and a half of the 10 ms steps, since the end is noticed only at a whole
    // step.
    EXPECT_NEAR(rise, 0.73f, 0.015f);
    EXPECT_EQ(graph->GetHeightState(), UIGraph::kRisen);
    // Extra time after settling would bring out a second report of the same rise.
    Manager().Tick(0.5f);
    EXPECT_EQ(m_events.Events(), std::vector<std::string>{"Graph:graph_risen"});
    // The area is 0.4 high with its bottom at 0.6, so a node at 50 in the range 0 to 100 lies at
    // 0.6 - 0.5 * 0.4 = 0.4.
    const std::vector<float> risen = {0.6f, 0.4f, 0.2f};
    for (size_t i = 0; i < risen.size(); ++i) EXPECT_NEAR(graph->GetNodeHeights()[i], risen[i], 1e-5f) << i;

    // Without this the risen event would still be in the list compared after the drop.
    m_events.Clear();
    graph->StartDrop();
    EXPECT_NEAR(TickUntilSettled(*graph), 0.73f, 0.015f);
    EXPECT_EQ(m_events.Events(), std::vector<std::string>{"Graph:graph_dropped"});
    for (float y : graph->GetNodeHeights()) EXPECT_FLOAT_EQ(y, 0.7f) << "back on the baseline";
}

TEST_F(GraphTest, NodeKeysAndRanges) {
    struct Case {
        const char* keys;
        std::vector<float> nodes;
        std::vector<float> risenHeights;
    };
    // A fixed range of 0 to 200 puts 100 halfway up, at 0.4. An entry that is not a number becomes
    // 0 and counts towards the automatic range, so { 1, "x", 3 } spans 0 to 3 and its first node
    // rises a third of the way, to about 0.467.
    const Case cases[] = {
        {"Nodes = { 7 }", {0.0f, 0.0f}, {0.6f, 0.6f}},  // one node keeps the two zero nodes
        {"Nodes = { 5, 5, 5 }", {5, 5, 5}, {0.6f, 0.6f, 0.6f}},  // equal nodes sit on the area's bottom
        {"Nodes = { 0, 100 }, RangeAuto = false, Range = { 0, 200 }", {0, 100}, {0.6f, 0.4f}},
        {"Nodes = { 1, \"x\", 3 }", {1, 0, 3}, {0.2f + 0.4f * 2.0f / 3.0f, 0.6f, 0.2f}},
    };
    for (const Case& c : cases) {
        UIGraph* graph = LoadGraph(std::string(kPlace) + c.keys);
        ASSERT_NE(graph, nullptr) << c.keys;
        EXPECT_EQ(graph->GetNodes(), c.nodes) << c.keys;
        graph->StartRise();
        TickUntilSettled(*graph);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(graph->GetNodeHeights().size(), c.risenHeights.size()) << c.keys;
        for (size_t i = 0; i < c.risenHeights.size(); ++i)
            EXPECT_NEAR(graph->GetNodeHeights()[i], c.risenHeights[i], 1e-5f) << c.keys << " node " << i;
    }
}

TEST_F(GraphTest, DeepBaselineLeavesNoGraphToDraw) {
    // 0.6 high, less 0.3 for the baseline: 0.3 left, which is not more than the 0.3 again.
    UIGraph* graph = LoadGraph(R"(Pos = { 0, 0 }, Size = { 0.5, 0.6 }, ZeroHeight = 0.3, Nodes = { 1, 2 },
        GraphFillImage = "pics/fill.png", GraphPointImage = "pics/dot.png")");
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->IsLayoutValid());
    // No rise is needed here: a graph with a valid layout draws its fill and dots even while
    // dropped, so the empty lists come from the layout alone.
    DrawPanels();
    EXPECT_TRUE(DrawsOf("pics/fill.png").empty());
    EXPECT_TRUE(DrawsOf("pics/dot.png").empty());
    EXPECT_TRUE(graph->Render(false)) << "nothing to draw still counts as drawn";
}

// The dot count follows the longer side of a pair's pixel box plus 2, not the slanted length. It
// is therefore 202 for a flat pair and also for one 200 across and 200 down, whose line is about
// 283 long.
TEST_F(GraphTest, DrawingIsMadeOfFillColumnsLevelsDotsAndMarks) {
    // Area 400 x 200 pixels from (100, 100); nodes every 200 pixels.
    UIGraph* graph = LoadGraph(R"(Pos = { 0.1, 0.2 }, Size = { 0.4, 0.4 }, Nodes = { 0, 100, 50 },
        GraphFillImage = "pics/fill.png", GraphFillColor = { 1, 0, 0, 1 },
        GraphColumnImage = "pics/column.png", GraphColumnEvery = 1, GraphColumnWidth = 0.004,
        GraphLevelImage = "pics/level.png", GraphMarkImage = "pics/mark.png",
        GraphPointImage = "pics/dot.png")");
    ASSERT_NE(graph, nullptr);
    graph->AddLevel({50.0f, 0.0f, {1, 1, 1, 1}, false});
    graph->AddMark({1, {1, 1, 1, 1}, false});
    // The nodes are numbered 0 to 2, so this mark has nowhere to sit.
    graph->AddMark({7, {1, 1, 1, 1}, false});

    DrawPanels();
    EXPECT_EQ(DrawsOf("pics/fill.png").size(), 2u) << "one fill quad per pair of nodes";
    EXPECT_TRUE(DrawsOf("pics/column.png").empty()) << "no columns, levels or marks before the rise";
    EXPECT_TRUE(DrawsOf("pics/level.png").empty());
    // Flat on the baseline: 200 pixels across, so 202 dots per pair.
    EXPECT_EQ(DrawsOf("pics/dot.png").size(), 2u * 202u);

    graph->StartRise();
    TickUntilSettled(*graph);
    DrawPanels();
    const auto fills = DrawsOf("pics/fill.png");
    ASSERT_EQ(fills.size(), 2u);
    // The first pair rises from the bottom (y 300) to the top (y 100): its left edge is 0
    // high, its right edge the whole area; the area height is the reference.
    const graphics::Vertex2D& fillTopLeft = fills[0]->vertices[1];
    const graphics::Vertex2D& fillTopRight = fills[0]->vertices[2];
    // Drawn positions lie half a pixel before the area's edges, so 300 becomes 299.5 and 100
    // becomes 99.5.
    EXPECT_NEAR(fillTopLeft.y, 299.5f, 0.01f);
    EXPECT_NEAR(fillTopRight.y, 99.5f, 0.01f);
    // For the fill, rhw carries the edge's height as a share of the area height: 0 / 200 on the
    // left and 200 / 200 on the right.
    EXPECT_NEAR(fillTopLeft.rhw, 0.0f, 1e-5f);
    EXPECT_NEAR(fillTopRight.rhw, 1.0f, 1e-5f);
    // The key lists red, green, blue, alpha, while the packed colour has alpha in its top byte.
    EXPECT_EQ(fillTopLeft.colour, 0xFFFF0000u);
    EXPECT_EQ(DrawsOf("pics/column.png").size(), 3u) << "every node with GraphColumnEvery 1";
    const auto levels = DrawsOf("pics/level.png");
    ASSERT_EQ(levels.size(), 1u);
    // In the automatic range 0 to 100, the level lies at 300 - 0.5 * 200 = 200, less the half
    // pixel.
    EXPECT_NEAR(levels[0]->vertices[1].y, 199.5f, 0.01f) << "the level at 50 lies halfway";
    EXPECT_EQ(DrawsOf("pics/mark.png").size(), 1u) << "a mark at a missing node is skipped";
    // 200 pixels across and 200 down, then 200 across and 100 down.
    EXPECT_EQ(DrawsOf("pics/dot.png").size(), 202u + 202u);
}

TEST_F(GraphTest, SavedKeysLoadBackToTheSameGraph) {
    UIGraph* graph = LoadGraph(R"(Pos = { 0.1, 0.2 }, Size = { 0.4, 0.4 }, HeightSpeed = 2, HeightAxeleration = 3,
        TLOffset = { 0.01, 0.02 }, BROffset = { 0.03, 0.04 }, Nodes = { 1, 2.5, 4 }, ZeroHeight = 0.05,
        GraphFillImage = "pics/fill.png", GraphFillColor = { 1, 0.5, 0, 1 }, GraphFillAdditive = true,
        GraphPointImage = "pics/dot.png", GraphPointSize = { 0.01, 0.02 }, GraphColumnImage = "pics/column.png",
        GraphColumnWidth = 0.003, GraphColumnEvery = 2, GraphColumnAdditive = true,
        RangeAuto = false, Range = { 0, 10 }, GraphLevelImage = "pics/level.png")");
    ASSERT_NE(graph, nullptr);
    const std::string saved = widgettest::SavedPanelText(*graph);
    // Flags are written as 1 or 0 even when loaded as true, and one that the keys never set,
    // GraphPointAdditive, is written too.
    for (const char* key : {"HeightAxeleration = 3.000000", "GraphFillAdditive = 1", "GraphColumnEvery = 2",
                            "GraphPointAdditive = 0", "GraphFillColor = { 1.000000, 0.500000, 0.000000, 1.000000 }",
                            "2.500000,"})
        EXPECT_NE(saved.find(key), std::string::npos) << key << "\n" << saved;
    // These settings do not survive a save. The reloaded graph may therefore rise to other heights
    // than this one with its fixed range of 0 to 10, which is why nodes and text are compared
    // below and heights are not.
    for (const char* key : {"RangeAuto", "Range =", "GraphLevelImage", "GraphMarkSize"})
        EXPECT_EQ(saved.find(key), std::string::npos) << key << " is not written";

    // The saved graph is loaded as a panel in its own right, with no parent around it.
    WriteFile("ui/saved.ui", saved);
    ui::UIWidget* again = Manager().AddPanel("ui/saved.ui");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetKind(), ui::kKindGraph);
    // Saving the reloaded graph must give the identical text, so repeated saves do not drift.
    EXPECT_EQ(widgettest::SavedPanelText(*again), saved);
    EXPECT_EQ(static_cast<UIGraph*>(again)->GetNodes(), graph->GetNodes());

    std::unique_ptr<ui::UIWidget> clone(graph->Clone());
    ASSERT_NE(dynamic_cast<UIGraph*>(clone.get()), nullptr);
    const std::string cloned = widgettest::SavedPanelText(*clone);
    // Only the text from HeightSpeed onwards is compared, so a difference in what is written
    // before it does not matter. If the key were absent, substr would throw and the test would
    // fail.
    EXPECT_EQ(cloned.substr(cloned.find("HeightSpeed")), saved.substr(saved.find("HeightSpeed")));
}

// Each key the graph writes of its own through SaveCustom, a reload of the written text and
// a clone.
TEST_F(GraphTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // The range and level image keys are left out because a save does not write them.
    const fieldtest::Keys keys = {
        {"HeightSpeed", "2"},
        {"HeightAxeleration", "3"},
        {"TLOffset", "{ 0.01, 0.02 }"},
        {"BROffset", "{ 0.03, 0.04 }"},
        {"Nodes", "{ 10, 20, 30 }"},
        {"ZeroHeight", "0.1"},
        {"GraphFillImage", "\"pics/fill.png\""},
        {"GraphFillColor", "{ 1, 0, 0, 1 }"},
        {"GraphFillAdditive", "true"},
        {"GraphPointImage", "\"pics/dot.png\""},
        {"GraphPointColor", "{ 0, 1, 0, 1 }"},
        {"GraphPointAdditive", "true"},
        {"GraphPointSize", "{ 0.02, 0.03 }"},
        {"GraphColumnImage", "\"pics/column.png\""},
        {"GraphColumnColor", "{ 0, 0, 1, 1 }"},
        {"GraphColumnWidth", "0.05"},
        {"GraphColumnEvery", "2"},
        {"GraphColumnAdditive", "true"},
    };
    fieldtest::ExpectKindFieldsRoundTrip(keys, [this](const std::string& entry) { return LoadGraph(entry); });
}

}  // namespace
