// Version tags choosing widgets of loaded panels, and the tag tests other data share.

#include <gtest/gtest.h>

#include "engine/ui/manager/version_replacer.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using managertest::ManagerTest;

// Checks how running version tags match a text and how matching table entries alter a panel as it
// loads. Tags and table sit in one shared replacer, so the fixture adds Steam and Demo before each
// test and resets the replacer afterwards. Retail is never added, which gives the cases a tag that
// is not running.
class VersionVariants : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        ui::UIVersionReplacer::GetInstance().AddVersion("Steam", true);
        ui::UIVersionReplacer::GetInstance().AddVersion("STEAM", false);  // present already
        ui::UIVersionReplacer::GetInstance().AddVersion("Demo", false);
    }
    void TearDown() override {
        // A table set by a test is a local of its body and already destroyed here, while the
        // replacer lives on, so the pointer is dropped.
        ui::UIVersionReplacer::GetInstance().SetData(nullptr);
        ui::UIVersionReplacer::GetInstance().AddVersion("", true);
        ManagerTest::TearDown();
    }
};

TEST_F(VersionVariants, ExpressionsAndListsMatchTheRunningTags) {
    const ui::UIVersionReplacer& tags = ui::UIVersionReplacer::GetInstance();
    struct Case {
        const char* text;
        bool single, list;
    };
    // The single check takes the whole text as one tag, while the list check passes if one part
    // matches: "Retail, demo" fails the first and passes the second through demo. "Retail | !Demo"
    // fails both, as neither part holds.
    const Case cases[] = {
        {"steam", true, true},      {"!steam", false, false},  {"Retail", false, false},
        {"!Retail", true, true},    {"!", false, false},       {"Retail, demo", false, true},
        {"Retail | !Demo", false, false}, {" ; + ", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tags.CheckVersion(c.text), c.single) << c.text;
        EXPECT_EQ(tags.CheckVersionList(c.text), c.list) << c.text;
    }
}

TEST_F(VersionVariants, MatchingEntriesChangeTheLoadedPanelInFileOrder) {
    WriteFile("infos/versions.lua", R"(UIVersion = {
        { UIPanel = "Shop", Version = "Demo", Widget = "BuyButton", IsVisible = true, Text = "Buy the full game" },
        { UIPanel = "Shop", Version = "!Demo", Widget = "Trial", IsVisible = false },
        { UIPanel = "Shop", Version = "Demo", Widget = "Credits", IsVisible = false },
        { UIPanel = "Shop", Version = "Demo", Widget = "Credits", IsVisible = true },
        { UIPanel = "Shop", Version = "Retail", Widget = "Extras", IsVisible = false },
        { UIPanel = "Shop", Version = "Steam", Widget = "Missing", IsVisible = false },
    })");
    ui::GameVersionData data;
    data.LoadFile("infos/versions.lua");
    ui::UIVersionReplacer::GetInstance().SetData(&data);
    // Entries are applied during loading, so the table and this switch must be set before
    // LoadPanel.
    Manager().SetUseVersionTags(true);

    // BuyButton starts hidden, so finding it visible proves its entry was applied. The Steam entry
    // matches but names no child here, and the panel must still load.
    ui::UIWidget* panel = LoadPanel("ui/shop.ui", R"({ Name = "Shop", Children = {
        { Name = "BuyButton", Visible = 0 }, { Name = "Trial" }, { Name = "Credits" }, { Name = "Extras" } } })");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->FindChild("BuyButton")->IsVisible());
    EXPECT_EQ(panel->FindChild("BuyButton")->GetText(), "Buy the full game");
    EXPECT_TRUE(panel->FindChild("Trial")->IsVisible());     // "!Demo" does not match
    EXPECT_FALSE(panel->FindChild("Credits")->IsVisible());  // the first entry of a name stays
    EXPECT_TRUE(panel->FindChild("Extras")->IsVisible());    // "Retail" is not running
}

}  // namespace
