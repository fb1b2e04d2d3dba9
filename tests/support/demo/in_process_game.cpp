#include "tests/support/demo/in_process_game.h"

#include <string>

#include "demos/wv1/wv1_win32_handler.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widget/widget.h"

namespace demorun {

bool StartGameToMenu(std::unique_ptr<wv1::WV1App>& app, std::chrono::seconds patience) {
    app = std::make_unique<wv1::WV1App>(std::make_unique<wv1::WV1Win32Handler>(), std::string(),
                                        util::Logger::Instance().GetPath());
    bool atMenu = false;
    // Each boot page is skipped once shown, as a player's click does.
    app->SetStepListener([&atMenu](const std::string& step) {
        atMenu = atMenu || step == "menu";
        auto* loading = dynamic_cast<gameflow::LoadingState*>(gameflow::GameFlowManager::Instance().GetCurrent());
        if (step == "boot" && loading && loading->GetBootLoader()) loading->GetBootLoader()->Skip();
    });
    if (!app->GetWindowHandler()->InitWindow("wv1", "wv1", 0, 0, 1366, 768)) return false;
    if (!app->ReloadGame()) return false;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!atMenu && std::chrono::steady_clock::now() < end) {
        if (!app->Tick()) return false;
    }
    app->SetStepListener(nullptr);
    return atMenu;
}

void StopGame(std::unique_ptr<wv1::WV1App>& app) {
    if (!app) return;
    app->Shutdown();
    vfs::VFS::Instance().UnmountAll();
    app.reset();
    // The game switched the process-wide rule on, lent the flow its camera and loaded its
    // language into the process's string manager; the tests that follow start without any.
    ui::UIWidget::SetUnloadWhenHidden(false);
    gameflow::GameFlowManager::Instance().SetCamera(nullptr);
    lang::StrMan::Instance().Clear();
}

}  // namespace demorun
