// Panels built in code: the pixel grid, the widgets the add operations make and how they
// are dressed, names that exist already, reusing a panel, fitting the panel around its
// widgets, and what happens to the panel and its handlers when the code panel goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/code/ui_code_panel.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/ui/code/code_panel_test_support.h"
#include "tests/support/log_capture.h"

namespace ui_code_panel_test {

using codepaneltest::CodePanelTest;
using codepaneltest::ExpectNearVec;
using codepaneltest::Pixels;
using ui::UICodePanel;
using ui::UIWidget;

// The pictures, font and alignment a derived panel may choose.
class DressedPanel : public UICodePanel {
public:
    // Plain public members, so a test can swap the pictures before it adds a check box; the
    // overrides below read them at the time of the call.
    std::string checked = "framework/checked.png";
    std::string unchecked = "framework/unchecked.png";

    std::string GetCheckedImage() const override { return checked; }
    std::string GetUncheckedImage() const override { return unchecked; }
    // The test compares this name as text with what the widgets' text blocks report.
    std::string GetFontName() const override { return "storyfont"; }
    std::string GetHJust() const override { return "left"; }
    std::string GetVJust() const override { return "bottom"; }
};

// A grid of 180-pixel cells whose grid positions leave out the first margin.
class NarrowGridPanel : public UICodePanel {
public:
    // Cell (2, 1) comes out at x = 2 * 180 + 1 * 5 = 365 pixels and y = 1 * 15 + 0 * 2 = 15, where
    // the base layout would add one margin more in both directions.
    math::Vec2 GetGridPosition(int column, int row) const override {
        const math::Vec2 size = GetDefaultSize(), margin = GetMargin();
        return {column * size.x + (column - 1) * margin.x, row * size.y + (row - 1) * margin.y};
    }
    // Pixels() divides by the fixed 800 x 600, so this size is right while the fixture's
    // resolution stands. Overriding the size alone already widens the base class's cell step, from
    // 205 to 185 pixels.
    math::Vec2 GetDefaultSize() const override { return Pixels(180.0f, 15.0f); }
};

// The panel that asks for its widget to go with it.
class RemovingPanel : public UICodePanel {
public:
    // The flag is set once here and acts when the code panel is destroyed, so tests need only
    // choose this class to get the removal.
    RemovingPanel() { SetRemoveOnDestruction(true); }
};

// The arguments of one handler call, kept so a test can check who was called, for which event and
// with what user data.
struct Call {
    void* userData;
    int32_t eventId;
    UIWidget* widget;
};
// Global because the handler is a plain function with no object to write to. It outlives a single
// test, so the fixture empties it before each one.
std::vector<Call> g_calls;

// The handler the tests pass to the add operations; calls are appended, so g_calls also gives
// their order.
bool Record(void* userData, int32_t eventId, UIWidget* widget) {
    g_calls.push_back({userData, eventId, widget});
    return true;
}

class CodePanel : public CodePanelTest {
protected:
    void SetUp() override {
        // The base fixture comes first: it sets the 800 x 600 resolution and registers the
        // framework pictures with their sizes, which the expected numbers below rely on.
        CodePanelTest::SetUp();
        g_calls.clear();
    }
    // Only its address matters: it is handed over as user data and compared when it comes back,
    // while the value is never read.
    int m_user = 0;
};

// A cell starts one margin in from the panel's corner and repeats at cell size plus margin, which
// is 205 by 17 pixels by default.
TEST_F(CodePanel, GridCellsArePixelsOfTheScreen) {
    UICodePanel panel;
    NarrowGridPanel narrow;
    struct Case {
        const char* what;
        math::Vec2 actual;
        math::Vec2 expected;
    };
    // The actual values are worked out here, while the screen is still 800 x 600. For example cell
    // (0, 2) is x = 5 / 800 = 0.00625 and y = (2 + 2 * 17) / 600 = 0.06, and narrow cell (2, 0) is
    // x = 5 + 2 * 185 = 375 pixels.
    const Case cases[] = {
        {"default size", panel.GetDefaultSize(), {0.25f, 0.025f}},
        {"margin", panel.GetMargin(), Pixels(5.0f, 2.0f)},
        {"cell (0, 0)", panel.GetCellPosition(0, 0), Pixels(5.0f, 2.0f)},
        {"cell (0, 2)", panel.GetCellPosition(0, 2), {0.00625f, 0.06f}},
        {"cell (1, 1)", panel.GetCellPosition(1, 1), Pixels(210.0f, 19.0f)},
        {"cell (3, 4)", panel.GetCellPosition(3, 4), Pixels(5.0f + 3 * 205.0f, 2.0f + 4 * 17.0f)},
        {"grid (3, 4)", panel.GetGridPosition(3, 4), panel.GetCellPosition(3, 4)},
        // The cells follow a derived cell size, and the grid a derived grid.
        {"narrow cell (2, 0)", narrow.GetCellPosition(2, 0), Pixels(5.0f + 2 * 185.0f, 2.0f)},
        {"narrow grid (2, 1)", narrow.GetGridPosition(2, 1), Pixels(2 * 180.0f + 5.0f, 15.0f)},
    };
    for (const Case& c : cases) ExpectNearVec(c.actual, c.expected, c.what);

    // Pixels of the screen as it is now, not as it was when the panel was made.
    Gfx().SetResolution(1000, 500);
    // The default cell stays 200 x 15 pixels, so in screen units it becomes 200 / 1000 = 0.2 by 15
    // / 500 = 0.03.
    ExpectNearVec(panel.GetDefaultSize(), {0.2f, 0.03f}, "default size at 1000 x 500");
}

TEST_F(CodePanel, AddedWidgetsWearTheFrameworkPicturesAndThePanelsText) {
    DressedPanel code;
    // The panel widget has to exist before widgets are added, since without one the add operations
    // return null.
    UIWidget* panel = code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSprite(0).GetName(), "framework/panel_bg.png");

    // Negative sizes ask for the default cell. The places differ per row, but nothing here depends
    // on them because events are fired directly at the widgets.
    UIWidget* label = code.AddLabel("label", "Speed", {0.0f, 0.0f}, {-1.0f, -1.0f});
    UIWidget* entry = code.AddTextEntry("entry", {0.0f, 0.1f}, {-1.0f, -1.0f}, &m_user, &Record);
    UIWidget* button = code.AddButton("button", "Go", {0.0f, 0.2f}, {-1.0f, -1.0f}, &m_user, &Record);
    ui::UICheckBox* box = code.AddCheckBox("box", {0.0f, 0.3f}, &m_user, &Record, true);
    ui::UISlider* slider = code.AddSlider("slider", {0.0f, 0.4f}, {-1.0f, -1.0f}, &m_user, &Record);
    ui::UIVerSlider* upright = code.AddVerSlider("upright", {0.0f, 0.5f}, {-1.0f, -1.0f}, &m_user, &Record);
    // Stops the test here if an add failed, as the checks below dereference these pointers.
    ASSERT_TRUE(label && entry && button && box && slider && upright);
    // The entries are listed in the order they were added, so reordering the calls above means
    // reordering this list too.
    EXPECT_EQ(code.GetEntries(), (std::vector<UIWidget*>{label, entry, button, box, slider, upright}));
    for (UIWidget* widget : code.GetEntries()) EXPECT_EQ(widget->GetParent(), panel) << widget->GetName();

    // A label has no background picture, unlike the text entry, which is dressed with one.
    EXPECT_FALSE(label->GetSprite(0).GetImage());
    EXPECT_EQ(label->GetText(), "Speed");
    EXPECT_EQ(entry->GetSprite(0).GetName(), "framework/entry.png");
    EXPECT_EQ(button->GetText(), "Go");
    // A button's sprites go by state: 0 at rest, 1 under the mouse, 2 pressed.
    EXPECT_EQ(button->GetSprite(0).GetName(), "framework/button_off.png");
    EXPECT_EQ(button->GetSprite(1).GetName(), "framework/button_over.png");
    EXPECT_EQ(button->GetSprite(2).GetName(), "framework/button_click.png");
    EXPECT_EQ(box->GetSprite(ui::UICheckBox::kCheckedSprite).GetName(), "framework/checked.png");
    EXPECT_EQ(box->GetSprite(ui::UICheckBox::kUncheckedSprite).GetName(), "framework/unchecked.png");
    EXPECT_TRUE(box->IsChecked());
    // The list converts both slider kinds to their common base, so one loop can check the track
    // picture and the icon for the two of them.
    for (ui::UISliderBase* each : std::initializer_list<ui::UISliderBase*>{slider, upright}) {
        EXPECT_EQ(each->GetSprite(0).GetName(), "framework/entry.png") << each->GetName();
        EXPECT_EQ(each->GetSprite(ui::UISliderBase::kIconSprite).GetName(), "framework/light.png") << each->GetName();
    }
    EXPECT_TRUE(upright->IsVertical());

    // Text-bearing widgets take the panel's font and alignment; only the entry is editable.
    for (UIWidget* widget : {label, entry, button}) {
        // The check box and the sliders are left out of this loop. The names "left" and "bottom"
        // from DressedPanel must have been turned into the matching constants.
        const ui::UIText& text = widget->GetTextBlock();
        EXPECT_EQ(text.GetFontName(), "storyfont") << widget->GetName();
        EXPECT_EQ(text.GetHJust(), ui::UIText::kHJustLeft) << widget->GetName();
        EXPECT_EQ(text.GetVJust(), ui::UIText::kVJustBottom) << widget->GetName();
        EXPECT_EQ(text.IsEditable(), widget == entry) << widget->GetName();
    }

    // Each kind's handler listens to its own event.
    struct Hook {
        UIWidget* widget;
        int32_t event;
    };
    // The check box shares the button's release event, the two sliders share the change event, and
    // the text entry reacts to enter.
    const Hook hooks[] = {{entry, ui::kEventTextEnter},
                          {button, ui::kEventLmbRelease},
                          {box, ui::kEventLmbRelease},
                          {slider, ui::kEventSliderChange},
                          {upright, ui::kEventSliderChange}};
    for (const Hook& hook : hooks) {
        // Emptied before each event, so a count of one belongs to this widget alone and a handler
        // hooked twice would show as two.
        g_calls.clear();
        // Fired straight at the widget, without mouse or hit testing; ClicksReachTheHandlers
        // covers the route through the mouse.
        hook.widget->FireEvent(hook.event);
        ASSERT_EQ(g_calls.size(), 1u) << hook.widget->GetName();
        EXPECT_EQ(g_calls[0].userData, &m_user);
        EXPECT_EQ(g_calls[0].eventId, hook.event);
        EXPECT_EQ(g_calls[0].widget, hook.widget);
    }
}

TEST_F(CodePanel, SizesAndPlacesOfAddedWidgets) {
    UICodePanel code;
    // The panel sits away from the origin on purpose: a widget placed at {0.05, 0.1} must then
    // report {0.15, 0.3}, which tells relative places from absolute ones.
    code.CreatePanel("tools", {0.1f, 0.2f}, nullptr);
    const math::Vec2 cell = code.GetDefaultSize();
    using Add = std::function<UIWidget*(const std::string& name, const math::Vec2& size)>;
    const math::Vec2 at{0.05f, 0.1f};
    // Shared by the four button rows; the null handler is accepted, as these rows look at geometry
    // alone.
    const Add button = [&](const std::string& name, const math::Vec2& size) {
        return code.AddButton(name, "", at, size, nullptr, nullptr);
    };
    struct Case {
        const char* name;
        Add add;
        math::Vec2 size;
        math::Vec2 expected;
    };
    // One negative component is enough to drop the whole size: {-1, 0.2} gives the full default
    // cell, and the 0.2 is not kept as the height.
    const Case cases[] = {
        {"both negative", button, {-1.0f, -1.0f}, cell},
        {"width negative", button, {-1.0f, 0.2f}, cell},
        {"height negative", button, {0.3f, -0.5f}, cell},
        {"given", button, {0.3f, 0.2f}, {0.3f, 0.2f}},
        {"label",
         [&](const std::string& n, const math::Vec2& s) { return code.AddLabel(n, "", at, s); },
         {-1.0f, -1.0f},
         cell},
        {"entry",
         [&](const std::string& n, const math::Vec2& s) { return code.AddTextEntry(n, at, s, nullptr, nullptr); },
         {-1.0f, -1.0f},
         cell},
        {"slider",
         [&](const std::string& n, const math::Vec2& s) { return code.AddSlider(n, at, s, nullptr, nullptr); },
         {-1.0f, -1.0f},
         cell},
        {"upright",
         [&](const std::string& n, const math::Vec2& s) { return code.AddVerSlider(n, at, s, nullptr, nullptr); },
         {-1.0f, -1.0f},
         cell},
    };
    for (const Case& c : cases) {
        // The case name doubles as the widget name, so names must differ between rows; a repeated
        // one would hand back the earlier widget with its old size.
        UIWidget* widget = c.add(c.name, c.size);
        ASSERT_NE(widget, nullptr) << c.name;
        ExpectNearVec(widget->GetSize(), c.expected, c.name);
        // Positions are relative to the panel widget.
        ExpectNearVec(widget->GetPos(), {0.15f, 0.3f}, c.name);
    }
}

TEST_F(CodePanel, CheckBoxTakesTheSizeOfItsPicture) {
    // Its 10 x 30 pixels differ from the 24 x 12 of the checked picture in both directions, so the
    // size tells which picture was used.
    Gfx().AddPicture("pics/square.png", 10, 30);
    struct Case {
        const char* checked;
        const char* unchecked;
        bool on;
        math::Vec2 size;
    };
    // The checked picture sets the size even when the box starts off. The unchecked one steps in
    // when the checked one is missing, and with neither the box has zero size but is still made.
    const Case cases[] = {
        {"framework/checked.png", "pics/square.png", true, Pixels(24.0f, 12.0f)},
        {"framework/checked.png", "pics/square.png", false, Pixels(24.0f, 12.0f)},
        {"pics/missing.png", "pics/square.png", true, Pixels(10.0f, 30.0f)},
        {"pics/missing.png", "pics/missing.png", false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        DressedPanel code;
        // Must be set before AddCheckBox, which asks the panel for its picture names.
        code.checked = c.checked;
        code.unchecked = c.unchecked;
        code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
        ui::UICheckBox* box = code.AddCheckBox("box", {0.1f, 0.1f}, nullptr, nullptr, c.on);
        const std::string what = std::string(c.checked) + " / " + c.unchecked;
        ASSERT_NE(box, nullptr) << what;
        ExpectNearVec(box->GetSize(), c.size, what);
        EXPECT_EQ(box->IsChecked(), c.on) << what;
        // Without this the next round would find "tools" again, and in it the old "box", whose
        // size and state would be returned unchanged.
        Manager().RemoveAllPanels();
    }
}

TEST_F(CodePanel, AnExistingNameGivesBackThatWidgetUnchanged) {
    UICodePanel code;
    code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
    // Four widgets of different kinds, kept as plain widget pointers so the results of the later
    // calls can be compared with them.
    UIWidget* button = code.AddButton("go", "First", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr);
    UIWidget* box = code.AddCheckBox("box", {0.0f, 0.1f}, nullptr, nullptr, false);
    UIWidget* slider = code.AddSlider("slider", {0.0f, 0.2f}, {-1.0f, -1.0f}, nullptr, nullptr);
    UIWidget* upright = code.AddVerSlider("upright", {0.0f, 0.3f}, {-1.0f, -1.0f}, nullptr, nullptr);

    // Text, place, size, user data and handler all differ from the first call, yet the existing
    // button comes back; the next two checks show that text and place were not taken over.
    EXPECT_EQ(code.AddButton("go", "Second", {0.5f, 0.5f}, {0.1f, 0.1f}, &m_user, &Record), button);
    EXPECT_EQ(button->GetText(), "First");
    ExpectNearVec(button->GetPos(), {0.0f, 0.0f}, "the first place stays");
    EXPECT_EQ(code.AddLabel("GO", "Label", {0.0f, 0.0f}, {-1.0f, -1.0f}), button);  // names ignore case
    // Adding a label or a text entry returns whatever widget holds the name, here a button, so the
    // caller can't rely on the kind. Check boxes and sliders are stricter, as shown further down.
    EXPECT_EQ(code.AddTextEntry("go", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), button);
    EXPECT_EQ(code.AddCheckBox("box", {0.5f, 0.5f}, nullptr, nullptr, true), box);
    // Asking for a checked box does not tick the existing one, which was made unchecked.
    EXPECT_FALSE(static_cast<ui::UICheckBox*>(box)->IsChecked());
    EXPECT_EQ(code.AddSlider("slider", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), slider);
    EXPECT_EQ(code.AddVerSlider("upright", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), upright);
    EXPECT_EQ(code.GetEntries().size(), 4u);

    // A check box or slider of a name another kind holds cannot join the panel beside it.
    testsupport::LogCapture log;
    // The two slider kinds are distinct: a vertical slider is not satisfied by the horizontal one
    // that holds the name, and the result is null rather than a widget of the wrong type.
    EXPECT_EQ(code.AddVerSlider("slider", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
    EXPECT_EQ(code.AddCheckBox("go", {0.0f, 0.0f}, nullptr, nullptr, false), nullptr);
    // One message for each refused call.
    EXPECT_EQ(log.Count("holds a widget of that name"), 2);
    EXPECT_EQ(code.GetEntries().size(), 4u);
    // The refused widgets left no trace in the panel's children either, not just in the list of
    // entries.
    EXPECT_EQ(code.GetPanelWidget()->GetChildCount(), 4u);
}

TEST_F(CodePanel, WithoutAPanelWidgetNothingIsAddedOrShown) {
    UICodePanel code;
    EXPECT_EQ(code.AddLabel("a", "", {0.0f, 0.0f}, {-1.0f, -1.0f}), nullptr);
    EXPECT_EQ(code.AddTextEntry("b", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
    EXPECT_EQ(code.AddButton("c", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
    EXPECT_EQ(code.AddCheckBox("d", {0.0f, 0.0f}, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(code.AddSlider("e", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
    EXPECT_EQ(code.AddVerSlider("f", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
    // Building with no panel widget must do nothing instead of dereferencing null.
    code.Build(true);
    EXPECT_FALSE(code.IsVisible());
    EXPECT_TRUE(code.GetEntries().empty());
    EXPECT_TRUE(Manager().GetPanels().empty());
}

TEST_F(CodePanel, CreatePanelReusesAWidgetOfThatNameWithAWarning) {
    UICodePanel first;
    // Capturing starts before the first panel is made, so the same log can show that a new name
    // gives no warning. The counts below add up over the whole test.
    testsupport::LogCapture log;
    UIWidget* panel = first.CreatePanel("tools", {0.1f, 0.1f}, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Manager().GetPanels(), std::vector<UIWidget*>{panel});
    ExpectNearVec(panel->GetSize(), {1.0f, 1.0f}, "a new panel covers the screen until built");
    EXPECT_EQ(log.Count("Panel already exists!"), 0);
    UIWidget* button = first.AddButton("go", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr);

    UICodePanel second;
    // The differing capital shows that panel names ignore case as well.
    EXPECT_EQ(second.CreatePanel("Tools", {0.3f, 0.4f}, nullptr), panel);
    EXPECT_EQ(log.Count("Panel already exists!"), 1);
    EXPECT_EQ(second.GetPanelWidget(), panel);
    ExpectNearVec(panel->GetPos(), {0.3f, 0.4f}, "moved to the new place");
    // The button was placed at {0, 0} within the panel, so its screen position equals the panel's
    // new one.
    ExpectNearVec(button->GetPos(), {0.3f, 0.4f}, "its widgets move with it");
    EXPECT_EQ(Manager().GetPanels().size(), 1u);
    // Names are looked up in the panel widget itself, so a second code panel also finds a widget
    // that the first one added.
    EXPECT_EQ(second.AddButton("go", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), button);

    // The search goes from the top panel down and into the panels' widgets.
    LoadPanel("ui/low.ui", R"({ Name = "Low", Children = { { Name = "Shared" } } })");
    // Loaded last, so this panel lies above "Low"; both hold a child named "Shared", and only the
    // order decides which is found.
    UIWidget* high = LoadPanel("ui/high.ui", R"({ Name = "High", Children = { { Name = "Shared" } } })");
    UICodePanel third;
    EXPECT_EQ(third.CreatePanel("shared", {0.0f, 0.0f}, nullptr), high->FindChild("Shared"));
    EXPECT_EQ(log.Count("Panel already exists!"), 2);
}

TEST_F(CodePanel, CreatePanelUnderAParentWidget) {
    UIWidget* host = LoadPanel("ui/host.ui", R"({ Name = "Host", Pos = { 0.2, 0.1 }, Size = { 0.5, 0.5 } })");
    ASSERT_NE(host, nullptr);
    UICodePanel code;
    UIWidget* panel = code.CreatePanel("sub", {0.1f, 0.1f}, host);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), host);
    EXPECT_EQ(host->FindChild("sub"), panel);
    // A panel made under a parent is that parent's child and does not join the manager's own list
    // of panels.
    EXPECT_FALSE(Manager().IsPanel(panel));
    // The parent's place plus the given one: 0.2 + 0.1 = 0.3 and 0.1 + 0.1 = 0.2.
    ExpectNearVec(panel->GetPos(), {0.3f, 0.2f}, "placed within its parent");
}

// The size reaches to the far right and bottom edges of the widgets, but does not fall below one
// default cell with a margin on both sides: 5 + 200 + 5 = 210 by 2 + 15 + 2 = 19 pixels.
TEST_F(CodePanel, BuildFitsThePanelAroundItsWidgetsAndShowsIt) {
    const math::Vec2 origin{0.1f, 0.05f};
    struct Case {
        const char* what;
        std::function<void(UICodePanel&)> fill;
        bool centre;
        math::Vec2 size;
    };
    const Case cases[] = {
        {"no widgets: one cell and its margins", [](UICodePanel&) {}, false, Pixels(210.0f, 19.0f)},
        {"a button in the fourth row",
         [](UICodePanel& c) {
             // Row 3 starts at 2 + 3 * 17 = 53 pixels and ends at 68, which becomes the height
             // with no margin added below. The right edge, 5 + 200 = 205, is under the minimum, so
             // the width stays 210.
             c.AddButton("b", "", c.GetCellPosition(0, 3), {-1.0f, -1.0f}, nullptr, nullptr);
         },
         false, Pixels(210.0f, 2.0f + 3 * 17.0f + 15.0f)},
        {"a wide label",
         [](UICodePanel& c) {
             // The right edge is 0.2 + 0.5 = 0.7. The bottom edge, 0.02 or 12 pixels, is less than
             // the minimum, so the height is 19 pixels.
             c.AddLabel("l", "", {0.2f, 0.01f}, {0.5f, 0.01f});
         },
         false,
         {0.7f, Pixels(0.0f, 19.0f).y}},
        {"centred",
         [](UICodePanel& c) {
             c.AddLabel("l", "", {0.0f, 0.0f}, {0.4f, 0.6f});
         },
         true,
         {0.4f, 0.6f}},
    };
    for (const Case& c : cases) {
        UICodePanel code;
        UIWidget* panel = code.CreatePanel("tools", origin, nullptr);
        // Hidden first, so that the visibility check below can pass only if Build shows the panel.
        panel->SetVisible(false);
        c.fill(code);
        // Comes after the widgets are added, because the size is worked out from those present at
        // this moment.
        code.Build(c.centre);
        ExpectNearVec(panel->GetSize(), c.size, c.what);
        // Centring replaces the place given to CreatePanel by half the free space: (1 - 0.4) / 2 =
        // 0.3 and (1 - 0.6) / 2 = 0.2.
        const math::Vec2 place = c.centre ? math::Vec2{0.3f, 0.2f} : origin;
        ExpectNearVec(panel->GetPos(), place, c.what);
        EXPECT_TRUE(code.IsVisible()) << c.what;
        // Clears "tools" so that the next case starts from a new panel without the widgets of this
        // one.
        Manager().RemoveAllPanels();
    }
}

TEST_F(CodePanel, GoingTakesItsHandlersOffAndRemovesThePanelWhenAsked) {
    for (const bool remove : {false, true}) {
        // Held by pointer so the test can destroy the code panel at a chosen moment and look at
        // the manager afterwards.
        std::unique_ptr<UICodePanel> code;
        if (remove)
            code = std::make_unique<RemovingPanel>();
        else
            code = std::make_unique<UICodePanel>();
        code->CreatePanel("tools", {0.0f, 0.0f}, nullptr);
        // These are bare pointers that own nothing. When the panel is removed along with its code
        // panel they dangle, which is why that round ends before they are used.
        const std::vector<UIWidget*> widgets = {
            code->AddButton("button", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, &m_user, &Record),
            code->AddTextEntry("entry", {0.0f, 0.1f}, {-1.0f, -1.0f}, &m_user, &Record),
            code->AddCheckBox("box", {0.0f, 0.2f}, &m_user, &Record, false),
            code->AddSlider("slider", {0.0f, 0.3f}, {-1.0f, -1.0f}, &m_user, &Record),
        };
        code.reset();
        if (remove) {
            EXPECT_EQ(Manager().GetPanel("tools"), nullptr);
            continue;
        }
        ASSERT_NE(Manager().GetPanel("tools"), nullptr);
        // The widgets stay with the manager but no longer call into the panel that is gone.
        for (UIWidget* widget : widgets)
            for (int32_t event : {ui::kEventLmbRelease, ui::kEventTextEnter, ui::kEventSliderChange})
                EXPECT_FALSE(widget->HasEventHandler(event)) << widget->GetName() << " " << event;
        // A real click, in addition to the handler checks above: a handler left behind would be
        // called with the user data of a panel that no longer exists and would show up in g_calls.
        ClickOn(*widgets[0]);
        EXPECT_TRUE(g_calls.empty());
        Manager().RemoveAllPanels();
    }
}

TEST_F(CodePanel, OutlivingItsPanelWidgetIsHarmless) {
    // The manager deletes the panel.
    {
        // A removing panel is the harder case, as its destructor wants to take away a widget that
        // has already been deleted.
        RemovingPanel code;
        code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
        code.AddButton("button", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr);
        Manager().RemovePanel(code.GetPanelWidget(), true);
        // The code panel must notice the deletion and drop its pointers to the panel and its
        // widgets; the calls that follow then behave as if no panel had been created.
        EXPECT_EQ(code.GetPanelWidget(), nullptr);
        EXPECT_TRUE(code.GetEntries().empty());
        EXPECT_FALSE(code.IsVisible());
        EXPECT_EQ(code.AddButton("again", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr), nullptr);
        code.Build(false);
    }
    // The manager itself goes first.
    {
        // A newly made manager becomes the current one, and a code panel attaches to the manager
        // that is current when it is constructed, as the check below confirms.
        auto other = std::make_unique<ui::UIManager>();
        RemovingPanel code;
        EXPECT_EQ(&code.GetManager(), other.get());
        code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
        code.AddButton("button", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr);
        // Destroys the manager while the code panel still refers to it; the code panel's own
        // destructor runs later, at the end of this block.
        other.reset();
        // Makes the fixture's manager current again, so that the code panel created below attaches
        // to it and not to the one just destroyed.
        ui::WidgetHost::SetCurrent(&Manager());
        EXPECT_EQ(code.GetPanelWidget(), nullptr);
    }
    // Only a widget of the panel goes.
    UICodePanel code;
    code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
    UIWidget* button = code.AddButton("button", "", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr);
    UIWidget* label = code.AddLabel("label", "", {0.0f, 0.1f}, {-1.0f, -1.0f});
    // RemoveChild only detaches the button and leaves its ownership to the caller, hence the
    // delete that follows. Afterwards the list of entries must hold the label alone, with no
    // dangling pointer.
    code.GetPanelWidget()->RemoveChild(button);
    delete button;
    EXPECT_EQ(code.GetEntries(), std::vector<UIWidget*>{label});
}

TEST_F(CodePanel, ClicksReachTheHandlers) {
    UICodePanel code;
    code.CreatePanel("tools", {0.0f, 0.0f}, nullptr);
    // Neighbouring rows keep the two click targets apart: the button covers pixels 2 to 17 in
    // height and the check box starts at 19.
    UIWidget* button = code.AddButton("button", "Go", code.GetCellPosition(0, 0), {-1.0f, -1.0f}, &m_user, &Record);
    ui::UICheckBox* box = code.AddCheckBox("box", code.GetCellPosition(0, 1), &m_user, &Record, false);
    code.Build(false);

    ClickOn(*button);
    ClickOn(*box);
    // Asserted before indexing; two calls in total also mean that neither click reached the other
    // widget's handler.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].widget, button);
    EXPECT_EQ(g_calls[1].widget, box);
    for (const Call& call : g_calls) {
        EXPECT_EQ(call.userData, &m_user);
        EXPECT_EQ(call.eventId, ui::kEventLmbRelease);
    }
    // The click ticks the box as well as calling the handler, so a handler of one's own does not
    // replace the toggling.
    EXPECT_TRUE(box->IsChecked());
}

}  // namespace ui_code_panel_test
