// The game's achievements over the demo's own tables and award pop-up: the pop-up that
// closes itself, the earnings achievements' full progress once won, and the profile's list
// of new achievements.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demos/wv1/game/wv1_achievements.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

using wv1::WV1Achievements;

constexpr const char* kCoins = "end_level_coin_total";

std::string DemoFile(const char* name) { return std::string(WV_DEMO_DATA_DIR) + "/" + name; }

// The demo's achievement tables, award pop-up and list panel, through a popup manager of
// the test's; Ann is the current player.
class GameAchievements : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        ASSERT_TRUE(m_store.Open(Folder().Path()));
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        MakeManager();
        m_data.Load();
        m_triggers.Load();
        m_achievements = std::make_unique<WV1Achievements>(&Popups(), &m_data, &m_triggers);
    }
    void TearDown() override {
        m_achievements.reset();
        m_store.Close();
        PopupTest::TearDown();
    }

    // The achievements' frame, then the popups'.
    void Step(float seconds) {
        Ach().Tick(seconds);
        Frame(seconds);
    }
    gameflow::UIPopup* AwardPopup() const { return m_achievements->GetAwardPopup(); }
    bool PopupOpen() const { return AwardPopup() && AwardPopup()->IsOpen(); }
    std::string PopupHeader() const {
        ui::UIWidget* header = AwardPopup() ? AwardPopup()->GetWidget("achievement_header") : nullptr;
        return header ? header->GetText() : "<no header>";
    }
    std::string Progress(const std::string& name) {
        std::string text = "<unset>";
        Ach().FormatProgress(text, m_data.Find(name), nullptr);
        return text;
    }
    static std::vector<std::string> NewAchievements() {
        std::vector<std::string> names;
        if (const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile())
            for (const names::HashedName& name : profile->m_NewAchs) names.push_back(name.name);
        return names;
    }
    WV1Achievements& Ach() { return *m_achievements; }

    wvhtest::AnnsStore m_store;
    gameflow::AchievementData m_data{DemoFile(gameflow::AchievementData::kFileName)};
    gameflow::AchievementTriggerData m_triggers{DemoFile(gameflow::AchievementTriggerData::kFileName)};
    std::unique_ptr<WV1Achievements> m_achievements;
};

TEST_F(GameAchievements, TheAwardPopupClosesItselfThreeSecondsAfterItOpened) {
    Ach().SetCounter(kCoins, 1000);
    ASSERT_TRUE(Ach().IsAwarded(WV1Achievements::kEarn1000, 1));
    Step(0.05f);  // makes the pop-up and asks for it
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupHeader(), "achieve_earn1000_header");
    EXPECT_FALSE(AwardPopup()->IsModal()) << "the game plays on under the pop-up";

    for (int step = 0; step < 5; ++step) Step(0.5f);
    EXPECT_TRUE(PopupOpen()) << "2.55 s after it opened";
    Step(0.5f);
    EXPECT_FALSE(PopupOpen()) << "3.05 s after it opened";

    // Closed, it stays closed: the clock only runs while the pop-up shows.
    for (int step = 0; step < 8; ++step) Step(0.5f);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(GameAchievements, EachQueuedAwardGetsItsOwnThreeSecondsEvenAfterAnEarlyClick) {
    // One counter wins both earnings achievements: two pop-ups wait.
    Ach().SetCounter(kCoins, 10000);
    Step(0.05f);
    ASSERT_TRUE(PopupOpen());
    const std::string first = PopupHeader();

    // The player closes the first after a second; the second opens with a full clock.
    Step(1.0f);
    ClickWidget(AwardPopup()->GetWidget("achievement_close"));
    Frame();
    ASSERT_FALSE(PopupOpen());
    Step(0.05f);
    ASSERT_TRUE(PopupOpen());
    const std::string second = PopupHeader();
    // Pop-ups of the same priority come in either order.
    EXPECT_EQ((std::set<std::string>{first, second}),
              (std::set<std::string>{"achieve_earn1000_header", "achieve_earn10000_header"}));
    for (int step = 0; step < 5; ++step) Step(0.5f);
    EXPECT_TRUE(PopupOpen());
    Step(0.5f);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(GameAchievements, ThePopupShowsTheAwardedLevelsTextsAndMedal) {
    // The medals are sprites of the demo's set, over pictures of the folder.
    ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
    for (const char* picture : {"ach_lists_unlocked", "ach_lists_2_unlocked", "ach_settings"})
        Gfx().AddPicture(std::string("ui_img/achievements/") + picture + ".png", 96, 96);
    sprites.AddSet("ui_img/achievements/sprites.lua", true);

    for (int visit = 0; visit < 5; ++visit) Ach().IncCounter("menu_lists");
    ASSERT_TRUE(Ach().IsAwarded("LISTS_VISITOR", 2));
    Step(0.05f);
    ASSERT_TRUE(PopupOpen());
    // Both levels' pop-ups wait; each shows the level held now, with its suffix.
    EXPECT_EQ(PopupHeader(), "ACH_LISTS_VISITOR_HEADER_2");
    EXPECT_EQ(AwardPopup()->GetWidget("Achievement_body")->GetText(), "ACH_LISTS_VISITOR_BODY_2");
    ui::UIWidget* icon = AwardPopup()->GetWidget("Achievement_icon");
    EXPECT_EQ(icon->GetSprite(0).GetName(), "ach_lists_2_unlocked");

    // An achievement without a medal fills the texts and leaves the medal shown.
    gameflow::AchievementInfo plain;
    plain.name = "plain";
    plain.header = "plain_header";
    plain.body = "plain_body";
    Ach().FillAwardPopup(&plain);
    EXPECT_EQ(PopupHeader(), "plain_header");
    EXPECT_EQ(icon->GetSprite(0).GetName(), "ach_lists_2_unlocked");
    sprites.Clear();
}

TEST_F(GameAchievements, TheEarningsShowTheirFullProgressOnceWon) {
    Ach().SetCounter(kCoins, 250);
    EXPECT_EQ(Progress(WV1Achievements::kEarn1000), "250/1000 ") << "the engine's counter text before";
    EXPECT_EQ(Progress(WV1Achievements::kEarn10000), "250/10000 ");

    Ach().SetCounter(kCoins, 1000);
    EXPECT_EQ(Progress(WV1Achievements::kEarn1000), "1,000/1,000");
    // The counter keeps growing; the won one keeps its full text, the other counts on.
    Ach().SetCounter(kCoins, 4321);
    EXPECT_EQ(Progress(WV1Achievements::kEarn1000), "1,000/1,000");
    EXPECT_EQ(Progress(WV1Achievements::kEarn10000), "4321/10000 ");
    Ach().SetCounter(kCoins, 10000);
    EXPECT_EQ(Progress(WV1Achievements::kEarn10000), "10,000/10,000");

    // Other counter achievements keep the engine's text once won; no record, no text.
    Ach().SetCounter("register_used", 30);
    EXPECT_TRUE(Ach().IsAwarded("achieve_register", 1));
    EXPECT_EQ(Progress("achieve_register"), "25/25 ");
    EXPECT_EQ(Progress("no_such_achievement"), "");

    // The framework's achievements screen reads the same text, with the bar full.
    float fraction = 0.0f;
    std::string text;
    Ach().FormatProgress(text, m_data.Find(WV1Achievements::kEarn1000), &fraction);
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    gameflow::Achievements::EntryRecord entry;
    entry.name = WV1Achievements::kEarn10000;
    ASSERT_TRUE(Ach().FillEntryRecord(entry));
    EXPECT_EQ(entry.progressText, "10,000/10,000");
    EXPECT_EQ(entry.goal, 10000);
}

TEST_F(GameAchievements, EachAwardJoinsTheProfilesNewAchievements) {
    wvh::WVHSaveData::Instance().GetCurrentProfile()->m_NewAchs.clear();
    Ach().SetKeyword("four_in_a_row_done");
    Ach().SetKeyword("no_idle_60_done");
    EXPECT_EQ(NewAchievements(), (std::vector<std::string>{"achieve_four_in_a_row", "achieve_busy"}));

    // The engine's own awards (menu and settings) join too; keywords set again win nothing.
    Ach().SetKeyword("settings_opened");
    Ach().SetKeyword("four_in_a_row_done");
    EXPECT_EQ(NewAchievements(),
              (std::vector<std::string>{"achieve_four_in_a_row", "achieve_busy", "SETTINGS_TINKERER"}));

    // Another player's list is her own.
    ASSERT_TRUE(m_store->AddProfile("Bea", "", ""));
    m_store->SetProfile(1);
    EXPECT_TRUE(NewAchievements().empty());
    Ach().SetKeyword("end_level_all_clean");
    EXPECT_EQ(NewAchievements(), std::vector<std::string>{"achieve_all_clean"});
    m_store->SetProfile(0);
    EXPECT_EQ(NewAchievements().size(), 3u);
}

// Each counter and keyword the shop raises wins its achievement, at its goal and not one
// below, and nothing else.
TEST_F(GameAchievements, TheShopsCountersAndKeywordsWinTheirAchievements) {
    struct Case {
        const char* name;  // a counter with a goal, or a keyword (goal 0)
        int32_t goal;
        const char* achievement;
    };
    const Case cases[] = {
        {kCoins, 1000, "achieve_earn1000"},
        {"register_used", 25, "achieve_register"},
        {"highest_level", 3, "achieve_second_day"},
        {"upgrades_purchased", 3, "achieve_upgrades"},
        {"mouse_found", 1, "achieve_mouse"},
        {"four_in_a_row_done", 0, "achieve_four_in_a_row"},
        {"end_level_all_clean", 0, "achieve_all_clean"},
        {"20_items_deleted_success", 0, "achieve_tidy"},
        {"no_idle_60_done", 0, "achieve_busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameflow::AchievementStore store(&m_data, &m_triggers);
        const auto won = [&] {
            std::vector<std::string> names;
            for (const gameflow::AchievementInfo* record : m_data.InLoadOrder())
                if (store.IsAwarded(record->name, 1)) names.push_back(record->name);
            return names;
        };
        if (c.goal > 0) {
            store.SetCounter(c.name, c.goal - 1);
            EXPECT_TRUE(won().empty());
            store.SetCounter(c.name, c.goal);
        } else {
            store.SetKeyword(c.name);
        }
        EXPECT_EQ(won(), std::vector<std::string>{c.achievement});
        store.ClearAll();
    }
}

}  // namespace
