#include "wvh/level/wvh_level.h"

#include "wvh/objects/wvh_obj.h"

#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/path/wvh_graph.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"

// Placeholder bodies; the level's life cycle is being written.

namespace wvh {

WVHLevel::WVHLevel() { SetCurrent(this); }

WVHLevel::~WVHLevel() {
    ClearWaypoints();
    delete m_Graph;
    for (WVHLevelMode* mode : m_ModeQueue) delete mode;
}

WVHLevel* WVHLevel::GetCurrentLevel() { return dynamic_cast<WVHLevel*>(GetCurrent()); }

bool WVHLevel::Clear() { return true; }
bool WVHLevel::SetStage(const std::string&) { return false; }
bool WVHLevel::DoRestartLevel() { return false; }
void WVHLevel::StartLevel(bool) {}
void WVHLevel::PrepareLevel() {}
void WVHLevel::Tick(float) {}
void WVHLevel::Render(const math::Vec2&, float) {}
void WVHLevel::RenderDebug(const math::Vec2&, float) {}
void WVHLevel::RenderOverlay(const math::Vec2&, float) {}
void WVHLevel::SetCamera(const math::Vec2& position, float zoom) {
    m_CameraPos = position;
    m_zoom = zoom;
}
void WVHLevel::Pause() {}
void WVHLevel::Resume() {}
void WVHLevel::OnAppPause() {}
void WVHLevel::OnAppResume() {}
bool WVHLevel::CanOpenPauseMenu() { return false; }
bool WVHLevel::IsCutscenePlaying() const { return false; }
bool WVHLevel::IsEditing() const { return false; }
bool WVHLevel::IsGoalReached() const { return false; }
void WVHLevel::StopSpawning() {}
void WVHLevel::AddScore(int32_t, bool) {}
int32_t WVHLevel::GetStarThreshold(uint32_t) { return 0; }
void WVHLevel::AdvanceEvent() {}
void WVHLevel::BuildModeQueue() {}
void WVHLevel::AdvanceMode() {}
void WVHLevel::OnModeQueueFinished() {}
void WVHLevel::OnHowToPlay() {}
bool WVHLevel::IsInPlayMode() const { return false; }
WVHGraphBase* WVHLevel::GetGraph() const { return m_Graph; }

}  // namespace wvh
