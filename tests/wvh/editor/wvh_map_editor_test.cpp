// The world-map editor on the map of the map tests (four level nodes in a row at y = 0.5,
// x = 0.2 to 0.8, zoom 1): F1 opens and closes it, key 1 takes the waypoint brush, clicks
// append, insert (Ctrl or Shift) and remove nodes, and F9 writes the map file.

#include "wvh/editor/wvh_map_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/editor/editor_snapshots.h"
#include "engine/ui/input/keyboard.h"
#include "engine/text/localization/game_script.h"
#include "tests/wvh/editor/scripted_dialog.h"
#include "tests/wvh/ui/map/map_fixture.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace maptest {
namespace {

class MapEditorTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        wvh::WVHMapEditor::Install();
        editor::EditorSnapshots::Instance().SetFolder(Folder().Path());
        editor::EditorSnapshots::Instance().DropHistory();
        input::Keyboard::GetInstance().Reset();
        Map().developer = true;
        Map().cheats = true;
        lang::GameScript::Instance().SetLevelDialogHooks(&m_dialog);
    }
    void TearDown() override {
        lang::GameScript::Instance().SetLevelDialogHooks(nullptr);
        input::Keyboard::GetInstance().Reset();
        wvh::WVHMap::SetEditorMaker(nullptr);
        MapTest::TearDown();
    }

    // The editor opened with F1 and the waypoint brush taken with key 1.
    wvh::WVHMapEditor* OpenWithBrush() {
        Map().OnKeyDown(wvh::WVHMap::kKeyMapEditor);
        Map().OnKeyDown(wvh::WVHMapEditor::kKeyWaypointBrush);
        return static_cast<wvh::WVHMapEditor*>(Editor());
    }
    wvh::WVHMapEditorBase* Editor() { return Map().GetEditor(); }

    // A click at the map point (zoom 1, no scroll: screen = map), the key held during it.
    void ClickAt(float x, float y, uint32_t heldKey = 0) {
        if (heldKey) input::Keyboard::GetInstance().OnKeyDown(heldKey);
        Map().OnMouseMove(math::Vec2(x, y), math::Vec2(x, y));
        Press(x, y);
        Release(x, y);
        if (heldKey) input::Keyboard::GetInstance().OnKeyUp(heldKey);
    }
    void RightClickAt(float x, float y) {
        input::MouseButtonState right;
        right.button = input::kMouseRight;
        Map().OnMouseMove(math::Vec2(x, y), math::Vec2(x, y));
        Map().OnMouseDown(right, math::Vec2(x, y));
        Map().OnMouseUp(right, math::Vec2(x, y));
    }
    // The nodes' x positions (rounded to hundredths) and ids in list order.
    std::vector<std::string> Nodes() {
        std::vector<std::string> nodes;
        for (const wvh::WVHMapWaypoint* node : Map().GetWaypoints()) {
            nodes.push_back(std::to_string(static_cast<int>(node->GetPos().x * 100.0f + 0.5f)) + ":" +
                            std::to_string(node->GetID()));
        }
        return nodes;
    }

    wvheditortest::ScriptedDialog m_dialog;
};

TEST_F(MapEditorTest, F1OpensTheEditorWithItsFirstSnapshotAndClosesIt) {
    ASSERT_EQ(Map().GetWaypoints().Count(), 4u);
    Map().OnKeyDown(wvh::WVHMap::kKeyMapEditor);
    ASSERT_TRUE(Map().IsEditorOpen());
    EXPECT_TRUE(std::filesystem::exists(Folder().File("autosave/auto_000")));
    auto* editor = static_cast<wvh::WVHMapEditor*>(Editor());
    EXPECT_EQ(editor->GetHelpText(), wvh::WVHMapEditor::kHelp);
    EXPECT_EQ(std::string(wvh::WVHMapEditor::kHelp).size(), 53u);
    Map().OnKeyDown(wvh::WVHMapEditor::kKeyWaypointBrush);
    ASSERT_TRUE(editor->HasBrush());
    EXPECT_EQ(editor->GetBrush()->GetName(), "WVHWaypointBrush");
    EXPECT_EQ(editor->GetBrush()->GetHelpText().size(), 111u);
    Map().OnKeyDown(wvh::WVHMap::kKeyMapEditor);
    EXPECT_FALSE(Map().IsEditorOpen());
}

TEST_F(MapEditorTest, ClickAppendsCtrlOrShiftClickInsertsIntoTheNearestSegment) {
    ASSERT_NE(OpenWithBrush(), nullptr);
    ClickAt(0.9f, 0.6f);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1", "40:2", "60:3", "80:4", "90:5"}));

    // Near the middle of the second segment (0.4 - 0.6): inserted after its first node.
    ClickAt(0.5f, 0.52f, editor::EditorMain::kKeyCtrl);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1", "40:2", "50:3", "60:4", "80:5", "90:6"}));
    // Shift does the same.
    ClickAt(0.25f, 0.45f, editor::EditorMain::kKeyShift);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1", "25:2", "40:3", "50:4", "60:5", "80:6", "90:7"}));
}

TEST_F(MapEditorTest, RightClickRemovesTheNodeAndRenumbersTheRest) {
    ASSERT_NE(OpenWithBrush(), nullptr);
    RightClickAt(0.4f, 0.5f);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1", "60:2", "80:3"}));
    RightClickAt(0.5f, 0.2f);
    EXPECT_EQ(Nodes().size(), 3u) << "a right click on no node changes nothing";
}

TEST_F(MapEditorTest, InsertWithFewerThanTwoNodesAddsNothing) {
    ASSERT_NE(OpenWithBrush(), nullptr);
    for (int i = 0; i < 3; ++i) RightClickAt(0.4f + 0.2f * static_cast<float>(i), 0.5f);
    ASSERT_EQ(Nodes(), (std::vector<std::string>{"20:1"}));
    ClickAt(0.3f, 0.5f, editor::EditorMain::kKeyCtrl);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1"}));
}

TEST_F(MapEditorTest, F9WritesTheMapFileAndF10ReadsItBack) {
    ASSERT_NE(OpenWithBrush(), nullptr);
    ClickAt(0.9f, 0.6f);
    m_dialog.answer = Folder().File("map/edited.lua");
    Map().OnKeyDown(editor::EditorMain::kKeyF9);
    EXPECT_FALSE(Editor()->HasBrush());
    Map().OnKeyDown(wvh::WVHMapEditor::kKeyWaypointBrush);
    RightClickAt(0.2f, 0.5f);
    ASSERT_EQ(Nodes().size(), 4u);

    Map().OnKeyDown(editor::EditorMain::kKeyF10);
    EXPECT_EQ(m_dialog.titles, (std::vector<std::string>{"Save level File", "Load level File"}));
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"20:1", "40:2", "60:3", "80:4", "90:5"}));
}

}  // namespace
}  // namespace maptest
