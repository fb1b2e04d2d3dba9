#pragma once
// An object of a kind made through the object factory for a running level and put on a
// tile; the caller adds it to the scene (or holds it back), or PlaceOnTile adds it to the
// level's scene at once. A failure is a test failure.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "wvh/objects/wvh_obj.h"

namespace testsupport {

// ObjectType is wvh::WVHProp, wvh::WVHDeco or wvh::WVHActor; type the factory's name for it
// ("prop", "deco", "actor"). Null when the factory made nothing of that class.
template <class ObjectType>
std::unique_ptr<ObjectType> MakeOnTile(const char* type, wvh::WVHLevelBase* level, const std::string& kind, int32_t x,
                                       int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(type, level, kind);
    const bool ofThatClass = dynamic_cast<ObjectType*>(made.get()) != nullptr;
    EXPECT_TRUE(ofThatClass) << kind;
    if (!ofThatClass) return nullptr;
    std::unique_ptr<ObjectType> object(static_cast<ObjectType*>(made.release()));
    EXPECT_TRUE(object->SetTilePosition(x, y)) << kind;
    return object;
}

// As MakeOnTile, added to the level, which owns it; the object or null.
template <class ObjectType>
ObjectType* PlaceOnTile(const char* type, wvh::WVHLevelBase* level, const std::string& kind, int32_t x, int32_t y) {
    std::unique_ptr<ObjectType> object = MakeOnTile<ObjectType>(type, level, kind, x, y);
    ObjectType* placed = object.get();
    level->AddObject(std::move(object));
    return placed;
}

}  // namespace testsupport
