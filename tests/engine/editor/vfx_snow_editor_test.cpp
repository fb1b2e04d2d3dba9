// The snow-layer editor on a "SnowVFX" entry of the running application (offscreen window,
// developer mode on): a host object forwards the window's keys and mouse to the entry as a
// cutscene player would, F1 toggles the entry's editor. The tests check the layer brush's
// panel and keys, the wind brush, and the snow files written and read through the file
// dialogs (a stand-in dialog program on PATH).

#include "engine/editor/vfx_snow_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/core/log/logger.h"
#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/snow_editor_brushes.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/support/fake_zenity.h"

namespace snoweditortest {

// One tick of a sixtieth of a second, the step handed to the entry on each Frame.
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kF1 = 112;
constexpr uint32_t kKeyN = cutscene::SnowEditLayerBrush::kKeyN;
constexpr uint32_t kKeyDelete = cutscene::SnowEditLayerBrush::kKeyDelete;
constexpr uint32_t kKeyUp = cutscene::SnowEditLayerBrush::kKeyUp;
constexpr uint32_t kKeyDown = cutscene::SnowEditLayerBrush::kKeyDown;
constexpr uint32_t kKeyT = cutscene::SnowEditLayerBrush::kKeyT;
constexpr uint32_t kLayerBrush = cutscene::VFXSnowEditor::kKeyLayerBrush;
constexpr uint32_t kWindBrush = cutscene::VFXSnowEditor::kKeyWindBrush;

using SnowHost = editortest::EntryHost<cutscene::VFXSnowLayer>;

// Holds one snow entry in a host and reaches the editor, its brush and the panel's widgets through
// the entry. The helpers look them up anew on each call, because F1, a change of brush or a load
// can replace or remove them.
class VFXSnowEditorTest : public editortest::EditorAppTest {
protected:
    // The order matters: the files must be in place before the application starts, and the
    // editor's creator installed before F1 can attach one. If StartApp fails, SetUp returns early
    // and m_host stays null, which TearDown copes with.
    void SetUp() override {
        EditorAppTest::SetUp();
        // The flake pictures and their sprite names, as the game has them.
        for (const char* file : {"effects/sprites.lua", "vfx/snow_soft.png", "vfx/snow_flake.png",
                                 "vfx/snow_crystal.png", "framework/editor_panel.ui", "framework/dark.png"})
            CopyEditorData(file);
        ASSERT_NO_FATAL_FAILURE(StartApp());
        ui::SpriteSet::GetInstance().AddSet("effects/sprites.lua", false);
        cutscene::VFXSnowEditor::Install();
        m_host = std::make_unique<SnowHost>();
        Frame();
    }
    // The host goes first, while the application its entry and editor work with still runs. The
    // creator is a static hook and the sprite registry is shared, so both are emptied to keep them
    // from reaching the next test.
    void TearDown() override {
        m_host.reset();
        cutscene::VFXSnowLayer::SetEditorCreator(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        EditorAppTest::TearDown();
    }

    // Input is advanced before the entry ticks, so a key or mouse move is acted on in the same
    // frame.
    void Frame() override {
        AdvanceInput();
        m_host->entry.Tick(kFrame, false);
        m_host->entry.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    cutscene::VFXSnowLayer& Entry() { return m_host->entry; }
    vfx::VFXSnow& Snow() { return *Entry().GetSnow(); }
    // Null while no editor is attached. The unchecked cast relies on VFXSnowEditor::Install having
    // set the creator, so that the link is of this type.
    cutscene::VFXSnowEditor* Editor() {
        auto* link = static_cast<cutscene::VFXSnowEditorLink*>(Entry().GetEditor());
        return link ? &link->GetEditor() : nullptr;
    }
    // The editor opened with F1 and the layer brush taken with key 1.
    cutscene::SnowEditLayerBrush* OpenLayerBrush() {
        // F1 is a toggle: pressed with an editor already attached it would remove it, hence the
        // check.
        if (!Editor()) Tap(kF1);
        Tap(kLayerBrush);
        return LayerBrush();
    }
    // Null without an editor, without a brush, or while another brush is active, so it also tells
    // which brush is in hand.
    cutscene::SnowEditLayerBrush* LayerBrush() {
        return Editor() ? dynamic_cast<cutscene::SnowEditLayerBrush*>(Editor()->GetBrush()) : nullptr;
    }
    cutscene::SnowEditWindBrush* WindBrush() {
        return Editor() ? dynamic_cast<cutscene::SnowEditWindBrush*>(Editor()->GetBrush()) : nullptr;
    }
    // Searches the layer brush's own panel, so it finds nothing once the wind brush has taken
    // over.
    ui::UIWidget* Widget(const std::string& name) {
        cutscene::SnowEditLayerBrush* brush = LayerBrush();
        ui::UIWidget* panel = brush ? brush->GetPanel().GetPanelWidget() : nullptr;
        return panel ? panel->FindChild(name) : nullptr;
    }
    // "(missing)" sets an absent widget apart from an empty text, which is a valid result when
    // there is no layer.
    std::string Text(const std::string& name) {
        ui::UIWidget* widget = Widget(name);
        return widget ? widget->GetText() : "(missing)";
    }
    // The name must be that of a slider and the layer brush must be active, as nothing is checked
    // here.
    float Slider(const std::string& name) { return static_cast<ui::UISlider*>(Widget(name))->GetValue(true); }
    // The particle count typed and entered.
    void EnterCount(const std::string& text) {
        ui::UIWidget* entry = Widget("WIDGET_PARTC");
        ASSERT_NE(entry, nullptr);
        entry->SetText(text);
        entry->FireEvent(ui::kEventTextEnter);
        Frame();
    }

    std::unique_ptr<SnowHost> m_host;
};

TEST_F(VFXSnowEditorTest, F1AttachesTheEditorWithItsBrushesAndASecondF1DetachesIt) {
    Tap(kF1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetHelpText(), "1:Edit snow layers\n2:Edit wind");
    // Attaching the editor has already written a first snapshot, before any change; undo goes back
    // to it.
    EXPECT_TRUE(std::filesystem::exists(m_saveFolder + "autosave/auto_000"));

    Tap(kLayerBrush);
    ASSERT_NE(LayerBrush(), nullptr);
    EXPECT_EQ(LayerBrush()->GetName(), "SnowEditLayerBrush");
    EXPECT_EQ(LayerBrush()->GetHelpText(), cutscene::SnowEditLayerBrush::kHelp);
    ui::UIWidget* panel = LayerBrush()->GetPanel().GetPanelWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "_SnowEditLayerBrush");
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_NEAR(panel->GetPos().x, 0.01f, 1e-6f);
    EXPECT_NEAR(panel->GetPos().y, 0.1f, 1e-6f);
    for (const char* name : {"Layers", "PreInit", "SpeedScale", "PartC", "RangeMin", "RangeMax", "Texture",
                             "WIDGET_LAYERC", "m_pPreInit", "m_pSpeedSlider", "WIDGET_PARTC", "m_pSliderX",
                             "m_pSliderY", "WIDGET_TEXTURE"}) {
        EXPECT_NE(Widget(name), nullptr) << name;
    }
    // An empty snow: no layer, the snow's PreInit and speed.
    EXPECT_EQ(Text("WIDGET_LAYERC"), "0/0");
    EXPECT_TRUE(static_cast<ui::UICheckBox*>(Widget("m_pPreInit"))->IsChecked());
    EXPECT_FLOAT_EQ(Slider("m_pSpeedSlider"), 1.0f);
    EXPECT_EQ(Text("WIDGET_PARTC"), "");
    EXPECT_EQ(LayerBrush()->GetNewTexture(), "spr_snow_001");

    // Taking a brush replaces the one in hand. The old panel is looked up by name in the manager,
    // because Widget() needs the layer brush that is now gone.
    Tap(kWindBrush);
    ASSERT_NE(WindBrush(), nullptr);
    EXPECT_EQ(WindBrush()->GetName(), "SnowEditWindBrush");
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel("_SnowEditLayerBrush"), nullptr)
        << "the layer brush's panel goes with it";

    Tap(kF1);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(VFXSnowEditorTest, LayerKeysAddDeleteAndWalkTheLayersWithinTheList) {
    ASSERT_NE(OpenLayerBrush(), nullptr);
    Tap(kKeyDelete);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "0/0") << "Delete without layers does nothing";

    // A new layer starts with the brush's values: its current texture, 100 flakes and the range
    // 0.7 to 1.0.
    Tap(kKeyN);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "1/1");
    ASSERT_EQ(Snow().GetLayerCount(), 1);
    const vfx::VFXSnowPart& added = *Snow().GetLayer(0);
    EXPECT_EQ(added.GetTextureName(), "spr_snow_001");
    EXPECT_GT(added.GetTextureSize().x, 0.0f) << "the sprite's picture is shown";
    EXPECT_EQ(added.GetCapacity(), 100);
    EXPECT_FLOAT_EQ(added.GetDistanceRange().x, 0.7f);
    EXPECT_FLOAT_EQ(added.GetDistanceRange().y, 1.0f);
    EXPECT_EQ(Text("WIDGET_PARTC"), "100");
    EXPECT_EQ(Text("WIDGET_TEXTURE"), "spr_snow_001");
    // A slider shows (range - 0.3) / 0.7, so 0.7 gives 0.4 / 0.7 = 4/7 and 1.0 gives 1.
    EXPECT_NEAR(Slider("m_pSliderX"), 4.0f / 7.0f, 1e-5f);
    EXPECT_NEAR(Slider("m_pSliderY"), 1.0f, 1e-5f);

    // Each new layer becomes the current one. The index counts from 0 and the panel's counter from
    // 1, so index 2 reads "3/3".
    Tap(kKeyN);
    Tap(kKeyN);
    ASSERT_EQ(Snow().GetLayerCount(), 3);
    EXPECT_EQ(LayerBrush()->GetCurrentIndex(), 2);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "3/3");

    // Down at the last layer stays there; Up walks back and stops at the first.
    struct Step {
        // The steps build on each other, starting from "3/3"; the second Up on the first layer
        // must leave "1/3".
        uint32_t key;
        const char* counter;
    };
    for (const Step& step : {Step{kKeyDown, "3/3"}, Step{kKeyUp, "2/3"}, Step{kKeyUp, "1/3"}, Step{kKeyUp, "1/3"},
                             Step{kKeyDown, "2/3"}, Step{kKeyDown, "3/3"}}) {
        Tap(step.key);
        EXPECT_EQ(Text("WIDGET_LAYERC"), step.counter);
    }
    EXPECT_EQ(LayerBrush()->GetCurrentLayer(), Snow().GetLayer(2));

    // Delete of the third layer moves the index onto the new last one.
    Tap(kKeyDelete);
    EXPECT_EQ(Snow().GetLayerCount(), 2);
    EXPECT_EQ(LayerBrush()->GetCurrentIndex(), 1);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "2/2");
    EXPECT_EQ(LayerBrush()->GetCurrentLayer(), Snow().GetLayer(1));
    // From two layers to none: the counter falls to "0/0" and no current layer is left to point
    // at.
    Tap(kKeyDelete);
    Tap(kKeyDelete);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "0/0");
    EXPECT_EQ(LayerBrush()->GetCurrentLayer(), nullptr);
    EXPECT_EQ(Text("WIDGET_TEXTURE"), "");
}

TEST_F(VFXSnowEditorTest, PanelChangesReachTheCurrentLayerAndBadCountsAreIgnored) {
    ASSERT_NE(OpenLayerBrush(), nullptr);
    Tap(kKeyN);
    vfx::VFXSnowPart* layer = Snow().GetLayer(0);
    ASSERT_NE(layer, nullptr);

    // The order of the rows matters: 40 is set first, the texts that are no positive whole number
    // must leave it, and 250 at the end shows that the field still works after them.
    struct Count {
        const char* text;
        int32_t capacity;
    };
    for (const Count& count : {Count{"40", 40}, Count{"0", 40}, Count{"-5", 40}, Count{"abc", 40}, Count{"", 40},
                               Count{"12x", 40}, Count{"250", 250}}) {
        EnterCount(count.text);
        EXPECT_EQ(layer->GetCapacity(), count.capacity) << '"' << count.text << '"';
    }

    // The range sliders: 0.7 x value + 0.3 each, ordered by the layer.
    auto* sliderX = static_cast<ui::UISlider*>(Widget("m_pSliderX"));
    auto* sliderY = static_cast<ui::UISlider*>(Widget("m_pSliderY"));
    // The values give 0.7 x 1 + 0.3 = 1.0 and 0.7 x 0 + 0.3 = 0.3, the larger one first, and the
    // layer sorts them. Just one event is fired: had it read slider Y alone, the range would come
    // out as 0.3 to 0.7 instead of 0.3 to 1.0.
    sliderX->SetValue(1.0f);
    sliderY->SetValue(0.0f);
    sliderY->FireEvent(ui::kEventSliderChange);
    EXPECT_FLOAT_EQ(layer->GetDistanceRange().x, 0.3f);
    EXPECT_FLOAT_EQ(layer->GetDistanceRange().y, 1.0f);

    auto* speed = static_cast<ui::UISlider*>(Widget("m_pSpeedSlider"));
    speed->SetValue(0.25f);
    speed->FireEvent(ui::kEventSliderChange);
    EXPECT_FLOAT_EQ(layer->GetSpeed(), 0.25f);

    auto* preInit = static_cast<ui::UICheckBox*>(Widget("m_pPreInit"));
    // Speed went to the current layer, whereas PreInit belongs to the snow as a whole.
    preInit->SetChecked(false);
    preInit->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(Snow().IsPreFill());

    // T offers the effect sprites; the pick becomes the layer's texture and the next layer's.
    const float softWidth = layer->GetTextureSize().x;
    ASSERT_GT(softWidth, 0.0f);
    Tap(kKeyT);
    auto* picker = dynamic_cast<editor::UISpriteSet*>(Editor()->GetPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetEntries(), (std::vector<std::string>{"spr_snow_001", "spr_snow_002", "spr_snow_003"}));
    // The choice is passed straight to the brush, as the picker would on a click.
    LayerBrush()->OnPickerSelect("spr_snow_003");
    EXPECT_EQ(layer->GetTextureName(), "spr_snow_003");
    EXPECT_NEAR(layer->GetTextureSize().x, 4.0f * softWidth, 1e-5f) << "64 pixels across instead of 16";
    EXPECT_EQ(Text("WIDGET_TEXTURE"), "spr_snow_003");
    EXPECT_EQ(LayerBrush()->GetNewTexture(), "spr_snow_003");
}

TEST_F(VFXSnowEditorTest, WindBrushPointsTheWindAtTheCursorOnItsFirstFrameAndSpreadsWhileHeld) {
    Tap(kF1);
    // The cursor is placed before the brush is taken, so the brush's very first frame already has
    // a point to aim at.
    MoveTo({0.8f, 0.3f});
    Tap(kWindBrush);
    ASSERT_NE(WindBrush(), nullptr);
    // The first frame without the button already set the wind from the centre to the cursor.
    const vfx::VFXSnowWind& wind = Snow().GetWind();
    // The wind is the cursor minus the centre (0.5, 0.5): (0.8, 0.3) gives (0.3, -0.2), of length
    // about 0.361. The reference above follows the snow's wind through the later steps.
    EXPECT_NEAR(wind.GetLength(), std::sqrt(0.3f * 0.3f + 0.2f * 0.2f), 1e-5f);
    EXPECT_NEAR(wind.GetDirection().x * wind.GetLength(), 0.3f, 1e-5f);
    EXPECT_NEAR(wind.GetDirection().y * wind.GetLength(), -0.2f, 1e-5f);
    EXPECT_NEAR(WindBrush()->GetLastCursor().x, 0.8f, 1e-6f);

    // Held: a quarter turn away from the wind is a spread of 90 degrees.
    Window().OnMousePress(input::kMouseLeft);
    // From the centre the cursor now lies at (0.2, 0.3), and 0.2 x 0.3 - 0.3 x 0.2 = 0, a right
    // angle to the wind.
    MoveTo(math::Vec2(0.5f, 0.5f) + math::Vec2(0.2f, 0.3f));
    EXPECT_NEAR(WindBrush()->GetSpread(), 90.0f, 1e-3f);
    // The factor is part of what is checked: 90 x 0.01745 = 1.5705, while an exact quarter turn of
    // 1.5708 would miss the tolerance.
    EXPECT_NEAR(wind.GetRandomness(), 90.0f * 0.01745f, 1e-4f);
    EXPECT_NEAR(wind.GetDirection().x * wind.GetLength(), 0.3f, 1e-5f) << "the wind stays while held";
    Window().OnMouseRelease(input::kMouseLeft);
    // With the button up the wind follows the cursor again, to (0, 0.3).
    MoveTo({0.5f, 0.8f});
    EXPECT_NEAR(wind.GetDirection().y * wind.GetLength(), 0.3f, 1e-5f);
    EXPECT_NEAR(WindBrush()->GetSpread(), 90.0f, 1e-3f) << "the spread stays after the button";
}

TEST_F(VFXSnowEditorTest, SnowWithTwoLayersAndAWindSavedThroughTheDialogLoadsBackEqual) {
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/snow_edit.lua";
    ASSERT_NE(OpenLayerBrush(), nullptr);
    Tap(kKeyN);
    Tap(kKeyN);
    // The second layer is the current one, so it takes the 40 and the first keeps its 100.
    EnterCount("40");
    Tap(kWindBrush);
    // The wind is set to (0.4, -0.1), then the held move to (0.4, 0.4) off the centre opens a
    // spread of about 59 degrees. The cursor has to return after the release, as a free cursor
    // points the wind anew and the file is to hold (0.4, -0.1).
    MoveTo({0.9f, 0.4f});
    Window().OnMousePress(input::kMouseLeft);
    MoveTo({0.9f, 0.9f});
    Window().OnMouseRelease(input::kMouseLeft);
    MoveTo({0.9f, 0.4f});
    const float spread = WindBrush()->GetSpread();
    EXPECT_GT(spread, 10.0f);

    // The answer must be ready before F9, since the dialog is asked while the key is handled.
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(file));

    // Read by a separate entry without an editor, so the values can come from nowhere but the
    // file.
    cutscene::VFXSnowLayer loaded;
    ASSERT_TRUE(loaded.Load(file));
    const vfx::VFXSnow& snow = *loaded.GetSnow();
    ASSERT_EQ(snow.GetLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(snow.GetLayer(i)->GetTextureName(), "spr_snow_001");
        EXPECT_FLOAT_EQ(snow.GetLayer(i)->GetDistanceRange().x, 0.7f);
        EXPECT_FLOAT_EQ(snow.GetLayer(i)->GetDistanceRange().y, 1.0f);
    }
    EXPECT_EQ(snow.GetLayer(0)->GetCapacity(), 100);
    EXPECT_EQ(snow.GetLayer(1)->GetCapacity(), 40);
    EXPECT_NEAR(snow.GetWind().GetDirection().x * snow.GetWind().GetLength(), 0.4f, 1e-4f);
    EXPECT_NEAR(snow.GetWind().GetDirection().y * snow.GetWind().GetLength(), -0.1f, 1e-4f);
    EXPECT_NEAR(snow.GetWind().GetRandomness(), spread * 0.01745f, 1e-4f);
    EXPECT_TRUE(snow.IsPreFill());

    // F10 in the editor reads the file back into its own entry; the editor stays attached.
    Tap(kLayerBrush);
    // Makes the entry differ from the file, so that going back to two layers proves the load.
    Tap(kKeyDelete);
    ASSERT_EQ(Snow().GetLayerCount(), 1);
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF10);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Snow().GetLayerCount(), 2);
    EXPECT_EQ(Snow().GetLayer(1)->GetCapacity(), 40);
    Tap(kLayerBrush);
    EXPECT_EQ(Text("WIDGET_LAYERC"), "1/2");
}

TEST_F(VFXSnowEditorTest, UndoReadsTheFirstSnapshotBackIntoTheEntryAndKeepsTheEditor) {
    ASSERT_NE(OpenLayerBrush(), nullptr);
    Tap(kKeyN);
    ASSERT_EQ(Snow().GetLayerCount(), 1);
    // The brush is put away first. The snapshot that Ctrl+Z ends on was taken when F1 opened the
    // editor, before N, hence no layers.
    Tap(editor::EditorMain::kKeySpace);
    ASSERT_EQ(Editor()->GetBrush(), nullptr);
    CtrlTap(90);  // Z
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Snow().GetLayerCount(), 0);
    EXPECT_EQ(editor::EditorSnapshots::Instance().GetIndex(), 0);
    // A load from outside the editor still detaches it.
    Tap(kLayerBrush);
    ASSERT_NE(LayerBrush(), nullptr);
    // Called on the entry directly and not by the editor; undo above changed the same entry and
    // kept the editor.
    Entry().Clear();
    EXPECT_EQ(Editor(), nullptr);
}

}  // namespace snoweditortest
