// The frame step, the loading frames drawn while start-up work blocks the main loop, and
// what happens when a frame cannot be drawn.

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/res/free_heap.h"
#include "engine/core/time/clock.h"
#include "engine/core/time/profiler.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/modifier_keys.h"

namespace gameflow {

namespace {

// Steps the application one frame per Tick: window handler, clock, game flow, sound and cursor,
// then frame pacing. While start-up work keeps Tick from running, OnLoadingProgress draws whole
// frames of its own, bracketed by BeginLoadingFrame and EndLoadingFrame, with a time step taken
// from the clock's absolute time. When the game flow reports that it could not draw,
// RenderFallback waits and may reset the display.
constexpr auto kSuspendedSleep = std::chrono::milliseconds(100);
// The first loading frame has a step of 0 and is raised to this minimum; a 3 second gap between
// two loading frames counts as 0.1.
constexpr float kMinimumLoadingStep = 0.000001f;  // seconds
constexpr float kMaximumLoadingStep = 0.1f;

}  // namespace

bool GameApp::Tick() {
    // The flag is cleared before the reload, so a request made while reloading survives and is
    // served by the next Tick.
    if (m_reloadRequested) {
        m_reloadRequested = false;
        UnloadGame();
        ReloadGame();
        return true;
    }
    util::Clock& clock = util::Clock::Instance();
    // Read before clock.Tick(), so the window handler and the cursor get the step of the previous
    // frame, while the game flow and the sound read it afresh below.
    const float dt = clock.GetDt();
    if (m_windowHandler) m_windowHandler->Tick(dt);
    // Asked after the window handler's tick and again at the end, so a quit raised in between ends
    // the loop in this same call.
    if (!IsQuitting()) {
        util::Profiler& profiler = util::Profiler::Instance();
        // Kept for the whole frame, so BeginFrame and EndFrame stay paired even if profiling is
        // switched meanwhile.
        const bool profiling = profiler.IsEnabled();
        if (profiling) profiler.BeginFrame();
        clock.Tick();
        gameflow::AppServices& services = gameflow::AppServices::Get();
        if (!services.TickGameFlow(clock.GetDt())) RenderFallback();
        // An owed notice waits through start-up and screen changes and is tried again each frame.
        if (m_saveNotice.IsOwed() && m_started && !services.IsChangingScreen()) m_saveNotice.Tell(services);
        TickAudio(clock.GetDt());
        if (m_started && IsGameAreaActive()) services.UpdateCursor(dt);
        if (profiling) profiler.EndFrame();
    }
    if (m_windowHandler) m_windowHandler->PaceFrame();
    res::TickFreeHeapRelease();
    return !IsQuitting();
}

void GameApp::SetLoadingProgressBound(int32_t n) {
    m_loadingCount = 0;
    if (n > 0) m_loadingBound = n;
}

void GameApp::SetLoadingProgress(int32_t count, int32_t bound) {
    if (bound > 0) m_loadingBound = bound;
    m_loadingCount = count;
}

void GameApp::OnLoadingProgress(void* user) {
    GameApp* app = static_cast<GameApp*>(user);
    if (!app || app->m_loadingOff) return;
    if (!app->BeginLoadingFrame()) return;
    // Counted only once a frame has begun, so the bar stands still while the window lacks focus.
    // With a bound of 1000, the 250th frame gives 0.25.
    ++app->m_loadingCount;
    app->m_loadingProgress = static_cast<float>(app->m_loadingCount) / static_cast<float>(app->m_loadingBound);
    if (gameflow::AppServices::Get().DrawLoadingPanel(app->m_loadingProgress)) app->m_loadingPanelShown = true;
    app->EndLoadingFrame();
}

bool GameApp::BeginLoadingFrame() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!m_windowHandler || !renderer || !m_windowHandler->GetState().hasFocus) return false;
    renderer->SetBilinearFiltering(true);
    renderer->ResetRenderStates();
    renderer->Clear(0xFFFFFFFF, 1.0f, 0, true, true, true);
    return renderer->BeginScene();
}

bool GameApp::EndLoadingFrame() {
    const double now = util::Clock::Instance().GetTimeDouble();
    float dt = m_lastLoadingFrameTime < 0.0 ? 0.0f : static_cast<float>(now - m_lastLoadingFrameTime);
    m_lastLoadingFrameTime = now;
    dt = std::clamp(dt, kMinimumLoadingStep, kMaximumLoadingStep);

    gameflow::AppServices& services = gameflow::AppServices::Get();
    fonts::FontManager::Instance().RenderCache();
    services.FlushDebugDraw();
    audio::Audio::Instance().Update(dt);
    services.DrawCursor();
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Relies on BeginLoadingFrame having found a renderer and a window handler; neither is tested
    // again here.
    renderer->EndScene();
    renderer->Present();
    renderer->SetBilinearFiltering(true);
    m_windowHandler->PaceFrame();
    m_windowHandler->Tick(dt);
    if (!IsQuitting()) return true;
    m_windowHandler->OnShutdown();
    return false;
}

bool GameApp::IsGameAreaActive() const {
    return m_windowHandler && (m_windowHandler->IsMouseInside() || m_windowHandler->IsFullscreen());
}

bool GameApp::IsRenderSuspended() {
    if (!m_windowHandler) return false;
    const graphics::WindowState& state = m_windowHandler->GetState();
    // Losing focus suspends drawing only in fullscreen; an unfocused window keeps drawing unless
    // the handler itself reports suspension.
    const bool suspended = m_windowHandler->IsSuspended() || (state.fullscreen && (!state.hasFocus || state.minimised));
    if (suspended) std::this_thread::sleep_for(kSuspendedSleep);
    return suspended;
}

void GameApp::RenderFallback() {
    // Sleeps before any test, so a state that fails every frame does not spin the processor.
    std::this_thread::sleep_for(kSuspendedSleep);
    if (!m_windowHandler || m_windowHandler->IsIdle()) return;
    const graphics::WindowState& state = m_windowHandler->GetState();
    if (state.fullscreen && (!state.hasFocus || state.minimised || input::IsAltDown())) return;
    ResetDisplay();
}

}  // namespace gameflow
