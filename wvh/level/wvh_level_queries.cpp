#include "wvh/level/wvh_level.h"

#include "wvh/objects/wvh_obj.h"

#include "wvh/level/tiles/wvh_tile.h"

// Placeholder bodies; the look-ups are being written.

namespace wvh {

WVHActor* WVHLevel::FindActor(const HashedName&, bool) { return nullptr; }
WVHActor* WVHLevel::FindActorInGroup(const HashedName&) { return nullptr; }
WVHObj* WVHLevel::OnObjectRemoved(WVHObj* object) { return object; }
WVHObj* WVHLevel::FindObjectByName(const std::string&) { return nullptr; }
void WVHLevel::FindObjectsByName(const std::string&, std::vector<WVHObj*>&) {}
void WVHLevel::FindPropsByName(const HashedName&, std::vector<WVHProp*>&, bool) {}
void WVHLevel::FindPropsByLogic(const HashedName&, std::vector<WVHProp*>&) {}
void WVHLevel::FindPropsGrantingItem(const HashedName&, std::vector<WVHProp*>&) {}
void WVHLevel::FindPropsWithState(const HashedName&, std::vector<WVHProp*>&) {}
void WVHLevel::GetPropsInSlot(int32_t, std::vector<WVHProp*>&) {}
void WVHLevel::FindDecosByName(const HashedName&, std::vector<WVHDeco*>&) {}
void WVHLevel::GetCutsceneHiddenProps(std::vector<WVHProp*>&) {}
void WVHLevel::GetPropsAtTile(int32_t, int32_t, std::vector<WVHProp*>&) {}
WVHTileBase* WVHLevel::GetTile(int32_t x, int32_t y) { return GetLevelTile(x, y); }
WVHTile* WVHLevel::GetLevelTile(int32_t x, int32_t y) {
    if (!m_Tiles || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
    return &m_Tiles[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_Width)];
}
math::Vec2 WVHLevel::GetTileOrigin(int32_t, int32_t) const { return m_gridOrigin; }
void WVHLevel::WorldToTile(const math::Vec2&, int32_t& x, int32_t& y) const { x = y = -1; }
math::Vec2 WVHLevel::ScreenToWorld(const math::Vec2& point) const { return point; }
WVHWPList& WVHLevel::GetWaypoints(const HashedName&) { return m_Waypoints[WVHWPBase::kBasic]; }
std::string WVHLevel::GetWaypointKindName(int32_t) { return "basic"; }
WVHWPBase* WVHLevel::FindQueueSpot(const HashedName&, bool) { return nullptr; }
void WVHLevel::GetRandomSpawnTile(int32_t& x, int32_t& y) { x = y = 0; }
bool WVHLevel::EvaluateBinaryCondition(const KeyedName&) { return false; }
bool WVHLevel::EvaluateVariable(const std::string&, const std::string&, const std::string&) { return false; }
bool WVHLevel::CompareInteger(int32_t, int32_t, const std::string&) { return false; }
void WVHLevel::SetFlag(const HashedName&, bool) {}
bool WVHLevel::HasFlag(const HashedName&) const { return false; }
void WVHLevel::SaveFlags() {}
void WVHLevel::LoadFlags() {}
void WVHLevel::JoinSync(const HashedName&, int32_t) {}
bool WVHLevel::CheckSync(const HashedName&) { return true; }

}  // namespace wvh
