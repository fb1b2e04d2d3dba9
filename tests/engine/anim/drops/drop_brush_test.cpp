// The scene editor's drop brush, driven through the editor interfaces: presets, its three
// steps with Ctrl and Shift, layers, right-click deletion and its help texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/background/bg_drop_fx.h"
#include "engine/anim/editing/vfx_drop_brush.h"
#include "engine/anim/vfx/drops/vfx_drops.h"
#include "engine/ui/input/modifier_keys.h"
#include "tests/engine/anim/background/bg_kinds_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/input_test_support.h"

namespace drop_brush_test {

using background::BGDropFX;
using editor::VFXDropBrush;

// Drives a VFXDropBrush through a fake editor whose cursor the tests move and a fake input host
// whose held keys they set. A brush made from the preset file puts one element into the scene;
// left clicks take it from origin to destination to parameters, and the third click leaves that
// element behind and starts another. Tick carries the cursor into the brush and its element, so a
// test moves the cursor, ticks, and then reads values or clicks. The scene owns the elements,
// which lets a test keep a raw pointer to one after the brush has moved on.
constexpr float kTol = 1e-4f;

// The scene editor as the brush sees it: a cursor the test moves, on the fixture's scene.
class CursorEditor : public bgtest::RecordingEditor {
public:
    explicit CursorEditor(background::BGScene* scene) : m_scene(scene) {}
    math::Vec2 GetCursor() const override { return cursor; }
    background::BGScene* GetScene() const override { return m_scene; }

    math::Vec2 cursor{0.0f, 0.0f};

private:
    // Not owned. The scene is a member of the fixture's base, so it outlives the editor.
    background::BGScene* m_scene;
};

class DropBrushTest : public bgtest::BGKindsTest {
protected:
    void SetUp() override {
        BGKindsTest::SetUp();
        // On the 1000 x 500 screen this is 0.02 x 0.08; half its height is the 0.04 margin in the
        // rectangle checks.
        Gfx().AddPicture("drop.png", 20, 40);
        // The file must exist before a brush loads it. The bare string among the tables has to be
        // skipped, so four entries give three presets.
        WriteFile(VFXDropBrush::kPresetFile,
                  "VFXDropCollection = {\n"
                  "  { VFXName = \"Drizzle\", DropSprite = \"drop.png\", Frequency = 0.5 },\n"
                  "  \"not a preset\",\n"
                  "  { VFXName = \"Leak\", Acceleration = 3 },\n"
                  "  { VFXName = \"Drip\" },\n"
                  "}\n");
    }

    std::unique_ptr<VFXDropBrush> MakeBrush() {
        std::unique_ptr<VFXDropBrush> brush = VFXDropBrush::Make(m_editor);
        EXPECT_EQ(brush->GetPresetCount(), 3u);
        return brush;
    }

    // Sums both lists, because a change of layer can move an element from one to the other.
    size_t ElementCount() const { return m_scene.GetAboveElements().size() + m_scene.GetBelowElements().size(); }

    CursorEditor m_editor{&m_scene};
    inputtest::FakeInputHost m_input;
};

TEST_F(DropBrushTest, StartsOnTheFirstPresetPlacedInTheSceneAndCyclesBothWays) {
    m_editor.cursor = {0.3f, 0.2f};
    std::unique_ptr<VFXDropBrush> brush = MakeBrush();
    ASSERT_NE(brush->GetElement(), nullptr);
    EXPECT_EQ(ElementCount(), 1u);
    EXPECT_EQ(brush->GetElement()->GetResourceName(), "Drizzle");
    EXPECT_EQ(brush->GetElement()->GetTypeKeyword(), "VFXDrop");
    EXPECT_NEAR(brush->GetElement()->GetSort(), 1.0f, kTol);
    EXPECT_NEAR(brush->GetDestination().y, 0.3f, kTol) << "a short line down from the cursor";
    EXPECT_EQ(brush->GetHelpText(), "Place Drop Origin");

    struct Step {
        int direction;
        const char* name;
    };
    // Stepping wraps at both ends: 1 from Drip returns to Drizzle, and -1 from Drizzle goes to
    // Drip. Direction 0 keeps the preset.
    const Step steps[] = {{1, "Leak"}, {1, "Drip"}, {1, "Drizzle"}, {-1, "Drip"}, {0, "Drip"}, {-1, "Leak"}};
    for (const Step& step : steps) {
        brush->CyclePreset(step.direction);
        ASSERT_NE(brush->GetElement(), nullptr);
        EXPECT_EQ(brush->GetElement()->GetResourceName(), step.name) << step.direction;
        EXPECT_EQ(ElementCount(), 1u) << "the element being placed is replaced";
    }
    brush.reset();
    EXPECT_EQ(ElementCount(), 0u) << "the unfinished element goes with the brush";
}

TEST_F(DropBrushTest, ThreeStepsPlaceAnEffectAndStartTheNext) {
    std::unique_ptr<VFXDropBrush> brush = MakeBrush();

    m_editor.cursor = {0.2f, 0.1f};
    brush->Tick(0.016f);
    EXPECT_NEAR(brush->GetOrigin().x, 0.2f, kTol);
    // Until the first click the destination hangs 0.1 under the origin: 0.1 + 0.1 = 0.2.
    EXPECT_NEAR(brush->GetDestination().y, 0.2f, kTol);
    brush->OnLeftClick(m_editor.cursor);
    EXPECT_EQ(brush->GetStep(), 1);
    EXPECT_EQ(brush->GetHelpText(), "Place Destination");

    // Step 1: the destination follows the cursor; with Shift it keeps to the axis of the
    // larger movement.
    struct Case {
        math::Vec2 cursor;
        bool shift;
        math::Vec2 destination;
    };
    // The origin is fixed at (0.2, 0.1). The second case moves 0.05 across and 0.5 down, so Shift
    // holds x at 0.2; the third moves 0.5 across and 0.2 down, so y stays 0.1.
    const Case cases[] = {
        {{0.25f, 0.6f}, false, {0.25f, 0.6f}},
        {{0.25f, 0.6f}, true, {0.2f, 0.6f}},
        {{0.7f, 0.3f}, true, {0.7f, 0.1f}},
    };
    for (const Case& c : cases) {
        // Held keys stay in the set until removed, so Shift would otherwise leak into the next
        // case.
        m_input.systemKeysDown.clear();
        if (c.shift) m_input.systemKeysDown.insert(input::kVkRightShift);
        m_editor.cursor = c.cursor;
        brush->Tick(0.016f);
        EXPECT_NEAR(brush->GetDestination().x, c.destination.x, kTol);
        EXPECT_NEAR(brush->GetDestination().y, c.destination.y, kTol);
        EXPECT_NEAR(brush->GetElement()->GetDrops().GetTo().x, c.destination.x, kTol);
    }
    m_input.systemKeysDown.clear();
    // Puts the destination 0.4 straight below the origin, whatever the last case left, which the
    // rectangle check relies on.
    m_editor.cursor = {0.2f, 0.5f};
    brush->Tick(0.016f);
    brush->OnLeftClick(m_editor.cursor);
    EXPECT_EQ(brush->GetStep(), 2);
    EXPECT_EQ(brush->GetHelpText(), "Set Parameters; [CTRL] Accelerate Frequency [SHIFT] Accelerate Gravity");

    // The element's rectangle follows its line.
    BGDropFX* placed = brush->GetElement();
    // The margin applies at both ends: the top is 0.06 and the height 0.4 + 2 x 0.04 = 0.48.
    EXPECT_NEAR(placed->GetPosition().y, 0.1f - 0.04f, kTol);
    EXPECT_NEAR(placed->GetSize().y, 0.4f + 0.08f, kTol);

    // In the last step the cursor sets parameters instead of the line: x times 10 gives frequency
    // 3, and y gives acceleration 0.4.
    m_editor.cursor = {0.3f, 0.4f};
    brush->Tick(0.016f);
    brush->OnLeftClick(m_editor.cursor);
    EXPECT_EQ(ElementCount(), 2u) << "the finished effect stays and a new one starts";
    EXPECT_NE(brush->GetElement(), placed);
    EXPECT_EQ(brush->GetStep(), 0);
    EXPECT_EQ(brush->GetElement()->GetResourceName(), "Drizzle");
    EXPECT_NEAR(placed->GetDrops().GetFrequency(), 3.0f, kTol);
    EXPECT_NEAR(placed->GetDrops().GetAcceleration(), 0.4f, kTol);
    // The line must still be the one fixed by the first two clicks, although the cursor has moved
    // since.
    EXPECT_NEAR(placed->GetDrops().GetFrom().y, 0.1f, kTol);
    EXPECT_NEAR(placed->GetDrops().GetTo().y, 0.5f, kTol);
}

TEST_F(DropBrushTest, StepTwoScalesFrequencyAndGravityWithCtrlAndShift) {
    struct Case {
        bool ctrl, shift;
        float frequency, gravity;
    };
    // Ctrl takes the frequency from 3 to 0.3; as this is the wait between drops, they come ten
    // times as often. Shift multiplies gravity by ten. Each key leaves the other value alone.
    const Case cases[] = {
        {false, false, 3.0f, 0.4f},
        {true, false, 0.3f, 0.4f},
        {false, true, 3.0f, 4.0f},
        {true, true, 0.3f, 4.0f},
    };
    std::unique_ptr<VFXDropBrush> brush = MakeBrush();
    // Two clicks reach step 2 even without a Tick. Where the line lies does not matter here, since
    // the parameters come from the cursor position.
    brush->OnLeftClick(m_editor.cursor);
    brush->OnLeftClick(m_editor.cursor);
    ASSERT_EQ(brush->GetStep(), 2);
    m_editor.cursor = {0.3f, 0.4f};
    for (const Case& c : cases) {
        m_input.systemKeysDown.clear();
        if (c.ctrl) m_input.systemKeysDown.insert(input::kVkLeftControl);
        if (c.shift) m_input.systemKeysDown.insert(input::kVkLeftShift);
        brush->Tick(0.016f);
        EXPECT_NEAR(brush->GetFrequency(), c.frequency, kTol) << c.ctrl << c.shift;
        EXPECT_NEAR(brush->GetGravity(), c.gravity, kTol) << c.ctrl << c.shift;
        EXPECT_NEAR(brush->GetElement()->GetDrops().GetFrequency(), c.frequency, kTol);
        EXPECT_NEAR(brush->GetElement()->GetDrops().GetAcceleration(), c.gravity, kTol);
    }
}

TEST_F(DropBrushTest, LayersResortTheElementAndRightClickDeletesWhatLiesBelow) {
    std::unique_ptr<VFXDropBrush> brush = MakeBrush();
    BGDropFX* placed = brush->GetElement();
    brush->StepLayer(-10);
    brush->StepLayer(-1);
    // The layer starts at 1 and the steps add up: 1 - 10 - 1 = -10. The element must follow
    // without a Tick.
    EXPECT_NEAR(brush->GetLayer(), -10.0f, kTol);
    EXPECT_NEAR(placed->GetSort(), -10.0f, kTol);
    ASSERT_EQ(m_scene.GetBelowElements().size(), 1u) << "below the board now";
    EXPECT_EQ(m_scene.GetBelowElements()[0].get(), placed);

    // A decal under the point is deleted; the element being placed, though under the point
    // too, stays.
    std::unique_ptr<background::BGElement> decal = Make("{ Type = \"decal\", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 } }");
    m_scene.AddElement(std::move(decal));
    placed->SetPosition({0.3f, 0.3f});
    placed->SetSize({0.4f, 0.4f});
    EXPECT_TRUE(brush->DeleteAt({0.5f, 0.5f}));
    EXPECT_EQ(ElementCount(), 1u);
    EXPECT_EQ(m_scene.GetBelowElements()[0].get(), placed);
    // With the decal gone, only the element being placed lies here, so there is nothing left to
    // delete.
    EXPECT_FALSE(brush->DeleteAt({0.5f, 0.5f}));
    EXPECT_EQ(brush->GetElement(), placed);
}

TEST_F(DropBrushTest, MissingCollectionOrSceneLeavesTheBrushIdle) {
    testsupport::LogCapture log;
    // Built by constructor rather than Make, so that the scene and the preset file can be chosen
    // separately.
    VFXDropBrush noFile(m_editor, &m_scene);
    EXPECT_FALSE(noFile.LoadSet("infos/missing.lua"));
    EXPECT_TRUE(log.Contains("Unable to load VFXDrop collection infos/missing.lua!"));
    EXPECT_EQ(noFile.GetPresetCount(), 0u);
    // Without presets there is no element to work on, so cycling, ticking and clicking must all do
    // nothing.
    noFile.CyclePreset(1);
    noFile.Tick(0.016f);
    noFile.OnLeftClick({0.5f, 0.5f});
    EXPECT_EQ(noFile.GetElement(), nullptr);

    VFXDropBrush noScene(m_editor, nullptr);
    // The presets load without a scene, but there is nowhere to put an element, so none is made.
    EXPECT_TRUE(noScene.LoadSet(VFXDropBrush::kPresetFile));
    EXPECT_EQ(noScene.GetPresetCount(), 3u);
    EXPECT_EQ(noScene.GetElement(), nullptr);
    EXPECT_EQ(ElementCount(), 0u);
}

}  // namespace drop_brush_test
