/*
 * Drives the loading state through its stages. A tick runs the current stage's handler, and once
 * that answers true, the next stage is entered and set up within the same tick. The first entry
 * finds the widgets and starts stage 1; leaving drops the boot loader, joins the worker and takes
 * the locks and the hook away, while the stage number stays for a later entry. The stage and the
 * unit counts are shared with the asset loading and the drawing.
 */
#include "engine/gameflow/loading/loading_state.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

LoadingState::LoadingState(camera::AbstractCamera* camera) : UIState(camera, kPanelFile) {}

// The derived part of the object is already destroyed here, so an override of StopLoading is out
// of reach; the qualified name makes that visible.
LoadingState::~LoadingState() { LoadingState::StopLoading(); }

// ---- Entering and leaving ------------------------------------------------------------------

bool LoadingState::OnEnter() {
    UIState::OnEnter();
    // Re-entry in stage 2 keeps the asset list and index and goes on with the next asset. Re-entry
    // in stage 1 finds no boot loader, which UpdateSplash takes as the end of that stage.
    if (m_stage == kStageNotStarted) {
        SetupWidgets();
        NextStage();
        EnterStage(m_stage);
    } else if (m_stage == kStageAssets) {
        SetThreadLocks(true);  // switched off when the state was left
    }
    return true;
}

bool LoadingState::OnExit() {
    StopLoading();
    return UIState::OnExit();
}

void LoadingState::SetupWidgets() {
    if (!UsesWorkerThread()) {
        UI().SetLoadingHook(&LoadingState::OnLoadingHook, this);
        m_hookInstalled = true;
    }
    // At least 1, since the total is the divisor of the bar's fraction and an override may answer
    // 0.
    m_totalUnits = std::max(1, GetTotalUnits());

    const std::vector<ui::UIWidget*> panels = GetPanels();
    if (!panels.empty()) {
        m_loadingPanel = panels.front();
        m_progressBar = dynamic_cast<ui::UIProgress*>(m_loadingPanel->FindOfKind(kProgressName, ui::kKindProgress));
        if (m_progressBar)
            m_progressBar->SetProgress(static_cast<float>(m_loadedUnits) / static_cast<float>(m_totalUnits), false);
        m_disclaimer = m_loadingPanel->FindChild(kDisclaimerName);
        if (m_disclaimer) m_disclaimer->SetVisible(ShowDisclaimer());
        m_wheel = m_loadingPanel->FindChild(kWheelName);
        if (m_wheel) m_wheel->SetRotation(0.0f);
    }
    // SetupSprites undoes both steps when stage 2 begins.
    if (!ShowsLoadingPanel()) {
        if (m_loadingPanel) m_loadingPanel->Hide();
        UI().SetEnabled(false);
    }
    // Reporting that is already on belongs to someone else: m_reportingOn then stays false, and
    // SwitchReportingOff leaves it running.
    if (!m_reportingOn && ReportsDataProgress() && !script::LoadProgress::IsLoadProgressOn()) {
        script::LoadProgress::SetLoadProgressOn(true);
        if (ReportsDataElements()) script::LoadProgress::SetEntryProgressOn(true);
        m_reportingOn = true;
    }
}

void LoadingState::StopLoading() {
    SwitchReportingOff();
    m_bootLoader.reset();
    // Blocks until the running load ends. The locks may go only after this, because the worker
    // still writes to the log near its end.
    m_worker.Finish();
    SetThreadLocks(false);
    // The hook would outlive the state it points at.
    if (m_hookInstalled) {
        // Cleared only while both the function and the user value are this state's, so a hook
        // installed by another owner in the meantime stays.
        if (UI().GetLoadingHook() == &LoadingState::OnLoadingHook && script::LoadProgress::GetUser() == this)
            UI().SetLoadingHook(nullptr, nullptr);
        m_hookInstalled = false;
    }
}

void LoadingState::SwitchReportingOff() {
    if (!m_reportingOn) return;
    script::LoadProgress::SetLoadProgressOn(false);
    script::LoadProgress::SetEntryProgressOn(false);
    m_reportingOn = false;
}

// ---- Stages --------------------------------------------------------------------------------

void LoadingState::NextStage() {
    // Tick calls this in every frame of the last stage and relies on the stage staying at 6.
    if (m_stage < kStageDone) ++m_stage;
}

void LoadingState::EnterStage(int32_t stage) {
    switch (stage) {
        case kStageBootPages: LoadSplashPages(); break;
        case kStageAssets: SetupSprites(); break;
        case kStage3: SetupStage3(); break;
        case kStage4: SetupStage4(); break;
        case kStageDone: SetupDone(); break;
        default: break;
    }
}

bool LoadingState::TickStage(float dt) {
    switch (m_stage) {
        case kStageBootPages: return UpdateSplash(dt);
        case kStageAssets: return LoadNextAsset(dt);
        case kStage3: return TickStage3(dt);
        case kStage4: return TickStage4(dt);
        default: return false;
    }
}

bool LoadingState::Tick(float dt) {
    graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    if (!TicksWithoutFocus() && window && !window->IsFocused()) return true;
    UpdateProgressByTime();
    if (m_stage == kStageDone) {
        NextStage();
        SetupDone();
    } else if (TickStage(dt)) {
        NextStage();
        EnterStage(m_stage);
        // Stage 5 is passed within one tick: when stage 4 ends, the stage becomes 5, FinishLoading
        // runs, the stage becomes 6 and SetupDone runs for the first time.
        if (m_stage == kStageFinishing) {
            FinishLoading();
            NextStage();
            EnterStage(m_stage);
        }
    }
    return UIState::Tick(dt);
}

bool LoadingState::IsStageBlocking() const {
    // With workers in use the answer is false even for an asset loaded on the main thread, as a
    // normal frame follows each one.
    if (m_stage == kStageAssets) return !UsesWorkerThread();
    return m_stage >= kStage3 && m_stage <= kStageFinishing;
}

void LoadingState::FinishLoading() {
    FlowAppHooks::Get().CheckAppWarnings();
    // The stage is already 5 here and counts as blocking, so this unit may redraw the screen.
    AdvanceUnit();
}

// ---- Boot pages (stage 1) ------------------------------------------------------------------

void LoadingState::LoadSplashPages() {
    if (!HasSplashPages()) return;
    m_bootLoader.reset();
    ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
    sprites.SetLoadOnDemand(LoadSpritesOnDemand());
    sprites.AddSet(kBootSpriteSet, true);
    m_bootLoader = std::make_unique<BootLoader>(CanSkipSplash(), true);
    m_splashTickLogged = false;
    m_bootLoader->Load(FlowAppHooks::Get().GetDistroFile());
    if (ShowsLoadingPanel()) m_bootLoader->SetFrameCallback(&LoadingState::RenderUICallback, this);
}

bool LoadingState::UpdateSplash(float /*dt*/) {
    // No loader means there were no pages or StopLoading dropped them; either way the stage is
    // over.
    if (!m_bootLoader) return true;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!SplashNeedsDevice() || (graphics && graphics->IsDeviceReady())) {
        if (!m_splashTickLogged) LOG_COMMENT << "UpdateSplash Bootloader::Tick";
        m_splashTickLogged = true;
        m_bootLoader->Tick();
        if (!m_bootLoader->IsDone()) return false;
        LOG_COMMENT << "UpdateSplash Bootloader::Done";
    }
    m_bootLoader.reset();
    return true;
}

// ---- Done (stage 6) ------------------------------------------------------------------------

namespace {

// Loading leaves the heap full of freed decode buffers and upload copies that the C library
// keeps for reuse; the menu that follows needs little of it, so it goes back to the system.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void LoadingState::SetupDone() {
    SwitchReportingOff();
    if (m_progressBar) m_progressBar->SetProgress(1.0f, true);
    // Once: the state stays here calling this every frame.
    if (m_doneReported) return;
    m_doneReported = true;
    LOG_COMMENT << "Loading complete, loading units: " << m_loadedUnits << " / " << m_totalUnits;
    // Saved before the next line overwrites the count: with 850 units loaded of 1000 expected, 850
    // is remembered, and the state then shows 1000 of 1000.
    SaveUnits();
    m_loadedUnits = m_totalUnits;
    ReturnFreedMemory();
}

}  // namespace gameflow
