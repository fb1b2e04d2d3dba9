#pragma once
// A prop of a kind placed on a tile of the stand-in level and added to it, for the hint-arrow
// tests.

#include <memory>
#include <string>

#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/wvh_prop.h"

namespace sequencetest {

// The initialised prop, owned by the level; null (and deleted) when Init refused the kind.
inline wvh::WVHProp* PlaceProp(testsupport::StandInLevel& level, const std::string& kind, int x, int y) {
    auto prop = std::make_unique<wvh::WVHProp>(&level);
    prop->SetTypeName("PROP");
    prop->SetTilePosition(x, y);
    if (!prop->Init(kind)) return nullptr;
    level.AddObject(prop.get());
    return prop.release();
}

}  // namespace sequencetest
