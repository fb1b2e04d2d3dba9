// AppServices: the UI's side of the application: the UI manager, the popups and the
// screen transitions; ConnectUI registers the hooks through which the game flow and the UI
// states reach them (app_ui_hooks.h).

#include <string>
#include <utility>

#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/app_ui_hooks.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/console/console.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/manager/version_replacer.h"
#include "engine/ui/text/ui_font_animation.h"
#include "engine/ui/text/ui_text_services.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

namespace {

// DrawLoadingPanel and HideLoadingPanel look the panel up by this name on each call and keep no
// pointer to it, so a panel removed by RemoveAllPanels is simply not found the next time.
constexpr const char* kLoadingPanel = "loading";
constexpr const char* kLoadingBar = "LoadingProgress";

}  // namespace

// Joins the console, the UI manager, the popups and the transitions through callbacks and hook
// objects, so the UI code need not call the application directly. The hook objects are created on
// the first call and reused by later ones.
void AppServices::ConnectUI(bool useVersionTags) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.SetScriptRunner(&console::Console::ExecuteLine);
    manager.SetUseVersionTags(useVersionTags);

    // These lambdas capture nothing and ask the singletons anew at each call, so no pointer kept
    // here can go stale.
    ui::UITextServices services;
    services.isConsoleOpen = [] { return console::Console::Instance().IsOpen(); };
    services.playSound = [](const std::string& sound) { audio::AudioManager::Instance().PlaySound(sound, false); };
    // Focus is decided by address: a text box has it only when it is the very object the UI
    // manager is editing, not one with equal content.
    services.hasFocus = [](const ui::UIText& text) { return ui::UIManager::GetInstance().GetEditedText() == &text; };
    ui::SetUITextServices(std::move(services));
    // The widgets' FontAnimOver, FontAnimOff and FontAnimClick play the text engine's kinds.
    ui::SetUITextAnimationFactory(ui::MakeFontAnimationFactory());

    // The hooks are made before the listener, so that they outlive it at exit.
    DisplayResetHooks& hooks = DisplayResetHooks::Instance();
    // A reference to a heap object that is not deleted: no static destructor runs for it at exit,
    // so the pointer handed to the hooks stays valid to the end of the process. The two hook
    // objects below are held the same way.
    static PanelMediaListener& panelMedia = *new PanelMediaListener();
    hooks.Add(&panelMedia);
    static UIFlowHooks& flowHooks = *new UIFlowHooks();
    // Registers only when another set is in place, so a repeated ConnectUI leaves its own
    // registration alone but takes over from a different one. The UI state hooks follow the same
    // rule.
    if (&FlowHooks::Get() != &flowHooks) FlowHooks::SetInstance(&flowHooks);
    static AppStateHooks& stateHooks = *new AppStateHooks();
    if (&UIStateHooks::Get() != &stateHooks) UIStateHooks::SetInstance(&stateHooks);
    // Popups animate while the application runs and is not shutting down.
    UIPopupManager::Instance().SetAppRunningQuery([] {
        // Asked afresh at each query because the application can go away: its destructor clears
        // Instance(), and from then on the answer is false.
        const GameApp* app = GameApp::Instance();
        return app && !app->IsShuttingDown();
    });
    // The screen transitions run the game-flow manager's changes of state.
    TransitionManager::Instance();
}

void AppServices::ClearPopups() { UIPopupManager::Instance().Clear(); }

bool AppServices::IsDialogPopupShown() { return UIPopupManager::Instance().CountShownDialogs() > 0; }

bool AppServices::IsPopupOpen(const std::string& name) { return UIPopupManager::Instance().IsPopupOpen(name); }

// The popup manager answers with a pointer; here only null or not null counts, and null becomes
// false. The two null arguments mean the prompt is started without the extra handlers or data of
// its caller.
bool AppServices::StartPrompt(const std::u16string& heading, const std::u16string& message,
                              const std::u16string& button) {
    return UIPopupManager::Instance().StartPrompt(heading, message, button, nullptr, nullptr) != nullptr;
}

bool AppServices::IsChangingScreen() { return GameFlowManager::Instance().IsChanging(); }

bool AppServices::StartYesNo(const std::u16string& messageKey, std::function<void()> onYes) {
    return UIPopupManager::Instance().AskYesNo(messageKey, std::move(onYes));
}

// Sets the bar, shows the panel and renders through the UI manager at once. It also answers false
// when there is no renderer, and then neither the bar nor the panel has been touched. The panel
// stays visible until HideLoadingPanel.
bool AppServices::DrawLoadingPanel(float progress) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* panel = manager.GetPanel(kLoadingPanel);
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!panel || !renderer) return false;
    // The cast gives null when the child is missing or is not a progress bar; the panel is then
    // still drawn, without a bar update, and the result is still true.
    if (auto* bar = dynamic_cast<ui::UIProgress*>(panel->FindChild(kLoadingBar))) bar->SetProgress(progress, true);
    panel->SetVisible(true);
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
}

void AppServices::HideLoadingPanel() {
    if (ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel(kLoadingPanel)) panel->SetVisible(false);
}

void AppServices::RemoveAllPanels() { ui::UIManager::GetInstance().RemoveAllPanels(); }

// A panel that is not loaded, or one without that child, is skipped silently, so callers may name
// panels that are not there. GameApp::SetVersion does so with three panels.
void AppServices::SetWidgetText(const std::string& panel, const std::string& widget, const std::string& text) {
    ui::UIWidget* owner = ui::UIManager::GetInstance().GetPanel(panel);
    ui::UIWidget* child = owner ? owner->FindChild(widget) : nullptr;
    if (child) child->SetText(text);
}

void AppServices::ClearVersionTags() { ui::UIVersionReplacer::GetInstance().ClearVersions(); }

void AppServices::AddVersionTag(const std::string& tag) { ui::UIVersionReplacer::GetInstance().AddVersion(tag, false); }

}  // namespace gameflow
