#pragma once
// wvh::WVHFoldoutMenuMain: the main menu's slide-out menu ("slideoutmenu_main"). Buttons:
// "closebtn", "ExitBtn" (asks "TXT_SURE_QUIT", then the application quits), "Credits" (fades
// to the credits screen) and the pages beside the buttons "Whoswho", "Settings" and
// "OurStories" ("whoswho_holder", "settings_holder", "ourstories_holder"; see
// WVHFoldoutSlide). A missing widget is skipped; without "buttons_holder" the pages do not
// animate. A game extends the handlers marked virtual.

#include <cstdint>

#include "wvh/ui/foldouts/wvh_foldout_slide.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHFoldoutMenuMain : public WVHPopup {
public:
    static constexpr const char* kCreditsState = "credits";

    WVHFoldoutMenuMain();

    void Show() override;
    void Tick(float dt) override;
    std::string GetLayoutName() const override { return "slideoutmenu_main"; }

    virtual void OnExitClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnCloseClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnWhoswhoClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnSettingsClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnCreditsClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnOurStoriesClicked(int32_t eventId, ui::UIWidget* widget);
    // The yes answer of the quit question.
    virtual void OnQuitConfirmed(int32_t eventId, ui::UIWidget* widget);

    void OpenSubpanel(ui::UIWidget* holder) { m_Slide.OpenSubpanel(holder); }
    const WVHFoldoutSlide& GetSlide() const { return m_Slide; }

protected:
    ui::UIWidget* m_WhoswhoHolder = nullptr;
    ui::UIWidget* m_SettingsHolder = nullptr;
    ui::UIWidget* m_OurStoriesHolder = nullptr;
    ui::UIWidget* m_ButtonsHolder = nullptr;
    WVHFoldoutSlide m_Slide;
};

}  // namespace wvh
