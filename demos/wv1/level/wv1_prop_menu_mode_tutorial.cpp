/*
 * Lays a guiding arrow and a tutorial popup over the base prop menu. Entering sets up the arrow,
 * opens the first tip and makes the popup; the tip's closing callback then removes the arrow and
 * leads on to the second tip. A click passes the entry found for the object to the popup, while
 * ticking and drawing go through popup, arrow and base mode. Leaving drops the popup and stores
 * the seen flag.
 */
#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"

#include "demos/wv1/ui/wv1_tutorial_prop_ui.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/core/names/name_hash.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_mode_support.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wv1 {

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

ui::UIWidget* FindShopWidget(const wvh::WVHLevel* level, const char* name) {
    const wvh::WVHGameUI* hud = wvh::GetModeHud(level);
    wvh::WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr;
    return shop ? shop->Find(name) : nullptr;
}

}  // namespace

WV1PropMenuModeTutorial::WV1PropMenuModeTutorial(wvh::WVHLevel* level) : WVHPropMenuMode(level) {}

WV1PropMenuModeTutorial::~WV1PropMenuModeTutorial() = default;

void WV1PropMenuModeTutorial::OnEnter() {
    WVHPropMenuMode::OnEnter();
    m_Arrow.SetImageUV(kArrowImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // The picture's size at the level's zoom.
    math::Vec2 size(0.0f, 0.0f);
    m_Arrow.GetSize(size, m_Level ? m_Level->GetZoom() : 1.0f);
    // PlaceArrow reads this draw size back to work out its offsets, so it must be set first. The
    // position is left as it is, and stays so when the target widget isn't found.
    m_Arrow.SetRect(m_Arrow.GetPosition(), size, 0.0f, kOpaqueWhite);
    if (m_Level)
        m_Level->TriggerTipPopup(kForecastTip, false, nullptr, this,
                                 &ui::CallMember<&WV1PropMenuModeTutorial::OnForecastTipClosed>, nullptr);
    m_arrowVisible = true;
    PlaceArrow();
    m_popup = std::make_unique<WV1TutorialPropUI>(m_Level);
}

void WV1PropMenuModeTutorial::PlaceArrow() {
    const ui::UIWidget* target = FindShopWidget(m_Level, kArrowWidget);
    if (!target) return;
    const math::Vec2& pos = target->GetPos();
    const math::Vec2& size = target->GetSize();
    const math::Vec2 arrow = m_Arrow.GetDrawSize();
    const wvh::WVHGameUI* hud = wvh::GetModeHud(m_Level);
    if (hud && hud->IsInventoryHorizontal()) {
        // With the widget at (0.2, 0.8), 0.1 wide, and an arrow 0.05 high, this gives (0.25,
        // 0.75): the widget's middle, one arrow height up.
        m_Arrow.SetRect(math::Vec2(pos.x + 0.5f * size.x, pos.y - arrow.y), arrow, 0.0f, kOpaqueWhite);
    } else {
        // The turned arrow's height runs across the screen, so the x offset uses arrow.y and the y
        // offset arrow.x. A widget at (0.2, 0.4) of size (0.1, 0.2) with an arrow of (0.04, 0.05)
        // gives (0.34, 0.52).
        m_Arrow.SetRect(math::Vec2(pos.x + size.x + 0.8f * arrow.y, pos.y + 0.5f * size.y + 0.5f * arrow.x), arrow,
                        kSideRotation, kOpaqueWhite);
    }
}

void WV1PropMenuModeTutorial::OnForecastTipClosed() {
    m_arrowVisible = false;
    if (!m_Level) return;
    m_Level->CloseTipPopup();
    // This tip gets no callback, so the chain of tips ends here.
    if (wvh::WVHProp* pending = FindPendingProp())
        m_Level->TriggerTipPopup(kSelectMenuTip, false, pending, nullptr, nullptr, nullptr);
}

bool WV1PropMenuModeTutorial::OnClickObject(wvh::WVHObj* object, const math::Vec2& position) {
    // The popup exists only between OnEnter and OnExit; outside that span the base mode handles
    // the click.
    if (!m_popup) return WVHPropMenuMode::OnClickObject(object, position);
    const wvh::WVHPropMenuInfo* entry = FindEntryForObject(object);
    if (!entry) return true;
    m_Selected = entry;
    m_popup->SetEntry(entry);
    m_popup->Show();
    return true;
}

void WV1PropMenuModeTutorial::Tick(float& step) {
    if (m_popup) m_popup->Tick(step);
    m_Arrow.Tick(step);
    WVHPropMenuMode::Tick(step);
}

bool WV1PropMenuModeTutorial::IsPopupShown() const { return m_popup && m_popup->IsOpen() && !IsFading(); }

void WV1PropMenuModeTutorial::RenderOverlay(const math::Vec2& camera, float zoom) {
    // Asked once, so that the background and the overlay are either both drawn or both left out
    // around the arrow.
    const bool popupShown = IsPopupShown();
    if (popupShown) m_popup->RenderBackground(camera, zoom);
    if (m_arrowVisible) m_Arrow.Draw();
    if (popupShown) m_popup->RenderOverlay(camera, zoom);
    WVHPropMenuMode::RenderOverlay(camera, zoom);
}

void WV1PropMenuModeTutorial::RenderTips(const math::Vec2& camera, float zoom) {
    if (IsPopupShown()) m_popup->RenderTip(camera, zoom);
}

void WV1PropMenuModeTutorial::OnExit() {
    if (ui::UIWidget* customers = FindShopWidget(m_Level, kCustomerPanel)) customers->SetActive(true);
    WVHPropMenuMode::OnExit();
    // An open popup closes first: its tip would leave the level paused.
    if (m_popup && m_popup->IsOpen()) m_popup->Hide();
    m_popup.reset();
    if (!m_Level) return;
    // The flag has to be set before SaveFlags, or the saved flags would lack it.
    m_Level->SetFlag(names::HashedName(kSeenFlag), true);
    m_Level->SaveFlags();
}

}  // namespace wv1
