// Widgets from panel-file tables: keys and defaults, flips, names, tags, children, and the
// Lua text they save back.

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using widgettest::WidgetTest;

using WidgetLoad = WidgetTest;

// Loads widgets from Lua tables and checks them through their getters, the captured log, the
// host's record and the text they save. A fault in a table does not stop the load: a value of the
// wrong type leaves the default in place, and a child that cannot be built is left out. Pictures
// are added to Gfx() before the load that takes its size from them, and a log capture is opened
// before the load it watches. Generated names come from a running count, so they are compared with
// each other and not with fixed numbers.
TEST_F(WidgetLoad, MissingKeysTakeTheirDefaults) {
    auto widget = LoadWidget("{ Name = \"plain\" }");
    EXPECT_EQ(widget->GetName(), "plain");
    EXPECT_FLOAT_EQ(widget->GetPos().x, 0.0f);
    EXPECT_FLOAT_EQ(widget->GetSize().x, 0.3f);  // no size and no image
    EXPECT_FLOAT_EQ(widget->GetSize().y, 0.3f);
    EXPECT_FLOAT_EQ(widget->GetUV2().x, 1.0f);
    EXPECT_EQ(widget->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(widget->GetTextBlock().GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(widget->IsActive());
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_TRUE(widget->IsPlaySoundEvent());
    EXPECT_FALSE(widget->IsFloating());
    EXPECT_FALSE(widget->IsBlockAll());
    EXPECT_FALSE(widget->UsesMask());
    EXPECT_EQ(widget->GetSnapH(), ui::UIWidget::kSnapNone);
    // The default is -1 rather than 0, and a widget that still has it saves no StateFadeTime line.
    EXPECT_FLOAT_EQ(widget->GetStateFadeTime(), -1.0f);
    EXPECT_FLOAT_EQ(widget->GetTextBlock().GetBorder().x, 0.005f);
    EXPECT_TRUE(widget->GetTextBlock().IsLocalize());
    EXPECT_EQ(widget->GetTextBlock().GetMaxInput(), 256);
    EXPECT_EQ(widget->GetKind(), ui::kKindWidget);
}

TEST_F(WidgetLoad, StateZeroImageGivesTheSizeWhenNoneIsGiven) {
    Gfx().AddPicture("pics/button.png", 200, 100);
    auto widget = LoadWidget("{ Name = \"b\", MouseOff = \"pics/button.png\" }");
    // Px and Py turn the picture's 200 x 100 pixels into screen units, each for its own axis.
    EXPECT_FLOAT_EQ(widget->GetSize().x, Px(200));
    EXPECT_FLOAT_EQ(widget->GetSize().y, Py(100));
    EXPECT_TRUE(widget->HasStateImage(0));
}

TEST_F(WidgetLoad, NegativeSizeFlipsAndSavesBackAsWritten) {
    struct Case {
        // The position and size below are those of the loaded widget, always with a positive size;
        // savedPos and savedSize are the lines as the file had them.
        const char* table;
        math::Vec2 pos, size;
        bool flipH, flipV;
        const char* savedPos;
        const char* savedSize;
    };
    const Case cases[] = {
        {"{ Name = \"h\", Pos = { 0.5, 0 }, Size = { -0.2, 0.1 } }", {0.3f, 0.0f}, {0.2f, 0.1f}, true, false,
         "Pos = { 0.500000, 0.000000 }", "Size = { -0.200000, 0.100000 }"},
        {"{ Name = \"v\", Pos = { 0, 0.5 }, Size = { 0.1, -0.2 } }", {0.0f, 0.3f}, {0.1f, 0.2f}, false, true,
         "Pos = { 0.000000, 0.500000 }", "Size = { 0.100000, -0.200000 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto widget = LoadWidget(c.table);
        EXPECT_NEAR(widget->GetPos().x, c.pos.x, 1e-6);
        EXPECT_NEAR(widget->GetPos().y, c.pos.y, 1e-6);
        EXPECT_NEAR(widget->GetSize().x, c.size.x, 1e-6);
        EXPECT_NEAR(widget->GetSize().y, c.size.y, 1e-6);
        EXPECT_EQ(widget->IsFlipH(), c.flipH);
        EXPECT_EQ(widget->IsFlipV(), c.flipV);
        std::string text = SaveText(*widget);
        // Looks for the two lines only, so the rest of the saved text is free to change without
        // breaking this test.
        EXPECT_NE(text.find(c.savedPos), std::string::npos) << text;
        EXPECT_NE(text.find(c.savedSize), std::string::npos) << text;
    }
}

TEST_F(WidgetLoad, UnnamedTablesCountAcrossPanels) {
    auto first = LoadWidget("{ Size = { 0.1, 0.1 } }");
    auto second = LoadWidget("{ Children = { { Size = { 0.1, 0.1 } } } }");
    // The start value -1 cannot come from a generated name, and the asserts stop the test if a
    // name has another form.
    int a = -1, b = -1, c = -1;
    ASSERT_EQ(sscanf(first->GetName().c_str(), "Noname_widget%d", &a), 1);
    ASSERT_EQ(sscanf(second->GetName().c_str(), "Noname_widget%d", &b), 1);
    // Must hold before the first child is taken from the list below.
    ASSERT_EQ(second->GetChildCount(), 1u);
    ASSERT_EQ(sscanf(second->GetChildList().begin()->value->GetName().c_str(), "Noname_widget%d", &c), 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);  // the parent takes its name before its children are built
}

TEST_F(WidgetLoad, FlagRulesOfActiveVisibleAndClickThrough) {
    // The keys are put behind a fixed name. Each row lists all four flags, so a key that also
    // changes a flag it should leave alone is caught.
    struct Case {
        const char* keys;
        bool active, visible, blockAll, clickThrough;
    };
    // Active and Visible are on for 1 only, so 2 and 3 turn them off. In the last row ClickThru
    // clears the BlockAll set beside it.
    const Case cases[] = {
        {"Active = 2", false, true, false, false},
        {"Active = 1, Visible = 0", true, false, false, false},
        {"Visible = 3", true, false, false, false},
        {"BlockAll = true", true, true, true, false},
        {"BlockAll = true, ClickThru = true", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto widget = LoadWidget(std::string("{ Name = \"w\", ") + c.keys + " }");
        EXPECT_EQ(widget->IsActive(), c.active);
        EXPECT_EQ(widget->IsVisible(), c.visible);
        EXPECT_EQ(widget->IsBlockAll(), c.blockAll);
        EXPECT_EQ(widget->IsClickThrough(), c.clickThrough);
    }
}

TEST_F(WidgetLoad, RepeatedTagIsLoggedOnceAndSkipped) {
    testsupport::LogCapture log;
    auto widget = LoadWidget("{ Name = \"t\", Tags = \"a, b[x], a\" }");
    // Starts as something no tag holds, so the empty result below proves that GetTag wrote it.
    std::string value = "?";
    // Tag names are found without regard to case: the file has "a".
    EXPECT_TRUE(widget->GetTag("A", &value));
    EXPECT_EQ(value, "");
    // The file has a space before "b", so the spaces around the commas are not part of a name.
    EXPECT_TRUE(widget->GetTag("b", &value));
    EXPECT_EQ(value, "x");
    EXPECT_EQ(log.Count("More than one instance of tag 'a' in Widget: t"), 1);
    // The list is written back without the spaces and the repeated tag, and a tag with no value
    // gets no brackets.
    EXPECT_NE(SaveText(*widget).find("Tags = \"a,b[x]\""), std::string::npos);
}

TEST_F(WidgetLoad, FindByTagMatchesValueWithoutCase) {
    auto root = LoadWidget(
        "{ Name = \"root\", Children = {"
        " { Name = \"one\", Tags = \"kind[Gold]\" },"
        " { Name = \"two\", Tags = \"kind[silver]\", Children = { { Name = \"deep\", Tags = \"kind[gold]\" } } } } }");
    std::vector<ui::UIWidget*> found;
    // The last argument makes the search go below the direct children, which is how "deep" is
    // reached. The value is compared without case: "Gold" and "gold" both match "GOLD".
    root->FindByTag(found, "kind", "GOLD", true);
    ASSERT_EQ(found.size(), 2u);
    // Results come in tree order, so "one" stands before the child of "two".
    EXPECT_EQ(found[0]->GetName(), "one");
    EXPECT_EQ(found[1]->GetName(), "deep");
    // Emptied so that the next count covers the second search alone.
    found.clear();
    // A null value matches any value of the tag, so "one" and "two" both count. "deep" is left
    // out, since this search stays with the direct children.
    root->FindByTag(found, "kind", nullptr, false);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(WidgetLoad, UnknownKeySetsTheFiveUnnamedEvents) {
    auto widget = LoadWidget("{ Name = \"u\", unknown = \"Go()\", lmb_click = \"Click()\" }");
    // These are the ids that the single key "unknown" fills, all with the same script.
    for (int32_t id : {16, 17, 19, 33, 34}) EXPECT_EQ(widget->GetEventScript(id), "Go()") << id;
    EXPECT_EQ(widget->GetEventScript(ui::kEventLmbClick), "Click()");
    // A named event outside that list is not touched, and an event with no script reads as an
    // empty string.
    EXPECT_EQ(widget->GetEventScript(ui::kEventLmbRelease), "");
}

TEST_F(WidgetLoad, WrongTypesAndStrangeKeysLoadWithDefaultsAndALogLine) {
    testsupport::LogCapture log;
    // Mixes wrong types, a colour with only two numbers and a key that is not common. One load has
    // to get through all of them.
    auto widget = LoadWidget(
        "{ Name = \"bad\", Pos = \"left\", Size = 7, Active = \"no\", Color = { 1, 0 }, Text = {},"
        " Children = 5, Tags = 12, Wobble = 3 }");
    EXPECT_FLOAT_EQ(widget->GetPos().x, 0.0f);
    EXPECT_FLOAT_EQ(widget->GetSize().x, 0.3f);
    EXPECT_TRUE(widget->IsActive());
    // Two numbers do not make a colour, so it stays opaque white rather than taking the two it was
    // given.
    EXPECT_EQ(widget->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(widget->GetChildCount(), 0u);
    EXPECT_TRUE(log.Contains("Key 'Pos' of the wrong type in Widget: bad"));
    EXPECT_TRUE(log.Contains("Key 'Active' of the wrong type in Widget: bad"));
    EXPECT_TRUE(log.Contains("Key 'Children' of the wrong type in Widget: bad"));
    EXPECT_TRUE(log.Contains("Key 'Wobble' is not a common widget key in Widget: bad"));
}

TEST_F(WidgetLoad, ChildThatCannotBeBuiltIsLoggedAndSkipped) {
    testsupport::LogCapture log;
    // Two of the four entries cannot become children: the string is not a table, and "A" clashes
    // with "a" because names ignore case.
    auto root = LoadWidget(
        "{ Name = \"root\", Children = { { Name = \"a\" }, \"not a table\", { Name = \"A\" }, { Name = \"c\" } } }");
    std::vector<ui::UIWidget*> children;
    root->GetChildren(children, false);
    // Stops the test here if the count is wrong, as the two lines below index into the list.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetName(), "a");
    EXPECT_EQ(children[1]->GetName(), "c");
    EXPECT_EQ(children[1]->GetParent(), root.get());
    // Two entries are dropped, but this message is expected once only.
    EXPECT_EQ(log.Count("Unable to create child!"), 1);
}

TEST_F(WidgetLoad, OnLoadScriptRunsAtTheEnd) {
    auto widget = LoadWidget("{ Name = \"s\", on_load = \"Ready()\" }");
    // The host records what widgets ask of it, so exactly one entry means the script ran once and
    // nothing else was recorded.
    ASSERT_EQ(m_host.log.size(), 1u);
    EXPECT_EQ(m_host.log[0], "script:Ready()");
}

TEST_F(WidgetLoad, MinimalTableSavesOnlyTheKeysWrittenAlways) {
    auto widget = LoadWidget("{ Name = \"btn\", Pos = { 0.1, 0.2 }, Size = { 0.25, 0.5 } }");
    // The table sets no Font, so the name comes from the widget itself and the test does not
    // depend on which default font is in use.
    const std::string font = widget->GetTextBlock().GetFontName();
    const std::string expected =
        "Panel =\n{\n"
        "\tName = \"btn\",\n"
        "\tFont = \"" + font + "\",\n"
        "\tFontScale = 1.000000,\n"
        "\tText = \"\",\n"
        "\tUnderline = 0,\n"
        "\tBlockAll = 0,\n"
        "\tClickThru = 0,\n"
        "\tBorderSize = { 0.005000, 0.005000 },\n"
        "\tPos = { 0.100000, 0.200000 },\n"
        "\tSize = { 0.250000, 0.500000 },\n"
        "\tUV1 = { 0.000000, 0.000000 },\n"
        "\tUV2 = { 1.000000, 1.000000 },\n"
        "\tColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
        "\tAdditive = 0,\n"
        "\tRotation = 0.000000,\n"
        "\tHJust = \"center\",\n"
        "\tVJust = \"center\",\n"
        "\tTextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
        "\tType = \"widget\",\n"
        "}\n";
    // A full match, so it fails both when a key goes missing and when one that should be left out
    // at its default, such as MaxInput or Visible, starts to be written.
    EXPECT_EQ(SaveText(*widget), expected);
}

TEST_F(WidgetLoad, FullTableRoundTripsThroughSave) {
    // Both pictures named in the table are added before it is loaded.
    Gfx().AddPicture("pics/off.png", 100, 40);
    Gfx().AddPicture("pics/over.png", 100, 40);
    // Some values are given in another form than they are saved in: SnapToHorz = "RIGHT" comes
    // back as "right", true as 1 and Rotation = 370 as 10.000000.
    const std::string table =
        "{ Name = \"full\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.2 }, MouseOff = \"pics/off.png\","
        " MouseOver = \"pics/over.png\", FontAnimOver = \"pulse[2]\", SnapToHorz = \"RIGHT\", SnapToVert = \"fill\","
        " ClickSound = \"ding\", Cursor = \"hand\", Next = \"other\", BlockAll = 1, Rotation = 370,"
        " HJust = \"left\", VJust = \"bottom\", MaxInput = 12, CanEdit = true, CanDrag = 1, Floating = true,"
        " Tiled = true, PlaySoundEvent = false, DisableOverSound = true, FitText = true, Localize = false,"
        " Tip = \"tip1\", Tags = \"x,y[2]\", StateFadeTime = 0.25, lmb_release = \"Close()\", unknown = \"U()\","
        " Children = { { Name = \"kid\", Size = { 0.1, 0.1 }, Visible = 0 } } }";
    auto widget = LoadWidget(table);
    // The angle is brought into one turn on loading: 370 - 360 = 10.
    EXPECT_FLOAT_EQ(widget->GetRotation(), 10.0f);
    const std::string saved = SaveText(*widget);
    // The order of the conditional keys as written.
    const char* order[] = {"Name = \"full\"", "BlockAll = 1", "Pos =", "Rotation = 10.000000", "Next = \"other\"",
                           "HJust = \"left\"", "VJust = \"bottom\"", "MaxInput = 12", "CanEdit = 1", "CanDrag = 1",
                           "Floating = 1", "Tiled = 1", "PlaySoundEvent = 0", "DisableOverSound = 1",
                           "ClickSound = \"ding\"", "Cursor = \"hand\"", "TextColor", "FitText = 1", "Localize = 0",
                           "Type = \"widget\"", "MouseOff = \"pics/off.png\"", "MouseOver = \"pics/over.png\"",
                           "FontAnimOver = \"pulse[2]\"", "SnapToHorz = \"right\"", "SnapToVert = \"fill\"",
                           "Tip = \"tip1\"", "lmb_release = \"Close()\"", "unknown = \"U()\"", "Tags = \"x,y[2]\"",
                           "StateFadeTime = 0.250000", "Children =", "-- Child entry", "Name = \"kid\"", "Visible = 0"};
    size_t at = 0;
    for (const char* key : order) {
        // Each search starts where the last match began, so the keys must come in this order,
        // while other keys may stand between them. The final "Visible = 0" is therefore the
        // child's, as it has to come after "kid".
        size_t found = saved.find(key, at);
        // Must stop the test, because npos would otherwise become the start of the next search.
        ASSERT_NE(found, std::string::npos) << key << "\n" << saved;
        at = found;
    }
    // Loading the saved text again gives the same text.
    auto again = LoadWidget(saved.substr(saved.find('{')));
    // Compared with the saved text, as the source table is spelled differently; from here on,
    // loading and saving must change nothing more.
    EXPECT_EQ(SaveText(*again), saved);
}

}  // namespace
