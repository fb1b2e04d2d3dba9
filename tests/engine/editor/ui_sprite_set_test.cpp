/*
 * Runs the editor's sprite picker over its real panel: the tests write pictures or sprite lists,
 * hand names to the picker, click cells where they lie on the screen and read the result from the
 * widgets and from a recording brush. A click on a filled cell reaches the brush at once, while
 * hiding waits for the picker's Tick. The panel stays with the UI manager when a picker is
 * destroyed, so a picker has to give back what it changed there: handlers, cell sizes and the
 * manager's enabled flag.
 */
#include "engine/editor/ui_sprite_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/editor/editor_brush.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/editor/editor_gl_test.h"
#include "tests/support/log_capture.h"

namespace spritesettest {

using Names = std::vector<std::string>;

// Keeps the picks in the order they arrive, so comparing the list with one name fails on a second
// delivery as well as on none.
class PickingBrush : public editor::EditorBrush {
public:
    void OnPickerSelect(const std::string& entry) override { m_Picked.push_back(entry); }
    Names m_Picked;
};

// The sprite picker on the demo's panel "framework/editor_panel.ui".
class UISpriteSetTest : public editortest::EditorGlTest {
protected:
    // The flag lives in the shared SpriteSet instance and would outlast the test that turns it on.
    // Resetting it here also covers a test that an ASSERT ends early.
    void TearDown() override {
        ui::SpriteSet::GetInstance().SetLoadOnDemand(false);
        EditorGlTest::TearDown();
    }

    // count pictures "img/sNN.png" (8 x 8), their names in order.
    Names WritePictures(int count) {
        Names names;
        // Two digits keep the names in order when sorted as text. Adding i changes the lowest
        // colour byte, 0x30 up to 0x57 for i = 39, so no two pictures of a run are alike.
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "img/s%02d.png", i);
            names.push_back(WritePicture(name, imagestest::Solid(8, 8, 0xFF102030u + static_cast<uint32_t>(i))));
        }
        return names;
    }
    ui::UIWidget* Panel() { return m_manager->GetPanel("editor_panel"); }
    // Tests count cells from 0, the panel's widgets from 1: cell 0 is "Entry1" with its caption in
    // "Text1".
    ui::UIWidget* Cell(int i) { return Panel()->FindChildF("Entry%i", i + 1); }
    std::string Caption(int i) { return Panel()->FindChildF("Text%i", i + 1)->GetText(); }
    // Aims at the middle of the cell's present size, since a cell shrinks to fit its picture.
    void ClickCell(int i) { ClickAt(Cell(i)->GetPos() + Cell(i)->GetSize() * 0.5f); }

    PickingBrush m_brush;
};

TEST_F(UISpriteSetTest, ClickedCellGoesToTheBrushAndTheNextTickHides) {
    const Names names = WritePictures(3);
    editor::UISpriteSet picker(*m_manager, &m_brush, "Decorations");
    picker.SetEntries(names, true);
    ASSERT_NE(picker.GetPanel(), nullptr);
    EXPECT_EQ(picker.GetPanel(), Panel());
    EXPECT_TRUE(picker.IsShown());
    // The title is kept, not shown.
    EXPECT_EQ(picker.GetTitle(), "Decorations");
    EXPECT_EQ(Panel()->GetText(), "");
    EXPECT_EQ(Caption(0), "img/s00.png");
    EXPECT_EQ(Caption(2), "img/s02.png");
    EXPECT_EQ(Caption(3), "");
    EXPECT_EQ(Cell(1)->GetSprite(0).GetImageName(), "img/s01.png");

    // The brush has the name before any Tick, and the picker is still up. The pick does not finish
    // the brush, unlike Exit.
    ClickCell(1);
    EXPECT_EQ(m_brush.m_Picked, Names{"img/s01.png"});
    EXPECT_TRUE(picker.IsShown());
    picker.Tick(0.016f);
    EXPECT_FALSE(picker.IsShown());
    EXPECT_FALSE(m_brush.IsFinished());
}

TEST_F(UISpriteSetTest, FortyNamesScrollByRowsFromZeroToFourAndBack) {
    const Names names = WritePictures(40);
    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    picker.SetEntries(names, true);
    // With entry 4 in the first cell, caption 35 shows entry 4 + 35 = 39, the last of the forty,
    // so a second click finds nothing more to bring in.
    ClickWidget(Panel(), "ArrowDown");
    EXPECT_EQ(picker.GetFirstVisible(), 4);
    EXPECT_EQ(Caption(0), "img/s04.png");
    EXPECT_EQ(Caption(35), "img/s39.png");
    ClickWidget(Panel(), "ArrowDown");
    EXPECT_EQ(picker.GetFirstVisible(), 4);
    ClickWidget(Panel(), "ArrowUp");
    EXPECT_EQ(picker.GetFirstVisible(), 0);
    EXPECT_EQ(Caption(0), "img/s00.png");
    ClickWidget(Panel(), "ArrowUp");
    EXPECT_EQ(picker.GetFirstVisible(), 0);

    // Fewer names than cells never scroll.
    picker.SetEntries(Names(names.begin(), names.begin() + 30), true);
    // Thirty names already fit from the first cell on, so the start must stay 0.
    picker.Scroll(1);
    EXPECT_EQ(picker.GetFirstVisible(), 0);
}

TEST_F(UISpriteSetTest, CellsFitTheirPictureKeepingItsAspect) {
    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    // Sizes are fractions of the window. Because a cell is square in pixels, a picture's pixel
    // aspect carries over directly to the cell's fractions below.
    const math::Vec2 cell = picker.GetCellSize();
    ASSERT_GT(cell.x, 0.0f);
    // The panel's cells are square in pixels.
    EXPECT_NEAR(cell.x * kWidth, cell.y * kHeight, 0.5f);
    picker.SetEntries({WritePicture("img/wide.png", imagestest::Solid(64, 16, 0xFFFF0000u)),
                       WritePicture("img/tall.png", imagestest::Solid(16, 32, 0xFF00FF00u))},
                      true);
    // Aspect 4: full width, a quarter of the height; aspect 1/2: half the width.
    EXPECT_NEAR(Cell(0)->GetSize().x, cell.x, 1e-6f);
    EXPECT_NEAR(Cell(0)->GetSize().y, cell.y / 4.0f, 1e-6f);
    EXPECT_NEAR(Cell(1)->GetSize().x, cell.x * 0.5f, 1e-6f);
    EXPECT_NEAR(Cell(1)->GetSize().y, cell.y, 1e-6f);
}

TEST_F(UISpriteSetTest, EmptyCellsAreDeafAndExitClosesAndFinishesTheBrush) {
    const Names names = WritePictures(2);
    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    picker.SetEntries(names, true);
    // Two names fill cells 0 and 1, so cell 2 is the first empty one.
    EXPECT_EQ(Cell(2)->GetSprite(0).GetImage(), nullptr);
    EXPECT_EQ(Caption(2), "");
    ClickCell(2);
    EXPECT_TRUE(m_brush.m_Picked.empty());
    // A picked cell would hide the picker on this Tick, so staying shown proves that the click on
    // the empty cell left nothing pending.
    picker.Tick(0.016f);
    EXPECT_TRUE(picker.IsShown());

    // Exit needs no Tick: it hides the picker at once and finishes the brush without handing it a
    // name.
    ClickWidget(Panel(), "Exit");
    EXPECT_FALSE(picker.IsShown());
    EXPECT_TRUE(m_brush.IsFinished());
    EXPECT_TRUE(m_brush.m_Picked.empty());
}

TEST_F(UISpriteSetTest, UIFlagIsOnWhileShownAndRestoredWhenClosedOrDeleted) {
    m_manager->SetEnabled(false);  // the developer switched the UI off (key U)
    {
        // Building the picker already shows it and turns the UI on. Hide brings back the state
        // found before, and the second Show leaves the picker up when the scope ends, so the
        // destructor has to restore the flag as well.
        editor::UISpriteSet picker(*m_manager, &m_brush, "");
        EXPECT_TRUE(m_manager->IsEnabled());
        picker.Hide();
        EXPECT_FALSE(m_manager->IsEnabled());
        picker.Show(true);
        EXPECT_TRUE(m_manager->IsEnabled());
    }
    EXPECT_FALSE(m_manager->IsEnabled());
    EXPECT_FALSE(Panel()->IsVisible());

    // A later picker reuses the loaded panel; the deleted one no longer hears its widgets,
    // and its cells have the cell size back.
    const Names names = WritePictures(1);
    PickingBrush other;
    {
        editor::UISpriteSet picker(*m_manager, &other, "");
        picker.SetEntries({WritePicture("img/wide.png", imagestest::Solid(64, 16, 0xFFFF0000u))}, true);
        // The 64 x 16 picture squeezes cell 0; cell 1 gets none and serves as the measure once the
        // picker is gone.
        EXPECT_LT(Cell(0)->GetSize().y, picker.GetCellSize().y);
    }
    EXPECT_NEAR(Cell(0)->GetSize().y, Cell(1)->GetSize().y, 1e-6f);
    // A handler left on these widgets would call into the destroyed picker.
    EXPECT_FALSE(Cell(0)->HasEventHandler(ui::kEventLmbRelease));
    EXPECT_FALSE(Panel()->FindChild("Exit")->HasEventHandler(ui::kEventLmbRelease));
    EXPECT_EQ(m_manager->GetPanels().size(), 1u);
}

TEST_F(UISpriteSetTest, AddFilesAppendsTheMatchingPathsUnchanged) {
    WritePictures(3);
    WriteFile("img/notes.txt", "not a picture");
    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    picker.SetEntries({"first"}, true);
    // With false the matches go behind the entries already there; with true, further down, the old
    // list is dropped first.
    picker.AddFiles("img/*.png", false);
    EXPECT_EQ(picker.GetEntries(), (Names{"first", "img/s00.png", "img/s01.png", "img/s02.png"}));
    picker.AddFiles("img/s01*", true);
    EXPECT_EQ(picker.GetEntries(), Names{"img/s01.png"});
    EXPECT_EQ(Caption(0), "img/s01.png");
}

TEST_F(UISpriteSetTest, BuildSpriteListsTheRegistrysUsableSpritesOfASpriteSetFile) {
    WritePicture("img/door.png", imagestest::Solid(32, 64, 0xFF804020u));
    WritePicture("img/lamp.png", imagestest::Solid(16, 16, 0xFFFFFF00u));
    WriteFile("sets/props.lua",
              "Sprites = {\n"
              "  { Name = 'door', ImageFile = 'img/door.png', SpriteC = 1 },\n"
              "  { Name = 'broken', ImageFile = 'img/missing.png', SpriteC = 1 },\n"
              "  { Name = 'lamp', ImageFile = 'img/lamp.png', SpriteC = 1 },\n"
              "}\n");
    ui::SpriteSet& registry = ui::SpriteSet::GetInstance();
    // Set before AddSet, so that adding the file leaves the door without its picture and the load
    // seen later is the work of BuildSprite.
    registry.SetLoadOnDemand(true);
    registry.AddSet("sets/props.lua", false);
    ASSERT_NE(registry.GetSprite("door"), nullptr);
    EXPECT_EQ(registry.GetSprite("door")->GetImage(), nullptr);  // not loaded yet
    // The editor's list names one sprite the registry lacks and one without a picture.
    WriteFile("sets/pick.lua",
              "Sprites = { { Name = 'lamp' }, { Name = 'ghost' }, { Name = 'broken' }, {}, { Name = 'door' } }\n");

    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    picker.SetEntries({"kept"}, true);
    // Of the five items the ghost, the broken one and the nameless one drop out. The rest keep the
    // list's order, lamp before door, although the registry's file has them the other way round.
    picker.BuildSprite("sets/pick.lua", false);
    EXPECT_EQ(picker.GetEntries(), (Names{"kept", "lamp", "door"}));
    EXPECT_NE(registry.GetSprite("door")->GetImage(), nullptr);  // loaded to be listed
    EXPECT_EQ(Caption(2), "door");
    ClickCell(2);
    EXPECT_EQ(m_brush.m_Picked, Names{"door"});

    testsupport::LogCapture log;
    // The old entries go even though the script cannot be read.
    picker.BuildSprite("sets/absent.lua", true);
    EXPECT_TRUE(picker.GetEntries().empty());
    EXPECT_TRUE(log.Contains("Unable to load Script from sets/absent.lua!")) << log.Text();
    EXPECT_EQ(Caption(0), "");
}

TEST_F(UISpriteSetTest, PickerWithoutAPanelCountsAsHidden) {
    // Removed before the picker is built, so there are no widgets; SetEntries and Scroll must
    // still return normally.
    std::remove("framework/editor_panel.ui");
    testsupport::LogCapture log;
    editor::UISpriteSet picker(*m_manager, &m_brush, "");
    picker.SetEntries({"a"}, true);
    picker.Scroll(1);
    EXPECT_EQ(picker.GetPanel(), nullptr);
    EXPECT_FALSE(picker.IsShown());
}

}  // namespace spritesettest
