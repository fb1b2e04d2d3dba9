/*
 * Builds the application object and takes it apart, and holds its simple default behaviour. The
 * constructor publishes the instance, registers the hook objects through which other layers reach
 * it, chooses the language and opens the log; the destructor undoes the registrations before it
 * releases what they lead to. In between, the methods answer from the configuration, the save
 * store, the settings and the window handler, several of which may be absent. Display text and
 * popup checks go through the registered AppServices set.
 */
#include "engine/gameflow/app/game_app.h"

#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/camera/abstract_camera.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/input/window_input_bridge.h"

namespace gameflow {

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so code that runs before or
// after the application's life must expect null.
GameApp* g_app = nullptr;
// Kept outside the object, so the name survives when the application object is destroyed.
std::string g_activeFontsFile;

}  // namespace

GameApp* GameApp::Instance() { return g_app; }

const std::string& GameApp::GetActiveFontsFile() { return g_activeFontsFile; }

void GameApp::SetActiveFontsFile(const std::string& file) { g_activeFontsFile = file; }

GameApp::GameApp(std::unique_ptr<graphics::WindowHandler> handler, const std::string& name, const std::string& logPath)
    : m_windowHandler(std::move(handler)),
      m_saveHost(*this),
      m_graphicsHooks(*this),
      m_windowHooks(*this),
      m_flowHooks(*this),
      m_settingsHooks(*this),
      m_languageHooks(*this),
      m_levelDialogHooks(*this) {
    (void)name;
    // Set before the hooks are registered, so a call that arrives through one of them already
    // finds the instance.
    g_app = this;
    graphics::GraphicsAppHooks::SetInstance(&m_graphicsHooks);
    graphics::WindowAppHooks::SetInstance(&m_windowHooks);
    // The window's events reach the keyboard and the mouse from here on.
    input::ConnectWindowInput();
    gameflow::FlowAppHooks::SetInstance(&m_flowHooks);
    SettingsAppHooks::SetInstance(&m_settingsHooks);
    lang::GameScript::Instance().SetHooks(&m_languageHooks);
    lang::GameScript::Instance().SetLevelDialogHooks(&m_levelDialogHooks);
    // A null handler is accepted; no language is chosen then, and IsQuitting answers true.
    if (m_windowHandler) {
        const std::string language = m_windowHandler->GetSystemLanguage();
        std::string file = GetLanguageFile(language);
        // For a system language "german" the file is "localization/german.bin"; when that does not
        // exist, "localization/english.bin" is used. The corrected case serves the check only: the
        // string manager gets the name as GetLanguageFile built it.
        if (!vfs::VFS::Instance().FileExists(vfs::VFS::CorrectCase(file))) file = GetLanguageFile("english");
        lang::StrMan::Instance().SetLanguage(file, false);
    }
    util::Logger& log = util::Logger::Instance();
    log.Init(logPath);
    log.SetDecorate(true);
    log.SetFlushEachEntry(true);
    log.SetFlushFileEachWrite(true);
    LOG_INIT << "Logfile created";
}

GameApp::~GameApp() {
    // Clears the pointer only if it is still this object, so a newer application keeps its place.
    // The flow hooks below are compared for the same reason.
    if (g_app == this) g_app = nullptr;
    // The game flow no longer reaches the application while it comes apart.
    if (&gameflow::FlowAppHooks::Get() == &m_flowHooks) gameflow::FlowAppHooks::SetInstance(nullptr);
    // Both hook objects are members of this application, so the script must let go of them before
    // they are destroyed.
    lang::GameScript::Instance().SetHooks(nullptr);
    lang::GameScript::Instance().SetLevelDialogHooks(nullptr);
    // Released by hand in this order, while the hook members and the rest of the object still
    // exist; automatic destruction would follow the declaration order instead. The settings go
    // before the window handler.
    m_camera.reset();
    m_settings.reset();
    m_windowHandler.reset();
    m_appDialog.reset();
    m_listeners.clear();
    m_moreGamesEntries.clear();
    m_shutdownCallbacks.clear();
    m_appWarnings.clear();
    // A store still held here was never shut down: it goes without saving, like a crash.
    if (save::GameRMS::Instance() == m_saveStore.get()) save::GameRMS::SetInstance(nullptr);
    m_saveStore.reset();
    m_config.Close();
}

// ---- configuration --------------------------------------------------------------------

std::string GameApp::GetConfigString(const std::string& key, const std::string& defaultValue) const {
    return m_config.GetString(key, defaultValue);
}

int32_t GameApp::GetConfigInt(const std::string& key, int32_t defaultValue) const {
    return m_config.GetInt(key, defaultValue);
}

bool GameApp::GetConfigBool(const std::string& key, bool defaultValue) const {
    return m_config.GetBool(key, defaultValue);
}

// The logical size is kept in floats for the whole process, not in this object. The cast drops a
// fraction: 1023.9 gives 1023.
int32_t GameApp::GetLogicalWidth() const { return static_cast<int32_t>(gameflow::GetLogicalScreenSize().x); }

int32_t GameApp::GetLogicalHeight() const { return static_cast<int32_t>(gameflow::GetLogicalScreenSize().y); }

void GameApp::SetLogicalSize(int32_t width, int32_t height) {
    gameflow::SetLogicalScreenSize(math::Vec2(static_cast<float>(width), static_cast<float>(height)));
}

// ---- simple virtual defaults ----------------------------------------------------------

void GameApp::RunLoadingCallback() {
    // Read at each call, since the callback can be replaced or cleared during loading; without one
    // nothing happens.
    const script::LoadProgress::Callback callback = script::LoadProgress::GetCallback();
    if (callback) callback(script::LoadProgress::GetUser());
}

// The dialog is closed with result 0 before the window goes. The answer is true even when there
// was no window handler.
bool GameApp::DestroyWindow() {
    CloseAppDialog(0);
    if (m_windowHandler) m_windowHandler->DestroyWindow();
    return true;
}

bool GameApp::ResetDisplay() {
    if (m_windowHandler) m_windowHandler->ResetDisplay();
    return true;
}

// Only raises a flag; nothing is reloaded inside this call.
void GameApp::RequestReload() { m_reloadRequested = true; }

bool GameApp::HasDistroID() const { return !m_distroId.empty(); }

// SetVersion(1, 5) gives "Build version 1.5"; the minor number is not padded, so 1 and 12 give
// "1.12". The default services skip panels that are not loaded, so call this after the panels
// exist or the text is lost.
void GameApp::SetVersion(int32_t major, int32_t minor) {
    LOG_INIT << "SetVersion";
    const std::string text = "Build version " + std::to_string(major) + "." + std::to_string(minor);
    for (const char* panel : {"main_menu", "credits", "settings"}) {
        gameflow::AppServices::Get().SetWidgetText(panel, "Version", text);
    }
}

std::string GameApp::GetCheatKeyword() const { return GetConfigString("CheatKeyword", "we_love_tulips"); }

// Three cases: without a save store cheats are allowed, with a store but no current profile they
// are not, and otherwise the profile's cheater flag decides.
bool GameApp::CheatsAllowed() const {
    if (!m_saveStore) return true;
    const save::GameRMSProfile* profile = m_saveStore->GetCurrentProfile();
    return profile && (profile->profileFlags & savefmt::kProfileCheater) != 0;
}

std::string GameApp::GetLanguageFile(const std::string& language) const { return "localization/" + language + ".bin"; }

// The key is ignored until the application has started, the settings exist and they allow the key.
void GameApp::OnFullscreenKey() {
    if (m_started && m_settings && m_settings->IsFullScreenKeyAllowed()) m_settings->ToggleFullScreen(nullptr, true);
}

// Refreshes an open settings popup and never opens one. The open check goes through AppServices,
// while the panel comes from the settings' own popup manager.
void GameApp::OpenSettings() {
    if (!m_settings || !gameflow::AppServices::Get().IsPopupOpen(GameSettings::kSettingsPopup)) return;
    m_settings->SetupSettingsPanel(m_settings->GetPopupManager().FindPopup(GameSettings::kSettingsPopup), false);
}

// Puts the language on the folder, not the file: with "french", "ui/menu/logo.png" becomes
// "ui/menu_french/logo.png". The result tells whether this application localizes paths at all, not
// whether this path changed: for English or an empty language it is true and the path stays as it
// was. It does not check that the new file exists.
bool GameApp::LocalizePath(std::string& path) const {
    const bool result = LocalizesPaths();
    if (!result) return result;
    const std::string language = lang::Rules::Instance().GetLanguage();
    if (language.empty() || util::ToLower(language) == "english") return result;
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    path = folder + "_" + language + "/" + file;
    return result;
}

// No window handler counts as quitting, so loops that wait on this answer end when the window is
// gone.
bool GameApp::IsQuitting() const { return !m_windowHandler || m_windowHandler->IsQuitting(); }

void GameApp::CreateStartupMarker() { m_startupMarker = std::make_unique<StartupMarker>(); }

std::unique_ptr<save::GameRMS> GameApp::CreateSaveStore() { return std::make_unique<save::GameRMS>(m_saveHost); }

std::unique_ptr<Achievements> GameApp::CreateAchievements() { return std::make_unique<Achievements>(); }

std::unique_ptr<GameSettings> GameApp::CreateSettings() { return std::make_unique<GameSettings>(); }

// The old tags are cleared first, so a second call does not pile them up. With at least one
// archive mounted the tags are "arc" then "pc"; with none, only "pc". If the application adds no
// tags, existing ones are left alone.
void GameApp::AddVersionTags() {
    if (!AddsVersionTags()) return;
    gameflow::AppServices& services = gameflow::AppServices::Get();
    services.ClearVersionTags();
    if (vfs::VFS::Instance().GetArchiveCount() > 0) services.AddVersionTag("arc");
    services.AddVersionTag("pc");
}

// Logs and records the code but does not end the process, so the caller gets control back. A later
// request overwrites an earlier one.
void GameApp::RequestExit(int32_t code) {
    LOG_ERROR << "The renderer asked the process to end with code " << code;
    m_requestedExitCode = code;
}

}  // namespace gameflow
