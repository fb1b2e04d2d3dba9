/*
 * Feeds short Lua tables to the loaders of the presentation data and checks the records that come
 * back. The first test runs one check per table: an entry with its fields filled in proves the
 * reading, and a second entry with little more than a name proves the defaults. The second test
 * turns lists of page names into Help tables and compares the previous and next links between the
 * resulting pages, written out as strings. Both load through the fixture, and the records are
 * reached by pointers into the loaded table, so that table has to outlive the checks on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/presentation_tables.h"

namespace {

using namespace wvh;

// Adds nothing to the base, but gives the checks a type to name. They call LoadTable from outside
// the object, through a reference, so it has to be public in the base.
class PresentationTablesTest : public wvhtest::TableFolderTest {};

TEST_F(PresentationTablesTest, ReadsEveryFieldAndItsDefault) {
    struct Case {
        const char* table;
        // Takes the fixture as an argument because the lambdas capture nothing and so have no
        // this.
        std::function<void(PresentationTablesTest&)> check;
    };
    const Case cases[] = {
        {"Help", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHHelpData>(
                 "Help = { { Name = 'Cooking_001', Text = 'HELP_1', Image = 'h1.png' }, { Name = 'Serving_001' } }");
             // The lookup ignores case: cooking_001 finds the page that the table spells
             // Cooking_001, and the record keeps the table's spelling.
             const WVHHelpInfo* page = table->FindByName("cooking_001");
             // A failed ASSERT returns from this lambda alone, so the loop below still goes on to
             // the other tables.
             ASSERT_NE(page, nullptr);
             EXPECT_EQ(page->name, "Cooking_001");
             EXPECT_EQ(page->text, "HELP_1");
             EXPECT_EQ(page->image, "h1.png");
             const WVHHelpInfo* bare = table->FindByName("Serving_001");
             ASSERT_NE(bare, nullptr);
             // The joined text is empty just when both fields are.
             EXPECT_EQ(bare->text + bare->image, "");
             // Serving_001 comes right after Cooking_001 in the table but has another prefix, so
             // neither side gets a link.
             EXPECT_EQ(bare->previous, nullptr);
             EXPECT_EQ(bare->next, nullptr);
         }},
        {"Whoswho", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHWhoswhoData>(
                 "Whoswho = { { Name = 'chef', BioText = 'BIO', CharName = 'Chef' }, { Name = 'nobody' } }");
             ASSERT_NE(table->FindByName("CHEF"), nullptr);
             EXPECT_EQ(table->FindByName("CHEF")->name, "chef");
             EXPECT_EQ(table->FindByName("CHEF")->bioText, "BIO");
             EXPECT_EQ(table->FindByName("CHEF")->charName, "Chef");
             ASSERT_NE(table->FindByName("nobody"), nullptr);
             EXPECT_EQ(table->FindByName("nobody")->bioText + table->FindByName("nobody")->charName, "");
         }},
        {"OurStories", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHOurStoriesData>(
                 "OurStories = { { Name = 'one', Description = 'D', Icon = 'i.png', GameID = 'g1' }, { Name = 'two' } }");
             const WVHOurStoriesInfo* one = table->FindByName("one");
             ASSERT_NE(one, nullptr);
             // One comparison covers three fields: D, i.png and g1 join to Di.pngg1.
             EXPECT_EQ(one->description + one->icon + one->gameID, "Di.pngg1");
             ASSERT_NE(table->FindByName("two"), nullptr);
             EXPECT_EQ(table->FindByName("two")->gameID, "");
         }},
        {"AchievementDisplay", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHAchievementData>(
                 "AchievementDisplay = { { Name = 'Star', SpriteLayerComplete = 'on', SpriteLayerIncomplete = 'off' },"
                 " { Name = 'Moon' } }");
             const WVHAchievementInfo* star = table->FindByName("star");
             ASSERT_NE(star, nullptr);
             EXPECT_EQ(star->spriteLayerComplete, "on");
             EXPECT_EQ(star->spriteLayerIncomplete, "off");
             ASSERT_NE(table->FindByName("Moon"), nullptr);
             EXPECT_EQ(table->FindByName("Moon")->spriteLayerComplete, "");
         }},
        {"DialogStyles", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHDialogStyleData>(
                 "DialogStyles = {\n"
                 "  { Name = 'tipbubble', SpriteSet = 'bubble', HasTipPoint = true, TextFont = 'big',\n"
                 "    HeadingFont = 'title', HasHeading = 1, HeadingScale = 1.5, TextScale = 0.75,\n"
                 "    HeadingOffsetY = -4, TextOffsetX = 0.1, TextOffsetY = 0.2, TextOffsetBottomY = 0.05,\n"
                 "    Stretch = false },\n"
                 "  { Name = 'plain' },\n"
                 "}\n");
             const WVHDialogStyleInfo* tip = table->FindByName("TipBubble");
             ASSERT_NE(tip, nullptr);
             EXPECT_EQ(tip->spriteSet, "bubble");
             EXPECT_TRUE(tip->hasTipPoint);
             EXPECT_EQ(tip->textFont, "big");
             EXPECT_EQ(tip->headingFont, "title");
             // HasHeading is given as the number 1 and HasTipPoint as true; both forms must read
             // as true.
             EXPECT_TRUE(tip->hasHeading);
             EXPECT_FLOAT_EQ(tip->headingScale, 1.5f);
             EXPECT_FLOAT_EQ(tip->textScale, 0.75f);
             EXPECT_FLOAT_EQ(tip->headingOffsetY, -4.0f);
             EXPECT_FLOAT_EQ(tip->textOffsetX, 0.1f);
             EXPECT_FLOAT_EQ(tip->textOffsetY, 0.2f);
             EXPECT_FLOAT_EQ(tip->textOffsetBottomY, 0.05f);
             // Stretch defaults to true, as the plain style shows, so the table has to say false
             // to prove that the field is read.
             EXPECT_FALSE(tip->stretch);
             const WVHDialogStyleInfo* plain = table->FindByName("plain");
             ASSERT_NE(plain, nullptr);
             EXPECT_FALSE(plain->hasTipPoint);
             EXPECT_EQ(plain->textFont, "smallfont");
             EXPECT_EQ(plain->headingFont, "smallfont");
             EXPECT_FALSE(plain->hasHeading);
             EXPECT_FLOAT_EQ(plain->headingScale, 1.0f);
             EXPECT_FLOAT_EQ(plain->textScale, 1.0f);
             EXPECT_FLOAT_EQ(plain->headingOffsetY + plain->textOffsetX + plain->textOffsetY + plain->textOffsetBottomY,
                             0.0f);
             EXPECT_TRUE(plain->stretch);
         }},
        {"TutorialTips", [](PresentationTablesTest& t) {
             const auto table = t.LoadTable<WVHTutorialPopupData>(
                 "TutorialTips = {\n"
                 "  { Name = 'first', DialogStyle = 'big', PromptTitle = 'T', PromptText = 'X',\n"
                 "    AttentionObj = 'refiller', HasOKButton = false },\n"
                 "  { Name = 'second' },\n"
                 "}\n");
             const WVHTutorialPopupInfo* first = table->FindByName("FIRST");
             ASSERT_NE(first, nullptr);
             EXPECT_EQ(first->dialogStyle.name, "big");
             EXPECT_EQ(first->promptTitle, "T");
             EXPECT_EQ(first->promptText, "X");
             // The table says refiller and the expected name is Refiller: equality of hashed names
             // ignores case.
             EXPECT_EQ(first->attentionObj, names::HashedName("Refiller"));
             EXPECT_FALSE(first->hasOKButton);
             const WVHTutorialPopupInfo* second = table->FindByName("second");
             ASSERT_NE(second, nullptr);
             EXPECT_EQ(second->dialogStyle, names::HashedName("tipbubble"));
             // The comparison above would accept another case, so the stored text is checked too.
             EXPECT_EQ(second->dialogStyle.name, "tipbubble");
             // A hash of -1 marks a tip whose table entry names no AttentionObj.
             EXPECT_EQ(second->attentionObj.hash, -1);
             EXPECT_TRUE(second->hasOKButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        c.check(*this);
    }
}

// Each page as "previous<name>next", "-" for no link.
std::vector<std::string> Chain(const WVHHelpData& help) {
    std::vector<std::string> out;
    // The expected chains list pages in the order they were read, so they rely on ForEach visiting
    // them in that order.
    help.ForEach([&out](const WVHHelpInfo& page) {
        out.push_back((page.previous ? page.previous->name : "-") + "<" + page.name + ">" +
                      (page.next ? page.next->name : "-"));
    });
    return out;
}

// A page links to the one with the same prefix and a number one lower, provided that page is
// already loaded. Cooking_002 read before Cooking_001 therefore stays unlinked, and the later
// arrival of Cooking_001 does not repair it. Cooking_001 does not link back to Cooking_000 either.
TEST_F(PresentationTablesTest, HelpPagesLinkOnlyToAPredecessorReadBefore) {
    // Declared ahead of the loop so that it spans the loads of every case; the counts at the end
    // are totals.
    testsupport::LogCapture log;
    struct Case {
        const char* name;
        const char* pages;
        std::vector<std::string> chain;
    } cases[] = {
        {"one sequence", "'Cooking_001', 'Cooking_002', 'Cooking_003'",
         {"-<Cooking_001>Cooking_002", "Cooking_001<Cooking_002>Cooking_003", "Cooking_002<Cooking_003>-"}},
        {"read backwards", "'Cooking_002', 'Cooking_001'", {"-<Cooking_002>-", "-<Cooking_001>-"}},
        {"prefixes differ", "'Cooking_001', 'Cook_002'", {"-<Cooking_001>-", "-<Cook_002>-"}},
        {"not a number", "'Cooking_000', 'Cooking_x01', 'Cooking_001'",
         {"-<Cooking_000>-", "-<Cooking_x01>-", "-<Cooking_001>-"}},
        {"wrong forms dropped", "'Cooking1', 'Tip', 'abc', '_001', 'Tips_002'",
         {"-<_001>-", "-<Tips_002>-"}},
        {"duplicate links nothing", "'A_001', 'A_002', 'a_002'", {"-<A_001>A_002", "A_001<A_002>-"}},
    };
    for (const Case& c : cases) {
        std::string lua = "Help = { ";
        std::string pages = c.pages;
        size_t start = 0;
        // Cuts the list at each comma and space. The names keep their quotes, so each piece is
        // already a Lua string: 'A_001' takes up positions 0 to 6, the separator is found at 7 and
        // the next name starts at 9.
        while (start < pages.size()) {
            size_t end = pages.find(", ", start);
            // The last name has no separator after it; taking the end of the text puts start past
            // the size and ends the loop.
            if (end == std::string::npos) end = pages.size();
            lua += "{ Name = " + pages.substr(start, end - start) + " }, ";
            start = end + 2;
        }
        // The comma left after the last entry is legal in a Lua table.
        lua += "}";
        const auto help = LoadTable<WVHHelpData>(lua);
        // Chain follows pointers between pages, so help must still be alive here.
        EXPECT_EQ(Chain(*help), c.chain) << c.name;
    }
    // Only the duplicate makes a message; a page of the wrong form is dropped silently.
    EXPECT_EQ(wvhtest::ProblemCount(log), 1) << wvhtest::Problems(log);
    // The message gives the spelling of the rejected entry, a_002, while the chain above shows
    // that the earlier A_002 stays, with its link.
    EXPECT_EQ(log.Count("Duplicate named set entry: a_002"), 1);
}

}  // namespace
