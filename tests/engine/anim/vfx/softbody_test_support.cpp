/*
 * Gives each soft-body test the same start: a known picture, a fixed random seed and empty caches,
 * so that definitions rewritten under one file name are read afresh.
 */
#include "tests/engine/anim/vfx/softbody_test_support.h"

#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/core/math/random.h"
#include "engine/core/script/state_cache.h"

namespace softbodytest {

void SoftbodyTest::SetUp() {
    SpriteTest::SetUp();
    Gfx().AddPicture(kCloth, 100, 50);
    math::Random::Instance().Seed(20261215u);
    // Remembered so that TearDown can restore the shared setting for other tests.
    m_stateCacheWasOn = script::StateCache::Instance().IsEnabled();
    script::StateCache::Instance().SetEnabled(false);
    vfx::SFXSoftbodyCache::Instance().Clear();
}

void SoftbodyTest::TearDown() {
    vfx::SFXSoftbodyCache::Instance().Clear();
    script::StateCache::Instance().SetEnabled(m_stateCacheWasOn);
    SpriteTest::TearDown();
}

void SoftbodyTest::WriteDefinition(const std::string& keys, const std::string& file) {
    WriteFile(file, std::string("Softbody = { Image = \"") + kCloth + "\", " + keys + " }\n");
}

std::unique_ptr<vfx::SFXSoftbody> SoftbodyTest::LoadBody(const std::string& keys, bool fixedMode, bool useCache) {
    WriteDefinition(keys);
    auto body = std::make_unique<vfx::SFXSoftbody>(fixedMode);
    // Not fatal: the body is returned even if loading fails, so callers that need nodes should
    // check IsLoaded.
    EXPECT_TRUE(body->Load(kFile, useCache)) << keys;
    return body;
}

}  // namespace softbodytest
