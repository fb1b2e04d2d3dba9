// The demo's three extras pages in the slide-out menus' panels and the demo's tables: every widget
// the pages fill is there, the eleven characters have their entries, pictures and texts, and
// the our-stories list shows the demo's stories, with every text in both languages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/ui/subpanels/wvh_subpanel_customers.h"
#include "wvh/ui/subpanels/wvh_subpanel_ourstories.h"
#include "wvh/ui/subpanels/wvh_subpanel_whoswho.h"

namespace {

// Checks that the demo's panel files and tables fit the subpanels that read them. SetUp moves into
// the data folder, loads the two tables and registers their pictures with the recording renderer.
// Each test then finds its page's holder in a panel; two of them build the real subpanel on that
// holder, call Init and compare the widgets with the table entries. Those two also gather text
// keys along the way and look them all up at the end.
class ExtrasPagesTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Page files and pictures are named by paths relative to this folder, so the change of
        // directory comes before anything is loaded.
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        wvh::WVHWhoswhoData::Instance().Load();
        wvh::WVHOurStoriesData::Instance().Load();
        // The recording renderer knows the pictures by name; the files are checked on disk.
        for (int32_t i = 1; i <= wvh::WVHSubpanelWhoswho::kCharacterCount; ++i)
            Gfx().AddPicture(CharacterPicture(i), 96, 128);
        // The icon names come from the table itself, so this has to follow its Load.
        wvh::WVHOurStoriesData::Instance().ForEach(
            [this](const wvh::WVHOurStoriesInfo& entry) { Gfx().AddPicture(entry.icon, 64, 64); });
    }
    static std::string CharacterPicture(int32_t number) {
        char name[64];
        // The number is padded to two digits: 1 gives char_01.png and 11 gives char_11.png.
        std::snprintf(name, sizeof(name), "ui_img/extras/char_%02d.png", number);
        return name;
    }
    // The holder of a page file, or null.
    ui::UIWidget* Holder(const char* file, const char* holder) {
        ui::UIWidget* panel = UI().AddPanel(file);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing panel is
        // reported here and the null result stops the caller at its own assertion.
        EXPECT_NE(panel, nullptr) << file;
        return panel ? panel->FindChild(holder) : nullptr;
    }
    // The texts the widgets below the holder carry.
    static void AddTexts(ui::UIWidget* holder, std::vector<std::string>& keys) {
        // GetText yields the key, not the translated words, so it can go straight into the list.
        // Widgets without text have no key to look up and are skipped. The keys are appended,
        // which keeps those the caller has already gathered.
        std::vector<ui::UIWidget*> all;
        holder->GetChildren(all, true);
        for (const ui::UIWidget* widget : all)
            if (!widget->GetText().empty()) keys.push_back(widget->GetText());
    }
};

TEST_F(ExtrasPagesTest, TheCustomersPageHasItsTenSlots) {
    ui::UIWidget* holder = Holder("ui/slideoutmenu_game.ui", "customers_holder");
    ASSERT_NE(holder, nullptr);
    for (int32_t i = 1; i <= wvh::WVHSubpanelCustomers::kMaxSlots; ++i) {
        SCOPED_TRACE(i);
        // The slot's number is repeated in the names of its parts: for 3, c_info_bg_3 must hold
        // c_img_3, c_name_3 and c_desc_3.
        ui::UIWidget* slot = holder->FindChildF("c_info_bg_%i", i);
        ASSERT_NE(slot, nullptr);
        for (const char* part : {"c_img_%i", "c_name_%i", "c_desc_%i"})
            EXPECT_NE(slot->FindChildF(part, i), nullptr) << part;
    }
}

TEST_F(ExtrasPagesTest, TheElevenCharactersHaveTheirPicturesAndBiographiesInBothLanguages) {
    ui::UIWidget* holder = Holder("ui/slideoutmenu_main.ui", "whoswho_holder");
    ASSERT_NE(holder, nullptr);
    auto made = std::make_unique<wvh::WVHSubpanelWhoswho>(holder);
    // The plain pointer is taken before the move, since made is empty once the holder has been
    // given the page.
    wvh::WVHSubpanelWhoswho* page = made.get();
    wvh::WVHSubpanel::GiveToHolder(holder, std::move(made));
    page->Init();
    std::vector<std::string> keys;
    for (int32_t a = 0; a < wvh::WVHSubpanelWhoswho::kCharacterCount; ++a) {
        SCOPED_TRACE(a);
        ui::UIWidget* character = page->m_Characters[a];
        ASSERT_NE(character, nullptr);
        // Characters are indexed from 0 but their pictures are numbered from 1, so index 0 must
        // show char_01.png.
        EXPECT_EQ(character->GetSprite(0).GetName(), CharacterPicture(a + 1));
        EXPECT_TRUE(std::filesystem::exists(CharacterPicture(a + 1)));
        // The table entry is found by the widget's own name, so renaming a character in either the
        // panel or the table alone breaks the pair.
        const wvh::WVHWhoswhoInfo* entry = wvh::WVHWhoswhoData::Instance().FindByName(character->GetName());
        ASSERT_NE(entry, nullptr);
        keys.push_back(entry->bioText);
        keys.push_back(entry->charName);
    }
    ASSERT_NE(page->m_BioText, nullptr);
    // Nothing has been clicked yet, so Init alone must have filled in this biography.
    EXPECT_EQ(page->m_BioText->GetText(), "ww_bio_1");
    AddTexts(holder, keys);
    demotest::ExpectKeysInBothLanguages(keys);
}

TEST_F(ExtrasPagesTest, TheOurStoriesListShowsTheDemosStories) {
    ui::UIWidget* holder = Holder("ui/slideoutmenu_main.ui", "ourstories_holder");
    ASSERT_NE(holder, nullptr);
    auto made = std::make_unique<wvh::WVHSubpanelOurstories>(holder);
    wvh::WVHSubpanelOurstories* page = made.get();
    wvh::WVHSubpanel::GiveToHolder(holder, std::move(made));
    page->Init();
    UI().Tick(0.0f);
    auto* list = dynamic_cast<ui::UIScrollList*>(holder->FindChild("os_scrolllist"));
    ASSERT_NE(list, nullptr);
    const int32_t count = wvh::WVHOurStoriesData::Instance().GetCount();
    // Entry 0 and keys[0] are read further down, so a table that is too short ends the test here.
    ASSERT_GE(count, 2);
    ASSERT_EQ(list->GetItemCount(), static_cast<size_t>(count));
    std::vector<std::string> keys;
    for (int32_t i = 0; i < count; ++i) {
        const wvh::WVHOurStoriesInfo* entry = wvh::WVHOurStoriesData::Instance().GetByIndex(i);
        SCOPED_TRACE(entry->name);
        EXPECT_TRUE(std::filesystem::exists(entry->icon)) << entry->icon;
        EXPECT_FALSE(entry->gameID.empty());
        // Each story adds its name and then its description, so names fall on even indexes:
        // keys[0] is the first story's name, which the first list item is compared with below.
        keys.push_back(entry->name);
        keys.push_back(entry->description);
    }
    ui::UIWidget* first = list->GetItemWidget(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->FindChild("os_upsell"), nullptr);
    EXPECT_FALSE(first->FindChild("os_upsell")->IsVisible());
    EXPECT_EQ(first->FindChild("os_gamename")->GetText(), keys[0]);
    EXPECT_EQ(first->FindChild("os_gameicon")->GetSprite(0).GetName(),
              wvh::WVHOurStoriesData::Instance().GetByIndex(0)->icon);
    demotest::ExpectKeysInBothLanguages(keys);
}

}  // namespace
