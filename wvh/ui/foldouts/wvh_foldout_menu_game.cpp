/*
 * Runs the in-level pause menu on top of a popup: showing it looks up the widgets, hangs a page on
 * each holder and binds the buttons. Clicks then either act at once, ask a question whose yes
 * answer calls a second handler, or hand a holder to m_Slide. Tick moves that slide, ticks the
 * current page and counts down a confirmed restart. The widget pointers are looked up again at
 * each showing, and the slide is reset last because it needs the button column.
 */
#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"

#include <memory>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/math/colour.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/web/links/link_url.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/foldouts/wvh_foldout_pages.h"
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

namespace wvh {

namespace {

using Menu = WVHFoldoutMenuGame;

// The paused text: centred on the screen, measured in one box, white.
constexpr int32_t kPausedFlags = 0x40;

// Draws the paused text when the menu's panel is drawn, before the panel's own picture and
// children. Without the font nothing is drawn. While a page is open the text is left out: the
// page and the button column cover the screen's middle, and on a small screen a sliver of the
// text would stick out beside them.
class PausedText : public ui::UIRenderEffect {
public:
    // The slide is held by reference so that each draw reads its present state; it must outlive
    // the effect.
    explicit PausedText(const WVHFoldoutSlide& slide) : m_slide(slide) {}

    void PreRender(ui::UIWidget&) override {
        if (m_slide.IsOpen()) return;
        fonts::Font* font = fonts::FontManager::Instance().GetFont(Menu::kPausedFont);
        if (!font) return;
        const std::u16string text = lang::StrMan::Instance().Get(Menu::kPausedKey, util::Utf8ToWide(Menu::kPausedKey));
        font->DrawCenteredW(text, {0.5f, 0.5f}, {1.0f, 1.0f}, kPausedFlags, ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f));
    }

private:
    const WVHFoldoutSlide& m_slide;
};

// The outside link of the "like" kind.
constexpr uint32_t kLikeLinkKind = 1;

// The yes/no box with the standard buttons; the yes answer goes to the menu's slot.
void AskYesNo(const char* question, const ui::UIWidget::EventHandler& yes) {
    // Only the yes answer gets a handler, so answering no runs no code of this menu.
    gameflow::UIPopupManager::YesNoRequest request;
    request.message = util::Utf8ToWide(question);
    request.yesHandler = yes;
    request.yesText = gameflow::UIPopupManager::kYesText;
    request.noText = gameflow::UIPopupManager::kNoText;
    request.popupName = gameflow::UIPopupManager::kYesNoPopup;
    gameflow::UIPopupManager::Instance().StartYesNo(request);
}

}  // namespace

// The slide's popup name must match GetLayoutName, since the slide's destructor finds the panel by
// it. Preload runs during construction, so a virtual call made from it reaches this class's
// version and not one of a derived menu.
WVHFoldoutMenuGame::WVHFoldoutMenuGame(WVHLevel* level) : WVHPopup(level, false, true, false) {
    m_Slide.SetPopupName("slideoutmenu_game");
    Preload();
}

void WVHFoldoutMenuGame::Show() {
    WVHPopup::Show();
    // Without a popup there are no widgets to look up or bind.
    if (!m_Popup) return;
    // The panel owns the effect; a later opening replaces it.
    if (ui::UIWidget* panel = m_Popup->GetPanel())
        panel->SetRenderEffect(std::make_unique<PausedText>(m_Slide).release(), true);
    // The holder's user data tells whether its page was already made: the first showing creates
    // it, and later ones find it and only hide the holder. Tick casts the same user data back to
    // WVHSubpanel, so nothing of another type may be stored there.
    m_SettingsHolder = m_Popup->GetWidget("settings_holder");
    if (m_SettingsHolder) {
        m_SettingsHolder->Hide();
        if (!m_SettingsHolder->GetUserData())
            WVHSubpanel::GiveToHolder(m_SettingsHolder, WVHConfig::Instance().CreateSubpanelSettings(m_SettingsHolder));
    }
    m_CustomersHolder = m_Popup->GetWidget("customers_holder");
    if (m_CustomersHolder) {
        m_CustomersHolder->Hide();
        if (!m_CustomersHolder->GetUserData())
            WVHSubpanel::GiveToHolder(m_CustomersHolder, MakeExtrasPage(ExtrasPage::kCustomers, m_CustomersHolder, m_Level));
    }
    m_ButtonsHolder = m_Popup->GetWidget("buttons_holder");

    // Pairs widget names with handlers. The entries are pointers to virtual members, so a derived
    // menu's override is called without changing this table.
    const struct {
        const char* name;
        ui::UIWidget::EventCallback handler;
    } buttons[] = {
        {"closebtn", &ui::CallMember<&Menu::OnCloseClicked>},
        {"ExitBtn", &ui::CallMember<&Menu::OnExitClicked>},
        {"HowToPlay", &ui::CallMember<&Menu::OnHowToPlayClicked>},
        {"Retry", &ui::CallMember<&Menu::OnRetryClicked>},
        {"Customers", &ui::CallMember<&Menu::OnCustomersClicked>},
        {"Settings", &ui::CallMember<&Menu::OnSettingsClicked>},
        {"LikeUs", &ui::CallMember<&Menu::OnLikeUsClicked>},
    };
    for (const auto& button : buttons)
        if (ui::UIWidget* widget = m_Popup->GetWidget(button.name))
            m_Popup->Bind(widget, ui::kEventLmbRelease, {button.handler, this});
    if (ui::UIWidget* likeUs = m_Popup->GetWidget("LikeUs")) likeUs->Hide();

    // Forgets the page of an earlier showing, which matches the holders having just been hidden.
    m_Slide.Reset(m_ButtonsHolder);
}

// While the menu is closed nothing but Unplace runs, so neither pages nor the restart delay
// advance.
void WVHFoldoutMenuGame::Tick(float dt) {
    if (!IsOpen() || !m_Popup) {
        m_Slide.Unplace();
        return;
    }
    // The flag is cleared before anything else so the restart is requested once. The menu hides
    // before the level is told, and the return keeps the slide from being ticked on a closed menu.
    // With steps of 0.1 s the 0.5 s delay ends at about the fifth tick; until then the code below
    // still runs.
    if (m_RestartPending) {
        m_RestartTimer.Tick(dt);
        if (m_RestartTimer.IsDone()) {
            m_RestartPending = false;
            Hide();
            if (m_Level) m_Level->RequestRestart();
            return;
        }
    }
    // Without the button column neither the page nor the slide is ticked.
    if (!m_ButtonsHolder) return;
    // Null when no page is chosen or the last one is closing, so a page that fades out no longer
    // ticks.
    if (ui::UIWidget* current = m_Slide.GetCurrent())
        if (auto* page = static_cast<WVHSubpanel*>(current->GetUserData())) page->Tick(dt);
    m_Slide.Tick(dt, m_Popup);
}

void WVHFoldoutMenuGame::OnCloseClicked(int32_t, ui::UIWidget*) { Hide(); }

// If the layout has no such holder the argument is null, which closes an open page or does nothing
// when none is open.
void WVHFoldoutMenuGame::OnSettingsClicked(int32_t, ui::UIWidget*) { OpenSubpanel(m_SettingsHolder); }

// Hides first, so the menu is already closed when the level's help starts.
void WVHFoldoutMenuGame::OnHowToPlayClicked(int32_t, ui::UIWidget*) {
    Hide();
    if (m_Level) m_Level->OnHowToPlay();
}

void WVHFoldoutMenuGame::OnExitClicked(int32_t, ui::UIWidget*) {
    AskYesNo("TXT_SURE_GO_MAP", {&ui::CallMember<&Menu::OnExitConfirmed>, this});
}

void WVHFoldoutMenuGame::OnRetryClicked(int32_t, ui::UIWidget*) {
    AskYesNo("TXT_SURE_RESTART", {&ui::CallMember<&Menu::OnRetryConfirmed>, this});
}

void WVHFoldoutMenuGame::OnCustomersClicked(int32_t, ui::UIWidget*) { OpenSubpanel(m_CustomersHolder); }

// Without a window handler the address is dropped and nothing opens.
void WVHFoldoutMenuGame::OnLikeUsClicked(int32_t, ui::UIWidget*) {
    const std::string address = web::BuildLinkUrl("", kLikeLinkKind, "", "");
    if (graphics::WindowHandler* window = graphics::WindowHandler::Instance()) window->OpenURL(address);
}

// The day's result is recorded before the transition starts, while the level is still at hand; a
// menu without a level just goes to the map.
void WVHFoldoutMenuGame::OnExitConfirmed(int32_t, ui::UIWidget*) {
    vfx::VFXSystem::Instance().Reset();
    if (m_Level) m_Level->RecordDayResult(false);
    gameflow::GameFlowManager::Instance().StartTransition("fade", WVHConfig::GetMapStateName(), "");
}

// Only arms the countdown; Tick hides the menu and restarts the level. A second yes during the
// wait starts the delay anew.
void WVHFoldoutMenuGame::OnRetryConfirmed(int32_t, ui::UIWidget*) {
    m_RestartPending = true;
    m_RestartTimer.Start(kRestartDelay);
}

}  // namespace wvh
