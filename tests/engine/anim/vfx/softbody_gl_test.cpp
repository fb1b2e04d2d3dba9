// A banner soft body (its definition and picture from the fixture folder) drawn on the
// offscreen device. The simulation runs on a 1366 x 768 logical screen, so the banner
// moves as it would in a game of that size; a zoom of 1/8 brings it into the 64 x 64 back
// buffer (about 32 x 16 pixels, its pole at x = 10).
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/state_cache.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace softbody_gl_test {

constexpr float kZoom = 0.125f;
const math::Vec2 kPole(0.06f, 0.2f);  // the banner's top-left corner, screen units

class SoftbodyGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"effects/banner.sbd", "effects/banner.png"}));
        script::StateCache::Instance().SetEnabled(false);
        math::Random::Instance().Seed(7u);
        math::SetScreenSize(1366.0f, 768.0f);
    }
    void TearDown() override {
        math::SetScreenSize(static_cast<float>(dx9test::kSize), static_cast<float>(dx9test::kSize));
        ImagesGlTest::TearDown();
    }

    std::vector<uint32_t> Draw(vfx::SFXSoftbody& body) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        body.Render({0.0f, 0.0f}, kZoom);
        Renderer().EndScene();
        return ReadBack();
    }
};

bool IsBlack(uint32_t argb) { return dx9test::ColourNear(argb, dx9test::kBlack, 8); }

TEST_F(SoftbodyGlTest, TheBannerHangsFromItsPoleAndFlapsWhenPoked) {
    vfx::SFXSoftbody body(true);
    ASSERT_TRUE(body.Load("effects/banner.sbd", false));
    ASSERT_TRUE(body.IsLoaded());
    body.SetPosition(kPole);
    const std::vector<uint32_t> before = Draw(body);

    // Beside the pole the cloth is nailed down: covered from top to bottom. Left of the pole,
    // above the banner and far below it: nothing.
    for (uint32_t y : {22u, 28u, 34u}) EXPECT_FALSE(IsBlack(PixelAt(before, 12, y))) << "at the pole, y " << y;
    for (auto [x, y] : {std::pair{5u, 28u}, std::pair{30u, 8u}, std::pair{30u, 62u}, std::pair{62u, 28u}})
        EXPECT_TRUE(IsBlack(PixelAt(before, x, y))) << x << "," << y;
    // The picture, not a stand-in: the red field by the pole, the pale emblem in the middle.
    const uint32_t field = PixelAt(before, 14, 28);
    EXPECT_GT((field >> 16) & 0xFFu, 2 * ((field >> 8) & 0xFFu)) << std::hex << field;
    const uint32_t emblem = PixelAt(before, 24, 27);
    EXPECT_GT((emblem >> 8) & 0xFFu, 0xA0u) << std::hex << emblem;

    body.Poke();
    body.Update(0.3f);
    const std::vector<uint32_t> after = Draw(body);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, 40) << "the gust moved the cloth";
    for (uint32_t y : {22u, 28u, 34u}) EXPECT_FALSE(IsBlack(PixelAt(after, 12, y))) << "still at the pole, y " << y;
}

}  // namespace softbody_gl_test
