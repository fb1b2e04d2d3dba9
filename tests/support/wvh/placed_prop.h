#pragma once
// A prop of a kind placed on a tile of a level (a stand-in level or a real one) and added to it.

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace testsupport {

// The initialised prop, owned by the level; null (and deleted) when Init refused the kind.
// PropType is wvh::WVHProp or a test's own prop built from the level alone.
template <class PropType = wvh::WVHProp, class Level = StandInLevel>
PropType* PlaceProp(Level& level, const std::string& kind, int32_t x, int32_t y) {
    auto prop = std::make_unique<PropType>(&level);
    prop->SetTypeName("PROP");
    prop->SetTilePosition(x, y);
    if (!prop->Init(kind)) return nullptr;
    PropType* placed = prop.get();
    level.AddObject(std::move(prop));
    return placed;
}

}  // namespace testsupport
