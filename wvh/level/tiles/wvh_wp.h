#pragma once
// wvh::WVHWP: a waypoint of the level: a tile, its list's name as its type and its place in
// that list as its index. Queue spots keep the queue of actors waiting at them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"

namespace wvh {
class WVHTileBase;
}

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace wvh {

class WVHLevelBase;

class WVHWP : public WVHWPBase {
public:
    explicit WVHWP(WVHLevelBase* level);
    ~WVHWP() override;

    // Draws nothing; the debug overlay is DrawDebug.
    virtual void Render(const math::Vec2& camera, float zoom) {}
    virtual void DrawDebug(const math::Vec2& camera, float zoom);
    // The list's name ("basic", "queue_spot", "exits", "cutscene", case ignored) and the
    // place in it; the name also decides the kind number (any other name: basic).
    virtual bool SetType(const std::string& type, int32_t index);
    // Writes Type, x and y into the writer's open table.
    virtual bool Save(script::WriteLua& writer);
    // Reads Type, x and y (0 when missing) from the reader's current table.
    virtual bool Load(script::ReadLua& reader);

    const std::string& GetType() const { return m_Type.name; }
    int32_t GetIndex() const { return m_Number; }
    // Moves to the level's tile there; none, and no move, outside the grid.
    WVHTileBase* SetTile(int32_t column, int32_t row);
    // The level point lies on the waypoint's tile, edges included.
    bool Contains(const math::Vec2& point) const;

    // The queue operations act on a waypoint of Type "queue_spot" only; GetQueuePosition
    // follows the QueueDir of the level's stage ("up" when the stages table lacks it).
    void AddToQueue(WVHActor* actor) override;
    void RemoveFromQueue(WVHActor* actor) override;
    void GetQueuePosition(WVHActor* actor, int32_t& tileX, int32_t& tileY) const override;
    bool IsFirstInQueue(const WVHActor* actor) const override;
    int32_t GetQueueLength() const override { return static_cast<int32_t>(m_Queue.size()); }

private:
    // Type and the kind number that goes with it.
    void ApplyType(const std::string& type);
    bool IsQueueSpot() const;

    WVHLevelBase* m_Level;
    names::HashedName m_Type;
    std::vector<WVHActor*> m_Queue;
};

}  // namespace wvh
