// A language switch while the application lives reaches the UI: its panels show the new
// language's texts and take its name, instead of keeping the old texts until they reload.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/localization/game_script.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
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
              "  { Name = \"Line\", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.1 }, Text = \"GREETING\" } } }\n");
    const std::unique_ptr<apptest::TestApp> app = MakeApp();
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::WidgetHost::SetCurrent(&manager);
    GameScript& script = GameScript::Instance();
    script.SetupLanguage("welsh", "");
    ui::UIWidget* panel = manager.AddPanel("ui/greeting.ui");
    ASSERT_NE(panel, nullptr);
    ui::UIWidget* line = panel->FindChild("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDisplayText(), "Croeso");

    script.SetupLanguage("breton", "");
    EXPECT_EQ(line->GetDisplayText(), "Degemer mat");
    EXPECT_EQ(manager.GetLanguage(), "breton");

    manager.RemoveAllPanels();
    ui::WidgetHost::SetCurrent(nullptr);
    lang::StrMan::Instance().Clear();
}

}  // namespace
