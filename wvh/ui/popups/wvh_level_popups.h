#pragma once
// The three popups that frame a level, each drawing a score bar with three star markers:
// - wvh::WVHStartLevelUI: before a stage never completed; its goals at the current
//   difficulty, its name (the string table's text for the stage's Name, the Name itself
//   where there is none), its picture (no frame for a stage without one), and a start button.
// - wvh::WVHReplayLevelUI: before a stage played before; the best result, its stars and
//   trophy by the difficulty it was played at, a line of encouragement and a tip.
// - wvh::WVHEndLevelUI: at the end of a level; counts the score up over 3 s, lighting the
//   stars and the result picture as the count passes each goal, then offers to continue
//   (won) or to replay (lost).
// The owner of a start or replay popup sets the stage and the callback, then calls Show; the
// start button hides the popup and calls the callback with the click's event arguments.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math/counter.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

struct WVHStagesInfo;

// The three star goals of a stage at a difficulty: easy (0) its goals 1 to 3, hard (2) its
// goals 3 to 5, normal (1 and any other value) its goals 2 to 4.
std::array<int32_t, 3> GetStageGoals(const WVHStagesInfo& stage, int32_t difficulty);

// What the start and replay popups share: the stage they show and the owner's callback.
// Both dim the screen, do not pause and centre in the play area.
class WVHStagePopup : public WVHPopup {
public:
    WVHStagePopup();
    ~WVHStagePopup() override;

    // Set by the owner before Show; the stage is not owned.
    void SetStage(const WVHStagesInfo* stage) { m_Stage = stage; }
    void SetCallback(void* object, WVHPopupCallback::Method method) {
        m_CallbackObject = object;
        m_CallbackMethod = method;
    }
    const WVHStagesInfo* GetStage() const { return m_Stage; }
    // The start action's second half: the owner's callback with the click's arguments.
    void CallOwner(int32_t eventId, ui::UIWidget* widget) const;

protected:
    void* m_CallbackObject = nullptr;
    WVHPopupCallback::Method m_CallbackMethod = nullptr;
    const WVHStagesInfo* m_Stage = nullptr;
};

class WVHStartLevelUI : public WVHStagePopup {
public:
    WVHStartLevelUI() { Preload(); }

    // Needs the stage: without one the popup opens empty.
    void Show() override;
    std::string GetLayoutName() const override { return "startlevel"; }
};

class WVHReplayLevelUI : public WVHStagePopup {
public:
    WVHReplayLevelUI() { Preload(); }

    void Show() override;
    std::string GetLayoutName() const override { return "replaylevel"; }

protected:
    // "replaylevel_desc": a best score at the top goal asks to come back later; below it an
    // encouragement by the stars reached, a blank and one of five tips.
    void SetDescription(int32_t best, const std::array<int32_t, 3>& goals);
};

class WVHEndLevelUI : public WVHPopup {
public:
    // Seconds the score takes to count up.
    static constexpr float kCountSeconds = 3.0f;

    explicit WVHEndLevelUI(WVHLevel* level);
    ~WVHEndLevelUI() override;

    // Restarts the count from 0 and fills the panel from the level and its controller.
    void Show() override;
    // One count-up step while open and counting; the last step ends the count.
    void Tick(float dt) override;
    std::string GetLayoutName() const override { return "endlevel"; }
    // The result picture, stars and bar for a shown score; celebrates at most one star passed
    // since the previous step.
    virtual void SetShownScore(int32_t score);
    virtual void SetScoreText(int32_t score);
    // Plays "achieve_star" at the centre of the star's widget.
    virtual void OnStarPassed(int32_t star, ui::UIWidget* widget);
    // Confetti and fanfare for a won level, the defeat picture and sound for a lost one; then
    // the buttons.
    virtual void OnCountFinished();

    // No effect on the widgets; Show attaches them.
    void SetCallbacks(void* replayObject, WVHPopupCallback::Method replayMethod, void* continueObject,
                      WVHPopupCallback::Method continueMethod);

    bool IsWon() const { return m_Won; }
    const math::Counter& GetCountTimer() const { return m_CountTimer; }
    const std::array<int32_t, 3>& GetGoals() const { return m_Goals; }
    int32_t GetFinalScore() const { return m_FinalScore; }
    int32_t GetLastShownScore() const { return m_LastShownScore; }

protected:
    // "exit_btn": hides the popup, then replays a lost level or continues after a won one.
    void OnExitClicked(int32_t eventId, ui::UIWidget* widget);
    ui::UIWidget* Find(const std::string& name) const;
    void ShowWidget(const std::string& name, bool visible) const;

    math::Counter m_CountTimer;
    bool m_Won = false;
    WVHPopupCallback m_ReplayCallback;
    WVHPopupCallback m_ContinueCallback;
    std::array<int32_t, 3> m_Goals{};
    int32_t m_FinalScore = 0;
    int32_t m_LastShownScore = 0;

private:
    static bool OnExitReleased(void* popup, int32_t eventId, ui::UIWidget* widget);
};

}  // namespace wvh
