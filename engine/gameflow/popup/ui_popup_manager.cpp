/*
 * Turns requests to show or hide popups into actions at a fixed point in the frame. StartPopup and
 * ClosePopup queue requests by popup name; Tick empties the queues through OpenNow and CloseNow,
 * ticks the popups and then places the dim panel. Because requests hold names, the popup is looked
 * up afresh when a request is carried out. The order of m_popups matters to lookups, Navigate and
 * SortDimOnClose, and GetPopup may change it. m_focusPopup points into m_popups and overrides the
 * stacking order for the dim panel and the back key, so it must be cleared before its popup is
 * deleted.
 */
#include "engine/gameflow/popup/ui_popup_manager.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_animations.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

uint32_t UIPopupManager::s_defaultFlags = 0;
bool UIPopupManager::s_priorityRule = false;

// The manager is allocated once and never deleted, so its destructor does not run at process exit,
// when other statics may already be gone.
UIPopupManager& UIPopupManager::Instance() {
    static UIPopupManager& manager = *new UIPopupManager(ui::UIManager::GetInstance());
    return manager;
}

UIPopupManager::UIPopupManager(ui::UIManager& uiManager, UIPopupAnimations* animations)
    : m_ui(uiManager), m_animations(animations) {}

UIPopupManager::~UIPopupManager() { Clear(); }

UIPopupAnimations& UIPopupManager::GetAnimations() const {
    return m_animations ? *m_animations : UIPopupAnimations::Instance();
}

bool UIPopupManager::IsAppRunning() const { return m_appRunningQuery && m_appRunningQuery(); }

bool UIPopupManager::IsChanging() const {
    return m_stateChangeQuery ? m_stateChangeQuery() : GameFlowManager::Instance().IsChanging();
}

// IsChanging comes last, so the state query runs only for a popup that could be refused.
// StartPopup asks this when the request is made; OpenNow does not ask again.
bool UIPopupManager::RefusedNow(const UIPopup& popup) const {
    return m_refuseDuringStateChange && !popup.IsAllowedDuringStateChange() && IsChanging();
}

// ---- Popups ----

UIPopup* UIPopupManager::GetPopup(const std::string& name, bool toFront, bool create) {
    for (size_t i = 0; i < m_popups.size(); ++i) {
        UIPopup* popup = m_popups[i].get();
        if (!SamePopupName(popup->GetName(), name) && !SamePopupName(popup->GetPanelFile(), name)) continue;
        // Rotating the range up to and including i moves entry i to the head and shifts those
        // before it by one: A B C D with i = 2 becomes C A B D. Only the owning pointers move, so
        // UIPopup pointers stay valid while list indices do not.
        if (toFront && i > 0) std::rotate(m_popups.begin(), m_popups.begin() + static_cast<std::ptrdiff_t>(i),
                                          m_popups.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return popup;
    }
    // Data file names are lower case.
    return create ? CreatePopup("ui/" + util::ToLower(name) + ".ui", "closebutton") : nullptr;
}

UIPopup* UIPopupManager::FindPopup(const std::string& name) const {
    for (const auto& popup : m_popups)
        if (SamePopupName(popup->GetName(), name) || SamePopupName(popup->GetPanelFile(), name)) return popup.get();
    return nullptr;
}

// A popup can lack a panel, so without the null check a null argument would match such a popup.
UIPopup* UIPopupManager::FindPopupByPanel(const ui::UIWidget* panel) const {
    if (!panel) return nullptr;
    for (const auto& popup : m_popups)
        if (popup->GetPanel() == panel) return popup.get();
    return nullptr;
}

UIPopup* UIPopupManager::CreatePopup(const std::string& file, const std::string& closeWidgetName) {
    PopupDesc desc;
    desc.file = file;
    desc.closeWidgetName = closeWidgetName;
    // The mask drops bits 16 to 27, among them the flags that need a value from the record, such
    // as priority or animations, which is left empty here. Defaults of 0x10004 thus become 0x4.
    // kFlagApplyToExisting passes the mask, so the defaults can also reach a popup that already
    // exists.
    desc.flags = s_defaultFlags & kDefaultFlagMask;
    return RegisterPopup(&desc);
}

UIPopup* UIPopupManager::RegisterPopup(const PopupDesc* desc) {
    if (!desc) return nullptr;
    UIPopup* popup = FindPopup(desc->file);
    // A popup made below always gets the record's flags; only one that was already there needs
    // kFlagApplyToExisting.
    if (popup && !(desc->flags & kFlagApplyToExisting)) return popup;
    if (!popup) {
        m_popups.push_back(std::make_unique<UIPopup>(*this, desc->file, desc->closeWidgetName));
        popup = m_popups.back().get();
    }
    ApplyFlags(*popup, *desc);
    return popup;
}

// A flag that is not set leaves its setting as it was, so applying a record to an existing popup
// adds to it and does not reset it.
void UIPopupManager::ApplyFlags(UIPopup& popup, const PopupDesc& desc) {
    const uint32_t flags = desc.flags;
    if (flags & kFlagAllowedDuringStateChange) popup.SetAllowedDuringStateChange(true);
    if (flags & kFlagDialog) popup.SetDialog(true);
    // A panel widget closes through its own exit animation: the back key may act on it
    // only through a back widget.
    if (flags & kFlagBackClosable) popup.SetBackClosable(!popup.IsPanelWidget() || popup.GetBackWidget());
    if (flags & kFlagNoDim) popup.SetNoDim(true);
    if (flags & kFlagPriority) popup.SetPriority(desc.priority);
    if (flags & kFlagPriorityClass) popup.SetPriorityClass(desc.priorityClass);
    if (flags & kFlagStartAnimations) popup.SetStartAnimations(desc.startAnimations, false);
    if (flags & kFlagEndAnimations) popup.SetEndAnimations(desc.endAnimations, false);
    if (flags & kFlagBackWidget) {
        // If no widget has that name, the popup keeps the back widget it had.
        if (ui::UIWidget* back = popup.GetWidget(desc.backWidgetName)) popup.SetBackWidget(back, ui::kEventLmbRelease);
    }
}

void UIPopupManager::PreloadPopup(const std::string& name) {
    if (!m_ui.GetPanel(name)) GetPopup(name, true, true);
}

bool UIPopupManager::IsPopupOpen(const std::string& name) const {
    const UIPopup* popup = FindPopup(name);
    return popup && popup->IsOpen();
}

// ---- Requests ----

UIPopupManager::PopupData* UIPopupManager::FindRequest(std::vector<PopupData>& list, const std::string& name) {
    for (PopupData& request : list)
        if (SamePopupName(request.name, name)) return &request;
    return nullptr;
}

const UIPopupManager::PopupData* UIPopupManager::FindRequest(const std::vector<PopupData>& list,
                                                             const std::string& name) {
    for (const PopupData& request : list)
        if (SamePopupName(request.name, name)) return &request;
    return nullptr;
}

// The name must not refer to a string inside the list, since entries are moved while it is still
// being compared.
void UIPopupManager::RemoveRequest(std::vector<PopupData>& list, const std::string& name) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&name](const PopupData& request) { return SamePopupName(request.name, name); }),
               list.end());
}

bool UIPopupManager::IsOpenPending(const std::string& name) const {
    const UIPopup* popup = FindPopup(name);
    // Requests are stored under the popup's own name, so a panel file name is translated first. A
    // name without a popup is searched for as given.
    return FindRequest(m_pendingOpens, popup ? popup->GetName() : name) != nullptr;
}

bool UIPopupManager::IsClosePending(const std::string& name) const {
    const UIPopup* popup = FindPopup(name);
    return FindRequest(m_pendingCloses, popup ? popup->GetName() : name) != nullptr;
}

UIPopup* UIPopupManager::StartPopup(const std::string& name, int32_t argument1, int32_t argument2, bool immediate,
                                    bool focus) {
    // The popup is fetched before the checks below, so a refused call may still have loaded it or
    // moved it to the head of the list.
    UIPopup* popup = GetPopup(name, true, true);
    if (!popup || !popup->GetPanel()) return nullptr;
    if (RefusedNow(*popup)) return nullptr;
    // Requests are kept under the popup's own name, so that the file name and the panel
    // name of one popup share one request.
    const std::string& key = popup->GetName();
    if (popup->IsOpen() || FindRequest(m_pendingOpens, key)) return popup;
    // The sequence is the queue's length at this moment. Priority and class are copied too, so
    // changing them on the popup later does not affect a request already queued.
    m_pendingOpens.push_back({key, argument1, argument2, immediate, focus, static_cast<int32_t>(m_pendingOpens.size()),
                              popup->GetPriority(), popup->GetPriorityClass()});
    // Fired after the request is stored, so a handler that calls IsOpenPending gets true.
    Fire(kOpenRequested, popup);
    return popup;
}

void UIPopupManager::ClosePopup(const std::string& name, int32_t argument1, int32_t argument2, bool immediate) {
    UIPopup* popup = GetPopup(name, false, false);
    if (!popup) return;
    const std::string key = popup->GetName();
    bool queued = false;
    // An open popup is taken to have a panel. A second close while one is pending adds nothing,
    // and the first request's arguments stand.
    if (popup->IsOpen() && !popup->GetPanel()->IsInputBlockedByMover() && !FindRequest(m_pendingCloses, key)) {
        m_pendingCloses.push_back({key, argument1, argument2, immediate, false,
                                   static_cast<int32_t>(m_pendingCloses.size()), popup->GetPriority(),
                                   popup->GetPriorityClass()});
        Fire(kCloseRequested, popup);
        queued = true;
    }
    if (FindRequest(m_pendingOpens, key)) {
        // With no close queued here, the popup is hidden directly as its pending open is
        // cancelled. The flag also keeps kCloseRequested from firing twice in one call.
        if (!queued) {
            Fire(kCloseRequested, popup);
            popup->HideNow();
        }
        RemoveRequest(m_pendingOpens, key);
    }
    // Focus is given up at the request, not when the popup hides, so Tick stops raising its panel
    // at once.
    if (m_focusPopup == popup) m_focusPopup = nullptr;
}

// ---- Frame ----

void UIPopupManager::ProcessQueues() {
    const auto bySequence = [](const PopupData& a, const PopupData& b) { return a.sequence < b.sequence; };
    if (s_priorityRule) {
        ProcessPrioritised();
    } else {
        // Taken out first: a request made while the popups open waits for the next frame.
        std::vector<PopupData> opens;
        opens.swap(m_pendingOpens);
        // Sequences can repeat: with A at 0 and B at 1, cancelling A leaves one entry, and the
        // next request also gets 1. The stable sort then keeps B ahead of it.
        std::stable_sort(opens.begin(), opens.end(), bySequence);
        for (const PopupData& request : opens) OpenNow(request);
    }
    std::vector<PopupData> closes;
    // Taken out only after the opens have run, so a close requested by a handler during those
    // opens is still carried out in this frame. One requested during the closes below waits for
    // the next.
    closes.swap(m_pendingCloses);
    std::stable_sort(closes.begin(), closes.end(), bySequence);
    for (const PopupData& request : closes) CloseNow(request);
}

void UIPopupManager::ProcessPrioritised() {
    // With nothing open this stays at -1, so a request of priority 0 passes.
    int32_t highest = -1;
    for (const auto& popup : m_popups) {
        // Stopping at 2 is enough as long as no popup uses a higher priority.
        if (highest >= 2) break;
        if (popup->IsOpen()) highest = std::max(highest, popup->GetPriority());
    }
    std::vector<PopupData> requests;
    requests.swap(m_pendingOpens);
    std::stable_sort(requests.begin(), requests.end(),
                     [](const PopupData& a, const PopupData& b) { return a.sequence < b.sequence; });
    std::vector<PopupData> waiting;
    for (const PopupData& request : requests) {
        // Class 2 opens whatever its priority. Others must at least equal the highest so far,
        // which rises within the pass: with nothing open, class 0 requests of priority 0, 1 and 0
        // open the first two, and the third waits.
        if (request.priorityClass == 2 || request.priority >= highest) {
            OpenNow(request);
            highest = std::max(highest, request.priority);
        } else if (request.priorityClass == 1) {
            // A class 1 request is dropped, not kept. Listeners get kClosed although the popup
            // never opened.
            Fire(kClosed, GetPopup(request.name, false, true));
        } else {
            // Goes back into m_pendingOpens below, so it still counts as pending and is tried
            // again in the next Tick.
            waiting.push_back(request);
        }
    }
    // Requests that wait keep their place ahead of any made while the others opened.
    waiting.insert(waiting.end(), m_pendingOpens.begin(), m_pendingOpens.end());
    m_pendingOpens.swap(waiting);
}

void UIPopupManager::OpenNow(const PopupData& request) {
    // Not moved to the front here: StartPopup has already settled the list order.
    UIPopup* popup = GetPopup(request.name, false, true);
    if (!popup || !popup->GetPanel()) return;
    if (m_dimPanel && !popup->IsNoDim()) ShowDimOnOpen(request.immediate);
    popup->GetPanel()->ReloadImages();
    popup->Show(request.argument1, request.argument2, request.immediate);
    if (request.focus) m_focusPopup = popup;
    m_ui.SetDragWidget(nullptr, {0.0f, 0.0f});
}

void UIPopupManager::CloseNow(const PopupData& request) {
    UIPopup* popup = GetPopup(request.name, false, false);
    // Checked again because the state may have changed since the request. The queue has already
    // been emptied, so a request that fails here is dropped, not retried.
    if (!popup || !popup->IsOpen() || popup->GetPanel()->IsInputBlockedByMover()) return;
    // Must come before Hide, since SortDimOnClose looks for the closing popup among those that are
    // open.
    if (m_dimPanel && m_dimPanel->IsVisible()) SortDimOnClose(popup);
    popup->Hide(request.argument1, request.argument2, request.immediate);
    if (m_focusPopup == popup) m_focusPopup = nullptr;
    m_ui.SetDragWidget(nullptr, {0.0f, 0.0f});
}

// The caller makes sure that there is a dim panel. One that is visible and has no movers is
// already fully shown and is only sorted again.
void UIPopupManager::ShowDimOnOpen(bool immediate) {
    ui::UIWidget* dim = m_dimPanel;
    if (!dim->IsVisible() || dim->HasMovers()) {
        // Alpha is the top byte of the packed colour, so 0x80 gives 128 / 255, about 0.5. Starting
        // from the current value lets a fade-out that is under way turn back without a jump; a
        // hidden panel starts at 0.
        const float alpha = dim->IsVisible() ? static_cast<float>((dim->GetColor() >> 24) & 0xFFu) / 255.0f : 0.0f;
        // Drops a fade-out and hide begun by TickDim, which would otherwise work against the new
        // fade.
        dim->ClearMovers();
        dim->SetVisible(true);
        if (immediate) {
            dim->SetColor(m_dimColour.r, m_dimColour.g, m_dimColour.b, m_dimColour.a);
        } else {
            dim->SetColor(m_dimColour.r, m_dimColour.g, m_dimColour.b, alpha);
            dim->AddXFade(0.0f, m_dimFadeTime, alpha, m_dimColour.a);
        }
        dim->RestartSprites(true);
    }
    m_ui.SortPanelByLayer(dim);
}

// Acts only when the closing popup is the last open one in the list that uses the dim panel. If
// another open popup follows it, the dim panel, that popup and the closing one are sorted again in
// this order. With A dimmed and B not, both open, closing A sorts dim, B, A.
void UIPopupManager::SortDimOnClose(const UIPopup* closing) {
    // The list size stands for "none found".
    size_t last = m_popups.size();
    for (size_t i = m_popups.size(); i-- > 0;) {
        if (m_popups[i]->IsOpen() && !m_popups[i]->IsNoDim()) {
            last = i;
            break;
        }
    }
    if (last == m_popups.size() || m_popups[last].get() != closing) return;
    for (size_t i = last + 1; i < m_popups.size(); ++i) {
        if (!m_popups[i]->IsOpen()) continue;
        m_ui.SortPanelByLayer(m_dimPanel);
        m_ui.SortPanelByLayer(m_popups[i]->GetPanel());
        m_ui.SortPanelByLayer(closing->GetPanel());
        return;
    }
}

void UIPopupManager::Tick(float dt) {
    // Runs first, so a popup opened now also gets its first tick and its dim placement in this
    // frame.
    ProcessQueues();
    if (m_focusPopup && m_focusPopup->GetPanel() && m_ui.GetTopPanel(false) != m_focusPopup->GetPanel())
        m_ui.SortPanelByLayer(m_focusPopup->GetPanel());
    // A popup's tick may end its transition and fire events that change the list.
    std::vector<UIPopup*> popups;
    // The copy holds plain pointers, so handlers may add or reorder popups during the loop but
    // must not delete any.
    for (const auto& popup : m_popups) popups.push_back(popup.get());
    for (UIPopup* popup : popups) popup->Tick(dt);
    TickDim();
}

void UIPopupManager::TickDim() {
    ui::UIWidget* dim = m_dimPanel;
    if (!dim || !dim->IsVisible()) return;
    // Hides at once, without a fade. Switching the setting off does not bring the panel back; that
    // happens when the next popup with a dim opens.
    if (m_hideDimPanel) {
        dim->SetVisible(false);
        return;
    }
    const UIPopup* target = nullptr;
    // An open focus popup that uses the dim takes it even if another panel is stacked higher.
    if (m_focusPopup && !m_focusPopup->IsNoDim() && m_focusPopup->IsOpen()) {
        target = m_focusPopup;
    } else {
        int32_t highest = -1;
        for (const auto& popup : m_popups) {
            if (!popup->IsOpen() || popup->IsNoDim()) continue;
            const int32_t index = m_ui.GetPanelIndex(popup->GetPanel());
            if (index > highest) {
                highest = index;
                target = popup.get();
            }
        }
    }
    if (target) {
        m_ui.MovePanelBelow(dim, target->GetPanel());
        return;
    }
    // No open popup needs the dim any more. Movers mean that a fade is still running, so this
    // waits; it also keeps the fade-out below from being restarted every frame.
    if (dim->HasMovers()) return;
    dim->ClearMovers();
    dim->SetColor(m_dimColour.r, m_dimColour.g, m_dimColour.b, m_dimColour.a);
    dim->AddXFade(0.0f, m_dimFadeTime, m_dimColour.a, 0.0f);
    // Hides the panel after the fade, and the visibility check at the top then ends this work.
    dim->AddHide();
}

void UIPopupManager::RenderTransitions() {
    for (const auto& popup : m_popups) popup->RenderTransition();
}

UIPopup* UIPopupManager::GetTopmostShown() const {
    // The focus popup is returned without asking whether it is open; only without one does the
    // highest panel index decide.
    if (m_focusPopup) return m_focusPopup;
    UIPopup* top = nullptr;
    int32_t highest = -1;
    for (const auto& popup : m_popups) {
        if (!popup->IsOpen()) continue;
        const int32_t index = m_ui.GetPanelIndex(popup->GetPanel());
        if (index > highest) {
            highest = index;
            top = popup.get();
        }
    }
    return top;
}

int32_t UIPopupManager::CountShownDialogs() const {
    return static_cast<int32_t>(
        std::count_if(m_popups.begin(), m_popups.end(), [](const auto& p) { return p->IsOpen() && p->IsDialog(); }));
}

bool UIPopupManager::HandleBackKey(bool queryOnly, UIPopup** candidateOut, bool force) {
    const bool isKey = !queryOnly;
    // A query never closes anything. A real key closes only when the setting is on or the caller
    // forces it.
    const bool mayClose = isKey && (m_backKeyCloses || force);

    UIPopup* candidate = nullptr;
    // A real key press during a drag picks no popup, while a query ignores the drag.
    if (!(isKey && m_ui.GetDragWidget())) {
        UIPopup* top = m_focusPopup ? m_focusPopup : GetTopmostShown();
        // Only the top popup is considered. If it is animating or cannot be closed by the back
        // key, those beneath it are not tried.
        if (top && top->IsBackClosable() && !top->IsAnimating()) candidate = top;
    }
    if (candidateOut) *candidateOut = candidate;

    if (candidate) {
        ui::UIWidget* back = candidate->GetBackWidget();
        if (!back) {
            // The dialogs answer through their handlers, never by a silent close.
            const bool prompt = m_promptHandler.callback && SamePopupName(candidate->GetName(), kPromptPopup);
            const bool yesNo = (m_yesHandler.callback || m_noHandler.callback) &&
                               SamePopupName(candidate->GetName(), m_yesNoPopupName);
            // The key press counts as used but the dialog stays open; a query answers false.
            if (prompt || yesNo) return isKey;
        }
        if (mayClose) {
            // The back widget's handler gets the first chance, and the ordinary queued close
            // follows only if it did not handle the event.
            const bool handled = back && back->FireEvent(candidate->GetBackEvent());
            if (!handled) ClosePopup(candidate->GetName(), 0, 0, false);
        }
        // Also true when closing is not allowed, so the popup still uses up the key.
        return true;
    }
    if (!isKey) return false;
    // With no popup to act on, the key is still used up while an open is pending or a popup is
    // animating.
    if (!m_pendingOpens.empty()) return true;
    return std::any_of(m_popups.begin(), m_popups.end(), [](const auto& p) { return p->IsAnimating(); });
}

void UIPopupManager::Navigate(int32_t direction, int32_t step, int32_t press) {
    // Goes to the first open popup in list order, whatever the panel stacking or the focus popup.
    for (const auto& popup : m_popups) {
        if (!popup->IsOpen()) continue;
        popup->Navigate(direction, step, press);
        return;
    }
}

// Settings, queries, transition factories and event lists are kept. Pointers and requests are
// dropped before the popups they refer to are deleted.
void UIPopupManager::Clear() {
    m_focusPopup = nullptr;
    // The dim panel is the UI manager's, which removes every panel once the game is unloaded;
    // the next game gives its own.
    m_dimPanel = nullptr;
    m_pendingOpens.clear();
    m_pendingCloses.clear();
    m_yesWidget = m_noWidget = m_yesTextWidget = m_noTextWidget = nullptr;
    m_yesHandler = {};
    m_noHandler = {};
    m_promptHandler = {};
    m_popups.clear();
    // The bound widgets may outlive the bindings (their panels are not ours): the records
    // stay, answering nothing, so that a late click finds no freed memory.
    for (auto& binding : m_widgetPopups) {
        binding->manager = nullptr;
        // Moving the owner leaves the record at the same address, which the widget's event handler
        // still holds.
        m_retiredBindings.push_back(std::move(binding));
    }
    // The moved-from entries are null, and SetWidgetPopup would dereference them.
    m_widgetPopups.clear();
}

// ---- Widget bindings ----

void UIPopupManager::SetWidgetPopup(ui::UIWidget* widget, const std::string& popupName, void* userData,
                                    WidgetPopupCallback callback, int32_t argument1, int32_t argument2) {
    if (!widget) return;
    for (const auto& binding : m_widgetPopups) {
        // A widget has one binding at a time: the first stays, and a second is logged and ignored.
        // After Clear the widget can be bound again.
        if (binding->widget == widget) {
            LOG_ERROR << "There's already a popup registered for " << widget->GetName();
            return;
        }
    }
    // Each record has its own allocation because the widget keeps its address, which must not
    // change when the vector grows.
    m_widgetPopups.push_back(std::make_unique<WidgetPopup>(
        WidgetPopup{popupName, widget, userData, callback, argument1, argument2, this}));
    widget->SetEventHandler(ui::kEventLmbRelease, {&UIPopupManager::OnWidgetPopupClicked, m_widgetPopups.back().get()});
}

bool UIPopupManager::OnWidgetPopupClicked(void* data, int32_t, ui::UIWidget*) {
    const auto* binding = static_cast<WidgetPopup*>(data);
    if (!binding->manager) return false;
    // Runs before the popup is requested, so the callback can prepare what the popup will show.
    if (binding->callback) binding->callback(binding->userData, 0);
    binding->manager->StartPopup(binding->popupName, binding->argument1, binding->argument2, false, false);
    // The click counts as handled even if StartPopup refused the popup.
    return true;
}

}  // namespace gameflow
