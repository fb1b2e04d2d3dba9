/*
 * Puts the shared random generator, particle cache and environment registry into a known state
 * around each test, and builds particle systems from written text or directly in code.
 */
#include "tests/engine/anim/part2d/part2d_test_support.h"

#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/vfx/unified_environment.h"
#include "engine/core/math/random.h"

namespace part2dtest {

void Part2DTest::SetUp() {
    SpriteTest::SetUp();
    Gfx().AddPicture(kDot, 32, 32);
    math::Random::Instance().Seed(20261215u);
    // Singletons outlive a test, so clearing here too drops entries left by code outside this
    // fixture.
    part2d::Part2DCache::Instance().Clear();
    vfx::VFXUnifiedEnvironment::Instance().Clear();
}

void Part2DTest::TearDown() {
    part2d::Part2DCache::Instance().Clear();
    vfx::VFXUnifiedEnvironment::Instance().Clear();
    SpriteTest::TearDown();
}

std::unique_ptr<part2d::Part2D> Part2DTest::LoadText(const std::string& text, const std::string& file) {
    WriteFile(file, text);
    auto system = std::make_unique<part2d::Part2D>();
    // ASSERT_TRUE needs a void function, so a failed load is recorded and the system still
    // returned.
    EXPECT_TRUE(system->Load(file)) << text;
    return system;
}

std::unique_ptr<part2d::Part2D> Part2DTest::DotSystem(int32_t capacity) {
    auto system = std::make_unique<part2d::Part2D>();
    system->CreateGroup()->Setup(capacity, kDot);
    return system;
}

}  // namespace part2dtest
