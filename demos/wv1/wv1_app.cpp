#include "demos/wv1/wv1_app.h"

#include "demos/wv1/wv1_title_screen.h"
#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/text/localization/game_script.h"
#include "engine/core/save/game_rms.h"

WV1App::WV1App(WindowHandler* handler, const std::string& name, const std::string& logPath)
    : GameApp(handler, name, logPath) {
    SetLogicalSize(1366, 768);
    gameflow::AppServices::SetInstance(&m_screens);
}

WV1App::~WV1App() = default;

bool WV1App::Shutdown() {
    // The screen's fonts go with the font manager.
    m_titleScreen.reset();
    return GameApp::Shutdown();
}

void WV1App::OnInitFonts() {
    // The Windows faces the data names, on the DejaVu fonts of the system font folder.
    FreetypeFont::AddFaceAlias("consola", "dejavu/DejaVuSansMono");
    FreetypeFont::AddFaceAlias("verdana", "dejavu/DejaVuSans");
    FreetypeFont::AddFaceAlias("arial", "dejavu/DejaVuSans");
    FontManager::Instance().Init("consola", 12, 12);
    // The language's font set from the fonts file: the saved language, else the default.
    const GameRMS* store = GetSaveStore();
    const std::string saved = store ? store->GetLanguage() : std::string();
    GameScript::Instance().SetupLanguage(saved.empty() ? GetDefaultLanguage() : saved, "");
    LOG_INIT << "Font manager initialized";
}

void WV1App::InitGame() {
    m_titleScreen = std::make_unique<WV1TitleScreen>();
    m_titleScreen->RequestScreenshot(m_screenshotFrame, m_screenshotName);
    CheckAppWarnings();
}

void WV1App::SetScreenshotFrame(int frame, const std::string& baseName) {
    m_screenshotFrame = frame;
    m_screenshotName = baseName;
}

void WV1App::MountArchives() {
    util::FileList archives;
    archives.Scan("*.arc");
    vfs::VFS& files = vfs::VFS::Instance();
    for (int i = 0; i < archives.GetCount(); ++i) {
        const std::string name = archives.GetFileName(i);
        if (!files.HasArchive(name)) files.AddArchive(name, false);  // a reload keeps what is mounted
    }
}

bool WV1App::Screens::TickCurrentState(float dt) { return !m_app.m_titleScreen || m_app.m_titleScreen->Render(); }
