// The background scene at work: camera clamping and edge scrolling, the visible tile range,
// drawing, saving and loading back, editing support (deleting, finding, copying a region,
// restarting) and the editor's key and input slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/engine/anim/background/bg_test_support.h"
#include "tests/support/log_capture.h"

namespace bg_scene_test {

using background::BGScene;
using bgtest::TestMark;

// Absolute tolerance for positions, which are fractions of the screen: on the 1000-pixel test
// screen it is a hundredth of a pixel.
constexpr float kTol = 1e-5f;

using BGSceneWork = bgtest::BGSceneTest;

// The margins lie at 0.02 and 0.98 on both axes, and a cursor exactly on one leaves the camera
// still. In a corner both axes move at full speed, so (0.01, 0.99) gives (-1, 1), not a shortened
// diagonal.
TEST_F(BGSceneWork, ScrollByEdgeMovesOnlyStrictlyBeyondTheMargins) {
    struct Case {
        math::Vec2 cursor;
        math::Vec2 move;  // in units of 0.8 x dt
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}},   {{0.02f, 0.5f}, {0, 0}},  {{0.98f, 0.5f}, {0, 0}},
        {{0.01f, 0.5f}, {-1, 0}}, {{0.99f, 0.5f}, {1, 0}},  {{0.5f, 0.02f}, {0, 0}},
        {{0.5f, 0.98f}, {0, 0}},  {{0.5f, 0.01f}, {0, -1}}, {{0.01f, 0.99f}, {-1, 1}},
    };
    // With 0.25 seconds a full move is 0.8 x 0.25 = 0.2, so the left-edge case ends at x = 4.8.
    const float dt = 0.25f;
    for (const Case& c : cases) {
        BGScene scene;
        // Bounds far wider than one step, with the camera in the middle, keep clamping from
        // masking a wrong scroll distance.
        scene.SetCameraBounds({0.0f, 0.0f}, {10.0f, 10.0f});
        scene.SetCamera({5.0f, 5.0f});
        // The answer is true even in the cases where the camera stays put, so it can't be read as
        // "the camera moved".
        EXPECT_TRUE(scene.ScrollByEdge(c.cursor, dt));
        EXPECT_NEAR(scene.GetCamera().x, 5.0f + c.move.x * 0.8f * dt, kTol) << c.cursor.x << "," << c.cursor.y;
        EXPECT_NEAR(scene.GetCamera().y, 5.0f + c.move.y * 0.8f * dt, kTol) << c.cursor.x << "," << c.cursor.y;
    }
}

// The camera is the view's near corner, so its far limit is the maximum less one screen: 3 - 1 =
// 2. In the small scene that limit is 0.5 - 1 = -0.5, below the minimum of 0.2, and the minimum
// wins.
TEST_F(BGSceneWork, CameraStaysWithinItsBounds) {
    struct Case {
        const char* what;
        math::Vec2 min, max, camera, expected;
    };
    const Case cases[] = {
        {"inside", {0, 0}, {3, 3}, {1, 1.5f}, {1, 1.5f}},
        {"beyond the far corner", {0, 0}, {3, 3}, {5, 5}, {2, 2}},
        {"before the near corner", {0.5f, 0.5f}, {3, 3}, {0, -1}, {0.5f, 0.5f}},
        {"scene smaller than the screen", {0.2f, 0.2f}, {0.5f, 0.5f}, {1, 1}, {0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        BGScene scene;
        scene.SetCameraBounds(c.min, c.max);
        scene.SetCamera(c.camera);
        // A tick of zero seconds lets the scene apply its bounds without any time-based movement
        // mixed into the result.
        scene.Tick(0.0f);
        EXPECT_NEAR(scene.GetCamera().x, c.expected.x, kTol) << c.what;
        EXPECT_NEAR(scene.GetCamera().y, c.expected.y, kTol) << c.what;
    }
    // At zoom 2 the view is half a screen: the camera may go half a screen further.
    BGScene zoomed;
    zoomed.SetCameraBounds({0, 0}, {3, 3});
    // Tick takes no zoom, so the scene has to learn it from Render first. The limit then becomes 3
    // - 1/2 = 2.5; at zoom 1 it would be 2.
    zoomed.Render(2.0f);
    zoomed.SetCamera({5, 5});
    zoomed.Tick(0.0f);
    EXPECT_NEAR(zoomed.GetCamera().x, 2.5f, kTol);
}

// The range runs from the camera's column less 3 to that column plus 3 plus 1, cut to the grid.
// Column 4 gives 1 to 8; column 19 gives 16 to 19, because 23 lies past the last of the 20
// columns.
TEST_F(BGSceneWork, VisibleTileRangeOnAWideScreen) {
    // 512-pixel tiles on a 1366-pixel screen: 1 + floor(1366 / 512) = 3 columns either side.
    math::SetScreenSize(1366.0f, 768.0f);
    BGScene scene;
    scene.SetGridSize(20, 20, scene.GetTileSize(), 0, 0);
    struct Case {
        int column;
        int first, last;
    };
    const Case cases[] = {{0, 0, 4}, {4, 1, 8}, {10, 7, 14}, {19, 16, 19}};
    for (const Case& c : cases) {
        // The extra half tile puts the camera in the middle of a column, so float rounding can't
        // tip it into a neighbour.
        scene.SetCamera({(static_cast<float>(c.column) + 0.5f) * scene.GetTileSize().x, 0.0f});
        const BGScene::TileRange range = scene.GetVisibleTileRange();
        EXPECT_EQ(range.firstX, c.first) << c.column;
        EXPECT_EQ(range.lastX, c.last) << c.column;
    }
    // Vertically 1 + floor(768 / 512) = 2.
    EXPECT_EQ(scene.GetVisibleTileRange().lastY, 3);
    // No grid, or tiles of no size: nothing to walk over, nothing undefined.
    BGScene empty;
    empty.SetGridSize(0, 0, {0.0f, 0.0f}, 0, 0);
    const BGScene::TileRange none = empty.GetVisibleTileRange();
    // An empty range has its last index below its first, so a loop that includes both ends runs
    // zero times.
    EXPECT_LT(none.lastX, none.firstX);
    BGScene flat;
    flat.SetGridSize(3, 3, {0.0f, 0.0f}, 0, 0);
    // Three columns of zero width still give a range that ends at the last valid index, 3 - 1 = 2.
    EXPECT_EQ(flat.GetVisibleTileRange().lastX, 2);
}

TEST_F(BGSceneWork, TilesDrawWithoutBlendingAndOneTexelIn) {
    Gfx().AddPicture("tile.png", 8, 4);
    BGScene scene;
    scene.SetGridSize(2, 1, {0.25f, 0.5f}, 0, 0);
    scene.SetTile(0, 0, "tile.png", 0, true);
    scene.SetTile(1, 0, "tile.png", 0, true);
    scene.SetCamera({0.125f, 0.0f});
    // Drops what loading the pictures and setting the tiles recorded, so the calls and draws below
    // come from Render alone.
    Gfx().ClearRecord();
    scene.Render(1.0f);

    const std::vector<std::string>& calls = Gfx().Calls();
    // Both searches return the first match, so the later comparison says that the first switch to
    // 0 comes before the first switch to 1.
    const auto off = std::find(calls.begin(), calls.end(), "SetRenderState(0, 0)");
    const auto on = std::find(calls.begin(), calls.end(), "SetRenderState(0, 1)");
    ASSERT_NE(off, calls.end());
    ASSERT_NE(on, calls.end());
    EXPECT_LT(off, on);
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    const testsupport::RecordingGraphics::Draw& first = Gfx().Draws()[0];
    // The minima start at 1 and the maxima at 0, the far ends of the texture range, so the
    // vertices themselves decide the result.
    float minU = 1.0f, maxU = 0.0f, minV = 1.0f, maxV = 0.0f;
    for (const graphics::Vertex2D& v : first.vertices) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // One texel is 1/8 of the picture's width but 1/4 of its height, so the inset differs by axis:
    // u runs from 0.125 to 0.875 and v from 0.25 to 0.75.
    EXPECT_NEAR(minU, 1.0f / 8.0f, kTol);
    EXPECT_NEAR(maxU, 7.0f / 8.0f, kTol);
    EXPECT_NEAR(minV, 1.0f / 4.0f, kTol);
    EXPECT_NEAR(maxV, 3.0f / 4.0f, kTol);
    // The first tile starts an eighth of the screen left of it: (0 - 0.125) x 1000 pixels.
    EXPECT_NEAR(first.Bounds().left, -125.0f, 1.0f);
    // The right edge is (0.25 - 0.125) x 1000 = 125 pixels, which makes the tile 250 pixels wide.
    EXPECT_NEAR(first.Bounds().right, 125.0f, 1.0f);
}

// The sign of the sort value picks the pass: negative elements are drawn by Render, positive ones
// by RenderAbove. Being out of view stops both ticking and drawing, while being hidden stops
// drawing alone.
TEST_F(BGSceneWork, OnlyVisibleElementsInViewAreTickedAndDrawn) {
    BGScene scene;
    scene.SetCameraBounds({0, 0}, {5, 5});
    auto add = [&](float sort, const math::Vec2& position, bool visible) {
        auto mark = bgtest::MakeMark(&scene, sort);
        mark->SetPosition(position);
        mark->SetVisible(visible);
        // The scene takes ownership in the next call, so the raw pointer must be fetched before
        // the move. It stays usable as long as the scene keeps the element.
        TestMark* raw = mark.get();
        scene.AddElement(std::move(mark));
        return raw;
    };
    TestMark* below = add(-1.0f, {0.5f, 0.5f}, true);
    TestMark* above = add(1.0f, {0.5f, 0.5f}, true);
    TestMark* hidden = add(1.0f, {0.5f, 0.5f}, false);
    // The camera hasn't been moved and shows one screen width, so an element at x = 3 is well
    // outside the view.
    TestMark* away = add(1.0f, {3.0f, 0.5f}, true);
    scene.Tick(0.1f);
    scene.Render(1.0f);
    EXPECT_EQ(below->renders, 1);
    EXPECT_EQ(above->renders, 0) << "drawn by RenderAbove";
    scene.RenderAbove(1.0f);
    EXPECT_EQ(above->renders, 1);
    EXPECT_EQ(hidden->renders, 0);
    EXPECT_EQ(hidden->ticks, 1) << "hidden elements still move";
    EXPECT_EQ(away->ticks, 0);
    EXPECT_EQ(away->renders, 0);
}

// Each stored field gets its own distinctive value, so a field that is dropped or swapped with
// another shows up after loading. The two marks have sort values of opposite sign to cover both
// element lists.
TEST_F(BGSceneWork, SaveThenLoadGivesTheSameScene) {
    Gfx().AddPicture("a.png", 8, 8);
    Gfx().AddPicture("b.png", 8, 8);
    BGScene scene;
    scene.SetGridSize(2, 1, {0.25f, 0.5f}, 0, 0);
    scene.SetTile(0, 0, "a.png", 1, true);
    scene.SetTile(1, 0, "b.png", 3, true);
    auto mark = bgtest::MakeMark(&scene, -0.5f, "under");
    mark->SetPosition({0.1f, 0.2f});
    mark->SetSize({0.3f, 0.4f});
    mark->SetDirection({0.05f, 0.0f});
    mark->SetRotation(45.0f);
    mark->SetID("first");
    scene.AddElement(std::move(mark));
    scene.AddElement(bgtest::MakeMark(&scene, 2.0f, "over"));
    math::SplineCache2D spline;
    spline.AddPoint({0.1f, 0.1f});
    spline.AddPoint({0.9f, 0.4f});
    scene.AddPath(spline, 4);
    scene.AddWaypoint({0.25f, 0.75f}, 6);
    // The rest of the test reads this file, so a failed save ends it here.
    ASSERT_TRUE(scene.Save("saved.lua"));
    const std::string text = testsupport::TempDir::Read(Folder().File("saved.lua"));
    // The file records the screen size at the time of saving, here the fixture's 1000 x 500. The
    // loaded scene gives the width back through GetSavedWidth at the end of the test.
    EXPECT_NE(text.find("OrigWidth = 1000,"), std::string::npos) << text;
    EXPECT_NE(text.find("OrigHeight = 500,"), std::string::npos);
    EXPECT_NE(text.find("\n{ 0.100000, 0.100000 }, \n"), std::string::npos) << "path nodes are raw lines";
    EXPECT_LT(text.find("over"), text.find("under")) << "above-board elements first";

    // Loading into a second scene makes sure that every value checked below came through the file.
    BGScene loaded;
    ASSERT_TRUE(loaded.Load(std::string("saved.lua")));
    // Stops the test if the grid is missing, before the tile pointers below are dereferenced.
    ASSERT_EQ(loaded.GetGridWidth(), 2);
    EXPECT_EQ(loaded.GetTile(0, 0)->image, "a.png");
    EXPECT_EQ(loaded.GetTile(1, 0)->rot, 3);
    EXPECT_NEAR(loaded.GetTileSize().y, 0.5f, kTol);
    ASSERT_EQ(loaded.GetBelowElements().size(), 1u);
    ASSERT_EQ(loaded.GetAboveElements().size(), 1u);
    // The downcast relies on the fixture having registered TestMark with the factory, so that the
    // saved keyword produces that class again.
    const auto& under = static_cast<const TestMark&>(*loaded.GetBelowElements()[0]);
    EXPECT_EQ(under.tag, "under");
    EXPECT_EQ(under.GetID(), "first");
    EXPECT_NEAR(under.GetPosition().y, 0.2f, kTol);
    EXPECT_NEAR(under.GetSize().x, 0.3f, kTol);
    EXPECT_NEAR(under.GetDirection().x, 0.05f, kTol);
    EXPECT_NEAR(under.GetRotation(), 45.0f, kTol);
    // The sort value is also what puts the element back into the below-board list.
    EXPECT_NEAR(under.GetSort(), -0.5f, kTol);
    ASSERT_EQ(loaded.GetPaths().size(), 1u);
    EXPECT_EQ(loaded.GetPaths()[0]->id, 4);
    ASSERT_EQ(loaded.GetPaths()[0]->spline.GetPointCount(), 2);
    EXPECT_NEAR(loaded.GetPaths()[0]->spline.GetPoint(1)->y, 0.4f, kTol);
    ASSERT_EQ(loaded.GetWaypoints().size(), 1u);
    EXPECT_EQ(loaded.GetWaypoints()[0]->id, 6);
    EXPECT_NEAR(loaded.GetWaypoints()[0]->position.x, 0.25f, kTol);
    EXPECT_EQ(loaded.GetSavedWidth(), 1000);
}

TEST_F(BGSceneWork, SaveAnswersFalseWhenTheFileCannotBeOpened) {
    // A plain file takes the name that the save path uses as a folder, so opening a file beneath
    // it has to fail.
    WriteFile("blocker", "a file where a folder should be");
    BGScene scene;
    EXPECT_FALSE(scene.Save("blocker/scene.lua"));
}

// The last two arguments of SetGridSize are a shift: the new tile (x, y) takes over the old tile
// (x + shiftX, y + shiftY). Tiles whose new place falls outside the grid are lost.
TEST_F(BGSceneWork, GridResizeKeepsTilesThatSurviveTheShift) {
    Gfx().AddPicture("a.png", 8, 8);
    BGScene scene;
    scene.SetGridSize(3, 3, {0.1f, 0.1f}, 0, 0);
    scene.SetTile(2, 1, "a.png", 1, true);
    scene.SetTile(5, 1, "a.png", 0, true);   // outside: nothing
    // This picture was not added to the renderer. The refused call also passes rotation 0, yet the
    // sprite's orientation is still 1 below, so nothing of the tile changes.
    scene.SetTile(2, 1, "b.png", 0, false);  // no overwrite: the name stays
    EXPECT_EQ(scene.GetTile(2, 1)->image, "a.png");
    EXPECT_EQ(scene.GetTile(2, 1)->sprite.GetName(), "a.png") << "and keeps showing it";
    EXPECT_EQ(scene.GetTile(2, 1)->sprite.GetOrientation(), 1);

    // Old (2, 1) less the shift (1, 1) gives (1, 0), which fits the new 2 x 2 grid.
    scene.SetGridSize(2, 2, {0.2f, 0.2f}, 1, 1);  // new (1, 0) was old (2, 1)
    const BGScene::Tile* moved = scene.GetTile(1, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->image, "a.png");
    // A tile's x and y can therefore differ from its index in the grid; code that needs the
    // current place must use the index.
    EXPECT_EQ(moved->x, 2) << "a surviving tile remembers where it came from";
    EXPECT_EQ(moved->y, 1);
    EXPECT_EQ(moved->rot, 1);
    EXPECT_NE(moved->sprite.GetImage(), nullptr);
    // This place was (1, 1) in the old grid, which was left unset.
    EXPECT_TRUE(scene.GetTile(0, 0)->image.empty());
    // Resizing also sets the camera's far bound to the grid's extent: 2 columns x 0.2 = 0.4.
    EXPECT_NEAR(scene.GetCameraMax().x, 0.4f, kTol);

    scene.ClearTiles();
    EXPECT_FALSE(scene.HasGrid());
    EXPECT_EQ(scene.GetGridWidth(), 0);
}

// All three marks keep their starting position and share one size, so they overlap completely and
// the order of search alone decides which one is hit.
TEST_F(BGSceneWork, DeletingAndFindingSearchTheTopmostFirst) {
    BGScene scene;
    auto add = [&](float sort, const std::string& tag, bool selectable) {
        auto mark = bgtest::MakeMark(&scene, sort, tag);
        mark->SetSize({0.2f, 0.2f});
        mark->SetSelectable(selectable);
        scene.AddElement(std::move(mark));
    };
    add(-1.0f, "ground", true);
    add(1.0f, "Tree", true);
    add(2.0f, "cloud", false);
    // Names match without regard to case: "TREE" finds the mark tagged "Tree".
    EXPECT_EQ(scene.FindElementByName("TREE")->GetSort(), 1.0f);
    EXPECT_EQ(scene.FindElementByName("rock"), nullptr);

    // The cloud has the highest sort value, but the search passes over it and deletes the tree
    // beneath.
    EXPECT_TRUE(scene.DeleteElementAt({0.1f, 0.1f}));  // the cloud is not selectable
    EXPECT_EQ(scene.FindElementByName("tree"), nullptr);
    // The point is the far corner of the 0.2 x 0.2 ground mark. Above-board elements are searched
    // first, and the ground's turn comes now that the tree is gone.
    EXPECT_TRUE(scene.DeleteElementAt({0.2f, 0.2f}));  // edges count
    EXPECT_TRUE(scene.GetBelowElements().empty());
    // The cloud still covers this point, but an element that can't be selected can't be deleted by
    // position either.
    EXPECT_FALSE(scene.DeleteElementAt({0.1f, 0.1f}));
    EXPECT_EQ(scene.GetAboveElements().size(), 1u);

    // RemoveElement hands the element back.
    background::BGElement* cloud = scene.GetAboveElements()[0].get();
    // Ownership passes to the caller, which keeps the raw pointer valid for the second call. By
    // then the scene no longer holds the element and answers null.
    std::unique_ptr<background::BGElement> taken = scene.RemoveElement(cloud);
    EXPECT_EQ(taken.get(), cloud);
    EXPECT_EQ(scene.RemoveElement(cloud), nullptr);
}

TEST_F(BGSceneWork, PickingPathsAndWaypoints) {
    BGScene scene;
    math::SplineCache2D line;
    line.AddPoint({0.1f, 0.5f});
    line.AddPoint({0.9f, 0.5f});
    scene.AddPath(line, 2);
    // A point 0.01 off the line still picks the path, while one 0.1 off does not. DeletePathAt
    // agrees with PickPath about the far point.
    EXPECT_NE(scene.PickPath({0.5f, 0.51f}), nullptr);
    EXPECT_EQ(scene.PickPath({0.5f, 0.6f}), nullptr);
    EXPECT_FALSE(scene.DeletePathAt({0.5f, 0.6f}));
    EXPECT_TRUE(scene.DeletePathAt({0.5f, 0.5f}));
    EXPECT_TRUE(scene.GetPaths().empty());

    scene.AddWaypoint({0.5f, 0.5f}, 3);
    // One pixel as a fraction of the 1000-pixel width. A waypoint is picked within a few pixels:
    // 2.5 hits and 5 misses.
    const float px = 1.0f / 1000.0f;
    EXPECT_NE(scene.PickWaypoint({0.5f + 2.5f * px, 0.5f - 2.5f * px}), nullptr);
    EXPECT_EQ(scene.PickWaypoint({0.5f + 5 * px, 0.5f}), nullptr);
    // Taking a waypoint removes it from the scene and hands over ownership, so its id can still be
    // read afterwards.
    std::unique_ptr<BGScene::Waypoint> taken = scene.TakeWaypoint({0.5f, 0.5f});
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->id, 3);
    EXPECT_TRUE(scene.GetWaypoints().empty());
}

TEST_F(BGSceneWork, CopyRegionClonesOverlappingElementsIntoTheRegionsFrame) {
    BGScene scene;
    auto add = [&](float sort, const std::string& tag, const math::Vec2& position) {
        auto mark = bgtest::MakeMark(&scene, sort, tag);
        mark->SetPosition(position);
        mark->SetSize({0.1f, 0.1f});
        scene.AddElement(std::move(mark));
    };
    add(1.0f, "inside", {0.5f, 0.5f});
    // Its far corner is 0.15 + 0.1 = 0.25, exactly the region's near corner, so bare contact
    // counts as overlap.
    add(-1.0f, "touching", {0.15f, 0.15f});
    add(1.0f, "outside", {1.5f, 0.5f});
    // This waypoint lies inside the region but is left out of the copy.
    scene.AddWaypoint({0.5f, 0.5f}, 1);

    std::unique_ptr<BGScene> region = scene.CopyRegion({0.25f, 0.25f}, {1.0f, 1.0f});
    ASSERT_NE(region, nullptr);
    // The copy's far bound is the region's size, 1.0 - 0.25 = 0.75, because its own origin is
    // moved to zero.
    EXPECT_NEAR(region->GetCameraMax().x, 0.75f, kTol);
    EXPECT_FALSE(region->HasGrid());
    EXPECT_TRUE(region->GetWaypoints().empty());
    ASSERT_EQ(region->GetAboveElements().size(), 1u);
    ASSERT_EQ(region->GetBelowElements().size(), 1u);
    const auto& inside = static_cast<const TestMark&>(*region->GetAboveElements()[0]);
    EXPECT_EQ(inside.tag, "inside");
    // The position is shifted by the region's near corner, 0.5 - 0.25 = 0.25. The pan origin has
    // to shift with it, or the two would refer to different frames.
    EXPECT_NEAR(inside.GetPosition().x, 0.25f, kTol);
    EXPECT_NEAR(inside.GetPanOrigin().y, 0.25f, kTol);
    EXPECT_EQ(static_cast<const TestMark&>(*region->GetBelowElements()[0]).tag, "touching");
    EXPECT_EQ(scene.GetAboveElements().size(), 2u) << "the scene keeps its own";
}

TEST_F(BGSceneWork, RestartRewindsElementsAndClosesTheEditor) {
    BGScene scene;
    // The element must come from Load, since the table it was read from supplies the values that
    // Restart returns to.
    ASSERT_TRUE(
        LoadText(scene, R"(BGScene = { Background = { { Type = "TestMark", Pos = { 0.1, 0.2 }, Sort = 1 } } })"));
    // The scene holds its elements by pointer, so this reference survives the AddElement call
    // below.
    auto& mark = static_cast<TestMark&>(*scene.GetAboveElements()[0]);
    mark.SetPosition({0.7f, 0.7f});
    scene.AddElement(bgtest::MakeMark(&scene, 3.0f));  // never loaded: nothing to rewind to
    scene.Restart();
    EXPECT_NEAR(mark.GetPosition().x, 0.1f, kTol);
    EXPECT_EQ(mark.resets, 1);
    // Sort 3 comes after sort 1, so the added mark has index 1. It stays in the scene, without an
    // OnReset call.
    EXPECT_EQ(static_cast<TestMark&>(*scene.GetAboveElements()[1]).resets, 0);
}

// ---- The editor's key and the input slots --------------------------------------------------

class DeveloperApp : public gameflow::GameApp {
public:
    // Tests just construct the app and don't pass it to the scene, so it has to be alive before
    // the editor key is pressed. Its log goes to the path given here.
    explicit DeveloperApp(const std::string& log) : gameflow::GameApp(nullptr, "", log) {}
    // This answer is what allows the editor key to open an editor.
    bool DeveloperMode() const override { return true; }
    void OnInitFonts() override {}
    void InitInput() override {}
    void SetupConsole() override {}
    void InitGame() override {}
    std::string GetSaveFileName() const override { return "developer.rms"; }
    void MountArchives() override {}
};

class BGSceneEditorSlots : public bgtest::BGSceneTest {
protected:
    // Static, so that its address can serve as the creator. It notes the new editor in s_last
    // before giving it away, which lets tests reach the recorder behind the scene's interface.
    static std::unique_ptr<background::BGEditor> MakeEditor(BGScene&) {
        auto editor = std::make_unique<bgtest::RecordingEditor>();
        bgtest::RecordingEditor::s_last = editor.get();
        return editor;
    }
};

TEST_F(BGSceneEditorSlots, WithoutDeveloperModeF2DoesNothing) {
    // With a creator installed, the missing developer mode is the one thing left that can stop the
    // editor from opening.
    background::BGEditor::SetCreator(&MakeEditor);
    BGScene scene;
    EXPECT_EQ(scene.OnKeyDown(BGScene::kEditorKey), 0);
    EXPECT_EQ(scene.GetEditor(), nullptr);
    // With no editor open, the mouse slots report the input as not handled.
    EXPECT_FALSE(scene.OnMousePress(0, {0.5f, 0.5f}));
    EXPECT_FALSE(scene.OnMouseClick(0, {0.5f, 0.5f}));
    EXPECT_FALSE(scene.OnMouseHeld(0, {0.5f, 0.5f}));
}

// No creator is installed here, and the fixture's TearDown clears any that an earlier test set.
// The key press must then leave the scene and its elements as they were.
TEST_F(BGSceneEditorSlots, WithoutAnEditorInTheBuildF2OnlyLogs) {
    DeveloperApp app(Folder().File("app.log"));
    testsupport::LogCapture log;
    BGScene scene;
    scene.AddElement(bgtest::MakeMark(&scene, 1.0f));
    EXPECT_EQ(scene.OnKeyDown(BGScene::kEditorKey), 0);
    EXPECT_EQ(scene.GetEditor(), nullptr);
    EXPECT_TRUE(log.Contains("scene editor is not available"));
    EXPECT_EQ(scene.GetAboveElements().size(), 1u);
}

TEST_F(BGSceneEditorSlots, F2OpensAndClosesTheEditorWhichGetsTheInput) {
    DeveloperApp app(Folder().File("app.log"));
    background::BGEditor::SetCreator(&MakeEditor);
    BGScene scene;
    // The key that opens the editor is also passed on to it: 7 is RecordingEditor's fixed answer,
    // and "Key 113" heads the call list below.
    EXPECT_EQ(scene.OnKeyDown(BGScene::kEditorKey), 7) << "the open editor answers the key";
    bgtest::RecordingEditor* editor = bgtest::RecordingEditor::s_last;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(scene.GetEditor(), editor);
    // Opening the editor offers it the brushes of the registered element kinds. TestMark's editor
    // key is 'm', character code 109.
    EXPECT_NE(std::find(editor->brushes.begin(), editor->brushes.end(), "TestMark 109"), editor->brushes.end());

    scene.OnKeyDown('A');
    scene.OnKeyHeld('A');
    scene.OnMouseMove({0, 0}, {0.1f, 0.1f});
    scene.OnMouseWheel(1, {0.1f, 0.1f});
    scene.OnMousePress(0, {0.5f, 0.5f});
    scene.OnMouseHeld(0, {0.5f, 0.5f});
    scene.OnMouseClick(0, {0.5f, 0.5f});
    scene.Tick(0.1f);
    scene.RenderAbove(1.0f);
    // Saving takes the brush away from the editor first, which adds the closing "DropBrush" to the
    // list.
    EXPECT_TRUE(scene.Save("with_editor.lua"));
    const std::vector<std::string> expected = {"Key 113", "Key 65", "KeyHeld", "Move",    "Wheel",    "Press",
                                               "Held",    "Click",  "Tick",    "Overlay", "DropBrush"};
    // The whole list is compared, so a missing, repeated or reordered call fails the test.
    EXPECT_EQ(editor->calls, expected);

    // The closing press answers 0 rather than 7. From here on the local editor pointer dangles and
    // must not be used.
    EXPECT_EQ(scene.OnKeyDown(BGScene::kEditorKey), 0);
    EXPECT_EQ(scene.GetEditor(), nullptr);
    EXPECT_EQ(bgtest::RecordingEditor::s_last, nullptr) << "closing deletes the editor";

    scene.OnKeyDown(BGScene::kEditorKey);
    ASSERT_NE(scene.GetEditor(), nullptr);
    // Restart closes an open editor too, without the key.
    scene.Restart();
    EXPECT_EQ(scene.GetEditor(), nullptr);
}

TEST_F(BGSceneEditorSlots, AnEditorPanelCanHideTheAboveBoardElements) {
    DeveloperApp app(Folder().File("app.log"));
    background::BGEditor::SetCreator(&MakeEditor);
    BGScene scene;
    auto mark = bgtest::MakeMark(&scene, 1.0f);
    TestMark* raw = mark.get();
    scene.AddElement(std::move(mark));
    scene.OnKeyDown(BGScene::kEditorKey);
    // The editor's active flag is still false here, so hiding depends on HidesSceneElements alone.
    bgtest::RecordingEditor::s_last->hideElements = true;
    scene.RenderAbove(1.0f);
    EXPECT_EQ(raw->renders, 0);
    bgtest::RecordingEditor::s_last->hideElements = false;
    // The flags are now the other way round: an active editor that doesn't ask for hiding leaves
    // the elements drawn.
    bgtest::RecordingEditor::s_last->active = true;
    scene.RenderAbove(1.0f);
    EXPECT_EQ(raw->renders, 1);
}

}  // namespace bg_scene_test
