// TransitionManager: the registry of kinds and the running halves.
#include "engine/gameflow/transition/transition_manager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

// Creates the manager on first use and hands its ownership to the flow manager. The result is null
// if a runner of another type is installed there.
TransitionManager* TransitionManager::Instance() {
    GameFlowManager& flow = GameFlowManager::Instance();
    if (!flow.GetTransitionRunner()) flow.SetTransitionRunner(std::make_unique<TransitionManager>());
    return dynamic_cast<TransitionManager*>(flow.GetTransitionRunner());
}

TransitionManager::TransitionManager() { RegisterBuiltIns(); }

// Widget handlers and host subscriptions both hold this manager's pointer, so both are undone
// here. The bound widgets and their hosts must therefore still exist at this point.
TransitionManager::~TransitionManager() {
    // A transition still running when its manager goes gives the UI's input back.
    if (m_out || m_in) ui::UIManager::GetInstance().SetInputEnabled(true);
    // The bound widgets must not call into a manager that is gone.
    for (const auto& binding : m_widgetTransitions) binding->widget->SetEventHandler(ui::kEventLmbRelease, {});
    m_widgetTransitions.clear();
    for (ui::WidgetHost* host : m_hosts) host->GetNotifyList(ui::WidgetHost::kNotifyDestroyed).Unsubscribe(this);
}

// ---- Kinds ----

bool TransitionManager::RegisterTransition(const std::string& keyword, CreateFunction create, bool random,
                                           bool replace) {
    // Refused here because GetTransition calls the function without checking it.
    if (!create) return false;
    if (TransitionCreator* old = m_creators.Find(keyword)) {
        if (!replace) {
            LOG_WARNING << "already created a transition " << keyword;
            return false;
        }
        // The random list holds bare pointers into the registry, so the old entry must leave it
        // before the erase, or a random pick could reach a creator that is gone. A kind replaced
        // with random false thereby also leaves the random set.
        m_randomCreators.erase(std::remove(m_randomCreators.begin(), m_randomCreators.end(), old),
                               m_randomCreators.end());
        m_creators.Erase(keyword);
    }
    auto* creator = new TransitionCreator{create, keyword};
    m_creators.Add(keyword, creator);
    if (random) m_randomCreators.push_back(creator);
    return true;
}

std::vector<std::string> TransitionManager::GetRandomKeywords() const {
    std::vector<std::string> keywords;
    for (const TransitionCreator* creator : m_randomCreators) keywords.push_back(creator->keyword);
    return keywords;
}

// Makes both halves of one kind. A name is looked up; an empty name picks by chance from the
// random set or, if that is empty, from all kinds. When nothing is found the two references stay
// untouched, which is why StartTransition clears its halves first.
void TransitionManager::GetTransition(const std::string& name, std::unique_ptr<GameTransition>& outHalf,
                                      std::unique_ptr<GameTransition>& inHalf) {
    const TransitionCreator* creator = nullptr;
    if (!name.empty()) {
        creator = m_creators.Find(name);
    } else if (!m_randomCreators.empty()) {
        // With three random kinds, a rand() of 7 picks index 1.
        creator = m_randomCreators[static_cast<size_t>(std::rand()) % m_randomCreators.size()];
    } else {
        LOG_WARNING << "No random transitions were registered; getting from the master set...";
        if (m_creators.Count() > 0) creator = m_creators.At(static_cast<size_t>(std::rand()) % m_creators.Count());
    }
    if (!creator) {
        LOG_WARNING << "Couldn't find transition " << name;
        return;
    }
    // Both halves come from the same creator, so a random pick closes and opens with the same
    // kind.
    outHalf = creator->create(creator->keyword);
    inHalf = creator->create(creator->keyword);
    for (GameTransition* half : {outHalf.get(), inHalf.get()}) {
        if (!half) continue;
        half->SetManager(this);
        half->SetColour(m_colour);
    }
    if (inHalf) inHalf->SetReversed(true);
}

// ---- Running ----

void TransitionManager::DeleteHalves() {
    // A transition that switched the UI's input off gives it back when it is cut short, also
    // between its halves (the out half done, the in half not yet ticked).
    if (m_out || m_in) ui::UIManager::GetInstance().SetInputEnabled(m_inputEnabled);
    // During Tick the half being dropped may be the one whose command or handler led here, so it
    // is parked in m_retired and destroyed only when Tick ends.
    if (m_ticking) {
        if (m_out) m_retired.push_back(std::move(m_out));
        if (m_in) m_retired.push_back(std::move(m_in));
    }
    m_out.reset();
    m_in.reset();
}

// Replaces whatever is running. Only the out half gets the command and the handler, so they belong
// to the moment the screen is covered and do not run again after the in half.
void TransitionManager::StartTransition(const std::string& transition, const std::string& targetState,
                                        const std::string& eventCommand, const TransitionHandler& handler) {
    DeleteHalves();
    GetTransition(transition, m_out, m_in);
    if (m_out) {
        m_out->SetEventCommand(eventCommand);
        m_out->SetCompletionHandler(handler);
    }
    m_targetState = targetState;
}

bool TransitionManager::LetsStateTick() const {
    // The in half speaks for the transition until it has finished; then the out half.
    const GameTransition* half = m_in && !m_in->IsDone() ? m_in.get() : m_out.get();
    // With no half, or a finished one, nothing holds the state still.
    return !half || half->IsDone() || half->KeepsStateTicking();
}

// Ticks at most one half per call: when the out half ends, the in half waits for the next call.
// m_ticking tells DeleteHalves that a half may be on the call stack.
void TransitionManager::Tick(float dt) {
    m_sprite.Tick(dt);
    m_ticking = true;
    if (m_out) {
        TickOutHalf(dt);
    } else if (m_in) {
        TickInHalf(dt);
    }
    m_ticking = false;
    m_retired.clear();
}

// Runs the covering half with UI input off, then asks for the state change. An empty target state
// plays both halves over the same state.
void TransitionManager::TickOutHalf(float dt) {
    ui::UIManager::GetInstance().SetInputEnabled(false);
    GameTransition* half = m_out.get();
    // A half replaced during this call stays alive in m_retired, so a new one cannot take its
    // address and the pointer comparison below is reliable.
    half->Tick(dt);
    // Its command or handler may have started another transition.
    if (m_out.get() != half || !half->IsDone()) return;
    // Moved out before the state change, so that from here on Tick and Render turn to the in half.
    m_retired.push_back(std::move(m_out));
    if (!m_targetState.empty()) GameFlowManager::Instance().TransitionToState(m_targetState, 0.0f);
}

// While it uncovers the screen, UI input follows m_inputEnabled; once the half is done, input is
// switched on whatever that setting.
void TransitionManager::TickInHalf(float dt) {
    ui::UIManager::GetInstance().SetInputEnabled(m_inputEnabled);
    GameTransition* half = m_in.get();
    half->Tick(dt);
    // Leaves input alone if the half was replaced, since it now belongs to the new transition.
    if (m_in.get() != half || !half->IsDone()) return;
    m_retired.push_back(std::move(m_in));
    ui::UIManager::GetInstance().SetInputEnabled(true);
}

// Picks the half in the same order as Tick, so the in half is not drawn while an out half exists.
void TransitionManager::Render() {
    GameTransition* half = m_out ? m_out.get() : m_in.get();
    if (!half) return;
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->ResetRenderStates();
    half->Render();
}

}  // namespace gameflow
