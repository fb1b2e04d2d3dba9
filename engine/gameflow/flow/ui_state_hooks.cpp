#include "engine/gameflow/flow/ui_state_hooks.h"

#include "engine/gameflow/console/console.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/gameflow/flow/ui_state_scene.h"

namespace gameflow {

namespace {

UIStateHooks* g_uiStateHooks = nullptr;
UIStateScene::Factory g_sceneFactory = nullptr;

}  // namespace

UIStateHooks& UIStateHooks::Get() {
    static UIStateHooks& defaults = *new UIStateHooks();
    return g_uiStateHooks ? *g_uiStateHooks : defaults;
}

void UIStateHooks::SetInstance(UIStateHooks* hooks) { g_uiStateHooks = hooks; }

UIStateHooks::~UIStateHooks() {
    if (g_uiStateHooks == this) g_uiStateHooks = nullptr;
}

// The console is made on first use and then listens to the keyboard: only one the
// application has set up is asked (GetReady never makes one in the middle of a key event).
bool UIStateHooks::IsConsoleOpen() {
    const console::Console* console = console::Console::GetReady();
    return console && console->IsOpen();
}

void UIStateHooks::RenderConsole() {
    if (console::Console* console = console::Console::GetReady()) console->Render();
}

bool UIStateHooks::CheatsAllowed() { return FlowAppHooks::Get().CheatsAllowed(); }

std::unique_ptr<UIStateScene> UIStateScene::Create() {
    std::unique_ptr<UIStateScene> scene = g_sceneFactory ? g_sceneFactory() : nullptr;
    return scene ? std::move(scene) : std::make_unique<UIStateScene>();
}

void UIStateScene::SetFactory(Factory factory) { g_sceneFactory = factory; }

}  // namespace gameflow
