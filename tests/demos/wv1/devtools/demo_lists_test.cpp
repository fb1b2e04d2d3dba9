// The demo game's Lists screen, read from the demo's data folder by a real UI manager that
// hears the real mouse state: its widgets, their kinds and links and their pictures, its
// texts in both languages, and the screen's state filling the lists and answering the
// pointer (an item chosen, a material chosen, the list scrolled by the wheel).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/devtools/wv1_map_view.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/ui/controls/ui_drop_down.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/scroll/ui_touch_scroll.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/log_capture.h"
#include "tests/demos/wv1/demo_screen_test.h"

namespace {

using ui::UIScrollList;

// Loads the Lists panel from the demo's data and checks it at two depths: the bare panel for its
// widgets, links and text keys, and the panel under its screen state for filled lists and answers
// to clicks and the wheel. A screen test begins with LoadPanel or MakeState, because both set the
// panel that Child and ChildAs search. Frame and the state's Tick then move things on, and log
// lines and widget values show the outcome. The map tests leave the panel aside: they drive a
// MapView directly and read its scroller's position and zoom.
constexpr const char* kListsFile = "ui/lists.ui";

// The fixture knows the pictures by their paths and sizes before a panel or state asks for them,
// and it offers the two ways of getting the panel.
class ListsScreen : public demotest::DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        for (const char* name : {"frame", "bar_track"}) Gfx().AddPicture(Art(name), 256, 512);
        for (const char* name : {"row", "field"}) Gfx().AddPicture(Art(name), 256, 64);
        for (const char* name : {"arrow_up", "arrow_down"}) Gfx().AddPicture(Art(name), 64, 64);
        Gfx().AddPicture(Art("bar_knob"), 32, 32);
        Gfx().AddPicture(Art("drop_bg"), 256, 256);
        Gfx().AddPicture(Art("picture"), 2048, 1024);
        // The counts come from the state itself, so the pictures registered here follow its
        // constants when an icon or a tile colour is added.
        for (int i = 0; i < wv1::ListsState::kIconCount; ++i)
            Gfx().AddPicture(Art("icon_" + std::to_string(i)), 64, 64);
        for (int i = 0; i < wv1::ListsState::kTileColours; ++i)
            Gfx().AddPicture(Art("tile_" + std::to_string(i)), 128, 128);
    }
    // The state goes first, while the manager it was made with is still set. The shared pointer is
    // cleared next, so that no later code reaches this test's manager through it.
    void TearDown() override {
        m_State.reset();
        gameflow::UIState::SetUIManager(nullptr);
        MouseDrivenTest::TearDown();
    }

    // Gives a path relative to the data folder. The same string is the name registered with the
    // graphics, the file looked for on disk and the image name expected of a sprite.
    static std::string Art(const std::string& name) { return "ui_img/lists/" + name + ".png"; }

    // The panel as the UI manager loads it, without the screen's state.
    void LoadPanel() {
        m_Panel = Manager().AddPanel(kListsFile);
        ASSERT_NE(m_Panel, nullptr);
    }
    // The screen's state over this test's manager; its panel shown as entering would.
    void MakeState() {
        // Must come before the state is made: its constructor already loads the panel, as the
        // count of one just below shows.
        gameflow::UIState::SetUIManager(&Manager());
        m_State = std::make_unique<wv1::ListsState>(nullptr);
        ASSERT_EQ(m_State->GetPanels().size(), 1u);
        m_Panel = m_State->GetPanels().front();
        // Visible first, then a frame, because the lists find their linked controls in a tick;
        // without it the tests would look at lists that are not yet set up.
        m_Panel->SetVisible(true);
        Frame();
    }

    // The failure is not fatal: a missing widget is reported by name, and the null still comes
    // back to the caller.
    ui::UIWidget* Child(const std::string& name) {
        ui::UIWidget* child = m_Panel->FindChild(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // For a missing widget the cast of null gives null again, so two failures appear, the first
    // from Child and the second about the kind.
    template <class T>
    T* ChildAs(const std::string& name) {
        auto* child = dynamic_cast<T*>(Child(name));
        EXPECT_NE(child, nullptr) << name << " is of the wrong kind";
        return child;
    }
    // Compares all four edges and allows a slack of 0.0001 of the screen for rounding, about 0.14
    // pixels on a width of 1366. Edges that coincide count as inside.
    static bool Inside(const ui::UIWidget& inner, const ui::UIWidget& outer) {
        constexpr float kSlack = 1e-4f;
        return inner.GetPos().x >= outer.GetPos().x - kSlack && inner.GetPos().y >= outer.GetPos().y - kSlack &&
               inner.GetPos().x + inner.GetSize().x <= outer.GetPos().x + outer.GetSize().x + kSlack &&
               inner.GetPos().y + inner.GetSize().y <= outer.GetPos().y + outer.GetSize().y + kSlack;
    }

    // Borrowed from the manager or the state; the fixture does not delete it.
    ui::UIWidget* m_Panel = nullptr;
    std::unique_ptr<wv1::ListsState> m_State;
};

TEST_F(ListsScreen, LoadsEveryWidgetOfItsKindWithPicturesThatExist) {
    LoadPanel();
    EXPECT_TRUE(m_Panel->IsBlockAll());
    // The expected kind shows that the panel's file made the right class of widget, not merely
    // something with the right name.
    struct Case {
        const char* name;
        int32_t kind;
    };
    const Case cases[] = {
        {"Background", ui::kKindWidget},     {"Title", ui::kKindWidget},       {"ItemList", ui::kKindScrollList},
        {"ItemCell", ui::kKindWidget},       {"ItemIcon", ui::kKindWidget},    {"ItemText", ui::kKindWidget},
        {"ItemTouch", ui::kKindTouchScroll}, {"ItemUp", ui::kKindWidget},      {"ItemBar", ui::kKindVerSlider},
        {"ItemDown", ui::kKindWidget},       {"ChosenLabel", ui::kKindWidget}, {"BackButton", ui::kKindWidget},
        {"TileStrip", ui::kKindScrollList},  {"TileCell", ui::kKindWidget},    {"MaterialDropDown", ui::kKindDropDown},
        {"MaterialLabel", ui::kKindWidget},  {"MapFrame", ui::kKindWidget},    {"MapArea", ui::kKindWidget},
        {"MapHint", ui::kKindWidget},
    };
    for (const Case& c : cases) {
        ui::UIWidget* widget = Child(c.name);
        // Fatal, because the lines below use the widget; the other checks let the loop go on to
        // the next case.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetKind(), c.kind) << c.name;
        // Positions and sizes are fractions of the screen, so a widget lies wholly on it when its
        // edges stay between 0 and 1.
        EXPECT_GE(widget->GetPos().x, 0.0f) << c.name;
        EXPECT_GE(widget->GetPos().y, 0.0f) << c.name;
        EXPECT_LE(widget->GetPos().x + widget->GetSize().x, 1.0f + 1e-4f) << c.name;
        EXPECT_LE(widget->GetPos().y + widget->GetSize().y, 1.0f + 1e-4f) << c.name;
    }
    // The cell's icon and text lie inside the cell (children are placed from their parent).
    EXPECT_TRUE(Inside(*Child("ItemIcon"), *Child("ItemCell")));
    EXPECT_TRUE(Inside(*Child("ItemText"), *Child("ItemCell")));

    // Every picture the panel asked for is a file of the data folder.
    std::set<std::string> asked(Gfx().RequestedNames().begin(), Gfx().RequestedNames().end());
    // Without a minimum, an empty set would pass the loop below without checking anything. The set
    // also folds repeated requests for one picture into one entry.
    EXPECT_GE(asked.size(), 12u);
    for (const std::string& name : asked) EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
    // And those the screen's state shows.
    for (int i = 0; i < wv1::ListsState::kIconCount; ++i)
        EXPECT_TRUE(std::filesystem::is_regular_file(Art("icon_" + std::to_string(i)))) << i;
    for (int i = 0; i < wv1::ListsState::kTileColours; ++i)
        EXPECT_TRUE(std::filesystem::is_regular_file(Art("tile_" + std::to_string(i)))) << i;
    EXPECT_TRUE(std::filesystem::is_regular_file(Art("picture")));
}

TEST_F(ListsScreen, TheListsAreLinkedToTheirControlsAfterTheFirstTick) {
    LoadPanel();
    auto* items = ChildAs<UIScrollList>("ItemList");
    auto* strip = ChildAs<UIScrollList>("TileStrip");
    ASSERT_TRUE(items && strip);
    // The links are made in the first tick, so the checks below need this frame.
    Frame();
    EXPECT_EQ(items->GetControl(UIScrollList::kSample), Child("ItemCell"));
    EXPECT_EQ(items->GetControl(UIScrollList::kVertScrollBar), Child("ItemBar"));
    EXPECT_EQ(items->GetControl(UIScrollList::kVertPrevBtn), Child("ItemUp"));
    EXPECT_EQ(items->GetControl(UIScrollList::kVertNextBtn), Child("ItemDown"));
    EXPECT_EQ(items->GetControl(UIScrollList::kTouchScroll), Child("ItemTouch"));
    auto* touch = ChildAs<ui::UITouchScroll>("ItemTouch");
    ASSERT_NE(touch, nullptr);
    // The link is checked from both ends: the list knows its touch area, and the touch area knows
    // its list.
    EXPECT_EQ(touch->GetLinkedList(), items);
    EXPECT_TRUE(items->HasOption(UIScrollList::kCanScrollVert));
    EXPECT_FALSE(items->HasOption(UIScrollList::kCanScrollHorz));
    EXPECT_TRUE(items->HasOption(UIScrollList::kUseMouseWheel));
    EXPECT_FALSE(Child("ItemCell")->IsVisible()) << "the sample is hidden once linked";

    EXPECT_EQ(strip->GetControl(UIScrollList::kSample), Child("TileCell"));
    // The strip differs from the item list in each option checked here: it scrolls sideways, not
    // up and down, and leaves the wheel alone.
    EXPECT_TRUE(strip->IsCyclic());
    EXPECT_TRUE(strip->HasOption(UIScrollList::kCanScrollHorz));
    EXPECT_FALSE(strip->HasOption(UIScrollList::kCanScrollVert));
    EXPECT_FALSE(strip->HasOption(UIScrollList::kUseMouseWheel));
    EXPECT_FLOAT_EQ(strip->GetAutoscrollTime(), 2.0f);
}

// The map is drawn over the UI: nothing that opens may reach into it.
TEST_F(ListsScreen, TheDropDownsFiveOptionsOpenBesideTheMap) {
    LoadPanel();
    auto* dropDown = ChildAs<ui::UIDropDown>("MaterialDropDown");
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->GetOptionCount(), 5u);
    EXPECT_EQ(dropDown->GetChosen(), 0);
    const ui::UIWidget& map = *Child("MapFrame");
    // The field ends to the left of the map, so a list of the field's own width cannot reach the
    // map however far down it opens.
    EXPECT_LT(dropDown->GetPos().x + dropDown->GetSize().x, map.GetPos().x);
    // The open list adds one row of the field's height for each option. With five options its
    // bottom lies six heights below the field's top: one for the field and five for the rows.
    const float listBottom = dropDown->GetPos().y + dropDown->GetSize().y * (1.0f + dropDown->GetOptionCount());
    EXPECT_LT(listBottom, Child("MaterialLabel")->GetPos().y) << "the open list leaves the label free";
    EXPECT_LT(listBottom, 1.0f);
    for (const char* over : {"ItemList", "TileStrip", "BackButton", "ChosenLabel"}) {
        const ui::UIWidget& widget = *Child(over);
        // Apart means wholly to the left of the map or wholly above it; touching edges are
        // allowed. A widget placed to the right of the map or below it would fail, so this test
        // must change if the layout ever puts one there.
        const bool apart = widget.GetPos().x + widget.GetSize().x <= map.GetPos().x ||
                           widget.GetPos().y + widget.GetSize().y <= map.GetPos().y;
        EXPECT_TRUE(apart) << over << " lies under the map";
    }
}

TEST_F(ListsScreen, EveryTextKeyIsInBothLanguages) {
    LoadPanel();
    auto* dropDown = ChildAs<ui::UIDropDown>("MaterialDropDown");
    ASSERT_NE(dropDown, nullptr);
    // No string table is loaded: the widgets hold the keys themselves.
    std::vector<std::string> shown = {"LISTS_ITEM", "LISTS_CHOSEN", "LISTS_MATERIAL"};
    for (const char* name : {"Title", "ChosenLabel", "BackButton", "MapHint"}) shown.push_back(Child(name)->GetText());
    // The option keys are numbered from one, so index 0 asks for LISTS_CHOICE_1 and index 4 for
    // LISTS_CHOICE_5.
    for (size_t i = 0; i < dropDown->GetOptionCount(); ++i) shown.push_back("LISTS_CHOICE_" + std::to_string(i + 1));
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        // A table that cannot be read adds its own failure and gives an empty set, after which
        // each key is reported missing as well.
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        for (const std::string& key : shown) EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

TEST_F(ListsScreen, TheStateFillsSixtyItemsAndSixteenTiles) {
    MakeState();
    auto* items = ChildAs<UIScrollList>("ItemList");
    auto* strip = ChildAs<UIScrollList>("TileStrip");
    ASSERT_TRUE(items && strip);
    // Fatal, because the item at index 59 is read below.
    ASSERT_EQ(items->GetItemCount(), static_cast<size_t>(wv1::ListsState::kItemCount));
    EXPECT_EQ(strip->GetItemCount(), static_cast<size_t>(wv1::ListsState::kTileCount));
    // Keys count from one while indexes count from zero: index 0 holds key 1 and index 59 holds
    // key 60.
    EXPECT_EQ(items->GetItem(0)->key, 1u);
    EXPECT_EQ(items->GetItem(59)->key, 60u);
    // Item 8 wears icon 1 (8 - 1 = 7, 7 mod 6 = 1); tile 10 wears colour 1.
    ui::UIWidget* cell = items->GetItemWidgetByKey(8);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->FindChild("ItemIcon"), nullptr);
    EXPECT_EQ(cell->FindChild("ItemIcon")->GetSprite(0).GetImageName(), Art("icon_1"));
    EXPECT_EQ(cell->FindChild("ItemText")->GetText(), "LISTS_ITEM");
    // The tile looked up has key 2: 2 - 1 = 1, which gives colour 1 without wrapping round.
    ui::UIWidget* tile = strip->GetItemWidgetByKey(2);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetSprite(0).GetImageName(), Art("tile_1"));
}

TEST_F(ListsScreen, AClickChoosesAnItemAndTheDropDownAMaterial) {
    MakeState();
    auto* items = ChildAs<UIScrollList>("ItemList");
    ASSERT_NE(items, nullptr);
    ui::UIWidget* third = items->GetItemWidgetByKey(3);
    ASSERT_NE(third, nullptr);
    // Made after the state, so only messages caused by the clicks below are counted.
    testsupport::LogCapture log;
    ClickAt(third->GetCenter());
    EXPECT_EQ(log.Count("Lists: chose item 3"), 1) << log.Text();
    ASSERT_NE(items->GetSelectedItem(), nullptr);
    EXPECT_EQ(items->GetSelectedItem()->key, 3u);
    // With no string table loaded the label shows the bare key, so this tells which text was set
    // but not the item's number in it.
    EXPECT_EQ(Child("ChosenLabel")->GetText(), "LISTS_CHOSEN");

    auto* dropDown = ChildAs<ui::UIDropDown>("MaterialDropDown");
    ASSERT_NE(dropDown, nullptr);
    ClickAt(dropDown->GetCenter());
    ASSERT_TRUE(dropDown->IsOpen());
    Manager().Render({0.0f, 0.0f}, 1.0f);  // the open list's rows are where it drew them
    // The third row of the list below the field.
    const math::Vec2 option = dropDown->GetCenter() + math::Vec2(0.0f, dropDown->GetSize().y * 3.0f);
    // Three field heights below the field's centre is the middle of the third row. That option is
    // index 2 for GetChosen, while the log counts from one and calls it material 3.
    ClickAt(option);
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_EQ(dropDown->GetChosen(), 2);
    EXPECT_EQ(log.Count("Lists: chose material 3"), 1) << log.Text();
}

TEST_F(ListsScreen, TheWheelScrollsTheListButNotOverTheMap) {
    MakeState();
    auto* items = ChildAs<UIScrollList>("ItemList");
    ASSERT_NE(items, nullptr);
    testsupport::LogCapture log;
    // Ticks the state before each frame, since the state writes the log line about the list coming
    // to rest. The 120 rounds give the scrolling time to end.
    const auto settle = [&] {
        for (int i = 0; i < 120; ++i) {
            m_State->Tick(kFrame);
            Frame();
        }
    };
    // The map is tried first, while the list is still at offset 0, so any movement would show at
    // once.
    PointAt(Child("MapArea")->GetCenter());
    m_mouse.OnMouseWheel(-1);
    settle();
    EXPECT_FLOAT_EQ(items->GetScrollOffset().y, 0.0f) << "the map takes the wheel over it";
    EXPECT_EQ(log.Count("Lists: list rests at row"), 0);

    PointAt(items->GetCenter());
    m_mouse.OnMouseWheel(-1);
    settle();
    EXPECT_GT(items->GetScrollOffset().y, 0.0f);
    // One notch of -1 moves the list on by one row. The count of exactly one also shows that the
    // resting place is reported once, not again in each later tick.
    EXPECT_EQ(log.Count("Lists: list rests at row 1"), 1) << log.Text();
}

// The map's view in a rectangle of the right half of the screen, on the real scroller.
class MapViewTest : public ListsScreen {
protected:
    // The base registers the picture with its size before SetArea makes the view read it. The view
    // is given the picture's size and the screen's size, both in pixels, and the area as fractions
    // of the screen.
    void SetUp() override {
        ListsScreen::SetUp();
        m_map =
            std::make_unique<wv1::MapView>(Art("picture"), math::Vec2(2048.0f, 1024.0f), math::Vec2(1366.0f, 768.0f));
        m_map->SetArea(kAreaPos, kAreaSize);
    }
    // Advances only the map's view; neither the UI manager nor the screen's state runs here.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_map->Update(kFrame);
    }
    const ui::TouchScroll& Scroller() const { return m_map->GetScroller(); }

    // On the 1366 x 768 screen this area runs from 0.5 to 0.75 across and from 0.25 to 0.75 down,
    // which makes 341.5 x 384 pixels.
    const math::Vec2 kAreaPos{0.5f, 0.25f};
    const math::Vec2 kAreaSize{0.25f, 0.5f};
    std::unique_ptr<wv1::MapView> m_map;
};

TEST_F(MapViewTest, StartsAtZoomOneOnThePicturesCentre) {
    // 2048 x 1024 pixels over a 341.5 x 384 pixel area.
    EXPECT_NEAR(m_map->GetContentSize().x, 2048.0f / 341.5f, 1e-3f);
    EXPECT_NEAR(m_map->GetContentSize().y, 1024.0f / 384.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Scroller().GetZoom(), 1.0f);
    // The position is the view's top left corner in content units, and at zoom 1 the view is one
    // unit wide and high. The content is about 5.997 x 2.667 units, so the centred corner is about
    // (2.498, 0.833).
    const math::Vec2 centre = (m_map->GetContentSize() - math::Vec2(1.0f, 1.0f)) * 0.5f;
    EXPECT_NEAR(Scroller().GetPosition().x, centre.x, 1e-5f);
    EXPECT_NEAR(Scroller().GetPosition().y, centre.y, 1e-5f);
}

// The showcase's screens are made at start-up: the large picture waits for the first layout.
TEST_F(MapViewTest, ThePictureIsReadWhenTheViewIsFirstLaidOut) {
    EXPECT_TRUE(m_map->HasPicture());
    // A second view is needed, because SetUp has already laid out the fixture's own.
    wv1::MapView later(Art("picture"), math::Vec2(2048.0f, 1024.0f), math::Vec2(1366.0f, 768.0f));
    EXPECT_FALSE(later.HasPicture());
    later.SetArea(kAreaPos, kAreaSize);
    EXPECT_TRUE(later.HasPicture());
}

TEST_F(MapViewTest, ADragInsideTheAreaMovesThePictureWithThePointer) {
    const math::Vec2 start = Scroller().GetPosition();
    const math::Vec2 inside = kAreaPos + kAreaSize * 0.5f;
    m_map->Press(inside);
    ASSERT_TRUE(m_map->IsHeld());
    Frames(1);
    // A tenth of the area to the left: the view moves a tenth of a content unit right.
    m_map->Move(inside, inside - math::Vec2(kAreaSize.x * 0.1f, 0.0f));
    EXPECT_NEAR(Scroller().GetPosition().x, start.x + 0.1f, 1e-4f);
    EXPECT_NEAR(Scroller().GetPosition().y, start.y, 1e-5f);
    m_map->Release(inside);
    EXPECT_FALSE(m_map->IsHeld());

    // A press outside the area grabs nothing; moves then leave the view alone.
    Frames(120);
    // Taken only after 120 frames, so that any glide left from the drag has ended; otherwise the
    // exact comparison below could fail without a new grab.
    const math::Vec2 resting = Scroller().GetPosition();
    const math::Vec2 outside = kAreaPos - math::Vec2(0.05f, 0.0f);
    m_map->Press(outside);
    EXPECT_FALSE(m_map->IsHeld());
    Frames(1);
    // The press was at x 0.45, left of the area, but this move ends at (0.55, 0.35), inside it. So
    // the place of the press decides whether the picture is held, not where the pointer goes
    // later.
    m_map->Move(outside, outside + math::Vec2(0.1f, 0.1f));
    EXPECT_EQ(Scroller().GetPosition().x, resting.x);
    EXPECT_EQ(Scroller().GetPosition().y, resting.y);
}

TEST_F(MapViewTest, TheWheelZoomsAboutThePointerInsideTheAreaOnly) {
    // The point lies at x 0.45, just left of the area, so the notch must leave the zoom at 1.
    m_map->Wheel(1, kAreaPos - math::Vec2(0.05f, 0.0f));
    Frames(30);
    EXPECT_FLOAT_EQ(Scroller().GetZoom(), 1.0f);

    const math::Vec2 point = kAreaPos + kAreaSize * 0.5f;  // the area's centre: fraction 0.5
    // The content under a point is the position plus the point's fraction of the area divided by
    // the zoom. At the start that is about 2.498 + 0.5 = 2.998 across; at zoom 2 the position
    // would have to be about 2.748, as 2.748 + 0.25 gives 2.998 again.
    const math::Vec2 underBefore = Scroller().GetPosition() + math::Vec2(0.5f, 0.5f) / Scroller().GetZoom();
    m_map->Wheel(1, point);
    // The zoom is read after 60 updates, which give it time to settle.
    Frames(60);
    EXPECT_GT(Scroller().GetZoom(), 1.0f);
    EXPECT_LE(Scroller().GetZoom(), wv1::MapView::kMaxZoom);
    const math::Vec2 underAfter = Scroller().GetPosition() + math::Vec2(0.5f, 0.5f) / Scroller().GetZoom();
    EXPECT_NEAR(underAfter.x, underBefore.x, 1e-3f);
    EXPECT_NEAR(underAfter.y, underBefore.y, 1e-3f);

    m_map->Wheel(-1, point);
    Frames(120);
    // The notch back is checked only by range: below 1.5 and not under the minimum, so the test
    // does not ask for a return to exactly 1.
    EXPECT_LT(Scroller().GetZoom(), 1.5f);
    EXPECT_GE(Scroller().GetZoom(), wv1::MapView::kMinZoom);
}

}  // namespace
