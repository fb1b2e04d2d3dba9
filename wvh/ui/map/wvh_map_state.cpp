/*
 * Runs the world map as a game state, with the map and its panel made once and kept between
 * visits. Input, ticks and drawing pass through to the map, and each forwarder tests the map first
 * because the factory may give none. Entry follows a fixed order: setup if still due, the map's
 * refresh, the avatar's move, then the tabs and the panel, which read the map's current node.
 */
#include "wvh/ui/map/wvh_map_state.h"

#include "engine/anim/background/bg_scene.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/app/game_app.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_ui.h"

namespace wvh {

WVHMapState::WVHMapState(camera::AbstractCamera* camera) : gameflow::UIState(camera, "", "", "") {}

// The map first: its panel's handlers may still reach the state through the map.
WVHMapState::~WVHMapState() {
    m_Map.reset();
    m_MapUI.reset();
}

// The factory is asked again on each call while it yields nothing. A new map is stored before it
// is registered as the current one, and later calls return the same object.
WVHMap* WVHMapState::GetMap() {
    if (!m_Map) {
        m_Map = WVHConfig::Instance().CreateMap();
        WVHWorldMap::SetCurrent(m_Map.get());
    }
    return m_Map.get();
}

// Runs once, from Init or OnEnter, whichever comes first, since both test m_NeedsInit and the last
// line clears it. A map that GetMap made earlier is kept.
void WVHMapState::SetUp() {
    if (!m_Map) {
        GetMap();
        if (m_Map) m_Map->ResetZoom();
    }
    AddPanelFile(kPanelFile);
    m_MapUI = WVHConfig::Instance().CreateMapUI();
    m_NeedsInit = false;
}

void WVHMapState::Init() {
    gameflow::UIState::Init();
    if (m_NeedsInit) SetUp();
}

bool WVHMapState::OnEnter() {
    background::SetScaleScenePositions(true);
    background::SetScaleSceneTileSize(true);
    if (m_NeedsInit) SetUp();
    const bool entered = gameflow::UIState::OnEnter();
    if (m_Map) {
        m_Map->Refresh();
        // The counter is still 0 on the first entry because it is raised only at the end of this
        // method; raising it earlier would lose the first-entry case.
        m_Map->MoveToCurrentStage(m_EnterCount == 0);
    }
    if (m_MapUI) {
        // On the first entry no tabs exist yet, so this changes nothing and Show builds them in
        // their right state; on later entries this call updates them.
        m_MapUI->RefreshTabs();
        m_MapUI->Show();
    }
    ++m_EnterCount;
    return entered;
}

bool WVHMapState::OnExit() {
    if (m_MapUI) m_MapUI->Hide();
    return gameflow::UIState::OnExit();
}

bool WVHMapState::Tick(float dt) {
    if (m_Map) m_Map->Tick(dt);
    // The sound manager is ticked once a frame by the application itself.
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) {
        if (gameflow::Achievements* achievements = app->GetAchievements()) achievements->Tick(dt);
    }
    return gameflow::UIState::Tick(dt);
}

// The result is that of Tick, which also runs the base state's own Tick; the base transition's
// result is dropped.
bool WVHMapState::TickTransition(float dt) {
    gameflow::UIState::TickTransition(dt);
    return Tick(dt);
}

bool WVHMapState::RenderBelowUI() {
    if (m_Map) m_Map->Render(m_Map->GetScrollOffset(), m_Map->GetZoom());
    return true;
}

void WVHMapState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    if (m_Map) m_Map->OnMouseDown(button, position);
}

void WVHMapState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (m_Map) m_Map->OnMouseUp(button, pointer.position);
}

void WVHMapState::OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (m_Map) m_Map->OnMouseHeld(button, pointer.position);
}

void WVHMapState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer) {
    if (m_Map) m_Map->OnMouseWheel(sign, pointer.position);
}

void WVHMapState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_Map) m_Map->OnMouseMove(previous, position);
}

void WVHMapState::OnDrag(const math::Vec2&, const input::MousePointer&) {
    if (m_Map) m_Map->OnDrag();
}

void WVHMapState::OnDrop(const math::Vec2&, const input::MousePointer&) {
    if (m_Map) m_Map->OnDrop();
}

void WVHMapState::OnMouseLeave(const input::MousePointer&) {
    if (m_Map) m_Map->OnMouseLeave(0);
}

void WVHMapState::OnKeyDown(const input::KeyState& key) {
    gameflow::UIState::OnKeyDown(key);
    if (m_Map) m_Map->OnKeyDown(key.key);
}

void WVHMapState::OnKeyHeld(const input::KeyState& key) {
    gameflow::UIState::OnKeyHeld(key);
    if (m_Map) m_Map->OnKeyHeld(key.key);
}

}  // namespace wvh
