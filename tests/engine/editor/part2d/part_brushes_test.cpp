// The particle editor's brushes driven by window keys and clicks: the group brush (make,
// pick, remove, capacity), the node brushes (life, force, gravity, stretch, sizes) and the
// colour ramp.

#include <gtest/gtest.h>

#include "engine/anim/part2d/part2d_forces.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/editor/part2d/color_ramp_brush.h"
#include "engine/editor/part2d/group_brush.h"
#include "engine/editor/part2d/node_brushes.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/engine/editor/part2d/part_editor_fixture.h"

namespace parteditortest {

TEST_F(PartEditorTest, GroupBrushMakesPicksAndRemovesGroups) {
    OpenEditor();
    // Nothing to pick: a plain click changes nothing.
    Tap(part2d::PartEditor::kKeyGroups);
    Click({0.3f, 0.3f});
    EXPECT_EQ(Current(), nullptr);

    part2d::Part2DGroup* first = MakeGroupAt({0.3f, 0.4f});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCapacity(), 100);
    EXPECT_EQ(first->GetImageName(), "effects/default_part.png");
    EXPECT_TRUE(Near(first->m_offset, {-0.2f, -0.1f}));
    part2d::Part2DGroup* second = MakeGroupAt({0.7f, 0.6f});
    ASSERT_EQ(System().GetGroupCount(), 2);
    EXPECT_EQ(Current(), second);

    // The handle box reaches 20 pixels beyond the birth box.
    math::Vec2 min, max;
    ASSERT_TRUE(Editor()->GetGroupHandles(0, min, max));
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    EXPECT_TRUE(Near(max - min, {40.0f * screen.invWidth, 40.0f * screen.invHeight}));
    EXPECT_FALSE(Editor()->GetGroupHandles(2, min, max));
    Click({0.3f + 15.0f * screen.invWidth, 0.4f});
    EXPECT_EQ(Current(), first);

    // Alt sizes the birth box to the cursor, Shift moves the group.
    Window().OnKeyDown(editor::EditorMain::kKeyAlt);
    MoveTo({0.35f, 0.45f});
    Window().OnKeyUp(editor::EditorMain::kKeyAlt);
    Frame();
    EXPECT_TRUE(Near(first->m_fuzzyBirth, {0.05f, 0.05f}));
    Window().OnKeyDown(editor::EditorMain::kKeyShift);
    MoveTo({0.25f, 0.5f});
    Window().OnKeyUp(editor::EditorMain::kKeyShift);
    Frame();
    EXPECT_TRUE(Near(first->m_offset, {-0.25f, 0.0f}));

    // A right click removes the group under the cursor (the current one is let go); on no
    // group it does nothing.
    Click({0.9f, 0.1f}, input::kMouseRight);
    EXPECT_EQ(System().GetGroupCount(), 2);
    Click({0.25f, 0.5f}, input::kMouseRight);
    ASSERT_EQ(System().GetGroupCount(), 1);
    EXPECT_EQ(System().GetGroup(0), second);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(PartEditorTest, HeldUpAndDownChangeTheCapacityByAHundredASecondWithinOneAndTwoThousand) {
    OpenEditor();
    part2d::Part2DGroup* group = MakeGroupAt({0.5f, 0.5f});
    ASSERT_NE(group, nullptr);
    HoldKey(editor::EditorMain::kKeyUp, 60);
    EXPECT_EQ(group->GetCapacity(), 200);

    group->SetCapacity(50);
    Tap(part2d::PartEditor::kKeyGroups);
    Click({0.5f, 0.5f});  // picking the group takes its capacity as the count
    HoldKey(editor::EditorMain::kKeyDown, 60);
    EXPECT_EQ(group->GetCapacity(), 1);

    group->SetCapacity(1990);
    Click({0.5f, 0.5f});
    HoldKey(editor::EditorMain::kKeyUp, 30);
    EXPECT_EQ(group->GetCapacity(), 2000);
}

TEST_F(PartEditorTest, NodeBrushesSetTheirPropertyFromTheGroupCentreAndFinishPastTheLastNode) {
    part2d::PartEditor& editor = OpenEditor();
    // Without a current group the brushes do nothing.
    Tap(part2d::PartEditor::kKeyLifespan);
    Click({0.6f, 0.5f});
    EXPECT_NE(editor.GetBrush(), nullptr);

    part2d::Part2DGroup* group = MakeGroupAt({0.5f, 0.5f});
    ASSERT_NE(group, nullptr);

    // Life: 0.1 from the centre is 5 seconds; a right click at node 0 stays there.
    Tap(part2d::PartEditor::kKeyLifespan);
    auto* life = static_cast<part2d::NodeBrush*>(editor.GetBrush());
    Click({0.6f, 0.5f}, input::kMouseRight);
    EXPECT_EQ(life->GetCurrentNode(), 0);
    Click({0.6f, 0.5f});
    EXPECT_EQ(life->GetCurrentNode(), 1);
    MoveTo({0.5f, 0.3f});
    EXPECT_TRUE(Near(group->m_lifespan, {5.0f, 10.0f}));
    EXPECT_TRUE(Printed("Min life range 5.00"));
    Click({0.5f, 0.3f});
    EXPECT_EQ(editor.GetBrush(), nullptr) << "finished past the last node";

    // Initial force: component-wise min and max of the two vectors, times 3.
    Tap(part2d::PartEditor::kKeyInitialForce);
    Click({0.6f, 0.4f});
    Click({0.45f, 0.55f});
    EXPECT_TRUE(Near(group->m_minSpeed, {-0.15f, -0.3f}));
    EXPECT_TRUE(Near(group->m_maxSpeed, {0.3f, 0.15f}));
    EXPECT_EQ(group->m_minSpeedMag, 0.0f);

    // Gravity: one node, a linear force added once and then reused.
    for (const math::Vec2 point : {math::Vec2(0.5f, 0.6f), math::Vec2(0.6f, 0.5f)}) {
        Tap(part2d::PartEditor::kKeyGravity);
        Click(point);
    }
    ASSERT_EQ(group->GetForces().size(), 1u);
    ASSERT_EQ(group->GetForces()[0]->GetKind(), part2d::P2DForce::kLinear);
    EXPECT_TRUE(Near(static_cast<part2d::P2DForceLinear*>(group->GetForces()[0].get())->m_force, {0.3f, 0.0f}));

    // Stretch: distance x 0.7; the right click clears it and ends the brush.
    Tap(part2d::PartEditor::kKeyStretchPart);
    MoveTo({0.5f, 0.7f});
    EXPECT_NEAR(group->m_stretchSpeed, 0.14f, 1e-5f);
    Click({0.5f, 0.7f}, input::kMouseRight);
    EXPECT_EQ(group->m_stretchSpeed, 0.0f);
    EXPECT_EQ(editor.GetBrush(), nullptr);
}

TEST_F(PartEditorTest, SizeBrushMeasuresEachNodeFromItsAnchor) {
    part2d::PartEditor& editor = OpenEditor();
    part2d::Part2DGroup* group = MakeGroupAt({0.5f, 0.5f});
    ASSERT_NE(group, nullptr);
    Tap(part2d::PartEditor::kKeyParticleSize);
    auto* sizes = static_cast<part2d::Box2Brush*>(editor.GetBrush());
    const math::Vec2 anchors[] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(sizes->GetNodeAnchor(i), anchors[i]));

    MoveTo({0.35f, 0.25f});
    EXPECT_TRUE(Near(group->m_sizeFromMin, {0.1f, 0.0f}));
    EXPECT_TRUE(Near(group->m_sizeToMax, {0.0f, 0.0f})) << "later nodes are zero";
    Click({0.35f, 0.25f});
    Click({0.2f, 0.7f});
    Click({0.8f, 0.3f});
    MoveTo({0.65f, 0.95f});
    EXPECT_TRUE(Near(group->m_sizeFromMin, {0.1f, 0.0f}));
    EXPECT_TRUE(Near(group->m_sizeFromMax, {0.05f, 0.05f}));
    EXPECT_TRUE(Near(group->m_sizeToMin, {0.05f, 0.05f}));
    EXPECT_TRUE(Near(group->m_sizeToMax, {0.1f, 0.2f}));
    Click({0.65f, 0.95f});
    EXPECT_EQ(editor.GetBrush(), nullptr);
}

TEST_F(PartEditorTest, ColorRampFirstPickAddsWhiteThenRecoloursAndRightClickRemoves) {
    part2d::PartEditor& editor = OpenEditor();
    part2d::Part2DGroup* group = MakeGroupAt({0.5f, 0.5f});
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->m_colorKeys.empty());
    Tap(part2d::PartEditor::kKeyColorRamp);
    auto* ramp = static_cast<part2d::ColorRampBrush*>(editor.GetBrush());
    ASSERT_NE(ramp, nullptr);

    // A press anywhere is a colour change: the empty ramp gets a white key.
    const ui::UISprite& wheel = ramp->GetSprite(editor::ColorPickerBrush::kWheel);
    const math::Vec2 top = wheel.GetPosition() + math::Vec2(wheel.GetDrawSize().x * 0.5f, wheel.GetDrawSize().y * 0.05f);
    Click(top);
    ASSERT_EQ(ramp->GetRamp().size(), 1u);
    ASSERT_EQ(group->m_colorKeys.size(), 1u);
    const math::Vec4& white = group->m_colorKeys[0];
    EXPECT_TRUE(white.x == 1.0f && white.y == 1.0f && white.z == 1.0f && white.w == 1.0f);
    // The next press recolours it with the picked colour: the square's right edge at half
    // height is the full colour of the hue (the wheel's top is red).
    const ui::UISprite& square = ramp->GetSprite(editor::ColorPickerBrush::kSquareMask);
    Click(square.GetPosition() + math::Vec2(square.GetDrawSize().x * 0.99f, square.GetDrawSize().y * 0.5f));
    ASSERT_EQ(group->m_colorKeys.size(), 1u);
    EXPECT_NEAR(group->m_colorKeys[0].x, 1.0f, 0.05f);
    EXPECT_NEAR(group->m_colorKeys[0].y, 0.0f, 0.05f);
    EXPECT_NEAR(group->m_colorKeys[0].z, 0.0f, 0.05f);

    // Releasing over the swatch appends the colour; a right click removes the last key.
    const ui::UISprite& swatch = ramp->GetSprite(editor::ColorPickerBrush::kSwatch);
    Click(swatch.GetPosition() + swatch.GetDrawSize() * 0.5f);
    EXPECT_EQ(group->m_colorKeys.size(), 2u);
    // One press held for some frames removes one key.
    MoveTo({0.9f, 0.9f});
    Window().OnMousePress(input::kMouseRight);
    Frames(5);
    Window().OnMouseRelease(input::kMouseRight);
    Frame();
    EXPECT_EQ(group->m_colorKeys.size(), 1u);
    Click({0.9f, 0.9f}, input::kMouseRight);
    EXPECT_TRUE(group->m_colorKeys.empty());
    Click({0.9f, 0.9f}, input::kMouseRight);
    EXPECT_TRUE(group->m_colorKeys.empty());
    EXPECT_EQ(editor.GetBrush(), ramp) << "the ramp brush stays";
}

}  // namespace parteditortest

namespace parteditortest {

TEST_F(PartEditorTest, SpriteBrushOffersTheParticleSpritesAndSetsTheChosenOne) {
    ui::SpriteSet::GetInstance().AddSet("effects/sprites.lua", false);
    part2d::PartEditor& editor = OpenEditor();
    part2d::Part2DGroup* group = MakeGroupAt({0.5f, 0.5f});
    ASSERT_NE(group, nullptr);
    Tap(part2d::PartEditor::kKeySetTexture);
    auto* picker = dynamic_cast<editor::UISpriteSet*>(editor.GetPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetTitle(), "Sprites");
    ASSERT_EQ(picker->GetEntries(), (std::vector<std::string>{"effects/default_part.png", "effects/dot.png",
                                                               "effects/smoke.png", "effects/spark.png"}));
    ui::UIWidget* cell = picker->GetPanel()->FindChild("Entry3");
    ASSERT_NE(cell, nullptr);
    // The panels hear the mouse as the game's do (the test application leaves them out).
    input::Mouse::GetInstance().AddListener(&ui::UIManager::GetInstance());
    m_tickUI = true;
    Click(cell->GetPos() + cell->GetSize() * 0.5f);
    Frame();
    EXPECT_EQ(group->GetImageName(), "effects/smoke.png");
    EXPECT_EQ(editor.GetPicker(), nullptr) << "the picker closes after the choice";
}

}  // namespace parteditortest
