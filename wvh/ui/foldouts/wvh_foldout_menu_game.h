#pragma once
// wvh::WVHFoldoutMenuGame: the pause menu of a level ("slideoutmenu_game"). It pauses the
// level while open and prints "txt_paused" in "BigFont4", white, in the middle of the screen.
// The text is drawn with the menu's panel (before its children), so above the popup
// manager's dim panel and below the menu's buttons; drawn with the level it would lie under
// the dim and come out grey. Buttons: "closebtn", "ExitBtn" (asks "TXT_SURE_GO_MAP", records and saves
// the day's result without the goal (WVHLevel::RecordDayResult) and fades to the world map),
// "HowToPlay" (the level's help), "Retry" (asks "TXT_SURE_RESTART"; the menu stays 0.5 s, then
// hides and the level restarts), "Settings" and "Customers" (pages beside the buttons,
// "settings_holder" and "customers_holder"; see WVHFoldoutSlide) and "LikeUs", which is always
// hidden. A missing widget is skipped. A game extends the handlers marked virtual.

#include <cstdint>

#include "engine/core/math/counter.h"
#include "wvh/ui/foldouts/wvh_foldout_slide.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHFoldoutMenuGame : public WVHPopup {
public:
    static constexpr float kRestartDelay = 0.5f;
    static constexpr const char* kPausedFont = "BigFont4";
    static constexpr const char* kPausedKey = "txt_paused";

    explicit WVHFoldoutMenuGame(WVHLevel* level);

    void Show() override;
    void Tick(float dt) override;
    std::string GetLayoutName() const override { return "slideoutmenu_game"; }

    // The button handlers; each takes the widget event's id and the widget that raised it.
    virtual void OnCloseClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnSettingsClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnHowToPlayClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnExitClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnRetryClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnCustomersClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnLikeUsClicked(int32_t eventId, ui::UIWidget* widget);
    // The yes answers of the two questions.
    virtual void OnExitConfirmed(int32_t eventId, ui::UIWidget* widget);
    virtual void OnRetryConfirmed(int32_t eventId, ui::UIWidget* widget);

    // Opens, switches or (null) closes the page area.
    void OpenSubpanel(ui::UIWidget* holder) { m_Slide.OpenSubpanel(holder); }
    const WVHFoldoutSlide& GetSlide() const { return m_Slide; }

protected:
    ui::UIWidget* m_SettingsHolder = nullptr;
    ui::UIWidget* m_CustomersHolder = nullptr;
    ui::UIWidget* m_ButtonsHolder = nullptr;
    WVHFoldoutSlide m_Slide;
    math::Counter m_RestartTimer;
    bool m_RestartPending = false;
};

}  // namespace wvh
