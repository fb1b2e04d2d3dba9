#pragma once
// wvh::WVHGraph and wvh::WVHTilePath: path finding over the level's tiles as the walking
// actions use it. The graph keeps a pool of paths: NewPath hands one out, ReleasePath takes
// it back and destroys it, ReplanAll solves every handed-out path again.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHTile;

class WVHTilePath {
public:
    virtual ~WVHTilePath() = default;

    // Finds a path over the tiles from one tile to another; false when there is none.
    virtual bool Solve(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) = 0;
    // The tile at the current index; null past the end.
    virtual WVHTile* GetCurrentTile() = 0;
    // The column and row of the tile at the current index; false past the end.
    virtual bool GetCurrentTilePosition(int32_t& x, int32_t& y) const = 0;
    // Moves to the next tile, lowering the occupancy of the tile left and raising that of
    // the tile entered.
    virtual void Advance() = 0;
    // Draws the path (the "DRAW_PATHS" debug switch).
    virtual void Draw(const math::Vec2& offset, float scale) = 0;
};

class WVHGraph {
public:
    virtual ~WVHGraph() = default;

    // A new path, owned by the pool until ReleasePath.
    virtual WVHTilePath* NewPath() = 0;
    // Takes the path back and destroys it; null and unknown paths are ignored.
    virtual void ReleasePath(WVHTilePath* path) = 0;
    // Resets the solver's cache and solves every handed-out path again from its current
    // tile to its goal.
    virtual void ReplanAll() = 0;
};

}  // namespace wvh
