/*
 * Layers the game's award handling over the engine's achievements. Most overrides run the engine's
 * version first and then adjust the result: the profile's list, the progress text, the pop-up's
 * input. Showing an award starts a timer that the frame tick advances and that closes the pop-up
 * when it runs out.
 */
#include "demos/wv1/game/wv1_achievements.h"

#include <utility>

#include "engine/core/names/name_hash.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/text/localization/localized_numbers.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace wv1 {

namespace {

// goal/goal in the current language's digit grouping.
std::string FullProgress(int32_t goal) {
    const std::string number = util::FormatNumberLocalized(goal);
    return number + "/" + number;
}

}  // namespace

WV1Achievements::WV1Achievements(gameflow::UIPopupManager* popups, gameflow::AchievementData* data,
                                 gameflow::AchievementTriggerData* triggers)
    : gameflow::Achievements(popups, data, triggers) {}

WV1Achievements::~WV1Achievements() = default;

// The timer moves only while the pop-up is open or about to open, so time between awards does not
// count.
void WV1Achievements::Tick(float step) {
    gameflow::Achievements::Tick(step);
    gameflow::UIPopup* popup = GetAwardPopup();
    if (!popup) return;
    // A pop-up asked for this frame counts as open: its clock started with the request.
    if (!popup->IsOpen() && !Popups().IsOpenPending(popup->GetName())) return;
    m_popupTimer.Advance(step);
    if (!m_popupTimer.IsDone()) return;
    // Rewound before closing, so a pop-up that still counts as open next frame is not closed again
    // at once.
    m_popupTimer.Restart();
    Popups().ClosePopup(popup->GetName(), 0, 0, false);
}

void WV1Achievements::Award(gameflow::AchievementInfo* record, int32_t level) {
    gameflow::Achievements::Award(record, level);
    // The engine gets a null record as well; only the profile entry needs a real one. Without a
    // current profile the name is not noted.
    if (!record) return;
    if (wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile())
        profile->m_NewAchs.emplace_back(record->name);
}

void WV1Achievements::FormatProgress(std::string& out, const gameflow::AchievementInfo* record, float* fraction) {
    gameflow::Achievements::FormatProgress(out, record, fraction);
    if (!record) {
        out.clear();
        return;
    }
    for (const auto& [name, goal] : {std::pair<const char*, int32_t>{kEarn1000, 1000}, {kEarn10000, 10000}}) {
        // Names are compared by their hash keys. An earnings achievement not yet awarded falls
        // through and keeps the engine's text.
        if (names::HashedNameKey(record->name) != names::HashedNameKey(name) || !IsAwarded(record->name, 1)) continue;
        out = FullProgress(goal);
        // The fraction is raised along with the text, so both read as complete even if the engine
        // computed less from the counter.
        if (fraction) *fraction = 1.0f;
        return;
    }
}

void WV1Achievements::CreateAwardPopup() {
    gameflow::Achievements::CreateAwardPopup();
    // The pop-up goes on its own: the game plays on under it.
    if (gameflow::UIPopup* popup = GetAwardPopup()) popup->SetModal(false);
}

void WV1Achievements::FillAwardPopup(const gameflow::AchievementInfo* record) {
    if (!record || !record->icon.empty()) {
        gameflow::Achievements::FillAwardPopup(record);
        return;
    }
    // Without a medal of its own the icon keeps its picture rather than going blank.
    gameflow::UIPopup* popup = GetAwardPopup();
    if (!popup) return;
    std::string suffix;
    // Called for the suffix it writes; the returned level is not needed here.
    GetAwardLevel(record, &suffix);
    // The record's text goes in as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    ui::UIWidget::SetTextF(popup->GetWidget("achievement_header"), "%s%s", record->header.c_str(), suffix.c_str());
    ui::UIWidget::SetTextF(popup->GetWidget("Achievement_body"), "%s%s", record->body.c_str(), suffix.c_str());
}

void WV1Achievements::ShowAwardPopup() {
    gameflow::UIPopup* popup = GetAwardPopup();
    if (!popup) return;
    Popups().StartPopup(popup->GetName());
    // Each award starts the full time again, whatever was left from the one before.
    m_popupTimer.Start(kPopupSeconds);
}

}  // namespace wv1
