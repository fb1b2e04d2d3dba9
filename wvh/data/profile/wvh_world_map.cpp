/*
 * Keeps an unowned pointer to the current world map; a destroyed map clears it only if still
 * registered.
 */
#include "wvh/data/profile/wvh_world_map.h"

namespace wvh {

namespace {

WVHWorldMap* g_current = nullptr;

}  // namespace

WVHWorldMap::~WVHWorldMap() {
    if (g_current == this) g_current = nullptr;
}

WVHWorldMap* WVHWorldMap::GetCurrent() { return g_current; }

void WVHWorldMap::SetCurrent(WVHWorldMap* map) { g_current = map; }

}  // namespace wvh
