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

WVHObj::WVHObj(WVHLevelBase* level) : m_level(level), m_anchor(std::make_shared<WVHObj*>(this)) {
    m_hitMin = {-0.1f * TileWidth(), -3.0f * TileHeight()};
    m_hitMax = {1.2f * TileWidth(), 1.1f * TileHeight()};
}

WVHObj::~WVHObj() { *m_anchor = nullptr; }

float WVHObj::TileWidth() const { return m_level ? m_level->GetTileWidth() : 0.0f; }
float WVHObj::TileHeight() const { return m_level ? m_level->GetTileHeight() : 0.0f; }

bool WVHObj::Reinit() { return Init(std::string(m_dataName)); }

void WVHObj::Tick(float) { m_sortDepth = (static_cast<float>(m_tileY) + m_depthBias) * TileHeight(); }

bool WVHObj::Init(const std::string& dataName) {
    m_visible = true;
    m_dataName = dataName;
    m_hidden = false;
    return true;
}

bool WVHObj::Write(script::WriteLua& writer) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    writer.WriteString("Type", m_typeName.name);
    writer.WriteString("Data", m_dataName);
    writer.WriteInt("x", m_tileX);
    writer.WriteInt("y", m_tileY);
    // Back to design units: Read scaled them to this logical size.
    writer.WriteFloat("YOffset", m_yOffset * screen.height / kDesignHeight);
    writer.WriteFloat("XOffset", m_xOffset * screen.width / kDesignWidth);
    return true;
}

bool WVHObj::Read(script::ReadLua& reader) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    int32_t x = 0;
    int32_t y = 0;
    reader.ReadInt("x", x, 0);
    reader.ReadInt("y", y, 0);
    reader.ReadFloat("YOffset", m_yOffset, 0.0f);
    reader.ReadFloat("XOffset", m_xOffset, 0.0f);
    m_yOffset = m_yOffset * kDesignHeight / screen.height;
    m_xOffset = m_xOffset * kDesignWidth / screen.width;
    SetTilePosition(x, y);
    return true;
}

void WVHObj::CopyPlacementTo(WVHObj& other) const {
    other.m_tileX = m_tileX;
    other.m_tileY = m_tileY;
    other.m_yOffset = m_yOffset;
    other.m_xOffset = m_xOffset;
    other.SetTilePosition(m_tileX, m_tileY);
}

bool WVHObj::HitTest(const math::Vec2& point) {
    const math::Vec2 min = m_position + m_hitMin;
    const math::Vec2 max = m_position + m_hitMax;
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void WVHObj::DrawDebug(const math::Vec2& offset, float scale) {
    dd::Manager& shapes = dd::Manager::Instance();
    const math::Vec2 cell = GetGridPoint(m_tileX, m_tileY);
    const math::Vec2 cellEnd = cell + math::Vec2(TileWidth(), TileHeight());
    shapes.AddBox2D((cell - offset) * scale, (cellEnd - offset) * scale, 0x800000FFu, true);
    shapes.AddBox2D((m_position + m_hitMin - offset) * scale, (m_position + m_hitMax - offset) * scale, 0xC0FFFFFFu,
                    false);
    const float across = m_hitMax.x * 0.5f;
    const math::Vec2 from(cell.x + across, cell.y);
    const math::Vec2 to(m_position.x + across, m_position.y + m_hitMin.y);
    shapes.AddLine2D((from - offset) * scale, (to - offset) * scale, 0xFF0000FFu);
}

bool WVHObj::SetTilePosition(int32_t x, int32_t y) {
    if (!m_level || !m_level->GetTile(x, y)) return false;
    m_tileX = x;
    m_tileY = y;
    m_position = GetGridPoint(x, y) - math::Vec2(m_xOffset, m_yOffset);
    return true;
}

void WVHObj::SetTilePositionBetween(int32_t x, int32_t y, int32_t x2, int32_t y2, float t) {
    if (!m_level || !m_level->GetTile(x, y)) return;
    m_tileX = x;
    m_tileY = y;
    const math::Vec2 a = GetGridPoint(x, y);
    const math::Vec2 b = GetGridPoint(x2, y2);
    m_position = a + (b - a) * t - math::Vec2(m_xOffset, m_yOffset);
}

void WVHObj::SetYOffset(float value) {
    m_yOffset = value;
    SetTilePosition(m_tileX, m_tileY);
}

void WVHObj::SetXOffset(float value) {
    m_xOffset = value;
    SetTilePosition(m_tileX, m_tileY);
}

math::Vec2 WVHObj::GetGridPoint(int32_t x, int32_t y) const {
    const math::Vec2 origin = m_level ? m_level->GetGridOrigin() : math::Vec2(0.0f, 0.0f);
    return origin + math::Vec2(static_cast<float>(x) * TileWidth(), static_cast<float>(y) * TileHeight());
}

bool WVHObj::IsActor() const {
    static const int32_t hash = KindHash("ACTOR");
    return m_typeName.hash == hash;
}

bool WVHObj::IsProp() const {
    static const int32_t hash = KindHash("PROP");
    return m_typeName.hash == hash;
}

bool WVHObj::IsDeco() const {
    static const int32_t hash = KindHash("DECO");
    return m_typeName.hash == hash;
}

bool WVHObj::ComparePickOrder(const WVHObj* a, const WVHObj* b) {
    const float pa = a->m_clickPriority;
    const float pb = b->m_clickPriority;
    if (pa != kPickOverride && pb != kPickOverride) {
        const bool aCustomer = a->IsActor() && a->IsCustomer();
        const bool bCustomer = b->IsActor() && b->IsCustomer();
        if (aCustomer && !b->IsActor()) return true;
        if (bCustomer && !a->IsActor()) return false;
    }
    return pb < pa;
}

void WVHObj::SetShader(std::unique_ptr<graphics::Shader> shader) { m_shader = std::move(shader); }

const char* GetFacingName(float dx, float dy) {
    if (dx < 0.0f) return "leftface";
    if (dx > 0.0f) return "rightface";
    if (dy < 0.0f) return "backface";
    return "frontface";
}

}  // namespace wvh
