// A language switch while the application lives reaches the UI: its panels (multi-line
// texts too) show the new language's texts and take its name, instead of keeping the old
// texts until they reload; the multi-line texts learn whether the language is east-asian.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widgets/ui_multi_line.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tools/bcolpack/table_writer.h"

namespace {

using apptest::AppTest;

void WriteTable(const testsupport::TempDir& data, const std::string& language, const std::u16string& greeting) {
    bcolpack::TableWriter table;
    table.AddRecord(u"GREETING", greeting);
    data.Write("localization/" + language + ".bin", table.GetBytes());
}

TEST_F(AppTest, SwitchingTheLanguageRefreshesTheTextsOfLoadedPanels) {
    // Languages no other suite loads: the string table keeps the file it read last.
    WriteTable(Data(), "welsh", u"Croeso");
    WriteTable(Data(), "breton", u"Degemer mat");
    WriteData("ui/greeting.ui",
              "Panel = { Name = \"Greeting\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
              "  { Name = \"Line\", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.1 }, Text = \"GREETING\" },\n"
              "  { Type = \"multiline\", Name = \"Block\", Pos = { 0.1, 0.3 }, Size = { 0.5, 0.3 },\n"
              "    Text = \"GREETING\" } } }\n");
    const std::unique_ptr<apptest::TestApp> app = MakeApp();
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::WidgetHost::SetCurrent(&manager);
    lang::GameScript& script = lang::GameScript::Instance();
    script.SetupLanguage("welsh", "");
    ui::UIWidget* panel = manager.AddPanel("ui/greeting.ui");
    ASSERT_NE(panel, nullptr);
    ui::UIWidget* line = panel->FindChild("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDisplayText(), "Croeso");
    auto* block = dynamic_cast<ui::UIMultiLine*>(panel->FindChild("Block"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetShownText(), u"Croeso");

    script.SetupLanguage("breton", "");
    EXPECT_EQ(line->GetDisplayText(), "Degemer mat");
    EXPECT_EQ(block->GetShownText(), u"Degemer mat");
    EXPECT_EQ(manager.GetLanguage(), "breton");

    manager.RemoveAllPanels();
    ui::WidgetHost::SetCurrent(nullptr);
    lang::StrMan::Instance().Clear();
}

// The language set-up tells the multi-line texts whether the language is east-asian.
TEST_F(AppTest, TheEastAsianSwitchReachesTheMultiLineTexts) {
    const std::unique_ptr<apptest::TestApp> app = MakeApp();
    gameflow::AppLanguageHooks hooks(*app);
    hooks.SetEastAsian(true);
    EXPECT_TRUE(ui::UIMultiLine::IsEastAsian());
    hooks.SetEastAsian(false);
    EXPECT_FALSE(ui::UIMultiLine::IsEastAsian());
}

}  // namespace
