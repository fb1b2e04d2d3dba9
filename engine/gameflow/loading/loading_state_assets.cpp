// The loading state's stage 2 (the asset list, one asset per frame) and its units.

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/gameflow/loading/loading_units.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"

namespace gameflow {

// ---- Stage 2 -------------------------------------------------------------------------------

void LoadingState::SetupSprites() {
    // LoadNextAsset raises the index before using it, so -1 makes the first asset number 0.
    m_assetIndex = -1;
    m_assets.clear();
    if (GetFadeInTime() > 0.0f) m_fadeCounter.Start(GetFadeInTime());
    if (m_loadingPanel) {
        m_loadingPanel->Show();
        UI().SortPanelByLayer(m_loadingPanel);
    }
    UI().SetEnabled(true);
    ui::SpriteSet::GetInstance().SetLoadOnDemand(LoadSpritesOnDemand());
    // On before LoadNextAsset can start the first worker, which logs as soon as it runs.
    SetThreadLocks(true);

    const AssetList::Filter filter = [this](const std::string& name, int32_t kind) { return AcceptAsset(name, kind); };
    LoadAssetList(m_assets, kAssetListFile, filter);
    // The extra lists go into the same vector through the same filter, so one index walks them
    // all.
    for (const std::string& file : m_extraAssetLists) LoadAssetList(m_assets, file, filter);
    if (m_assets.empty()) LOG_WARNING << "No sprite files to load from " << kAssetListFile << "!!";
}

// Takes one step per frame: it waits for a busy worker, collects a finished one, then begins the
// next asset. With two assets the index goes to 0, then 1, and the step that raises it to 2 ends
// the stage. An empty list ends it on the first call.
bool LoadingState::LoadNextAsset(float dt) {
    if (GetFadeInTime() > 0.0f) m_fadeCounter.Tick(dt);
    if (m_worker.HasThread()) {
        if (m_worker.IsBusy()) return false;
        // The units the worker counted are reported here, on the main thread.
        for (int32_t units = m_worker.Finish(); units > 0; --units) AssetLoader::CallLoadingHook();
    }
    const bool useWorker = UsesWorkerThread();
    ++m_assetIndex;
    if (m_assetIndex >= static_cast<int32_t>(m_assets.size())) {
        // A worker that was held has been joined above, so no load is running when the locks go
        // off.
        SetThreadLocks(false);
        return true;
    }
    const AssetEntry& entry = m_assets[static_cast<size_t>(m_assetIndex)];
    // When no thread can be started, the same asset loads right here instead, so none is skipped.
    if (useWorker && !AssetLoader::NeedsMainThread(entry.kind) && m_worker.Start(entry)) return false;
    LoadAsset(&entry);
    return false;
}

void LoadingState::SetThreadLocks(bool on) {
    // Acts on changes only, so StopLoading can switch the locks off in whatever stage it is
    // called.
    if (m_locksOn == on) return;
    m_locksOn = on;
    util::Logger::Instance().EnableLock(on);
    input::Keyboard::GetInstance().SetThreadSafe(on);
    input::Mouse::GetInstance().SetThreadSafe(on);
}

bool LoadingState::LoadAssetList(std::vector<AssetEntry>& out, const std::string& file,
                                 const AssetList::Filter& filter) {
    return AssetList::Load(out, file, filter);
}

void LoadingState::LoadAsset(const AssetEntry* entry) { AssetLoader::LoadAsset(entry); }

void LoadingState::PreCacheLua(const std::string& entry) { AssetLoader::PreCacheLua(entry); }

// ---- Units ---------------------------------------------------------------------------------

void LoadingState::AdvanceUnit() {
    ++m_loadedUnits;
    if (m_progressBar)
        m_progressBar->SetProgress(static_cast<float>(m_loadedUnits) / static_cast<float>(m_totalUnits), false);
    // Outside blocking stages the frame loop draws the new value itself.
    if (GetPanels().empty() || !IsStageBlocking()) return;
    const double now = util::Clock::Instance().GetTimeDouble();
    const double elapsed = now - m_lastRedrawTime;
    // The time is stored only on a redraw, so short gaps add up: with units 0.03 seconds apart,
    // the fourth one after a redraw reaches 0.12 and draws again.
    if (elapsed < kBlockingRedrawInterval) return;
    m_lastRedrawTime = now;
    // The frame loop is blocked: the clips on the screen move on by the time it took.
    graphics::TheoraStream::TickAll(static_cast<float>(elapsed));
    UpdateProgressByTime();
    if (m_loadingPanel) m_loadingPanel->Tick(static_cast<float>(elapsed));
    Render();
}

void LoadingState::OnLoadingHook(void* state) {
    // The cast holds for derived states too, because SetupWidgets registers the pointer as a
    // LoadingState.
    if (state) static_cast<LoadingState*>(state)->AdvanceUnit();
}

int32_t LoadingState::GetTotalUnits() const {
    if (RemembersUnits()) {
        const std::string path = GetUnitsPath();
        // Zero stands for nothing remembered, whether the path is empty or the file gave no usable
        // number.
        const int32_t remembered = path.empty() ? 0 : LoadingUnits::Read(path);
        if (remembered > 0) return remembered;
    }
    return GetDefaultUnits();
}

void LoadingState::SaveUnits() {
    // A count below 1 would be turned down by LoadingUnits::Read anyway.
    if (!RemembersUnits() || m_loadedUnits <= 0) return;
    const std::string path = GetUnitsPath();
    if (!path.empty()) LoadingUnits::Write(path, m_loadedUnits);
}

std::string LoadingState::GetUnitsPath() {
    const save::GameRMS* store = save::GameRMS::Instance();
    if (!store || store->GetFolder().empty()) return std::string();
    // The name is appended directly, so the folder has to end in its separator.
    return store->GetFolder() + LoadingUnits::kFileName;
}

}  // namespace gameflow
