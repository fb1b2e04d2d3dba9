// Drawing a widget tree on the recording renderer: images in tree order, hidden widgets
// skipped, the dragged widget left for the host, cross-fades drawn twice, render offsets.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/images/image.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace widget_render_test {

using widgettest::WidgetTest;

using Box = testsupport::RecordingGraphics::Box;

Box BoxOf(const testsupport::RecordingGraphics::Draw& draw) {
    return draw.Bounds();
}

class WidgetRender : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Gfx().AddPicture("pics/panel.png", 64, 64);
        Gfx().AddPicture("pics/button.png", 32, 32);
        Gfx().AddPicture("pics/hidden.png", 32, 32);
        m_panel = LoadWidget(
            "{ Name = \"panel\", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.5 }, MouseOff = \"pics/panel.png\","
            " Children = {"
            "  { Name = \"button\", Pos = { 0.1, 0.2 }, Size = { 0.2, 0.1 }, MouseOff = \"pics/button.png\" },"
            "  { Name = \"gone\", Pos = { 0, 0 }, Size = { 0.1, 0.1 }, MouseOff = \"pics/hidden.png\","
            "    Visible = 0 } } }");
        // Drops whatever loading recorded, so that draw 0 is the first draw of the test itself.
        Gfx().ClearRecord();
    }
    // The index isn't checked, so a test must assert the number of draws first. A draw without a
    // texture gives an empty name.
    std::string TextureName(size_t draw) const {
        const graphics::Image* image = Gfx().Draws()[draw].texture0;
        return image ? image->GetName() : "";
    }
    // Lets const helpers such as TextureName read the record. This overload would hide the
    // inherited non-const Gfx, which the using declaration below brings back for the tests that
    // add pictures or clear the record.
    const testsupport::RecordingGraphics& Gfx() const { return const_cast<WidgetRender*>(this)->WidgetTest::Gfx(); }
    using WidgetTest::Gfx;

    std::unique_ptr<ui::UIWidget> m_panel;
};

// Fractions scale to the 1000 x 500 screen, and a child's position is an offset from its parent.
// The button starts at (0.1 + 0.1, 0.1 + 0.2) = (0.2, 0.3), which is pixel (200, 150), and its
// size of (0.2, 0.1) takes it to (400, 200).
TEST_F(WidgetRender, TreeDrawsParentThenVisibleChildrenAtTheirPixels) {
    m_host.ResetDrawnWidgets();
    EXPECT_TRUE(m_panel->Render(false));
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    EXPECT_EQ(TextureName(0), "pics/panel.png");
    EXPECT_EQ(TextureName(1), "pics/button.png");
    const Box panel = BoxOf(Gfx().Draws()[0]);
    EXPECT_NEAR(panel.left, 100.0f, 1.0f);
    EXPECT_NEAR(panel.top, 50.0f, 1.0f);
    EXPECT_NEAR(panel.right, 600.0f, 1.0f);
    EXPECT_NEAR(panel.bottom, 300.0f, 1.0f);
    const Box button = BoxOf(Gfx().Draws()[1]);
    EXPECT_NEAR(button.left, 200.0f, 1.0f);
    EXPECT_NEAR(button.top, 150.0f, 1.0f);
    EXPECT_NEAR(button.right, 400.0f, 1.0f);
    EXPECT_NEAR(button.bottom, 200.0f, 1.0f);
    EXPECT_EQ(m_host.GetDrawnWidgets(), 2);
}

// The offset is subtracted before the scale is applied: the button's right edge at 0.4 becomes
// (0.4 - 0.1) * 0.5 = 0.15, or 150 pixels.
TEST_F(WidgetRender, RenderOffsetAndScaleMoveTheWholeTree) {
    m_panel->RenderAt({0.1f, 0.1f}, 0.5f, false);
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    const Box button = BoxOf(Gfx().Draws()[1]);
    EXPECT_NEAR(button.left, 50.0f, 1.0f);  // (0.2 - 0.1) * 0.5 of 1000 pixels
    EXPECT_NEAR(button.right, 150.0f, 1.0f);
}

TEST_F(WidgetRender, HiddenAndDraggedWidgetsAreLeftOut) {
    m_panel->Hide();
    EXPECT_FALSE(m_panel->Render(false));
    EXPECT_TRUE(Gfx().Draws().empty());
    m_panel->Show();
    m_host.SetDragWidget(m_panel->FindChild("button"), {});
    m_panel->Render(false);
    // One draw remains: the button is left out as the dragged widget and "gone" is still hidden.
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    EXPECT_EQ(TextureName(0), "pics/panel.png");
    // The host was given a pointer into the panel's tree, so it's cleared while the button still
    // exists.
    m_host.SetDragWidget(nullptr, {});
}

TEST_F(WidgetRender, CrossFadeDrawsThePreviousImageOverTheCurrentOne) {
    Gfx().AddPicture("pics/over.png", 32, 32);
    ui::UIWidget* button = m_panel->FindChild("button");
    button->SetStateImage(1, "pics/over.png");
    // The fade time is set before the state changes, so that the change to state 1 starts a fade.
    button->SetStateFadeTime(1.0f);
    button->SetMouseState(1);
    button->Tick(0.25f);
    Gfx().ClearRecord();
    button->Render(false);
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    EXPECT_EQ(TextureName(0), "pics/over.png");
    EXPECT_EQ(TextureName(1), "pics/button.png");
    // The previous image lies on top and fades out: 0.75 * 255 is about 191.
    const uint32_t alpha = Gfx().Draws()[1].vertices[0].colour >> 24;
    EXPECT_NEAR(alpha, 191u, 1u);  // 1 - progress 0.25
}

TEST_F(WidgetRender, InactiveWidgetShowsItsDisabledImage) {
    Gfx().AddPicture("pics/off.png", 32, 32);
    ui::UIWidget* button = m_panel->FindChild("button");
    button->SetSpriteImage(ui::UIWidget::kInactiveState, "pics/off.png");
    button->SetActive(false);
    button->Render(false);
    // A single draw shows that the disabled image replaces the normal one and isn't laid over it.
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    EXPECT_EQ(TextureName(0), "pics/off.png");
}

}  // namespace widget_render_test
