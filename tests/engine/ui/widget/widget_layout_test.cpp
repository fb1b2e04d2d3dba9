// Layout passes with every snap mode, positions of floating and attached children, state
// cross-fades, hit tests, tree operations and clones.

#include <gtest/gtest.h>

#include "tests/engine/ui/widget/widget_test_support.h"

namespace widget_layout_test {

using widgettest::WidgetTest;

using WidgetLayout = WidgetTest;

// Builds small widget trees in unit-square coordinates, makes one or two calls and checks the
// rectangles, events, hits or names that follow. Children are given relative to their parent,
// while GetPos returns the place on the screen, so most expected numbers are the parent's position
// plus an offset. This counter is shared by the tests that watch the layout event, and each of
// them sets it to zero before it attaches the handler.
int32_t g_layoutEvents = 0;
// Matches the plain function pointer that SetEventHandler takes, so the count lives in a global.
// The user pointer is not used and is registered as null.
bool CountLayout(void*, int32_t, ui::UIWidget*) {
    ++g_layoutEvents;
    return true;
}

// Lays out one child per row and compares its whole rectangle, so a mode that should only move the
// child also fails if it resizes it.
TEST_F(WidgetLayout, EverySnapModeAgainstAParent) {
    // Parent rectangle (0.2, 0.1) to (0.8, 0.5); child size (0.1, 0.2); screen is the unit square.
    struct Case {
        int32_t h, v;
        math::Vec2 pos, size;
    };
    using S = ui::UIWidget;
    // Centre: x = 0.2 + (0.6 - 0.1) / 2 = 0.45, y = 0.1 + (0.4 - 0.2) / 2 = 0.2, plus the shift
    // (0.01, 0.02) passed to Layout, which changes no other row. Right and bottom: 0.8 - 0.1 = 0.7
    // and 0.5 - 0.2 = 0.3. Fill takes the parent's rectangle, full the screen's. The last row
    // snaps one axis only, so y stays at 0.1 + 0.35 = 0.45.
    const Case cases[] = {
        {S::kSnapLeft, S::kSnapTop, {0.2f, 0.1f}, {0.1f, 0.2f}},
        {S::kSnapCenter, S::kSnapCenter, {0.45f + 0.01f, 0.2f + 0.02f}, {0.1f, 0.2f}},
        {S::kSnapRight, S::kSnapBottom, {0.7f, 0.3f}, {0.1f, 0.2f}},
        {S::kSnapFill, S::kSnapFill, {0.2f, 0.1f}, {0.6f, 0.4f}},
        {S::kSnapFull, S::kSnapFull, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {S::kSnapRight, S::kSnapNone, {0.7f, 0.45f}, {0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        // A new parent for each row, because a layout pass changes the child's place and size.
        ui::UIWidget parent(nullptr, "parent");
        parent.Create("parent", {0.2f, 0.1f}, {0.6f, 0.4f});
        ui::UIWidget* child = AddChild(parent, "child", {0.05f, 0.35f}, {0.1f, 0.2f});
        child->SetSnap(c.h, c.v);
        g_layoutEvents = 0;
        child->SetEventHandler(ui::kEventLayoutMoved, {&CountLayout, nullptr});
        parent.Layout({0.0f, 0.0f}, {1.0f, 1.0f}, true, {0.01f, 0.02f});
        EXPECT_NEAR(child->GetPos().x, c.pos.x, 1e-6);
        EXPECT_NEAR(child->GetPos().y, c.pos.y, 1e-6);
        EXPECT_NEAR(child->GetSize().x, c.size.x, 1e-6);
        EXPECT_NEAR(child->GetSize().y, c.size.y, 1e-6);
        // One event per pass, although most rows snap both axes.
        EXPECT_EQ(g_layoutEvents, 1);
    }
}

TEST_F(WidgetLayout, NoSnapMovesNothingAndFiresNothing) {
    ui::UIWidget parent(nullptr, "parent");
    parent.Create("parent", {0.2f, 0.1f}, {0.6f, 0.4f});
    ui::UIWidget* child = AddChild(parent, "child", {0.05f, 0.05f}, {0.1f, 0.2f});
    g_layoutEvents = 0;
    child->SetEventHandler(ui::kEventLayoutMoved, {&CountLayout, nullptr});
    parent.Layout({0.0f, 0.0f}, {1.0f, 1.0f}, true, {0.0f, 0.0f});
    // Still the parent's 0.2 plus the child's own 0.05.
    EXPECT_NEAR(child->GetPos().x, 0.25f, 1e-6);
    EXPECT_EQ(g_layoutEvents, 0);
}

TEST_F(WidgetLayout, ExpandCoversTheScreenKeepingTheAspect) {
    ui::UIWidget widget(nullptr, "bg");
    widget.Create("bg", {0.1f, 0.1f}, {0.5f, 0.8f});
    // Set on the vertical axis only, yet it decides both sides of the size.
    widget.SetSnap(ui::UIWidget::kSnapNone, ui::UIWidget::kSnapExpand);
    widget.Layout({0.2f, 0.2f}, {0.4f, 0.4f}, false, {0.0f, 0.0f});
    // The widget grows by the larger of 1 / 0.5 = 2 and 1 / 0.8 = 1.25, so 0.5 x 0.8 becomes 1.0 x
    // 1.6. The smaller rectangle passed to Layout does not limit it.
    EXPECT_NEAR(widget.GetSize().x, 1.0f, 1e-6);
    EXPECT_NEAR(widget.GetSize().y, 1.6f, 1e-6);
    EXPECT_NEAR(widget.GetPos().x, 0.0f, 1e-6);
    // The extra height is split evenly above and below: (1 - 1.6) / 2 = -0.3.
    EXPECT_NEAR(widget.GetPos().y, -0.3f, 1e-6);
}

TEST_F(WidgetLayout, ChildrenAreLaidOutInsideTheClippedParent) {
    ui::UIWidget parent(nullptr, "parent");
    parent.Create("parent", {0.6f, 0.0f}, {0.6f, 0.5f});  // its right part is off the screen
    ui::UIWidget* child = AddChild(parent, "child", {0.0f, 0.0f}, {0.1f, 0.1f});
    child->SetSnap(ui::UIWidget::kSnapRight, ui::UIWidget::kSnapNone);
    parent.Layout({0.0f, 0.0f}, {1.0f, 1.0f}, true, {0.0f, 0.0f});
    // The parent runs from 0.6 to 1.2 but is cut at the screen's edge, so the child's right side
    // is at 1.0 and its left at 0.9.
    EXPECT_NEAR(child->GetPos().x, 0.9f, 1e-6);
    // Once a mover has touched the parent its whole rectangle counts.
    parent.AddMove(0.0f, 1.0f, {0.6f, 0.0f}, {0.6f, 0.0f});
    parent.Layout({0.0f, 0.0f}, {1.0f, 1.0f}, true, {0.0f, 0.0f});
    // The move starts and ends at the same place, so only the clipping has changed: 1.2 - 0.1 =
    // 1.1.
    EXPECT_NEAR(child->GetPos().x, 1.1f, 1e-6);
    // The move was added to the parent alone, but the child reports it too.
    EXPECT_TRUE(child->IsMovedByMovers());
}

TEST_F(WidgetLayout, KeepInsidePullsTheWidgetBack) {
    ui::UIWidget widget(nullptr, "w");
    widget.Create("w", {0.95f, -0.1f}, {0.2f, 0.2f});
    g_layoutEvents = 0;
    widget.SetEventHandler(ui::kEventLayoutMoved, {&CountLayout, nullptr});
    // Returns true when it had to move the widget: x goes to 1 - 0.2 = 0.8 and y to 0. The second
    // call finds nothing to do, returns false and fires no event.
    EXPECT_TRUE(widget.KeepInside({0.0f, 0.0f}, {1.0f, 1.0f}));
    EXPECT_NEAR(widget.GetPos().x, 0.8f, 1e-6);
    EXPECT_NEAR(widget.GetPos().y, 0.0f, 1e-6);
    EXPECT_FALSE(widget.KeepInside({0.0f, 0.0f}, {1.0f, 1.0f}));
    EXPECT_EQ(g_layoutEvents, 1);
}

TEST_F(WidgetLayout, FloatingChildStaysWhenItsParentMoves) {
    ui::UIWidget parent(nullptr, "parent");
    parent.Create("parent", {0.1f, 0.1f}, {0.5f, 0.5f});
    ui::UIWidget* attached = AddChild(parent, "attached", {0.1f, 0.1f}, {0.1f, 0.1f});
    ui::UIWidget* floating = AddChild(parent, "floating", {0.2f, 0.2f}, {0.1f, 0.1f});
    floating->SetFloating(true);
    parent.SetPos({0.3f, 0.2f});
    // The parent moves by (0.2, 0.1), and the attached child goes along from (0.2, 0.2). The
    // floating one stays at 0.1 + 0.2 = 0.3.
    EXPECT_NEAR(attached->GetPos().x, 0.4f, 1e-6);
    EXPECT_NEAR(attached->GetPos().y, 0.3f, 1e-6);
    EXPECT_NEAR(floating->GetPos().x, 0.3f, 1e-6);
    EXPECT_NEAR(floating->GetPos().y, 0.3f, 1e-6);
}

TEST_F(WidgetLayout, StoreAndRestoreLayout) {
    ui::UIWidget parent(nullptr, "parent");
    parent.Create("parent", {0.1f, 0.1f}, {0.5f, 0.5f});
    ui::UIWidget* child = AddChild(parent, "child", {0.1f, 0.1f}, {0.1f, 0.1f});
    parent.StoreLayout();
    child->StoreLayout();
    child->SetPos({0.3f, 0.3f});
    child->SetSize({0.2f, 0.2f});
    // Storing is done widget by widget, but restoring the parent also brings back the child.
    parent.RestoreLayout();
    EXPECT_NEAR(child->GetOffsetFromParent().x, 0.1f, 1e-6);
    EXPECT_NEAR(child->GetSize().x, 0.1f, 1e-6);
    // Starts inside out, with min above max, so the first rectangle sets both corners.
    math::Vec2 min{1.0f, 1.0f}, max{0.0f, 0.0f};
    parent.GrowBounds(min, max);
    // The parent's right edge, 0.1 + 0.5; the restored child ends at 0.3 and adds nothing.
    EXPECT_NEAR(max.x, 0.6f, 1e-6);
}

TEST_F(WidgetLayout, StateCrossFadeRunsAndReverses) {
    Gfx().AddPicture("pics/off.png", 10, 10);
    Gfx().AddPicture("pics/over.png", 10, 10);
    ui::UIWidget widget(nullptr, "w");
    widget.Create("w", {0.0f, 0.0f}, {0.2f, 0.2f});
    widget.SetStateImage(0, "pics/off.png");
    widget.SetStateImage(1, "pics/over.png");
    widget.SetStateFadeTime(0.3f);
    widget.SetMouseState(1);
    EXPECT_NEAR(widget.GetStateFade().m_remaining, 0.3f, 1e-6);  // the off image fades out
    widget.Tick(0.1f);
    widget.SetMouseState(0);  // back after 0.1 s: the fade takes 0.1 s
    // The reversed fade lasts only as long as the first one had run, not the full 0.3.
    EXPECT_NEAR(widget.GetStateFade().m_duration, 0.1f, 1e-5);
    EXPECT_NEAR(widget.GetStateFade().m_remaining, 0.1f, 1e-5);
    widget.SetMouseState(2);  // the click state never fades
    EXPECT_FLOAT_EQ(widget.GetStateFade().m_remaining, 0.0f);
}

TEST_F(WidgetLayout, HitTestIncludesEdgesAndTheCacheRegion) {
    ui::UIWidget widget(nullptr, "w");
    widget.Create("w", {0.2f, 0.2f}, {0.5f, 0.25f});
    struct Case {
        math::Vec2 point;
        bool hit;
    };
    const Case cases[] = {{{0.7f, 0.3f}, true},  {{0.2f, 0.2f}, true},   {{0.7f, 0.45f}, true},
                          {{0.71f, 0.3f}, false}, {{0.19f, 0.3f}, false}, {{0.3f, 0.46f}, false}};
    for (const Case& c : cases) EXPECT_EQ(widget.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    widget.SetCachedDrawing(true);
    // The region is half the height, so hits end at y = 0.2 + 0.125 = 0.325: 0.3 is inside and 0.4
    // is not.
    widget.SetCacheRegion({1.0f, 0.5f}, {0.0f, 0.0f});  // top half only
    EXPECT_TRUE(widget.HitTest({0.3f, 0.3f}));
    EXPECT_FALSE(widget.HitTest({0.3f, 0.4f}));
}

TEST_F(WidgetLayout, HoveredWidgetIsTheTopmostInteractiveOne) {
    ui::UIWidget panel(nullptr, "panel");
    panel.Create("panel", {0.0f, 0.0f}, {1.0f, 1.0f});
    ui::UIWidget* below = AddChild(panel, "below", {0.0f, 0.0f}, {0.5f, 0.5f});
    ui::UIWidget* above = AddChild(panel, "above", {0.0f, 0.0f}, {0.5f, 0.5f});
    below->SetEventScript(ui::kEventLmbRelease, "x()");
    // Both children are set to the hovered state by hand, so what decides between them is which
    // one reacts to the mouse.
    below->SetMouseState(1);
    above->SetMouseState(1);
    EXPECT_EQ(panel.GetHoveredWidget(), below);  // "above" has nothing to click
    // A cursor alone makes a widget count as interactive, and "above" then wins because it was
    // added later.
    above->SetCursor("hand");
    EXPECT_EQ(panel.GetHoveredWidget(), above);
    EXPECT_TRUE(panel.IsMouseOver({0.1f, 0.1f}));
    // The point is inside the panel, but no interactive child is there and the panel has nothing
    // to react with.
    EXPECT_FALSE(panel.IsMouseOver({0.9f, 0.9f}));
    panel.Hide();
    EXPECT_EQ(panel.GetHoveredWidget(), nullptr);
}

TEST_F(WidgetLayout, ChildrenRefuseDuplicatesAndKeepOrderWhenRenamed) {
    ui::UIWidget panel(nullptr, "panel");
    AddChild(panel, "one", {}, {0.1f, 0.1f});
    ui::UIWidget* two = AddChild(panel, "two", {}, {0.1f, 0.1f});
    AddChild(panel, "three", {}, {0.1f, 0.1f});
    auto* dup = new ui::UIWidget(nullptr, "TWO");
    // Names are compared without case, so "TWO" clashes with "two". A refused widget stays with
    // the caller, hence the delete below; an accepted one belongs to the panel.
    EXPECT_FALSE(panel.AddChild(dup));
    EXPECT_FALSE(panel.AddChild(nullptr));
    delete dup;
    auto* first = new ui::UIWidget(nullptr, "zero");
    // Goes in before the named child, so "zero" comes first in the list.
    EXPECT_TRUE(panel.InsertChild(first, "one"));
    // The renamed child keeps its place and is found under the new name, again without case.
    EXPECT_TRUE(two->RenameChild("deux"));
    std::vector<ui::UIWidget*> list;
    panel.GetChildren(list, false);
    std::vector<std::string> names;
    for (ui::UIWidget* w : list) names.push_back(w->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"zero", "one", "deux", "three"}));
    EXPECT_EQ(panel.FindChildF("%s", "DEUX"), two);
    // The name matches but the kind does not, as this is a plain widget.
    EXPECT_EQ(panel.FindOfKind("deux", ui::kKindSlider), nullptr);
    EXPECT_EQ(two->GetRoot(), &panel);
}

TEST_F(WidgetLayout, ClonesTakeConsecutiveNamesAndCopyTheTree) {
    auto source = LoadWidget(
        "{ Name = \"src\", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.1 }, lmb_click = \"Hit()\", Tags = \"t[v]\","
        " Children = { { Name = \"kid\", Size = { 0.1, 0.1 } } } }");
    std::unique_ptr<ui::UIWidget> first(source->Clone());
    std::unique_ptr<ui::UIWidget> second(source->CloneTree());
    // Clone numbers come from a running count that earlier tests may have raised, so only the step
    // between the two is checked.
    int a = -1, b = -1;
    ASSERT_EQ(sscanf(first->GetName().c_str(), "Clone_%d", &a), 1);
    ASSERT_EQ(sscanf(second->GetName().c_str(), "Clone_%d", &b), 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(first->GetChildCount(), 0u);
    EXPECT_EQ(first->GetEventScript(ui::kEventLmbClick), "Hit()");
    EXPECT_TRUE(first->GetTag("t"));
    EXPECT_NEAR(first->GetPos().y, 0.2f, 1e-6);
    ASSERT_NE(second->FindChild("kid"), nullptr);
    EXPECT_EQ(source->GetChildCount(), 1u);  // the source keeps its child
    // The cloned tree has its own "kid"; the source's child was copied, not moved over.
    EXPECT_EQ(source->FindChild("kid")->GetParent(), source.get());
}

}  // namespace widget_layout_test
