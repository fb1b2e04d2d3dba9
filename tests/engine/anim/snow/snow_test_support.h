#pragma once
// What the snow tests share: the sprite tests' recording renderer on its 1000 x 500 screen,
// whose image factory knows the flake picture (64 x 16 pixels, so 0.064 x 0.032 screen units:
// unequal sides show a mix-up of x and y), and a fixed random seed.

#include <gtest/gtest.h>

#include "engine/core/math/random.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace snowtest {

inline constexpr const char* kFlake = "vfx/flake_test.png";
inline constexpr float kFlakeWidth = 0.064f;
inline constexpr float kFlakeHeight = 0.032f;

class SnowTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture(kFlake, 64, 16);
        math::Random::Instance().Seed(20261216u);
    }
};

}  // namespace snowtest
