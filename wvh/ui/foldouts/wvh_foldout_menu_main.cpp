/*
 * Runs the main menu's slide-out menu, with the same plan as a level's pause menu but without a
 * level. Showing it walks two tables, one that gives each holder its page and one that binds each
 * button. Page buttons pass a holder to m_Slide, which Tick moves along with the current page,
 * while the others close the menu, change the game state or ask before quitting. Showing must come
 * before any page can open, because it finds the holders and resets the slide.
 */
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"

#include "engine/core/log/logger.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/foldouts/wvh_foldout_pages.h"
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

namespace wvh {

namespace {

using MainMenu = WVHFoldoutMenuMain;

}  // namespace

// The slide gets the popup's name because its destructor looks the panel up by it; it must stay
// equal to GetLayoutName.
WVHFoldoutMenuMain::WVHFoldoutMenuMain() : WVHPopup(nullptr, false, false, true) {
    m_Slide.SetPopupName("slideoutmenu_main");
    Preload();
}

void WVHFoldoutMenuMain::Show() {
    WVHPopup::Show();
    if (!m_Popup) return;
    // The pages in the order they are made; each holder gets its page once.
    const struct {
        const char* holder;
        // The address of the member to fill, so that one loop can set all the holder pointers.
        ui::UIWidget** field;
        // When true the page comes from the game's config and the extras value is not read;
        // kCustomers in the settings row is only a filler.
        bool settings;
        ExtrasPage extras;
    } pages[] = {
        {"settings_holder", &m_SettingsHolder, true, ExtrasPage::kCustomers},
        {"ourstories_holder", &m_OurStoriesHolder, false, ExtrasPage::kOurStories},
        {"whoswho_holder", &m_WhoswhoHolder, false, ExtrasPage::kWhoswho},
    };
    for (const auto& page : pages) {
        // The member is written before the null test, so a missing widget leaves null there and
        // not a pointer from an earlier showing.
        ui::UIWidget* holder = m_Popup->GetWidget(page.holder);
        *page.field = holder;
        if (!holder) continue;
        holder->Hide();
        // A page made by an earlier showing is kept; the holder has still been hidden above, so
        // the menu starts with no page visible.
        if (holder->GetUserData()) continue;
        std::unique_ptr<WVHSubpanel> subpanel;
        if (page.settings)
            subpanel = WVHConfig::Instance().CreateSubpanelSettings(holder);
        else
            subpanel = MakeExtrasPage(page.extras, holder, nullptr);
        // The page moves to the holder, where Tick finds it again through the user data.
        WVHSubpanel::GiveToHolder(holder, std::move(subpanel));
    }
    m_ButtonsHolder = m_Popup->GetWidget("buttons_holder");
    // The pages slide beside the button column; without it they cannot open.
    if (!m_ButtonsHolder) LOG_WARNING << "slideoutmenu_main has no buttons_holder: its pages stay closed";

    const struct {
        const char* name;
        ui::UIWidget::EventCallback handler;
    } buttons[] = {
        {"closebtn", &ui::CallMember<&MainMenu::OnCloseClicked>},
        {"ExitBtn", &ui::CallMember<&MainMenu::OnExitClicked>},
        {"Whoswho", &ui::CallMember<&MainMenu::OnWhoswhoClicked>},
        {"Credits", &ui::CallMember<&MainMenu::OnCreditsClicked>},
        {"OurStories", &ui::CallMember<&MainMenu::OnOurStoriesClicked>},
        {"Settings", &ui::CallMember<&MainMenu::OnSettingsClicked>},
    };
    // Each handler is bound with this menu as its object, so a derived menu's overrides are the
    // ones called.
    for (const auto& button : buttons)
        if (ui::UIWidget* widget = m_Popup->GetWidget(button.name))
            m_Popup->Bind(widget, ui::kEventLmbRelease, {button.handler, this});

    // Comes after the holders are hidden and the column is found: the slide then starts closed,
    // with no current page.
    m_Slide.Reset(m_ButtonsHolder);
}

// There is no test for the button column here: the page buttons refuse to open anything without
// it, so no page becomes current through them. The slide itself accepts a null popup.
void WVHFoldoutMenuMain::Tick(float dt) {
    if (!IsOpen()) {
        m_Slide.Unplace();
        return;
    }
    if (ui::UIWidget* current = m_Slide.GetCurrent())
        if (auto* page = static_cast<WVHSubpanel*>(current->GetUserData())) page->Tick(dt);
    m_Slide.Tick(dt, m_Popup);
}

// Nothing is closed yet; a no answer has no handler and leaves the menu as it was.
void WVHFoldoutMenuMain::OnExitClicked(int32_t, ui::UIWidget*) {
    gameflow::UIPopupManager::YesNoRequest request;
    request.message = util::Utf8ToWide("TXT_SURE_QUIT");
    request.yesHandler = {&ui::CallMember<&MainMenu::OnQuitConfirmed>, this};
    request.yesText = gameflow::UIPopupManager::kYesText;
    request.noText = gameflow::UIPopupManager::kNoText;
    request.popupName = gameflow::UIPopupManager::kYesNoPopup;
    gameflow::UIPopupManager::Instance().StartYesNo(request);
}

void WVHFoldoutMenuMain::OnCloseClicked(int32_t, ui::UIWidget*) { Hide(); }

// The pages need the button column to slide beside; without it they stay closed.
void WVHFoldoutMenuMain::OnWhoswhoClicked(int32_t, ui::UIWidget*) {
    // The test sits in the handlers and not in OpenSubpanel, so code that calls that method
    // directly has to see to the column itself. A null holder closes an open page.
    if (m_ButtonsHolder) OpenSubpanel(m_WhoswhoHolder);
}

void WVHFoldoutMenuMain::OnSettingsClicked(int32_t, ui::UIWidget*) {
    if (m_ButtonsHolder) OpenSubpanel(m_SettingsHolder);
}

// The menu hides before the fade is started.
void WVHFoldoutMenuMain::OnCreditsClicked(int32_t, ui::UIWidget*) {
    Hide();
    gameflow::GameFlowManager::Instance().StartTransition("fade", kCreditsState, "");
}

void WVHFoldoutMenuMain::OnOurStoriesClicked(int32_t, ui::UIWidget*) {
    if (m_ButtonsHolder) OpenSubpanel(m_OurStoriesHolder);
}

// Without an application instance the answer has no effect.
void WVHFoldoutMenuMain::OnQuitConfirmed(int32_t, ui::UIWidget*) {
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) app->DestroyWindow();
}

}  // namespace wvh
