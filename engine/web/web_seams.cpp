/*
 * Connects the more-games code to the application and the UI manager by handing them callbacks.
 * ConnectSeams only registers them; the work happens when one is called. Init runs in either case,
 * while the other hooks first ask whether more games are shown.
 */
#include "engine/web/web_seams.h"

#include <string>

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/web/gamelinks/game_link_manager.h"
#include "engine/web/gamelinks/ui_game_link.h"

namespace web {

namespace {

// With no application the answer is yes.
bool ShowsMoreGames() {
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return !app || app->ShowsMoreGames();
}

}  // namespace

void ConnectSeams() {
    gameflow::AppServices::MoreGamesHooks hooks;
    hooks.init = [](bool usesDownloads) { gameflow::GameLinkManager::Instance().Init(usesDownloads); };
    hooks.loadPanels = [] {
        // Asked at each call, not when connecting, so the application's current answer counts.
        if (ShowsMoreGames()) gameflow::UIGameLink::Instance().LoadPanels();
    };
    hooks.open = [](const std::string& key) {
        if (ShowsMoreGames()) gameflow::UIGameLink::Instance().OpenByName(key);
    };
    gameflow::AppServices::SetMoreGamesHooks(hooks);
    ui::UIManager::GetInstance().SetPanelLoadedHook([](ui::UIWidget& panel) {
        if (ShowsMoreGames()) gameflow::UIGameLink::Instance().PanelLoaded(panel);
    });
}

}  // namespace web
