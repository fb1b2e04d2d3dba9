// The start-up of the engine and the game: ReloadGame, InitGraphics, the configuration,
// the language and the window title.

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/script_trust.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/threads/system_error.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/app_renderer.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/console/console.h"
#include "engine/gameflow/reload/auto_reload.h"
#include "engine/graphics/camera/fb_camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/bitmap_font.h"
#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/text/localization/swear.h"
#include "engine/ui/text/font_custom_draw.h"

namespace gameflow {

namespace {

constexpr const char* kConsoleScript = "scripts/console.lua";
constexpr const char* kConsoleFont = "verdana";

// The body of a single-quoted Lua string: the text stays one string whatever it holds.
std::string EscapeSingleQuoted(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character. As unsigned it is 195 and is copied through unchanged.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            // Lua reads up to three decimal digits after a backslash, so all three are written. A
            // newline followed by the digit 7 becomes \0107 and reads back as those two
            // characters, where \107 would be the letter k.
            std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

bool FileExists(const std::string& path) { return vfs::VFS::Instance().FileExists(vfs::VFS::CorrectCase(path)); }

}  // namespace

// The order matters: the archives are mounted before InitGraphics reads scripts and sprite sets,
// and InitGraphics readies the console, window and language that the later steps use. A false
// answer leaves before InitGame and before m_started is set; RunLauncher then picks the exit code
// and shuts down.
bool GameApp::ReloadGame() {
    m_starting = true;
    CreateStartupMarker();
    MountArchives();
    if (UseVersionTags()) AddVersionTags();
    if (!InitGraphics()) return false;
    if (DeveloperMode()) AutoReload::Instance().SetActive(true);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // A line for the console to run, not a recursive call of this method. InitGraphics has
    // initialised the console by now, whichever of its two places did it.
    console::Console::ExecuteLine("ReloadGame()");
    SetupConsole();
    // Set before InitGame so that progress made during the loading there reaches
    // OnLoadingProgress. The callback gets this object as a bare pointer.
    script::LoadProgress::SetCallback(&GameApp::OnLoadingProgress, this);
    InitGame();
    if (m_loadingPanelShown) gameflow::AppServices::Get().HideLoadingPanel();
    m_started = true;
    m_quitting = false;
    return true;
}

// Answers false when the window or renderer cannot be set up, or when the application is quitting
// once input is up. With a renderer already present, the window part is skipped, but the
// configuration, language, fonts, console and camera are still set up again.
bool GameApp::InitGraphics() {
    // First, because it creates and loads the save store, and the fullscreen choice and language
    // below are read from that store.
    LoadConfig("config.ini");
    // The saved choice replaces the current mode. It has to be in place before SetupWindow, which
    // starts from m_fullscreen and may still change it.
    if (m_saveStore) m_fullscreen = m_saveStore->GetFullscreen();
    if (!graphics::Graphics::Instance()) {
        // A factory installed beforehand is kept; the application's own renderer is the default.
        if (!graphics::Graphics::GetFactory()) gameflow::InstallAppRenderer();
        gameflow::StartAppRendererShaders(m_windowHandler.get());
        if (!m_windowHandler || !m_windowHandler->InitGraphics()) return false;
        if (!SetupWindow()) return false;
        // LoadConfig chose the title before the renderer's window was started, so it is applied
        // here.
        m_windowHandler->ApplyTitle();
    }
    util::SystemErrorManager::Instance().Update();
    // The font sets' "Bitmap" entries become bitmap fonts; installed before the first
    // language set-up below can ask for one.
    fonts::FontManager::SetBitmapFontCreator(&fonts::BitmapFont::Create);

    // The console's script is read before the start-up lines run, so that they reach the
    // functions it defines already at the first start.
    console::Console& console = console::Console::Instance();
    // Remembers which of the two Init calls is due, so that each pass makes just one. A fresh
    // console is initialised here, ahead of the start-up lines; one that was already initialised
    // runs those lines with the functions it has and is initialised again after the fonts.
    const bool consoleOpenedEarly = !console.IsInitialised();
    if (consoleOpenedEarly) console.Init(kConsoleScript, kConsoleFont);
    std::string language = m_windowHandler ? m_windowHandler->GetSystemLanguage() : GetDefaultLanguage();
    if (m_saveStore) {
        language = m_saveStore->GetLanguage();
        if (language.empty()) language = "english";
        console.Execute("OnStartUp()");
        // The name comes from the save and is pasted into a line of script. Escaped, it stays one
        // argument: it's becomes 'it\'s' instead of ending the string at its own quote.
        console.Execute("SetupLanguage('" + EscapeSingleQuoted(language) + "');");
    }

    gameflow::AppServices& services = gameflow::AppServices::Get();
    services.InitCursors();
    LOG_INIT << "Input initializes";
    InitInput();
    // The renderer exists at this point, so RunLauncher takes this false as a normal end, unless
    // another exit code was requested.
    if (IsQuitting()) return false;
    // Texts lay out their inline tags ("!:sprite(coin.png)!") through the tag registry.
    fonts::SetFontTagHandler(&ui::FontCustomDrawManager::Instance());
    OnInitFonts();
    if (!consoleOpenedEarly) console.Init(kConsoleScript, kConsoleFont);
    // Zero, the default, and negative values leave the console's own toggle key in place.
    const int32_t toggleKey = GetConfigInt("RemapConsole", 0);
    if (toggleKey > 0) console.SetToggleKey(static_cast<uint32_t>(toggleKey));
    LOG_INIT << "Console initialized";
    services.ConnectUI(UseVersionTags());
    lang::Swear::Instance();
    services.InitMoreGames(UsesMoreGamesDownloads());
    services.LoadSpriteSet("ui_img/loadingsprites.lua");
    CreateDefaultCamera();
    return true;
}

void GameApp::CreateDefaultCamera() {
    m_camera = std::make_unique<camera::FbCamera>(math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 0.0f, 1.0f),
                                                  math::Vec3(0.0f, 1.0f, 0.0f), math::Vec2(1.0f, 5000.0f), 60.0f,
                                                  1.0f);
    m_camera->SetClearColour(0xFF000000);
    // The eye is 20 up and 20 back from the origin, so the camera looks down at 45 degrees.
    m_camera->LookAt(math::Vec3(0.0f, 20.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 1.0f, 0.0f));
    m_camera->SetProjection(math::Vec2(5.0f, 4000.0f), 30.0f, 4.0f / 3.0f);
    m_camera->ClearTarget(true, true, false, 1.0f);
}

// Each step feeds the next: the file gives the save folder, the store is created and loaded after
// that, SetupLanguage reads the saved language from the store, and the title is looked up in the
// texts that ApplyLanguage loads.
void GameApp::LoadConfig(const std::string& fileName) {
    m_config.Load(fileName);
    if (UsesAchievements() && !KeepsAchievements()) m_achievements = CreateAchievements();

    m_saveName = GetConfigString("SaveFile", "velmora");
    m_distroId = GetConfigString("DistroID", "");
    const std::string saveFolder = GetConfigString("SaveFolder", "");
    // Has to come before m_saveHost is asked for the folder and before the store is created.
    if (!saveFolder.empty() && m_windowHandler) m_windowHandler->SetSaveFolder(saveFolder);
    util::Logger::Instance().SetTimeStamp(GetConfigBool("LogTimestamp", false));
    if (UseVersionTags()) {
        for (const std::string& tag : gameflow::AppConfig::SplitVersionTags(GetConfigString("VersionTags", ""))) {
            gameflow::AppServices::Get().AddVersionTag(tag);
        }
    }

    // What the player's own folders hold is never run as game code.
    const std::string folder = m_saveHost.GetSaveFolder();
    if (!folder.empty()) {
        script::AddUserDataFolder(folder);
        // Joined without a separator, so the folder name must end in a slash: saves/ gives
        // saves/download/.
        script::AddUserDataFolder(folder + "download/");
    }

    m_saveStore = CreateSaveStore();
    if (m_saveStore) {
        // GameRMS gets a bare pointer; m_saveStore remains the owner and must outlive its use
        // there.
        save::GameRMS::SetInstance(m_saveStore.get());
        m_saveStore->Init();
        m_saveStore->Load();
    }

    ApplyLanguage(SetupLanguage());
    SetWindowTitle("");
}

// Tries the requested language, then English, then the first known language. A fallback is written
// to the save store, so that the store names the language in use rather than the one without a
// file. With no known language either, the texts and the store stay as they are.
void GameApp::ApplyLanguage(const std::string& language) {
    lang::StrMan& strings = lang::StrMan::Instance();
    // After an unload the texts are gone but the table's name is still known: read it again.
    const bool force = strings.GetCount() == 0;
    const std::string file = GetLanguageFile(language);
    if (FileExists(file)) {
        strings.SetLanguage(file, force);
        return;
    }
    if (strings.SetLanguage(GetLanguageFile("english"), force)) {
        if (m_saveStore) m_saveStore->SetLanguage("english");
        return;
    }
    const std::string first = gameflow::AppServices::Get().GetFirstKnownLanguage();
    if (first.empty()) return;
    strings.SetLanguage(GetLanguageFile(first), force);
    if (m_saveStore) m_saveStore->SetLanguage(first);
}

// A saved language wins if it is known and ForceLang is off; otherwise the Language setting
// decides, where auto in any case of letters means the system's language. With german saved and
// french configured, the result is german, or french under ForceLang. The configured name is not
// checked here, since ApplyLanguage has the fallbacks.
std::string GameApp::SetupLanguage() {
    const std::string fontsFile = GetFontsFile();
    if (!fontsFile.empty()) {
        SetActiveFontsFile(fontsFile);
        lang::SetFontsFile(fontsFile);
    }
    const std::string preferred = GetConfigString("Language", "auto");
    const bool forced = GetConfigBool("ForceLang", false);
    const std::string saved = m_saveStore ? m_saveStore->GetLanguage() : std::string();

    std::string result;
    if (!forced && !saved.empty() && gameflow::AppServices::Get().IsKnownLanguage(saved)) {
        result = saved;
    } else if (util::ToLower(preferred) == "auto") {
        result = m_windowHandler ? m_windowHandler->GetSystemLanguage() : GetDefaultLanguage();
    } else {
        result = preferred;
    }
    // InitGraphics reads this back from the store when it builds the console's SetupLanguage line.
    if (m_saveStore) m_saveStore->SetLanguage(result);
    return result;
}

// Looks up the game's title key first, then the fallback as a key, and at last shows the fallback
// itself as the title. With an empty fallback and no text under the title key, the current title
// stays.
void GameApp::SetWindowTitle(const std::string& fallbackTitle) {
    if (!m_windowHandler) return;
    const lang::StrMan& strings = lang::StrMan::Instance();
    std::u16string text = strings.Get(GetTitleKey(), u"");
    if (text.empty()) {
        if (fallbackTitle.empty()) return;
        text = strings.Get(fallbackTitle, u"");
        if (text.empty()) {
            m_windowHandler->SetTitle(fallbackTitle);
            return;
        }
    }
    m_windowHandler->SetTitleW(text);
}

}  // namespace gameflow
