// The list widget's panel-file keys written back and read again, and its clones.

#include <gtest/gtest.h>

#include "tests/engine/ui/list/list_test_support.h"
#include "tests/support/ui/field_round_trip.h"

namespace {

using listtest::ListTest;
using ui::UIListWidget;

// Each test loads a list from a string of keys, writes it out with Save or SaveCustom, and
// compares the text, a list loaded from it, or a clone with what was set. kTableKeys gives the
// table test and the clone test the same source, and Body turns saved text back into keys that
// LoadList takes. Anything needed from the first list has to be copied out before the second
// LoadList. Where only the keys matter, as in the last test, the work is left to the shared
// round-trip helper.
constexpr const char* kTableKeys =
    "ColumnHeaders = true, ColumnC = 3, ColumnTitle1 = \"Name\", ColumnTitle3 = \"Score\","
    " AutoColumnWidth = false, ColumnWidth1 = 0.2, ColumnWidth2 = 0.1, ColumnWidth3 = 0.15,"
    " ColumnAlignH2 = \"right\", ColumnAlignV3 = \"top\", AutoRowHeight = false, RowHeight = 0.05,"
    " EnableMultiSelect = true, CanSort = false, TextAlignmentType = \"LEFT\", RowSpacing = 0.02,"
    " DataColor = { 1, 0, 0, 1 }, ItemBgSelected = \"pics/icon40.png\", VertScrollBar = \"VBar\"";

// Returns what lies between the first '{' and the last '}', so inner tables such as a colour stay
// whole. For "Panel = { A = { 1 } }" open is 8 and close is 20, and the 11 characters from
// position 9 are " A = { 1 } ". Both braces must be present.
std::string Body(const std::string& saved) {
    const size_t open = saved.find('{');
    const size_t close = saved.rfind('}');
    return saved.substr(open + 1, close - open - 1);
}

TEST_F(ListTest, ATableKeepsItsKeysThroughASave) {
    UIListWidget* list = LoadList(kTableKeys);
    ASSERT_NE(list, nullptr);
    // Save runs inside a named table, which gives the text the outer braces that Body strips
    // before the reload.
    const std::string saved = Written([&](script::WriteLua& writer) {
        writer.BeginTable("Panel");
        list->Save(writer);
        writer.EndTable(false);
    });
    // The text holds normal forms, not what was typed: "LEFT" comes back as "left", true and false
    // as 1 and 0, and the second title, which kTableKeys leaves out, as an empty string.
    for (const char* line : {"ListType = \"table\"", "TextAlignmentType = \"left\"", "ColumnTitle1 = \"Name\"",
                             "ColumnTitle2 = \"\"", "ColumnTitle3 = \"Score\"", "ColumnC = 3", "ColumnHeaders = 1",
                             "AutoColumnWidth = 0", "AutoRowHeight = 0", "CanSort = 0", "EnableMultiSelect = 1",
                             "ColumnAlignH2 = \"right\"", "VertScrollBar = \"VBar\""})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    EXPECT_EQ(saved.find("HorzScrollBar"), std::string::npos) << "written only with CanScrollHorz";

    // Loading again replaces the panel: keep what is compared.
    const uint32_t options = list->GetOptions();
    const std::vector<UIListWidget::ColumnSpec> specs = list->GetColumnSpecs();
    // The SaveCustom text is taken before the reload too. The list loaded from the saved text must
    // write the very same text at the end of the test, so nothing drifts from one save to the
    // next.
    const std::string custom = Written([&](script::WriteLua& writer) { list->SaveCustom(writer); });
    UIListWidget* again = LoadList(Body(saved));
    ASSERT_NE(again, nullptr);
    // One comparison of the whole option word covers each flag at once, including those the text
    // search above does not name.
    EXPECT_EQ(again->GetOptions(), options);
    EXPECT_EQ(again->GetTextAlignment(), UIListWidget::kTextLeft);
    EXPECT_EQ(again->GetColumnCount(), 3);
    ASSERT_EQ(again->GetColumnSpecs().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(again->GetColumnSpecs()[i].width, specs[i].width);
        EXPECT_EQ(again->GetColumnSpecs()[i].hJust, specs[i].hJust);
        EXPECT_EQ(again->GetColumnSpecs()[i].vJust, specs[i].vJust);
    }
    // The loop only shows that both loads agree. These checks against the values in kTableKeys
    // would catch a key that both loads ignore in the same way.
    EXPECT_EQ(again->GetColumnSpecs()[1].hJust, ui::UIText::kHJustRight);
    EXPECT_EQ(again->GetColumnSpecs()[2].vJust, ui::UIText::kVJustTop);
    EXPECT_EQ(again->GetColumnTitle(0), "Name");
    EXPECT_EQ(again->GetColumnTitle(2), "Score");
    EXPECT_FLOAT_EQ(again->GetRowHeight(), 0.05f);
    EXPECT_FLOAT_EQ(again->GetRowSpacing(), 0.02f);
    const std::string resaved = Written([&](script::WriteLua& writer) { again->SaveCustom(writer); });
    EXPECT_EQ(resaved, custom);
}

TEST_F(ListTest, AGridWritesOnlyItsOwnKeys) {
    UIListWidget* list = LoadList("ListType = \"grid\", DisableText = true, AutoColumnWidth = false,"
                                  " ColumnWidth = 0.1, ColumnAlignH = \"left\", ColumnHeaders = true");
    ASSERT_NE(list, nullptr);
    // The key is already dropped at load, so its absence from the text below does not depend on
    // the writer alone.
    EXPECT_FALSE(list->HasOption(UIListWidget::kColumnHeaders)) << "headers are a table's";
    const std::string saved = Written([&](script::WriteLua& writer) { list->SaveCustom(writer); });
    for (const char* line : {"ListType = \"grid\"", "DisableText = 1", "ColumnWidth = 0.1", "ColumnAlignH = \"left\""})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    // The search is for parts of keys, so "ColumnTitle" covers the numbered titles and "ColumnC"
    // also rules out ColumnColor.
    for (const char* key : {"ColumnHeaders", "ColumnC", "ColumnTitle", "ColumnFont"})
        EXPECT_EQ(saved.find(key), std::string::npos) << key << "\n" << saved;
}

TEST_F(ListTest, ACloneCopiesRowsColumnsAndOptions) {
    UIListWidget* list = LoadList(kTableKeys);
    ASSERT_NE(list, nullptr);
    UIListWidget::Row* row = list->AddRow({"alpha", "beta", "gamma"}, "pics/icon40.png");
    row->value = 42;
    // Set to 0 so that a copied selection could be told from the -1 expected in the clone.
    row->selection = 0;
    list->SetFirstColumn(1);
    // The caller owns the clone; the unique_ptr deletes it when the test ends, also when an
    // assertion leaves early.
    std::unique_ptr<ui::UIWidget> copy(list->Clone());
    auto* clone = dynamic_cast<UIListWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(clone->GetName().rfind("Clone_", 0), 0u);
    EXPECT_EQ(clone->GetKind(), ui::kKindList);
    EXPECT_EQ(clone->GetOptions(), list->GetOptions());
    EXPECT_EQ(clone->GetColumnCount(), 3);
    EXPECT_EQ(clone->GetFirstColumn(), 1);
    EXPECT_EQ(clone->GetColumnTitle(2), "Score");
    // Row 0 is the header that kTableKeys asks for, which makes the added row number 1.
    ASSERT_EQ(clone->GetRows().size(), 2u);
    const UIListWidget::Row& copied = *clone->GetRows()[1];
    EXPECT_EQ(copied.text, u"alpha");
    // The first of the three texts is the row's own and the other two go into cells, so "gamma" is
    // in cells[1].
    ASSERT_EQ(copied.cells.size(), 2u);
    EXPECT_EQ(copied.cells[1]->text, u"gamma");
    // The back pointer must lead to the clone's row. Copied as it stands, it would still point
    // into the source list.
    EXPECT_EQ(copied.cells[1]->ownerRow, &copied);
    EXPECT_EQ(copied.value, 42);
    EXPECT_NE(copied.image.GetImage(), nullptr);
    EXPECT_EQ(copied.selection, -1) << "selection is not a copied field";
    EXPECT_EQ(copied.colour, row->colour);
    EXPECT_EQ(clone->GetVertBar(), list->GetVertBar());
}


// Each key the list reads of its own, set away from its default, through SaveCustom, a
// reload of the written text and a clone. A grid writes neither its column count nor a
// fixed column width, so its case leaves those out.
TEST_F(ListTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    const fieldtest::Keys table = {
        {"TextAlignmentType", "\"left\""},   {"ItemBgOff", "\"pics/icon40.png\""},
        {"ItemBgOver", "\"pics/icon100.png\""}, {"ItemBgSelected", "\"pics/icon40.png\""},
        {"ItemBgDisabled", "\"pics/icon100.png\""}, {"RowSpacing", "0.02"},
        {"ColumnSpacing", "0.03"},           {"DataFont", "\"datafont\""},
        {"DataColor", "{ 1, 0, 0, 1 }"},     {"CanSort", "false"},
        {"AutoRowHeight", "false"},          {"EnableMultiSelect", "true"},
        {"HideControls", "true"},            {"ColumnFont", "\"columnfont\""},
        {"ColumnColor", "{ 0, 1, 0, 1 }"},   {"ColumnHeaders", "true"},
        {"CanScrollHorz", "true"},           {"AutoColumnWidth", "false"},
        {"VariableHeight", "true"},          {"AllowReduceWidth", "true"},
        {"ColumnC", "2"},                    {"VertScrollBar", "\"VBar\""},
        {"HorzScrollBar", "\"HBar\""},       {"RowHeight", "0.05"},
        {"ColumnTitle1", "\"Name\""},        {"ColumnWidth1", "0.2"},
        {"ColumnAlignH1", "\"right\""},      {"ColumnAlignV1", "\"bottom\""},
        {"ColumnTitle2", "\"Score\""},       {"ColumnWidth2", "0.1"},
        {"ColumnAlignH2", "\"center\""},     {"ColumnAlignV2", "\"center\""},
    };
    // These keys need a case of their own because ListType decides which keys are written: column
    // alignment, for one, has no number here, while a table numbers it by column.
    const fieldtest::Keys grid = {
        {"ListType", "\"grid\""},        {"CanScrollVert", "false"},     {"DisableText", "true"},
        {"ColumnAlignH", "\"right\""},   {"ColumnAlignV", "\"bottom\""}, {"TextAlignmentType", "\"top\""},
    };
    for (const fieldtest::Keys* keys : {&table, &grid}) {
        // The trace prints the whole entry, which tells the table case from the grid case in a
        // failure.
        SCOPED_TRACE(fieldtest::EntryText(*keys));
        fieldtest::ExpectKindFieldsRoundTrip(*keys, [&](const std::string& entry) { return LoadList(entry); });
    }
}

}  // namespace
