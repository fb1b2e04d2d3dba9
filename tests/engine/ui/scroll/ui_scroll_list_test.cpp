// The scroll list as a panel widget: its option keys and their defaults, the corrections
// after loading, the saved keys and their order, and the control widgets linked by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/ui/controls/ui_slider.h"
#include "tests/engine/ui/scroll/scroll_list_test_support.h"
#include "tests/support/ui/field_round_trip.h"

namespace {

using scrolltest::ScrollListTest;
using ui::UIScrollList;

// The saved list's keys in the order they are written, its own children last.
const std::vector<std::string> kSavedOrder = {"RowC = 2,",
                                              "ColC = 3,",
                                              "VisRowC = 4,",
                                              "VisColC = 5,",
                                              "ScrollSpeed =",
                                              "MouseWheelSpeed = 1,",
                                              "SpacingY =",
                                              "BorderX =",
                                              "BorderY =",
                                              "Sample = \"Cell\"",
                                              "VertScrollBar = \"VBar\"",
                                              "VertNextBtn = \"Down\"",
                                              "VertPrevBtn = \"Up\"",
                                              "HorzScrollBar = \"HBar\"",
                                              "HorzNextBtn = \"Right\"",
                                              "HorzPrevBtn = \"Left\"",
                                              "TouchScroll = \"Touch\"",
                                              "CanScrollVert = 1,",
                                              "CanScrollHorz = 1,",
                                              "CanSort = 1,",
                                              "UseMaxRowCount = 0,",
                                              "SmoothScroll = 1,",
                                              "HideControls = 1,",
                                              "DisableControls = 1,",
                                              "AutoVisColC = 0,",
                                              "AutoVisRowC = 0,",
                                              "UseMouseWheel = 1,",
                                              "SelectOnMouseDown = 0,",
                                              "ResizableVert = 0,",
                                              "ResizableHorz = 0,",
                                              "CenterItemVert = 0,",
                                              "CenterItemHorz = 0,",
                                              "Cyclic = 0,",
                                              "ChildrenBlock = 0,",
                                              "Name = \"Label\""};

// CanSort, SmoothScroll, HideControls, DisableControls and UseMouseWheel.
constexpr uint32_t kDefaultOptions = 0x274;

// Compares the whole option word after each load, so a key that also changes a neighbouring bit
// fails here, not just one that misses its own. Keys left out keep their defaults: "CanSort = 0"
// takes 0x4 from 0x274 and must give 0x270.
TEST_F(ScrollListTest, EveryBooleanKeySetsItsOptionBit) {
    struct Case {
        const char* keys;
        uint32_t options;
    };
    // The rows naming a scroll direction also pin how it corrects bit 0x8, the bit of
    // UseMaxRowCount. A list that scrolls only vertically loses the bit though the key asks for it
    // (0x275), one that scrolls only horizontally gains it unasked (0x27E), and one that scrolls
    // both ways keeps what the key says (0x27F).
    const Case cases[] = {
        {"", kDefaultOptions},
        {"CanScrollVert = 1, UseMaxRowCount = 1", kDefaultOptions | 0x1},  // a vertical list is row-major
        {"CanScrollHorz = 1", kDefaultOptions | 0x2 | 0x8},                // a horizontal one column-major
        {"CanScrollVert = 1, CanScrollHorz = 1, UseMaxRowCount = 1", kDefaultOptions | 0x1 | 0x2 | 0x8},
        {"CanSort = 0", kDefaultOptions & ~0x4u},
        {"UseMaxRowCount = 1", kDefaultOptions | 0x8},
        {"SmoothScroll = 0", kDefaultOptions & ~0x10u},
        {"HideControls = 0", kDefaultOptions & ~0x20u},
        {"DisableControls = 0", kDefaultOptions & ~0x40u},
        {"AutoVisColC = 1", kDefaultOptions | 0x80},
        {"AutoVisRowC = 1", kDefaultOptions | 0x100},
        {"UseMouseWheel = 0", kDefaultOptions & ~0x200u},
        {"SelectOnMouseDown = 1", kDefaultOptions | 0x400},
        {"ResizableHorz = 1", kDefaultOptions | 0x800},
        {"ResizableVert = 1", kDefaultOptions | 0x1000},
        {"CenterItemHorz = 1", kDefaultOptions | 0x2000},
        {"CenterItemVert = 1", kDefaultOptions | 0x4000},
        {"Cyclic = 1", kDefaultOptions | 0x8000},
        {"ChildrenBlock = 1", kDefaultOptions | 0x10000},
    };
    for (const Case& c : cases) {
        // Each case loads a panel of the same name, so the earlier one has to go first; otherwise
        // the manager would hand it back with the options of the previous case.
        Manager().RemoveAllPanels();
        ASSERT_NE(LoadList(c.keys), nullptr) << c.keys;
        EXPECT_EQ(m_list->GetOptions(), c.options) << c.keys;
        EXPECT_EQ(m_list->GetKind(), ui::kKindScrollList);
    }
}

// Smooth scrolling is on by default and the entry does not mention it, so a cleared option can
// only come from the correction made while loading.
TEST_F(ScrollListTest, WithoutRenderTargetsTheListDoesNotScrollSmoothly) {
    // The switch must be thrown before the load, since the option is read straight after it with
    // no tick between. It belongs to the shared graphics instance, not to the fixture, which is
    // why the last line turns it back for later tests.
    graphics::Graphics::Instance()->SetRenderTargetsDisabled(true);
    ASSERT_NE(LoadList("CanScrollVert = 1"), nullptr);
    EXPECT_FALSE(m_list->HasOption(UIScrollList::kSmoothScroll));
    graphics::Graphics::Instance()->SetRenderTargetsDisabled(false);
}

TEST_F(ScrollListTest, NumbersTakeTheirDefaultsAndANegativeBorderCountsAsNone) {
    ASSERT_NE(LoadList(""), nullptr);
    EXPECT_FLOAT_EQ(m_list->GetScrollSpeed(), 0.5f);
    EXPECT_EQ(m_list->GetMouseWheelSpeed(), 1);
    EXPECT_FLOAT_EQ(m_list->GetAutoscrollTime(), -1.0f);
    // A horizontal spacing and an autoscroll time that were not given leave no trace in the saved
    // text. This keeps "not given" apart from a given zero, which the second half of the test
    // expects to be written.
    const std::string saved = SaveText(*m_list);
    EXPECT_EQ(saved.find("SpacingX"), std::string::npos);
    EXPECT_EQ(saved.find("AutoscrollTime"), std::string::npos);

    Manager().RemoveAllPanels();
    // BorderX is the one value here that loading changes: -0.1 becomes 0. The others must come
    // through as written, including the zero SpacingX.
    ASSERT_NE(LoadList("ScrollSpeed = 0.8, MouseWheelSpeed = 3, AutoscrollTime = 2, BorderX = -0.1, "
                       "BorderY = 0.02, SpacingX = 0, SpacingY = 0.01"),
              nullptr);
    EXPECT_FLOAT_EQ(m_list->GetScrollSpeed(), 0.8f);
    EXPECT_EQ(m_list->GetMouseWheelSpeed(), 3);
    EXPECT_FLOAT_EQ(m_list->GetAutoscrollTime(), 2.0f);
    const std::string again = SaveText(*m_list);
    // The comma after the six decimals makes the search match the complete value, not just its
    // beginning.
    EXPECT_NE(again.find("BorderX = 0.000000,"), std::string::npos);
    EXPECT_NE(again.find("BorderY = 0.020000,"), std::string::npos);
    EXPECT_NE(again.find("SpacingX = 0.000000,"), std::string::npos);  // zero is a given spacing
    EXPECT_NE(again.find("SpacingY = 0.010000,"), std::string::npos);
    EXPECT_NE(again.find("AutoscrollTime = 2.000000,"), std::string::npos);
}

// Saves a list that is in use, with an item and live cells, because only then are there a
// container and cloned widgets that could leak into the text. Both directions are on so that the
// control names of both are read and saved.
TEST_F(ScrollListTest, SaveWritesTheKeysInOrderAndNeverTheItemContainer) {
    ASSERT_NE(LoadList("CanScrollVert = 1, CanScrollHorz = 1, RowC = 2, ColC = 3, VisRowC = 4, VisColC = 5, "
                       "SpacingY = 0.01, Sample = \"Cell\", VertScrollBar = \"VBar\", VertNextBtn = \"Down\", "
                       "VertPrevBtn = \"Up\", HorzScrollBar = \"HBar\", HorzNextBtn = \"Right\", "
                       "HorzPrevBtn = \"Left\", TouchScroll = \"Touch\", "
                       "Children = { { Name = \"Label\", Size = { 0.1, 0.1 } } }"),
              nullptr);
    // The tick after adding the item builds the cells. The two assertions that follow make sure
    // they exist; without them the checks for absent names below would pass on an empty list and
    // prove nothing.
    m_list->AddItem(1, -1, nullptr);
    Tick();
    ASSERT_NE(m_list->GetItemContainer(), nullptr);
    ASSERT_FALSE(m_list->GetActiveCells().empty());

    const std::string saved = SaveText(*m_list);
    size_t at = 0;
    for (const std::string& key : kSavedOrder) {
        // Each search starts where the previous key was found, so a key written too early is
        // missed and reported. Text between two keys is allowed: the order is checked, not that
        // the keys follow one another directly.
        const size_t found = saved.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << saved;
        at = found;
    }
    EXPECT_EQ(saved.find("__ITEM_CONTAINER"), std::string::npos);
    EXPECT_EQ(saved.find("Clone_"), std::string::npos);
    // The container is back in place after the save.
    EXPECT_EQ(m_list->FindChild("__ITEM_CONTAINER"), m_list->GetItemContainer());
    // With true as the second argument the container is left out of the result although FindChild
    // still finds it, so only the child from the layout remains.
    std::vector<ui::UIWidget*> children;
    m_list->GetChildren(children, true);
    EXPECT_EQ(children, std::vector<ui::UIWidget*>{m_list->FindChild("Label")});
}

// Both next buttons are named in the entry, but only the vertical direction is on. The horizontal
// name is dropped while loading, so saving such a list loses it for good.
TEST_F(ScrollListTest, ControlNamesOfAnAxisThatCannotScrollAreNotRead) {
    ASSERT_NE(LoadList("CanScrollVert = 1, VertNextBtn = \"Down\", HorzNextBtn = \"Right\""), nullptr);
    EXPECT_EQ(m_list->GetControlName(UIScrollList::kVertNextBtn), "Down");
    EXPECT_EQ(m_list->GetControlName(UIScrollList::kHorzNextBtn), "");
    const std::string saved = SaveText(*m_list);
    EXPECT_EQ(saved.find("HorzNextBtn"), std::string::npos);
}

// Follows the links through their life: names only after the load, widgets after the first tick,
// then a destroyed widget and a replaced one. "Plain" has no Type and is named both as vertical
// bar and as touch-scroll, to be refused in both places.
TEST_F(ScrollListTest, ControlsAreLinkedByNameAndKindOnTheFirstTick) {
    ASSERT_NE(LoadList("CanScrollHorz = 1, CanScrollVert = 1, Sample = \"Cell\", HorzScrollBar = \"HBar\", "
                       "VertScrollBar = \"Plain\", HorzNextBtn = \"Right\", TouchScroll = \"Plain\"",
                       "{ 0.1, 0.1 }",
                       "{ Name = \"HBar\", Type = \"slider\", Pos = { 0.1, 0.55 }, Size = { 0.4, 0.05 } },"
                       "{ Name = \"Plain\", Pos = { 0.55, 0.1 }, Size = { 0.05, 0.4 } },"
                       "{ Name = \"Right\", Pos = { 0.55, 0.55 }, Size = { 0.05, 0.05 } }"),
              nullptr);
    ui::UIWidget* sample = m_panel->FindChild("Cell");
    // Loading stores just the names. Code that needs a control widget has to wait for a tick, even
    // when the widget already stands in the panel.
    EXPECT_EQ(m_list->GetControl(UIScrollList::kSample), nullptr);
    Tick();
    EXPECT_EQ(m_list->GetControl(UIScrollList::kSample), sample);
    // Linking the sample hides it and takes the cell size from it, here its width of 0.1; from
    // then on it serves as the pattern for the cells.
    EXPECT_FALSE(sample->IsVisible());
    EXPECT_FLOAT_EQ(m_list->GetCellSize().x, 0.1f);
    EXPECT_EQ(m_list->GetControl(UIScrollList::kHorzScrollBar), m_panel->FindChild("HBar"));
    // A widget of another kind is not a vertical bar nor a touch-scroll widget.
    EXPECT_EQ(m_list->GetControl(UIScrollList::kVertScrollBar), nullptr);
    EXPECT_EQ(m_list->GetControl(UIScrollList::kTouchScroll), nullptr);
    ui::UIWidget* right = m_panel->FindChild("Right");
    EXPECT_EQ(m_list->GetControl(UIScrollList::kHorzNextBtn), right);
    // Linking a next button puts a release handler on it; that handler is what the final checks
    // follow from one button to the other.
    EXPECT_TRUE(right->HasEventHandler(ui::kEventLmbRelease));

    // A destroyed control is unlinked; the list saves the stored name again.
    ui::UIWidget* bar = m_list->GetControl(UIScrollList::kHorzScrollBar);
    // Removing the bar from the panel does not destroy it, so the test deletes it itself. The list
    // must forget its pointer at that moment, before any tick runs.
    m_panel->RemoveChild(bar);
    delete bar;
    EXPECT_EQ(m_list->GetControl(UIScrollList::kHorzScrollBar), nullptr);
    EXPECT_NE(SaveText(*m_list).find("HorzScrollBar = \"HBar\""), std::string::npos);
    // A further tick finds no widget of the stored name, so the link stays empty.
    Tick();
    EXPECT_EQ(m_list->GetControl(UIScrollList::kHorzScrollBar), nullptr);

    // Another button takes the step action over from the first.
    m_list->SetControl(UIScrollList::kHorzNextBtn, m_panel->FindChild("Plain"));
    // The handler has to leave the old button, or both would step the list. "Plain" is accepted
    // here although it was refused as a bar: a step button needs no special type.
    EXPECT_FALSE(right->HasEventHandler(ui::kEventLmbRelease));
    EXPECT_TRUE(m_panel->FindChild("Plain")->HasEventHandler(ui::kEventLmbRelease));
}

// The original holds three items and has ticked before it is cloned, so its sample is linked and
// its cells are built. The clone must show the link but none of the items or cells.
TEST_F(ScrollListTest, ACloneCopiesTheGridKeysAndTheLinkedControlsButNotTheItems) {
    ASSERT_NE(LoadList("CanScrollVert = 1, ColC = 2, VisRowC = 3, ScrollSpeed = 0.9, MouseWheelSpeed = 4, "
                       "Sample = \"Cell\", Children = { { Name = \"Label\", Size = { 0.1, 0.1 } } }"),
              nullptr);
    AddItems(1, 3);
    Tick();
    // The clone is not added to a panel, so the test owns it and frees it through the pointer.
    std::unique_ptr<ui::UIWidget> copy(m_list->CloneTree());
    auto* clone = dynamic_cast<UIScrollList*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetOptions(), m_list->GetOptions());
    EXPECT_FLOAT_EQ(clone->GetScrollSpeed(), 0.9f);
    // The wheel speed of 4 is not carried over; the clone has the default of 1, unlike the scroll
    // speed, which is copied.
    EXPECT_EQ(clone->GetMouseWheelSpeed(), 1);
    // The link is shared, not duplicated: the clone points to the very sample widget in the
    // original's panel.
    EXPECT_EQ(clone->GetControl(UIScrollList::kSample), m_panel->FindChild("Cell"));
    EXPECT_EQ(clone->GetItemCount(), 0u);
    EXPECT_NE(clone->FindChild("Label"), nullptr);
    EXPECT_EQ(clone->GetChildCount(), 1u);  // no copy of the item container
    const std::string saved = SaveText(*clone);
    EXPECT_NE(saved.find("ColC = 2,"), std::string::npos);
    EXPECT_NE(saved.find("VisRowC = 3,"), std::string::npos);
}

// Each key the list reads of its own, set away from its default, through SaveCustom, a
// reload of the written text and a clone; a clone keeps its own wheel speed, autoscroll,
// spacings and borders.
TEST_F(ScrollListTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Both directions are true for a reason: with one alone the control names of the other would
    // not be read, and with the vertical one alone UseMaxRowCount would be switched off while
    // loading, so these keys could not survive the round trip.
    const fieldtest::Keys keys = {
        {"RowC", "2"},           {"ColC", "3"},           {"VisRowC", "2"},
        {"VisColC", "1"},        {"ScrollSpeed", "0.9"},  {"MouseWheelSpeed", "4"},
        {"AutoscrollTime", "2"}, {"SpacingX", "0.01"},    {"SpacingY", "0.02"},
        {"BorderX", "0.03"},     {"BorderY", "0.04"},     {"Sample", "\"Cell\""},
        {"HorzScrollBar", "\"HBar\""},  {"VertScrollBar", "\"VBar\""},
        {"HorzNextBtn", "\"Right\""},   {"HorzPrevBtn", "\"Left\""},
        {"VertNextBtn", "\"Down\""},    {"VertPrevBtn", "\"Up\""},
        {"TouchScroll", "\"Touch\""},   {"CanScrollVert", "true"},
        {"CanScrollHorz", "true"},      {"CanSort", "false"},
        {"UseMaxRowCount", "true"},     {"SmoothScroll", "false"},
        {"HideControls", "false"},      {"DisableControls", "false"},
        {"AutoVisColC", "true"},        {"AutoVisRowC", "true"},
        {"UseMouseWheel", "false"},     {"SelectOnMouseDown", "true"},
        {"ResizableVert", "true"},      {"ResizableHorz", "true"},
        {"CenterItemVert", "true"},     {"CenterItemHorz", "true"},
        {"Cyclic", "true"},             {"ChildrenBlock", "true"},
    };
    // Each load replaces the panel: the file of the same name would give the first one back.
    auto load = [&](const std::string& entry) {
        // On the first call there may be no panel yet, hence the test for null.
        if (m_panel) Manager().RemovePanel(m_panel, true);
        return LoadList(entry);
    };
    // The keys in the last list are those a clone does not take from its original; a wheel speed
    // of 4, for example, is 1 in the clone.
    fieldtest::ExpectKindFieldsRoundTrip(
        keys, load,
        {"MouseWheelSpeed", "AutoscrollTime", "SpacingX", "SpacingY", "BorderX", "BorderY"});
}

}  // namespace
