/*
 * Keeps a waypoint's type, tile and queue, and turns a place in that queue into a tile to stand
 * on. SetType and Load both settle the kind number through ApplyType. Adding, removing and placing
 * actors test the type on each call, so it must be set before anyone can queue. The waypoint
 * stores grid coordinates only; Contains and DrawDebug work out level or screen positions from the
 * level when called.
 */
#include "wvh/level/tiles/wvh_wp.h"

#include <algorithm>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"

namespace wvh {

namespace {

constexpr uint32_t kDebugColour = 0xFFFFFFFF;
// Queued actors stand this many tiles apart along the queue.
constexpr int32_t kQueueSpacing = 4;
// ... and step this many tiles aside: 0, -2, +2 in turn.
constexpr int32_t kSideSteps[3] = {0, -2, 2};

// The names of the four lists, in the order of their kind numbers.
const names::HashedName& KindName(int32_t kind) {
    static const names::HashedName names[WVHWPBase::kKindCount] = {"basic", "queue_spot", "exits", "cutscene"};
    return names[kind];
}

// The QueueDir of the level's stage; "up" when the stages table has no entry for it.
names::HashedName GetQueueDirection(const WVHLevelBase* level) {
    // Looked up on each call, so the queue follows the stage the level names at that moment; a
    // null level also gives "up".
    const WVHStagesInfo* stage = level ? WVHStagesData::Instance().FindByName(level->GetStageName()) : nullptr;
    return stage ? stage->queueDir : names::HashedName("up");
}

}  // namespace

WVHWP::WVHWP(WVHLevelBase* level) : WVHWPBase(0, 0, 0, kBasic), m_Level(level) {}
WVHWP::~WVHWP() = default;

// The index is not written, and Load leaves it as it was; SetType is what assigns it.
bool WVHWP::Save(script::WriteLua& writer) {
    writer.WriteString("Type", m_Type.name);
    writer.WriteInt("x", m_TileX);
    writer.WriteInt("y", m_TileY);
    return true;
}

bool WVHWP::Load(script::ReadLua& reader) {
    std::string type;
    reader.ReadString("Type", type, "");
    ApplyType(type);
    reader.ReadInt("x", m_TileX, 0);
    reader.ReadInt("y", m_TileY, 0);
    return true;
}

bool WVHWP::SetType(const std::string& type, int32_t index) {
    ApplyType(type);
    m_Number = index;
    return true;
}

void WVHWP::ApplyType(const std::string& type) {
    m_Type = type;
    // Reset first, so an unknown name ends as basic and no kind from an earlier type survives.
    // m_Type still keeps the unknown name, and Save writes it back.
    m_Kind = kBasic;
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (m_Type == KindName(kind)) m_Kind = kind;
    }
}

bool WVHWP::IsQueueSpot() const { return m_Type == KindName(kQueueSpot); }

WVHTileBase* WVHWP::SetTile(int32_t column, int32_t row) {
    WVHTileBase* tile = m_Level ? m_Level->GetTile(column, row) : nullptr;
    // Checked before anything is stored, so a failed move keeps the old coordinates.
    if (!tile) return nullptr;
    m_TileX = column;
    m_TileY = row;
    return tile;
}

bool WVHWP::Contains(const math::Vec2& point) const {
    if (!m_Level) return false;
    const float width = m_Level->GetTileWidth();
    const float height = m_Level->GetTileHeight();
    const float left = m_Level->GetGridOrigin().x + width * static_cast<float>(m_TileX);
    const float top = m_Level->GetGridOrigin().y + height * static_cast<float>(m_TileY);
    // Both ends count: with tiles 64 wide and origin 0, x = 64 lies in column 0 and also in column
    // 1.
    return left <= point.x && point.x <= left + width && top <= point.y && point.y <= top + height;
}

void WVHWP::DrawDebug(const math::Vec2& camera, float zoom) {
    if (!m_Level) return;
    const TileScreenRect rect = GetTileScreenRect(*m_Level, m_TileX, m_TileY, camera, zoom);
    dd::Manager::Instance().AddBox2D(rect.corner, rect.corner + rect.size, kDebugColour, false);
    fonts::FontManager::Instance().PrintfCentered(rect.corner + rect.size * 0.5f, "%s[%i]", m_Type.name.c_str(), m_Number);
}

void WVHWP::AddToQueue(WVHActor* actor) {
    if (!IsQueueSpot()) return;
    // An actor already queued keeps its place instead of being listed twice.
    if (std::find(m_Queue.begin(), m_Queue.end(), actor) == m_Queue.end()) m_Queue.push_back(actor);
}

void WVHWP::RemoveFromQueue(WVHActor* actor) {
    if (!IsQueueSpot()) return;
    // Everyone behind moves up one place, so their next GetQueuePosition differs both along the
    // queue and to the side.
    m_Queue.erase(std::remove(m_Queue.begin(), m_Queue.end(), actor), m_Queue.end());
}

bool WVHWP::IsFirstInQueue(const WVHActor* actor) const {
    return IsQueueSpot() && !m_Queue.empty() && m_Queue.front() == actor;
}

void WVHWP::GetQueuePosition(WVHActor* actor, int32_t& tileX, int32_t& tileY) const {
    // Set first, so other waypoint types and actors not in the queue get the waypoint's own tile.
    tileX = m_TileX;
    tileY = m_TileY;
    if (!IsQueueSpot()) return;
    const auto found = std::find(m_Queue.begin(), m_Queue.end(), actor);
    if (found == m_Queue.end()) return;
    // The third actor (place 2) at waypoint (10, 20) stands 8 along and 2 aside: "up" gives (12,
    // 12), "right" gives (18, 22).
    const int32_t place = static_cast<int32_t>(found - m_Queue.begin());
    const int32_t along = place * kQueueSpacing;
    const int32_t aside = kSideSteps[place % 3];
    const names::HashedName direction = GetQueueDirection(m_Level);
    if (direction == names::HashedName("up") || direction == names::HashedName("down")) {
        tileY = m_TileY + (direction == names::HashedName("up") ? -along : along);
        tileX = m_TileX + aside;
    } else {
        // Any direction other than up, down or left runs to the right.
        tileX = m_TileX + (direction == names::HashedName("left") ? -along : along);
        tileY = m_TileY + aside;
    }
}

}  // namespace wvh
