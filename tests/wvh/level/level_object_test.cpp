#include <gtest/gtest.h>

#include "wvh/level/wvh_level.h"

namespace {

TEST(WVHLevelObject, ConstructionPublishesTheLevelAndDestructionClearsIt) {
    {
        wvh::WVHLevel level;
        EXPECT_EQ(wvh::WVHLevel::GetCurrentLevel(), &level);
    }
    EXPECT_EQ(wvh::WVHLevel::GetCurrentLevel(), nullptr);
}

}  // namespace
