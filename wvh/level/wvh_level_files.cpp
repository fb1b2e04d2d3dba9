#include "wvh/level/wvh_level.h"

#include "wvh/objects/wvh_obj.h"

#include "wvh/level/tiles/wvh_wp.h"

// Placeholder bodies; the level files are being written.

namespace wvh {

bool WVHLevel::ResizeGrid(int32_t, int32_t) { return false; }
bool WVHLevel::Save(const std::string&) { return false; }
bool WVHLevel::Load(const std::string&) { return false; }
bool WVHLevel::Load(const std::string&, const std::string&, bool, bool) { return false; }
bool WVHLevel::SaveWaypoints(const std::string&) { return false; }
bool WVHLevel::LoadWaypoints(const std::string&) { return false; }

void WVHLevel::ClearWaypoints() {
    for (WVHWPList* lists : {m_Waypoints, m_ParkedWaypoints}) {
        for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
            for (WVHWPBase* waypoint : lists[kind]) delete waypoint;
            lists[kind].clear();
        }
    }
}

bool WVHLevel::SavePropDiff(const std::string&) { return false; }
bool WVHLevel::LoadPropDiff(const std::string&) { return false; }
bool WVHLevel::SetStageTemporary(const std::string&, const std::string&) { return false; }
bool WVHLevel::RestoreScene() { return true; }

}  // namespace wvh
