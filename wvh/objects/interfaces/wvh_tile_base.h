#pragma once
// wvh::WVHTileBase: one cell of the level's tile grid as the scene objects see it; the
// level's side derives wvh::WVHTile from it. Walkable
// while its walk cost is above 0.

#include <cstdint>

namespace wvh {

class WVHActor;

class WVHTileBase {
public:
    WVHTileBase() = default;
    WVHTileBase(int32_t column, int32_t row) : m_Column(column), m_Row(row) {}
    virtual ~WVHTileBase() = default;

    // Hands an actor that stepped onto the tile to the tile's logic; the base has none.
    virtual void OnActorEnter(WVHActor* actor) {}

    bool IsWalkable() const { return m_WalkCost > 0.0f; }
    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }

    float m_WalkCost = 1.0f;
    bool m_Blocked = false;

protected:
    int32_t m_Column = 0;
    int32_t m_Row = 0;
};

}  // namespace wvh
