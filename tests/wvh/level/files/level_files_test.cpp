// The level's files on a real level with real objects: the level file (grid, tiles, objects,
// the objects the stage holds back), its writer's exact text, the waypoint file, the
// prop-difference file, temporary scenes, and damaged level files.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/borrowed.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/read_lua.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/actor_records.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_obj.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// The level with a stage record of the test's choosing and its lists in reach.
class TestLevel : public wvh::WVHLevel {
public:
    // The objects go while the level is whole: their destructors call back into it.
    ~TestLevel() override {
        m_Objects.Clear();
        m_HiddenObjects.Clear();
        m_ParkedObjects.Clear();
    }
    // Keeps the pointer and copies nothing, so the record has to stay alive for as long as the
    // level may look at it.
    void SetStageRecord(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    // Gives the real list, not a copy, so a test can renumber waypoints in place. The kind is used
    // directly as an array index and must lie below kKindCount.
    wvh::WVHWPList& Waypoints(int32_t kind) { return m_Waypoints[kind]; }
    // ---- level editor seam ----
    std::unique_ptr<wvh::WVHEditor> CreateEditor() override;
    const ObjectList& EditorProps() const { return m_EditorProps; }
    const TileGrid& LoadedTiles() const { return m_LoadedTiles; }
};

// An editor that does nothing: its presence alone changes how files load.
class IdleEditor : public wvh::WVHEditor {
public:
    using WVHEditor::WVHEditor;
    bool IsActive() const override { return true; }
    void SetBrush(editor::EditorBrush*) override {}
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
};

// Defined down here because it needs IdleEditor complete, while IdleEditor's base in turn works on
// the level.
std::unique_ptr<wvh::WVHEditor> TestLevel::CreateEditor() { return std::make_unique<IdleEditor>(this); }

// A 10 x 8 shop: tiles with a duplicate and entries outside the grid; a prop, a decoration and
// an actor that stay in the scene; a prop the stage hides, a slot prop and a decoration the
// stage hides, all three held back.
const char* const kLevel = R"(
WVH = {
    Config = { Width = 10, Height = 8, BG = "shop_bg.png" },
    Tiles = {
        { x = 0, y = 0, Data = "wall" },
        { x = 3, y = 2, Data = "floor" },
        { x = 10, y = 0, Data = "wall" },
        { x = -1, y = 3, Data = "wall" },
        { x = 2, y = 8, Data = "wall" },
        { x = 3, y = 2, Data = "carpet" },
        { x = 9, y = 7, Data = "wall" },
    },
    Objs = {
        { Group = "front", Type = "PROP", Data = "counter", x = 4, y = 3, YOffset = 0.5, XOffset = -2 },
        { Type = "DECO", Data = "plant", x = 1, y = 1 },
        { Type = "ACTOR", Data = "heroine", x = 5, y = 5 },
        { Type = "PROP", Data = "crate", x = 6, y = 2 },
        { Type = "PROP", Data = "oven", x = 7, y = 2 },
        { Type = "DECO", Data = "poster", x = 2, y = 1 },
    },
}
)";

// Each list's entries carry a Type that the list overrides; a stray number is passed over.
const char* const kWaypoints = R"(
WVH = {
    basic = { { Type = "exits", x = 1, y = 2 }, { Type = "nonsense", x = 3, y = 4 }, { x = 2, y = 2 } },
    queue_spot = { { Type = "basic", x = 5, y = 6 } },
    exits = { 7, { Type = "", x = 8, y = 0 } },
}
)";

// Prepares a small shop for each test: object and tile tables, a stage record naming what to hide,
// and the level and waypoint files in a temporary folder. The tests choose when to load, so SetUp
// leaves the level without a grid or objects.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size and the deferral flag are global, so the old values are kept for
        // TearDown to put back.
        previousScreen = math::GetScreenMetrics();
        math::SetScreenSize(1366.0f, 768.0f);
        previousDefer = ui::UISprite::s_DeferImageLoad;
        // The fixture names images that do not exist on disk; with loading deferred, sprites keep
        // their names without opening the files.
        ui::UISprite::s_DeferImageLoad = true;
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropStateData>("PropStates = { { Name = 'idle' } }"));
        // The oven's Slot is what gets it held back, since the stage's HideProps names the crate
        // alone.
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>(
            "Props = { { Name = 'counter', States = 'idle' }, { Name = 'crate', States = 'idle' },"
            " { Name = 'oven', States = 'idle', Slot = 1 } }"));
        ASSERT_TRUE(
            testsupport::LoadTableRecords<wvh::WVHDecoData>("Decos = { { Name = 'plant' }, { Name = 'poster' } }"));
        ASSERT_TRUE(testsupport::LoadActorRecords("Actors = { { Name = 'heroine' } }"));
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>(
            "Tiles = { { Name = 'wall', WalkCost = 0 }, { Name = 'floor' }, { Name = 'carpet' } }"));
        // The waypoint file is written first because its full path goes into the stage record
        // below. Load with a single argument finds the waypoints through that record.
        waypointFile = folder.Write("level/shop_wp.lua", kWaypoints);
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHStagesData>(
            "Stages = { { Name = 'shop', LevelFile = 'level/shop.lua', WaypointsFile = '" + waypointFile +
            "', HideProps = 'crate', HideDecos = 'poster' } }"));
        stage = wvh::WVHStagesData::Instance().FindByName("shop");
        ASSERT_NE(stage, nullptr);
        level.SetStageRecord(stage);
        levelFile = folder.Write("level/shop.lua", kLevel);
    }
    void TearDown() override {
        ui::UISprite::s_DeferImageLoad = previousDefer;
        math::SetScreenSize(previousScreen.width, previousScreen.height);
    }

    static std::vector<std::string> Names(const wvh::WVHLevelBase::ObjectList& list) {
        std::vector<std::string> names;
        for (const wvh::WVHObj* object : list) names.push_back(object->GetDataName());
        return names;
    }
    // Compares objects by address, so a test can tell that the very same ones came back and not
    // equal copies. The addresses are not followed, so an object that has gone does no harm here.
    static std::vector<const void*> Identities(const wvh::WVHLevelBase::ObjectList& list) {
        return std::vector<const void*>(list.begin(), list.end());
    }
    static std::string Kind(TestLevel& of, int32_t x, int32_t y) {
        const wvh::WVHTile* tile = of.GetLevelTile(x, y);
        return tile ? tile->GetType() : "<none>";
    }
    // How many tiles of the grid have a kind.
    static int32_t CountKinds(TestLevel& of) {
        // Counts tiles whose kind is not empty, so a write that lands on a wrong cell shows up
        // even when the expected cells look right.
        int32_t count = 0;
        for (int32_t y = 0; y < of.GetHeight(); ++y)
            for (int32_t x = 0; x < of.GetWidth(); ++x) count += Kind(of, x, y).empty() ? 0 : 1;
        return count;
    }

    // Members go in reverse order, so the level and its objects are destroyed before the folder
    // holding their files.
    TempDir folder;
    TestLevel level;
    const wvh::WVHStagesInfo* stage = nullptr;
    std::string levelFile;
    std::string waypointFile;
    math::ScreenMetrics previousScreen;
    bool previousDefer = false;
};

TEST_F(LevelFilesTest, LoadBuildsTheGridAndHoldsBackWhatTheStageHides) {
    // Given the file alone, the level takes the waypoints from the stage record and applies the
    // stage's hiding rules.
    ASSERT_TRUE(level.Load(levelFile));
    EXPECT_EQ(level.GetWidth(), 10);
    EXPECT_EQ(level.GetHeight(), 8);
    EXPECT_EQ(level.GetBackground().GetImageName(), "shop_bg.png");
    // Every cell is a tile of its own column and row.
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const wvh::WVHTile* tile = level.GetLevelTile(x, y);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->GetColumn(), x);
            EXPECT_EQ(tile->GetRow(), y);
        }
    }
    // Of the seven tile entries three lie outside 10 x 8, at x = 10, x = -1 and y = 8. The other
    // four fall on three cells, because 3,2 appears twice, first as floor and then as carpet.
    EXPECT_EQ(Kind(level, 0, 0), "wall");
    EXPECT_EQ(Kind(level, 3, 2), "carpet");  // the later of two entries
    EXPECT_EQ(Kind(level, 9, 7), "wall");
    EXPECT_EQ(CountKinds(level), 3);  // the entries outside the grid touched nothing

    EXPECT_EQ(Names(level.GetObjects()), (std::vector<std::string>{"counter", "plant", "heroine"}));
    // Three different rules lead here: the crate is in HideProps, the oven has a slot, and the
    // poster is in HideDecos. The order is still that of the file.
    EXPECT_EQ(Names(level.GetHiddenObjects()), (std::vector<std::string>{"crate", "oven", "poster"}));
    const wvh::WVHObj* counter = level.GetObjects().At(0);
    EXPECT_EQ(counter->GetTileX(), 4);
    EXPECT_EQ(counter->GetTileY(), 3);
    EXPECT_EQ(dynamic_cast<const wvh::WVHProp*>(counter)->GetGroup().name, "front");
    EXPECT_TRUE(level.GetObjects().At(2)->IsActor());

    // All three basic entries count, even the one typed "nonsense", since the list decides the
    // type. The stray 7 in exits makes no waypoint, which leaves one.
    EXPECT_EQ(level.Waypoints(wvh::WVHWPBase::kBasic).size(), 3u);
    EXPECT_EQ(level.Waypoints(wvh::WVHWPBase::kQueueSpot).size(), 1u);
    EXPECT_EQ(level.Waypoints(wvh::WVHWPBase::kExits).size(), 1u);
    EXPECT_TRUE(level.Waypoints(wvh::WVHWPBase::kCutscene).empty());
}

// Under the editor nothing is held back, the props as loaded are the editor's baseline and
// the grid as loaded is copied; without it neither list nor copy is kept. The play set-up of
// the after-load pass (here: hiding the counter that cutscenes hide) waits for play.
TEST_F(LevelFilesTest, LoadUnderTheEditorKeepsEveryObjectAndTheLoadedBaseline) {
    // Loads the prop table anew with the counter marked to hide during cutscenes. Its visibility
    // then shows whether the play set-up has run.
    ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>(
        "Props = { { Name = 'counter', States = 'idle', HideDuringCutscene = true },"
        " { Name = 'crate', States = 'idle' }, { Name = 'oven', States = 'idle', Slot = 1 } }"));
    // First round, without an editor: the set-up hides the counter, and neither the baseline list
    // nor the tile copy is filled.
    ASSERT_TRUE(level.Load(levelFile, waypointFile, true, false));
    EXPECT_TRUE(level.EditorProps().IsEmpty());
    EXPECT_EQ(level.LoadedTiles().tiles, nullptr);
    EXPECT_FALSE(level.GetObjects().At(0)->IsVisible());

    // The first round's objects are cleared before the second load, because loading adds to the
    // scene and would otherwise leave two of each.
    level.Clear();
    level.OpenEditor();
    ASSERT_NE(level.GetEditor(), nullptr);
    ASSERT_TRUE(level.Load(levelFile, waypointFile, true, false));
    EXPECT_TRUE(level.GetObjects().At(0)->IsVisible());
    EXPECT_EQ(Names(level.GetObjects()),
              (std::vector<std::string>{"counter", "plant", "heroine", "crate", "oven", "poster"}));
    EXPECT_TRUE(level.GetHiddenObjects().IsEmpty());
    EXPECT_EQ(Names(level.EditorProps()), (std::vector<std::string>{"counter", "crate", "oven"}));
    // The baseline refers to the objects in the scene instead of copying them. Its second prop is
    // the crate, which is fourth among all objects because the plant and the heroine come between.
    EXPECT_EQ(level.EditorProps().At(1), level.GetObjects().At(3));  // the scene's own objects
    const auto& copy = level.LoadedTiles();
    ASSERT_NE(copy.tiles, nullptr);
    EXPECT_EQ(copy.width, 10);
    EXPECT_EQ(copy.height, 8);
    // The copy is stored row by row, so the tile at column 3, row 2 of a 10 wide grid sits at
    // index 2 * 10 + 3 = 23. Each copied tile also keeps its own column and row.
    EXPECT_EQ(copy.tiles[2 * 10 + 3].GetType(), "carpet");
    EXPECT_EQ(copy.tiles[2 * 10 + 3].GetColumn(), 3);
    EXPECT_EQ(copy.tiles[2 * 10 + 3].GetRow(), 2);
    // The copy must have storage of its own; if it shared the live tiles, later edits would change
    // the baseline as well.
    EXPECT_NE(&copy.tiles[0], level.GetLevelTile(0, 0));
}

// The writer's text for the fixture once loaded: Config, then every tile in element order,
// then the objects of the scene (the actor and the held-back objects are not written).
std::string ExpectedSave() {
    std::string text = "WVH =\n{\n\tConfig =\n\t{\n\t\tWidth = 10,\n\t\tHeight = 8,\n\t\tBG = \"shop_bg.png\",\n\t},\n";
    text += "\tTiles =\n\t{\n";
    // Rows are the outer loop and columns the inner one, so x changes fastest. All 80 tiles are
    // written, those without a kind with empty Data, which is why the duplicate and outside
    // entries of the source file leave no trace.
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const char* kind = "";
            if ((x == 0 && y == 0) || (x == 9 && y == 7)) kind = "wall";
            if (x == 3 && y == 2) kind = "carpet";
            text += "\t\t{\n\t\t\tx = " + std::to_string(x) + ",\n\t\t\ty = " + std::to_string(y) +
                    ",\n\t\t\tData = \"" + kind + "\",\n\t\t},\n";
        }
    }
    text += "\t},\n";
    // The indentation here consists of real tabs and the comparison is exact, so an editor that
    // turns them into spaces breaks the test. Offsets are written with six decimals even when
    // zero, and the prop has a Group line while the decoration has none.
    text += R"(	Objs =
	{
		{
			Group = "front",
			Type = "PROP",
			Data = "counter",
			x = 4,
			y = 3,
			YOffset = 0.500000,
			XOffset = -2.000000,
		},
		{
			Type = "DECO",
			Data = "plant",
			x = 1,
			y = 1,
			YOffset = 0.000000,
			XOffset = 0.000000,
		},
	},
}
)";
    return text;
}

TEST_F(LevelFilesTest, SaveWritesTheFileInOrderAndReadsBackToTheSameText) {
    ASSERT_TRUE(level.Load(levelFile));
    const std::string first = folder.File("level/first.lua");
    ASSERT_TRUE(level.Save(first));
    const std::string written = TempDir::Read(first);
    EXPECT_EQ(written, ExpectedSave());

    // A second level reads the saved text and writes it again. Equal texts show that nothing the
    // writer puts out is lost or changed by the reader, including the fractional offsets.
    TestLevel again;
    again.SetStageRecord(stage);
    ASSERT_TRUE(again.Load(first));
    const std::string second = folder.File("level/second.lua");
    ASSERT_TRUE(again.Save(second));
    EXPECT_EQ(TempDir::Read(second), written);

    // Saving does not create missing folders; it answers false instead.
    EXPECT_FALSE(level.Save(folder.File("missing/folder/level.lua")));
}

TEST_F(LevelFilesTest, FileWithoutConfigKeepsTheGridAndBackground) {
    // The default grid is 66 x 48, so 65,47 is its last cell. Writing to it below shows that the
    // tiles of a file without Config go into the grid already there.
    ASSERT_TRUE(level.ResizeGrid(wvh::WVHLevel::kDefaultWidth, wvh::WVHLevel::kDefaultHeight));
    level.GetBackground().SetImage("old_bg.png");
    const wvh::WVHTile* corner = level.GetLevelTile(65, 47);
    const std::string file =
        folder.Write("level/no_config.lua", "WVH = { Tiles = { { x = 65, y = 47, Data = 'wall' } } }");
    ASSERT_TRUE(level.Load(file));
    EXPECT_EQ(level.GetWidth(), 66);
    EXPECT_EQ(level.GetHeight(), 48);
    // The same address means the grid was kept as it was; a rebuilt one of equal size would pass
    // the width and height checks alone.
    EXPECT_EQ(level.GetLevelTile(65, 47), corner);
    EXPECT_EQ(Kind(level, 65, 47), "wall");
    EXPECT_EQ(level.GetBackground().GetImageName(), "old_bg.png");
}

TEST_F(LevelFilesTest, TemporaryLoadPutsEveryObjectInTheScene) {
    // The same two files give six objects here and three through Load: a temporary scene applies
    // neither the stage's hide lists nor the slot rule.
    ASSERT_TRUE(level.SetStageTemporary(levelFile, waypointFile));
    EXPECT_EQ(Names(level.GetObjects()),
              (std::vector<std::string>{"counter", "plant", "heroine", "crate", "oven", "poster"}));
    EXPECT_TRUE(level.GetHiddenObjects().IsEmpty());
}

TEST_F(LevelFilesTest, WaypointListsDecideTypeAndIndexAndSaveSortedByIndex) {
    ASSERT_TRUE(level.LoadWaypoints(waypointFile));
    const struct {
        int32_t kind;
        const char* type;
        size_t count;
    } lists[] = {{wvh::WVHWPBase::kBasic, "basic", 3},
                 {wvh::WVHWPBase::kQueueSpot, "queue_spot", 1},
                 {wvh::WVHWPBase::kExits, "exits", 1},
                 {wvh::WVHWPBase::kCutscene, "cutscene", 0}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.type);
        ASSERT_EQ(level.Waypoints(list.kind).size(), list.count);
        for (size_t i = 0; i < list.count; ++i) {
            const auto* waypoint = dynamic_cast<const wvh::WVHWP*>(level.Waypoints(list.kind)[i].get());
            ASSERT_NE(waypoint, nullptr);
            EXPECT_EQ(waypoint->GetType(), list.type);
            // The index counts the waypoints made, not the table entries read, so the single exit
            // gets 0 although a stray number stands before it in the file.
            EXPECT_EQ(waypoint->GetIndex(), static_cast<int32_t>(i));
        }
    }

    // Loading appends, numbering the new ones from 0 again.
    ASSERT_TRUE(level.LoadWaypoints(waypointFile));
    wvh::WVHWPList& basic = level.Waypoints(wvh::WVHWPBase::kBasic);
    ASSERT_EQ(basic.size(), 6u);
    EXPECT_EQ(basic[3]->GetNumber(), 0);

    // Renumbered out of order: the save sorts the list itself, equal numbers keeping their order.
    const std::vector<wvh::WVHWPBase*> before = Borrowed(basic);
    const int32_t numbers[] = {5, 1, 3, 1, 0, 2};
    for (size_t i = 0; i < before.size(); ++i) dynamic_cast<wvh::WVHWP*>(before[i])->SetType("basic", numbers[i]);
    const std::string saved = folder.File("level/saved_wp.lua");
    // By number the order becomes 0, 1, 1, 2, 3, 5, which are the old positions 4, 1, 3, 5, 2, 0.
    // Positions 1 and 3 share the number 1 and must stay in that sequence, so the sort has to be
    // stable. It works on the level's own list, not on a copy for the file.
    ASSERT_TRUE(level.SaveWaypoints(saved));
    EXPECT_EQ(Borrowed(basic),
              (std::vector<wvh::WVHWPBase*>{before[4], before[1], before[3], before[5], before[2], before[0]}));

    // The file holds the lists in the same order, one table per waypoint.
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(saved, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("WVH"));
    // The position in this array is the waypoint kind, so the names must follow the order of the
    // kind constants.
    const char* const keys[] = {"basic", "queue_spot", "exits", "cutscene"};
    for (int32_t kind = 0; kind < wvh::WVHWPBase::kKindCount; ++kind) {
        SCOPED_TRACE(keys[kind]);
        // The table has to exist even for cutscene, whose list is empty; its count is then 0.
        ASSERT_TRUE(reader.BeginTable(keys[kind]));
        const wvh::WVHWPList& list = level.Waypoints(kind);
        ASSERT_EQ(reader.GetTableCount(), static_cast<int32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_TRUE(reader.BeginTableIndex(static_cast<int32_t>(i)));
            int32_t x = -1;
            reader.ReadInt("x", x, list[i]->GetTileX());
            EXPECT_EQ(x, list[i]->GetTileX());
            // Each opened table is closed again, so the next index is looked up in the list and
            // not inside the waypoint just read.
            reader.EndTable();
        }
        reader.EndTable();
    }
}

TEST_F(LevelFilesTest, MissingWaypointFileIsLoggedAndTheLevelStillLoads) {
    const struct {
        const char* name;
        bool withStage;
        // In the last case the file exists and is sound, but without a stage record the waypoints
        // are refused all the same.
        std::string waypoints;
    } cases[] = {
        {"missing file", true, "level/missing_wp.lua"}, {"no file named", true, ""}, {"no stage", false, waypointFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestLevel fresh;
        fresh.SetStageRecord(c.withStage ? stage : nullptr);
        LogCapture log;
        // Waypoints are optional for a load: it logs the file name, leaves the lists empty and
        // still builds the 10 wide grid.
        ASSERT_TRUE(fresh.Load(levelFile, c.waypoints, false, false));
        EXPECT_TRUE(log.Contains("Could not load waypoints from " + c.waypoints));
        EXPECT_TRUE(fresh.Waypoints(wvh::WVHWPBase::kBasic).empty());
        EXPECT_EQ(fresh.GetWidth(), 10);
    }
}

TEST_F(LevelFilesTest, PropDiffRightAfterSaveHoldsNoPropsAndEveryTile) {
    ASSERT_TRUE(level.Load(levelFile));
    // Saving makes the props now in the scene the baseline for the diff, which is why the Objs
    // table comes out empty right after it. Tiles are not compared with anything and are written
    // in full.
    ASSERT_TRUE(level.Save(folder.File("level/saved.lua")));
    const std::string diff = folder.File("level/diff.lua");
    ASSERT_TRUE(level.SavePropDiff(diff));
    const std::string text = TempDir::Read(diff);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the file begins with this text.
    EXPECT_EQ(text.rfind("WVH =\n{\n\tObjs =\n\t{\n\t},\n\tTiles =\n\t{\n\t\t{\n\t\t\tx = 0,\n\t\t\ty = 0,\n"
                         "\t\t\tData = \"wall\",\n\t\t},\n",
                         0),
              0u);

    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(diff, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("WVH"));
    ASSERT_TRUE(reader.BeginTable("Tiles"));
    // The grid is 10 by 8, so 80 entries stand for all its tiles, those without a kind included.
    EXPECT_EQ(reader.GetTableCount(), 80);
    reader.EndTable();

    // A prop placed after the save is new to the diff; a decoration never is.
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", &level, "crate");
    // The pointer is taken before ownership moves to the level, though the tile position is set
    // while the test still holds the object.
    wvh::WVHObj* added = made.get();
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(added->SetTilePosition(2, 5));
    level.AddObject(std::move(made));
    level.AddObject(wvh::WVHObj::CreateFromName("DECO", &level, "poster"));
    ASSERT_TRUE(level.SavePropDiff(diff));
    // Opening the file again starts from the top with the new contents; the WVH table left open
    // above belongs to the earlier reading.
    ASSERT_TRUE(reader.Open(diff, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("WVH"));
    ASSERT_TRUE(reader.BeginTable("Objs"));
    // The new crate is the one entry: the counter was there at the save, and the poster added with
    // it is a decoration.
    ASSERT_EQ(reader.GetTableCount(), 1);
    ASSERT_TRUE(reader.BeginTableIndex(0));
    std::string data;
    int32_t x = 0;
    reader.ReadString("Data", data, "");
    reader.ReadInt("x", x, 0);
    EXPECT_EQ(data, "crate");
    EXPECT_EQ(x, 2);

    EXPECT_FALSE(level.SavePropDiff(folder.File("missing/folder/diff.lua")));
}

TEST_F(LevelFilesTest, PropDiffPutsItsPropsInTheSceneAtOnce) {
    ASSERT_TRUE(level.Load(levelFile));
    const std::string diff = folder.Write("level/event_diff.lua", R"(
WVH = {
    Objs = {
        { Group = "", Type = "PROP", Data = "crate", x = 8, y = 6 },
        { Type = "DECO", Data = "plant", x = 8, y = 5 },
        { Type = "PROP", Data = "unknown_prop", x = 8, y = 4 },
        { Type = "prop", Data = "counter", x = 8, y = 3 },
    },
    Tiles = { { x = 3, y = 2, Data = "floor" }, { x = 40, y = 2, Data = "wall" } },
}
)");
    LogCapture log;
    // Unlike Load, this adds to the current scene and ignores the stage's hide list. An entry with
    // an unknown prop name makes no object but does not fail the file, and the type is compared
    // with its case, so "prop" is passed over.
    ASSERT_TRUE(level.LoadPropDiff(diff));
    // The stage hides crate, yet the diff's crate stands in the scene; only "PROP" entries count.
    EXPECT_EQ(Names(level.GetObjects()), (std::vector<std::string>{"counter", "plant", "heroine", "crate"}));
    EXPECT_EQ(level.GetObjects().At(3)->GetTileX(), 8);
    EXPECT_EQ(log.Count("Loaded prop from propdiff: "), 1);
    EXPECT_TRUE(log.Contains("Loaded prop from propdiff: crate"));
    // The diff's tile replaces the carpet at 3,2, while the one at x = 40 lies outside the grid
    // and is dropped, so the number of tiles with a kind is still 3.
    EXPECT_EQ(Kind(level, 3, 2), "floor");
    EXPECT_EQ(CountKinds(level), 3);

    // A file that cannot be opened is a failure, but one that can be read and has no WVH table
    // counts as a diff with nothing in it.
    EXPECT_FALSE(level.LoadPropDiff(folder.File("level/no_such_diff.lua")));
    EXPECT_TRUE(level.LoadPropDiff(folder.Write("level/empty_diff.lua", "Other = {}")));
}

TEST_F(LevelFilesTest, TwoTemporaryScenesThenRestoreBringBackTheStage) {
    ASSERT_TRUE(level.Load(levelFile));
    // The addresses are noted before the switch because a restore has to bring back the same
    // objects, waypoints and tiles, not load the stage's files a second time.
    const std::vector<const void*> objects = Identities(level.GetObjects());
    const std::vector<const void*> hidden = Identities(level.GetHiddenObjects());
    std::vector<wvh::WVHWPBase*> waypoints[wvh::WVHWPBase::kKindCount];
    for (int32_t kind = 0; kind < wvh::WVHWPBase::kKindCount; ++kind) waypoints[kind] = Borrowed(level.Waypoints(kind));
    const wvh::WVHTile* corner = level.GetLevelTile(9, 7);

    const std::string firstScene = folder.Write("level/scene_a.lua", R"(
WVH = { Config = { Width = 5, Height = 4, BG = "scene_a.png" },
        Objs = { { Type = "PROP", Data = "oven", x = 1, y = 1 } } })");
    const std::string firstWaypoints =
        folder.Write("level/scene_a_wp.lua", "WVH = { cutscene = { { x = 1, y = 1 }, { x = 2, y = 1 } } }");
    // The scene gets its own grid, background, objects and waypoints while the stage's are set
    // aside. The stage's basic waypoints must not show through, hence the empty list checked
    // below.
    ASSERT_TRUE(level.SetStageTemporary(firstScene, firstWaypoints));
    EXPECT_TRUE(level.IsInTemporaryScene());
    EXPECT_EQ(level.GetWidth(), 5);
    EXPECT_EQ(level.GetHeight(), 4);
    EXPECT_EQ(level.GetBackground().GetImageName(), "scene_a.png");
    EXPECT_EQ(Names(level.GetObjects()), (std::vector<std::string>{"oven"}));  // slots hold nothing back here
    EXPECT_EQ(level.Waypoints(wvh::WVHWPBase::kCutscene).size(), 2u);
    EXPECT_TRUE(level.Waypoints(wvh::WVHWPBase::kBasic).empty());

    // The second scene replaces the first: a scene without Config has no grid at all.
    const std::string secondScene =
        folder.Write("level/scene_b.lua", "WVH = { Objs = { { Type = 'DECO', Data = 'plant', x = 0, y = 0 } } }");
    // This is called while the first scene is still showing. Having no Config gives a width of 0
    // here, whereas Load in the same case keeps the grid it finds, and GetTile has to answer null
    // on such an empty grid.
    ASSERT_TRUE(level.SetStageTemporary(secondScene, ""));
    EXPECT_EQ(level.GetWidth(), 0);
    EXPECT_EQ(level.GetTile(0, 0), nullptr);
    EXPECT_EQ(Names(level.GetObjects()), (std::vector<std::string>{"plant"}));
    EXPECT_TRUE(level.Waypoints(wvh::WVHWPBase::kCutscene).empty());

    // One restore leads straight back to the stage, although two scenes were set: the second
    // replaced the first and did not stack on it.
    ASSERT_TRUE(level.RestoreScene());
    EXPECT_FALSE(level.IsInTemporaryScene());
    EXPECT_EQ(level.GetWidth(), 10);
    EXPECT_EQ(level.GetHeight(), 8);
    EXPECT_EQ(level.GetLevelTile(9, 7), corner);
    EXPECT_EQ(Kind(level, 3, 2), "carpet");
    EXPECT_EQ(level.GetBackground().GetImageName(), "shop_bg.png");
    EXPECT_EQ(Identities(level.GetObjects()), objects);
    EXPECT_EQ(Identities(level.GetHiddenObjects()), hidden);
    for (int32_t kind = 0; kind < wvh::WVHWPBase::kKindCount; ++kind)
        EXPECT_EQ(Borrowed(level.Waypoints(kind)), waypoints[kind]);

    // Back on the stage a restore is a no-op.
    ASSERT_TRUE(level.RestoreScene());
    // The second restore has nothing set aside to bring back, so it must succeed without emptying
    // the scene that is already there.
    EXPECT_EQ(Identities(level.GetObjects()), objects);
    EXPECT_EQ(level.GetLevelTile(9, 7), corner);
}

TEST_F(LevelFilesTest, TemporarySceneThatDoesNotLoadLeavesTheStage) {
    ASSERT_TRUE(level.Load(levelFile));
    const std::vector<const void*> objects = Identities(level.GetObjects());
    const wvh::WVHTile* corner = level.GetLevelTile(0, 0);
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing", folder.File("level/no_scene.lua")},
        {"grid refused", folder.Write("level/huge_scene.lua", "WVH = { Config = { Width = 5000, Height = 4 } }")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // After a failure the level has to be back on the stage with the same objects, tiles and
        // background, and must not count as being in a temporary scene.
        EXPECT_FALSE(level.SetStageTemporary(c.file, ""));
        EXPECT_TRUE(log.Contains("Unable to load temporary level file  : " + c.file));
        EXPECT_FALSE(level.IsInTemporaryScene());
        EXPECT_EQ(Identities(level.GetObjects()), objects);
        EXPECT_EQ(level.GetLevelTile(0, 0), corner);
        EXPECT_EQ(level.GetBackground().GetImageName(), "shop_bg.png");
    }
    // No scene was entered, so this restore has nothing to do and still answers true.
    EXPECT_TRUE(level.RestoreScene());
    EXPECT_EQ(level.GetLevelTile(0, 0), corner);
}

TEST_F(LevelFilesTest, GridSidesOutsideOneTo1024AreRefusedWithoutChange) {
    ASSERT_TRUE(level.ResizeGrid(4, 3));
    // The tile and graph addresses are kept to show that a refusal comes before anything is freed
    // or rebuilt.
    const wvh::WVHTile* tile = level.GetLevelTile(3, 2);
    const wvh::WVHGraph* graph = level.GetTileGraph();
    ASSERT_NE(graph, nullptr);
    const struct {
        int32_t width, height;
    } refused[] = {{0, 5}, {5, 0}, {-5, 8}, {1025, 1}, {1, 1025}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 2}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LogCapture log;
        EXPECT_FALSE(level.ResizeGrid(c.width, c.height));
        EXPECT_EQ(log.Count("Level grid size refused"), 1);
        EXPECT_EQ(level.GetLevelTile(3, 2), tile);
        EXPECT_EQ(level.GetTileGraph(), graph);
    }
    // The limit itself is allowed: 1024 x 1 has its last column at 1023, and below, 1 x 1024 has
    // its last row there. A graph must exist for such a thin grid too.
    ASSERT_TRUE(level.ResizeGrid(1024, 1));
    EXPECT_EQ(level.GetWidth(), 1024);
    EXPECT_NE(level.GetLevelTile(1023, 0), nullptr);
    EXPECT_NE(level.GetTileGraph(), nullptr);
    ASSERT_TRUE(level.ResizeGrid(1, 1024));
    EXPECT_EQ(level.GetLevelTile(0, 1023)->GetRow(), 1023);
}

// Damaged level files: none brings the level down; those that cannot be read or ask for a
// grid the level cannot take answer false and change nothing; the rest load what they can.
TEST_F(LevelFilesTest, DamagedLevelFiles) {
    // Loading is strict about Config and lenient about the rest. If Config is a table, both sides
    // must be usable or the load fails; a WVH, Config or Tiles of the wrong type is passed over,
    // and bad entries in Tiles or Objs cost only themselves.
    const struct {
        const char* name;
        const char* text;
        bool loads;
        const char* logged;  // a fragment the log must hold, or none
        int32_t objects;     // the scene's object count afterwards (3 before)
    } cases[] = {
        {"not Lua", "WVH = { Config = { Width = 3", false, nullptr, 3},
        {"runtime error", "WVH = nil + 1", false, nullptr, 3},
        {"WVH not a table", "WVH = 5", true, nullptr, 3},
        {"no WVH", "Level = { Config = { Width = 2, Height = 2 } }", true, nullptr, 3},
        {"zero width", "WVH = { Config = { Width = 0, Height = 8 } }", false, "Level grid size refused", 3},
        {"negative width", "WVH = { Config = { Width = -5, Height = 8 } }", false, "Level grid size refused", 3},
        {"width 2000", "WVH = { Config = { Width = 2000, Height = 8 } }", false, "Level grid size refused", 3},
        {"huge sides", "WVH = { Config = { Width = 1e12, Height = 1e12 } }", false, "Level grid size refused", 3},
        {"sides missing", "WVH = { Config = { BG = 'x.png' } }", false, "Level grid size refused", 3},
        {"sides not numbers", "WVH = { Config = { Width = 'ten', Height = {} } }", false, "Level grid size refused", 3},
        {"Config not a table", "WVH = { Config = 7, Tiles = { { x = 1, y = 1, Data = 'wall' } } }", true, nullptr, 3},
        {"Tiles of wrong types",
         "WVH = { Tiles = { 5, 'wall', true, { x = 'a', y = {}, Data = 3 }, { x = 2.7, y = 1, Data = 'wall' } } }",
         true, nullptr, 3},
        {"Tiles not a table", "WVH = { Tiles = 'wall' }", true, nullptr, 3},
        {"unknown kind", "WVH = { Objs = { { Type = 'BOAT', Data = 'counter' } } }", true,
         "unable to create object BOAT", 3},
        {"missing Data", "WVH = { Objs = { { Type = 'PROP', x = 1, y = 1 } } }", true,
         "unable to initialize object PROP", 3},
        {"missing Type", "WVH = { Objs = { { Data = 'counter' } } }", true, "unable to create object", 3},
        {"Objs of wrong types", "WVH = { Objs = { 1, 'x', { Type = 'DECO', Data = 'plant', x = 'far' } } }", true,
         nullptr, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestLevel damaged;
        damaged.SetStageRecord(stage);
        // The shop is loaded first, so each damaged file meets a level with something to lose: 3
        // objects, a 10 x 8 grid and a background.
        ASSERT_TRUE(damaged.Load(levelFile));
        // A mark that a refused load must leave alone. It is checked only for the files that fail,
        // as a load that succeeds may set the tint itself.
        damaged.SetSceneTint(0x80FF0000u);
        const wvh::WVHTile* corner = damaged.GetLevelTile(0, 0);
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the case number and a separate file name for each case.
        const std::string file =
            folder.Write(std::string("level/damaged_") + std::to_string(&c - cases) + ".lua", c.text);
        // Capturing starts after the good load, so the messages found belong to the damaged file.
        LogCapture log;
        EXPECT_EQ(damaged.Load(file), c.loads);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
        // A second load adds to the scene and does not replace it. The last case therefore ends at
        // 4: its number and string entries are skipped, and the plant is made even though its x is
        // not a number.
        EXPECT_EQ(damaged.GetObjects().Count(), static_cast<size_t>(c.objects));
        EXPECT_EQ(damaged.GetWidth(), 10);
        // Holds for the loads that succeed too, because none of those files has a usable Config
        // and so the grid is not rebuilt.
        EXPECT_EQ(damaged.GetLevelTile(0, 0), corner);
        EXPECT_EQ(damaged.GetBackground().GetImageName(), "shop_bg.png");
        if (!c.loads) {
            EXPECT_EQ(damaged.GetSceneTint(), 0x80FF0000u);
        }
    }
}

}  // namespace
