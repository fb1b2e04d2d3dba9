#pragma once
// wvh::WVHWPBase: a waypoint of the level: a tile with a number and a kind, as the
// scene objects see it; the level's side derives wvh::WVHWP from it. Queue-spot waypoints
// also keep the queue of actors waiting at them; the other kinds ignore queue requests.

#include <cstdint>
#include <memory>
#include <vector>

namespace wvh {

class WVHActor;

class WVHWPBase {
public:
    // The kind numbers of the level's four waypoint lists.
    enum Kind : int32_t { kBasic = 0, kQueueSpot = 1, kExits = 2, kCutscene = 3 };
    static constexpr int32_t kKindCount = 4;

    virtual ~WVHWPBase() = default;

    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t GetNumber() const { return m_Number; }
    int32_t GetKind() const { return m_Kind; }

    // A queue spot appends a joining actor once and removes a leaving one.
    virtual void AddToQueue(WVHActor* actor) = 0;
    virtual void RemoveFromQueue(WVHActor* actor) = 0;
    // A queue spot: the actor's place in its queue as a tile (4 tiles apart along the stage's
    // queue direction, shifted sideways by 0, -2 or +2 tiles by the place modulo 3). Other
    // kinds: the waypoint's own tile.
    virtual void GetQueuePosition(WVHActor* actor, int32_t& tileX, int32_t& tileY) const = 0;
    // A queue spot whose first queued actor is the actor.
    virtual bool IsFirstInQueue(const WVHActor* actor) const = 0;
    // The number of actors in the queue (0 for the other kinds).
    virtual int32_t GetQueueLength() const = 0;

protected:
    WVHWPBase(int32_t tileX, int32_t tileY, int32_t number, int32_t kind)
        : m_TileX(tileX), m_TileY(tileY), m_Number(number), m_Kind(kind) {}

    int32_t m_TileX;
    int32_t m_TileY;
    int32_t m_Number;
    int32_t m_Kind;
};

// A level's waypoints of one kind, in number order as loaded; the list owns them.
using WVHWPList = std::vector<std::unique_ptr<WVHWPBase>>;

}  // namespace wvh
