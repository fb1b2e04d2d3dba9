// The game's end-of-level popup on a running framework level: the row of the groups the shop
// cat influenced is shown, with charmed plus annoyed as a plain number, only when the stage's
// Actors list names "cat" and the level's "cat" actor carries the cat logic; any other
// stage or shop hides it. The demo's own box shows the stage's three goals under the bar's
// marks and the cat's count on a row of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "demos/wv1/actors/wv1_cat_logic.h"
#include "demos/wv1/ui/wv1_end_level_ui.h"
#include "engine/core/names/name_hash.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/ui/prop_popups_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/ui/hud/wvh_score_to_progress.h"

namespace {

// The end panel with the influence row, shown with a count that Show must replace.
constexpr const char* kEndPanel =
    "Panel = { Name = \"endlevel\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
    "  { Name = \"score_txt\", Pos = { 0.4, 0.2 }, Size = { 0.2, 0.05 } },\n"
    "  { Name = \"influence_bg\", Pos = { 0.3, 0.4 }, Size = { 0.2, 0.05 }, Children = {\n"
    "    { Name = \"influence_count\", Pos = { 0.15, 0 }, Size = { 0.05, 0.05 }, Text = \"-1\" } } },\n"
    "} }\n";

// "Cat" is the shop cat; "Kitten" is in the cat's group without its logic.
constexpr const char* kActors =
    "Actors = {\n"
    "  { Name = 'Cat', Groups = 'cat', Logic = 'wv1_cat' },\n"
    "  { Name = 'Kitten', Groups = 'cat' },\n"
    "}\n";

class EndLevelUiTest : public propuitest::PropPopupsTest {
protected:
    void SetUp() override {
        PropPopupsTest::SetUp();
        WriteFile("ui/endlevel.ui", kEndPanel);
        WriteFile(wvh::WVHActorData::kFileName, kActors);
        wvh::WVHActorData::Instance().Load();
        wv1::WV1CatLogic::Register();
    }
    void TearDown() override {
        m_popup.reset();
        WriteFile(wvh::WVHActorData::kFileName, "Actors = {\n}\n");
        wvh::WVHActorData::Instance().Load();
        PropPopupsTest::TearDown();
    }

    wvh::WVHActor* AddActor(const std::string& kind) {
        auto ownedActor = std::make_unique<wvh::WVHActor>(m_Level.get());
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(4, 4);
        EXPECT_TRUE(actor->Init(kind)) << kind;
        m_Level->AddObject(std::move(ownedActor));
        return actor;
    }
    static wv1::WV1CatLogic* CatLogicOf(const wvh::WVHActor* actor) {
        return dynamic_cast<wv1::WV1CatLogic*>(actor->FindLogic(names::HashedName(wv1::WV1CatLogic::kKeyword)));
    }

    // Shows a new popup; the row's visibility and its count's text.
    void ShowPopup(bool& rowVisible, std::string& count) {
        m_popup = std::make_unique<wv1::WV1EndLevelUI>(m_Level.get());
        m_popup->Show();
        Frame();
        ui::UIWidget* row = Widget(*m_popup, wv1::WV1EndLevelUI::kInfluenceRow);
        ASSERT_NE(row, nullptr);
        rowVisible = row->IsVisible();
        ui::UIWidget* number = row->FindChild(wv1::WV1EndLevelUI::kInfluenceCount);
        ASSERT_NE(number, nullptr);
        count = number->GetText();
    }

    std::unique_ptr<wv1::WV1EndLevelUI> m_popup;
};

// A widget's rectangle on the screen (normalised units).
struct Box {
    float left, top, right, bottom;
};
Box BoxOf(const ui::UIWidget& widget) {
    const math::Vec2 pos = widget.GetPos();
    const math::Vec2 size = widget.GetSize();
    return {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string DemoPanel(const std::string& file) {
    std::ifstream in(std::string(WV_DEMO_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(EndLevelUiTest, TheCatsInfluenceIsCharmedPlusAnnoyedWithoutDigitGrouping) {
    m_Stage.actors.Parse("Chef[0], cat[0]");
    wv1::WV1CatLogic* cat = CatLogicOf(AddActor("Cat"));
    ASSERT_NE(cat, nullptr);
    for (int32_t i = 0; i < 1200; ++i) cat->AddCharmed();
    for (int32_t i = 0; i < 34; ++i) cat->AddAnnoyed();

    bool visible = false;
    std::string count;
    ShowPopup(visible, count);
    EXPECT_TRUE(visible);
    EXPECT_EQ(count, "1234");
    EXPECT_EQ(m_popup->FindStageCat(), cat);

    // A second showing counts afresh.
    cat->AddAnnoyed();
    ShowPopup(visible, count);
    EXPECT_EQ(count, "1235");
}

TEST_F(EndLevelUiTest, TheRowIsHiddenUnlessTheStageNamesTheCatAndTheCatHasItsLogic) {
    const struct {
        const char* name;
        const char* stageActors;
        const char* actor;  // null: no actor in the shop
    } cases[] = {
        {"the stage does not name the cat", "Chef[0]", "Cat"},
        {"no actor list at all", "", "Cat"},
        {"no cat in the shop", "cat[0]", nullptr},
        {"the cat's group without the cat logic", "cat[0]", "Kitten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Level->Clear();
        m_Stage.actors.clear();
        m_Stage.actors.Parse(c.stageActors);
        if (c.actor) AddActor(c.actor);
        bool visible = true;
        std::string count;
        ShowPopup(visible, count);
        EXPECT_FALSE(visible);
        EXPECT_EQ(count, "-1") << "the count is left alone";
        EXPECT_EQ(m_popup->FindStageCat(), nullptr);
    }
}

// The demo's own box on a stage with five star scores and the cat: at each difficulty the
// three goals stand under the bar's three marks and the fill reaches mark i exactly at goal
// i; the cat's row lies under the money row, clear of the goal row, in the rows' own type.
TEST_F(EndLevelUiTest, TheDemoBoxShowsTheStagesGoalsAndTheCatOnARowOfItsOwn) {
    WriteFile("ui/endlevel.ui", DemoPanel("ui/endlevel.ui"));
    m_Stage.score1Star = 30;
    m_Stage.score2Star = 80;
    m_Stage.score3Star = 130;
    m_Stage.score4Star = 180;
    m_Stage.score5Star = 230;
    m_Stage.actors.Parse("Chef[0], cat[7]");
    AddActor("Cat");
    for (int32_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        m_Level->UseDifficulty(difficulty);
        const std::array<int32_t, 3> goals = wvh::GetStageGoals(m_Stage, difficulty);
        bool catRow = false;
        std::string count;
        ShowPopup(catRow, count);
        ASSERT_TRUE(catRow);
        ui::UIWidget* bar = Widget(*m_popup, "progressbar");
        ASSERT_NE(bar, nullptr);
        std::array<ui::UIWidget*, 3> marks{};
        for (size_t i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            marks[i] = Widget(*m_popup, "star" + n);
            ui::UIWidget* goal = Widget(*m_popup, "goal_star" + n);
            ASSERT_NE(marks[i], nullptr);
            ASSERT_NE(goal, nullptr);
            EXPECT_TRUE(goal->IsVisible()) << n;
            EXPECT_EQ(goal->GetText(), util::FormatNumberLocalized(goals[i])) << n;
            // The goal's number stands under its mark.
            const Box mark = BoxOf(*marks[i]);
            const Box label = BoxOf(*goal);
            EXPECT_NEAR((label.left + label.right) / 2, (mark.left + mark.right) / 2, 0.002f) << n;
        }
        for (size_t i = 0; i < 3; ++i) {
            const Box mark = BoxOf(*marks[i]);
            const float centre = ((mark.left + mark.right) / 2 - bar->GetPos().x) / bar->GetSize().x;
            EXPECT_NEAR(wvh::ScoreToProgress(goals[i], goals[0], marks[0], goals[1], marks[1], goals[2], marks[2], bar),
                        centre, 0.0005f)
                << "mark " << i + 1;
        }

        // The cat's row: under the money, above the exit button, clear of the goal row.
        const Box row = BoxOf(*Widget(*m_popup, wv1::WV1EndLevelUI::kInfluenceRow));
        const Box money = BoxOf(*Widget(*m_popup, "bank_label"));
        EXPECT_GE(row.top, money.bottom);
        EXPECT_LE(row.bottom, BoxOf(*Widget(*m_popup, "continue_txt")).top);
        EXPECT_LE(row.bottom, BoxOf(*Widget(*m_popup, "exit_btn")).top);
        EXPECT_LE(row.bottom, BoxOf(*Widget(*m_popup, "bg")).bottom);
        for (const char* other : {"goal_star1", "goal_star2", "goal_star3", "star1", "star2", "star3", "progressbar",
                                  "customers_served_score_txt", "customers_lost_score_txt", "bank_account_score_txt"})
            EXPECT_FALSE(Overlap(row, BoxOf(*Widget(*m_popup, other)))) << other;
        // Its label is as tall and as wide as the money row's, in the same font.
        ui::UIWidget* label = Widget(*m_popup, "influence_label");
        ui::UIWidget* moneyLabel = Widget(*m_popup, "bank_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetTextBlock().GetFontName(), moneyLabel->GetTextBlock().GetFontName());
        EXPECT_GE(label->GetSize().y, moneyLabel->GetSize().y * 0.99f);
        EXPECT_GE(label->GetSize().x, moneyLabel->GetSize().x * 0.99f);
        m_popup->Hide();
        Frame();
    }
}

}  // namespace
