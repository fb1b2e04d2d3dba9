#pragma once
// demotest::ShopWorldTest: tests that play the demo shop headless with the scripted player
// (tests/support/demo): a copy of the game's data in the working folder, the game's logical
// screen, the offscreen device and the shop's world (the game's factory, figures, sprite sets
// and the props' font) for the whole test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/math/screen_metrics.h"
#include "tests/support/demo/shop_world.h"
#include "tests/support/gl/images_test_support.h"

namespace demotest {

class ShopWorldTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        // The game's logical screen; the base restores the test screen afterwards.
        math::SetScreenSize(static_cast<float>(math::kDefaultScreenWidth),
                            static_cast<float>(math::kDefaultScreenHeight));
        ASSERT_TRUE(demorun::CopyDemoData(WV_DEMO_DATA_DIR, Folder().Path()));
        m_world = std::make_unique<demorun::ShopWorld>();
        ASSERT_EQ(m_world->GetProblem(), "");
    }
    void TearDown() override {
        m_world.reset();
        ImagesGlTest::TearDown();
    }

    std::unique_ptr<demorun::ShopWorld> m_world;
};

}  // namespace demotest
