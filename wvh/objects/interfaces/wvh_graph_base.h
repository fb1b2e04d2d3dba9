#pragma once
// wvh::WVHGraphBase and wvh::WVHTilePathBase: path finding over the level's tiles as the walking
// actions use it; the level's side derives wvh::WVHGraph and wvh::WVHTilePath from them. The graph keeps a pool of paths: CreatePath hands one out, DestroyPath
// takes it back and destroys it, ResolveAllPaths solves every handed-out path again.
//
// A walk: ResolveAllPaths, CreatePath, SolveXY from the actor's tile to the target, Advance
// (to the tile after the start), then per step GetCurrentTile (none: the walk is over) and
// Advance; at the end DestroyPath.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHTileBase;

class WVHTilePathBase {
public:
    virtual ~WVHTilePathBase() = default;

    // Finds the route from one tile to another, start tile first; false when there is none.
    virtual bool Solve(WVHTileBase* start, WVHTileBase* goal) = 0;
    // Solve with the level's tiles at those places (none outside the grid).
    virtual bool SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) = 0;
    // The tile at the current index; null past the end.
    virtual WVHTileBase* GetCurrentTile() = 0;
    // Moves to the next tile.
    virtual void Advance() = 0;
    // Draws the route (the "DRAW_PATHS" debug switch).
    virtual void DrawDebug(const math::Vec2& offset, float scale) = 0;
};

class WVHGraphBase {
public:
    virtual ~WVHGraphBase() = default;

    // A new path, owned by the pool until DestroyPath.
    virtual WVHTilePathBase* CreatePath() = 0;
    // Takes the path back and destroys it; unknown paths are ignored.
    virtual void DestroyPath(WVHTilePathBase* path) = 0;
    // Solves every handed-out path again from its current tile to its goal.
    virtual void ResolveAllPaths() = 0;
};

}  // namespace wvh
