#include "wvh/level/tiles/wvh_wp.h"

// Placeholder bodies; the waypoints are being written.

namespace wvh {

WVHWP::WVHWP(WVHLevelBase* level) : WVHWPBase(0, 0, 0, kBasic), m_level(level) {}
WVHWP::~WVHWP() = default;
bool WVHWP::Save(script::WriteLua&) { return true; }
bool WVHWP::Load(script::ReadLua&) { return true; }
bool WVHWP::SetType(const std::string& type, int32_t index) {
    m_type = type;
    m_number = index;
    return true;
}
WVHTileBase* WVHWP::SetTile(int32_t, int32_t) { return nullptr; }
bool WVHWP::Contains(const math::Vec2&) const { return false; }
void WVHWP::DrawDebug(const math::Vec2&, float) {}
void WVHWP::AddToQueue(WVHActor*) {}
void WVHWP::RemoveFromQueue(WVHActor*) {}
void WVHWP::GetQueuePosition(WVHActor*, int32_t& tileX, int32_t& tileY) const {
    tileX = m_tileX;
    tileY = m_tileY;
}
bool WVHWP::IsFirstInQueue(const WVHActor*) const { return false; }

}  // namespace wvh
