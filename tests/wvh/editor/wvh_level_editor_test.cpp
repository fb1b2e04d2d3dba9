// The level editor on a real level (a 10 x 8 shop with a prop the stage holds back, and a
// waypoint file): F1 opens it in developer mode with the whole level file loaded, its help and
// brush keys, the right click without a brush, tile painting, the waypoint brush's numbers,
// kinds and pick-up, and the level, waypoint and prop-difference files through the dialogs,
// read back into an equal level.

#include "wvh/editor/wvh_level_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/ui_selection.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/level_dialog_hooks.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/actor_records.h"
#include "tests/wvh/editor/scripted_dialog.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/editor/wvh_tile_brush.h"
#include "wvh/editor/wvh_waypoint_brush.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj.h"

namespace {

// The source level for most tests. The stage record in SetUp names "crate" in HideProps, so in
// play only the counter is present. Tile 3,2 has a kind from the start, which lets a test see that
// a click left it alone.
const char* const kLevel = R"(
WVH = {
    Config = { Width = 10, Height = 8 },
    Tiles = { { x = 0, y = 0, Data = "Closed" }, { x = 3, y = 2, Data = "floor" } },
    Objs = {
        { Type = "PROP", Data = "counter", x = 4, y = 3 },
        { Type = "PROP", Data = "crate", x = 6, y = 2 },
    },
}
)";

// The entries carry no numbers: a waypoint's number follows from its place in its list, so "basic"
// loads as 0 and 1 and "queue_spot" starts again at 0.
const char* const kWaypoints = R"(
WVH = {
    basic = { { x = 1, y = 2 }, { x = 2, y = 2 } },
    queue_spot = { { x = 5, y = 6 } },
}
)";

// A level in developer mode with the test's stage record.
class EditedLevel : public wvh::WVHLevel {
public:
    // The editor goes first, while the level's objects still exist. Emptying the lists in this
    // destructor lets the objects go while the level is still an EditedLevel, with its overrides
    // and its mouse member in place.
    ~EditedLevel() override {
        m_Editor.reset();
        m_Objects.Clear();
        m_HiddenObjects.Clear();
    }
    // The level keeps a pointer to a record of the stage table and does not own it, so the table
    // must not be reloaded while the level is in use.
    void SetStageRecord(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    bool IsDeveloperMode() const override { return true; }
    // The pointer as the test places it (the window layer's mouse needs a device).
    math::Vec2 GetMousePosition() const override { return mouse; }
    // MoveTo changes this together with sending the move event, so a level that asks for the
    // position and one that takes it from the event see the same point.
    math::Vec2 mouse{0.0f, 0.0f};
};

using wvheditortest::ScriptedDialog;

class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size and the sprite switch are shared by the whole process, so the old values
        // are kept for TearDown to put back.
        m_previousScreen = math::GetScreenMetrics();
        math::SetScreenSize(1366.0f, 768.0f);
        m_previousDefer = ui::UISprite::s_DeferImageLoad;
        ui::UISprite::s_DeferImageLoad = true;
        // The state table is loaded before the props, as every prop record below names 'idle' as
        // its state.
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropStateData>("PropStates = { { Name = 'idle' } }"));
        // Only "table" and "takeout" have an ActiveLogic. These two values decide which props head
        // a group when T is pressed, and in which order the groups come.
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>(
            "Props = { { Name = 'counter', States = 'idle' }, { Name = 'crate', States = 'idle' },"
            " { Name = 'table', States = 'idle', ActiveLogic = 'table' },"
            " { Name = 'takeout', States = 'idle', ActiveLogic = 'table_takeout' }, { Name = 'chair', States = 'idle' "
            "} }"));
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>(
            "Tiles = { { Name = 'floor' }, { Name = 'carpet' }, { Name = 'Closed', WalkCost = 0 } }"));
        // The files are written before the stage table because the stage record has their full
        // paths spliced into its text.
        m_levelFile = m_folder.Write("level/shop.lua", kLevel);
        m_waypointFile = m_folder.Write("level/shop_wp.lua", kWaypoints);
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHStagesData>("Stages = { { Name = 'shop', LevelFile = '" +
                                                                      m_levelFile + "', WaypointsFile = '" +
                                                                      m_waypointFile + "', HideProps = 'crate' } }"));
        m_stage = wvh::WVHStagesData::Instance().FindByName("shop");
        ASSERT_NE(m_stage, nullptr);
        // The snapshots are a singleton: they are pointed at this test's temporary folder, and the
        // history an earlier test left is dropped.
        editor::EditorSnapshots::Instance().SetFolder(m_folder.Path());
        editor::EditorSnapshots::Instance().DropHistory();
        // Clears keys that an earlier test left held; a held Ctrl would turn a waypoint press into
        // a pick-up.
        input::Keyboard::GetInstance().Reset();
        // The hooks are a plain pointer to a member of this fixture, so TearDown has to take it
        // back before the fixture ends.
        lang::GameScript::Instance().SetLevelDialogHooks(&m_dialog);
        // Gives the level class the maker that F1 uses to create the editor; TearDown removes it
        // again.
        wvh::WVHLevelEditor::Install();
        m_level = std::make_unique<EditedLevel>();
        // The stage has to be known before Load, which leaves out the props it hides.
        m_level->SetStageRecord(m_stage);
        ASSERT_TRUE(m_level->Load(m_levelFile, m_waypointFile, false, false));
    }
    // The level goes first, while the editor maker, the dialog hooks and the screen settings it
    // was built under are still in place. GoogleTest calls this even after a failed assertion in
    // SetUp, when m_level may still be null; resetting it is then harmless.
    void TearDown() override {
        m_level.reset();
        wvh::WVHLevel::SetEditorMaker(nullptr);
        lang::GameScript::Instance().SetLevelDialogHooks(nullptr);
        input::Keyboard::GetInstance().Reset();
        ui::UISprite::s_DeferImageLoad = m_previousDefer;
        math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
    }

    // Sends the press to the level, as the game would, and leaves the Keyboard singleton
    // untouched. A test that needs a key to count as held must tell the Keyboard itself.
    void Key(uint32_t key) { m_level->OnKeyDown(input::KeyState{key, true, true, 0.0f}); }
    // Null both when no editor is open and when the open one is of another class.
    wvh::WVHLevelEditor* Editor() { return dynamic_cast<wvh::WVHLevelEditor*>(m_level->GetEditor()); }
    wvh::WVHLevelEditor* Open() {
        // 112 is the key code of F1. The key toggles, so calling this with the editor already open
        // would close it.
        Key(112);
        return Editor();
    }
    // The screen point at the centre of the tile (camera at the origin, zoom 1).
    math::Vec2 TileCentre(int32_t column, int32_t row) const {
        return m_level->GetTileOrigin(column, row) +
               math::Vec2(m_level->GetTileWidth(), m_level->GetTileHeight()) * 0.5f;
    }
    void MoveTo(const math::Vec2& point) {
        // The old position has to be read before it is overwritten, as the event carries both
        // points.
        const math::Vec2 previous = m_level->mouse;
        m_level->mouse = point;
        m_level->OnMouseMove(previous, point);
    }
    // Moves the pointer to the tile before the button goes down, so the level already has the
    // right tile under the mouse when the press arrives.
    void Press(int32_t column, int32_t row, uint32_t button = input::kMouseLeft) {
        MoveTo(TileCentre(column, row));
        input::MouseButtonState state;
        state.button = button;
        m_level->OnMouseDown(state, TileCentre(column, row));
    }
    // Moves first as well, so a Press on one tile followed by a Release on another acts as a drag.
    void Release(int32_t column, int32_t row, uint32_t button = input::kMouseLeft) {
        MoveTo(TileCentre(column, row));
        input::MouseButtonState state;
        state.button = button;
        m_level->OnMouseUp(state, TileCentre(column, row));
    }
    void Click(int32_t column, int32_t row, uint32_t button = input::kMouseLeft) {
        Press(column, row, button);
        Release(column, row, button);
    }
    // "column,row:number" of every waypoint of the list, in list order.
    std::vector<std::string> Waypoints(wvh::WVHLevel& level, const std::string& kind) {
        // The level is a parameter so that a reloaded level can be compared with the edited one. A
        // waypoint at column 2, row 5 with number 1 gives "2,5:1".
        std::vector<std::string> found;
        for (const auto& waypoint : level.GetWaypoints(kind))
            found.push_back(std::to_string(waypoint->GetTileX()) + "," + std::to_string(waypoint->GetTileY()) + ":" +
                            std::to_string(waypoint->GetNumber()));
        return found;
    }
    std::string TileKind(wvh::WVHLevel& level, int32_t column, int32_t row) {
        wvh::WVHTile* tile = level.GetLevelTile(column, row);
        return tile ? tile->GetType() : "<none>";
    }
    // Looks only at the level's active objects, so a prop the stage holds back counts as 0.
    size_t CountProps(const std::string& name) {
        size_t count = 0;
        for (wvh::WVHObj* object : m_level->GetObjects()) count += object->GetDataName() == name ? 1 : 0;
        return count;
    }

    math::ScreenMetrics m_previousScreen;
    bool m_previousDefer = false;
    testsupport::TempDir m_folder;
    std::string m_levelFile;
    std::string m_waypointFile;
    // Belongs to the stage table; null until SetUp has found the record.
    const wvh::WVHStagesInfo* m_stage = nullptr;
    ScriptedDialog m_dialog;
    // Declared last and so destroyed first, before the dialog and the folder it works with.
    std::unique_ptr<EditedLevel> m_level;
};

TEST_F(LevelEditorTest, F1OpensTheEditorOnTheWholeLevelFileWithItsHelpAndBrushes) {
    ASSERT_EQ(CountProps("crate"), 0u) << "in play the stage holds the crate back";
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    // Opening the editor loads the level file anew without the stage's HideProps, so a save from
    // the editor does not lose the hidden props.
    EXPECT_EQ(CountProps("crate"), 1u) << "under the editor every object of the file loads";
    // The waypoints survive that reload and keep the numbers from their order in the file.
    EXPECT_EQ(Waypoints(*m_level, "basic"), (std::vector<std::string>{"1,2:0", "2,2:1"}));
    // Pins the length of the help text, so any edit that makes it longer or shorter must change
    // this number too.
    EXPECT_EQ(std::string(wvh::WVHLevelEditor::kHelp).size(), 506u);
    EXPECT_EQ(editor->GetHelpText(), wvh::WVHLevelEditor::kHelp);
    EXPECT_FALSE(editor->FiltersLevelObjects());

    // A right click without a brush is consumed and changes nothing.
    EXPECT_TRUE(editor->editor::EditorMain::OnMouseUp(editor::EditorMain::kRightButton, TileCentre(3, 2)));
    EXPECT_EQ(TileKind(*m_level, 3, 2), "floor");

    Key(wvh::WVHLevelEditor::kKeyTileBrush);
    ASSERT_NE(editor->GetBrush(), nullptr);
    EXPECT_EQ(editor->GetBrush()->GetName(), "WVHTileBrush");
    // Pressed while the tile brush is still active: a brush key replaces the current brush without
    // Space in between.
    Key(wvh::WVHLevelEditor::kKeyWaypointBrush);
    ASSERT_NE(editor->GetBrush(), nullptr);
    EXPECT_EQ(editor->GetBrush()->GetName(), "WVHWaypointBrushWP");
    EXPECT_EQ(editor->GetBrush()->GetHelpText(), wvh::WVHWaypointBrush::kHelp);
    Key(editor::EditorMain::kKeySpace);
    EXPECT_EQ(editor->GetBrush(), nullptr);

    // J and K hide the decorations and the props from the level's drawing.
    Key(wvh::WVHLevelEditor::kKeyJ);
    Key(wvh::WVHLevelEditor::kKeyK);
    EXPECT_TRUE(editor->HidesOtherObjects());
    EXPECT_TRUE(editor->HidesProps());

    // The second F1 closes the editor and the level drops it at once, without waiting for a tick.
    Key(112);
    EXPECT_EQ(m_level->GetEditor(), nullptr);
}

TEST_F(LevelEditorTest, WithoutAnEditorF1LeavesTheLevelAsItIs) {
    // Takes back the maker installed in SetUp, which leaves F1 with nothing to create.
    wvh::WVHLevel::SetEditorMaker(nullptr);
    Key(112);
    EXPECT_EQ(m_level->GetEditor(), nullptr);
    // The counter is still there once, so F1 did not clear or reload the level before finding that
    // there is no editor.
    EXPECT_EQ(CountProps("counter"), 1u);
}

TEST_F(LevelEditorTest, TileBrushPaintsEveryTilePassedAndRightClickClearsOne) {
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    Key(wvh::WVHLevelEditor::kKeyTileBrush);
    ASSERT_NE(editor->GetPicker(), nullptr) << "the tile picker opens with the brush";
    auto* brush = dynamic_cast<wvh::WVHTileBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    // Picks the kind by calling the brush directly, the way the picker reports a choice, so no
    // panel row has to be clicked.
    brush->OnPickerSelect("carpet");
    Key(editor::EditorMain::kKeyV);  // the picker's panel hides; the picker goes on the next tick
    m_level->Tick(0.0f);
    // The chosen kind belongs to the brush and stays after the picker has gone.
    EXPECT_EQ(brush->GetKind(), "carpet");

    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    // The press paints column 1, and each held event in the loop paints the tile the pointer has
    // reached, so columns 2 to 4 need no press of their own.
    Press(1, 4);
    for (int32_t column = 2; column <= 4; ++column) {
        MoveTo(TileCentre(column, 4));
        m_level->OnMouseHeld(left, TileCentre(column, 4));
    }
    Release(4, 4);
    for (int32_t column = 1; column <= 4; ++column) EXPECT_EQ(TileKind(*m_level, column, 4), "carpet") << column;
    // The tile just past the end of the stroke keeps its empty kind.
    EXPECT_EQ(TileKind(*m_level, 5, 4), "");

    Click(2, 4, input::kMouseRight);
    EXPECT_EQ(TileKind(*m_level, 2, 4), "");
    EXPECT_EQ(TileKind(*m_level, 3, 4), "carpet");
}

TEST_F(LevelEditorTest, TileBrushWithoutTileKindsEndsOnTheNextTick) {
    // Replaces the tile table from SetUp with an empty one before the brush is opened.
    ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>("Tiles = { }"));
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    Key(wvh::WVHLevelEditor::kKeyTileBrush);
    // The brush does exist after the key press, but with no kinds to offer it opens no picker. It
    // leaves on the next tick, so code that runs in between still finds a brush.
    ASSERT_NE(editor->GetBrush(), nullptr);
    EXPECT_EQ(editor->GetPicker(), nullptr);
    m_level->Tick(0.0f);
    EXPECT_EQ(editor->GetBrush(), nullptr);
}

TEST_F(LevelEditorTest, WaypointBrushFillsTheLowestFreeNumberWrapsKindsAndMovesWithCtrl) {
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    // Removes the two "basic" waypoints of the file, so the numbering below starts at 0.
    m_level->ClearWaypoints();
    Key(wvh::WVHLevelEditor::kKeyWaypointBrush);
    auto* brush = dynamic_cast<wvh::WVHWaypointBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetTypeName(), "basic");

    for (int32_t column = 1; column <= 4; ++column) Click(column, 1);
    Click(1, 1);  // a tile with a waypoint gets no second one
    EXPECT_EQ(Waypoints(*m_level, "basic"), (std::vector<std::string>{"1,1:0", "2,1:1", "3,1:2", "4,1:3"}));
    // Removing a waypoint does not renumber the others: a gap stays at 2.
    Click(3, 1, input::kMouseRight);  // ids 0, 1, 3 are left
    EXPECT_EQ(Waypoints(*m_level, "basic"), (std::vector<std::string>{"1,1:0", "2,1:1", "4,1:3"}));
    Click(6, 6);
    // The new waypoint takes the free number 2 but goes to the end of the list, after number 3.
    // List order and number order therefore need not agree.
    EXPECT_EQ(Waypoints(*m_level, "basic").back(), "6,6:2");

    // Up steps through the four kinds and wraps; Down goes back round.
    const char* const upwards[] = {"queue_spot", "exits", "cutscene", "basic"};
    for (const char* kind : upwards) {
        Key(editor::EditorMain::kKeyUp);
        EXPECT_EQ(brush->GetTypeName(), kind);
    }
    // The fourth Up came back to index 0, so Down wraps to the last kind, index 3, "cutscene".
    Key(editor::EditorMain::kKeyDown);
    EXPECT_EQ(brush->GetTypeIndex(), 3);
    // Numbers are counted separately for each kind: this one gets 0 although "basic" already uses
    // 0 to 3.
    Click(7, 7);
    EXPECT_EQ(Waypoints(*m_level, "cutscene"), std::vector<std::string>{"7,7:0"});

    // Ctrl-press picks a waypoint up; the release puts it down on the free tile under it.
    input::Keyboard::GetInstance().OnKeyDown(editor::EditorMain::kKeyCtrl);
    Press(2, 1);
    // Ctrl matters only at the press: letting it go here does not drop the held waypoint.
    input::Keyboard::GetInstance().OnKeyUp(editor::EditorMain::kKeyCtrl);
    ASSERT_NE(brush->GetHeld(), nullptr);
    Release(2, 5);
    EXPECT_EQ(brush->GetHeld(), nullptr);
    // The moved waypoint keeps its number 1, its place in the list and its kind, even though the
    // brush was set to "cutscene" when it was picked up.
    EXPECT_EQ(Waypoints(*m_level, "basic"), (std::vector<std::string>{"1,1:0", "2,5:1", "4,1:3", "6,6:2"}));
}

TEST_F(LevelEditorTest, FilesGoThroughTheDialogsAndLoadBackIntoAnEqualLevel) {
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    Key(wvh::WVHLevelEditor::kKeyWaypointBrush);
    // The file has "basic" 0 and 1, so this waypoint gets number 2, which the reloaded level must
    // show too.
    Click(8, 7);
    // Changes a tile that the source file does not mention, so the comparison below fails unless
    // the save writes the edited state.
    m_level->GetLevelTile(9, 1)->SetType("carpet");

    const std::string levelOut = m_folder.File("out_shop.lua");
    const std::string waypointOut = m_folder.File("out_shop_wp.lua");
    const std::string diffOut = m_folder.File("out_shop_diff.lua");
    m_dialog.answer = levelOut;
    Key(editor::EditorMain::kKeyF9);
    m_dialog.answer = waypointOut;
    Key(wvh::WVHLevelEditor::kKeyF7);
    // A prop placed after the save is the difference.
    auto added = wvh::WVHObj::CreateFromName("PROP", m_level.get(), "counter");
    ASSERT_NE(added, nullptr);
    // The list takes ownership, and the local pointer is empty from here on.
    m_level->GetObjects().Add(std::move(added));
    m_dialog.answer = diffOut;
    Key(wvh::WVHLevelEditor::kKeyF6);
    EXPECT_EQ(m_dialog.titles,
              (std::vector<std::string>{"Save level File", "Save waypoints File", "Save event prop diff File"}));

    EditedLevel reloaded;
    reloaded.SetStageRecord(m_stage);
    ASSERT_TRUE(reloaded.Load(levelOut, waypointOut, false, false));
    // Goes over all 80 tiles, those without a kind included, so a tile that gained a kind on the
    // way is noticed as well.
    for (int32_t column = 0; column < 10; ++column)
        for (int32_t row = 0; row < 8; ++row)
            ASSERT_EQ(TileKind(reloaded, column, row), TileKind(*m_level, column, row)) << column << "," << row;
    for (const char* kind : {"basic", "queue_spot", "exits", "cutscene"})
        EXPECT_EQ(Waypoints(reloaded, kind), Waypoints(*m_level, kind)) << kind;
    EXPECT_EQ(Waypoints(reloaded, "basic").back(), "8,7:2");
    // Counted in the reloaded level itself, not against the edited one: without an editor the
    // stage holds the crate back, so the two totals differ.
    const size_t before = reloaded.GetObjects().Count();
    ASSERT_TRUE(reloaded.LoadPropDiff(diffOut));
    // Exactly one more object: the difference file holds only the added counter, not the props
    // that were already saved.
    EXPECT_EQ(reloaded.GetObjects().Count(), before + 1);

    // F8 empties the waypoint lists first: a file that does not load leaves none.
    m_dialog.answer = m_folder.File("missing_wp.lua");
    Key(wvh::WVHLevelEditor::kKeyF8);
    for (const char* kind : {"basic", "queue_spot", "exits", "cutscene"})
        EXPECT_TRUE(Waypoints(*m_level, kind).empty());
    m_dialog.answer = waypointOut;
    Key(wvh::WVHLevelEditor::kKeyF8);
    EXPECT_EQ(Waypoints(*m_level, "basic"), Waypoints(reloaded, "basic"));

    // A cancelled dialog, or a path of three characters, does nothing.
    m_dialog.answer = "a.l";
    Key(wvh::WVHLevelEditor::kKeyF8);
    // The lists are still full, whereas the missing file above emptied them. A path this short is
    // thus turned away before the waypoints are cleared.
    EXPECT_EQ(Waypoints(*m_level, "basic"), Waypoints(reloaded, "basic"));
}

TEST_F(LevelEditorTest, TBuildsTheTableGroupsWithoutGroupAAndTheSecondTHidesThem) {
    // The order is deliberately unlike the expected result: GroupC comes before GroupB, and its
    // chair before its take-out table. GroupA has a table and a chair of its own, so its absence
    // is not due to a missing table.
    const std::string tables = m_folder.Write("level/tables.lua", R"(
WVH = {
    Config = { Width = 10, Height = 8 },
    Objs = {
        { Type = "PROP", Data = "chair", Group = "GroupC", x = 8, y = 1 },
        { Type = "PROP", Data = "takeout", Group = "GroupC", x = 7, y = 1 },
        { Type = "PROP", Data = "table", Group = "GroupA", x = 5, y = 5 },
        { Type = "PROP", Data = "chair", Group = "GroupA", x = 6, y = 5 },
        { Type = "PROP", Data = "table", Group = "GroupB", x = 1, y = 1 },
        { Type = "PROP", Data = "chair", Group = "GroupB", x = 2, y = 1 },
        { Type = "PROP", Data = "crate", Group = "GroupB", x = 3, y = 1 },
    },
}
)");
    wvh::WVHLevelEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    // Gives T a brush to drop.
    Key(wvh::WVHLevelEditor::kKeyWaypointBrush);
    // Empties the level before the other file is loaded; the open editor stays and is used again
    // below.
    m_level->Clear();
    ASSERT_TRUE(m_level->Load(tables));

    Key(wvh::WVHLevelEditor::kKeyT);
    EXPECT_EQ(editor->GetBrush(), nullptr) << "T drops the brush";
    EXPECT_TRUE(editor->IsGroupDisplayOn());
    std::vector<std::string> groups;
    for (const wvh::WVHLevelEditor::GroupRecord& record : editor->GetGroups()) {
        std::string line = record.tableName + " (" + record.groupName + "):";
        // The props include the table itself, so its name appears both in front of the brackets
        // and first after the colon.
        for (const wvh::WVHObj* prop : record.props) line += " " + prop->GetDataName();
        groups.push_back(line);
    }
    // Tables before take-out tables; the table first, then its group in the level's order.
    EXPECT_EQ(groups,
              (std::vector<std::string>{"table (GroupB): table chair crate", "takeout (GroupC): takeout chair"}));
    editor->Render(math::Vec2(0.0f, 0.0f), 1.0f);  // draws the groups without complaint

    Key(wvh::WVHLevelEditor::kKeyT);
    // The same key switches the display off again, so T is a toggle like F1.
    EXPECT_FALSE(editor->IsGroupDisplayOn());
}

}  // namespace
