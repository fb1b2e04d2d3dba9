// Drop-downs in a panel of a real UI manager, clicked through the real mouse state: the
// options and the chosen one, opening and choosing with the manager's open drop-down, the
// list kept on screen, the button's size and corners, CoversCompletely and UseOrigText,
// the panel-file keys and the clone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/memory_file.h"
#include "engine/core/script/write_lua.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_drop_down.h"
#include "tests/engine/ui/controls/managed_control_test.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/table_writer.h"

namespace ui_drop_down_test {

using controltest::BoxOf;
using ui::UIDropDown;

// On the 1000 x 500 screen this is 0.04 x 0.04 of the screen, the button's size when it is not
// linked to the widget's height.
constexpr const char* kButton = "pics/drop.png";  // 40 x 20 pixels
constexpr const char* kList = "pics/list.png";
constexpr float kHeight = 0.1f;  // the drop-down's height, one row of the list

// The text a writer function wrote.
std::string Written(const std::function<void(script::WriteLua&)>& write) {
    // The writer works in memory and owns the buffer, so the text is copied out before the writer
    // goes away. The length comes from the file's size, so no ending zero is needed.
    script::WriteLua writer;
    writer.OpenMemory();
    write(writer);
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// What the drop-down looked like each time it raised "selected".
struct Selection {
    // Taken while the event runs, since checking after the click could not show whether the list
    // closed before or after the event.
    int32_t chosen;
    bool open;
    // Whether the manager still held this very drop-down as its open one, which is separate from
    // the widget's own open flag.
    bool stillOpenInManager;
};

// Loads drop-downs in panels of their own and notes each "selected" event. A later Load in the
// same test puts another full-screen panel into the manager, and the clicks that follow are meant
// for the newest one.
class DropDownTest : public controltest::ManagedControlTest {
protected:
    void SetUp() override {
        ManagedControlTest::SetUp();
        // The button's size is taken from its picture when LinkedSize is off, so the pictures are
        // registered before any panel is loaded.
        Gfx().AddPicture(kButton, 40, 20);
        Gfx().AddPicture(kList, 64, 64);
    }

    // A full-screen panel with the drop-down "Choice" at (0.2, y), 0.4 wide and one row
    // high, and the button "Below" where the list's third row opens, drawn above it.
    UIDropDown* Load(const std::string& keys, float y = 0.2f) {
        // Panels are told apart by name.
        const std::string name = "Form" + std::to_string(m_panelCount++);
        // The counter has already gone up here, so panel "Form0" comes from file "ui/form1.ui".
        // Both names differ from load to load.
        std::string table = "{ Type = \"panel\", Name = \"" + name + "\", Size = { 1, 1 }, Children = { ";
        table += "{ Type = \"dropdown\", Name = \"Choice\", Pos = { 0.2, " + std::to_string(y) +
                 " }, Size = { 0.4, 0.1 }, " + keys + " }, ";
        // The widget takes one row and the list starts below it, so the third row opens at y + 3 *
        // 0.1. For y = 0.2 that is 0.5. "Below" comes later among the children, so it is drawn
        // over the drop-down.
        table +=
            "{ Name = \"Below\", Pos = { 0.2, " + std::to_string(y + 3.0f * kHeight) + " }, Size = { 0.4, 0.1 } } } }";
        m_panel = LoadPanel("ui/form" + std::to_string(m_panelCount) + ".ui", table);
        EXPECT_NE(m_panel, nullptr);
        // The function returns a value, so a fatal assertion can't be used here. It returns null
        // and each test asserts on that.
        if (!m_panel) return nullptr;
        auto* dropDown = dynamic_cast<UIDropDown*>(m_panel->FindChild("Choice"));
        EXPECT_NE(dropDown, nullptr);
        // The handler is a static function, so the fixture travels along as its context pointer.
        if (dropDown) dropDown->SetEventHandler(ui::kEventSelected, {&DropDownTest::OnSelected, this});
        return dropDown;
    }
    UIDropDown* LoadColours(const std::string& extraKeys = "") {
        // Extra keys are added straight after the last one and have to begin with a comma.
        return Load(
            "Options = { \"Red\", \"Green\", \"Blue\" }, DropButton = \"pics/drop.png\", DropBG = "
            "\"pics/list.png\"" +
            extraKeys);
    }
    static math::Vec2 ButtonCentre(const UIDropDown& dropDown) {
        return dropDown.GetButtonPos() + dropDown.GetButtonSize() / 2.0f;
    }
    // Where option i's row lies once the list has been drawn.
    static math::Vec2 RowCentre(const UIDropDown& dropDown, int32_t i) {
        // x is the middle of the 0.4 wide widget. Down the screen, one row is the widget itself
        // and half a row leads to the option's middle. For y = 0.2 and no shift, option 2 is at
        // 0.2 + 3.5 * 0.1 = 0.55, inside "Below". The list's shift is taken off both.
        const math::Vec2 offset = dropDown.GetListOffset();
        const math::Vec2 pos = dropDown.GetPos();
        return {pos.x + 0.2f - offset.x, pos.y + (static_cast<float>(i) + 1.5f) * kHeight - offset.y};
    }
    void OpenAndDraw(UIDropDown& dropDown) {
        ClickAt(ButtonCentre(dropDown));
        // A failed assertion here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(dropDown.IsOpen());
        // The shift that keeps the list on screen is known only after a draw, and RowCentre needs
        // it, so a row is clicked only after this.
        DrawPanels();
    }

    static bool OnSelected(void* self, int32_t, ui::UIWidget* widget) {
        auto* test = static_cast<DropDownTest*>(self);
        auto* dropDown = static_cast<UIDropDown*>(widget);
        test->m_selections.push_back(
            {dropDown->GetChosen(), dropDown->IsOpen(), test->Manager().GetOpenDropDown() == widget});
        return true;
    }

    // The panel loaded last; a new Load replaces the pointer, while the earlier panel stays in the
    // manager.
    ui::UIWidget* m_panel = nullptr;
    int32_t m_panelCount = 0;
    std::vector<Selection> m_selections;
};

TEST_F(DropDownTest, StringOptionsAreLoadedAndTheFirstBecomesTheChosenText) {
    // Only strings become options. The number, the table and the flag are left out without leaving
    // gaps, so "Green" is option 1 although it stands third in the table.
    UIDropDown* dropDown = Load("Text = \"Pick\", Options = { \"Red\", 7, \"Green\", { 1 }, true, \"Blue\" }");
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->GetKind(), ui::kKindDropDown);
    ASSERT_EQ(dropDown->GetOptionCount(), 3u);
    EXPECT_EQ(dropDown->GetOption(1).GetSource(), u"Green");
    EXPECT_EQ(dropDown->GetOption(2).GetSource(), u"Blue");
    // Loading options chooses the first one, and its text takes the place of the "Pick" given in
    // the file.
    EXPECT_EQ(dropDown->GetChosen(), 0);
    EXPECT_EQ(dropDown->GetText(), "Red");

    EXPECT_TRUE(dropDown->AddOption("Cyan"));
    EXPECT_EQ(dropDown->GetOptionCount(), 4u);
    EXPECT_EQ(dropDown->GetChosen(), 0);
    EXPECT_EQ(dropDown->GetText(), "Red");

    UIDropDown* empty = Load("Text = \"Pick\"");
    ASSERT_NE(empty, nullptr);
    // Without options the choice is -1 and the widget keeps its own text. The first option added
    // later is chosen at once, while one added to a filled list changes neither choice nor text.
    EXPECT_EQ(empty->GetChosen(), -1);
    EXPECT_EQ(empty->GetText(), "Pick");
    empty->AddOption("Only");
    EXPECT_EQ(empty->GetChosen(), 0);
    EXPECT_EQ(empty->GetText(), "Only");
}

TEST_F(DropDownTest, AClickOnAnOptionClosesTheListBeforeSelectedFires) {
    UIDropDown* dropDown = LoadColours();
    ASSERT_NE(dropDown, nullptr);
    // Both events are watched, so a press that slipped through to "Below" would be noticed even if
    // its release did not.
    m_events.Listen(m_panel->FindChild("Below"), {ui::kEventLmbClick, ui::kEventLmbRelease});
    OpenAndDraw(*dropDown);
    EXPECT_EQ(Manager().GetOpenDropDown(), dropDown);
    EXPECT_TRUE(m_selections.empty());

    // Row 2 lies over "Below", which is drawn above the drop-down: the open list comes first.
    ClickAt(RowCentre(*dropDown, 2));
    ASSERT_EQ(m_selections.size(), 1u);
    EXPECT_EQ(m_selections[0].chosen, 2);
    // By the time the handler runs, the list is closed and the manager has let go of it, so a
    // handler may open another drop-down or change the panel without meeting the old list.
    EXPECT_FALSE(m_selections[0].open);
    EXPECT_FALSE(m_selections[0].stillOpenInManager);
    EXPECT_EQ(dropDown->GetText(), "Blue");
    EXPECT_EQ(Manager().GetOpenDropDown(), nullptr);
    EXPECT_TRUE(m_events.Events().empty());

    // Closed, the list's place belongs to the widgets there again.
    ClickAt(RowCentre(*dropDown, 2));
    // The same point, (0.4, 0.55), now reaches the button that lies there, and no second choice is
    // made.
    EXPECT_TRUE(m_events.Saw("Below:lmb_release"));
    EXPECT_EQ(m_selections.size(), 1u);
}

TEST_F(DropDownTest, ClosingThroughTheButtonLeavesItTheManagersOpenDropDown) {
    UIDropDown* dropDown = LoadColours();
    ASSERT_NE(dropDown, nullptr);
    m_events.Listen(m_panel->FindChild("Below"), {ui::kEventLmbRelease});
    OpenAndDraw(*dropDown);
    ClickAt(ButtonCentre(*dropDown));
    EXPECT_FALSE(dropDown->IsOpen());
    // Only a choice makes the manager let go. After closing through the button, the widget's own
    // flag is false while the manager still holds it, so the two must not be taken as the same
    // state.
    EXPECT_EQ(Manager().GetOpenDropDown(), dropDown);
    EXPECT_TRUE(m_selections.empty());
    // It only keeps the points over itself.
    ClickAt(RowCentre(*dropDown, 2));
    // Being held by the manager does not make a closed drop-down swallow clicks where its list
    // used to be.
    EXPECT_TRUE(m_events.Saw("Below:lmb_release"));
    EXPECT_EQ(dropDown->GetChosen(), 0);
}

TEST_F(DropDownTest, ChooseOutsideTheOptionsKeepsTheTextButStillClosesAndFires) {
    UIDropDown* dropDown = LoadColours();
    ASSERT_NE(dropDown, nullptr);
    // Option 1 is chosen first so that a text kept from before can be told from one set back to
    // the first option, "Red".
    dropDown->Choose(1);
    ASSERT_EQ(dropDown->GetText(), "Green");
    // One past the end, one below the start and one far outside.
    for (int32_t index : {3, -1, 99}) {
        // The choice made above and the earlier rounds have left entries, and each round expects
        // just one.
        m_selections.clear();
        OpenAndDraw(*dropDown);
        dropDown->Choose(index);
        // The index is stored as it was given, so code that uses GetChosen to look up an option
        // has to check the range first.
        EXPECT_EQ(dropDown->GetChosen(), index);
        EXPECT_EQ(dropDown->GetText(), "Green") << index;
        EXPECT_FALSE(dropDown->IsOpen()) << index;
        EXPECT_EQ(Manager().GetOpenDropDown(), nullptr) << index;
        ASSERT_EQ(m_selections.size(), 1u) << index;
        EXPECT_FALSE(m_selections[0].open);
        EXPECT_FALSE(m_selections[0].stillOpenInManager);
        // A new draw shows that the closed list has also gone from the screen.
        DrawPanels();
        EXPECT_TRUE(DrawsOf(kList).empty()) << index;
    }
}

TEST_F(DropDownTest, TheListIsShiftedUpToStayOnScreenButNeverAboveItsTop) {
    struct Case {
        float y;
        int32_t options;
        float shift;  // how far the list is drawn up
    };
    // The list ends at y + 0.1 + options * 0.1. What passes 1 is the shift, but never more than y.
    // For y = 0.85 and 3 options, 1.25 - 1 = 0.25. For y = 0.3 and 12 options the overflow is 1.6
    // - 1 = 0.6, held to 0.3, so the list starts at 0.1 and still runs past the bottom.
    const Case cases[] = {
        {0.2f, 3, 0.0f},    // fits below
        {0.6f, 3, 0.0f},    // ends exactly at the bottom
        {0.7f, 3, 0.1f},    // overflows by a row
        {0.85f, 3, 0.25f},  // overflows by two and a half rows
        {0.3f, 12, 0.3f},   // taller than the room above: the top stops at 0
    };
    for (const Case& c : cases) {
        // The comma after the last option is allowed in a Lua table.
        std::string options = "Options = { ";
        for (int32_t i = 0; i < c.options; ++i) options += "\"Option" + std::to_string(i) + "\", ";
        UIDropDown* dropDown = Load(options + "}, DropButton = \"pics/drop.png\", DropBG = \"pics/list.png\"", c.y);
        ASSERT_NE(dropDown, nullptr);
        OpenAndDraw(*dropDown);
        EXPECT_NEAR(dropDown->GetListOffset().y, c.shift, 1e-5f) << c.y;
        EXPECT_FLOAT_EQ(dropDown->GetListOffset().x, 0.0f);

        // The background covers the rows below where the widget's row would be.
        const auto list = DrawsOf(kList);
        ASSERT_EQ(list.size(), 1u) << c.y;
        const controltest::Box box = BoxOf(*list[0]);
        // Boxes are in pixels and places are fractions of the screen. For y = 0.7 the top is (0.8
        // - 0.1) * 500 = 350.
        EXPECT_NEAR(box.top, (c.y + kHeight - c.shift) * spritetest::kScreenHeight, 0.5f) << c.y;
        // The background covers every option, even those below the screen's edge: 12 rows are 600
        // pixels on a screen 500 high.
        EXPECT_NEAR(box.bottom - box.top, static_cast<float>(c.options) * kHeight * spritetest::kScreenHeight, 0.5f);
        EXPECT_NEAR(box.left, 200.0f, 0.5f);
        // The option's own area has to move with the background, or the texts would stand beside
        // their rows.
        EXPECT_NEAR(dropDown->GetOption(0).GetAreaPosition().y, c.y + kHeight - c.shift, 1e-5f);

        // The hit area starts the shift above the widget's top and never above the screen's.
        const float top = c.y - c.shift;
        // The small allowance is for rounding, since y - shift may come out just under 0.
        EXPECT_GE(top, -1e-6f);
        EXPECT_TRUE(dropDown->HitTest({0.3f, top + 0.001f})) << c.y;
        // When the top is at the screen's edge there is no point above it to test.
        if (top > 0.01f) {
            EXPECT_FALSE(dropDown->HitTest({0.3f, top - 0.005f})) << c.y;
        }

        // The lowest row on screen is chosen where it was drawn.
        int32_t row = c.options - 1;
        while (RowCentre(*dropDown, row).y > 1.0f) --row;
        // Rows whose middle is below the screen can't be clicked. With 12 options shifted by 0.3,
        // row i is centred at (i + 1.5) * 0.1, so the search passes 11, 10 and 9 and stops at row
        // 8, at 0.95.
        ClickAt(RowCentre(*dropDown, row));
        EXPECT_EQ(dropDown->GetChosen(), row) << c.y;
        // The next case loads a new panel, and this one must not stay behind to be drawn or
        // clicked with it.
        Manager().RemovePanel(m_panel, true);
    }
}

TEST_F(DropDownTest, LinkedSizeMakesTheButtonASquareOfTheHeightWithTheWidgetsCorners) {
    // The corners differ from the whole picture's 0 and 1, so it shows whether the sprites took
    // them over.
    const std::string corners = ", UV1 = { 0.25, 0 }, UV2 = { 0.75, 1 }";
    UIDropDown* linked = LoadColours(corners);
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->IsLinkedSize());
    // Width and height are equal as fractions of the screen, which makes 100 x 50 pixels here.
    EXPECT_NEAR(linked->GetButtonSize().x, kHeight, 1e-6f);
    EXPECT_NEAR(linked->GetButtonSize().y, kHeight, 1e-6f);
    // The right edge is 0.2 + 0.4 = 0.6, less the button's width of 0.1.
    EXPECT_NEAR(linked->GetButtonPos().x, 0.5f, 1e-6f);  // at the right edge
    EXPECT_NEAR(linked->GetButtonPos().y, 0.2f, 1e-6f);
    for (int32_t sprite : {UIDropDown::kButtonSprite, UIDropDown::kListSprite}) {
        EXPECT_FLOAT_EQ(linked->GetSprite(sprite).GetUV1().x, 0.25f) << sprite;
        EXPECT_FLOAT_EQ(linked->GetSprite(sprite).GetUV2().x, 0.75f) << sprite;
    }

    UIDropDown* natural = LoadColours(corners + ", LinkedSize = false");
    ASSERT_NE(natural, nullptr);
    EXPECT_NEAR(natural->GetButtonSize().x, 0.04f, 1e-6f);  // 40 x 20 pixels
    EXPECT_NEAR(natural->GetButtonSize().y, 0.04f, 1e-6f);
    // The natural button also stands at the right edge: 0.6 - 0.04 = 0.56.
    EXPECT_NEAR(natural->GetButtonPos().x, 0.56f, 1e-6f);
    for (int32_t sprite : {UIDropDown::kButtonSprite, UIDropDown::kListSprite}) {
        // With LinkedSize off both sprites show the whole picture, although the widget was given
        // other corners.
        EXPECT_FLOAT_EQ(natural->GetSprite(sprite).GetUV1().x, 0.0f) << sprite;
        EXPECT_FLOAT_EQ(natural->GetSprite(sprite).GetUV2().x, 1.0f) << sprite;
    }
    // The button is drawn where it is, at its size.
    DrawPanels();
    // The linked drop-down's panel is still loaded and draws the same picture. The last draw
    // belongs to the newest panel, so back() picks the natural button.
    const auto button = DrawsOf(kButton);
    ASSERT_FALSE(button.empty());
    const controltest::Box box = BoxOf(*button.back());
    EXPECT_NEAR(box.left, 560.0f, 0.5f);
    EXPECT_NEAR(box.right - box.left, 40.0f, 0.5f);

    // Without a button image the whole widget is the button.
    UIDropDown* plain = Load("Options = { \"Red\", \"Green\" }");
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(plain->GetButtonPos().x, 0.2f, 1e-6f);
    EXPECT_NEAR(plain->GetButtonSize().x, 0.4f, 1e-6f);
    // This is near the left end, where a button at the right edge would not be hit.
    ClickAt({0.25f, 0.25f});
    EXPECT_TRUE(plain->IsOpen());
}

TEST_F(DropDownTest, CoversCompletelyShowsNoTextAndOpensAcrossItsWidth) {
    UIDropDown* covered = LoadColours(", CoversCompletely = true");
    ASSERT_NE(covered, nullptr);
    // The first option is chosen as usual, but its text is not shown; text set by hand and later
    // choices don't appear either.
    EXPECT_EQ(covered->GetText(), "");
    covered->SetText("typed");
    EXPECT_EQ(covered->GetText(), "");
    ClickAt({0.3f, 0.25f});  // left of the button
    ASSERT_TRUE(covered->IsOpen());
    // The list has to be drawn before RowCentre can tell where its rows are.
    DrawPanels();
    ClickAt(RowCentre(*covered, 1));
    EXPECT_EQ(covered->GetChosen(), 1);
    EXPECT_EQ(covered->GetText(), "");

    // Without it, only the button opens the list.
    UIDropDown* plain = LoadColours();
    ASSERT_NE(plain, nullptr);
    // The same point as before, 0.3 across, lies left of the button, which starts at 0.5, so here
    // it opens nothing.
    ClickAt({0.3f, 0.25f});
    EXPECT_FALSE(plain->IsOpen());
    EXPECT_EQ(plain->GetText(), "Red");
}

// Adds a small language table, so an option's source text and its translation differ.
class DropDownLocalised : public DropDownTest {
protected:
    void SetUp() override {
        DropDownTest::SetUp();
        bcolpack::TableWriter table;
        table.AddRecord(u"COLOUR_RED", u"Red");
        table.AddRecord(u"COLOUR_BLUE", u"Blue");
        // The table goes through a real file, because the string manager loads it by path.
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(m_tables.Write("english.bin", table.GetBytes())));
    }
    void TearDown() override {
        // The string manager is shared by the whole program, so these entries would otherwise
        // reach later tests.
        lang::StrMan::Instance().Clear();
        DropDownTest::TearDown();
    }

    testsupport::TempDir m_tables;
};

TEST_F(DropDownLocalised, UseOrigTextShowsTheOptionsSourceText) {
    const std::string options = "Options = { \"COLOUR_RED\", \"COLOUR_BLUE\" }";
    UIDropDown* translated = Load(options);
    ASSERT_NE(translated, nullptr);
    // An option keeps its source text and gives the translation through GetText; UseOrigText
    // decides which of the two the widget shows.
    EXPECT_EQ(translated->GetOption(0).GetText(), u"Red");
    EXPECT_EQ(translated->GetText(), "Red");
    translated->Choose(1);
    EXPECT_EQ(translated->GetText(), "Blue");

    UIDropDown* original = Load(options + ", UseOrigText = true");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->GetText(), "COLOUR_RED");
    // The switch has to hold for later choices too, not only for the first option chosen while
    // loading.
    original->Choose(1);
    EXPECT_EQ(original->GetText(), "COLOUR_BLUE");
}

TEST_F(DropDownTest, ItsKeysSurviveASave) {
    // The quotes and the line break need escaping when written, and every switch is set against
    // its default so that a lost key can't pass unnoticed.
    UIDropDown* dropDown = Load(
        "Options = { \"Plain\", \"Say \\\"hi\\\"\", \"Two\\nlines\" }, DropButton = \"pics/drop.png\","
        " DropBG = \"pics/list.png\", CoversCompletely = true, LinkedSize = false, UseOrigText = true");
    ASSERT_NE(dropDown, nullptr);
    const std::string saved = Written([&](script::WriteLua& writer) {
        writer.BeginTable("Panel");
        dropDown->Save(writer);
        writer.EndTable(false);
    });
    // Switches are written as 0 or 1. The text is printed on failure, so the odd line can be found
    // at once.
    for (const char* line : {"DropButton = \"pics/drop.png\"", "DropBG = \"pics/list.png\"", "CoversCompletely = 1",
                             "LinkedSize = 0", "UseOrigText = 1", "\"Plain\","})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;

    // The options are a table with braces of their own, so the outermost pair is found by
    // searching from both ends. What lies between is handed to Load as keys.
    const size_t open = saved.find('{');
    const size_t close = saved.rfind('}');
    ASSERT_NE(open, std::string::npos);
    UIDropDown* again = Load(saved.substr(open + 1, close - open - 1));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetOptionCount(), 3u);
    // The escapes have to come back as the characters they stand for, and not grow with each save.
    EXPECT_EQ(again->GetOption(1).GetSource(), u"Say \"hi\"");
    EXPECT_EQ(again->GetOption(2).GetSource(), u"Two\nlines");
    EXPECT_TRUE(again->IsCoversCompletely());
    EXPECT_FALSE(again->IsLinkedSize());
    EXPECT_TRUE(again->IsUseOrigText());
    EXPECT_EQ(again->GetSprite(UIDropDown::kButtonSprite).GetImageName(), kButton);
    EXPECT_EQ(again->GetSprite(UIDropDown::kListSprite).GetImageName(), kList);

    // Without images neither image key is written; the options table always is.
    UIDropDown* bare = Load("");
    ASSERT_NE(bare, nullptr);
    // SaveCustom is called directly, so the text holds only this class's part. Searching for
    // "Drop" covers both image keys at once.
    const std::string bareText = Written([&](script::WriteLua& writer) { bare->SaveCustom(writer); });
    EXPECT_EQ(bareText.find("Drop"), std::string::npos) << bareText;
    // Switches are written even when they hold their default.
    EXPECT_NE(bareText.find("LinkedSize = 1"), std::string::npos) << bareText;
    EXPECT_NE(bareText.find("Options"), std::string::npos) << bareText;
}

TEST_F(DropDownTest, TheCloneHasTheOptionsChoiceButtonAndSwitches) {
    UIDropDown* dropDown = LoadColours(", UseOrigText = true, LinkedSize = false");
    ASSERT_NE(dropDown, nullptr);
    // Option 2 is not the one chosen by loading, so a clone that only repeated the loading step
    // would show "Red".
    dropDown->Choose(2);
    // The caller owns the clone, and the smart pointer frees it even when a check ends the test
    // early.
    std::unique_ptr<ui::UIWidget> clone(dropDown->Clone());
    auto* copy = dynamic_cast<UIDropDown*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindDropDown);
    // Looking for the prefix from position 0 gives 0 only when the name begins with it.
    EXPECT_EQ(copy->GetName().rfind("Clone_", 0), 0u) << copy->GetName();
    ASSERT_EQ(copy->GetOptionCount(), 3u);
    EXPECT_EQ(copy->GetOption(0).GetSource(), u"Red");
    EXPECT_EQ(copy->GetChosen(), 2);
    EXPECT_EQ(copy->GetText(), "Blue");
    EXPECT_TRUE(copy->IsUseOrigText());
    EXPECT_FALSE(copy->IsLinkedSize());
    EXPECT_FALSE(copy->IsCoversCompletely());
    // The button's place and size are held apart from the sprite, so they are compared as well as
    // its image.
    EXPECT_NEAR(copy->GetButtonPos().x, dropDown->GetButtonPos().x, 1e-6f);
    EXPECT_NEAR(copy->GetButtonSize().x, dropDown->GetButtonSize().x, 1e-6f);
    EXPECT_EQ(copy->GetSprite(UIDropDown::kButtonSprite).GetImageName(), kButton);
}

TEST_F(DropDownTest, WithoutOptionsItOpensAndClosesButDrawsNoList) {
    UIDropDown* dropDown = Load("DropButton = \"pics/drop.png\", DropBG = \"pics/list.png\"");
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(dropDown->HasVisual());
    OpenAndDraw(*dropDown);
    // The list is open and has a background image, but with no rows there is nothing to draw it
    // behind.
    EXPECT_TRUE(DrawsOf(kList).empty());
    // The first option's row would cover 0.3 to 0.4 down the screen, so this point would be hit if
    // there were one.
    EXPECT_FALSE(dropDown->HitTest({0.3f, 0.35f}));  // nothing below the widget
    ClickAt(ButtonCentre(*dropDown));
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_TRUE(m_selections.empty());

    UIDropDown* noBackground = Load("");
    ASSERT_NE(noBackground, nullptr);
    // With neither image set, the drop-down reports nothing of its own to draw.
    EXPECT_FALSE(noBackground->HasVisual());
}

TEST_F(DropDownTest, InAPanelFittedToTheScreenTheButtonKeepsItsPlaceOnTheWidget) {
    // Designed for 1000 x 1000 pixels: on this 1000 x 500 screen the design is drawn at half
    // its size in a column from x = 0.25 to 0.75, so places and widths across halve.
    ui::UIWidget* panel = LoadPanel("ui/design.ui", R"({ Type = "panel", Name = "Design", Size = { 1, 1 }, Children = {
        { Type = "dropdown", Name = "Choice", Pos = { 0.2, 0.2 }, Size = { 0.4, 0.1 },
          Options = { "Red", "Green" }, DropButton = "pics/drop.png" } } })",
                                    "{ AssetWidth = 1000, AssetHeight = 1000 }");
    ASSERT_NE(panel, nullptr);
    auto* dropDown = dynamic_cast<UIDropDown*>(panel->FindChild("Choice"));
    ASSERT_NE(dropDown, nullptr);
    // Across the screen a place becomes 0.25 + 0.2 * 0.5 = 0.35 and the width 0.4 * 0.5 = 0.2.
    // Places and sizes down the screen stay as designed.
    ASSERT_NEAR(dropDown->GetPos().x, 0.35f, 1e-6f);
    ASSERT_NEAR(dropDown->GetSize().x, 0.2f, 1e-6f);
    // A whole frame runs first, so the button's place is checked after the manager has done its
    // work and not just after loading.
    Frame();
    // Still the design's square at the widget's right edge: 50 x 50 pixels.
    EXPECT_NEAR(dropDown->GetButtonSize().x, 0.05f, 1e-6f);
    EXPECT_NEAR(dropDown->GetButtonSize().y, 0.1f, 1e-6f);
    // The widget ends at 0.35 + 0.2 = 0.55, less the button's width of 0.05.
    EXPECT_NEAR(dropDown->GetButtonPos().x, 0.5f, 1e-6f);
    EXPECT_NEAR(dropDown->GetButtonPos().y, 0.2f, 1e-6f);
    ClickAt(ButtonCentre(*dropDown));
    EXPECT_TRUE(dropDown->IsOpen());
}

TEST_F(DropDownTest, MovingTheWidgetTakesTheButtonAlong) {
    UIDropDown* dropDown = LoadColours();
    ASSERT_NE(dropDown, nullptr);
    dropDown->SetPos({0.1f, 0.5f});
    // The button keeps to the right edge: 0.1 + 0.4 - 0.1 = 0.4.
    EXPECT_NEAR(dropDown->GetButtonPos().x, 0.4f, 1e-6f);
    EXPECT_NEAR(dropDown->GetButtonPos().y, 0.5f, 1e-6f);
    // The click shows that the area that takes the mouse has moved too, and not only the reported
    // place.
    ClickAt(ButtonCentre(*dropDown));
    EXPECT_TRUE(dropDown->IsOpen());
}

// Each key of the drop-down's own through SaveCustom, a reload of the written text and a
// clone.
TEST_F(DropDownTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Each switch is given the opposite of its default, so a key that was not written or not
    // copied would show. The widgets are loaded as panels, through the manager like the others
    // here.
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"DropButton", std::string("\"") + kButton + "\""}, {"DropBG", std::string("\"") + kList + "\""},
         {"CoversCompletely", "true"}, {"LinkedSize", "false"}, {"UseOrigText", "true"},
         {"Options", "{ \"one\", \"two\" }"}},
        fieldtest::InOwnPanels("dropdown",
                               [this](const std::string& file, const std::string& text) { return LoadPanel(file, text); }));
}

}  // namespace ui_drop_down_test
