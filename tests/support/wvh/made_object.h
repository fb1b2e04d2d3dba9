#pragma once
// An object of a kind made through the object factory for a running level and put on a
// tile; the caller adds it to the scene (or holds it back). A failure is a test failure.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "wvh/objects/wvh_obj.h"

namespace testsupport {

// ObjectType is wvh::WVHProp, wvh::WVHDeco or wvh::WVHActor; type the factory's name for it
// ("prop", "deco", "actor"). Null when the factory made nothing of that class.
template <class ObjectType>
ObjectType* MakeOnTile(const char* type, wvh::WVHLevelBase* level, const std::string& kind, int32_t x, int32_t y) {
    auto* object = dynamic_cast<ObjectType*>(wvh::WVHObj::CreateFromName(type, level, kind).release());
    EXPECT_NE(object, nullptr) << kind;
    if (!object) return nullptr;
    EXPECT_TRUE(object->SetTilePosition(x, y)) << kind;
    return object;
}

}  // namespace testsupport
