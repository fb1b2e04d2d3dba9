// The level editor's object and background brushes on a real level loaded from a level file
// (a 12 x 8 grid of 32-pixel tiles on a 1366 x 768 screen, three props in a row and one
// behind them, a decoration) and on the offscreen device with the demo's editor panels. An
// editor of the test's own runs the brushes through the framework's key and mouse operations,
// as the level editor forwards them, and answers the brushes' host questions from the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/editor/editor_main.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/editor/editor_gl_test.h"
#include "tests/support/ui/input_test_support.h"
#include "tests/support/wvh/actor_records.h"
#include "wvh/data/object_tables.h"
#include "wvh/editor/wvh_background_brush.h"
#include "wvh/editor/wvh_level_brushes.h"
#include "wvh/editor/wvh_object_brushes.h"
#include "wvh/editor/wvh_text_select.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace objectbrushtest {

using Names = std::vector<std::string>;

// Key codes the tests hand to the editor's OnKeyDown to take a brush. They have to agree with the
// keys RegisterObjectBrushes binds in HostEditor's constructor; otherwise no brush is created and
// the first null check in a test stops it.
constexpr int32_t kKeyProps = 54;
constexpr int32_t kKeyActors = 55;
constexpr int32_t kKeyDecos = 56;
constexpr int32_t kKeyBackground = 66;

// Three props on row 3 (columns 2, 4, 6), one on row 5, a decoration on row 1.
const char* const kLevel = R"(
WVH = {
    Config = { Width = 12, Height = 8 },
    Tiles = { { x = 0, y = 0, Data = "floor" } },
    Objs = {
        { Type = "PROP", Data = "stool", x = 2, y = 3 },
        { Type = "PROP", Data = "counter", x = 4, y = 3 },
        { Type = "PROP", Data = "Oven", x = 6, y = 3 },
        { Type = "PROP", Data = "stool", x = 4, y = 5 },
        { Type = "DECO", Data = "plant", x = 8, y = 1 },
    },
}
)";

// A level whose object lists are emptied in its own destructor. That body runs before WVHLevel's
// destructor and before the base members are destroyed, so callbacks from dying objects still find
// a complete level.
class TestLevel : public wvh::WVHLevel {
public:
    // The objects go while the level is whole: their destructors call back into it.
    ~TestLevel() override {
        m_Objects.Clear();
        m_HiddenObjects.Clear();
    }
};

// The editor the brushes run in: it answers the host questions from the level and opens the
// filtered picker on the test's UI manager.
class HostEditor : public editor::EditorMain, public wvh::LevelBrushHost {
public:
    // The editor passes itself twice: once as the editor that gets the brushes and once as the
    // host they question. Both references are set before the body runs. Level and manager are not
    // owned and must outlive this editor.
    HostEditor(TestLevel& level, ui::UIManager& manager) : m_level(level), m_manager(manager) {
        wvh::RegisterObjectBrushes(*this, *this);
    }
    wvh::WVHLevel* GetLevel() const override { return &m_level; }
    // Turns the mouse position into world coordinates by undoing the view: divide by the scale,
    // then add the origin. With scale 1 and origin 0 the two are equal, so the mouse at (4.5 tile
    // widths, 3.5 tile heights) gives tile (4, 3). The indices start at -1, which is no tile of
    // the grid.
    wvh::WVHTile* GetTileUnderMouse() override {
        int32_t x = -1;
        int32_t y = -1;
        m_level.WorldToTile(GetMousePos() / GetViewScale() + GetViewOrigin(), x, y);
        return m_level.GetLevelTile(x, y);
    }
    // Ownership of the new picker goes to the editor through ShowPicker; the brush gets a plain
    // pointer to it. The cast relies on ShowPicker handing back the picker it was just given.
    wvh::WVHTextSelect* ShowTextSelect(editor::EditorBrush* brush, const std::string& title) override {
        ++pickersOpened;
        return static_cast<wvh::WVHTextSelect*>(
            ShowPicker(std::make_unique<wvh::WVHTextSelect>(m_manager, brush, title)));
    }
    int pickersOpened = 0;

private:
    TestLevel& m_level;
    ui::UIManager& m_manager;
};

class ObjectBrushTest : public editortest::EditorGlTest {
protected:
    // Tables go in before what refers to them: prop rows name the state 'idle', and the level file
    // names the props, the decoration and the floor tile. The level therefore loads last, and its
    // count of five shows that each entry under Objs became an object.
    void SetUp() override {
        EditorGlTest::SetUp();
        m_clock.Start();
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropStateData>("PropStates = { { Name = 'idle' } }"));
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>(
            "Props = { { Name = 'stool', States = 'idle' }, { Name = 'counter', States = 'idle' },"
            " { Name = 'Oven', States = 'idle' }, { Name = 'bench', States = 'idle' } }"));
        ASSERT_TRUE(
            testsupport::LoadTableRecords<wvh::WVHDecoData>("Decos = { { Name = 'plant' }, { Name = 'Fern' } }"));
        ASSERT_TRUE(testsupport::LoadActorRecords("Actors = { { Name = 'waiter' }, { Name = 'cook' } }"));
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>("Tiles = { { Name = 'floor' } }"));
        ASSERT_TRUE(m_level.Load(WriteFile("level/shop.lua", kLevel)));
        ASSERT_EQ(m_level.GetObjects().Count(), 5u);
        // The tile size is read from the loaded level and has to be set before the hit boxes,
        // which GiveTileHitBox builds from these two members.
        m_tileW = m_level.GetTileWidth();
        m_tileH = m_level.GetTileHeight();
        for (wvh::WVHObj* object : m_level.GetObjects()) GiveTileHitBox(*object);
        // The group index is shared between prop brushes and outlives a test, so it is put back to
        // 0, the GroupA that later checks expect.
        wvh::WVHPropBrush::SetGroupIndex(0);
        m_editor = std::make_unique<HostEditor>(m_level, *m_manager);
        // One render before any input sets up the plain view, origin 0 and scale 1, in which the
        // world points from TileCentre can also be passed as mouse positions.
        m_editor->Render({0.0f, 0.0f}, 1.0f);
    }
    void TearDown() override {
        // The editor goes before the base fixture is torn down, because it keeps a reference to
        // the UI manager, and before m_level, whose objects its brush may still hold.
        m_editor.reset();
        EditorGlTest::TearDown();
    }

    // Objects without a picture hit on their tile's cell.
    void GiveTileHitBox(wvh::WVHObj& object) const { object.SetHitBox({0.0f, 0.0f}, {m_tileW, m_tileH}); }
    // Half a tile is added so that the point lies well inside the cell and rounding cannot push it
    // into a neighbour: column 4, row 3 gives (4.5 * m_tileW, 3.5 * m_tileH).
    math::Vec2 TileCentre(int32_t x, int32_t y) const {
        return {(static_cast<float>(x) + 0.5f) * m_tileW, (static_cast<float>(y) + 0.5f) * m_tileH};
    }
    // Passes the old and the new position. Moving alone does not shift a held object; it takes a
    // Frame or a press to do that.
    void MoveTo(int32_t x, int32_t y) { m_editor->OnMouseMove(m_editor->GetMousePos(), TileCentre(x, y)); }
    // The mouse is moved first because the host finds the tile from the stored mouse position.
    // With empty hands the click picks up the object under the cursor; with an object held it
    // places it, so two clicks make a complete move.
    void LeftClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        m_editor->OnMouseDown(editor::EditorMain::kLeftButton, TileCentre(x, y));
        m_editor->OnMouseUp(editor::EditorMain::kLeftButton, TileCentre(x, y));
    }
    // Returns the result of the release, not of the press, so callers checking for a consumed
    // click are checking the release.
    bool RightClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        m_editor->OnMouseDown(editor::EditorMain::kRightButton, TileCentre(x, y));
        return m_editor->OnMouseUp(editor::EditorMain::kRightButton, TileCentre(x, y));
    }
    // The clock is advanced before each key call so that every call counts as one frame. Sixty
    // frames stand for one second, as the offset test shows: one tile height is gained in 60
    // calls.
    void Hold(int32_t key, int frames) {
        for (int i = 0; i < frames; ++i) {
            m_clock.Advance();
            m_editor->OnKeyHeld(key);
        }
    }
    // One frame of the editor: the brush's tick and drawing.
    void Frame(float dt = kFrame) {
        m_editor->Tick(dt);
        m_editor->Render({0.0f, 0.0f}, 1.0f);
    }
    // The casts give null both when no brush is taken and when the brush is of another type, so
    // one null check covers the two cases. The same goes for Picker.
    wvh::WVHObjectBrush* Brush() const { return dynamic_cast<wvh::WVHObjectBrush*>(m_editor->GetBrush()); }
    wvh::WVHPropBrush* PropBrush() const { return dynamic_cast<wvh::WVHPropBrush*>(m_editor->GetBrush()); }
    wvh::WVHTextSelect* Picker() const { return dynamic_cast<wvh::WVHTextSelect*>(m_editor->GetPicker()); }
    // The level's objects in list order: data name and column.
    Names Objects() const {
        Names names;
        // The row is left out of the text: the two stools of the level differ by column, "stool@2"
        // and "stool@4". Objects marked for removal are still listed until RemoveFinished has run,
        // so tests call that first.
        for (const wvh::WVHObj* object : m_level.GetObjects())
            names.push_back(object->GetDataName() + "@" + std::to_string(object->GetTileX()));
        return names;
    }
    // Finds the first match in list order and skips objects already marked for removal, even while
    // they are still in the list. Returns null for an empty tile.
    wvh::WVHObj* At(int32_t x, int32_t y) const {
        for (wvh::WVHObj* object : m_level.GetObjects())
            if (object->GetTileX() == x && object->GetTileY() == y && !object->IsRemoveRequested()) return object;
        return nullptr;
    }
    // The level's removal pass.
    void RemoveFinished() { m_level.GetObjects().RemoveFinished(); }
    // Takes the prop brush and chooses the kind in its picker.
    void HoldNewProp(const std::string& kind) {
        // Calls OnPickerSelect directly instead of clicking a row, so the caller need not know
        // where the kind stands in the list. The function has to return void because the ASSERT
        // macros leave it with a plain return.
        m_editor->OnKeyDown(kKeyProps);
        m_editor->OnKeyDown(editor::EditorMain::kKeyEnter);
        ASSERT_NE(Picker(), nullptr);
        Brush()->OnPickerSelect(kind);
        ASSERT_NE(Brush()->GetHeld(), nullptr);
    }

    // Declared before m_editor, so member destruction, which runs in reverse order, also takes the
    // editor down before the level it refers to.
    TestLevel m_level;
    std::unique_ptr<HostEditor> m_editor;
    inputtest::SteppedFrameClock m_clock{kFrame};
    float m_tileW = 0.0f;
    float m_tileH = 0.0f;
};

TEST_F(ObjectBrushTest, PickersListTheirTablesSortedAndTheActorPickerOpensAtOnce) {
    // What is expected of one brush: the key that takes it, whether its picker opens without
    // Enter, the picker's title and sorted entries, and the debug switch it turns on while it is
    // in use.
    struct Case {
        int32_t key;
        bool opensAtCreation;
        std::string title;
        Names entries;
        int debugSwitch;
    };
    // The expected order ignores case: "Oven" stands between "counter" and "stool", whereas a
    // comparison of character codes would put the capital O in front of "bench".
    const std::vector<Case> cases = {
        {kKeyProps, false, "Props", {"bench", "counter", "Oven", "stool"}, wvh::DRAW_PROP_DEBUG},
        {kKeyDecos, false, "Decos", {"Fern", "plant"}, wvh::DRAW_DECO_DEBUG},
        {kKeyActors, true, "Actors", {"cook", "waiter"}, wvh::DRAW_ACTOR_DEBUG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Switched off beforehand, so that finding it on after the key press can be put down to
        // the brush, and finding it off after Space shows the old value was restored.
        wvh::GetDebugFlags().m_Switches[c.debugSwitch] = false;
        m_editor->OnKeyDown(c.key);
        ASSERT_NE(Brush(), nullptr);
        EXPECT_TRUE(wvh::GetDebugFlags().m_Switches[c.debugSwitch]);
        EXPECT_EQ(Picker() != nullptr, c.opensAtCreation);
        // For props and decorations Enter opens the picker. The actor picker is open already, and
        // after Enter there must still be one with the same title and entries.
        m_editor->OnKeyDown(editor::EditorMain::kKeyEnter);
        ASSERT_NE(Picker(), nullptr);
        EXPECT_EQ(Picker()->GetTitle(), c.title);
        EXPECT_EQ(Picker()->GetAllEntries(), c.entries);
        m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
        EXPECT_EQ(m_editor->GetBrush(), nullptr);
        EXPECT_FALSE(wvh::GetDebugFlags().m_Switches[c.debugSwitch]) << "the switch's earlier value is back";
    }
    // A switch that was on before stays on after the brush.
    wvh::GetDebugFlags().m_Switches[wvh::DRAW_PROP_DEBUG] = true;
    m_editor->OnKeyDown(kKeyProps);
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
    EXPECT_TRUE(wvh::GetDebugFlags().m_Switches[wvh::DRAW_PROP_DEBUG]);
    // The debug flags are global, so the switch is turned off again for the tests that follow.
    wvh::GetDebugFlags().m_Switches[wvh::DRAW_PROP_DEBUG] = false;
}

// Follows a new prop through its whole life: chosen, following the cursor, placed, copied, dropped
// with Esc, then saved and loaded again. Unlike an actor, a new prop is in the level's list from
// the moment it is chosen, so dropping it needs the level's removal pass.
TEST_F(ObjectBrushTest, ChosenPropFollowsTheCursorIsPlacedAndANewCopyFollows) {
    m_editor->OnKeyDown(kKeyProps);
    m_editor->OnKeyDown(editor::EditorMain::kKeyEnter);
    ASSERT_NE(Picker(), nullptr);
    // A click on the picker's second row chooses "counter".
    ClickWidget(Picker()->GetPanel(), "Entry2");
    wvh::WVHObj* held = Brush()->GetHeld();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetDataName(), "counter");
    // IsMoving tells a new object from one picked up in the level. Esc discards the first and
    // returns the second, and after placing, the first alone is followed by a copy.
    EXPECT_FALSE(Brush()->IsMoving());
    EXPECT_EQ(dynamic_cast<wvh::WVHProp*>(held)->GetGroup().name, "GroupA");
    EXPECT_EQ(m_level.GetObjects().Count(), 6u) << "a new prop joins the level at once";

    // It follows the cursor's tile while drawn; a press places it and a fresh copy follows.
    MoveTo(9, 6);
    Frame();
    EXPECT_EQ(held->GetTileX(), 9);
    EXPECT_EQ(held->GetTileY(), 6);
    // No Frame comes between the move and the press, so the press itself has to put the prop on
    // the cursor's tile. Column 10, row 7 is still inside: the grid ends at column 11 and row 7.
    LeftClickAt(10, 7);
    EXPECT_EQ(held->GetTileX(), 10);
    EXPECT_EQ(held->GetTileY(), 7);
    wvh::WVHObj* copy = Brush()->GetHeld();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, held);
    EXPECT_EQ(copy->GetDataName(), "counter");
    EXPECT_EQ(m_level.GetObjects().Count(), 7u);

    // Esc drops the copy, which the level removes; the placed one stays.
    m_editor->OnKeyDown(wvh::WVHObjectBrush::kKeyEsc);
    EXPECT_EQ(Brush()->GetHeld(), nullptr);
    RemoveFinished();
    EXPECT_EQ(Objects(), (Names{"stool@2", "counter@4", "Oven@6", "stool@4", "plant@8", "counter@10"}));

    // Outside the grid a press places nothing.
    Brush()->OnPickerSelect("bench");
    // The grid covers 384 of 1366 pixels across and 256 of 768 down, about 0.28 by 0.33 of the
    // screen, so 0.99 is far outside it. The brush must go on holding the same bench, neither
    // placed nor copied.
    m_editor->OnMouseMove(m_editor->GetMousePos(), {0.99f, 0.99f});
    wvh::WVHObj* bench = Brush()->GetHeld();
    m_editor->OnMouseDown(editor::EditorMain::kLeftButton, {0.99f, 0.99f});
    EXPECT_EQ(Brush()->GetHeld(), bench);

    // The placed prop is written into the level file.
    const std::string saved = Folder().Path() + "/level/saved.lua";
    // Space ends the brush while it still holds the bench, which is already in the level's list.
    // The removal pass then takes it out before saving, so the reloaded level has six objects, not
    // seven.
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
    RemoveFinished();
    ASSERT_TRUE(m_level.Save(saved));
    TestLevel reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    ASSERT_EQ(reloaded.GetObjects().Count(), 6u);
    // The five objects of the original file keep indices 0 to 4, and the placed counter was
    // appended after them, hence index 5.
    const auto* placed = dynamic_cast<const wvh::WVHProp*>(reloaded.GetObjects().At(5));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetDataName(), "counter");
    EXPECT_EQ(placed->GetTileX(), 10);
    EXPECT_EQ(placed->GetGroup().name, "GroupA");
}

// Picking up an object of the level makes the brush remember its tile and offset. Both are changed
// here before Esc, so both have to be restored, and the object must not be marked for removal as a
// new one would be.
TEST_F(ObjectBrushTest, EscPutsAMovedObjectBackWhereItWas) {
    m_editor->OnKeyDown(kKeyProps);
    wvh::WVHObj* counter = At(4, 3);
    ASSERT_NE(counter, nullptr);
    LeftClickAt(4, 3);
    ASSERT_EQ(Brush()->GetHeld(), counter);
    EXPECT_TRUE(Brush()->IsMoving());
    // Thirty frames are half a second, which raises the counter by about half a tile height;
    // enough to show that Esc resets the offset too.
    Hold(editor::EditorMain::kKeyUp, 30);
    MoveTo(7, 6);
    Frame();
    EXPECT_EQ(counter->GetTileX(), 7);
    EXPECT_GT(counter->GetYOffset(), 0.0f);

    m_editor->OnKeyDown(wvh::WVHObjectBrush::kKeyEsc);
    EXPECT_EQ(Brush()->GetHeld(), nullptr);
    EXPECT_EQ(counter->GetTileX(), 4);
    EXPECT_EQ(counter->GetTileY(), 3);
    EXPECT_FLOAT_EQ(counter->GetYOffset(), 0.0f);
    EXPECT_FALSE(counter->IsRemoveRequested());

    // Moved and placed: it stays on its new tile.
    LeftClickAt(4, 3);
    LeftClickAt(9, 2);
    EXPECT_EQ(Brush()->GetHeld(), nullptr) << "a moved object is not copied";
    EXPECT_EQ(counter->GetTileX(), 9);
    EXPECT_EQ(counter->GetTileY(), 2);
}

// Holds each arrow key for longer than the range needs, so that the offset ends exactly on its
// limit. The vertical offset runs from 0 to ten tile heights, the sideways one from minus two to
// plus two tile widths, with left as the positive direction.
TEST_F(ObjectBrushTest, OffsetsStayWithinTenTileHeightsUpAndTwoTileWidthsSideways) {
    m_editor->OnKeyDown(kKeyProps);
    wvh::WVHObj* counter = At(4, 3);
    LeftClickAt(4, 3);
    ASSERT_EQ(Brush()->GetHeld(), counter);

    // Up raises by one tile height per second.
    Hold(editor::EditorMain::kKeyUp, 60);
    EXPECT_NEAR(counter->GetYOffset(), m_tileH, m_tileH * 0.01f);
    struct Case {
        int32_t key;
        int frames;
        float yOffset;
        float xOffset;
    };
    // The steps build on one another. Up starts at about 1 tile height, and 700 frames would add
    // some 11.7, so it stops at 10. Down for 900 frames is worth 15 heights and stops at 0. Left
    // reaches +2 widths, and right has to cross the full span of 4 to reach -2, hence its longer
    // run.
    const std::vector<Case> cases = {
        {editor::EditorMain::kKeyUp, 700, 10.0f * m_tileH, 0.0f},
        {editor::EditorMain::kKeyDown, 900, 0.0f, 0.0f},
        {editor::EditorMain::kKeyLeft, 600, 0.0f, 2.0f * m_tileW},
        {editor::EditorMain::kKeyRight, 1200, 0.0f, -2.0f * m_tileW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Hold(c.key, c.frames);
        EXPECT_FLOAT_EQ(counter->GetYOffset(), c.yOffset);
        EXPECT_FLOAT_EQ(counter->GetXOffset(), c.xOffset);
    }
    // Left moves the object left: its position lies left of its tile's grid point.
    Hold(editor::EditorMain::kKeyLeft, 1200);
    EXPECT_LT(counter->GetPosition().x, counter->GetGridPoint(4, 3).x);
    // The wheel steps sideways as well.
    const float before = counter->GetXOffset();
    // The offset stands at its upper limit here, so a step of +1 on the wheel can show an effect
    // only by lowering it, which means a step to the right.
    m_editor->OnMouseWheel(1, TileCentre(4, 3));
    EXPECT_LT(counter->GetXOffset(), before);
}

TEST_F(ObjectBrushTest, AAndQTradePlacesAmongObjectsOfTheSameSortDepth) {
    for (wvh::WVHObj* object : m_level.GetObjects()) object->Tick(0.0f);
    m_editor->OnKeyDown(kKeyProps);
    // Called on the brush itself, because its return value tells whether the key was used; with
    // nothing held it must be left alone.
    EXPECT_FALSE(m_editor->GetBrush()->OnKeyDown(wvh::WVHObjectBrush::kKeyA)) << "nothing held";

    LeftClickAt(4, 3);  // the counter, between the two others of row 3
    ASSERT_NE(Brush()->GetHeld(), nullptr);
    struct Step {
        int32_t key;
        Names order;
    };
    // A moves the held counter one place towards the front of the list, Q one towards the back.
    // After the second Q it is at index 2 and the third leaves it there, although "stool@4"
    // follows: that stool is on row 5 and the counter trades places only within row 3.
    const std::vector<Step> steps = {
        {wvh::WVHObjectBrush::kKeyA, {"counter@4", "stool@2", "Oven@6", "stool@4", "plant@8"}},
        {wvh::WVHObjectBrush::kKeyA, {"counter@4", "stool@2", "Oven@6", "stool@4", "plant@8"}},  // first stays
        {wvh::WVHObjectBrush::kKeyQ, {"stool@2", "counter@4", "Oven@6", "stool@4", "plant@8"}},
        {wvh::WVHObjectBrush::kKeyQ, {"stool@2", "Oven@6", "counter@4", "stool@4", "plant@8"}},
        {wvh::WVHObjectBrush::kKeyQ, {"stool@2", "Oven@6", "counter@4", "stool@4", "plant@8"}},  // last stays
    };
    for (const Step& step : steps) {
        m_editor->OnKeyDown(step.key);
        EXPECT_EQ(Objects(), step.order);
    }
}

TEST_F(ObjectBrushTest, KeyLeftOfOneHidesTheObjectUnderTheCursorAndTabShowsThemAgain) {
    m_editor->OnKeyDown(kKeyProps);
    MoveTo(2, 3);
    // The key goes straight to the brush so that its answer can be checked: true when an object
    // was hidden, false when the one under the cursor is not of the brush's kind.
    EXPECT_TRUE(m_editor->GetBrush()->OnKeyDown(wvh::WVHObjectBrush::kKeyHide));
    MoveTo(6, 3);
    EXPECT_TRUE(m_editor->GetBrush()->OnKeyDown(wvh::WVHObjectBrush::kKeyHide));
    MoveTo(8, 1);  // the decoration is not the prop brush's
    EXPECT_FALSE(m_editor->GetBrush()->OnKeyDown(wvh::WVHObjectBrush::kKeyHide));
    EXPECT_TRUE(At(2, 3)->IsHidden());
    EXPECT_TRUE(At(6, 3)->IsHidden());
    EXPECT_EQ(Brush()->CountHidden(), 2u);

    EXPECT_TRUE(m_editor->GetBrush()->OnKeyDown(wvh::WVHObjectBrush::kKeyTab));
    EXPECT_FALSE(At(2, 3)->IsHidden());
    EXPECT_FALSE(At(6, 3)->IsHidden());

    // Hidden ones come back when the brush goes too.
    MoveTo(4, 5);
    m_editor->OnKeyDown(wvh::WVHObjectBrush::kKeyHide);
    EXPECT_TRUE(At(4, 5)->IsHidden());
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
    EXPECT_FALSE(At(4, 5)->IsHidden());
}

// The hover is looked up again once 1/120 second has added up, not on each tick. The frame times
// are fractions of that period, so the test can stop just short of it and then step over it.
TEST_F(ObjectBrushTest, HoverFollowsTheCursorEveryHundredTwentiethOfASecond) {
    m_editor->OnKeyDown(kKeyProps);
    MoveTo(2, 3);
    // A sixtieth of a second is two whole periods, so the first lookup is sure to happen in this
    // frame.
    Frame(1.0f / 60.0f);
    wvh::WVHObj* stool = At(2, 3);
    wvh::WVHObj* counter = At(4, 3);
    EXPECT_EQ(Brush()->GetHover(), stool);
    EXPECT_TRUE(stool->IsHighlighted());

    // A quarter of the period later nothing changes yet; once the period is over it does.
    MoveTo(4, 3);
    Frame(1.0f / 480.0f);
    EXPECT_EQ(Brush()->GetHover(), stool);
    Frame(1.0f / 480.0f);
    Frame(1.0f / 480.0f);
    EXPECT_EQ(Brush()->GetHover(), stool);
    // Three frames of 1/480 have added up to three quarters of the period. This one adds another
    // half, making five quarters, so the lookup takes place and the highlight passes from the
    // stool to the counter.
    Frame(1.0f / 240.0f);
    EXPECT_EQ(Brush()->GetHover(), counter);
    EXPECT_TRUE(counter->IsHighlighted());
    EXPECT_FALSE(stool->IsHighlighted());

    // A hover object marked for removal is forgotten; the brush's end un-highlights the hover.
    counter->RequestRemove();
    // This frame is only a quarter of the period, so dropping an object marked for removal does
    // not wait for the next lookup. The brush must not keep a pointer to something the level is
    // about to delete.
    Frame(1.0f / 480.0f);
    EXPECT_EQ(Brush()->GetHover(), nullptr);
    MoveTo(6, 3);
    Frame(1.0f / 60.0f);
    wvh::WVHObj* oven = At(6, 3);
    EXPECT_TRUE(oven->IsHighlighted());
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
    EXPECT_FALSE(oven->IsHighlighted());
}

TEST_F(ObjectBrushTest, RightClickRemovesOnlyAnObjectOfTheBrushKindAndIsNeverConsumed) {
    m_editor->OnKeyDown(kKeyDecos);
    EXPECT_FALSE(RightClickAt(4, 3));
    EXPECT_FALSE(At(4, 3)->IsRemoveRequested()) << "a prop is not the decoration brush's";
    // Taking the prop brush by its key replaces the decoration brush directly, with no Space in
    // between. The same click on the same tile now removes the counter.
    m_editor->OnKeyDown(kKeyProps);
    EXPECT_FALSE(RightClickAt(4, 3));
    RemoveFinished();
    EXPECT_EQ(Objects(), (Names{"stool@2", "Oven@6", "stool@4", "plant@8"}));
    EXPECT_FALSE(RightClickAt(11, 7)) << "nothing there";

    // While an object is held a right click removes nothing.
    LeftClickAt(2, 3);
    ASSERT_NE(Brush()->GetHeld(), nullptr);
    EXPECT_FALSE(RightClickAt(6, 3));
    EXPECT_FALSE(At(6, 3)->IsRemoveRequested());
}

// The group index runs from 0 (GroupA) to 24 (GroupY) and wraps at both ends; W steps down and S
// steps up. The group of the held prop changes along with the index.
TEST_F(ObjectBrushTest, GroupIndexWrapsAndIsSharedByEveryPropBrush) {
    HoldNewProp("bench");
    auto* bench = dynamic_cast<wvh::WVHProp*>(Brush()->GetHeld());
    struct Step {
        int32_t key;
        std::string group;
    };
    // From index 0, W wraps to 24, S wraps back to 0 and the next S gives 1: GroupY, GroupA,
    // GroupB.
    const std::vector<Step> steps = {
        {wvh::WVHPropBrush::kKeyW, "GroupY"},
        {wvh::WVHPropBrush::kKeyS, "GroupA"},
        {wvh::WVHPropBrush::kKeyS, "GroupB"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(m_editor->GetBrush()->OnKeyDown(step.key));
        EXPECT_EQ(PropBrush()->GetGroupName(), step.group);
        EXPECT_EQ(bench->GetGroup().name, step.group);
        EXPECT_EQ(bench->GetGroup(), names::HashedName(step.group));
    }
    // A new prop brush starts at the shared index; from GroupY, S wraps to GroupA.
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);
    m_editor->OnKeyDown(kKeyProps);
    EXPECT_EQ(PropBrush()->GetGroupName(), "GroupB");
    // Sets the shared index while a brush is already in use; the next S has to start from 24, not
    // from the GroupB the brush showed before.
    wvh::WVHPropBrush::SetGroupIndex(24);
    m_editor->OnKeyDown(wvh::WVHPropBrush::kKeyS);
    EXPECT_EQ(PropBrush()->GetGroupName(), "GroupA");
    EXPECT_EQ(wvh::WVHPropBrush::GetGroupIndex(), 0);
}

TEST_F(ObjectBrushTest, PageKeysScrollThePropPickerByTwentyRows) {
    std::string props = "Props = {";
    // Counting from 100 gives all names three digits, p100 to p159, so sorting by name keeps the
    // order of creation. The expected last page is reckoned from 60 rows, so these records take
    // the place of the four from SetUp.
    for (int i = 0; i < 60; ++i) props += " { Name = 'p" + std::to_string(100 + i) + "', States = 'idle' },";
    ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>(props + " }"));
    m_editor->OnKeyDown(kKeyProps);
    m_editor->OnKeyDown(editor::EditorMain::kKeyEnter);
    ASSERT_NE(Picker(), nullptr);
    m_editor->OnKeyDown(wvh::WVHPropBrush::kKeyPageDown);
    EXPECT_EQ(Picker()->GetFirstVisible(), 20);
    // The two presses would lead from row 20 to 40 and then 60, but the first visible row stops at
    // 60 - kRows, where the last page is full. Page up then goes back 20 from that stop, not from
    // 60.
    m_editor->OnKeyDown(wvh::WVHPropBrush::kKeyPageDown);
    m_editor->OnKeyDown(wvh::WVHPropBrush::kKeyPageDown);
    EXPECT_EQ(Picker()->GetFirstVisible(), 60 - editor::TextSelect::kRows) << "no further than the last page";
    m_editor->OnKeyDown(wvh::WVHPropBrush::kKeyPageUp);
    EXPECT_EQ(Picker()->GetFirstVisible(), 60 - editor::TextSelect::kRows - 20);
}

// A new actor belongs to the brush until it is placed, so the object count stays at five while it
// follows the cursor. Esc can therefore delete it at once, without the removal pass that props
// need.
TEST_F(ObjectBrushTest, ActorJoinsTheLevelOnlyWhenPlacedAndEscDeletesANewOne) {
    m_editor->OnKeyDown(kKeyActors);
    ASSERT_NE(Picker(), nullptr);
    ClickWidget(Picker()->GetPanel(), "Entry2");  // "cook", "waiter"
    wvh::WVHObj* waiter = Brush()->GetHeld();
    ASSERT_NE(waiter, nullptr);
    EXPECT_TRUE(waiter->IsActor());
    EXPECT_EQ(m_level.GetObjects().Count(), 5u) << "not part of the level before it is placed";
    MoveTo(3, 6);
    Frame();
    LeftClickAt(3, 6);
    EXPECT_EQ(m_level.GetObjects().Count(), 6u);
    // The very object that was held is now last in the level's list; placing hands it over and
    // does not add a duplicate.
    EXPECT_EQ(m_level.GetObjects().At(5), waiter);
    EXPECT_EQ(waiter->GetTileX(), 3);

    // The next copy follows; Esc deletes it without touching the level.
    ASSERT_NE(Brush()->GetHeld(), nullptr);
    EXPECT_NE(Brush()->GetHeld(), waiter);
    m_editor->OnKeyDown(wvh::WVHObjectBrush::kKeyEsc);
    EXPECT_EQ(Brush()->GetHeld(), nullptr);
    EXPECT_EQ(m_level.GetObjects().Count(), 6u);

    // A kind the table lacks leaves the brush holding nothing.
    Brush()->OnPickerSelect("nobody");
    EXPECT_EQ(Brush()->GetHeld(), nullptr);
}

TEST_F(ObjectBrushTest, DecorationIsPlacedAndRemoved) {
    m_editor->OnKeyDown(kKeyDecos);
    // The choice is given to the brush without opening its picker, which shows that OnPickerSelect
    // does not depend on one being open.
    Brush()->OnPickerSelect("Fern");
    wvh::WVHObj* fern = Brush()->GetHeld();
    ASSERT_NE(fern, nullptr);
    EXPECT_TRUE(fern->IsDeco());
    LeftClickAt(1, 6);
    EXPECT_EQ(fern->GetTileX(), 1);
    m_editor->OnKeyDown(editor::EditorMain::kKeySpace);  // the follow-up copy is removed with the brush
    RemoveFinished();
    EXPECT_EQ(Objects(), (Names{"stool@2", "counter@4", "Oven@6", "stool@4", "plant@8", "Fern@1"}));
}

TEST_F(ObjectBrushTest, BackgroundBrushListsTheSpriteSetAndSetsTheChosenBackground) {
    WritePicture("img/bg_day.png", imagestest::Solid(64, 32, 0xFF336699u));
    WritePicture("img/bg_night.png", imagestest::Solid(64, 32, 0xFF112233u));
    WriteFile("backgrounds/sprites.lua",
              "Sprites = {\n"
              "  { Name = 'bg_day', ImageFile = 'img/bg_day.png', SpriteC = 1 },\n"
              "  { Name = 'bg_night', ImageFile = 'img/bg_night.png', SpriteC = 1 },\n"
              "}\n");
    // The sprite set has to be loaded before the brush is taken, since the background brush opens
    // its picker at once and lists the entries found there.
    ui::SpriteSet::GetInstance().AddSet("backgrounds/sprites.lua", false);

    m_editor->OnKeyDown(kKeyBackground);
    ASSERT_NE(m_editor->GetBrush(), nullptr);
    EXPECT_EQ(m_editor->GetBrush()->GetName(), "WVHBackgroundBrush");
    auto* sprites = dynamic_cast<editor::UISpriteSet*>(m_editor->GetPicker());
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetTitle(), "BG");
    EXPECT_EQ(sprites->GetEntries(), (Names{"bg_day", "bg_night"}));

    m_editor->GetBrush()->OnPickerSelect("bg_night");
    EXPECT_EQ(m_level.GetBackground().GetImageName(), "img/bg_night.png");
    // The picture is 64 x 32 pixels, yet the draw size is 1 by 1: the background is stretched over
    // the whole screen whatever the picture's own shape.
    EXPECT_EQ(m_level.GetBackground().GetDrawSize().x, 1.0f);
    EXPECT_EQ(m_level.GetBackground().GetDrawSize().y, 1.0f);
    // Choosing a background marks the brush as finished but leaves it in place; the editor lets go
    // of it during the next frame.
    EXPECT_TRUE(m_editor->GetBrush()->IsFinished());
    Frame();
    EXPECT_EQ(m_editor->GetBrush(), nullptr);
}

// The demo's own background list names pictures that load.
TEST_F(ObjectBrushTest, DemoBackgroundListOffersItsShopPicture) {
    // Copies the demo's sprite list and its picture into the test folder under the same relative
    // names, so that the paths inside the list still lead to the picture.
    for (const std::string name : {"backgrounds/sprites.lua", "ui_img/level/demo_01_bg.png"}) {
        // Opened in binary mode because one of the two files is a PNG, whose bytes must not go
        // through newline translation.
        std::ifstream in(std::string(WV_EDITOR_DATA_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        WriteFile(name, bytes.str());
    }
    ui::SpriteSet::GetInstance().AddSet(wvh::WVHBackgroundBrush::kSpriteFile, false);
    m_editor->OnKeyDown(kKeyBackground);
    auto* sprites = dynamic_cast<editor::UISpriteSet*>(m_editor->GetPicker());
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetEntries(), Names{"bg_demo_shop"});
}

}  // namespace objectbrushtest
