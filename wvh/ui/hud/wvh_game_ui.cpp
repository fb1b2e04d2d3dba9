/*
 * Runs the in-level HUD: it loads a layout panel, hooks up the widgets found there, and owns the
 * popups, the auto-form bubble and the items flying across the screen. Construction loads the
 * panel first, since the clock, the level setup and the click handlers all look widgets up in it;
 * a widget that is not found is skipped. Tick then advances the score count-up and the moving
 * parts, while the render calls draw backgrounds and overlays separately. Setting up for a level
 * zeroes the controller's score and replaces all popups, so popup pointers taken earlier are dead
 * afterwards.
 */
#include "wvh/ui/hud/wvh_game_ui.h"

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_autoform_bubble.h"
#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"
#include "wvh/ui/hud/wvh_hud_bars.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/popups/wvh_popup.h"
#include "wvh/ui/popups/wvh_popup_kinds.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

namespace {

constexpr int32_t kSlotWidgets = 6;
// The count-up of the displayed score steps this often (seconds).
constexpr float kCountUpStep = 0.02f;
// Serves both as the new widget's name and as the test for a clock already on the timer, so the
// two uses must stay the same.
constexpr const char* kClockName = "_CLOCK_WIDGET";

ui::UIManager& Manager() { return ui::UIManager::GetInstance(); }

bool IsOpen(const WVHPopup* popup) { return popup && popup->IsOpen(); }

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------

WVHGameUI::WVHGameUI(WVHLevel* level) : m_Level(level) {
    m_CountTimer.Start(kCountUpStep);
    // Without the file the HUD stays inert; asking the manager anyway would have it refuse
    // the file for the rest of the process, even once a later working folder holds it.
    const std::string file = "ui/" + GetLayoutName() + ".ui";
    if (vfs::VFS::Instance().FileExists(vfs::VFS::CorrectRequest(file)))
        m_Panel = Manager().AddPanel(file);
    else
        LOG_WARNING << "No HUD panel " << file;
    if (m_Panel) {
        Manager().SortPanelByLayer(m_Panel);
        m_Panel->Show();
    }
    CreateClockWidget();
    SetupForLevel();
    // Comes after SetupForLevel because that call fetches m_Panel again, and the handlers must go
    // on the widgets of the panel it ends up with.
    AttachHandlers();
}

WVHGameUI::~WVHGameUI() {
    // The slot and pause handlers hold a raw pointer to this HUD, so the panel is taken from the
    // manager before the HUD's own parts go.
    if (m_Panel) Manager().RemovePanel(m_Panel, true);
    m_Panel = nullptr;
    DeletePopups();
    m_AutoFormBubble.reset();
    m_FlyingItems.clear();
    m_MarqueeText.clear();
}

void WVHGameUI::CreateClockWidget() {
    ui::UIWidget* timer = FindWidget("timer");
    if (!timer || timer->FindChild(kClockName)) return;
    auto made = std::make_unique<WVHGameUIClockWidget>(timer, kClockName);
    made->Create(kClockName, {0.0f, 0.0f}, timer->GetSize());
    made->StoreLayout();
    WVHGameUIClockWidget* clock = made.get();
    // If the timer refuses the child, the unique_ptr still owns the clock and deletes it on
    // return; ownership is given up only after success.
    if (!timer->AddChild(clock)) return;
    made.release();  // the timer widget keeps it
    clock->SetLevel(m_Level);
}

// The slot numbers are plain values kept in the user-data pointer: never freed.
void WVHGameUI::AttachHandlers() {
    for (int32_t n = 1; n <= kSlotWidgets; ++n) {
        ui::UIWidget* slot = FindWidget("Slot" + std::to_string(n));
        if (!slot) continue;
        // "Slot3" carries the value 3; the step through intptr_t widens the number to pointer size
        // before the cast.
        slot->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(n)), nullptr, false);
        slot->SetEventHandler(ui::kEventLmbRelease, {&WVHGameUI::OnSlotReleased, this});
    }
    if (ui::UIWidget* pause = FindWidget("button_pause"))
        pause->SetEventHandler(ui::kEventLmbRelease, {&WVHGameUI::OnPauseReleased, this});
}

// Handlers are static functions, so the HUD arrives as the first argument: it is the `this`
// registered in AttachHandlers.
bool WVHGameUI::OnSlotReleased(void* hud, int32_t, ui::UIWidget* widget) {
    static_cast<WVHGameUI*>(hud)->OnSlotClicked(widget);
    return true;
}

bool WVHGameUI::OnPauseReleased(void* hud, int32_t, ui::UIWidget*) {
    static_cast<WVHGameUI*>(hud)->ShowFoldoutMenu();
    return true;
}

void WVHGameUI::SetupForLevel() {
    m_QueuedPickups.clear();
    // The panel was added by its file path but is looked up by its bare layout name; from here on
    // m_Panel is whatever the manager holds under that name.
    m_Panel = Manager().GetPanel(GetLayoutName());
    WVHController* controller = WVHController::Of(m_Level);
    if (m_Level && m_Level->GetStage() && controller) {
        // The base keeps the scores behind AddScore only: take the plain part off first,
        // then the silver part, which lowers both.
        controller->AddScore(-(controller->GetScore() - controller->GetSilverScore()), false);
        // With a score of 150 of which 40 is silver, the call above takes off 110 and leaves 40;
        // this one takes 40 from both, leaving zero.
        controller->AddScore(-controller->GetSilverScore(), true);
        ResetScoreDisplay();
        if (ui::UIWidget* background = FindWidget("inventory_bg")) {
            const std::string base = "ui_panel_inventory" + std::to_string(controller->GetInventoryCapacity());
            // The orientation is read from the image being replaced, so the suffix has to survive
            // each change: a capacity of 4 on a horizontal background gives
            // "ui_panel_inventory4_horz".
            background->SetSpriteImage(0, IsInventoryHorizontal() ? base + "_horz" : base);
        }
    }
    // Done even without a stage or controller, so the popups exist from construction on, as far as
    // the factory makes them.
    RecreatePopups();
    m_AutoFormBubble.reset();
    m_FlyingItems.clear();
}

void WVHGameUI::DeletePopups() {
    // A level-event popup that is a WVHPopup goes with the others (it is popup 6).
    m_PlainEventPopup.reset();
    // This pointer owns nothing: it aliases either m_PlainEventPopup or the level-event entry of
    // m_Popups, and both are emptied here.
    m_EventPopup = nullptr;
    for (std::unique_ptr<WVHPopup>& popup : m_Popups) popup.reset();
}

void WVHGameUI::RecreatePopups() {
    DeletePopups();
    WVHConfig& factory = WVHConfig::Instance();
    m_Popups[kPopupEndLevel] = factory.CreateEndLevelUI(m_Level);
    m_Popups[kPopupUpgradeShop] = factory.CreateUpgradeUI(m_Level);
    m_Popups[kPopupBuyItem] = factory.CreateUpgradeItemUI(m_Level);
    m_Popups[kPopupFoldoutMenu] = factory.CreateFoldoutMenuGame(m_Level);
    m_Popups[kPopupMenuSelect] = factory.CreateMenuSelectUI(m_Level);
    m_Popups[kPopupPropMenu] = factory.CreatePropMenuUI(m_Level);
    std::unique_ptr<WVHMinigameUIBase> event = factory.CreateMinigameUI(m_Level);
    // Taken before ownership moves, so it stays valid whichever of the two owners below receives
    // the object.
    m_EventPopup = event.get();
    // The framework's level-event popup is a popup like the others: ticked and drawn in turn.
    if (auto* popup = dynamic_cast<WVHPopup*>(event.get())) {
        // The cast goes to another class, so the pointer cannot simply be moved across; releasing
        // first leaves the array entry as the sole owner. A null event fails the cast and takes
        // the other branch.
        event.release();
        m_Popups[kPopupLevelEvent].reset(popup);
    } else {
        m_PlainEventPopup = std::move(event);
    }
}

// ---- Frame ----------------------------------------------------------------------------------------

void WVHGameUI::Tick(float dt) {
    if (!m_Level || !WVHController::Of(m_Level)) return;
    CountUpScore(dt);
    if (m_AutoFormBubble) {
        m_AutoFormBubble->Tick(dt);
        // Checked in the same tick that ends the bubble, so a finished one is gone before the next
        // draw.
        if (m_AutoFormBubble->IsFinished()) m_AutoFormBubble.reset();
    }
    TickFlyingItems(dt);
    if (m_Level->GetStage()) UpdateNumbers();
    TickMarquee(dt);
    // Openness is tested as the loop reaches each popup, so one opened by an earlier popup's tick
    // is itself ticked in this frame.
    for (const std::unique_ptr<WVHPopup>& popup : m_Popups)
        if (IsOpen(popup.get())) popup->Tick(dt);
}

void WVHGameUI::TickFlyingItems(float dt) {
    for (auto it = m_FlyingItems.begin(); it != m_FlyingItems.end();) {
        it->timer.Tick(dt);
        // Erasing invalidates the current iterator, so the loop continues from the one erase
        // returns. An item goes in the tick its timer finishes.
        it = it->timer.IsDone() ? m_FlyingItems.erase(it) : std::next(it);
    }
}

void WVHGameUI::RenderPopupBackgrounds(const math::Vec2& offset, float scale) {
    for (const std::unique_ptr<WVHPopup>& popup : m_Popups)
        if (IsOpen(popup.get())) popup->RenderBackground(offset, scale);
}

// Call order is stacking order: flying items lie lowest, then the bubble, the marquee, and the
// popups by rising index.
void WVHGameUI::RenderOverlay(const math::Vec2& offset, float scale) {
    RenderFlyingItems();
    // The bubble belongs to the scene, so it takes the level's camera and zoom instead of the
    // arguments, and it is not drawn while the level is paused.
    if (m_AutoFormBubble && m_Level && !m_Level->IsPaused())
        m_AutoFormBubble->Render(m_Level->GetCameraPos(), m_Level->GetZoom());
    RenderMarquee();
    for (const std::unique_ptr<WVHPopup>& popup : m_Popups)
        if (IsOpen(popup.get())) popup->RenderOverlay(offset, scale);
}

void WVHGameUI::RenderFlyingItems() {
    for (FlyingItem& item : m_FlyingItems) {
        const float progress = item.timer.GetProgress();
        // Straight flights interpolate linearly: from x 0.2 to 0.6, a progress of 0.25 gives 0.3.
        const math::Vec2 position = item.curved ? item.path.Evaluate(progress, math::kSplineByFraction)
                                                : item.start + (item.end - item.start) * progress;
        item.sprite.SetPosition(position);
        item.sprite.Draw();
    }
}

// ---- Panel ----------------------------------------------------------------------------------------

std::string WVHGameUI::GetActiveLayoutName() const {
    return m_Panel && m_Panel->IsVisible() ? GetLayoutName() : "upgrade_menu";
}

// Both panels work on the same band, so an open shop page adds its limits to those of the HUD.
// With neither panel the default band is returned. The tip window lays itself out within this
// band.
WVHScreenBand WVHGameUI::GetClearBand() const {
    WVHScreenBand band;
    if (m_Panel) NarrowBandToBars(*m_Panel, band);
    const WVHUpgradeUI* shop = GetUpgradeShop();
    if (IsOpen(shop) && shop->GetPopup()) {
        if (const ui::UIWidget* page = shop->GetPopup()->GetPanel()) NarrowBandToBars(*page, band);
    }
    return band;
}

void WVHGameUI::SetVisible(bool show) {
    if (m_Panel) m_Panel->SetVisible(show);
}

void WVHGameUI::SetPauseButtonVisible(bool visible) {
    if (ui::UIWidget* pause = FindWidget("button_pause")) pause->SetVisible(visible);
}

bool WVHGameUI::IsInventoryHorizontal() const {
    const ui::UIWidget* background = FindWidget("inventory_bg");
    // The image name is the only record of the orientation; without the widget the inventory
    // counts as vertical.
    return background && background->GetSprite(0).GetImageName().find("horz") != std::string::npos;
}

ui::UIWidget* WVHGameUI::FindWidget(const std::string& name) const { return m_Panel ? m_Panel->FindChild(name) : nullptr; }

// ---- Popups ---------------------------------------------------------------------------------------

// The upgrade shop and the level-event popup leave the pause menu free to open.
bool WVHGameUI::IsBlockingPopupOpen() const {
    for (int32_t index : {kPopupEndLevel, kPopupBuyItem, kPopupFoldoutMenu, kPopupMenuSelect, kPopupPropMenu})
        if (IsOpen(m_Popups[static_cast<size_t>(index)].get())) return true;
    return false;
}

void WVHGameUI::ShowFoldoutMenu() {
    if (WVHPopup* menu = m_Popups[kPopupFoldoutMenu].get()) menu->Show();
}

void WVHGameUI::ShowEndLevel(const WVHPopupCallback& replay, const WVHPopupCallback& cont) {
    // The cast gives null both for an empty entry and for a popup of another class, so one test
    // covers both.
    auto* popup = dynamic_cast<WVHEndLevelUI*>(m_Popups[kPopupEndLevel].get());
    if (!popup) {
        if (!m_EndLevelPanelReported) LOG_ERROR << "The HUD has no end-of-level popup to show";
        m_EndLevelPanelReported = true;
        return;
    }
    popup->SetCallbacks(replay.object, replay.method, cont.object, cont.method);
    popup->Show();
    // The reported flag is shared by both failure paths, so repeated requests log one error at
    // most while it stays set.
    if (IsEndLevelShown() || m_EndLevelPanelReported) return;
    // Refused during a change of game state, the owner asks again later; a panel that
    // cannot be loaded will not come by asking, so that is worth one line.
    const gameflow::UIPopup* record = gameflow::UIPopupManager::Instance().FindPopup(popup->GetLayoutName());
    // A record with a panel means the layout did load and the refusal was temporary; a missing
    // record counts as a failed load.
    if (record && record->GetPanel()) return;
    LOG_ERROR << "Unable to load the end-of-level panel ui/" << popup->GetLayoutName() << ".ui";
    m_EndLevelPanelReported = true;
}

bool WVHGameUI::IsEndLevelShown() const {
    return IsPopupShown(kPopupEndLevel);
}

void WVHGameUI::ShowPropMenu() {
    if (WVHPopup* menu = m_Popups[kPopupPropMenu].get()) menu->Show();
}

WVHPopup* WVHGameUI::GetPopup(int32_t index) const {
    // An index out of range and an entry without a popup both give null, so callers need only one
    // check. The HUD keeps ownership.
    return index >= 0 && index < kPopupCount ? m_Popups[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace wvh
