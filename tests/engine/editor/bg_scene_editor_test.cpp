// The background scene editor on the running application (offscreen window, developer mode
// on): a real scene opens it on F2 and forwards the keys and the mouse that the test sends
// through the window's input sink; the scene files the editor has written (a stand-in dialog
// program on PATH answers the file dialogs) are loaded back into new scenes.

#include "engine/editor/bg_scene_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/background/bg_decal.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/editor/bg_element_brushes.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/anim/editing/vfx_drop_brush.h"
#include "engine/editor/text_select.h"
#include "engine/anim/background/bg_partsys.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/background/bg_vanim.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/support/fake_zenity.h"

namespace bgscenetest {

using background::BackgroundBrush;
using background::BGScene;
using background::BGSceneEditor;
using background::DecalBrush;
using editor::EditorMain;

// The step that Frame() passes to the scene's Tick, so scene time advances by the same amount per
// frame however long the test really takes.
constexpr float kFrame = 1.0f / 60.0f;
// Key codes follow the Windows virtual keys: 113 (0x71) is F2, and letters and digits are the
// codes of their capital characters, which is why the tests can pass 'W' or '5' directly.
constexpr uint32_t kF2 = 113;
constexpr uint32_t kKeyM = 'M';

// What a game does with its scene: every key and mouse event goes to the scene's slots.
class SceneHost : public editortest::InputForwarder<BGScene> {
public:
    // The scene's wheel slot takes a position instead of the whole pointer, so the wheel is
    // forwarded here by hand.
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer) override {
        scene.OnMouseWheel(sign, pointer.position);
    }

    // Owned by value: the scene, and whatever it holds, lives exactly as long as the host, so
    // resetting the host is what ends the scene.
    BGScene scene;

protected:
    // The target is a member, so it is not null at any time during the host's life.
    BGScene* InputTarget() override { return &scene; }
};

using editortest::ReadText;

// The text without the lines that hold the key.
std::string WithoutLine(const std::string& text, const std::string& key) {
    // The key matches anywhere in a line, and every line that contains it is dropped. Each kept
    // line gets a "\n" even if the last one of the input had none, so both texts of a comparison
    // must go through this function.
    std::istringstream in(text);
    std::string line;
    std::string kept;
    while (std::getline(in, line))
        if (line.find(key) == std::string::npos) kept += line + "\n";
    return kept;
}

// Runs a real scene inside the test application. The input helpers and Frame() work as a pair: a
// test sends a key or a click and then reads the scene, the editor or the print queue directly.
// The reference size and the editor creator are global, so SetUp changes them and TearDown puts
// them back.
class BGSceneEditorTest : public editortest::EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        // The editor's pictures and panels, as the game ships them.
        CopyEditorData("framework");
        // A fatal failure inside a called function returns from that function alone. The wrapper
        // makes SetUp stop as well, instead of building a scene on an application that did not
        // start.
        ASSERT_NO_FATAL_FAILURE(StartApp());
        BGSceneEditor::Install();
        // Scene files hold positions of the layout reference screen: the game's own screen.
        m_previousReference = gameflow::GetLayoutReferenceSize();
        // With this size a 32-pixel tile is 32 / 320 = 0.1 wide and 32 / 240 = 0.1333 high in
        // screen units. The 3 x 4 grid then covers x from 0 to 0.3 and y from 0 to 0.533, which
        // the click positions below rely on.
        gameflow::SetLayoutReferenceSize({320.0f, 240.0f});
        // Made after the application has started and the reference size is set, so the scene
        // begins its life under the values that the tests compute with.
        m_host = std::make_unique<SceneHost>();
        Frame();
    }
    // Undoes SetUp in reverse: the scene goes first, before the base class tears down its own
    // part. The creator and the reference size outlive the fixture, so leaving them set would
    // change the tests that run afterwards.
    void TearDown() override {
        m_host.reset();
        background::BGEditor::SetCreator(nullptr);
        gameflow::SetLayoutReferenceSize(m_previousReference);
        EditorAppTest::TearDown();
    }

    BGScene& Scene() { return m_host->scene; }
    // Null while the editor is closed, so it is asked anew on each use instead of being kept
    // across an F2.
    BGSceneEditor* Editor() { return BGSceneEditor::GetInstance(); }

    // One game frame: input first, then the tick, then the two render passes in drawing order.
    // Input sent before the call is therefore seen by the tick and the drawing of the same frame.
    void Frame() override {
        AdvanceInput();
        // The queue may still hold texts of earlier frames. The mark is taken after the input
        // step, so Printed() sees what this frame's tick and rendering add and nothing older.
        m_printStart = fonts::FontManager::Instance().GetPrintQueue().size();
        // There is no scene until SetUp has made the host, nor after TearDown has reset it; such a
        // frame advances the input alone.
        if (!m_host) return;
        Scene().Tick(kFrame);
        Scene().Render(1.0f);
        Scene().RenderAbove(1.0f);
        // As a game frame ends: the queued shapes point at splines that may go next.
        dd::Manager::Instance().Flush();
    }
    // The centre of a grid cell, in screen units (the camera stays at the origin).
    math::Vec2 Cell(int32_t x, int32_t y) {
        const math::Vec2& tile = Scene().GetTileSize();
        // Example: with tiles of 0.1 x 0.1333, cell (1, 2) gives (0.15, 0.333). The added half
        // keeps the point away from the border between two cells, where rounding could pick the
        // neighbour.
        return {(static_cast<float>(x) + 0.5f) * tile.x, (static_cast<float>(y) + 0.5f) * tile.y};
    }
    // F2 toggles, so this must be called while the editor is closed; a second call would close it.
    // The returned reference holds until the next F2.
    BGSceneEditor& OpenEditor() {
        Tap(kF2);
        EXPECT_NE(Editor(), nullptr);
        return *Editor();
    }
    // A 3 x 4 grid of 32-pixel tiles.
    void MakeGrid(int32_t width = 3, int32_t height = 4) {
        // The step is taken from the scene and not from the editor, so the grid can be made before
        // the editor is open.
        Scene().SetGridSize(width, height, Scene().GetEditorGridStep(), 0, 0);
    }
    // Selects the brush on its key and hides the picker it opened, as V does.
    template <typename Brush>
    Brush& TakeBrush(uint32_t key) {
        Tap(key);
        // The cast also checks the key binding: if the key chose a brush of another type, or none,
        // the result is null and the expectation below reports it.
        Brush* brush = dynamic_cast<Brush*>(Editor()->GetBrush());
        EXPECT_NE(brush, nullptr);
        // V is sent only when a picker is really open, so the helper also works for a brush that
        // comes without one.
        if (Editor()->GetPicker()) Tap(EditorMain::kKeyV);
        Frame();
        EXPECT_EQ(Editor()->GetPicker(), nullptr);
        return *brush;
    }
    // The image goes straight to the brush, as if it had been chosen in the picker. In a scene
    // with a grid it waits for a click; without a grid this call alone already sets the whole
    // background.
    BackgroundBrush& TileBrush(const std::string& image) {
        BackgroundBrush& brush = TakeBrush<BackgroundBrush>('2');
        brush.OnPickerSelect(image);
        return brush;
    }
    // Compares the full image name, so an empty tile or one with another picture does not count. A
    // cell for which the scene returns null is skipped.
    int CountTiles(const std::string& image) {
        int count = 0;
        for (int32_t y = 0; y < Scene().GetGridHeight(); ++y)
            for (int32_t x = 0; x < Scene().GetGridWidth(); ++x)
                if (const BGScene::Tile* tile = Scene().GetTile(x, y); tile && tile->image == image) ++count;
        return count;
    }
    // A brush keeps its unplaced preview in these same lists. While an element brush is active the
    // count is therefore the placed elements plus one, and it drops by one when Space removes the
    // brush.
    size_t ElementCount() { return Scene().GetAboveElements().size() + Scene().GetBelowElements().size(); }
    // True when the last frame queued exactly this text; a longer text that merely contains it
    // does not match.
    bool Printed(const std::string& text) const {
        const auto& queue = fonts::FontManager::Instance().GetPrintQueue();
        for (size_t i = m_printStart; i < queue.size(); ++i)
            if (queue[i].text == text) return true;
        return false;
    }

    std::unique_ptr<SceneHost> m_host;
    // Index of the first print queue entry that belongs to the latest frame.
    size_t m_printStart = 0;
    math::Vec2 m_previousReference;
};

TEST_F(BGSceneEditorTest, EditorKeyOpensAndClosesTheEditorWithItsHelpGridAndBrushes) {
    BGSceneEditor& editor = OpenEditor();
    EXPECT_EQ(Scene().GetEditor(), &editor);
    EXPECT_EQ(editor.GetScene(), &Scene());
    EXPECT_EQ(editor.GetHelpText(), BGSceneEditor::kHelp);
    EXPECT_TRUE(Printed(BGSceneEditor::kHelp)) << "the help is drawn while no brush is active";
    EXPECT_EQ(editor::EditorSnapshots::Instance().GetName(), "background");
    const std::string snapshot = m_app->GetWindowHandler()->GetSaveFolder() + "autosave/background_000";
    EXPECT_NE(ReadText(snapshot).find("BGScene"), std::string::npos) << "the first snapshot in the save folder";
    EXPECT_NEAR(editor.GetGridStep().x, 32.0f / 320.0f, 1e-6f);
    EXPECT_NEAR(editor.GetGridStep().y, 32.0f / 240.0f, 1e-6f);
    struct Key {
        uint32_t key;
        const char* name;
    };
    // The code 0x76 is F7. Each pass ends with Space, so every key is tried with no brush active
    // and an empty scene, and a preview left by one brush would show up in its own pass.
    for (const Key& entry : {Key{'5', "Spline"}, Key{'W', "Waypoint"}, Key{0x76, "Prefab"}, Key{'1', "Decal"},
                             Key{'2', "Background"}, Key{'3', "Part2D"}, Key{'4', "Biped"}, Key{'6', "Softbody"},
                             Key{'7', "Drops"}, Key{'8', "VAnim"}}) {
        Tap(entry.key);
        ASSERT_NE(editor.GetBrush(), nullptr) << entry.name;
        EXPECT_EQ(editor.GetBrush()->GetName(), entry.name);
        Tap(EditorMain::kKeySpace);
        EXPECT_EQ(editor.GetBrush(), nullptr) << entry.name;
        EXPECT_EQ(ElementCount(), 0u) << entry.name << ": an unplaced preview never stays";
    }
    // U hides the UI; closing the editor shows it again.
    Tap(EditorMain::kKeyU);
    EXPECT_FALSE(ui::UIManager::GetInstance().IsEnabled());
    Tap(kF2);
    EXPECT_EQ(Scene().GetEditor(), nullptr);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(ui::UIManager::GetInstance().IsEnabled());
}

// Builds a scene with the brushes, saves it on F9, loads it into a separate scene and saves that
// again. The second file must equal the first, which also covers values that the single checks do
// not name.
TEST_F(BGSceneEditorTest, EditedSceneSavedThroughTheDialogLoadsBackEqual) {
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/edited.lua";
    MakeGrid();
    BGSceneEditor& editor = OpenEditor();

    // A row of tiles (Ctrl: single -> column -> row), then the grid grows at the left.
    BackgroundBrush& tiles = TileBrush("tiles/stone");
    Tap(EditorMain::kKeyCtrl);
    Tap(EditorMain::kKeyCtrl);
    EXPECT_EQ(tiles.GetMode(), BackgroundBrush::kRow);
    // In row mode the clicked column does not matter: the click in cell (1, 2) fills (0, 2), (1,
    // 2) and (2, 2), hence three tiles.
    Click(Cell(1, 2));
    EXPECT_EQ(CountTiles("tiles/stone"), 3);
    // M switches the brush from placing to resizing, where the arrows with Ctrl add a column or
    // row on their side.
    Tap(kKeyM);
    TapWith(EditorMain::kKeyCtrl, EditorMain::kKeyLeft);
    // The three old columns move one to the right: the tile of (2, 2) is now at (3, 2), and column
    // 0 is new and empty.
    EXPECT_EQ(Scene().GetGridWidth(), 4);
    EXPECT_EQ(Scene().GetTile(0, 2)->image, "") << "the new column is at the left";
    EXPECT_EQ(Scene().GetTile(3, 2)->image, "tiles/stone");

    // A plain decal placed with one click, and a waypoint.
    DecalBrush& decals = TakeBrush<DecalBrush>('1');
    decals.OnPickerSelect("decals/leaf");
    Click({0.6f, 0.4f});
    ASSERT_EQ(ElementCount(), 2u) << "the placed decal and the next preview";
    Tap('W');
    Click({0.3f, 0.7f});
    ASSERT_EQ(Scene().GetWaypoints().size(), 1u);
    EXPECT_EQ(Scene().GetWaypoints()[0]->id, 1);

    // The answer must be ready before the key, because F9 runs the dialog program and reads its
    // output. The newline is there because such a program prints the path as a line.
    zenity.Answer(file + "\n");
    Tap(EditorMain::kKeyF9);
    // Saving drops the brush first. Otherwise its preview would be written to the file as if it
    // were a placed element.
    EXPECT_EQ(editor.GetBrush(), nullptr);
    ASSERT_EQ(ElementCount(), 1u) << "the preview went with its brush";
    const std::string saved = ReadText(file);
    ASSERT_NE(saved, "(missing)");

    BGScene loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetGridWidth(), 4);
    EXPECT_EQ(loaded.GetGridHeight(), 4);
    // Fatal, unlike the checks around it, because the next line dereferences the tile.
    ASSERT_NE(loaded.GetTile(3, 2), nullptr);
    EXPECT_EQ(loaded.GetTile(3, 2)->image, "tiles/stone");
    ASSERT_EQ(loaded.GetAboveElements().size(), 1u);
    const auto* decal = dynamic_cast<const background::BGDecal*>(loaded.GetAboveElements()[0].get());
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->GetResourceName(), "decals/leaf");
    // The tolerance is wider than for positions read directly, since this value went through the
    // text of the file.
    EXPECT_NEAR(decal->GetPosition().x, 0.6f, 1e-4f);
    EXPECT_NEAR(decal->GetPosition().y, 0.4f, 1e-4f);
    ASSERT_EQ(loaded.GetWaypoints().size(), 1u);
    const std::string again = Data().Path() + "/again.lua";
    ASSERT_TRUE(loaded.Save(again));
    // The camera's limit is recomputed from the tiles and may differ in the last digit.
    EXPECT_EQ(WithoutLine(ReadText(again), "Max ="), WithoutLine(saved, "Max ="));

    // F10 reads it back into the edited scene.
    Scene().ClearTiles();
    zenity.Answer(file + "\n");
    Tap(EditorMain::kKeyF10);
    EXPECT_EQ(Scene().GetGridWidth(), 4);
    // ClearTiles had emptied the scene, so these three tiles come from the file that F10 read.
    EXPECT_EQ(CountTiles("tiles/stone"), 3);
}

TEST_F(BGSceneEditorTest, PlacingModesWriteOneTileTheColumnTheRowOrAll) {
    struct Case {
        // Doubles as the expected mode value: a new brush starts at 0 (one tile), and each Ctrl
        // moves on to the column, the row and then all tiles.
        int ctrlTaps;
        // Expected count on the 3 wide, 4 high grid: 1 tile, a column of 4, a row of 3, or all 3 *
        // 4 = 12.
        int tiles;
    };
    MakeGrid();
    OpenEditor();
    for (const Case& item : {Case{0, 1}, Case{1, 4}, Case{2, 3}, Case{3, 12}}) {
        Scene().SetGridSize(3, 4, Scene().GetEditorGridStep(), 0, 0);
        // Empties every cell, since tiles written in the previous pass carry the same image and
        // would be counted again.
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 3; ++x) Scene().SetTile(x, y, "", 0, true);
        BackgroundBrush& brush = TileBrush("tiles/grass");
        for (int i = 0; i < item.ctrlTaps; ++i) Tap(EditorMain::kKeyCtrl);
        EXPECT_EQ(brush.GetMode(), item.ctrlTaps);
        Click(Cell(1, 1));
        EXPECT_EQ(CountTiles("tiles/grass"), item.tiles) << "mode " << item.ctrlTaps;
        // Drops the brush, so the next pass gets one that starts in single tile mode again.
        Tap(EditorMain::kKeySpace);
    }
}

TEST_F(BGSceneEditorTest, ResizingKeysGrowAndShrinkTheGridButNeverBelowOneColumn) {
    MakeGrid(1, 2);
    OpenEditor();
    BackgroundBrush& brush = TileBrush("tiles/grass");
    Tap(kKeyM);
    EXPECT_FALSE(brush.IsPlacing());
    EXPECT_EQ(brush.GetHelpText(), BackgroundBrush::kResizeHelp);

    // Shift+Left on one column: nothing changes, the key is still used.
    Window().OnKeyDown(EditorMain::kKeyShift);
    // The key reaches the brush through the window and the frame's input step; Shift must be known
    // as held before the arrow is handled.
    Frame();
    // Called on the brush directly to see the return value, which tells whether the key was used.
    // A tap through the window does not report it.
    EXPECT_TRUE(brush.OnKeyDown(EditorMain::kKeyLeft));
    EXPECT_EQ(Scene().GetGridWidth(), 1);
    Tap(EditorMain::kKeyUp);
    EXPECT_EQ(Scene().GetGridHeight(), 1) << "Shift+Up drops the top row";
    Window().OnKeyUp(EditorMain::kKeyShift);
    Frame();
    // With neither Shift nor Ctrl held the brush returns false and leaves the key to others.
    EXPECT_FALSE(brush.OnKeyDown(EditorMain::kKeyLeft)) << "an arrow alone is not used";

    TapWith(EditorMain::kKeyCtrl, EditorMain::kKeyRight);
    TapWith(EditorMain::kKeyCtrl, EditorMain::kKeyDown);
    // The grid was down to 1 x 1; Ctrl+Right and Ctrl+Down each add one, which gives 2 x 2.
    EXPECT_EQ(Scene().GetGridWidth(), 2);
    EXPECT_EQ(Scene().GetGridHeight(), 2);

    // M again: placing, with the mode advanced from single tile to the column.
    Tap(kKeyM);
    EXPECT_TRUE(brush.IsPlacing());
    EXPECT_EQ(brush.GetMode(), BackgroundBrush::kColumn);
    EXPECT_EQ(brush.GetHelpText(), std::string(BackgroundBrush::kModeHelp) + " ENTIRE COLUMN");
}

TEST_F(BGSceneEditorTest, WithoutAGridThePickedImageIsTheWholeBackground) {
    Scene().ClearTiles();
    OpenEditor();
    BackgroundBrush& brush = TileBrush("framework/dark.png");
    ASSERT_TRUE(Scene().HasGrid()) << "the picture became the one-tile background";
    EXPECT_EQ(Scene().GetGridWidth(), 1);
    EXPECT_EQ(Scene().GetTile(0, 0)->image, "framework/dark.png");
    // The right click empties the image but keeps the tile and the grid, and the brush still
    // remembers its picture. That is why the next left click can set it again without a new pick.
    Click({0.05f, 0.05f}, input::kMouseRight);
    EXPECT_EQ(Scene().GetTile(0, 0)->image, "") << "a right click clears it";
    EXPECT_EQ(brush.GetImage(), "framework/dark.png");
    Click({0.05f, 0.05f});
    EXPECT_EQ(Scene().GetTile(0, 0)->image, "framework/dark.png") << "a click sets it again";
    // The rotation index wraps within 0..3 (Left pressed turns back by one).
    Tap(EditorMain::kKeyLeft);
    EXPECT_EQ(brush.GetRotation() % 4, brush.GetRotation());
}

TEST_F(BGSceneEditorTest, DecalsTakeOneOrTwoClicksAndTheirDirectionIsTheCursorTravel) {
    OpenEditor();
    DecalBrush& brush = TakeBrush<DecalBrush>('1');
    brush.OnPickerSelect("decals/leaf");
    EXPECT_EQ(brush.GetHelpText(), "Decal Type [CTRL]: Plain\n[SHIFT] Toggle Additive");
    Click({0.2f, 0.2f});
    // A plain decal needs one click: it is placed and a new preview follows at once, so there are
    // two elements.
    ASSERT_EQ(ElementCount(), 2u);

    // Rotating: the first click fixes the position, the second the direction.
    Tap(EditorMain::kKeyCtrl);
    Tap(EditorMain::kKeyCtrl);
    EXPECT_EQ(brush.GetKind(), DecalBrush::kRotating);
    Click({0.5f, 0.5f});
    EXPECT_TRUE(brush.IsInMotion());
    // The first click of a rotating decal only fixes it; it is still the brush's own element, so
    // no further preview appears yet.
    EXPECT_EQ(ElementCount(), 2u);
    // Kept before the second click, because afterwards the brush points at a new preview. The
    // placed decal stays in the scene, so the pointer remains good.
    background::BGElement* rotating = brush.GetElement();
    Click({0.6f, 0.45f});
    EXPECT_FALSE(brush.IsInMotion());
    EXPECT_NE(brush.GetElement(), rotating);
    // The direction is the second click minus the first: (0.6 - 0.5, 0.45 - 0.5) = (0.1, -0.05).
    // The position stays where the first click put it.
    EXPECT_NEAR(rotating->GetDirection().x, 0.1f, 1e-5f);
    EXPECT_NEAR(rotating->GetDirection().y, -0.05f, 1e-5f);
    EXPECT_NEAR(rotating->GetPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(ElementCount(), 3u);

    // Enter after the first click places it with the travel so far.
    Click({0.3f, 0.3f});
    MoveTo({0.35f, 0.3f});
    background::BGElement* entered = brush.GetElement();
    Tap(EditorMain::kKeyEnter);
    // Enter takes the place of the second click at the current cursor: 0.35 - 0.3 = 0.05.
    EXPECT_NEAR(entered->GetDirection().x, 0.05f, 1e-5f);
    EXPECT_EQ(ElementCount(), 4u);
}

TEST_F(BGSceneEditorTest, RotationLayerAndKindCycleOfTheElementBrushes) {
    OpenEditor();
    DecalBrush& brush = TakeBrush<DecalBrush>('1');
    struct Turn {
        float from;
        int32_t step;
        float to;
    };
    // A quarter turn ends on a multiple of 90 and inside the circle: 44 + 90 = 134 snaps to 90, 0
    // - 90 wraps to 270, and a step of 0 from 134 still snaps to 90.
    for (const Turn& turn : {Turn{44.0f, 90, 90.0f}, Turn{0.0f, -90, 270.0f}, Turn{134.0f, 0, 90.0f}}) {
        brush.OnWheel(static_cast<int32_t>(-brush.GetRotation()));  // back to a multiple of 90 ...
        while (brush.GetRotation() != 0.0f) brush.OnWheel(-90);
        // StepRotation turns by one degree whatever the size of its argument, here 5, so the loop
        // needs as many calls as there are degrees: 44 calls reach 44.
        for (int i = 0; i < static_cast<int>(turn.from); ++i) brush.StepRotation(5);
        EXPECT_FLOAT_EQ(brush.GetRotation(), turn.from);
        brush.OnWheel(turn.step);
        EXPECT_FLOAT_EQ(brush.GetRotation(), turn.to) << turn.from << " + " << turn.step;
        EXPECT_FLOAT_EQ(brush.GetElement()->GetRotation(), turn.to);
    }
    // Through the keys: Right pressed steps a quarter, held arrows (step 1) do nothing.
    while (brush.GetRotation() != 0.0f) brush.OnWheel(-90);
    Tap(EditorMain::kKeyRight);
    EXPECT_FLOAT_EQ(brush.GetRotation(), 90.0f);
    Window().OnKeyDown(EditorMain::kKeyRight);
    // The key stays down for five frames. Had the repeats counted as presses, the rotation would
    // have moved on past 180.
    for (int i = 0; i < 5; ++i) Frame();
    Window().OnKeyUp(EditorMain::kKeyRight);
    Frame();
    EXPECT_FLOAT_EQ(brush.GetRotation(), 180.0f) << "only the press turned it";
    // The wheel from 359: 360 is kept, only beyond it the rotation wraps.
    while (brush.GetRotation() != 0.0f) brush.OnWheel(-90);
    brush.StepRotation(-5);
    // One degree down from 0 wraps to 359 and not to -1.
    EXPECT_FLOAT_EQ(brush.GetRotation(), 359.0f);
    // 120 is one wheel notch on Windows and turns by one degree: 359 becomes 360, and the next
    // notch makes 361, which wraps to 1.
    Window().OnMouseWheel(120);
    Frame();
    EXPECT_FLOAT_EQ(brush.GetRotation(), 360.0f);
    Window().OnMouseWheel(120);
    Frame();
    EXPECT_FLOAT_EQ(brush.GetRotation(), 1.0f);

    // Up: layer 0, still above the board; once more: -1, below it.
    EXPECT_FLOAT_EQ(brush.GetLayer(), 1.0f);
    brush.StepLayer(-1);
    EXPECT_FLOAT_EQ(brush.GetLayer(), 0.0f);
    // Layer 0 still belongs to the elements above; the move to the other list happens when the
    // layer becomes negative.
    EXPECT_EQ(Scene().GetAboveElements().size(), 1u);
    Window().OnKeyDown(EditorMain::kKeyUp);
    Frame();
    Window().OnKeyUp(EditorMain::kKeyUp);
    Frame();
    EXPECT_FLOAT_EQ(brush.GetLayer(), -1.0f);
    EXPECT_EQ(Scene().GetBelowElements().size(), 1u);
    EXPECT_EQ(Scene().GetAboveElements().size(), 0u);

    // Six kind steps come back to "Plain" with the size kept.
    brush.GetElement()->SetSize({0.07f, 0.09f});
    // There are six kinds, so six steps close the cycle. The element is asked from the brush again
    // afterwards, and the count of one shows that no preview of a passed kind was left behind.
    for (int i = 0; i < 6; ++i) brush.OnCtrl();
    EXPECT_EQ(brush.GetKind(), DecalBrush::kPlain);
    EXPECT_FLOAT_EQ(brush.GetElement()->GetSize().x, 0.07f);
    EXPECT_FLOAT_EQ(brush.GetElement()->GetSize().y, 0.09f);
    EXPECT_EQ(ElementCount(), 1u);
}

TEST_F(BGSceneEditorTest, RightClickDeletesTheElementUnderTheCursorButNeverThePreview) {
    OpenEditor();
    DecalBrush& brush = TakeBrush<DecalBrush>('1');
    brush.GetElement()->SetSize({0.1f, 0.1f});
    Click({0.4f, 0.4f});
    ASSERT_EQ(ElementCount(), 2u);
    // The preview now lies over the placed decal at the same point.
    Click({0.45f, 0.45f}, input::kMouseRight);
    EXPECT_EQ(ElementCount(), 1u);
    EXPECT_NE(brush.GetElement(), nullptr);
    // Only the preview is left under the cursor now, so the same click has nothing to delete.
    Click({0.45f, 0.45f}, input::kMouseRight);
    EXPECT_EQ(ElementCount(), 1u) << "the preview itself is never deleted";
}

TEST_F(BGSceneEditorTest, RightClickWithoutBrushDeletesElementThenPathTakesItThenWaypoint) {
    BGSceneEditor& editor = OpenEditor();
    // A decal on a path, a waypoint elsewhere.
    DecalBrush& brush = TakeBrush<DecalBrush>('1');
    brush.GetElement()->SetSize({0.1f, 0.1f});
    Click({0.2f, 0.45f});
    // Removes the brush together with its preview. The right clicks below are then handled by the
    // editor itself, and the count of one is the placed decal.
    Tap(EditorMain::kKeySpace);
    math::SplineCache2D spline;
    spline.AddPoint({0.1f, 0.5f});
    spline.AddPoint({0.9f, 0.5f});
    Scene().AddPath(spline, -1);
    Scene().AddWaypoint({0.7f, 0.2f}, -1);
    ASSERT_EQ(ElementCount(), 1u);

    // This point lies on the path, which runs along y = 0.5 from x = 0.1 to 0.9, and on the decal
    // as well, so the click shows which of the two is taken first.
    Click({0.25f, 0.5f}, input::kMouseRight);
    EXPECT_EQ(ElementCount(), 0u) << "the element goes first";
    Click({0.5f, 0.5f}, input::kMouseRight);
    EXPECT_EQ(Scene().GetPaths().size(), 1u) << "a path takes the click and stays";
    Click({0.7f, 0.2f}, input::kMouseRight);
    EXPECT_TRUE(Scene().GetWaypoints().empty());
    EXPECT_EQ(editor.GetBrush(), nullptr);
}

TEST_F(BGSceneEditorTest, SplineBecomesANewPathAndWaypointsTakeFreeIds) {
    BGSceneEditor& editor = OpenEditor();
    Tap('5');
    Click({0.2f, 0.2f});
    Click({0.6f, 0.3f});
    Click({0.7f, 0.6f});
    // Space ends the spline brush, and the three clicked points become one path of the scene.
    Tap(EditorMain::kKeySpace);
    ASSERT_EQ(Scene().GetPaths().size(), 1u);
    EXPECT_EQ(Scene().GetPaths()[0]->id, 1);

    Tap('W');
    Click({0.1f, 0.1f});
    Click({0.3f, 0.1f});
    ASSERT_EQ(Scene().GetWaypoints().size(), 2u);
    Click({0.1f, 0.1f}, input::kMouseRight);
    ASSERT_EQ(Scene().GetWaypoints().size(), 1u);
    // IDs 1 and 2 were given and 1 was removed. The new waypoint takes the lowest gap, 1, instead
    // of counting on to 3.
    Click({0.5f, 0.1f});
    EXPECT_NE(Scene().FindWaypoint(1), nullptr) << "the freed ID is taken again";
    EXPECT_NE(editor.GetBrush(), nullptr);
}

TEST_F(BGSceneEditorTest, PrefabBrushSavesTheElementsInsideItsRectangle) {
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/prefab.lua";
    BGSceneEditor& editor = OpenEditor();
    DecalBrush& brush = TakeBrush<DecalBrush>('1');
    brush.OnPickerSelect("decals/inside");
    // The size is set after the pick, because picking a resource makes a new preview and a size
    // given earlier would belong to the old one.
    brush.GetElement()->SetSize({0.05f, 0.05f});
    Click({0.3f, 0.3f});
    brush.OnPickerSelect("decals/outside");
    brush.GetElement()->SetSize({0.05f, 0.05f});
    // Outside the rectangle from (0.2, 0.2) to (0.5, 0.5) that is drawn below, so this decal must
    // be missing from the saved file.
    Click({0.8f, 0.8f});
    Tap(EditorMain::kKeySpace);
    ASSERT_EQ(ElementCount(), 2u);

    Tap(BGSceneEditor::kKeyF7);
    Click({0.2f, 0.2f});
    // A cancelled dialog keeps the brush with both corners.
    zenity.Cancel();
    Click({0.5f, 0.5f});
    auto* prefab = dynamic_cast<background::PrefabSaveBrush*>(editor.GetBrush());
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->IsCornerFixed());
    EXPECT_FALSE(std::filesystem::exists(file));

    zenity.Answer(file + "\n");
    // The first corner is still fixed from before the cancelled dialog, so one more click on the
    // second corner is enough to ask again.
    Click({0.5f, 0.5f});
    Frame();
    EXPECT_EQ(editor.GetBrush(), nullptr) << "done after the save";
    const std::vector<std::vector<std::string>> calls = zenity.Calls();
    // One call per dialog: the cancelled one and the answered one. The count is checked fatally
    // because calls[1] is read next.
    ASSERT_EQ(calls.size(), 2u);
    bool titled = false;
    for (const std::string& argument : calls[1]) titled = titled || argument.find("Save Prefab File") != std::string::npos;
    EXPECT_TRUE(titled);

    BGScene loaded;
    ASSERT_TRUE(loaded.Load(file));
    ASSERT_EQ(loaded.GetAboveElements().size(), 1u);
    EXPECT_EQ(loaded.GetAboveElements()[0]->GetResourceName(), "decals/inside");
    // Positions are stored as offsets from the first corner: 0.3 - 0.2 = 0.1 on both axes.
    EXPECT_NEAR(loaded.GetAboveElements()[0]->GetPosition().x, 0.1f, 1e-4f) << "relative to the first corner";
    EXPECT_NEAR(loaded.GetAboveElements()[0]->GetPosition().y, 0.1f, 1e-4f);
}

TEST_F(BGSceneEditorTest, ElementBrushesOpenTheirPickersAndKeepALivePreviewAtTheCursor) {
    // Written before the brushes are taken, so that the pickers find exactly one file each when
    // they open.
    WriteData("effects/fire.p2d", "-- particles\n");
    WriteData("effects/jelly.sbd", "-- soft body\n");
    BGSceneEditor& editor = OpenEditor();
    struct Case {
        uint32_t key;
        const char* title;
        const char* entry;  // a file the picker lists, "" when none
        const char* help;
    };
    for (const Case& item : {Case{'3', "Particles", "effects/fire.p2d",
                                  "[insert & delete] Adjust start particle generation: -1.000"},
                             Case{'6', "Softbody", "effects/jelly.sbd", "[SHIFT] Toggle Additive"},
                             Case{'4', "Bipeds", "", "[CTRL]: toggle Biped flipping"},
                             Case{'8', "VAnims", "", "[CTRL]: toggle VAnim flipping"}}) {
        Tap(item.key);
        auto* brush = dynamic_cast<background::ElementBrush*>(editor.GetBrush());
        ASSERT_NE(brush, nullptr) << item.title;
        auto* picker = dynamic_cast<editor::TextSelect*>(editor.GetPicker());
        ASSERT_NE(picker, nullptr) << item.title;
        EXPECT_EQ(picker->GetTitle(), item.title);
        // An empty entry means that the case supplies no file, so the list is not checked and
        // nothing is picked from it later.
        if (*item.entry) {
            EXPECT_EQ(picker->GetEntries(), std::vector<std::string>{item.entry}) << item.title;
        }
        EXPECT_EQ(brush->GetHelpText(), item.help) << item.title;
        Tap(EditorMain::kKeyV);
        Frame();
        // The preview is in the scene and follows the cursor.
        ASSERT_NE(brush->GetElement(), nullptr);
        EXPECT_EQ(ElementCount(), 1u) << item.title;
        MoveTo({0.4f, 0.3f});
        EXPECT_NEAR(brush->GetElement()->GetPosition().x, 0.4f, 1e-5f) << item.title;
        EXPECT_NEAR(brush->GetElement()->GetPosition().y, 0.3f, 1e-5f) << item.title;
        // A picked resource makes a new preview of it; a click places it and a fresh one follows.
        if (*item.entry) {
            brush->OnPickerSelect(item.entry);
            // The new preview replaces the old one, so the count stays at one.
            EXPECT_EQ(ElementCount(), 1u);
        }
        Click({0.4f, 0.3f});
        EXPECT_EQ(ElementCount(), 2u) << item.title;
        Tap(EditorMain::kKeySpace);
        EXPECT_EQ(ElementCount(), 1u) << item.title << ": the unplaced preview went with the brush";
        // Clears both layers so that the next case counts from zero. RemoveElement shortens the
        // very list that is being read, so the loop takes the front again each time instead of
        // iterating.
        for (const auto* list : {&Scene().GetAboveElements(), &Scene().GetBelowElements()})
            while (!list->empty()) Scene().RemoveElement(list->front().get());
    }
}

TEST_F(BGSceneEditorTest, KindInputsOfTheParticleSoftBodyAndVertexAnimationBrushes) {
    BGSceneEditor& editor = OpenEditor();
    // Insert and Delete move the particles' start time by a hundred times the alpha step.
    Tap('3');
    auto& part = *dynamic_cast<background::PartBrush*>(editor.GetBrush());
    const float start = part.GetElement()->GetStartTime();
    // The same input moves two values: the start time by 100 * -0.01 = -1, and the brush's alpha
    // from 1 to 0.99.
    part.AdjustAlpha(-0.01f);
    EXPECT_NEAR(part.GetElement()->GetStartTime(), start - 1.0f, 1e-4f);
    EXPECT_EQ(part.GetAlpha(), 0.99f);
    // Space ends the brush and its preview, so the reference taken above must not be used after
    // this.
    Tap(EditorMain::kKeySpace);

    // Shift toggles the soft body's additive drawing, which the next preview starts with.
    Tap('6');
    auto& body = *dynamic_cast<background::SoftbodyBrush*>(editor.GetBrush());
    Tap(EditorMain::kKeyV);
    Tap(EditorMain::kKeyShift);
    EXPECT_TRUE(body.IsAdditive());
    EXPECT_TRUE(dynamic_cast<background::BGSoftbody*>(body.GetElement())->IsAdditive());
    Click({0.5f, 0.5f});
    EXPECT_TRUE(dynamic_cast<background::BGSoftbody*>(body.GetElement())->IsAdditive()) << "the next preview";
    // The help names what the next Shift will do, not the current state, so it offers non-additive
    // while additive is on.
    EXPECT_EQ(body.GetHelpText(), "[SHIFT] Toggle Non-Additive");
    // A step of -2 goes below zero from any alpha in the range, so the result shows the clamp.
    body.AdjustAlpha(-2.0f);
    EXPECT_EQ(dynamic_cast<background::BGSoftbody*>(body.GetElement())->GetAlpha(), 0.0f) << "alpha stays in [0, 1]";
    Tap(EditorMain::kKeySpace);

    // Ctrl mirrors the vertex animation; its alpha follows the brush.
    Tap('8');
    auto& anim = *dynamic_cast<background::VAnimBrush*>(editor.GetBrush());
    Tap(EditorMain::kKeyV);
    auto* vanim = dynamic_cast<background::BGVAnim*>(anim.GetElement());
    ASSERT_NE(vanim, nullptr);
    // The test remembers the current side and expects the other one, so it does not depend on
    // which way a new animation faces.
    const bool facing = vanim->GetPlayer().IsXFacing();
    Tap(EditorMain::kKeyCtrl);
    EXPECT_NE(vanim->GetPlayer().IsXFacing(), facing);
    anim.AdjustAlpha(-0.25f);
    EXPECT_FLOAT_EQ(vanim->GetAlpha(), 0.75f);
}

TEST_F(BGSceneEditorTest, DropsBrushOnSevenPlacesAnEffectWithThreeClicks) {
    // The preset file has to exist before the brush is taken, since the single entry in it is what
    // the preset count below expects.
    WriteData(editor::VFXDropBrush::kPresetFile,
              "VFXDropCollection = {\n  { VFXName = \"Drizzle\", Frequency = 0.5 },\n}\n");
    BGSceneEditor& editor = OpenEditor();
    Tap('7');
    auto* drops = dynamic_cast<editor::VFXDropBrush*>(editor.GetBrush());
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->GetPresetCount(), 1u);
    // Each click completes one step: the first fixes the origin (step 1), and the third places the
    // effect and returns the brush to step 0.
    Click({0.2f, 0.2f});
    EXPECT_EQ(drops->GetStep(), 1) << "the origin is fixed";
    EXPECT_NEAR(drops->GetOrigin().x, 0.2f, 1e-5f);
    Click({0.5f, 0.2f});
    Click({0.6f, 0.4f});
    EXPECT_EQ(drops->GetStep(), 0) << "placed; the next effect starts";
    Tap(EditorMain::kKeySpace);
    EXPECT_EQ(ElementCount(), 1u) << "the placed effect stays, the unfinished one goes";
}

}  // namespace bgscenetest
