// Loading background scenes: the grid and its tiles, the background image, the camera
// bounds, the element layers, paths, waypoints, the conversions of values saved at another
// screen size, and files that do not load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/script/state_holder.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "tests/engine/anim/background/bg_test_support.h"
#include "tests/support/log_capture.h"

namespace bg_scene_load_test {

using background::BGScene;
using bgtest::TestMark;

constexpr float kTol = 1e-5f;

// Supplies the pictures that the scene texts name: six small tiles, enough for a 3 x 2 grid, and
// one background image.
class BGSceneLoad : public bgtest::BGSceneTest {
protected:
    void SetUp() override {
        BGSceneTest::SetUp();
        for (int i = 0; i < 6; ++i) Gfx().AddPicture("t" + std::to_string(i) + ".png", 8, 8);
        Gfx().AddPicture("bg.png", 800, 400);  // 0.8 x 0.8 of the 1000 x 500 screen
    }
};

// Lists a layer's marks by the Tag in their entries, in the layer's order, so one comparison
// checks both which elements are there and how they are sorted.
std::vector<std::string> Tags(const std::vector<std::unique_ptr<background::BGElement>>& list) {
    std::vector<std::string> tags;
    for (const auto& element : list) tags.push_back(element->GetResourceName());
    return tags;
}

TEST_F(BGSceneLoad, TilesWithoutCoordinatesFillTheGridRowByRow) {
    BGScene scene;
    ASSERT_TRUE(LoadText(scene, R"(BGScene = {
        Info = { Width = 3, Height = 2, TileSize = { 0.25, 0.5 } },
        BackgroundTiles = { { Img = "t0.png" }, { Img = "t1.png" }, { Img = "t2.png" },
                            { Img = "t3.png" }, { Img = "t4.png", Rot = 2 }, { Img = "t5.png" } } })"));
    ASSERT_TRUE(scene.HasGrid());
    EXPECT_EQ(scene.GetGridWidth(), 3);
    EXPECT_EQ(scene.GetGridHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const BGScene::Tile* tile = scene.GetTile(x, y);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->image, "t" + std::to_string(y * 3 + x) + ".png") << x << "," << y;
            EXPECT_EQ(tile->x, x);
            EXPECT_EQ(tile->y, y);
            EXPECT_NE(tile->sprite.GetImage(), nullptr) << "tiles load at once";
        }
    }
    // Tile (1, 1) is entry 1 x 3 + 1 = 4, counted from zero, the one with Rot = 2. The rotation
    // has to reach the tile's record and its sprite alike.
    EXPECT_EQ(scene.GetTile(1, 1)->rot, 2);
    EXPECT_EQ(scene.GetTile(1, 1)->sprite.GetOrientation(), 2);
    // The grid sets the camera bounds to its extent.
    EXPECT_NEAR(scene.GetCameraMax().x, 0.75f, kTol);
    EXPECT_NEAR(scene.GetCameraMax().y, 1.0f, kTol);
}

TEST_F(BGSceneLoad, CameraBoundsFromTheFileSurviveOnlyWithoutGridOrBackgroundImage) {
    struct Case {
        const char* what;
        const char* info;
        math::Vec2 min, max;
        int gridWidth;
    };
    // The file's own bounds hold only in the first case. The grid gives 2 x 0.5 = 1 by 2 x 0.25 =
    // 0.5, and the image gives 800 / 1000 by 400 / 500, which is 0.8 on both axes.
    const Case cases[] = {
        {"neither", "Width = 0, Height = 0", {0.1f, 0.2f}, {2.0f, 3.0f}, 0},
        {"a grid", "Width = 2, Height = 2, TileSize = { 0.5, 0.25 }", {0.0f, 0.0f}, {1.0f, 0.5f}, 2},
        // The image replaces the grid: one tile of its own size.
        {"a background image", "Width = 3, Height = 2, BackgroundImg = \"bg.png\"", {0.0f, 0.0f}, {0.8f, 0.8f}, 1},
    };
    for (const Case& c : cases) {
        BGScene scene;
        // The same bounds and the same single tile go into each file, so the differences between
        // the cases come from the Info part alone.
        ASSERT_TRUE(LoadText(scene, std::string("BGScene = { Info = { Min = { 0.1, 0.2 }, Max = { 2, 3 }, ") + c.info +
                                        " }, BackgroundTiles = { { Img = \"t0.png\" } } }"))
            << c.what;
        EXPECT_NEAR(scene.GetCameraMin().x, c.min.x, kTol) << c.what;
        EXPECT_NEAR(scene.GetCameraMin().y, c.min.y, kTol) << c.what;
        EXPECT_NEAR(scene.GetCameraMax().x, c.max.x, kTol) << c.what;
        EXPECT_NEAR(scene.GetCameraMax().y, c.max.y, kTol) << c.what;
        EXPECT_EQ(scene.HasGrid(), c.gridWidth > 0) << c.what;
        // The width is checked only with a grid, because a scene can keep its width and height
        // values while it has no tiles.
        if (c.gridWidth > 0) {
            EXPECT_EQ(scene.GetGridWidth(), c.gridWidth) << c.what;
        }
    }
}

TEST_F(BGSceneLoad, BackgroundImageIsAOneTileGridOfTheImagesSize) {
    BGScene scene;
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Info = { BackgroundImg = "bg.png", Width = 3, Height = 2 } })"));
    ASSERT_EQ(scene.GetGridWidth(), 1);
    ASSERT_EQ(scene.GetGridHeight(), 1);
    EXPECT_NEAR(scene.GetTileSize().x, 0.8f, kTol);
    EXPECT_NEAR(scene.GetTileSize().y, 0.8f, kTol);
    EXPECT_EQ(scene.GetTile(0, 0)->image, "bg.png");
    // A position outside the grid gives null, here the second column of a grid one tile wide.
    EXPECT_EQ(scene.GetTile(1, 0), nullptr);

    // An image that does not load leaves no tiles; the grid size values stay.
    BGScene missing;
    ASSERT_TRUE(LoadText(missing, R"(BGScene = { Info = { BackgroundImg = "none.png", Width = 3, Height = 2 } })"));
    EXPECT_FALSE(missing.HasGrid());
    // So a width above zero does not prove that there are tiles; HasGrid is the one to ask.
    EXPECT_EQ(missing.GetGridWidth(), 3);
}

TEST_F(BGSceneLoad, ElementsGoBelowTheBoardForNegativeSortAndKeepSortOrder) {
    BGScene scene;
    // The kind's name matches in any mix of capitals. Sort 0 belongs above the board, and -0.5
    // must go below it, which would fail if the value were cut to a whole number. The last four
    // entries make no element, yet the load succeeds.
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Background = {
        { Type = "TestMark", Sort = 0, Tag = "zero" },
        { Type = "testmark", Sort = -0.5, Tag = "half" },
        { Type = "TESTMARK", Sort = 2, Tag = "two" },
        { Type = "TestMark", Sort = -3, Tag = "deep" },
        { Type = "NoSuchKind", Tag = "unknown" },
        { Type = "", Tag = "empty" },
        { Tag = "untyped" },
        "not a table" } })"));
    EXPECT_EQ(Tags(scene.GetAboveElements()), (std::vector<std::string>{"zero", "two"}));
    // The file lists -0.5 before -3, so this order shows that the layer is sorted and not kept as
    // read.
    EXPECT_EQ(Tags(scene.GetBelowElements()), (std::vector<std::string>{"deep", "half"}));
    EXPECT_EQ(scene.GetAboveElements()[0]->GetKind(), background::kKindFactoryMade);
}

TEST_F(BGSceneLoad, PathsAreSortedByIdAndAMissingIdTakesTheNextOne) {
    BGScene scene;
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Paths = {
        { ID = 7, Nodes = { { 0.1, 0.1 }, { 0.2, 0.2 } } },
        { ID = 3, Nodes = { { 0.5, 0.25 }, { 0.6, 0.3 }, { 0.7, 0.35 } } },
        { ID = 9 } } })"));
    ASSERT_EQ(scene.GetPaths().size(), 2u) << "a path without nodes is skipped";
    EXPECT_EQ(scene.GetPaths()[0]->id, 3);
    EXPECT_EQ(scene.GetPaths()[1]->id, 7);
    // The skipped path does not count towards the last id either: it stays at 7, not 9.
    EXPECT_EQ(scene.GetLastPathId(), 7);
    ASSERT_EQ(scene.GetPaths()[0]->spline.GetPointCount(), 3);
    EXPECT_NEAR(scene.GetPaths()[0]->spline.GetPoint(1)->x, 0.6f, kTol);
    EXPECT_NEAR(scene.GetPaths()[0]->spline.GetPoint(1)->y, 0.3f, kTol);

    math::SplineCache2D spline;
    spline.AddPoint({0.0f, 0.0f});
    // An id of -1 asks for an automatic one, which is the last id plus one: 7 + 1 = 8. The free
    // numbers below 7 are not used, unlike with waypoints.
    ASSERT_TRUE(scene.AddPath(spline, -1));
    EXPECT_EQ(scene.GetPaths().back()->id, 8);
    EXPECT_EQ(scene.GetLastPathId(), 8);
}

TEST_F(BGSceneLoad, WaypointsWithoutIdTakeTheLowestFreeOne) {
    BGScene scene;
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Waypoints = {
        { Pos = { 0.1, 0.2 }, ID = 2 }, { Pos = { 0.3, 0.4 }, ID = 1 }, { Pos = { 0.5, 0.25 } } } })"));
    // The list is ordered by id and not as written, so the file's second waypoint comes first. The
    // one without an id gets 3, as 1 and 2 are taken.
    ASSERT_EQ(scene.GetWaypoints().size(), 3u);
    EXPECT_EQ(scene.GetWaypoints()[0]->id, 1);
    EXPECT_EQ(scene.GetWaypoints()[1]->id, 2);
    EXPECT_EQ(scene.GetWaypoints()[2]->id, 3);
    EXPECT_NEAR(scene.GetWaypoints()[2]->position.x, 0.5f, kTol);
    EXPECT_NEAR(scene.FindWaypoint(1)->position.y, 0.4f, kTol);
    EXPECT_EQ(scene.FindWaypoint(4), nullptr);
}

TEST_F(BGSceneLoad, AutomaticWaypointIds) {
    struct Case {
        const char* what;
        std::vector<int> taken;
        int expected;
    };
    // Fills the whole range of automatic ids, for the case where none is left. Adding a waypoint
    // must still return one then, with id 254, and not null.
    std::vector<int> all;
    for (int id = 1; id <= BGScene::kMaxWaypointId; ++id) all.push_back(id);
    const Case cases[] = {
        {"none taken", {}, 1},     {"1 and 2 taken", {1, 2}, 3},
        {"a gap at 1", {2, 3}, 1}, {"0 and 255 do not count", {0, 255}, 1},
        {"all taken", all, 254},
    };
    for (const Case& c : cases) {
        BGScene scene;
        // Ids given outright are kept as they are; the -1 below asks for the lowest free one.
        for (int id : c.taken) scene.AddWaypoint({0.0f, 0.0f}, id);
        EXPECT_EQ(scene.AddWaypoint({0.0f, 0.0f}, -1)->id, c.expected) << c.what;
    }
}

TEST_F(BGSceneLoad, ValuesSavedAtAnotherScreenSizeAreConverted) {
    // The screen is 1000 x 500; the file was saved at 2000 x 1000, so sizes double in
    // screen units and positions keep the centre (or scale, with the world map's switch).
    struct Case {
        const char* what;
        const char* orig;
        bool scalePositions;
        math::Vec2 size, position;
    };
    // Keeping the centre works like this: the size grows from 0.1 to 0.2, the centre stays at 0.4
    // + 0.05 = 0.45, and the corner moves to 0.45 - 0.1 = 0.35. With the switch on, the corner is
    // simply doubled to 0.8. Each axis is converted on its own, so in the last case only y
    // changes.
    const Case cases[] = {
        {"same size", "OrigWidth = 1000, OrigHeight = 500", false, {0.1f, 0.1f}, {0.4f, 0.4f}},
        {"not given", "", false, {0.1f, 0.1f}, {0.4f, 0.4f}},
        {"keeps the centre", "OrigWidth = 2000, OrigHeight = 1000", false, {0.2f, 0.2f}, {0.35f, 0.35f}},
        {"scales positions", "OrigWidth = 2000, OrigHeight = 1000", true, {0.2f, 0.2f}, {0.8f, 0.8f}},
        {"one axis differs", "OrigWidth = 1000, OrigHeight = 1000", false, {0.1f, 0.2f}, {0.4f, 0.35f}},
    };
    for (const Case& c : cases) {
        // The switch lives outside the scene, so it is set in each round; otherwise the fourth
        // case's setting would carry over into the fifth.
        background::SetScaleScenePositions(c.scalePositions);
        BGScene scene;
        ASSERT_TRUE(LoadText(scene, std::string("BGScene = { Info = { Width = 0, ") + c.orig +
                                        " }, Background = { { Type = \"TestMark\", Pos = { 0.4, 0.4 }, "
                                        "Size = { 0.1, 0.1 } } } }"));
        ASSERT_EQ(scene.GetAboveElements().size(), 1u);
        const background::BGElement& element = *scene.GetAboveElements()[0];
        EXPECT_NEAR(element.GetSize().x, c.size.x, kTol) << c.what;
        EXPECT_NEAR(element.GetSize().y, c.size.y, kTol) << c.what;
        EXPECT_NEAR(element.GetPosition().x, c.position.x, kTol) << c.what;
        EXPECT_NEAR(element.GetPosition().y, c.position.y, kTol) << c.what;
    }
}

TEST_F(BGSceneLoad, StoredPositionsFollowTheLayoutReferenceSize) {
    // Saved for a 500 x 250 layout on the 1000 x 500 screen: everything halves.
    gameflow::SetLayoutReferenceSize({500.0f, 250.0f});
    BGScene scene;
    // No saved screen size is given, so the layout reference alone is at work here.
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Info = { Width = 0 },
        Background = { { Type = "TestMark", Pos = { 0.4, 0.2 }, Size = { 0.2, 0.1 }, Dir = { 1, 2 } } },
        Paths = { { ID = 1, Nodes = { { 0.8, 0.6 } } } },
        Waypoints = { { Pos = { 0.5, 0.3 }, ID = 1 } } })"));
    // The factor is 500 / 1000 = 0.5 on x and 250 / 500 = 0.5 on y. It applies to directions too,
    // taking y from 2 to 1, as well as to path nodes (0.8 to 0.4) and waypoints (0.3 to 0.15).
    const background::BGElement& element = *scene.GetAboveElements()[0];
    EXPECT_NEAR(element.GetPosition().x, 0.2f, kTol);
    EXPECT_NEAR(element.GetPosition().y, 0.1f, kTol);
    EXPECT_NEAR(element.GetSize().x, 0.1f, kTol);
    EXPECT_NEAR(element.GetDirection().y, 1.0f, kTol);
    EXPECT_NEAR(scene.GetPaths()[0]->spline.GetPoint(0)->x, 0.4f, kTol);
    EXPECT_NEAR(scene.GetWaypoints()[0]->position.y, 0.15f, kTol);
}

TEST_F(BGSceneLoad, TileSizeScalesWithTheSavedSizeOnlyUnderTheSwitch) {
    struct Case {
        const char* what;
        bool scale;
        const char* orig;
        math::Vec2 tileSize;
    };
    // With the switch on, the factors are 2000 / 1000 and 1000 / 500, so 0.25 x 0.5 becomes 0.5 x
    // 1.0. With it off, the same saved size leaves the tiles as written.
    const Case cases[] = {
        {"switch off", false, "OrigWidth = 2000, OrigHeight = 1000", {0.25f, 0.5f}},
        {"switch on", true, "OrigWidth = 2000, OrigHeight = 1000", {0.5f, 1.0f}},
        // A missing saved size leaves its axis alone instead of making the tiles 0 wide.
        {"switch on, no saved size", true, "", {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        background::SetScaleSceneTileSize(c.scale);
        BGScene scene;
        ASSERT_TRUE(LoadText(
            scene,
            std::string("BGScene = { Info = { Width = 2, Height = 2, TileSize = { 0.25, 0.5 }, ") + c.orig + " } }"));
        EXPECT_NEAR(scene.GetTileSize().x, c.tileSize.x, kTol) << c.what;
        EXPECT_NEAR(scene.GetTileSize().y, c.tileSize.y, kTol) << c.what;
    }
}

TEST_F(BGSceneLoad, TileLayoutIsKeptWhenNotRead) {
    BGScene scene;
    // Has to be set before the load. The file's 2 x 2 grid with tiles of 0.5 must then lose to the
    // 4 x 3 grid set here, while the load still reports success.
    scene.SetReadTileLayout(false);
    scene.SetGridSize(4, 3, {0.1f, 0.1f}, 0, 0);
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Info = { Width = 2, Height = 2, TileSize = { 0.5, 0.5 } } })"));
    EXPECT_EQ(scene.GetGridWidth(), 4);
    EXPECT_EQ(scene.GetGridHeight(), 3);
    EXPECT_NEAR(scene.GetTileSize().x, 0.1f, kTol);
}

TEST_F(BGSceneLoad, TableFormWithoutTilesBuildsNoGrid) {
    WriteFile("map.lua", R"(BG = { Info = { Width = 2, Height = 2, BackgroundImg = "bg.png" },
        Waypoints = { { Pos = { 0.1, 0.1 } } } })");
    script::StateHolder holder;
    ASSERT_TRUE(holder.Load("map.lua"));
    BGScene scene;
    // The second argument turns off the grid and also the background image, although the table
    // names a picture that exists. The waypoints are read regardless.
    EXPECT_TRUE(scene.Load(holder.GetTable("BG"), false));
    EXPECT_FALSE(scene.HasGrid());
    EXPECT_EQ(scene.GetWaypoints().size(), 1u);
    // A table that is not in the file makes the load fail, unlike one that merely lacks some
    // parts.
    EXPECT_FALSE(scene.Load(holder.GetTable("Missing"), true));
}

TEST_F(BGSceneLoad, AGridTooLargeIsRefused) {
    testsupport::LogCapture log;
    BGScene scene;
    // The product is 10,000,000,000 tiles, more than a 32-bit count can hold, so the size has to
    // be judged without letting it wrap around to something smaller.
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Info = { Width = 100000, Height = 100000 },
        BackgroundTiles = { { Img = "t0.png" } }, Waypoints = { { ID = 4 } } })"));
    EXPECT_FALSE(scene.HasGrid());
    EXPECT_TRUE(log.Contains("too large"));
    EXPECT_EQ(scene.GetWaypoints().size(), 1u) << "the rest of the file still loads";
}

TEST_F(BGSceneLoad, AFileThatDoesNotRunLeavesTheSceneAsItWas) {
    BGScene scene;
    // Gives the scene one waypoint to lose, so that the checks below can tell an untouched scene
    // from an emptied one.
    ASSERT_TRUE(LoadText(scene, R"(BGScene = { Waypoints = { { ID = 5 } } })"));
    // Started after the good load, so the message found below comes from the broken file.
    testsupport::LogCapture log;
    EXPECT_FALSE(LoadText(scene, "BGScene = { oops", "broken.lua"));
    EXPECT_TRUE(log.Contains("Unable to load Background broken.lua!"));
    // The name is the exception: it already belongs to the file that failed, while the contents
    // are still those of the earlier one.
    EXPECT_EQ(scene.GetFileName(), "broken.lua");
    ASSERT_EQ(scene.GetWaypoints().size(), 1u);
    // A file that does not exist must behave like one that does not run: the load fails and the
    // waypoint stays.
    EXPECT_FALSE(scene.Load(std::string("absent.lua")));
    EXPECT_EQ(scene.GetWaypoints().size(), 1u);
}

}  // namespace bg_scene_load_test
