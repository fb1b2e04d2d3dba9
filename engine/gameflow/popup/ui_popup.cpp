/*
 * Drives one popup on top of a panel that belongs to the UI manager. The constructor finds or
 * loads the panel, binds its close buttons and hides it. Show and Hide then switch the visibility
 * and, while the application runs, hand over to AnimateOpen and AnimateClose, which choose between
 * a callback, a transition object and the shared scripted animations. A transition object lives on
 * until Tick sees it done and settles the panel. Clicks come in through static handlers that get
 * the popup, or a binding it owns, as user data, so handlers set through Bind are recorded and
 * taken off in the destructor.
 */
#include "engine/gameflow/popup/ui_popup.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_animations.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

// The sizes are compared first, so names of different length are never lowered. "Shop" and "SHOP"
// are the same popup.
bool SamePopupName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::ToLower(a) == util::ToLower(b);
}

UIPopup::UIPopup(UIPopupManager& manager, const std::string& name, const std::string& closeWidgetName)
    : m_manager(manager), m_name(name), m_panelFile(name), m_closeWidgetName(closeWidgetName) {
    // The panel is looked up under the requested name, so m_name takes the panel's own name only
    // at the end. When loading fails, the requested name stays. HideNow is virtual, but during
    // construction this class's version runs, not an override.
    LoadPanel();
    if (!m_panel) return;
    WireCloseButtons();
    HideNow();
    m_name = m_panel->GetName();
}

UIPopup::~UIPopup() {
    // The panel outlives the popup in the UI manager: its widgets must not keep calling
    // into a deleted popup or its manager.
    if (!m_panel || !m_manager.GetUIManager().IsPanel(m_panel)) return;
    // An empty handler replaces each one recorded by Bind. The test above covers the panel alone,
    // so a bound widget has to live as long as the panel.
    for (const auto& [widget, eventId] : m_bound) widget->SetEventHandler(eventId, {});
}

void UIPopup::LoadPanel() {
    std::string file = m_name;
    // "shop" becomes "ui/shop.ui" and "menus/shop" becomes "menus/shop.ui". A dot anywhere in the
    // name, even in a folder, keeps the suffix off.
    if (file.find('/') == std::string::npos) file = "ui/" + file;
    if (file.find('.') == std::string::npos) file += ".ui";
    m_panelFile = file;

    ui::UIManager& ui = m_manager.GetUIManager();
    // A loaded panel is preferred over the file, and is searched by the name as given, without
    // prefix or suffix. In that case m_panelFile holds that name and not a path.
    m_panel = ui.GetPanel(m_name);
    if (m_panel)
        m_panelFile = m_name;
    else
        m_panel = ui.AddPanel(m_panelFile);
    m_panelIsPanelWidget = m_panel && m_panel->GetKind() == ui::kKindPanel;
}

void UIPopup::Bind(ui::UIWidget* widget, int32_t eventId, const ui::UIWidget::EventHandler& handler) {
    if (!widget) return;
    widget->SetEventHandler(eventId, handler);
    const auto bound = std::make_pair(widget, eventId);
    // Binding the same widget and event again swaps the handler but adds no second record.
    // WireCloseButtons can therefore run repeatedly without growing the list.
    if (std::find(m_bound.begin(), m_bound.end(), bound) == m_bound.end()) m_bound.push_back(bound);
}

void UIPopup::WireCloseButtons() {
    if (!m_panel) return;
    std::vector<ui::UIWidget*> buttons;
    m_panel->FindByTag(buttons, "button", "close", true);
    for (ui::UIWidget* button : buttons) Bind(button, ui::kEventLmbRelease, {&UIPopup::OnTaggedCloseClicked, this});
    // This comes after the tagged buttons on purpose of order: a close widget that also carries
    // the tag ends up with OnCloseClicked, which closes directly and does not ask the back widget
    // first.
    if (!m_closeWidgetName.empty())
        Bind(m_panel->FindChild(m_closeWidgetName), ui::kEventLmbRelease, {&UIPopup::OnCloseClicked, this});
}

// ---- Showing and hiding ----

bool UIPopup::IsOpen() const { return m_panel && (m_panel->IsVisible() || m_transition); }

bool UIPopup::IsAnimating() const { return m_panel && (m_panel->HasMovers() || m_transition); }

void UIPopup::Show(int32_t, int32_t, bool immediate) {
    if (!m_panel) return;
    if (m_panelIsPanelWidget && !immediate)
        m_panel->Show();
    else
        m_panel->SetVisible(true);

    // Unless the back key closes popups and a dim panel exists, the panel itself blocks input
    // according to m_modal. Otherwise the blocking moves to the background, and since
    // BlockBackground clears m_modal, later calls of Show skip that step.
    if (!m_manager.GetBackKeyCloses() || !m_manager.GetDimPanel())
        m_panel->SetBlockAll(m_modal);
    else if (m_modal)
        BlockBackground();

    m_manager.GetUIManager().SortPanelByLayer(m_panel);

    // Without an animation the panel must be put at the origin, because an earlier scripted
    // animation may have left it elsewhere.
    if (!immediate && !m_panelIsPanelWidget && m_manager.IsAppRunning())
        AnimateOpen();
    else
        m_panel->SetPos({0.0f, 0.0f});

    m_navIndex = 0;
    ClearHeld();
    // Listeners are told when the opening starts; movers or a transition object may still be
    // running.
    m_manager.Fire(UIPopupManager::kOpened, this);
}

void UIPopup::AnimateOpen() {
    // The callback runs whichever way the popup is animated. Its answer counts only when nothing
    // else moves the panel: then true leaves the position to the callback, and false puts the
    // panel at the origin.
    const bool handled = m_openCallback && m_openCallback(*this, m_openArgument);
    // A configured factory replaces the shared animations altogether, even when it returns no
    // transition for this popup.
    if (const auto& factory = m_manager.GetOpenTransitionFactory()) {
        m_transition = factory(*this);
        if (!m_transition && !handled) m_panel->SetPos({0.0f, 0.0f});
        return;
    }
    UIPopupAnimations& animations = m_manager.GetAnimations();
    // This call only tests whether the entry has a name. Play draws again, so the animation played
    // can differ from the one drawn here.
    if (!animations.GetAnimation(UIPopupAnimations::kStartEntry).empty())
        animations.Play(m_panel, UIPopupAnimations::kStartEntry, 0.0f, false);
    else if (!handled)
        m_panel->SetPos({0.0f, 0.0f});
}

void UIPopup::Hide(int32_t, int32_t, bool immediate) {
    // Hiding a panel that is already hidden stops here, so it fires no kClosed.
    if (!m_panel || !m_panel->IsVisible()) return;
    ClearHeld();
    if (immediate) {
        m_panel->SetVisible(false);
    } else if (m_panelIsPanelWidget) {
        m_panel->Hide();
    } else {
        m_panel->SetVisible(true);
        if (m_manager.IsAppRunning())
            AnimateClose();
        else
            m_panel->SetVisible(false);
    }
    m_manager.Fire(UIPopupManager::kClosed, this);
}

// The same choice as in AnimateOpen, except that the fallback is to hide the panel. If a
// transition or a scripted animation runs, the panel has to stay visible until it ends: Tick hides
// it for the former, the queued hide of Play for the latter.
void UIPopup::AnimateClose() {
    const bool handled = m_closeCallback && m_closeCallback(*this, m_closeArgument);
    if (const auto& factory = m_manager.GetCloseTransitionFactory()) {
        m_transition = factory(*this);
        if (!m_transition && !handled) m_panel->SetVisible(false);
        return;
    }
    UIPopupAnimations& animations = m_manager.GetAnimations();
    if (!animations.GetAnimation(UIPopupAnimations::kEndEntry).empty())
        animations.Play(m_panel, UIPopupAnimations::kEndEntry, 0.0f, true);
    else if (!handled)
        m_panel->SetVisible(false);
}

void UIPopup::HideNow() {
    if (m_panel) m_panel->SetVisible(false);
}

void UIPopup::BlockBackground() {
    // The panel stops blocking before a background is searched, tagged ones first and
    // FindBackground's guess by name or image second. Clearing m_modal at the end makes this a
    // one-time step, and IsModal answers false from then on unless SetModal turns it on again.
    m_panel->SetBlockAll(false);
    std::vector<ui::UIWidget*> backgrounds;
    m_panel->FindByTag(backgrounds, "background", nullptr, false);
    if (backgrounds.empty()) {
        if (ui::UIWidget* background = FindBackground()) backgrounds.push_back(background);
    }
    for (ui::UIWidget* background : backgrounds) background->SetBlockAll(true);
    m_modal = false;
}

ui::UIWidget* UIPopup::FindBackground() const {
    const auto& children = m_panel->GetChildList();
    const std::string& name = m_panel->GetName();
    // An only child counts as the background when it has an image for state 0, whatever its name.
    // With several children the name decides: for a panel "shop", "shop_bg" is tried before
    // "shopbg".
    if (children.Count() == 1) {
        for (const auto& entry : children)
            if (entry.value && entry.value->HasStateImage(0)) return entry.value;
        return children.Find(name + "bg");
    }
    if (ui::UIWidget* background = children.Find(name + "_bg")) return background;
    return children.Find(name + "bg");
}

void UIPopup::RenderTransition() {
    if (m_transition) m_transition->Render(*this);
}

void UIPopup::Tick(float dt) {
    if (!m_transition) return;
    m_transition->Tick(dt, *this);
    if (!m_transition->IsDone()) return;
    // The answer is read before the transition is deleted. The deletion comes before the event, so
    // a listener that asks IsOpen no longer finds a running transition. An opening transition
    // fires nothing here, as Show has already fired kOpened.
    const bool showing = m_transition->IsShowing();
    if (m_panel) m_panel->SetVisible(showing);
    m_transition.reset();
    if (!showing) m_manager.Fire(UIPopupManager::kClosed, this);
}

void UIPopup::Navigate(int32_t direction, int32_t step, int32_t press) {
    if (m_navWidgets.empty()) return;
    const int32_t count = static_cast<int32_t>(m_navWidgets.size());
    // AddNavWidget stores no null, so the first entry can be used for its host without a test.
    ui::WidgetHost& host = m_navWidgets.front()->GetHost();
    if (step != 0) {
        // Stepping past either end lands on the opposite end and is not a modulo. With 3 widgets,
        // index 2 and step 1 give 3, then 0; index 0 and step -1 give -1, then 2; index 1 and step
        // 5 give 6, then also 0.
        m_navIndex += step;
        if (m_navIndex < 0) m_navIndex = count - 1;
        if (m_navIndex >= count) m_navIndex = 0;
        host.PlaySound("button_rollover");
    }
    m_navIndex = std::clamp(m_navIndex, 0, count - 1);
    ui::UIWidget* current = m_navWidgets[static_cast<size_t>(m_navIndex)];
    if (!current) return;
    // Every highlight is cleared before one is set, so a single navigation widget is lit at a
    // time. Held widgets use the same highlight, and one that is also in this list loses its look
    // here.
    for (ui::UIWidget* widget : m_navWidgets)
        if (widget) widget->SetForcedHighlight(false);
    current->SetForcedHighlight(true);
    if (press == 1) {
        current->FireEvent(ui::kEventLmbRelease);
        host.PlaySound("button_press");
    }
    if (direction == -1 || direction == 1) {
        current->FireEvent(direction == -1 ? ui::kEventLeftKey : ui::kEventRightKey);
        host.PlaySound("button_rollover");
    }
}

// ---- Widgets ----

ui::UIWidget* UIPopup::GetWidget(const std::string& name) const { return m_panel ? m_panel->FindChild(name) : nullptr; }

void UIPopup::ShowWidget(const std::string& name, bool show) {
    if (ui::UIWidget* widget = GetWidget(name)) widget->SetVisible(show);
}

void UIPopup::SetWidgetHandler(const std::string& name, const ui::UIWidget::EventHandler& handler, int32_t eventId) {
    Bind(GetWidget(name), eventId, handler);
}

void UIPopup::SetBackWidget(ui::UIWidget* widget, int32_t eventId) {
    // Null removes the back widget but leaves m_backClosable as it was.
    m_backWidget = widget;
    m_backEvent = eventId;
    if (widget) m_backClosable = true;
}

void UIPopup::AddNavWidget(const std::string& name) {
    if (ui::UIWidget* widget = GetWidget(name)) m_navWidgets.push_back(widget);
}

void UIPopup::ClearNavWidgets() {
    m_navWidgets.clear();
    m_navIndex = 0;
}

void UIPopup::ClearHeld() {
    for (ui::UIWidget* widget : m_heldWidgets) widget->SetForcedHighlight(false);
    m_heldWidgets.clear();
}

// With clearFirst the others are released even when the named widget does not exist. A widget is
// listed at most once, so holding it twice needs only one release.
void UIPopup::SetWidgetHeld(const std::string& name, bool held, bool clearFirst) {
    if (clearFirst) ClearHeld();
    ui::UIWidget* widget = GetWidget(name);
    if (!widget) return;
    auto found = std::find(m_heldWidgets.begin(), m_heldWidgets.end(), widget);
    if (held && found == m_heldWidgets.end()) {
        widget->SetForcedHighlight(true);
        m_heldWidgets.push_back(widget);
    } else if (!held && found != m_heldWidgets.end()) {
        widget->SetForcedHighlight(false);
        m_heldWidgets.erase(found);
    }
}

void UIPopup::SetButtonText(const std::string& buttonName, const std::u16string& text, const std::string& suffix) {
    ui::UIWidget* button = GetWidget(buttonName);
    if (!button) return;
    // For "btn_ok" and "_txt" the label is "btn_ok_txt". The button's own text is emptied so that
    // the caption is not shown twice.
    if (ui::UIWidget* label = button->FindChild(buttonName + suffix); label && label != button) {
        label->SetText(text);
        button->SetText(std::u16string());
    } else {
        button->SetText(text);
    }
}

void UIPopup::SetStartAnimations(const std::string& names, bool append) {
    UIPopupAnimations& animations = m_manager.GetAnimations();
    // Clearing leaves the entry cached as an empty list, so the append does not bring back the
    // names from the file.
    if (!append) animations.ClearAnimations(UIPopupAnimations::kStartEntry);
    animations.AppendAnimations(UIPopupAnimations::kStartEntry, names);
}

void UIPopup::SetEndAnimations(const std::string& names, bool append) {
    UIPopupAnimations& animations = m_manager.GetAnimations();
    if (!append) animations.ClearAnimations(UIPopupAnimations::kEndEntry);
    animations.AppendAnimations(UIPopupAnimations::kEndEntry, names);
}

bool UIPopup::SetupTransition(const std::string& childName, const std::string& targetState,
                              const std::string& transition, const ui::UIWidget::EventHandler& handler) {
    ui::UIWidget* child = GetWidget(childName);
    if (!child) {
        LOG_ERROR << "No ui Widget " << childName << " exists in the pupup " << m_name;
        return false;
    }
    // The click handler keeps a raw pointer to the binding. Each binding is allocated on its own,
    // so its address stays the same when the vector grows, and it lives until the popup is
    // deleted.
    m_transitionBindings.push_back(
        std::make_unique<TransitionBinding>(TransitionBinding{this, targetState, transition, handler}));
    Bind(child, ui::kEventLmbRelease, {&UIPopup::OnTransitionClicked, m_transitionBindings.back().get()});
    return true;
}

// ---- Click handlers ----

void UIPopup::CloseFromClick() {
    // The manager is given m_name, the panel's own name. Both ways ask for an animated close.
    if (m_manager.GetDimPanel())
        m_manager.ClosePopup(m_name, 0, 0, false);
    else
        Hide(0, 0, false);
}

bool UIPopup::OnTaggedCloseClicked(void* self, int32_t, ui::UIWidget* widget) {
    auto* popup = static_cast<UIPopup*>(self);
    // The back widget gets the click first, and if its handler answers true, closing is left to
    // it. The comparison with the clicked widget keeps a back widget that is itself tagged close
    // from firing its own event again without end.
    if (popup->m_backWidget && popup->m_backWidget != widget && popup->m_backWidget->FireEvent(popup->m_backEvent))
        return true;
    popup->CloseFromClick();
    return true;
}

bool UIPopup::OnCloseClicked(void* self, int32_t, ui::UIWidget*) {
    static_cast<UIPopup*>(self)->CloseFromClick();
    return true;
}

bool UIPopup::OnTransitionClicked(void* data, int32_t, ui::UIWidget*) {
    const auto* binding = static_cast<TransitionBinding*>(data);
    // The binding belongs to the popup and is still read after this call, so closing must not
    // delete the popup.
    binding->popup->CloseFromClick();
    GameFlowManager::Instance().StartTransition(binding->transition, binding->targetState, std::string(),
                                                {binding->handler.callback, binding->handler.userData});
    return true;
}

}  // namespace gameflow
