/*
 * Keeps a single help popup and moves through linked help pages in it. Init finds the panel's
 * widgets once; after that the Show functions and the arrow handlers choose a page and pass it to
 * ShowPage, which stores it and has Refresh write it into the widgets. An unknown context name
 * takes the other way out, through Close. The current page and level are borrowed pointers, and
 * the level hook keeps the level pointer up to date between refreshes.
 */
#include "wvh/ui/help/wvh_help_ui.h"

#include <memory>

#include "engine/core/log/logger.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

namespace {

// The program's help screen; kept until the program ends.
std::unique_ptr<WVHHelpUI> g_instance;

}  // namespace

// ---- The one help screen ------------------------------------------------------------------

WVHHelpUI* WVHHelpUI::Instance() {
    if (g_instance) return g_instance.get();
    g_instance = WVHConfig::Instance().CreateHelpUI();
    if (!g_instance) return nullptr;
    g_instance->m_Level = WVHLevel::GetCurrentLevel();
    // Init and Reset are virtual and run after construction, so overrides in the factory's class,
    // including its widget names, take effect; calls from the base constructor would not reach
    // them.
    g_instance->Init();
    g_instance->Reset();
    return g_instance.get();
}

void WVHHelpUI::OnLevelLife(WVHLevel* level, bool alive) {
    if (!g_instance) return;
    // The death of an older level changes nothing: if A is born and then B, m_Level is B, and A's
    // end fails the comparison below.
    if (alive)
        g_instance->m_Level = level;
    else if (g_instance->m_Level == level)
        g_instance->m_Level = nullptr;  // a later Refresh must not read a destroyed level
}

void WVHHelpUI::DestroyInstance() { g_instance.reset(); }

// ---- Set-up -------------------------------------------------------------------------------

void WVHHelpUI::Init() {
    gameflow::UIPopup* popup =
        gameflow::UIPopupManager::Instance().CreatePopup("ui/" + GetLayoutName() + ".ui", GetCloseButtonName());
    if (!popup) return;
    // A panel widget is only back-closable with a close widget to press.
    bool closable = IsClosable();
    if (popup->IsPanelWidget()) closable = closable && popup->GetWidget(GetCloseButtonName()) != nullptr;
    popup->SetBackClosable(closable);
    m_Root = popup->GetPanel();
    if (!m_Root) return;
    // A layout may lack any of these names: Bind and Refresh test each pointer separately, so a
    // panel without a picture still shows its text.
    m_NextButton = m_Root->FindChild(GetNextButtonName());
    m_PrevButton = m_Root->FindChild(GetPrevButtonName());
    m_CloseButton = m_Root->FindChild(GetCloseButtonName());
    m_Title = m_Root->FindChild(GetTitleName());
    m_Text = m_Root->FindChild(GetTextName());
    m_Image = m_Root->FindChild(GetImageName());
    Bind(m_NextButton, &ui::CallMember<&WVHHelpUI::OnNextClicked>, this);
    Bind(m_PrevButton, &ui::CallMember<&WVHHelpUI::OnPrevClicked>, this);
    Bind(m_CloseButton, &ui::CallMember<&WVHHelpUI::OnCloseClicked>, this);
}

// Only picks the page; the panel stays as it is until ShowPage or Refresh runs.
void WVHHelpUI::Reset() { m_Page = WVHHelpData::Instance().GetByIndex(0); }

void WVHHelpUI::Bind(ui::UIWidget* widget, Handler handler, void* help) {
    if (widget) widget->SetEventHandler(ui::kEventLmbRelease, {handler, help});
}

// ---- Pages --------------------------------------------------------------------------------

void WVHHelpUI::ShowPage(WVHHelpInfo* page) {
    m_Page = page;
    Refresh();
}

void WVHHelpUI::Show(const std::string& contextName) {
    if (WVHHelpInfo* page = WVHHelpData::Instance().FindByName(contextName)) {
        ShowPage(page);
        return;
    }
    LOG_BADDATA << "Help context " << contextName << " doesn't exist";
    // m_Page still holds the earlier page here, so a later Refresh would show that one again.
    Close();
}

void WVHHelpUI::ShowDefault() { Show("help_001"); }

void WVHHelpUI::Close() { gameflow::UIPopupManager::Instance().ClosePopup(GetLayoutName()); }

void WVHHelpUI::NextPage() {
    if (!m_Page) return;
    WVHHelpInfo* page = m_Page->next;
    // At the end of the chain the walk follows the links back to the start: from page 3 of 3 it
    // passes 2 and stops at 1. A context of one page shows itself again. The links must have real
    // ends, because a circular chain would keep the loop running.
    if (!page && m_WrapAround) {
        page = m_Page;
        while (page->previous) page = page->previous;
    }
    if (page) ShowPage(page);
}

void WVHHelpUI::PrevPage() {
    if (!m_Page) return;
    WVHHelpInfo* page = m_Page->previous;
    if (!page && m_WrapAround) {
        page = m_Page;
        while (page->next) page = page->next;
    }
    if (page) ShowPage(page);
}

void WVHHelpUI::RenderBackground(const math::Vec2&, float) { RenderScreenDim(); }

// ---- The panel ----------------------------------------------------------------------------

void WVHHelpUI::Refresh() {
    if (!m_Page) return;
    if (m_Text) m_Text->SetText(m_Page->text);
    if (m_Image) m_Image->SetStateImage(0, m_Page->image);
    if (m_Title) m_Title->SetText(m_Page->name);
    if (m_NextButton) m_NextButton->SetVisible(m_WrapAround || m_Page->next);
    if (m_PrevButton) m_PrevButton->SetVisible(m_WrapAround || m_Page->previous);
    if (!m_Root) return;
    m_Root->Show();
    ui::UIManager::GetInstance().SortPanelByLayer(m_Root);
    // CentreBackground uses m_Root without a test, so it may only run behind the null check above.
    CentreBackground();
}

// The level's view starts at -zoom x camera on the screen (the camera may look left of or
// above the scene's origin): "HelpBG" goes to the middle of what lies right of and below it.
void WVHHelpUI::CentreBackground() {
    if (!m_Level) return;
    ui::UIWidget* background = m_Root->FindChild("HelpBG");
    if (!background) return;
    const float scale = m_Level->GetZoom();
    const math::Vec2& camera = m_Level->GetCameraPos();
    const float ox = -scale * camera.x;
    const float oy = -scale * camera.y;
    const math::Vec2& size = background->GetSize();
    // With zoom 1 and camera x -0.2 the view starts at 0.2; a background 0.6 wide gets 0.2 + (1 -
    // 0.6 - 0.2) / 2 = 0.3 and leaves 0.1 free on both sides.
    const float x = ox + (1.0f - size.x - ox) * 0.5f;
    float y = (1.0f - size.y - oy) * 0.5f;
    if (y < 0.0f) y = 0.0f;
    background->SetScreenPos(math::Vec2(x, y));
}

// ---- Buttons ------------------------------------------------------------------------------

void WVHHelpUI::OnCloseClicked(int32_t, ui::UIWidget*) { Close(); }
void WVHHelpUI::OnNextClicked(int32_t, ui::UIWidget*) { NextPage(); }
void WVHHelpUI::OnPrevClicked(int32_t, ui::UIWidget*) { PrevPage(); }

}  // namespace wvh
