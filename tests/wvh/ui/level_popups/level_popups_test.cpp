// The start, replay and end-of-level popups over the real popup and UI managers, a running
// level with its controller and HUD, and the save data's current profile: the end-of-level
// count-up and its stars, the won and lost buttons and their callbacks, the start action,
// the replay popup's result at the difficulty it was played at, and the factory connection.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "tests/wvh/ui/level_popups/popup_widget_names.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/hud/wvh_score_to_progress.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace level_popups_test {

// The calls a popup made to its owner.
struct Calls {
    // One call as the owner saw it. popupOpen is sampled inside the callback, so a test can tell
    // whether the popup was hidden before or after its owner was told; asking IsOpen() once
    // FireEvent has returned would lose that order.
    struct Call {
        int32_t eventId;
        ui::UIWidget* widget;
        bool popupOpen;
    };
    std::vector<Call> calls;
    // Optional and not owned. While it is null, Record stores popupOpen as false, so a test that
    // checks that field must set this before the button is fired.
    const wvh::WVHPopup* popup = nullptr;

    // data must be the Calls object registered together with this function: the cast back from
    // void* is unchecked. The call is only stored, and the test judges the list afterwards.
    static bool Record(void* data, int32_t eventId, ui::UIWidget* widget) {
        auto* self = static_cast<Calls*>(data);
        self->calls.push_back({eventId, widget, self->popup && self->popup->IsOpen()});
        return true;
    }
    // Packs this object and Record into the single value the HUD takes; SetCallbacks on the popup
    // takes the same two halves as separate arguments. The result holds the address of this
    // object, which must outlive its use.
    wvh::WVHPopupCallback Callback() { return {this, &Calls::Record}; }
};

// Counts the stars celebrated and the ends of the count.
class CountingEndLevel : public wvh::WVHEndLevelUI {
public:
    using WVHEndLevelUI::WVHEndLevelUI;
    // Notes the star first and then runs the base version, so the popup under test keeps its own
    // behaviour and a test can check the list of stars and the effects side by side.
    void OnStarPassed(int32_t star, ui::UIWidget* widget) override {
        stars.push_back(star);
        WVHEndLevelUI::OnStarPassed(star, widget);
    }
    // Counts before forwarding. The count must end up at 1 even when the popup is ticked long
    // after its end, which is what CountToTheEnd does.
    void OnCountFinished() override {
        ++finished;
        WVHEndLevelUI::OnCountFinished();
    }
    // Writes the goals the popup itself holds, without going through the level.
    void SetGoals(int32_t one, int32_t two, int32_t three) { m_Goals = {one, two, three}; }
    std::vector<int32_t> stars;
    int32_t finished = 0;
};

using popuptest::kEndLevelWidgets;
using popuptest::kStartLevelWidgets;

// One Lua table entry for a widget without a Type. The trailing comma lets entries be joined by
// plain appending. Widgets made with the default y lie on top of each other, which does no harm
// here because the tests fire events on a widget directly and not at a screen position.
std::string Plain(const std::string& name, float y = 0.9f) {
    return "{ Name = \"" + name + "\", Pos = { 0.05, " + std::to_string(y) + " }, Size = { 0.05, 0.02 } },\n";
}

// A horizontal bar 0.5 long at x 0.1 with three 0.02-wide markers centred at 30, 60 and 90 %.
std::string BarWithMarkers(const std::string& bar, const std::string& marker) {
    // The bar comes before its markers, and the two names are parameters because the panels differ
    // in them: "progressbar" with star1 to star3, and "progress" with star_1 to star_3.
    std::string children = "{ Type = \"progress\", Name = \"" + bar +
                           "\", ProgressType = \"horz\", Pos = { 0.1, 0.05 }, Size = { 0.5, 0.04 } },\n";
    for (int i = 1; i <= 3; ++i) {
        // Left edge of marker i: bar start, plus 30 % of the bar's length per step, less half the
        // marker's width. For i = 1 that is 0.1 + 0.15 - 0.01 = 0.24, so the centre is at 0.25;
        // for i = 3 it is 0.54, with the centre at 0.55, 90 % along the bar.
        const float x = 0.1f + 0.5f * 0.3f * static_cast<float>(i) - 0.01f;
        children += "{ Name = \"" + marker + std::to_string(i) + "\", Pos = { " + std::to_string(x) +
                    ", 0.06 }, Size = { 0.02, 0.02 } },\n";
    }
    return children;
}

// Adds to the running level of the HUD fixture what the popups read: an open save store with a
// profile, a panel file for each of the three popups and a stage with five star scores.
class LevelPopupsTest : public hudtest::HudLevelTest {
protected:
    // The base goes first because its folder and file helpers are used right after it.
    // StartLevel() goes last, so the level starts with the store, the panels and the star scores
    // already in place.
    void SetUp() override {
        HudLevelTest::SetUp();
        // The per-stage values live in the save store's key store, which follows its profile.
        WriteFile("save/keep", "");
        // A fatal failure here ends SetUp; GoogleTest then skips the test's body but still runs
        // TearDown.
        ASSERT_TRUE(m_store.Open(Folder().File("save")));
        // The won level's test expects this amount in bank_account_score_txt.
        Profile().m_Money = 12345;

        std::string end;
        // The panels are built from the shared name lists, so a name added there reaches these
        // panels without a change here.
        for (const std::string& name : kEndLevelWidgets) end += Plain(name);
        WritePanel("endlevel", "endlevel", end + BarWithMarkers("progressbar", "star"));

        std::string start;
        for (const std::string& name : kStartLevelWidgets) start += Plain(name);
        WritePanel("startlevel", "startlevel", start);

        std::string replay;
        for (const char* name :
             {"goal_star1", "goal_star2", "goal_star3", "level_name_txt", "bank_account_score_txt", "score_txt2",
              "customers_lost_score_txt", "customers_served_score_txt", "start_level_btn", "btn_close",
              "easteregg_found", "replaylevel_desc", "difficulty_txt", "trophy_img"})
            replay += Plain(name);
        // This panel's names are listed above by hand, and its bar and markers are named
        // differently from those of the end-of-level panel. Tests must look up "progress" and
        // "star_1" here, not "progressbar" and "star1".
        WritePanel("replaylevel", "replaylevel", replay + BarWithMarkers("progress", "star_"));

        // Five different, rising values, so the three that a difficulty picks can be told apart:
        // difficulty 0 starts at the first, 1 at the second and 2 at the third.
        m_Stage.score1Star = 10;
        m_Stage.score2Star = 100;
        m_Stage.score3Star = 1000;
        m_Stage.score4Star = 1200;
        m_Stage.score5Star = 1500;
        StartLevel();
    }
    // Effects are cleared before the level goes. The store is closed last, so that it is still
    // open during the base's own tear-down.
    void TearDown() override {
        vfx::VFXSystem::Instance().Clear();
        HudLevelTest::TearDown();
        m_store.Close();
    }

    // Dereferences the current profile without a check, so a profile must be current before the
    // first call; SetUp already writes through it.
    static wvh::WVHProfile& Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    // The popup manager's frame and the UI's: an opened panel becomes visible.
    void Frame() {
        // Show() alone is not enough for the visibility checks, so tests call Frame() between
        // Show() and their first look at the panel. The end-of-level count is driven separately,
        // through the popup's own Tick.
        Popups().Tick(0.05f);
        UI().Tick(0.05f);
    }
    // Null when the popup has no panel, so a caller that dereferences the result relies on the
    // popup having been opened.
    static ui::UIWidget* Widget(const wvh::WVHPopup& popup, const std::string& name) {
        return popup.GetPopup() ? popup.GetPopup()->GetWidget(name) : nullptr;
    }
    // A missing widget counts as not visible, the same answer as for a hidden one; Text() tells
    // the two apart.
    static bool Visible(const wvh::WVHPopup& popup, const std::string& name) {
        ui::UIWidget* widget = Widget(popup, name);
        return widget && widget->IsVisible();
    }
    // "<missing>" keeps an absent widget distinct from one whose text is empty, a difference the
    // last test relies on.
    static std::string Text(const wvh::WVHPopup& popup, const std::string& name) {
        ui::UIWidget* widget = Widget(popup, name);
        return widget ? widget->GetText() : "<missing>";
    }
    // The level's goals and the controller's score, then the popup opened.
    void ShowEndLevel(CountingEndLevel& popup, int32_t one, int32_t two, int32_t three, int32_t score) {
        // Goals and score go in before Show(), so the popup opens on the finished result. AddScore
        // adds to what the controller already has: the score passed in is the final one only if
        // the controller stands at 0.
        m_Level->SetGoals(one, two, three);
        Controller().AddScore(score, false);
        popup.Show();
        Frame();
        // A fatal failure in a helper returns from the helper only; the calling test goes on with
        // its next line.
        ASSERT_TRUE(popup.IsOpen());
    }
    // Frames of an uneven length until the count has ended (and a few more).
    static void CountToTheEnd(CountingEndLevel& popup) {
        // 200 steps of 0.037 s make 7.4 s of popup time. The steps do not add up to whole seconds,
        // so the end of the count is overshot and the final value has to be set exactly, not
        // merely reached by luck.
        for (int frame = 0; frame < 200; ++frame) popup.Tick(0.037f);
    }
    // Defines the two effects that the tests ask Playing() about. The file has to be written
    // before Load() reads it, and tests call this before they open the popup.
    void UseEffects() {
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = {\n"
                  "  { Name = 'achieve_star', Type = 'SOUND', Sound = 'none' },\n"
                  "  { Name = 'confetti', Type = 'SOUND', Sound = 'none' },\n"
                  "}\n");
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Reset();
    }
    // Effects are looked up by the hash of their name, so the spelling must match the Name in the
    // file written by UseEffects().
    static bool Playing(const char* effect) { return vfx::VFXSystem::Instance().IsPlaying(names::HashedName(effect)); }

    // Opened in SetUp on the test's own folder and closed in TearDown.
    wvhtest::AnnsStore m_store;
};

// ---- End-of-level popup -----------------------------------------------------------------------

TEST_F(LevelPopupsTest, TheCountEndsExactlyAtTheFinalScoreAndFinishesOnce) {
    // The largest score is past float's exact integers: progress 1 must still give it exactly.
    for (int32_t score : {1234, 7, 16777217}) {
        // 16777217 is 2^24 + 1, the first whole number a float cannot hold: it would come back as
        // 16777216 if the last step were computed in float alone.
        SCOPED_TRACE(score);
        // The level and its controller live through the whole loop, so the score of the round
        // before is taken off first: 1234 - 1234 + 7 gives 7, not 1241.
        Controller().AddScore(-Controller().GetScore(), false);
        CountingEndLevel popup(m_Level.get());
        ShowEndLevel(popup, 100, 200, 300, score);
        EXPECT_EQ(popup.GetFinalScore(), score);
        EXPECT_EQ(Text(popup, "score_txt"), "0");
        // One second must land strictly inside the count. For the score 7 this leaves only the
        // values 1 to 6 as right answers.
        popup.Tick(1.0f);
        EXPECT_GT(popup.GetLastShownScore(), 0);
        EXPECT_LT(popup.GetLastShownScore(), score);
        EXPECT_EQ(popup.finished, 0);
        EXPECT_FALSE(Visible(popup, "exit_btn"));
        CountToTheEnd(popup);
        EXPECT_EQ(popup.GetLastShownScore(), score);
        EXPECT_EQ(Text(popup, "score_txt"), util::FormatNumberLocalized(score));
        // Ticking went on after the end, so this also shows that the end is reported once and not
        // on each later tick.
        EXPECT_EQ(popup.finished, 1);
        // The next round makes a new popup on the same panel file, so this one is closed, and
        // given a frame, before it is destroyed.
        popup.Hide();
        Frame();
    }
}

TEST_F(LevelPopupsTest, AWonLevelShowsItsResultAndContinuesFromTheExitButton) {
    UseEffects();
    // The popup shows 7 customers served and 2 lost, the latter being the first counter less the
    // second: 9 - 7 = 2.
    Controller().SetCounters(9, 7, 0);
    // A flag of the running level is what reveals the easter egg here; the start popup takes it
    // from the value stored in the profile instead.
    m_Level->SetFlag(names::HashedName("mouse_found"), true);
    CountingEndLevel popup(m_Level.get());
    Calls replay;
    Calls cont;
    cont.popup = &popup;
    popup.SetCallbacks(&replay, &Calls::Record, &cont, &Calls::Record);
    // 250 lies between the second goal, 200, and the third, 300: a won level with two stars.
    ShowEndLevel(popup, 100, 200, 300, 250);
    EXPECT_TRUE(popup.IsWon());
    EXPECT_EQ(Text(popup, "goal_star2"), util::FormatNumberLocalized(200));
    EXPECT_EQ(Text(popup, "customers_served_score_txt"), util::FormatNumberLocalized(7));
    EXPECT_EQ(Text(popup, "customers_lost_score_txt"), util::FormatNumberLocalized(2));
    EXPECT_EQ(Text(popup, "bank_account_score_txt"), util::FormatNumberLocalized(12345));
    EXPECT_TRUE(Visible(popup, "easteregg_found"));
    for (const char* name : {"continue_txt", "endlevel_img_win", "endlevel_txt_win"}) EXPECT_TRUE(Visible(popup, name));
    // Both buttons are still hidden at this point although the level is won: they wait for the end
    // of the count.
    for (const char* name : {"replay_txt", "endlevel_img_defeat", "endlevel_txt_defeat", "exit_btn", "map_btn"})
        EXPECT_FALSE(Visible(popup, name)) << name;

    CountToTheEnd(popup);
    EXPECT_TRUE(Playing("confetti"));
    // Two goals were passed, so the picture ending in 02 is the one shown; star2 is visible and
    // star3 is not.
    EXPECT_TRUE(Visible(popup, "endlevel_img_win02"));
    EXPECT_FALSE(Visible(popup, "endlevel_img_win03"));
    EXPECT_TRUE(Visible(popup, "star2"));
    EXPECT_FALSE(Visible(popup, "star3"));
    EXPECT_TRUE(Visible(popup, "exit_btn"));
    // A won level never needs the map button, since the exit button itself leads to the continue
    // callback.
    EXPECT_FALSE(Visible(popup, "map_btn"));

    ui::UIWidget* exit = Widget(popup, "exit_btn");
    // The event goes straight to the widget, so neither its position nor the mouse matters.
    ASSERT_TRUE(exit->FireEvent(ui::kEventLmbRelease));
    EXPECT_FALSE(popup.IsOpen());
    ASSERT_EQ(cont.calls.size(), 1u);
    EXPECT_EQ(cont.calls[0].eventId, ui::kEventLmbRelease);
    EXPECT_EQ(cont.calls[0].widget, exit);
    EXPECT_FALSE(cont.calls[0].popupOpen);  // hidden before the owner hears of it
    EXPECT_TRUE(replay.calls.empty());
}

TEST_F(LevelPopupsTest, ALostLevelOffersReplayOnExitAndTheMapWithoutClosing) {
    CountingEndLevel popup(m_Level.get());
    Calls replay;
    Calls cont;
    cont.popup = &popup;
    popup.SetCallbacks(&replay, &Calls::Record, &cont, &Calls::Record);
    // 50 is below the first goal, 100, which makes the level lost.
    ShowEndLevel(popup, 100, 200, 300, 50);
    EXPECT_FALSE(popup.IsWon());
    EXPECT_TRUE(Visible(popup, "replay_txt"));
    EXPECT_FALSE(Visible(popup, "continue_txt"));
    EXPECT_FALSE(Visible(popup, "exit_btn"));
    EXPECT_FALSE(Visible(popup, "map_btn"));

    CountToTheEnd(popup);
    EXPECT_TRUE(Visible(popup, "endlevel_img_defeat"));
    // A lost level shows the defeat picture and not even the win picture for no stars.
    EXPECT_FALSE(Visible(popup, "endlevel_img_win00"));
    EXPECT_TRUE(Visible(popup, "exit_btn"));
    EXPECT_TRUE(Visible(popup, "map_btn"));

    // The map button has to be tried first: it leaves the popup open, while the exit button closes
    // it.
    ASSERT_TRUE(Widget(popup, "map_btn")->FireEvent(ui::kEventLmbRelease));
    ASSERT_EQ(cont.calls.size(), 1u);
    EXPECT_TRUE(cont.calls[0].popupOpen);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_TRUE(replay.calls.empty());

    ASSERT_TRUE(Widget(popup, "exit_btn")->FireEvent(ui::kEventLmbRelease));
    EXPECT_FALSE(popup.IsOpen());
    // On a lost level the exit button goes to the replay callback. The continue count stays at the
    // single call made by the map button.
    EXPECT_EQ(replay.calls.size(), 1u);
    EXPECT_EQ(cont.calls.size(), 1u);
}

TEST_F(LevelPopupsTest, EachStepCelebratesAtMostTheLowestStarItPassed) {
    UseEffects();
    CountingEndLevel popup(m_Level.get());
    ShowEndLevel(popup, 100, 200, 300, 0);
    // Puts the goals into the popup directly, because this test steps SetShownScore by hand
    // instead of running the count.
    popup.SetGoals(100, 200, 300);
    // A step across goals 1 and 2 celebrates star 1 only; star 2 stays uncelebrated later.
    const struct {
        // Traced with goals 100, 200, 300: 50 passes none, 250 passes two but celebrates star 1,
        // 260 passes nothing new, 300 reaches the third goal exactly, which counts as passed, and
        // 400 adds nothing.
        int32_t shown;
        // The stars celebrated since the popup was made, not just by this step.
        std::vector<int32_t> stars;
        // The picture follows the goals the score has reached, not the stars celebrated: 250 shows
        // the one for two stars although only star 1 was celebrated.
        const char* picture;
    } steps[] = {{50, {}, "endlevel_img_win00"},
                 {250, {1}, "endlevel_img_win02"},
                 {260, {1}, "endlevel_img_win02"},
                 {300, {1, 3}, "endlevel_img_win03"},
                 {400, {1, 3}, "endlevel_img_win03"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        popup.SetShownScore(step.shown);
        EXPECT_EQ(popup.stars, step.stars);
        EXPECT_EQ(popup.GetLastShownScore(), step.shown);
        // Exactly one of the four pictures may be visible, so the other three are checked to be
        // hidden as well.
        for (const char* picture :
             {"endlevel_img_win00", "endlevel_img_win01", "endlevel_img_win02", "endlevel_img_win03"})
            EXPECT_EQ(Visible(popup, picture), std::string(picture) == step.picture) << picture;
    }
    EXPECT_TRUE(Playing("achieve_star"));
    EXPECT_TRUE(Visible(popup, "star3"));
    auto* bar = dynamic_cast<ui::UIProgress*>(Widget(popup, "progressbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetTarget(), 1.0f);  // past the last goal the fill is capped
}

TEST_F(LevelPopupsTest, TheHudHandsTheCallbacksToItsEndOfLevelPopupAndOpensIt) {
    // Connecting comes before the level starts again, because the HUD asks the factory for its
    // popups when it is made.
    wvh::ConnectUiLayer();
    StartLevel();  // the HUD makes its popups again, now through the connected factory
    auto* popup = dynamic_cast<wvh::WVHEndLevelUI*>(Hud().GetPopup(wvh::WVHGameUI::kPopupEndLevel));
    ASSERT_NE(popup, nullptr);
    // Goals and score are set by hand here, since the fixture's ShowEndLevel would open the popup
    // itself and this test is about the HUD opening it. 150 passes the first goal, so the exit
    // button must lead to the continue callback.
    m_Level->SetGoals(100, 200, 300);
    Controller().AddScore(150, false);
    Calls replay;
    Calls cont;
    Hud().ShowEndLevel(replay.Callback(), cont.Callback());
    Frame();
    ASSERT_TRUE(popup->IsOpen());
    // 100 ticks of 0.05 s give 5 s, enough to end the count and bring up the exit button.
    for (int frame = 0; frame < 100; ++frame) popup->Tick(0.05f);
    ASSERT_TRUE(Widget(*popup, "exit_btn")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(cont.calls.size(), 1u);
    EXPECT_TRUE(replay.calls.empty());
}

// ---- Start and replay popups ------------------------------------------------------------------

TEST_F(LevelPopupsTest, StageGoalsFollowTheDifficulty) {
    // The difficulty is the index of the first of three neighbouring scores. Values outside 0 to
    // 2, here 7 and -1, fall back to the goals of difficulty 1.
    const struct {
        int32_t difficulty;
        std::array<int32_t, 3> goals;
    } cases[] = {{0, {10, 100, 1000}},
                 {1, {100, 1000, 1200}},
                 {2, {1000, 1200, 1500}},
                 {7, {100, 1000, 1200}},
                 {-1, {100, 1000, 1200}}};
    for (const auto& c : cases) EXPECT_EQ(wvh::GetStageGoals(m_Stage, c.difficulty), c.goals) << c.difficulty;
}

TEST_F(LevelPopupsTest, TheStartButtonHidesThePopupThenCallsTheOwner) {
    // Difficulty 2 takes the last three scores, 1000, 1200 and 1500, which the goal texts below
    // must show.
    Profile().SetDifficulty(2);
    // Stored for the stage by name, so the start popup can show the easter egg without a running
    // level's flag.
    wvh::SetProfileValue("s1", "mouse_found", 1);
    wvh::WVHStartLevelUI popup;
    Calls owner;
    owner.popup = &popup;
    popup.SetStage(&m_Stage);
    popup.SetCallback(&owner, &Calls::Record);
    popup.Show();
    Frame();
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(Text(popup, "goal_star1"), util::FormatNumberLocalized(1000));
    EXPECT_EQ(Text(popup, "goal_star3"), util::FormatNumberLocalized(1500));
    EXPECT_EQ(Text(popup, "level_name_txt"), "s1");
    EXPECT_TRUE(Visible(popup, "easteregg_found"));

    ui::UIWidget* start = Widget(popup, "start_level_btn");
    ASSERT_TRUE(start->FireEvent(ui::kEventLmbRelease));
    EXPECT_FALSE(popup.IsOpen());
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0].eventId, ui::kEventLmbRelease);
    EXPECT_EQ(owner.calls[0].widget, start);
    // Hidden first, called second: an owner may start the level from the callback without the
    // popup still being open.
    EXPECT_FALSE(owner.calls[0].popupOpen);

    // The close button hides without calling the owner.
    popup.Show();
    Frame();
    // The count of calls stays at the one made by the start button.
    ASSERT_TRUE(Widget(popup, "close_button")->FireEvent(ui::kEventLmbRelease));
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(owner.calls.size(), 1u);
}

// The start popup names the stage by its text in the string table (the Name itself where
// the table has none) and frames its picture; one popup shown for one stage after another
// shows no empty frame for a stage without a picture.
TEST_F(LevelPopupsTest, TheStartPopupTitlesTheStageByItsTextAndFramesOnlyAPicture) {
    // The picture has to exist before the sprite set that names it is loaded.
    Gfx().AddPicture("ui_img/stage_pic.png", 16, 16);
    WriteFile("sprites.lua",
              "Sprites = { { Name = \"stage_pic\", ImageFile = \"ui_img/stage_pic.png\", SpriteC = 1 } }");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    bcolpack::TableWriter table;
    // Only s1 gets a text, so the s9 case below has to fall back to the stage's name.
    table.AddRecord(u"s1", u"Tea at Noon");
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));

    const struct {
        const char* name;
        const char* picture;
        const char* title;
    } cases[] = {{"s1", "stage_pic", "Tea at Noon"}, {"s1", "", "Tea at Noon"}, {"s9", "stage_pic", "s9"}};
    wvh::WVHStartLevelUI popup;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.picture + "'");
        // A copy, so the changed name and picture do not touch the fixture's stage.
        wvh::WVHStagesInfo stage = m_Stage;
        stage.name = names::HashedName(c.name);
        stage.levelUISprite = c.picture;
        popup.SetStage(&stage);
        popup.Show();
        Frame();
        ASSERT_TRUE(popup.IsOpen());
        EXPECT_EQ(Widget(popup, "level_name_txt")->GetDisplayText(), c.title);
        // A stage without a picture must hide the frame, even though the same popup showed one in
        // the round before.
        const bool framed = *c.picture != '\0';
        EXPECT_EQ(Visible(popup, "static"), framed);
        if (framed) {
            EXPECT_EQ(Widget(popup, "static")->GetSprite(0).GetName(), c.picture);
        }
        popup.Hide();
        Frame();
        // The stage dies at the end of this round, so the popup must not be left with its address.
        popup.SetStage(nullptr);
    }
    // The string table and the sprite set are shared by the whole process; without clearing them,
    // later tests would see these entries.
    lang::StrMan::Instance().Clear();
    ui::SpriteSet::GetInstance().Clear();
}

TEST_F(LevelPopupsTest, TheReplayDescriptionEncouragesByTheStarsReachedAndAddsATip) {
    bcolpack::TableWriter table;
    const std::vector<std::pair<std::u16string, std::u16string>> texts = {{u"try_again_later_txt", u"Later"},
                                                                          {u"encourage_failed_txt", u"E0"},
                                                                          {u"encourage_1star_txt", u"E1"},
                                                                          {u"encourage_2star_txt", u"E2"},
                                                                          {u"diff_normal_txt", u"Normal"}};
    for (const auto& text : texts) table.AddRecord(text.first, text.second);
    // The five tips get the same text, so the expected description does not depend on which one
    // the popup picks. The key is built from a single digit, which works for numbers up to 9.
    for (int tip = 1; tip <= 5; ++tip)
        table.AddRecord(u"tip_" + std::u16string(1, static_cast<char16_t>(u'0' + tip)) + u"_txt", u"T");
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));
    // Normal goals: 100, 1000, 1200.
    const struct {
        // Values just below and exactly on a goal: 99 has no star, 100 has one, 1000 has two. From
        // 1200 on, with the three stars reached, the text stands alone without a tip.
        int32_t best;
        const char* text;
    } cases[] = {{99, "E0 T"}, {100, "E1 T"}, {999, "E1 T"}, {1000, "E2 T"}, {1200, "Later"}, {5000, "Later"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        // The last argument is the difficulty of the result; 1 gives both the goals named above
        // and the text "Normal".
        Profile().SetLevelResults("s1", c.best, 1, 1, 1);
        wvh::WVHReplayLevelUI popup;
        popup.SetStage(&m_Stage);
        popup.Show();
        Frame();
        EXPECT_EQ(Text(popup, "replaylevel_desc"), c.text);
        EXPECT_EQ(Text(popup, "difficulty_txt"), "Normal");
        popup.Hide();
        Frame();
    }
    lang::StrMan::Instance().Clear();
}

TEST_F(LevelPopupsTest, TheReplayPopupShowsTheBestResultAtTheDifficultyItWasPlayedAt) {
    for (const char* name : {"ui_trophy_bronze", "ui_trophy_silver", "ui_trophy_gold"})
        Gfx().AddPicture(std::string("ui_img/") + name + ".png", 16, 16);
    WriteFile("sprites.lua",
              "Sprites = { { Name = \"ui_trophy_bronze\", ImageFile = \"ui_img/ui_trophy_bronze.png\", SpriteC = 1 },"
              " { Name = \"ui_trophy_silver\", ImageFile = \"ui_img/ui_trophy_silver.png\", SpriteC = 1 },"
              " { Name = \"ui_trophy_gold\", ImageFile = \"ui_img/ui_trophy_gold.png\", SpriteC = 1 } }");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    // The current difficulty stays easy; the recorded one decides.
    Profile().SetDifficulty(0);
    // Goals by difficulty: for 2 they are 1000, 1200, 1500, so 1300 earns two stars; for 1 they
    // are 100, 1000, 1200, so the same 1300 earns three; for 0 they are 10, 100, 1000, so 50 earns
    // one.
    const struct {
        int32_t difficulty;
        int32_t best;
        // The trophy goes by difficulty and not by stars: gold comes with two stars here and
        // silver with three.
        const char* trophy;
        std::array<bool, 3> stars;
    } cases[] = {{2, 1300, "ui_trophy_gold", {true, true, false}},
                 {1, 1300, "ui_trophy_silver", {true, true, true}},
                 {0, 50, "ui_trophy_bronze", {true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The rounds rely on this replacing the recorded result: the last one expects 50 although
        // 1300 was recorded before it.
        Profile().SetLevelResults("s1", c.best, 7, 3, c.difficulty);
        wvh::WVHReplayLevelUI popup;
        popup.SetStage(&m_Stage);
        popup.Show();
        Frame();
        ASSERT_TRUE(popup.IsOpen());
        const std::array<int32_t, 3> goals = wvh::GetStageGoals(m_Stage, c.difficulty);
        EXPECT_EQ(Text(popup, "goal_star1"), util::FormatNumberLocalized(goals[0]));
        EXPECT_EQ(Text(popup, "score_txt2"), util::FormatNumberLocalized(c.best));
        EXPECT_EQ(Text(popup, "customers_served_score_txt"), util::FormatNumberLocalized(7));
        EXPECT_EQ(Text(popup, "customers_lost_score_txt"), util::FormatNumberLocalized(3));
        EXPECT_EQ(Widget(popup, "trophy_img")->GetSprite(0).GetName(), c.trophy);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(popup, "star_" + std::to_string(i + 1)), c.stars[static_cast<size_t>(i)]) << i;
        auto* bar = dynamic_cast<ui::UIProgress*>(Widget(popup, "progress"));
        ASSERT_NE(bar, nullptr);
        // Set at once, not moving towards it.
        const float fill = wvh::ScoreToProgress(c.best, goals[0], Widget(popup, "star_1"), goals[1],
                                                Widget(popup, "star_2"), goals[2], Widget(popup, "star_3"), bar);
        // Compares the present fill rather than GetTarget(). The expected value comes from the
        // same ScoreToProgress, so this checks that the popup passes the right goals, markers and
        // bar, not the formula itself.
        EXPECT_FLOAT_EQ(bar->GetProgress(), fill);
        popup.Hide();
        Frame();
    }
    ui::SpriteSet::GetInstance().Clear();
}

// The popups preload their panels: the fixture has written them.
TEST_F(LevelPopupsTest, TheConnectedFactoryMakesTheThreePopups) {
    // Must come before the Create calls, which go through the factories it connects.
    wvh::ConnectUiLayer();
    std::unique_ptr<wvh::WVHStartLevelUI> start = wvh::WVHConfig::Instance().CreateStartLevelUI();
    std::unique_ptr<wvh::WVHReplayLevelUI> replay = wvh::WVHConfig::Instance().CreateReplayLevelUI();
    std::unique_ptr<wvh::WVHEndLevelUI> end = wvh::WVHConfig::Instance().CreateEndLevelUI(m_Level.get());
    EXPECT_NE(start, nullptr);
    EXPECT_NE(replay, nullptr);
    EXPECT_NE(end, nullptr);
    // Only a running level gets a result to show.
    std::unique_ptr<wvh::WVHEndLevelUI> outside(wvh::WVHConfig::Instance().CreateEndLevelUI(nullptr));
    ASSERT_NE(outside, nullptr);
    outside->Show();
    Frame();
    EXPECT_TRUE(outside->IsOpen());
    // Empty rather than "<missing>": the widget is there but no score was written, whereas a popup
    // with a level starts at "0".
    EXPECT_EQ(Text(*outside, "score_txt"), "");
    outside->Hide();
}

}  // namespace level_popups_test
