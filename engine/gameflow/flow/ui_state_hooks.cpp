#include "engine/gameflow/flow/ui_state_hooks.h"

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/console/console.h"
#include "engine/gameflow/flow/ui_state_scene.h"

namespace gameflow {

namespace {

UIStateHooks* g_hooks = nullptr;
UIStateScene::Factory g_sceneFactory = nullptr;

// The console is made on first use and then listens to the keyboard; asking it before the
// application has set it up would make one in the middle of a key event.
bool ConsoleReady() { return AppServices::Get().IsConsoleInitialised(); }

}  // namespace

UIStateHooks& UIStateHooks::Get() {
    static UIStateHooks defaults;
    return g_hooks ? *g_hooks : defaults;
}

void UIStateHooks::SetInstance(UIStateHooks* hooks) { g_hooks = hooks; }

UIStateHooks::~UIStateHooks() {
    if (g_hooks == this) g_hooks = nullptr;
}

bool UIStateHooks::IsConsoleOpen() { return ConsoleReady() && console::Console::Instance().IsOpen(); }

void UIStateHooks::RenderConsole() {
    if (ConsoleReady()) console::Console::Instance().Render();
}

bool UIStateHooks::CheatsAllowed() {
    const GameApp* app = GameApp::Instance();
    return app && app->CheatsAllowed();
}

std::unique_ptr<UIStateScene> UIStateScene::Create() {
    std::unique_ptr<UIStateScene> scene = g_sceneFactory ? g_sceneFactory() : nullptr;
    return scene ? std::move(scene) : std::make_unique<UIStateScene>();
}

void UIStateScene::SetFactory(Factory factory) { g_sceneFactory = factory; }

}  // namespace gameflow
