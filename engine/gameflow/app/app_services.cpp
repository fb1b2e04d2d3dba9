#include "engine/gameflow/app/app_services.h"

#include "engine/audio/device/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/game_app.h"

namespace gameflow {

namespace {

AppServices* g_services = nullptr;

bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace

AppServices& AppServices::Get() {
    static AppServices defaults;
    return g_services ? *g_services : defaults;
}

void AppServices::SetInstance(AppServices* services) { g_services = services; }

AppServices::~AppServices() {
    if (g_services == this) g_services = nullptr;
}

bool AppServices::TickGameFlow(float dt) {
    audio::Audio::Instance().Update(dt);
    return true;
}

void AppServices::InitConsole(const std::string& scriptFile, const std::string& fontName) {
    m_consoleState.reset(script::ScriptHelper::CreateState(false));
    if (!m_consoleState) {
        LOG_ERROR << "No Lua state for the console";
        return;
    }
    if (!script::ScriptHelper::DoFile(m_consoleState.get(), scriptFile)) {
        LOG_WARNING << "Unable to open Console file " << scriptFile;
    }
}

bool AppServices::ExecuteConsole(const std::string& line) {
    if (line.empty() || !m_consoleState) return false;
    return script::ScriptHelper::DoString(m_consoleState.get(), line);
}

void AppServices::ShutdownConsole() { m_consoleState.reset(); }

bool AppServices::IsKnownLanguage(const std::string& name) {
    const GameApp* app = GameApp::Instance();
    if (!IsPlainName(name) || !app) return false;
    return vfs::VFS::Instance().FileExists(vfs::VFS::CorrectCase(app->GetLanguageFile(name)));
}

}  // namespace gameflow
