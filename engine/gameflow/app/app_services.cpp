/*
 * Gives the application one replaceable access point to the game flow, screen scale, cursors,
 * debug drawing, content caches and more-games panels. Get returns the installed object or a
 * built-in default, and most calls go on to the singleton that does the work. The cache clearers
 * and more-games hooks are kept file-wide, so they survive a change of the services object.
 */
#include "engine/gameflow/app/app_services.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace gameflow {

namespace {

// Not owned: whoever installs the object deletes it. Null selects the defaults.
AppServices* g_services = nullptr;

// Accepts ASCII letters, digits, '_' and '-' only: "pt-BR" passes, while "../en", "a.b" and the
// empty string fail.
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
    // Allocated once and never deleted, so the reference stays valid even for code that runs
    // during static destruction.
    static AppServices& defaults = *new AppServices();
    return g_services ? *g_services : defaults;
}

void AppServices::SetInstance(AppServices* services) { g_services = services; }

AppServices::~AppServices() {
    // Destroying an object that is not the installed one leaves the installed one in place.
    if (g_services == this) g_services = nullptr;
}

bool AppServices::TickGameFlow(float dt) {
    GameFlowManager& flow = GameFlowManager::Instance();
    // With a current or pending state the flow manager runs the whole frame, and dt is not passed
    // to it.
    if (flow.GetCurrent() || flow.GetPending()) {
        flow.Tick();
        return true;
    }
    const bool paused = IsFocusPaused(util::Clock::Instance().GetTime());
    // A pause still ticks the state, but with zero time: a dt of 0.016 arrives as 0. The audio
    // update below gets the real dt even then.
    const bool drawn = TickCurrentState(paused ? 0.0f : dt);
    audio::Audio::Instance().Update(dt);
    return drawn;
}

// The rule and the focus time are the game-flow manager's.
bool AppServices::IsFocusPaused(float now) { return GameFlowManager::Instance().IsPaused(now); }

void AppServices::SetFocusTime(float time) { GameFlowManager::Instance().SetFocusTime(time); }

float AppServices::GetFocusTime() { return GameFlowManager::Instance().GetFocusTime(); }

void AppServices::ResetGameFlow() { GameFlowManager::Instance().Reset(); }

void AppServices::ShutdownGameFlow() { GameFlowManager::Instance().Shutdown(); }

void AppServices::InitScreenScale(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth,
                                  int32_t logicalHeight) {
    ScreenScale::Instance().Init(windowWidth, windowHeight, logicalWidth, logicalHeight);
}

void AppServices::ReleaseScreenScale() { ScreenScale::Instance().Release(); }

void AppServices::FlushDebugDraw() { dd::Manager::Instance().Flush(); }

void AppServices::InitCursors() { WindowCursor::Instance().Init(); }

void AppServices::UpdateCursor(float dt) { WindowCursor::Instance().Update(dt); }

void AppServices::DrawCursor() { WindowCursor::Instance().Render(); }

void AppServices::ShutdownCursors() { WindowCursor::Instance().Shutdown(); }

namespace {
std::vector<AppServices::CacheClearer>& CacheClearers() {
    // A local static is built at first use, so registering works even from another file's static
    // initialiser.
    static std::vector<AppServices::CacheClearer> clearers;
    return clearers;
}
}  // namespace

void AppServices::ClearContentCaches() {
    graphics::AtlasCache::Instance().ReleasePages();
    // Clearers run in the order they were added, after the atlas pages are released.
    for (CacheClearer clearer : CacheClearers()) clearer();
}

void AppServices::AddContentCacheClearer(CacheClearer clearer) {
    std::vector<CacheClearer>& clearers = CacheClearers();
    // Null is ignored, and so is a function already in the list, so adding one twice still clears
    // once.
    if (clearer && std::find(clearers.begin(), clearers.end(), clearer) == clearers.end()) clearers.push_back(clearer);
}

namespace {
AppServices::MoreGamesHooks& MoreGames() {
    static AppServices::MoreGamesHooks hooks;
    return hooks;
}
}  // namespace

// Replaces the whole set: a hook left empty in the new one turns its call into a no-op, whatever
// was installed before.
void AppServices::SetMoreGamesHooks(const MoreGamesHooks& hooks) { MoreGames() = hooks; }

void AppServices::InitMoreGames(bool usesDownloads) {
    if (MoreGames().init) MoreGames().init(usesDownloads);
}

void AppServices::LoadMoreGamesPanels() {
    if (MoreGames().loadPanels) MoreGames().loadPanels();
}

void AppServices::OpenMoreGames(const std::string& key) {
    if (MoreGames().open) MoreGames().open(key);
}

bool AppServices::IsKnownLanguage(const std::string& name) {
    const GameApp* app = GameApp::Instance();
    // The name is checked before it goes into a file name, so separators and dots never reach the
    // lookup. Without an application no language is known.
    if (!IsPlainName(name) || !app) return false;
    return vfs::VFS::Instance().FileExists(vfs::VFS::CorrectCase(app->GetLanguageFile(name)));
}

}  // namespace gameflow
