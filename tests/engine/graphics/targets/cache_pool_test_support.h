#pragma once
// The render-target tests' fixture: a cache pool on the shared renderer, made before each
// test and released (with every target it holds) after it, before the renderer is put back.

#include <memory>

#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "tests/support/gl/dx9_test_support.h"

namespace dx9test {

class CachePoolTest : public Dx9Test {
protected:
    void SetUp() override {
        Dx9Test::SetUp();
        m_pool = std::make_unique<graphics::DX9CachePool>(Gfx());
    }
    void TearDown() override {
        m_pool.reset();
        Dx9Test::TearDown();
    }

    std::unique_ptr<graphics::DX9CachePool> m_pool;
};

}  // namespace dx9test
