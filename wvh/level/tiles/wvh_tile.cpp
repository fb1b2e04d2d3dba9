#include "wvh/level/tiles/wvh_tile.h"

// Placeholder bodies; the tile kinds and logics are being written.

namespace wvh {

class WVHTileLogic {
public:
    virtual ~WVHTileLogic() = default;
};

WVHTile::WVHTile() = default;
WVHTile::~WVHTile() = default;

void WVHTile::Init(WVHLevelBase* level, int32_t column, int32_t row, const std::string& type) {
    m_level = level;
    m_column = column;
    m_row = row;
    SetType(type);
}

void WVHTile::SetType(const std::string& type) {
    m_type = type;
    m_walkCost = 1.0f;
}

void WVHTile::Reload() {}
void WVHTile::CreateLogic() {}
void WVHTile::DrawDebug(const math::Vec2&, float) {}
void WVHTile::OnActorEnter(WVHActor*) {}

}  // namespace wvh
