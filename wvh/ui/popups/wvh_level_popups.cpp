/*
 * Puts the numbers of a stage or a finished level into named widgets and wires the buttons. The
 * helpers at the top look widgets up by name and skip missing ones, so the Show methods can fill a
 * layout largely without checks. The start and replay popups take stage and callback from
 * WVHStagePopup and share the start button's handler. WVHEndLevelUI fixes result, goals and score
 * in Show; Tick then counts the score up through SetShownScore until OnCountFinished shows the
 * outcome and the buttons.
 */
#include "wvh/ui/popups/wvh_level_popups.h"

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_score_to_progress.h"

namespace wvh {

namespace {

// The sprite state of a progress bar that holds its fill image.
constexpr int32_t kFillState = 3;
constexpr const char* kGoldFill = "progress_bar_horz_full_gold";
constexpr int32_t kTipCount = 5;

// Null when the popup has no UI yet; callers also treat a widget that is not found as null.
ui::UIWidget* FindIn(const WVHPopup& popup, const std::string& name) {
    return popup.GetPopup() ? popup.GetPopup()->GetWidget(name) : nullptr;
}

// A missing widget is skipped silently, so a misspelt name shows up only as text that never
// changes.
void SetTextOf(const WVHPopup& popup, const std::string& name, const std::string& text) {
    if (ui::UIWidget* widget = FindIn(popup, name)) widget->SetText(text);
}

void SetNumberOf(const WVHPopup& popup, const std::string& name, int32_t value) {
    SetTextOf(popup, name, util::FormatNumberLocalized(value));
}

void PopupSetVisibleOf(const WVHPopup& popup, const std::string& name, bool visible) {
    if (ui::UIWidget* widget = FindIn(popup, name)) widget->SetVisible(visible);
}

// The callback runs when the left mouse button is released over the widget. The object comes back
// as the handler's untyped data pointer, so it must have exactly the type that the handler casts
// to.
void SetHandlerOf(const WVHPopup& popup, const std::string& name, ui::UIWidget::EventCallback callback, void* object) {
    if (ui::UIWidget* widget = FindIn(popup, name)) widget->SetEventHandler(ui::kEventLmbRelease, {callback, object});
}

// Widget names count from 1 and the array from 0: goals[0] goes to goal_star1.
void ShowGoals(const WVHPopup& popup, const std::array<int32_t, 3>& goals) {
    for (size_t i = 0; i < goals.size(); ++i) SetNumberOf(popup, "goal_star" + std::to_string(i + 1), goals[i]);
}

// The marker of a stage whose mouse the current profile has found.
void ShowEasterEgg(const WVHPopup& popup, const WVHStagesInfo& stage) {
    PopupSetVisibleOf(popup, "easteregg_found", GetProfileValue(stage.name.name, "mouse_found") > 0);
}

// May be null; the popups then fall back to normal difficulty in the start popup and to zero
// results and money elsewhere.
const WVHProfile* PopupProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

std::u16string Text(const std::string& key) { return lang::StrMan::Instance().Get(key, u""); }

// Both popups' start button: hide, then hand the click to the owner.
template <class Popup>
bool OnStartReleased(void* data, int32_t eventId, ui::UIWidget* widget) {
    // Popup must be the type whose this pointer was registered in Show, since nothing checks the
    // cast.
    auto* popup = static_cast<Popup*>(data);
    // The popup is used again after Hide, so hiding must not destroy it. Hiding first also means
    // that the owner's callback runs with this popup already put away.
    popup->Hide();
    popup->CallOwner(eventId, widget);
    return true;
}

// Only hides the popup; the owner's callback is not called, so closing starts nothing.
template <class Popup>
bool OnCloseReleased(void* data, int32_t, ui::UIWidget*) {
    static_cast<Popup*>(data)->Hide();
    return true;
}

}  // namespace

// With star scores 100, 200, 300, 400 and 500, difficulty 0 gives 100/200/300, 2 gives
// 300/400/500, and 1 or an unexpected value such as 7 gives 200/300/400.
std::array<int32_t, 3> GetStageGoals(const WVHStagesInfo& stage, int32_t difficulty) {
    if (difficulty == 0) return {stage.score1Star, stage.score2Star, stage.score3Star};
    if (difficulty == 2) return {stage.score3Star, stage.score4Star, stage.score5Star};
    return {stage.score2Star, stage.score3Star, stage.score4Star};
}

// ---- Start popup ------------------------------------------------------------------------------

// Dims the screen, does not pause, centres in the play area.
WVHStagePopup::WVHStagePopup() : WVHPopup(nullptr, true, false, true) {}

WVHStagePopup::~WVHStagePopup() { m_Stage = nullptr; }

void WVHStagePopup::CallOwner(int32_t eventId, ui::UIWidget* widget) const {
    WVHPopupCallback{m_CallbackObject, m_CallbackMethod}.Call(eventId, widget);
}

void WVHStartLevelUI::Show() {
    // The base Show comes first; m_Popup still being null afterwards means there are no widgets to
    // fill.
    WVHPopup::Show();
    if (!m_Popup) return;
    if (!m_Stage) {
        LOG_WARNING << "Start popup shown without a stage";
        return;
    }
    const WVHProfile* profile = PopupProfile();
    // Without a profile the goals are those of normal difficulty, 1.
    ShowGoals(*this, GetStageGoals(*m_Stage, profile ? profile->GetDifficulty() : 1));
    // The stage's picture in its frame; a stage without one shows no empty frame. The popup
    // is shown for one stage after another, so the frame is shown or hidden every time.
    if (ui::UIWidget* picture = FindIn(*this, "static")) {
        const bool hasPicture = !m_Stage->levelUISprite.empty();
        if (hasPicture) picture->SetSpriteImage(0, m_Stage->levelUISprite);
        picture->SetVisible(hasPicture);
    }
    SetTextOf(*this, "level_name_txt", m_Stage->name.name);
    SetHandlerOf(*this, "start_level_btn", &OnStartReleased<WVHStartLevelUI>, this);
    SetHandlerOf(*this, "close_button", &OnCloseReleased<WVHStartLevelUI>, this);
    ShowEasterEgg(*this, *m_Stage);
}

// ---- Replay popup -----------------------------------------------------------------------------

void WVHReplayLevelUI::Show() {
    WVHPopup::Show();
    if (!m_Popup || !m_Stage) return;
    const WVHProfile* profile = PopupProfile();
    int32_t served = 0;
    int32_t lost = 0;
    int32_t difficulty = 0;
    // The call fills served, lost and difficulty by reference. Without a profile they stay 0, so
    // the popup shows a best score of 0 against the easy goals.
    const int32_t best = profile ? profile->GetLevelResults(m_Stage->name.name, served, lost, difficulty) : 0;
    // The goals of the difficulty the best result was played at, not of the current one.
    const std::array<int32_t, 3> goals = GetStageGoals(*m_Stage, difficulty);
    ShowGoals(*this, goals);
    SetTextOf(*this, "level_name_txt", m_Stage->name.name);
    SetNumberOf(*this, "bank_account_score_txt", profile ? profile->m_Money : 0);
    SetNumberOf(*this, "score_txt2", best);
    SetNumberOf(*this, "customers_lost_score_txt", lost);
    SetNumberOf(*this, "customers_served_score_txt", served);
    // Each star is set either way, so a popup reused for another stage keeps none of the old ones.
    // With goals 200/300/400 a best score of 300 shows stars 1 and 2.
    for (size_t i = 0; i < goals.size(); ++i) PopupSetVisibleOf(*this, "star_" + std::to_string(i + 1), best >= goals[i]);
    if (auto* bar = dynamic_cast<ui::UIProgress*>(FindIn(*this, "progress"))) {
        // The star widgets go in together with the goals, so moving a star in the layout can move
        // the fill.
        bar->SetProgress(ScoreToProgress(best, goals[0], FindIn(*this, "star_1"), goals[1], FindIn(*this, "star_2"),
                                         goals[2], FindIn(*this, "star_3"), bar),
                         true);
        bar->SetSpriteImage(kFillState, kGoldFill);
    }
    SetHandlerOf(*this, "start_level_btn", &OnStartReleased<WVHReplayLevelUI>, this);
    SetHandlerOf(*this, "btn_close", &OnCloseReleased<WVHReplayLevelUI>, this);
    ShowEasterEgg(*this, *m_Stage);
    SetDescription(best, goals);
    // The same split as in GetStageGoals, where other values mean normal; if the two differed,
    // label and trophy would not match the goals shown.
    const bool easy = difficulty == 0;
    const bool hard = difficulty == 2;
    if (ui::UIWidget* label = FindIn(*this, "difficulty_txt"))
        label->SetText(Text(easy ? "diff_easy_txt" : hard ? "diff_hard_txt" : "diff_normal_txt"));
    if (ui::UIWidget* trophy = FindIn(*this, "trophy_img"))
        trophy->SetSpriteImage(0, easy ? "ui_trophy_bronze" : hard ? "ui_trophy_gold" : "ui_trophy_silver");
}

void WVHReplayLevelUI::SetDescription(int32_t best, const std::array<int32_t, 3>& goals) {
    ui::UIWidget* description = FindIn(*this, "replaylevel_desc");
    if (!description) return;
    // With goals 200/300/400, a best score of 400 gets the come-back-later text without a tip, 150
    // the failed text, 250 the one-star text and 350 the two-star text.
    if (best >= goals[2]) {
        description->SetText(Text("try_again_later_txt"));
        return;
    }
    const char* encourage = best < goals[0]   ? "encourage_failed_txt"
                            : best < goals[1] ? "encourage_1star_txt"
                                              : "encourage_2star_txt";
    // Tip keys run from tip_1_txt to tip_5_txt; raising kTipCount needs a text for each new key.
    const int32_t tip = math::Random::Instance().RangeInt(1, kTipCount);
    description->SetText(Text(encourage) + u" " + Text("tip_" + std::to_string(tip) + "_txt"));
}

// ---- End-of-level popup -----------------------------------------------------------------------

// Over the level, which stays lit and running; centred in the play area.
WVHEndLevelUI::WVHEndLevelUI(WVHLevel* level) : WVHPopup(level, false, false, true) { Preload(); }

WVHEndLevelUI::~WVHEndLevelUI() = default;

// Call this before Show: the map button copies the continue callback there. The exit button reads
// both callbacks only when clicked, so a later change would reach it but not the map button.
void WVHEndLevelUI::SetCallbacks(void* replayObject, WVHPopupCallback::Method replayMethod, void* continueObject,
                                 WVHPopupCallback::Method continueMethod) {
    m_ReplayCallback = {replayObject, replayMethod};
    m_ContinueCallback = {continueObject, continueMethod};
}

ui::UIWidget* WVHEndLevelUI::Find(const std::string& name) const { return FindIn(*this, name); }

void WVHEndLevelUI::ShowWidget(const std::string& name, bool visible) const { PopupSetVisibleOf(*this, name, visible); }

void WVHEndLevelUI::Show() {
    // The count restarts from 0, so stars passed in an earlier showing are celebrated again.
    m_LastShownScore = 0;
    m_CountTimer.Start(kCountSeconds);
    WVHPopup::Show();
    if (!m_Popup || !m_Level) return;
    WVHController* controller = WVHController::Of(m_Level);
    // Result, goals and score are taken once. The level runs on behind the popup, but the count
    // keeps to these values.
    m_Won = m_Level->IsGoalReached();
    // Star thresholds are numbered from 1, the array from 0.
    for (uint32_t i = 0; i < 3; ++i) m_Goals[i] = m_Level->GetStarThreshold(i + 1);
    m_FinalScore = controller ? controller->GetScore() : 0;
    ShowGoals(*this, m_Goals);
    SetHandlerOf(*this, "exit_btn", &WVHEndLevelUI::OnExitReleased, this);
    // Both buttons stay hidden until OnCountFinished, so the count cannot be cut short with them.
    ShowWidget("exit_btn", false);
    // The map button calls the owner directly and leaves the popup open.
    SetHandlerOf(*this, "map_btn", m_ContinueCallback.method, m_ContinueCallback.object);
    ShowWidget("map_btn", false);
    // The win and defeat widgets are set as opposites on each showing, since the same popup may
    // have shown the other result before.
    for (const char* name : {"continue_txt", "endlevel_img_win", "endlevel_txt_win"}) ShowWidget(name, m_Won);
    for (const char* name : {"replay_txt", "endlevel_img_defeat", "endlevel_txt_defeat"}) ShowWidget(name, !m_Won);
    SetNumberOf(*this, "customers_served_score_txt", controller ? controller->GetGroupsServed() : 0);
    SetNumberOf(*this, "customers_lost_score_txt", controller ? controller->GetLostGroupCount() : 0);
    SetTextOf(*this, "score_txt", "0");
    const WVHProfile* profile = PopupProfile();
    SetNumberOf(*this, "bank_account_score_txt", profile ? profile->m_Money : 0);
    if (ui::UIWidget* bar = Find("progressbar")) bar->SetSpriteImage(kFillState, kGoldFill);
    ShowWidget("easteregg_found", m_Level->HasFlag(names::HashedName("mouse_found")));
}

void WVHEndLevelUI::Tick(float dt) {
    // A negative remainder marks a finished count, while exactly 0 still gets one more step. This
    // test keeps OnCountFinished from running again on later frames.
    if (!IsOpen() || m_CountTimer.m_remaining < 0.0f) return;
    // The timer moves before its progress is read, so the last step reaches the full score.
    // Halfway to a final score of 901 the text shows 450, as the fraction is dropped.
    m_CountTimer.Tick(dt);
    // In double: the last step, at progress 1, shows the final score exactly at any size.
    const auto shown = static_cast<int32_t>(static_cast<double>(m_CountTimer.GetProgress()) * m_FinalScore);
    SetScoreText(shown);
    SetShownScore(shown);
    // Must follow SetShownScore, which hides the defeat picture that OnCountFinished shows for a
    // lost level.
    if (m_CountTimer.m_remaining < 0.0f) OnCountFinished();
}

void WVHEndLevelUI::SetScoreText(int32_t score) { SetNumberOf(*this, "score_txt", score); }

void WVHEndLevelUI::SetShownScore(int32_t score) {
    const int32_t g1 = m_Goals[0];
    const int32_t g2 = m_Goals[1];
    const int32_t g3 = m_Goals[2];
    // Hidden at every step, even for a lost level, so the outcome is not given away by this
    // picture during the count.
    ShowWidget("endlevel_img_defeat", false);
    // With rising goals exactly one of these four pictures shows: for goals 200/300/400 a score of
    // 150 gives win00, 250 win01, 350 win02 and 400 win03.
    ShowWidget("endlevel_img_win00", score < g1);
    ShowWidget("endlevel_img_win01", score >= g1 && score < g2);
    ShowWidget("endlevel_img_win02", score >= g2 && score < g3);
    ShowWidget("endlevel_img_win03", score >= g3);
    // Without a bar the star widgets are left as they are too.
    if (ui::UIWidget* bar = Find("progressbar")) {
        for (int32_t i = 0; i < 3; ++i) ShowWidget("star" + std::to_string(i + 1), score >= m_Goals[i]);
        const float fill = ScoreToProgress(score, g1, Find("star1"), g2, Find("star2"), g3, Find("star3"), bar);
        if (auto* progress = dynamic_cast<ui::UIProgress*>(bar)) progress->SetProgress(fill, false);
    }
    // One star per step: a step across two goals celebrates the lower one only, and the
    // next step starts above both.
    const int32_t previous = m_LastShownScore;
    // A goal counts as passed when the previous score was below it and this one reaches it. With
    // goals 100/110/500 a step from 90 to 120 celebrates star 1 only. A missing star widget does
    // not use up the step, and a goal of 0 is not celebrated, as the count starts there.
    for (int32_t i = 0; i < 3; ++i) {
        ui::UIWidget* star = Find("star" + std::to_string(i + 1));
        if (previous < m_Goals[i] && m_Goals[i] <= score && star) {
            OnStarPassed(i + 1, star);
            break;
        }
    }
    // Stored after the loop; stored earlier, no goal could lie between the previous score and this
    // one.
    m_LastShownScore = score;
}

void WVHEndLevelUI::OnStarPassed(int32_t, ui::UIWidget* widget) {
    if (!widget) return;
    // The centre is the position plus half the size: a star at 0.4 with width 0.1 plays the effect
    // at 0.45.
    vfx::VFXSystem::Instance().Play("achieve_star", widget->GetPos() + widget->GetSize() / 2.0f, -1.0f, false);
}

void WVHEndLevelUI::OnCountFinished() {
    // The outcome follows m_Won from the level, not the number of stars counted.
    if (m_Won) {
        vfx::VFXSystem::Instance().Play("confetti", math::Vec2(0.5f, 0.5f), -1.0f, false);
        audio::Audio::Instance().PlaySound("level_completed", 1.0f, 0.0f);
    } else {
        audio::Audio::Instance().PlaySound("level_failed", 1.0f, 0.0f);
        // Replaces win00, the picture SetShownScore leaves for a score below the first goal.
        ShowWidget("endlevel_img_defeat", true);
        ShowWidget("endlevel_img_win00", false);
    }
    ShowWidget("exit_btn", true);
    // After a loss the exit button replays, so the map button is the way to continue without
    // replaying. After a win the exit button already continues.
    ShowWidget("map_btn", !m_Won);
}

// Static because the widget takes a plain function; popup is the this pointer registered in Show.
bool WVHEndLevelUI::OnExitReleased(void* popup, int32_t eventId, ui::UIWidget* widget) {
    static_cast<WVHEndLevelUI*>(popup)->OnExitClicked(eventId, widget);
    return true;
}

void WVHEndLevelUI::OnExitClicked(int32_t eventId, ui::UIWidget* widget) {
    // Hidden before the owner is called; the members are still read afterwards, so the object must
    // outlive Hide.
    Hide();
    const WVHPopupCallback& callback = m_Won ? m_ContinueCallback : m_ReplayCallback;
    // Without a callback for this result the button just closes the popup.
    if (callback.IsSet()) callback.Call(eventId, widget);
}

}  // namespace wvh
