/*
 * Puts the process-wide popup manager, UI manager, save store and string table into a known state
 * around each dialog test, and gives the tests the steps to drive a dialog. A test writes panel
 * files, makes popups from them, then clicks widgets and runs frames. Since those managers outlive
 * the fixture, whatever a test registers with them is taken out again in TearDown.
 */
#include "tests/engine/gameflow/settings/settings_dialog_fixture.h"

#include "engine/text/localization/strman.h"
#include "engine/ui/input/mouse_state.h"
#include "tests/support/ui/left_click.h"
#include "tools/bcolpack/table_writer.h"

namespace settingstest {

void SettingsDialogTest::SetUp() {
    SpriteTest::SetUp();
    // The process's managers outlive the tests: each test starts them empty, and widgets
    // made now belong to the process's UI manager.
    Popups().Clear();
    UI().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&UI());
    MakeStore();
}

void SettingsDialogTest::TearDown() {
    Popups().Clear();
    UI().SetEditFocus(nullptr);
    UI().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(nullptr);
    // The fixture owns the store and destroys it after TearDown, so the process-wide pointer has
    // to be dropped here.
    save::GameRMS::SetInstance(nullptr);
    lang::StrMan::Instance().Clear();
    SpriteTest::TearDown();
}

void SettingsDialogTest::WritePanel(const std::string& file, const std::string& name, const std::string& children) {
    // The name and children are pasted in unescaped, so they must already be valid Lua.
    WriteFile("ui/" + file + ".ui", "Panel = { Name = \"" + name +
                                        "\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = { " + children + " } }\n");
}

std::string SettingsDialogTest::Child(const std::string& name, float x, float y, const std::string& keys) {
    // With empty keys the table ends in a spare comma, which Lua accepts; the comma after the
    // brace lets several children be joined by plain concatenation.
    return "{ Name = \"" + name + "\", Pos = { " + std::to_string(x) + ", " + std::to_string(y) +
           " }, Size = { 0.1, 0.05 }, " + keys + " },\n";
}

void SettingsDialogTest::UseStrings(const std::string& file,
                                    const std::vector<std::pair<std::u16string, std::u16string>>& texts) {
    bcolpack::TableWriter table;
    for (const auto& [key, text] : texts) table.AddRecord(key, text);
    Folder().Write(file, table.GetBytes());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(lang::StrMan::Instance().SetLanguage(file, true));
}

gameflow::UIPopup* SettingsDialogTest::CreatePopup(const std::string& file, const std::string& closeWidget) {
    gameflow::UIPopup* popup = Popups().CreatePopup(file, closeWidget);
    // EXPECT does not stop the function, hence the null check in the next line; the caller may get
    // null back.
    EXPECT_NE(popup, nullptr) << file;
    EXPECT_NE(popup ? popup->GetPanel() : nullptr, nullptr) << file;
    return popup;
}

void SettingsDialogTest::AddProfiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) ASSERT_TRUE(m_store->AddProfile(name, "english", "")) << name;
}

void SettingsDialogTest::Frame(float dt) {
    Popups().Tick(dt);
    UI().Tick(dt);
}

void SettingsDialogTest::Click(const ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->IsVisibleInTree()) << widget->GetName();
    // The click is aimed at a point on the screen, not at the widget itself, so the widget has to
    // be visible first.
    uitest::LeftClick(UI(), widget->GetCenter());
}

ui::UIWidget* SettingsDialogTest::Widget(const std::string& popup, const std::string& name) const {
    gameflow::UIPopup* found = Popups().FindPopup(popup);
    return found ? found->GetWidget(name) : nullptr;
}

}  // namespace settingstest
