#pragma once
// WV1Achievements: the game's achievements. The engine keeps the counters, keywords and
// triggers and queues an award pop-up for each award; the game changes four things:
//   - an award also goes into the current profile's list of new achievements, which the
//     world map marks until the trophy room has been visited;
//   - the award pop-up shows one achievement, never waits for the player to act on it and
//     closes itself kPopupSeconds after it opened, and it does not hold the game's input;
//   - the two earnings achievements ("achieve_earn1000", "achieve_earn10000") show their
//     full progress once awarded, goal over goal in the language's digit grouping
//     ("1,000/1,000"), whatever the coin counter reads now;
//   - an achievement without an icon leaves the pop-up's icon alone.
// Main thread only.

#include <string>

#include "engine/core/math/counter.h"
#include "engine/gameflow/achievements/achievements.h"

namespace wv1 {

class WV1Achievements : public gameflow::Achievements {
public:
    static constexpr float kPopupSeconds = 3.0f;
    static constexpr const char* kEarn1000 = "achieve_earn1000";
    static constexpr const char* kEarn10000 = "achieve_earn10000";

    // Null managers and tables mean the process-wide ones.
    explicit WV1Achievements(gameflow::UIPopupManager* popups = nullptr, gameflow::AchievementData* data = nullptr,
                             gameflow::AchievementTriggerData* triggers = nullptr);
    ~WV1Achievements() override;

    // The engine's frame, then the pop-up's clock: an open award pop-up closes once it has
    // been shown for kPopupSeconds.
    void Tick(float step) override;
    // The engine's award, then the name goes to the current profile's new achievements.
    void Award(gameflow::AchievementInfo* record, int32_t level) override;
    // Empty without a record; goal/goal for an awarded earnings achievement; otherwise the
    // engine's text. The fraction and the entry record are the engine's in every case.
    void FormatProgress(std::string& out, const gameflow::AchievementInfo* record, float* fraction) override;
    // The engine's pop-up, which then lets the game's input through.
    void CreateAwardPopup() override;
    // The engine's fill; a record without an icon fills only the header and the body.
    void FillAwardPopup(const gameflow::AchievementInfo* record) override;
    // Opens the pop-up and starts its clock.
    void ShowAwardPopup() override;

    const math::Counter& GetPopupTimer() const { return m_popupTimer; }

private:
    math::Counter m_popupTimer;
};

}  // namespace wv1
