// The credits screen on the real game-flow manager and UI manager, over a small credits
// panel and credits file written by the test: rows dealt lines 0.7 s apart and recycled,
// header styles, version-tagged lines, leaving back to the state it came from and a fresh
// roll on the next visit.

#include "engine/gameflow/credits/credit_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/math/colour.h"
#include "engine/gameflow/credits/credit_tag_manager.h"
#include "engine/ui/manager/version_replacer.h"
#include "tests/engine/gameflow/credits/credit_test_support.h"
#include "tests/support/log_capture.h"

namespace credittest {
namespace {

using gameflow::CreditState;

// A change of a row's text seen after a frame.
struct Deal {
    double time;  // seconds since entering
    size_t row;
    std::string text;
};

TEST_F(CreditStateTest, TenRowsTakeANewLineEverySeventhOfTheLineDurationWrappingAfterTheLast) {
    WriteCreditsPanel(10);
    std::string lines;
    for (int i = 1; i <= 12; ++i) lines += "'L" + std::to_string(i) + "', ";
    WriteCredits("CREDITS = { " + lines + "}");
    TestCredits* credits = EnterCredits();

    // Dealt on entry: row i holds line i + 1, the next to deal is the eleventh.
    ASSERT_EQ(credits->GetRows().size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(RowText(i), "L" + std::to_string(i + 1));
    EXPECT_EQ(credits->GetNextLine(), 10);
    EXPECT_FLOAT_EQ(credits->GetEndPosition(), -kTallRow);

    std::vector<Deal> deals;
    std::vector<std::string> shown = RowTexts();
    double elapsed = 0.0;
    while (elapsed < 7.8) {
        elapsed += Step();
        const std::vector<std::string> now = RowTexts();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != shown[i]) deals.push_back({elapsed, i, now[i]});
        shown = now;
    }
    // Row 0 is recycled on the first frame, so L1 is not seen in the first pass; then one
    // row after another every 0.7 s, the lines wrapping from L12 back to L1.
    const char* expected[] = {"L11", "L12", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"};
    ASSERT_EQ(deals.size(), 12u);
    for (size_t k = 0; k < deals.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(deals[k].row, k % 10);
        EXPECT_EQ(deals[k].text, expected[k]);
        // Within the frame that took the row past 0.7 s times its index; from the second
        // pass on, within the frame that ends a full crossing (a recycled row starts its
        // crossing afresh, the part of the frame's step past the end is not carried over).
        const double due = k < 10 ? 0.7 * static_cast<double>(k) : deals[k - 10].time + 7.0;
        EXPECT_GE(deals[k].time, due - 1e-4);
        EXPECT_LT(deals[k].time, due + kStep + 1e-4);
    }
    // L12 went to row 1: dealing it and that row's leaving the screen are the pass's ends.
    EXPECT_EQ(credits->lastLineAssigned, 1);
    EXPECT_EQ(credits->creditsFinished, 1);
}

TEST_F(CreditStateTest, RowsMoveFromTheBottomToAboveTheTopKeepingTheirX) {
    WriteCreditsPanel(4);
    WriteCredits("CREDITS = { 'A', 'B', 'C', 'D' }");
    TestCredits* credits = EnterCredits();
    const float dt = Step();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CreditState::CreditRow& row = *credits->GetRows()[i];
        // Row 0 has just been recycled and starts at the bottom; the others move on.
        const float remaining = i == 0 ? 7.0f : 7.0f * static_cast<float>(i) / 4.0f - dt;
        const float progress = 1.0f - remaining / 7.0f;
        EXPECT_NEAR(row.widget->GetPos().y, 1.0f + progress * (-kTallRow - 1.0f), 1e-4f);
        EXPECT_FLOAT_EQ(row.widget->GetPos().x, kRowX);
        EXPECT_FALSE(row.widget->GetTextBlock().IsPixelSnap());
    }
}

TEST_F(CreditStateTest, HeaderMarksPickAKindAndVersionTagsFilterLines) {
    ui::UIVersionReplacer::GetInstance().AddVersion("demo", true);
    WriteCreditsPanel(8);
    WriteCredits(
        "CREDITS = { '#Big', '*Small', 'Plain', 'Trial[demo]', 'Full[!demo]', 'Boxed[retail]', '*Kept[!retail]', 7, "
        "'' }");
    TestCredits* credits = EnterCredits();
    ui::UIVersionReplacer::GetInstance().ClearVersions();

    struct Expected {
        const char* text;
        int32_t kind;
    };
    const Expected expected[] = {
        {"Big", CreditState::kKindBigHeader},    {"Small", CreditState::kKindSmallHeader},
        {"Plain", CreditState::kKindDefault},    {"Trial", CreditState::kKindDefault},
        {"Kept", CreditState::kKindSmallHeader}, {"", CreditState::kKindDefault},
    };
    const std::vector<CreditState::CreditLine>& lines = credits->GetLines();
    ASSERT_EQ(lines.size(), std::size(expected)) << "untagged for this build, non-strings left out";
    const uint32_t yellow = ColorFromFloats(1.0f, 1.0f, 0.5f, 1.0f);
    const uint32_t white = ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].kind, expected[i].kind);
        EXPECT_TRUE(lines[i].expanded.empty());
        // Without FONTS: headers light yellow, other lines white, on the panel's font.
        EXPECT_EQ(RowText(i), expected[i].text);
        const ui::UIText& text = credits->GetRows()[i]->widget->GetTextBlock();
        EXPECT_EQ(text.GetColor(), expected[i].kind == CreditState::kKindDefault ? white : yellow);
        EXPECT_FLOAT_EQ(text.GetFontScale(), 1.0f);
    }
}

TEST_F(CreditStateTest, FontsGiveEachKindItsFontScaleAndColour) {
    WriteCreditsPanel(3);
    WriteCredits(
        "CREDITS = { '#Big', '*Small', 'Plain' }\n"
        "FONTS = { BigHeader = { Font = 'big', Scale = 2, Color = { 1, 0, 0, 1 } },\n"
        "          SmallHeader = { Font = 'small' },\n"
        "          Default = { Scale = 3, Color = { 0, 0, 1, 1 } } }\n");
    TestCredits* credits = EnterCredits();

    EXPECT_EQ(credits->GetStyle(CreditState::kKindBigHeader).font, "big");
    EXPECT_EQ(credits->GetStyle(CreditState::kKindSmallHeader).colour[2], 1.0f) << "the colour's default";
    EXPECT_TRUE(credits->GetStyle(CreditState::kKindDefault).font.empty());
    const ui::UIText& big = credits->GetRows()[0]->widget->GetTextBlock();
    EXPECT_EQ(big.GetFontName(), "big");
    EXPECT_FLOAT_EQ(big.GetFontScale(), 2.0f);
    EXPECT_EQ(big.GetColor(), ColorFromFloats(1.0f, 0.0f, 0.0f, 1.0f));
    const ui::UIText& small = credits->GetRows()[1]->widget->GetTextBlock();
    EXPECT_EQ(small.GetFontName(), "small");
    EXPECT_FLOAT_EQ(small.GetFontScale(), 1.0f);
    EXPECT_EQ(small.GetColor(), ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f));
    // A style without a font is out of use: the panel's font and scale, white.
    const ui::UIText& plain = credits->GetRows()[2]->widget->GetTextBlock();
    EXPECT_NE(plain.GetFontName(), "big");
    EXPECT_FLOAT_EQ(plain.GetFontScale(), 1.0f);
    EXPECT_EQ(plain.GetColor(), ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(CreditStateTest, TheReturnWidgetLeavesBackToTheMenuAndTheNextVisitRereadsAndStartsAgain) {
    WriteCreditsPanel(3);
    WriteCredits("CREDITS = { 'A', 'B', 'C', 'D' }");
    TestCredits* credits = EnterCredits();
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_NE(RowText(0), "A");
    EXPECT_EQ(credits->GetTimePlayedWidget()->GetText(), "00:00");

    ClickReturn(*credits);
    Step();
    EXPECT_EQ(Flow().GetCurrent(), Menu());
    EXPECT_FALSE(credits->IsActive());
    EXPECT_EQ(credits->GetNextLine(), 0);
    EXPECT_EQ(credits->GetLastLineRow(), nullptr);

    WriteCredits("CREDITS = { 'X', 'Y' }");
    Flow().TransitionToState("credits", 0.0f);
    Step();
    ASSERT_EQ(Flow().GetCurrent(), credits);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"X", "Y", "X"})) << "read again, dealt from the first line";
    EXPECT_EQ(credits->GetRows().size(), 3u) << "the rows are found once";
}

TEST_F(CreditStateTest, AMissingFileLeavesThePanelTextsAndAMissingRowNumberEndsTheRows) {
    WriteFile("ui/credits.ui",
              "Panel = { Type = 'Panel', Name = 'Credits', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
              "  { Name = 'Credits0', Text = 'zero', Pos = { 0, 0 }, Size = { 1, 0.1 } },\n"
              "  { Name = 'Credits2', Text = 'two', Pos = { 0, 0 }, Size = { 1, 0.1 } } } }\n");
    testsupport::LogCapture log;
    TestCredits* credits = EnterCredits();
    EXPECT_TRUE(log.Contains("Unable to load Credits !"));
    ASSERT_EQ(credits->GetRows().size(), 1u);
    EXPECT_EQ(RowText(0), "zero");
    EXPECT_EQ(credits->GetReturnWidget(), nullptr);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(RowText(0), "zero");
}

TEST_F(CreditStateTest, WithoutAPanelTheAssertionIsLoggedAndNothingRolls) {
    WriteCredits("CREDITS = { 'A', 'B' }");
    testsupport::LogCapture log;
    TestCredits* credits = EnterCredits();  // no "ui/credits.ui" written
    EXPECT_TRUE(log.Contains("--- PROGRAMMER ASSERT!!! ---"));
    EXPECT_TRUE(credits->GetRows().empty());
    EXPECT_EQ(credits->GetLines().size(), 2u) << "the file is still read";
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(credits->GetNextLine(), 0);
}

TEST_F(CreditStateTest, RowsHoldStillWhileTheScreenshotToolIsOpen) {
    WriteCreditsPanel(3);
    WriteCredits("CREDITS = { 'A', 'B', 'C', 'D' }");
    TestCredits* credits = EnterCredits();
    Step();
    const std::vector<std::string> texts = RowTexts();
    const float y = credits->GetRows()[2]->widget->GetPos().y;
    m_hooks->cheatsAllowed = true;
    credits->OpenScreenshotTool();
    ASSERT_TRUE(credits->HasScreenshotTool());
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(RowTexts(), texts);
    EXPECT_FLOAT_EQ(credits->GetRows()[2]->widget->GetPos().y, y);

    m_hooks->tool->finished = true;
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NE(RowTexts(), texts) << "the roll goes on once the tool has closed";
}

std::u16string NamedPlayer(const std::string& argument, uintptr_t user) {
    return u"Player " + std::u16string(argument.begin(), argument.end()) + (user == 7 ? u"!" : u"");
}

TEST_F(CreditStateTest, ARegisteredTagReplacesTheLineWithItsText) {
    gameflow::CreditTagManager& tags = gameflow::CreditTagManager::Instance();
    tags.Clear();
    ASSERT_TRUE(tags.Register("Player", &NamedPlayer, 7));
    EXPECT_FALSE(tags.Register("PLAYER", &NamedPlayer, 0)) << "names ignore case";
    EXPECT_EQ(tags.ExpandLine("player:Ann"), u"Player Ann!");
    EXPECT_EQ(tags.ExpandLine("Player"), u"Player !");
    EXPECT_EQ(tags.ExpandLine("Other:Ann"), u"");
    EXPECT_EQ(tags.ExpandLine(""), u"");

    WriteCreditsPanel(2);
    WriteCredits("CREDITS = { '*Player:Bo', 'Plain: text' }");
    EnterCredits();
    tags.Clear();
    EXPECT_EQ(RowText(0), "Player Bo!");
    EXPECT_EQ(RowText(1), "Plain: text");
}

}  // namespace
}  // namespace credittest
