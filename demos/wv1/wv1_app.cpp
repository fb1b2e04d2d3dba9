#include "demos/wv1/wv1_app.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "demos/wv1/wv1_developer.h"
#include "demos/wv1/wv1_progress.h"
#include "demos/wv1/wv1_sound.h"
#include "engine/core/files/file_list.h"
#include "engine/core/time/clock.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/manager/ui_manager.h"

WV1App::WV1App(std::unique_ptr<WindowHandler> handler, const std::string& name, const std::string& logPath)
    : GameApp(std::move(handler), name, logPath) {
    SetLogicalSize(math::kDefaultScreenWidth, math::kDefaultScreenHeight);
    const char* developer = std::getenv(kDeveloperVariable);
    m_developer = developer && std::string(developer) == "1";
}

WV1App::~WV1App() = default;

void WV1App::OnInitFonts() {
    // The Windows faces the data names, on the DejaVu fonts of the system font folder.
    FreetypeFont::AddFaceAlias("consola", "dejavu/DejaVuSansMono");
    FreetypeFont::AddFaceAlias("verdana", "dejavu/DejaVuSans");
    FreetypeFont::AddFaceAlias("arial", "dejavu/DejaVuSans");
    FontManager& fonts = FontManager::Instance();
    fonts.Init("consola", 12, 12);
    // The language's font set from the fonts file ("title" and "text" among them): the saved
    // language, else the default.
    const GameRMS* store = GetSaveStore();
    const std::string saved = store ? store->GetLanguage() : std::string();
    GameScript::Instance().SetupLanguage(saved.empty() ? GetDefaultLanguage() : saved, "");
    LOG_INIT << "Font manager initialized";
}

// The loading screen checks the warnings once everything is loaded and counts the units
// of loading itself: the application's own loading frames stop here.
void WV1App::InitGame() {
    script::LoadProgress::SetCallback(nullptr, nullptr);
    StartAudio(std::make_unique<wv1::SoundData>());
    wv1::RegisterStates(GetCamera(), m_onStep);
    SetupMainMenu();
    if (DeveloperMode()) wv1::DeveloperTools::Install();
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (auto* loading = dynamic_cast<gameflow::LoadingState*>(flow.FindState(wv1::kLoadingState))) {
        ui::UIManager::GetInstance().SetLoadingHook(&gameflow::LoadingState::OnLoadingHook, loading);
    }
    flow.JumpToState(wv1::kLoadingState);
}

bool WV1App::Tick() {
    if (GetAchievements()) GetAchievements()->Tick(util::Clock::Instance().GetDt());
    return GameApp::Tick();
}

bool WV1App::Shutdown() {
    wv1::DeveloperTools::Shutdown();
    return GameApp::Shutdown();
}

std::unique_ptr<GameRMS> WV1App::CreateSaveStore() { return std::make_unique<wv1::WV1GameRMS>(GetSaveHost()); }

std::unique_ptr<Achievements> WV1App::CreateAchievements() { return std::make_unique<wv1::WV1DemoAchievements>(); }

std::unique_ptr<GameSettings> WV1App::CreateSettings() { return std::make_unique<wv1::WV1DemoSettings>(); }

void WV1App::MountArchives() {
    util::FileList archives;
    archives.Scan("*.arc");
    vfs::VFS& files = vfs::VFS::Instance();
    for (int i = 0; i < archives.GetCount(); ++i) {
        const std::string name = archives.GetFileName(i);
        if (!files.HasArchive(name)) files.AddArchive(name, false);  // a reload keeps what is mounted
    }
}
