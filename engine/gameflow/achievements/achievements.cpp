// Achievements: the frame (timers and the award pop-up queue) and the object's life.

#include "engine/gameflow/achievements/achievements.h"

#include <utility>

#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"

namespace gameflow {

Achievements::Achievements(UIPopupManager* popups, AchievementData* data, AchievementTriggerData* triggers)
    : AchievementStore(data, triggers), m_popups(popups) {}

Achievements::~Achievements() = default;

UIPopupManager& Achievements::Popups() const { return m_popups ? *m_popups : UIPopupManager::Instance(); }

UIPopup* Achievements::GetAwardPopup() const {
    return m_awardPopupName.empty() ? nullptr : Popups().FindPopup(m_awardPopupName);
}

UIPopup* Achievements::GetListPopup() const {
    return m_listPopupName.empty() ? nullptr : Popups().FindPopup(m_listPopupName);
}

void Achievements::MakeDialog(UIPopup& popup) const {
    UIPopupManager::PopupDesc desc;
    desc.file = popup.GetName();
    desc.flags = UIPopupManager::kFlagDialog | UIPopupManager::kFlagBackClosable | UIPopupManager::kFlagApplyToExisting;
    Popups().RegisterPopup(&desc);
}

// ---- Frame ---------------------------------------------------------------------------------

void Achievements::Tick(float step) {
    if (PopupsOn() && !GetAwardPopup()) CreateAwardPopup();
    m_timerAccumulator += step;
    // A long frame still counts one second only; the rest waits for the next calls.
    if (m_timerAccumulator > 1.0f) {
        m_timerAccumulator -= 1.0f;
        AdvanceTimers();
    }
    if (!PopupsPaused() && CanShowPopups()) ShowNextPopup();
}

// Only the current profile's timers run: global ones stand still even in global mode.
// Each timer's triggers are evaluated before the next timer moves, as a trigger may
// compare two timers. Entries are fetched by index each time: a hook run by a firing
// trigger may add timers.
void Achievements::AdvanceTimers() {
    Keywords& timers = ActiveTimerStore();
    for (int32_t i = 0; i < timers.GetLocalCount(); ++i) {
        Keywords::KEYWORD_DATA* entry = timers.FindLocal(i);
        if (!entry) continue;
        const std::string name = entry->name;
        const int32_t value = timers.Set(name, true, 1, true);
        for (const AchievementTriggerInfo* trigger : TimerCandidates(name, value)) EvaluateTrigger(*trigger);
    }
}

// ---- Award pop-ups -------------------------------------------------------------------------

// A pop-up whose opening is still queued counts as open: otherwise two calls in one frame
// would fill it twice and the first award would never show.
void Achievements::ShowNextPopup() {
    if (PopupQueue().empty()) return;
    UIPopup* popup = GetAwardPopup();
    if (!popup || popup->IsOpen() || Popups().IsOpenPending(popup->GetName())) return;
    AchievementInfo* record = TakeNextPopup();
    if (!record->sound.empty() && audio::AudioManager::Exists())
        audio::AudioManager::Instance().PlaySound(record->sound, false);
    FillAwardPopup(record);
    ShowAwardPopup();
    m_popupEvent.Fire(record);
}

}  // namespace gameflow
