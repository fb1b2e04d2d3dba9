#pragma once
// What the particle tests share: the sprite tests' recording renderer (whose image factory
// knows "effects/dot.png", 32 x 32) on its 1000 x 500 screen in an empty working folder, a
// fixed random seed, and an empty particle cache and environment registry.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace part2dtest {

inline constexpr const char* kDot = "effects/dot.png";

class Part2DTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A system loaded from the Lua text written to the file (in the working folder).
    std::unique_ptr<part2d::Part2D> LoadText(const std::string& text,
                                             const std::string& file = "effects/test.p2d");
    // A system with one group made by CreateGroup showing the dot picture.
    std::unique_ptr<part2d::Part2D> DotSystem(int32_t capacity = 100);
};

}  // namespace part2dtest
