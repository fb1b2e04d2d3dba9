// TransitionManager: widgets whose click starts a transition.
#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/ui/widget/widget_host.h"

namespace gameflow {

// Records what a click on the widget should start and installs this manager as its release
// handler. The first binding of a widget wins; a second one is logged and dropped. The widget and
// userData are kept as bare pointers, so userData must stay valid for as long as a click can reach
// the callback.
void TransitionManager::SetupTransitionDg(ui::UIWidget* widget, const std::string& targetState,
                                          const std::string& transition, void* userData,
                                          ui::UIWidget::EventCallback callback, const TransitionHandler& completion) {
    if (!widget) return;
    if (FindWidgetTransition(widget)) {
        LOG_ERROR << "There's already a transition state registered for " << widget->GetName();
        return;
    }
    auto binding = std::make_unique<WidgetTransition>();
    binding->targetState = targetState;
    binding->transition = transition;
    binding->widget = widget;
    binding->userData = userData;
    binding->callback = callback;
    binding->completion = completion;
    m_widgetTransitions.push_back(std::move(binding));
    widget->SetEventHandler(ui::kEventLmbRelease, {&TransitionManager::OnWidgetClicked, this});

    // A destroyed widget must not leave its binding behind.
    ui::WidgetHost* host = &widget->GetHost();
    // One subscription serves all bound widgets of a host; m_hosts remembers which hosts already
    // have it.
    if (std::find(m_hosts.begin(), m_hosts.end(), host) == m_hosts.end()) {
        host->GetNotifyList(ui::WidgetHost::kNotifyDestroyed).Subscribe(this, &TransitionManager::OnWidgetDestroyed);
        m_hosts.push_back(host);
    }
}

// Searches by pointer. The vector owns the result, which dies with its binding, so a caller that
// runs outside code must copy it first, as OnWidgetClicked does.
const TransitionManager::WidgetTransition* TransitionManager::FindWidgetTransition(const ui::UIWidget* widget) const {
    for (const auto& binding : m_widgetTransitions) {
        if (binding->widget == widget) return binding.get();
    }
    return nullptr;
}

// The manager arrives as userData, as given to SetEventHandler. The callback runs before the
// transition starts, and afterwards only the local copy is used, never the widget.
bool TransitionManager::OnWidgetClicked(void* userData, int32_t eventId, ui::UIWidget* widget) {
    auto* manager = static_cast<TransitionManager*>(userData);
    const WidgetTransition* found = manager->FindWidgetTransition(widget);
    // Reached when the binding was removed but the widget kept its handler, since
    // RemoveWidgetTransition does not clear it.
    if (!found) return false;
    // The callback may close a popup and so destroy the widget with its binding.
    const WidgetTransition binding = *found;
    if (binding.callback) binding.callback(binding.userData, 0, widget);
    GameFlowManager::Instance().StartTransition(binding.transition, binding.targetState, "", binding.completion);
    return true;
}

// The subscriber is the manager pointer passed to Subscribe.
void TransitionManager::OnWidgetDestroyed(ui::UIWidget* widget, void* subscriber, uint32_t) {
    static_cast<TransitionManager*>(subscriber)->RemoveWidgetTransition(widget);
}

// Drops the widget's binding, and the host's subscription with the last one: of two bound widgets
// on a host, removing the first keeps it and removing the second ends it. An unbound widget is
// ignored.
void TransitionManager::RemoveWidgetTransition(const ui::UIWidget* widget) {
    auto found = std::find_if(m_widgetTransitions.begin(), m_widgetTransitions.end(),
                              [widget](const auto& binding) { return binding->widget == widget; });
    if (found == m_widgetTransitions.end()) return;
    // Read before the erase, which destroys the binding that leads to the host.
    ui::WidgetHost* host = &(*found)->widget->GetHost();
    m_widgetTransitions.erase(found);
    const bool hostInUse = std::any_of(m_widgetTransitions.begin(), m_widgetTransitions.end(),
                                       [host](const auto& binding) { return &binding->widget->GetHost() == host; });
    if (!hostInUse) Unsubscribe(host);
}

// Ends the subscription and forgets the host together, so that a later binding on this host
// subscribes again.
void TransitionManager::Unsubscribe(ui::WidgetHost* host) {
    host->GetNotifyList(ui::WidgetHost::kNotifyDestroyed).Unsubscribe(this);
    m_hosts.erase(std::remove(m_hosts.begin(), m_hosts.end(), host), m_hosts.end());
}

}  // namespace gameflow
