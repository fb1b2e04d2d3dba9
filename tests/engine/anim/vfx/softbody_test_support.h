#pragma once
// What the soft-body tests share: the sprite tests' recording renderer (1000 x 500 screen,
// empty working folder) whose image factory knows "effects/cloth.png" (100 x 50 pixels, so
// 0.1 x 0.1 screen units), a fixed random seed, the shared Lua state cache off and an empty
// soft-body cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace softbodytest {

inline constexpr const char* kCloth = "effects/cloth.png";
inline constexpr const char* kFile = "effects/test.sbd";
// A 3 x 3 cloth without forces, gravity or pre-simulation.
inline constexpr const char* kCalmCloth = R"(Type = "cloth", Width = 3, Height = 3, Gravity = 0,)";

class SoftbodyTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `Softbody = { Image = "effects/cloth.png", <keys> }` to the file.
    void WriteDefinition(const std::string& keys, const std::string& file = kFile);
    // A body loaded from those keys (the load is expected to succeed).
    std::unique_ptr<vfx::SFXSoftbody> LoadBody(const std::string& keys, bool fixedMode = true, bool useCache = false);

private:
    bool m_stateCacheWasOn = false;
};

}  // namespace softbodytest
