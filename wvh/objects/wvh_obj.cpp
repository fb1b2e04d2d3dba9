/*
 * Places scene objects on the tile grid and picks, saves and debug-draws them. Loading, copying
 * and offset changes go through SetTilePosition, which derives the position from tile and offsets
 * and needs a level that has the tile. Tick turns the tile row into the sort depth, so a row
 * change reaches the depth only at the next Tick. HitTest and DrawDebug share a hit rectangle kept
 * relative to the position, so it moves with the object.
 */
#include "wvh/objects/wvh_obj.h"

#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/shaders/shader.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace wvh {

namespace {

// The kind names' hashes, taken once.
int32_t KindHash(const char* kind) { return names::HashedNameKey(kind); }

}  // namespace

WVHObj::WVHObj(WVHLevelBase* level) : m_Level(level), m_Anchor(std::make_shared<WVHObj*>(this)) {
    m_HitMin = {-0.1f * TileWidth(), -3.0f * TileHeight()};
    m_HitMax = {1.2f * TileWidth(), 1.1f * TileHeight()};
}

// References share this pointer cell, not the object, so one write of null reaches them all while
// the cell lives on.
WVHObj::~WVHObj() { *m_Anchor = nullptr; }

float WVHObj::TileWidth() const { return m_Level ? m_Level->GetTileWidth() : 0.0f; }
float WVHObj::TileHeight() const { return m_Level ? m_Level->GetTileHeight() : 0.0f; }

// The copy keeps the argument apart from m_DataName, which Init overwrites.
bool WVHObj::Reinit() { return Init(std::string(m_DataName)); }

// Row 4 with bias 0.5 and tile height 0.05 gives 4.5 x 0.05 = 0.225.
void WVHObj::Tick(float) { m_SortDepth = (static_cast<float>(m_TileY) + m_DepthBias) * TileHeight(); }

bool WVHObj::Init(const std::string& dataName) {
    m_Visible = true;
    m_DataName = dataName;
    m_Hidden = false;
    return true;
}

bool WVHObj::Write(script::WriteLua& writer) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    writer.WriteString("Type", m_TypeName.name);
    writer.WriteString("Data", m_DataName);
    writer.WriteInt("x", m_TileX);
    writer.WriteInt("y", m_TileY);
    // Back to design units: Read scaled them to this logical size.
    writer.WriteFloat("YOffset", m_YOffset * screen.height / kDesignHeight);
    writer.WriteFloat("XOffset", m_XOffset * screen.width / kDesignWidth);
    return true;
}

bool WVHObj::Read(script::ReadLua& reader) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    int32_t x = 0;
    int32_t y = 0;
    reader.ReadInt("x", x, 0);
    reader.ReadInt("y", y, 0);
    reader.ReadFloat("YOffset", m_YOffset, 0.0f);
    reader.ReadFloat("XOffset", m_XOffset, 0.0f);
    // At screen height 1536 a saved 0.1 becomes 0.1 x 768 / 1536 = 0.05, and Write turns 0.05 back
    // into 0.1.
    m_YOffset = m_YOffset * kDesignHeight / screen.height;
    m_XOffset = m_XOffset * kDesignWidth / screen.width;
    // Comes after the offsets because it subtracts them; when the level lacks the tile, the old
    // tile and position stay.
    SetTilePosition(x, y);
    return true;
}

// The direct writes hand over tile and offsets even when the other object's level has no such
// tile; only its position then stays unchanged.
void WVHObj::CopyPlacementTo(WVHObj& other) const {
    other.m_TileX = m_TileX;
    other.m_TileY = m_TileY;
    other.m_YOffset = m_YOffset;
    other.m_XOffset = m_XOffset;
    other.SetTilePosition(m_TileX, m_TileY);
}

bool WVHObj::HitTest(const math::Vec2& point) {
    const math::Vec2 min = m_Position + m_HitMin;
    const math::Vec2 max = m_Position + m_HitMax;
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void WVHObj::DrawDebug(const math::Vec2& offset, float scale) {
    dd::Manager& shapes = dd::Manager::Instance();
    const math::Vec2 cell = GetGridPoint(m_TileX, m_TileY);
    const math::Vec2 cellEnd = cell + math::Vec2(TileWidth(), TileHeight());
    shapes.AddBox2D((cell - offset) * scale, (cellEnd - offset) * scale, 0x800000FFu, true);
    shapes.AddBox2D((m_Position + m_HitMin - offset) * scale, (m_Position + m_HitMax - offset) * scale, 0xC0FFFFFFu,
                    false);
    const float across = m_HitMax.x * 0.5f;
    const math::Vec2 from(cell.x + across, cell.y);
    const math::Vec2 to(m_Position.x + across, m_Position.y + m_HitMin.y);
    shapes.AddLine2D((from - offset) * scale, (to - offset) * scale, 0xFF0000FFu);
}

bool WVHObj::SetTilePosition(int32_t x, int32_t y) {
    if (!m_Level || !m_Level->GetTile(x, y)) return false;
    m_TileX = x;
    m_TileY = y;
    m_Position = GetGridPoint(x, y) - math::Vec2(m_XOffset, m_YOffset);
    return true;
}

// Only the start tile is checked and stored, so the sort depth keeps to the start row. With tile
// width 0.04, x 2, x2 3 and t 0.25 the point lies 0.08 + 0.04 x 0.25 = 0.09 right of the origin,
// before the offset. t is not clamped.
void WVHObj::SetTilePositionBetween(int32_t x, int32_t y, int32_t x2, int32_t y2, float t) {
    if (!m_Level || !m_Level->GetTile(x, y)) return;
    m_TileX = x;
    m_TileY = y;
    const math::Vec2 a = GetGridPoint(x, y);
    const math::Vec2 b = GetGridPoint(x2, y2);
    m_Position = a + (b - a) * t - math::Vec2(m_XOffset, m_YOffset);
}

void WVHObj::SetYOffset(float value) {
    m_YOffset = value;
    SetTilePosition(m_TileX, m_TileY);
}

void WVHObj::SetXOffset(float value) {
    m_XOffset = value;
    SetTilePosition(m_TileX, m_TileY);
}

math::Vec2 WVHObj::GetGridPoint(int32_t x, int32_t y) const {
    const math::Vec2 origin = m_Level ? m_Level->GetGridOrigin() : math::Vec2(0.0f, 0.0f);
    return origin + math::Vec2(static_cast<float>(x) * TileWidth(), static_cast<float>(y) * TileHeight());
}

bool WVHObj::IsActor() const {
    static const int32_t hash = KindHash("ACTOR");
    return m_TypeName.hash == hash;
}

bool WVHObj::IsProp() const {
    static const int32_t hash = KindHash("PROP");
    return m_TypeName.hash == hash;
}

bool WVHObj::IsDeco() const {
    static const int32_t hash = KindHash("DECO");
    return m_TypeName.hash == hash;
}

// A customer of priority 1 comes before a prop of priority 5, but after a prop of priority
// kPickOverride: that value skips the customer rule, and 2798 beats 1. Equal priorities without a
// customer answer false both ways.
bool WVHObj::ComparePickOrder(const WVHObj* a, const WVHObj* b) {
    const float pa = a->m_ClickPriority;
    const float pb = b->m_ClickPriority;
    if (pa != kPickOverride && pb != kPickOverride) {
        const bool aCustomer = a->IsActor() && a->IsCustomer();
        const bool bCustomer = b->IsActor() && b->IsCustomer();
        if (aCustomer && !b->IsActor()) return true;
        if (bCustomer && !a->IsActor()) return false;
    }
    return pb < pa;
}

void WVHObj::SetShader(std::unique_ptr<graphics::Shader> shader) { m_Shader = std::move(shader); }

// Horizontal movement wins: (-0.1, -5) gives "leftface", and no movement gives "frontface".
const char* GetFacingName(float dx, float dy) {
    if (dx < 0.0f) return "leftface";
    if (dx > 0.0f) return "rightface";
    if (dy < 0.0f) return "backface";
    return "frontface";
}

}  // namespace wvh
