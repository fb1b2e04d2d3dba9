#pragma once
// gameflow::TransitionManager: the screen-transition runner of the game-flow manager. It
// keeps a registry of transition kinds by keyword (letter case ignored), makes the two
// halves of a kind when a transition starts, ticks and draws them, switches the UI's input
// off while the screen is being covered, asks the game-flow manager for the target state
// when it is covered, and binds widget clicks to transitions.
//
// The built-in kinds, in registration order: "xwipe", "circle", "grid", "roll", "iris",
// "fade" (these six may be picked by an empty name), "fadewhite", "swirl", "swirl_all",
// "xfade".
//
// A transition goes: started (both halves made) -> out half running (UI input off) -> out
// half done (target state made pending with no delay) -> in half running -> in half done
// (UI input on) -> idle. Starting another deletes the running halves at once.
//
// The game-flow manager owns one (Instance installs it there). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/gameflow/transition/game_transition.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {
class WidgetHost;
}

namespace gameflow {

class TransitionManager : public TransitionRunner {
public:
    // Makes one half of a kind; the name is the keyword it was asked by.
    using CreateFunction = std::unique_ptr<GameTransition> (*)(const std::string& name);

    struct TransitionCreator {
        CreateFunction create = nullptr;
        std::string keyword;
    };

    // A widget whose click (its "lmb_release") starts a transition.
    struct WidgetTransition {
        std::string targetState;
        std::string transition;
        ui::UIWidget* widget = nullptr;
        void* userData = nullptr;
        // Called before the transition starts, with the user data, event id 0 and the widget.
        ui::UIWidget::EventCallback callback = nullptr;
        // The started transition's completion handler.
        TransitionHandler completion;
    };

    // The game-flow manager's transition manager, made and handed to it when it has no
    // runner yet; null when it runs another kind of runner.
    static TransitionManager* Instance();

    // Registers the built-in kinds.
    TransitionManager();
    ~TransitionManager() override;

    // ---- Kinds ----

    // Adds a kind; with `random` an empty transition name may pick it. A taken keyword is
    // refused (logged) unless `replace`, which drops the old kind first. False when refused
    // or without a creator.
    bool RegisterTransition(const std::string& keyword, CreateFunction create, bool random, bool replace);
    // Makes both halves of the named kind (empty: a random kind) into the slots: the out
    // half, then the in half marked reversed, both with this manager and its colour. An
    // unknown name is logged and leaves the slots as they are.
    void GetTransition(const std::string& name, std::unique_ptr<GameTransition>& outHalf,
                       std::unique_ptr<GameTransition>& inHalf);
    bool HasTransition(const std::string& keyword) const { return m_creators.Find(keyword) != nullptr; }
    size_t GetTransitionCount() const { return m_creators.Count(); }
    // Keywords an empty name may pick, in registration order.
    std::vector<std::string> GetRandomKeywords() const;

    // ---- Running ----

    // Replaces the running halves with the named kind's; the out half gets the command and
    // the handler. An unknown name leaves no halves, so no switch happens.
    void StartTransition(const std::string& transition, const std::string& targetState,
                         const std::string& eventCommand, const TransitionHandler& handler) override;
    bool IsActive() const override { return m_out || m_in; }
    bool IsOutHalfRunning() const override { return m_out != nullptr; }
    bool LetsStateTick() const override;
    void Tick(float dt) override;
    void Render() override;

    GameTransition* GetOutHalf() const { return m_out.get(); }
    GameTransition* GetInHalf() const { return m_in.get(); }
    const std::string& GetTargetState() const { return m_targetState; }

    // ---- Widget bindings ----

    // Makes a click on the widget start the transition towards the target state. Nothing
    // for a null widget; a widget bound already keeps its first binding (logged). A binding
    // goes when its widget is destroyed.
    void SetupTransitionDg(ui::UIWidget* widget, const std::string& targetState, const std::string& transition,
                           void* userData, ui::UIWidget::EventCallback callback, const TransitionHandler& completion);
    const WidgetTransition* FindWidgetTransition(const ui::UIWidget* widget) const;
    size_t GetWidgetTransitionCount() const { return m_widgetTransitions.size(); }

    // ---- Look ----

    // The colour of the covering shapes, copied into every half made afterwards.
    const TransitionColour& GetColour() const { return m_colour; }
    void SetColour(const TransitionColour& colour) { m_colour = colour; }
    // An optional picture for the covering shapes, mapped over the screen into UV1-UV2.
    ui::UISprite& GetSprite() { return m_sprite; }
    const ui::UISprite& GetSprite() const { return m_sprite; }
    const math::Vec2& GetUV1() const { return m_uv1; }
    const math::Vec2& GetUV2() const { return m_uv2; }
    void SetUV(const math::Vec2& uv1, const math::Vec2& uv2) {
        m_uv1 = uv1;
        m_uv2 = uv2;
    }
    // The UI's input while an in half runs (on by default).
    bool IsInputEnabled() const { return m_inputEnabled; }
    void SetInputEnabled(bool on) { m_inputEnabled = on; }

private:
    void RegisterBuiltIns();
    // Deletes the running halves; while a half ticks they wait for the end of the tick.
    void DeleteHalves();
    void TickOutHalf(float dt);
    void TickInHalf(float dt);
    void RemoveWidgetTransition(const ui::UIWidget* widget);
    void Unsubscribe(ui::WidgetHost* host);

    static bool OnWidgetClicked(void* userData, int32_t eventId, ui::UIWidget* widget);
    static void OnWidgetDestroyed(ui::UIWidget* widget, void* subscriber, uint32_t user);

    TransitionColour m_colour;
    num::NamedSet<TransitionCreator> m_creators{true, true, false};
    std::vector<TransitionCreator*> m_randomCreators;
    std::unique_ptr<GameTransition> m_out;
    std::unique_ptr<GameTransition> m_in;
    // Halves replaced while one of them ticked; deleted when the tick ends.
    std::vector<std::unique_ptr<GameTransition>> m_retired;
    bool m_ticking = false;
    std::string m_targetState;
    std::vector<std::unique_ptr<WidgetTransition>> m_widgetTransitions;
    // Hosts whose widget-destroyed list this manager is subscribed to.
    std::vector<ui::WidgetHost*> m_hosts;
    ui::UISprite m_sprite;
    math::Vec2 m_uv1{0.0f, 0.0f};
    math::Vec2 m_uv2{0.0f, 0.0f};
    bool m_inputEnabled = true;
};

}  // namespace gameflow
