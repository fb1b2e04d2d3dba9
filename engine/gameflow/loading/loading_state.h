#pragma once
// gameflow::LoadingState: the first state of the game. It shows the boot pages, then loads
// every asset the asset list "infos/spritelist.lua" names, one per frame, while a wheel
// turns and a progress bar fills on the panel "ui/loading.ui". Its virtual operations are
// hooks with defaults that a game's own loading state overrides; stages 3 and 4 are empty
// for it to fill. When everything is loaded the state stays in its last stage calling
// SetupDone every frame: the derived state decides when to move on.
//
// Stages run forwards only and survive leaving and re-entering the state:
//   0 not started, 1 boot pages, 2 assets, 3 and 4 for derived states, 5 finishing (lasts no
//   frame), 6 done.
//
// Threads: in stage 2 an asset may load on a worker thread (AssetWorker) while the main
// thread ticks and draws; the logger's lock and the keyboard's and mouse's thread-safe
// switches are on exactly while stage 2 runs. Assets that make textures load on the main
// thread (AssetLoader::NeedsMainThread), still one per frame.
//
// Units: every loaded asset (and every data table, while data progress is reported) counts
// one unit when the loading hook is this state's (OnLoadingHook); the bar shows loaded
// units over the expected total: GetDefaultUnits, or the count remembered in "loading.lua"
// in the save folder (LoadingUnits) when RemembersUnits answers true.
//
// Files: loading_state.cpp (entering, stages, the frame), loading_state_assets.cpp (stage 2
// and the units), loading_state_render.cpp (wheel, bar and drawing).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/loading/asset_entry.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/asset_worker.h"

namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui

namespace gameflow {

class BootLoader;

class LoadingState : public UIState {
public:
    using AssetEntry = gameflow::AssetEntry;

    enum Stage : int32_t {
        kStageNotStarted = 0,
        kStageBootPages = 1,
        kStageAssets = 2,
        kStage3 = 3,
        kStage4 = 4,
        kStageFinishing = 5,
        kStageDone = 6,
    };

    static constexpr const char* kPanelFile = "ui/loading.ui";
    static constexpr const char* kAssetListFile = "infos/spritelist.lua";
    static constexpr const char* kBootSpriteSet = "distro/sprites.lua";
    static constexpr const char* kProgressName = "LoadingProgress";
    static constexpr const char* kWheelName = "LoadingWheel";
    static constexpr const char* kDisclaimerName = "Disclaimer_txt";
    // Real seconds between two redraws from inside a load that blocks the frame loop.
    static constexpr float kBlockingRedrawInterval = 0.1f;

    // The UI state over "ui/loading.ui", in stage 0 with no boot loader and no worker.
    explicit LoadingState(camera::AbstractCamera* camera);
    // Stops loading (waits for a running worker).
    ~LoadingState() override;

    // ---- GameState and UIState -------------------------------------------------------------

    // The first entry sets up the widgets and starts the boot pages; later ones only show
    // the state again.
    bool OnEnter() override;
    // StopLoading, then the UI state's exit.
    bool OnExit() override;
    // The stage's handler, then the UI state's frame. Nothing at all while the window has no
    // focus and TicksWithoutFocus answers false.
    bool Tick(float dt) override;
    // The boot pages while they run, else the UI state's drawing.
    bool Render() override;
    void Init() override {}
    bool AllowsDisplayModeSwitch() const override { return false; }
    bool RenderBelowUI() override;
    // The fade from black at the start of stage 2 (GetFadeInTime).
    bool RenderAboveUI() override;

    // ---- Hooks for derived loading states --------------------------------------------------

    virtual bool CanSkipSplash() const { return true; }
    virtual bool SplashNeedsDevice() const { return true; }
    virtual bool LoadSpritesOnDemand() const { return true; }
    virtual int32_t GetDefaultUnits() const { return 1000; }
    // Seconds of the fade from black when stage 2 starts; not positive: no fade.
    virtual float GetFadeInTime() const { return -1.0f; }
    virtual bool ShowDisclaimer() const { return true; }
    virtual bool RemembersUnits() const { return false; }
    // Loading blocks the frame loop: AdvanceUnit then redraws the screen itself. Stage 2
    // without the worker, and stages 3 to 5.
    virtual bool IsStageBlocking() const;
    // Data tables report their loading to the loading hook while this state loads.
    virtual bool ReportsDataProgress() const { return true; }
    // ... after each entry of a table as well.
    virtual bool ReportsDataElements() const { return false; }
    // False: only the boot pages are drawn until stage 2 (the panel hidden, the UI off).
    virtual bool ShowsLoadingPanel() const { return false; }
    virtual bool UsesWorkerThread() const { return true; }
    // Degrees per second.
    virtual float GetProgressSpeed() const { return 180.0f; }
    // Reporting off, the boot loader gone, a running worker waited for.
    virtual void StopLoading();
    // One stage further, never past 6.
    virtual void NextStage();
    virtual void SetupWidgets();
    // The application's warnings, then one unit.
    virtual void FinishLoading();
    // Stage 1: true once the boot pages are over.
    virtual bool UpdateSplash(float dt);
    // Stage 2: true once every asset is loaded.
    virtual bool LoadNextAsset(float dt);
    virtual bool TickStage3(float dt) { return true; }
    virtual bool TickStage4(float dt) { return true; }
    // Turns the wheel by the real time since the last call.
    virtual void UpdateProgressByTime();
    virtual void AdvanceProgress(float dt);
    virtual void RenderSplash();
    virtual void RenderUI();
    virtual void RenderStage2() {}
    virtual void RenderStage4() {}
    virtual void LoadSplashPages();
    virtual void SetupSprites();
    virtual void SetupStage3() {}
    virtual void SetupStage4() {}
    // Every frame of stage 6: the bar full; once, the log line and the remembered units.
    virtual void SetupDone();
    virtual bool HasSplashPages() const { return true; }
    virtual bool TicksWithoutFocus() const { return true; }
    // Asked for every asset-list candidate; false leaves it out.
    virtual bool AcceptAsset(const std::string& name, int32_t kind) { return true; }

    // ---- Loading on its own ----------------------------------------------------------------

    static bool LoadAssetList(std::vector<AssetEntry>& out, const std::string& file, const AssetList::Filter& filter);
    static void LoadAsset(const AssetEntry* entry);
    static void PreCacheLua(const std::string& entry);

    // ---- Units -------------------------------------------------------------------------------

    // One unit more; the bar moves towards loaded / total and, while the stage blocks, the
    // screen is redrawn at most every kBlockingRedrawInterval seconds.
    void AdvanceUnit();
    // The loading hook: AdvanceUnit on the state given as user value. Main thread only.
    static void OnLoadingHook(void* state);
    // GetDefaultUnits, or the remembered count when RemembersUnits answers true and one is.
    int32_t GetTotalUnits() const;
    // Remembers the loaded units when RemembersUnits answers true and some were counted.
    void SaveUnits();
    // "loading.lua" in the save store's folder; empty without a save store.
    static std::string GetUnitsPath();

    // Asset lists read after "infos/spritelist.lua" (the application's extra lists).
    void SetExtraAssetLists(std::vector<std::string> files) { m_extraAssetLists = std::move(files); }

    // ---- Inspection --------------------------------------------------------------------------

    int32_t GetStage() const { return m_stage; }
    const std::vector<AssetEntry>& GetAssets() const { return m_assets; }
    // -1 before the first asset.
    int32_t GetAssetIndex() const { return m_assetIndex; }
    int32_t GetLoadedUnits() const { return m_loadedUnits; }
    int32_t GetExpectedUnits() const { return m_totalUnits; }
    bool HasBootLoader() const { return m_bootLoader != nullptr; }
    // The boot pages while they run (stage 1), else null.
    BootLoader* GetBootLoader() const { return m_bootLoader.get(); }
    bool HasWorker() const { return m_worker.HasThread(); }
    bool IsWorkerBusy() const { return m_worker.IsBusy(); }
    ui::UIWidget* GetLoadingPanel() const { return m_loadingPanel; }
    ui::UIProgress* GetProgressBar() const { return m_progressBar; }
    ui::UIWidget* GetWheel() const { return m_wheel; }

protected:
    // The set-up of the stage just entered.
    void EnterStage(int32_t stage);
    // Runs the stage's tick handler; true when the stage is over.
    bool TickStage(float dt);
    // The logger's lock and the input locks, on while stage 2 may run a worker.
    void SetThreadLocks(bool on);

private:
    static void RenderUICallback(void* state);
    void SwitchReportingOff();

    int32_t m_stage = kStageNotStarted;
    std::vector<AssetEntry> m_assets;
    int32_t m_assetIndex = -1;
    ui::UIWidget* m_loadingPanel = nullptr;
    ui::UIWidget* m_disclaimer = nullptr;
    ui::UIWidget* m_wheel = nullptr;
    ui::UIProgress* m_progressBar = nullptr;
    math::Counter m_fadeCounter;
    int32_t m_loadedUnits = 0;
    int32_t m_totalUnits = 1;
    std::unique_ptr<BootLoader> m_bootLoader;
    bool m_splashTickLogged = false;  // the boot pages' first tick is logged, not every frame
    AssetWorker m_worker;
    bool m_reportingOn = false;
    bool m_hookInstalled = false;
    bool m_doneReported = false;
    bool m_locksOn = false;
    double m_lastWheelTime = -1.0;   // clock seconds; negative until the first turn
    double m_lastRedrawTime = 0.0;   // clock seconds
    std::vector<std::string> m_extraAssetLists;
};

}  // namespace gameflow
