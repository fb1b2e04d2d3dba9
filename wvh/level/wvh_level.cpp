#include "wvh/level/wvh_level.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/containers/borrowed.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/control/wvh_level_connect.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/path/wvh_graph.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

// The level's life cycle, frame step, drawing, pausing and mode queue. While a level editor
// exists the play set-up of a stage is skipped, the frame stops after the objects and ticks
// the editor, and the drawing follows the editor's switches.

namespace wvh {

namespace {

// A tile is this many pixels of the logical screen on each side.
constexpr float kTilePixels = 32.0f;

vfx::VFXSystem& Effects() { return vfx::VFXSystem::Instance(); }

// Calls fn on every object of the list; objects added or removed meanwhile wait for the end.
template <typename Fn>
void WalkObjects(WVHLevelBase::ObjectList& list, Fn fn) {
    list.BeginWalk();
    for (size_t i = 0; i < list.Count(); ++i) fn(list.At(i));
    list.Flush();
}

// The upgrades of the stage that the current profile bought, replayed on a freshly loaded
// stage: their kinds replaced (and recorded as renames) and their held-back objects brought in.
void ApplyBoughtUpgrades(WVHLevel& level) {
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    const WVHStagesInfo* stage = level.GetStage();
    if (!stage || !profile) return;
    std::vector<const WVHUpgradeInfo*> upgrades;
    WVHUpgradeSystem::Instance().GetAvailableUpgrades(stage->index, upgrades, false);
    WVHController* controller = WVHController::Of(&level);
    for (const WVHUpgradeInfo* upgrade : upgrades) {
        if (!profile->HasUpgrade(upgrade->NameText())) continue;
        for (const names::KeyedName& entry : upgrade->replaceProp) {
            if (entry.key.empty()) continue;
            level.ReplaceObject(entry.name, names::HashedName(entry.key));
            // Objects brought in ("new") keep their own kind: there is no kind to rename.
            if (controller && entry.name.hash != names::HashedNameKey("new"))
                controller->RecordPropRename(entry.name.name, entry.key);
        }
        for (const names::KeyedName& entry : upgrade->replaceDeco)
            if (!entry.key.empty()) level.ReplaceObject(entry.name, names::HashedName(entry.key));
    }
}

void DrawTint(uint32_t argb) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics::Vertex2D vertices[6];
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f), argb, vertices);
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

bool IsInQueue(const WVHLevel::ModeQueue& queue, const WVHLevelMode* mode) {
    for (const std::unique_ptr<WVHLevelMode>& entry : queue)
        if (entry.get() == mode) return true;
    return false;
}

WVHLevel::LifeHook g_lifeHook = nullptr;
WVHLevel::ModeQueueBuilder g_modeQueueBuilder = nullptr;
WVHLevel::EditorMaker g_editorMaker = nullptr;

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------

WVHLevel::WVHLevel() {
    // The framework's controller and customer groups are the level layer's.
    ConnectLevelLayer();
    const math::Vec2& screen = gameflow::GetLogicalScreenSize();
    m_TileWidth = kTilePixels / screen.x;
    m_TileHeight = kTilePixels / screen.y;
    Clear();
    m_AttentionArrow.SetImageUV("arrow_move_down", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // In a level the background scene's editor opens with F3.
    m_Scene.SetEditorKey(kSceneEditorKey);
    SetCurrent(this);
    SetLevelRestartRequest([this] { RequestRestart(); });
    // Actors and props reach the upgrades through the objects layer's hook: install it
    // before the first object is made.
    WVHUpgradeSystem::Instance();
    if (g_lifeHook) g_lifeHook(this, true);
}

// Objects go before the graph and the grid: a walking actor gives its path back as it goes.
WVHLevel::~WVHLevel() {
    if (g_lifeHook) g_lifeHook(this, false);
    if (GetCurrent() == this) SetCurrent(nullptr);
    SetLevelRestartRequest({});
    m_Editor.reset();
    ReleaseContent(false);
    m_EditorProps.Clear();
    m_Graph.reset();
    m_Tiles.reset();
}

WVHLevel* WVHLevel::GetCurrentLevel() { return dynamic_cast<WVHLevel*>(GetCurrent()); }

void WVHLevel::SetLifeHook(LifeHook hook) { g_lifeHook = hook; }

void WVHLevel::SetModeQueueBuilder(ModeQueueBuilder builder) { g_modeQueueBuilder = builder; }

bool WVHLevel::HasModeQueueBuilder() { return g_modeQueueBuilder != nullptr; }

bool WVHLevel::Clear() {
    ReleaseContent(true);
    Resume();
    return true;
}

void WVHLevel::ReleaseContent(bool remake) {
    m_Scene.Clear();
    m_LoadedTiles = TileGrid();
    m_LastTimePercent = 0.0f;
    m_SceneTint = 0;
    m_HoverObject = nullptr;
    m_HeldProp = nullptr;
    m_ClickWatches.clear();
    DeleteHints();
    DeleteModes();
    m_AttentionShown = false;
    m_SyncRecords.clear();
    if (remake) ResizeGrid(GetDefaultWidth(), GetDefaultHeight());
    m_Background.Release();
    for (WVHObj* hidden : m_HiddenObjects) m_Objects.Remove(hidden);
    m_CutsceneManager.reset();
    if (remake && !IsEditing()) m_CutsceneManager = WVHConfig::Instance().CreateCutsceneManager();
    m_Objects.Flush();
    m_HiddenObjects.Flush();
    m_Objects.Clear();
    m_HiddenObjects.Clear();
    ClearWaypoints();
    m_LentController.reset();
    m_Controller.reset();
    if (remake) {
        m_Controller = WVHConfig::Instance().CreateController(this);
        LOG_COMMENT << "Recreate controller";
    }
    m_EventManager.reset();
    if (remake && !IsEditing()) m_EventManager = WVHConfig::Instance().CreateEventManager(this);
    if (remake) LOG_COMMENT << "Recreate event manager";
    m_LentHUD.reset();
    m_GameUI.reset();
    if (remake && !IsEditing()) m_GameUI = WVHConfig::Instance().CreateGameUI(this);
    if (remake) LOG_COMMENT << "Recreate UI";
    Effects().Reset();
    m_InTemporaryScene = false;
    m_ParkedObjects.Clear();
    m_TipPopup.reset();
}

bool WVHLevel::SetStage(const std::string& stage) {
    if (WVHGameUIBase* hud = GetHUD(); hud && hud->GetEventPopup()) hud->GetEventPopup()->Hide();
    m_HoverObject = nullptr;
    DropInterimModes();
    m_StageName = stage;
    m_Stage = WVHStagesData::Instance().FindByName(stage);
    m_Scene.Clear();
    if (!m_Stage) {
        LOG_BADDATA << "Unable to load stage : " << stage;
        return false;
    }
    if (!m_Editor) {
        Clear();
        if (WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) profile->m_LastVisitedLevel = stage;
        LoadFlags();
        BuildModeQueue();
    }
    if (!Load(m_Stage->levelFile, m_Stage->waypointsFile, true, false)) {
        LOG_BADDATA << "Unable to load level file  : " << stage;
        return false;
    }
    // The editor shows the stage as loaded; play does not start under it.
    if (m_Editor) return true;
    if (m_CutsceneManager) m_CutsceneManager->LoadTriggers(this);
    if (m_EventManager) m_EventManager->Init(m_Stage->event);
    if (m_CurrentMode) m_CurrentMode->OnEnter();
    if (GetHUD()) GetHUD()->Tick(0.0f);
    Tick(0.0f);
    Render(m_CameraPos, m_Zoom);
    if (!m_TipPopup) m_TipPopup = WVHConfig::Instance().CreateTipPopup(this);
    // Achievement pop-ups are meant to wait from here on; the engine's store has no hold
    // flag yet, so they show as before.
    return true;
}

bool WVHLevel::DoRestartLevel() {
    m_RestartRequested = false;
    if (!m_Editor) {
        RecordDayResult(false);
        if (m_EventManager) m_EventManager->OnLeaveLevel();
        LOG_COMMENT << "Restarting level...";
    }
    // The stage and everything made from the tables point into them: the tables are read
    // again only now, right before the stage is set up from them anew.
    if (m_ReloadOnRestart) {
        m_ReloadOnRestart = false;
        ReloadFrameworkTables();
    }
    m_Stage = nullptr;
    return SetStage(m_StageName);
}

void WVHLevel::StartLevel(bool reloadData) {
    if (reloadData) {
        m_ReloadOnRestart = true;
        RequestRestart();
        return;
    }
    m_HeldProp = nullptr;
    m_Stage = WVHStagesData::Instance().FindByName(m_StageName);
    LoadFlags();
    if (const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile())
        m_StageDifficulty = profile->GetDifficulty();
    SetStarThresholds();
    if (GetController()) GetController()->StartLevel();
    if (GetHUD()) GetHUD()->SetupForLevel();
    m_Objects.RemoveFinished();
    for (int32_t x = 0; x < m_Width; ++x)
        for (int32_t y = 0; y < m_Height; ++y)
            if (WVHTile* tile = GetLevelTile(x, y)) tile->Reload();
    WalkObjects(m_HiddenObjects, [](WVHObj* object) { object->Reinit(); });
    WalkObjects(m_Objects, [](WVHObj* object) { object->Reinit(); });
    // A prop makes its logic on first use, and the table and seat logics register their
    // table groups with the controller as they are made; the controller's StartLevel above
    // emptied that registry and the props' Reinit dropped their logics. Made now, the
    // stage's tables are known before the first customer group looks for one. (Under an
    // editor the stage stays as loaded.)
    if (!m_Editor) {
        WalkObjects(m_Objects, [](WVHObj* object) {
            if (object->IsProp()) static_cast<WVHProp*>(object)->GetLogic();
        });
    }
    Effects().Reset();
}

void WVHLevel::SetStarThresholds() {
    if (!m_Stage) {
        m_StarThreshold[0] = m_StarThreshold[1] = m_StarThreshold[2] = 0;
        return;
    }
    const int32_t scores[5] = {m_Stage->score1Star, m_Stage->score2Star, m_Stage->score3Star, m_Stage->score4Star,
                               m_Stage->score5Star};
    // Easy takes the first three goals, hard the last three, anything else the middle ones.
    const int32_t first = m_StageDifficulty == 0 ? 0 : m_StageDifficulty == 2 ? 2 : 1;
    for (int32_t i = 0; i < 3; ++i) m_StarThreshold[i] = scores[first + i];
}

void WVHLevel::PrepareLevel() {
    StartLevel(false);
    // Under an editor the stage stays as loaded: every prop shows, no choice or upgrade
    // changes it, and no scene or tile logic starts.
    if (!m_Editor) {
        if (WVHController* controller = WVHController::Of(this)) controller->LoadPropMenuChoices();
        ApplyBoughtUpgrades(*this);
        PreparePlay();
    }
    if (m_Graph) m_Graph->ResolveAllPaths();
    DeleteHints();
}

void WVHLevel::PreparePlay() {
    std::vector<WVHProp*> hidden;
    GetCutsceneHiddenProps(hidden);
    for (WVHProp* prop : hidden) prop->SetVisible(false);
    if (m_Stage && !m_Stage->bgScene.empty()) {
        background::SetScaleScenePositions(false);
        background::SetScaleSceneTileSize(false);
        m_Scene.SetReadTileLayout(true);
        m_Scene.Load(m_Stage->bgScene);
    }
    for (int32_t x = 0; x < m_Width; ++x)
        for (int32_t y = 0; y < m_Height; ++y)
            if (WVHTile* tile = GetLevelTile(x, y)) tile->CreateLogic();
}

// A hint waits for clicks on its target through the level's click watches: those go with it,
// or a later click would call a deleted hint.
void WVHLevel::DeleteHints() {
    for (const auto& hint : m_SequenceHints) DropClickCallbacks(hint.get());
    m_SequenceHints.clear();
}

std::vector<WVHSequenceHelper*> WVHLevel::GetSequenceHints() const { return Borrowed(m_SequenceHints); }

// ---- Frame ----------------------------------------------------------------------------------

void WVHLevel::Tick(float step) {
    float scaled = step * m_TimeScale;
    m_Background.Tick(scaled);
    m_Scene.Tick(scaled);
    if (GetHUD()) GetHUD()->Tick(scaled);
    if (m_TipPopup) m_TipPopup->Tick(scaled);
    if (!m_Editor && m_CurrentMode && m_CurrentMode->IsFinished()) AdvanceMode();
    m_AttentionArrow.Tick(scaled);
    // The mode may change the step for everything below (0 freezes the shop).
    if (m_CurrentMode) m_CurrentMode->Tick(scaled);
    UpdateEventClock();
    if (m_Paused) scaled = 0.0f;
    Effects().Update(scaled);
    if (m_CutsceneManager) m_CutsceneManager->Tick(scaled);
    m_Objects.TickAll(scaled);
    m_Objects.RemoveFinished();
    if (m_Editor) {
        m_Editor->Tick(scaled);
        return;
    }
    GetDebugFlags().Tick(scaled);
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) {
        if (auto* achievements = app->GetAchievements()) achievements->Tick(scaled);
    }
    for (size_t i = 0; i < m_SequenceHints.size();) {
        WVHSequenceHelper* hint = m_SequenceHints[i].get();
        hint->Tick(scaled);
        if (hint->IsFinished()) {
            DropClickCallbacks(hint);
            m_SequenceHints.erase(m_SequenceHints.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (m_RestartRequested) DoRestartLevel();
}

void WVHLevel::UpdateEventClock() {
    if (!GetController()) return;
    const float percent = std::floor(GetController()->GetLevelClock().GetProgress() * 100.0f);
    if (percent == m_LastTimePercent) return;
    m_LastTimePercent = percent;
    if (m_EventManager) m_EventManager->Tick(percent);
}

bool WVHLevel::CompareRenderDepth(const WVHObj* a, const WVHObj* b) {
    if (a->GetSortDepth() != b->GetSortDepth()) return a->GetSortDepth() < b->GetSortDepth();
    return !a->IsActor() && b->IsActor();
}

void WVHLevel::Render(const math::Vec2& camera, float zoom) {
    SetCamera(camera, zoom);
    if (IsPickerOpen()) {
        m_Editor->Render(camera, zoom);
        return;
    }
    SetPixelSnapping(false);
    math::Vec2 size(0.0f, 0.0f);
    m_Background.GetSize(size, zoom);
    m_Background.SetPosition(camera * -zoom);
    m_Background.SetDrawSize(size);
    m_Background.Draw();
    m_Scene.SetCamera(camera);
    m_Scene.Render(zoom);
    Effects().RenderLayer(camera, zoom, vfx::VFXSystem::kLayerBGAndBack);
    RenderObjects(camera, zoom);
    if (m_CurrentMode) m_CurrentMode->Render(camera, zoom);
    if ((m_SceneTint >> 24) != 0) DrawTint(m_SceneTint);
    m_Scene.SetCamera(camera);
    m_Scene.RenderAbove(zoom);
    Effects().RenderDefault(camera, zoom);
    RenderDebug(camera, zoom);
    if (m_Editor)
        m_Editor->Render(camera, zoom);
    else if (GetHUD())
        GetHUD()->RenderPopupBackgrounds(camera, zoom);
    if (m_CutsceneManager) m_CutsceneManager->RenderOverlay(camera, zoom);
    if (m_AttentionShown) m_AttentionArrow.Draw();
    for (const auto& hint : m_SequenceHints)
        if (!hint->IsFinished()) hint->Render(camera, zoom);
    if (m_CurrentMode) m_CurrentMode->RenderOverlay(camera, zoom);
}

void WVHLevel::RenderTips(const math::Vec2& camera, float zoom) {
    if (IsPickerOpen()) return;
    if (m_TipPopup) m_TipPopup->Render(camera, zoom);
    if (m_CurrentMode) m_CurrentMode->RenderTips(camera, zoom);
}

// Shadows of every visible object first, then the objects themselves, in depth order. An
// editor may hide the props or every other object from both passes.
void WVHLevel::RenderObjects(const math::Vec2& camera, float zoom) {
    m_Objects.StableSort(&WVHLevel::CompareRenderDepth);
    const bool hideProps = m_Editor && m_Editor->HidesProps();
    const bool hideOthers = m_Editor && m_Editor->HidesOtherObjects();
    auto drawn = [&](const WVHObj* object) {
        return object->IsVisible() && !(object->IsProp() ? hideProps : hideOthers);
    };
    WalkObjects(m_Objects, [&](WVHObj* object) {
        if (drawn(object)) object->RenderShadow(camera, zoom);
    });
    WalkObjects(m_Objects, [&](WVHObj* object) {
        if (drawn(object) && !object->IsHidden()) object->Render(camera, zoom);
    });
}

bool WVHLevel::IsPickerOpen() const { return m_Editor && !m_Editor->IsSelectionClosed(); }

void WVHLevel::RenderDebug(const math::Vec2& camera, float zoom) {
    if (IsPickerOpen()) return;
    if (m_Objects.IsActive()) WalkObjects(m_Objects, [&](WVHObj* object) { object->DrawDebug(camera, zoom); });
    if (IsDebugSwitchOn(DRAW_GRID)) {
        for (int32_t x = 0; x < m_Width; ++x)
            for (int32_t y = 0; y < m_Height; ++y)
                if (WVHTile* tile = GetLevelTile(x, y)) tile->DrawDebug(camera, zoom);
    }
    if (IsDebugSwitchOn(DRAW_WAYPOINTS)) {
        for (const WVHWPList& list : m_Waypoints) {
            for (const std::unique_ptr<WVHWPBase>& waypoint : list)
                if (auto* drawn = dynamic_cast<WVHWP*>(waypoint.get())) drawn->DrawDebug(camera, zoom);
        }
    }
    if (GetController()) GetController()->RenderDebug(camera, zoom);
}

void WVHLevel::RenderOverlay(const math::Vec2& camera, float zoom) {
    if (GetController() && !m_Paused) {
        GetController()->Render(m_CameraPos, m_Zoom);
        WalkObjects(m_Objects, [&](WVHObj* object) {
            if (object->IsVisible()) object->RenderOverlay(camera, zoom);
        });
        Effects().RenderUI(camera, zoom);
    }
    if (GetHUD()) GetHUD()->RenderOverlay(camera, zoom);
}

// The scene objects draw through the level's view, which is the camera.
void WVHLevel::SetCamera(const math::Vec2& position, float zoom) {
    m_CameraPos = position;
    m_Zoom = zoom;
    m_ViewOffset = position;
    m_ViewScale = zoom;
}

// ---- Pausing and focus ------------------------------------------------------------------------

void WVHLevel::Pause() {
    if (m_Paused) return;
    m_Paused = true;
    if (GetHUD()) GetHUD()->SetPauseButtonVisible(false);
    WalkObjects(m_Objects, [](WVHObj* object) { object->Pause(); });
}

void WVHLevel::Resume() {
    if (!m_Paused) return;
    m_Paused = false;
    if (m_TipPopup) m_TipPopup->Close();
    if (GetHUD()) GetHUD()->SetPauseButtonVisible(true);
    WalkObjects(m_Objects, [](WVHObj* object) { object->Resume(); });
}

void WVHLevel::OnAppPause() {
    if (CanOpenPauseMenu())
        GetHUD()->ShowFoldoutMenu();
    else if (IsCutscenePlaying())
        SetTimeScale(0.0f);
}

void WVHLevel::OnAppResume() { m_TimeScale = 1.0f; }

bool WVHLevel::CanOpenPauseMenu() {
    if (m_CurrentMode && !m_CurrentMode->AllowsPause()) return false;
    if (m_Paused || !GetHUD() || m_Editor || IsCutscenePlaying()) return false;
    if (GetHUD()->IsBlockingPopupOpen()) return false;
    return !(m_TipPopup && m_TipPopup->IsOpen());
}

bool WVHLevel::IsDayRunning() const {
    if (!WVHLevelBase::IsDayRunning() || !IsInPlayMode()) return false;
    return !(m_TipPopup && m_TipPopup->IsOpen());
}

bool WVHLevel::IsCutscenePlaying() const { return m_CutsceneManager && m_CutsceneManager->IsPlaying(); }

bool WVHLevel::IsEditing() const { return m_Editor || m_Scene.GetEditor() != nullptr; }

// ---- Level editor ---------------------------------------------------------------------------

void WVHLevel::SetEditorMaker(EditorMaker maker) { g_editorMaker = maker; }

std::unique_ptr<WVHEditor> WVHLevel::CreateEditor() { return g_editorMaker ? g_editorMaker(*this) : nullptr; }

void WVHLevel::OpenEditor() { AdoptEditor(CreateEditor()); }

void WVHLevel::AdoptEditor(std::unique_ptr<WVHEditor> made) {
    if (!made) return;
    m_CutsceneManager.reset();
    ui::UIManager::GetInstance().HideAllPanels();
    if (audio::AudioManager::Exists()) audio::AudioManager::Instance().StopMusic();
    m_Editor.reset();
    m_Editor = std::move(made);
}

void WVHLevel::CloseEditor() {
    m_Editor.reset();
    OnEditorClosed();
}

// ---- Score and services ---------------------------------------------------------------------

bool WVHLevel::IsGoalReached() const { return GetController() && GetController()->GetScore() >= m_StarThreshold[0]; }

void WVHLevel::StopSpawning() {
    if (GetController()) GetController()->StopSpawning();
}

void WVHLevel::AddScore(int32_t points, bool silver) {
    if (GetController()) GetController()->AddScore(points, silver);
}

int32_t WVHLevel::GetStarThreshold(uint32_t i) { return i >= 1 && i <= 3 ? m_StarThreshold[i - 1] : 0; }

int32_t WVHLevel::CountStarsReached(int32_t score) {
    int32_t stars = 0;
    for (uint32_t i = 1; i <= 3; ++i) {
        const int32_t goal = GetStarThreshold(i);
        if (goal > 0 && score >= goal) stars = static_cast<int32_t>(i);
    }
    return stars;
}

void WVHLevel::AdvanceEvent() {
    if (m_EventManager) m_EventManager->Advance();
}

WVHGraphBase* WVHLevel::GetGraph() const { return m_Graph.get(); }

WVHControllerBase* WVHLevel::GetController() const { return m_LentController ? *m_LentController : m_Controller.get(); }

WVHGameUIBase* WVHLevel::GetHUD() const { return m_LentHUD ? *m_LentHUD : m_GameUI.get(); }

void WVHLevel::SetController(std::unique_ptr<WVHControllerBase> controller) {
    m_LentController.reset();
    m_Controller = std::move(controller);
}

void WVHLevel::SetHUD(std::unique_ptr<WVHGameUIBase> hud) {
    m_LentHUD.reset();
    m_GameUI = std::move(hud);
}

// ---- Mode queue -------------------------------------------------------------------------------

void WVHLevel::BuildModeQueue() {
    DeleteModes();
    if (g_modeQueueBuilder) g_modeQueueBuilder(this, m_ModeQueue);
    // A queue is never empty: the level always has a current mode to hand its frames to.
    if (m_ModeQueue.empty()) m_ModeQueue.push_back(std::make_unique<WVHLevelMode>(this, kBaseModeName));
    m_CurrentMode = m_ModeQueue.front().get();
}

void WVHLevel::DeleteModes() {
    DropInterimModes();
    m_ModeQueue.clear();
}

void WVHLevel::DropInterimModes() {
    m_CurrentMode = nullptr;
    m_InterimModes.clear();
}

void WVHLevel::AdvanceMode() {
    if (!m_CurrentMode) return;
    m_CurrentMode->OnExit();
    if (m_TipPopup) m_TipPopup->Close();
    // A queued mode that claims a return mode is still the queue's: it moves on as any other.
    if (m_CurrentMode->HasReturnMode() && !IsInQueue(m_ModeQueue, m_CurrentMode)) {
        WVHLevelMode* back = m_CurrentMode->GetReturnMode();
        for (auto it = m_InterimModes.begin(); it != m_InterimModes.end(); ++it) {
            if (it->get() != m_CurrentMode) continue;
            m_InterimModes.erase(it);
            break;
        }
        m_CurrentMode = back;
        return;
    }
    for (size_t i = 0; i + 1 < m_ModeQueue.size(); ++i) {
        if (m_ModeQueue[i].get() != m_CurrentMode) continue;
        m_CurrentMode = m_ModeQueue[i + 1].get();
        m_CurrentMode->OnEnter();
        return;
    }
    OnModeQueueFinished();
}

void WVHLevel::OnModeQueueFinished() {
    gameflow::GameFlowManager::Instance().StartTransition("fade", WVHConfig::GetMapStateName(), "");
}

void WVHLevel::OnHowToPlay() {
    if (!m_CurrentMode) return;
    std::unique_ptr<WVHLevelMode> help = m_CurrentMode->CreateHelpMode();
    if (!help) {
        gameflow::UIPopupManager::Instance().StartPrompt(u"", u"txt_no_help_available_atm", u"OK_TXT", nullptr,
                                                         nullptr, false, true, true);
        return;
    }
    if (!help->HasReturnMode()) {
        LOG_ERROR << "Developer didn't set up help mode properly - must be an interim mode.";
        return;
    }
    // An interim mode: the level keeps it until it is left (AdvanceMode) or the modes go.
    m_CurrentMode = help.get();
    m_InterimModes.push_back(std::move(help));
    m_CurrentMode->OnEnter();
}

bool WVHLevel::IsInPlayMode() const {
    return m_CurrentMode && names::NameHash(m_CurrentMode->GetName(), true) == names::NameHash("play", true);
}

// ---- Bubbles ----------------------------------------------------------------------------------

std::unique_ptr<WVHBubbleBase> WVHLevel::CreateBubble() { return std::make_unique<WVHBubble>(this); }

}  // namespace wvh
