// The particle visual ("p2d") on the offscreen device: it emits into its owner's box only
// while the owner is visible, its particles move on while the owner is hidden, and it reports
// itself finished once the last of them has died.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/part2d/part2d.h"
#include "engine/cutscene/video/video_vis_p2d.h"
#include "tests/engine/cutscene/video_vis_test_support.h"

namespace video_vis_p2d_gl_test {

using videovistest::MakeOwner;

class VideoVisP2DGlTest : public videovistest::VideoVisGlTest {};

TEST_F(VideoVisP2DGlTest, EmitsOnlyWhileVisibleAndFinishesWhenTheLastParticleDies) {
    // A box of 16 x 16 pixels about the screen's centre.
    auto owner = MakeOwner({0.5f, 0.5f});
    owner->SetSize({0.25f, 0.25f});
    cutscene::VideoVisP2D visual(owner.get());
    visual.SetSource("effects/puff.p2d");
    ASSERT_NE(visual.GetSystem(), nullptr);
    part2d::Part2D& system = *visual.GetSystem();

    for (int i = 0; i < 5; ++i) EXPECT_FALSE(visual.Update(0.05f));
    EXPECT_GT(system.GetLiveCount(), 0);
    EXPECT_NEAR(owner->GetDrawnMin().x, 0.375f, 1e-5f);
    EXPECT_NEAR(owner->GetDrawnMax().y, 0.625f, 1e-5f);
    // The particles stand still inside the box (a dot is 3 pixels across).
    const std::vector<uint32_t> pixels = Draw([&] { visual.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_GT(CountLit(pixels, 22, 22, 42, 42), 0);
    EXPECT_EQ(CountLit(pixels, 0, 0, 64, 20), 0);
    EXPECT_EQ(CountLit(pixels, 0, 44, 64, 64), 0);

    // Hidden: nothing new is born, what lives dies within its 0.3 s.
    owner->SetVisible(false);
    int live = system.GetLiveCount();
    bool finished = false;
    for (int i = 0; i < 10; ++i) {
        finished = visual.Update(0.05f);
        EXPECT_LE(system.GetLiveCount(), live) << "step " << i;
        live = system.GetLiveCount();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(visual.Update(0.05f)) << "stays finished while hidden";

    // Shown again, it emits again.
    owner->SetVisible(true);
    EXPECT_FALSE(visual.Update(0.05f));
    EXPECT_GT(system.GetLiveCount(), 0);
    // Renew kills every particle.
    visual.Renew();
    EXPECT_EQ(system.GetLiveCount(), 0);
}

TEST_F(VideoVisP2DGlTest, ClicksTestTheOwnersScaledBoxEdgesIncluded) {
    auto owner = MakeOwner({0.5f, 0.5f}, {2.0f, 1.0f});
    owner->SetSize({0.25f, 0.25f});
    cutscene::VideoVisP2D visual(owner.get());
    EXPECT_TRUE(visual.CanHitTest()) << "even without a system";
    const struct {
        math::Vec2 point;
        bool hit;
    } cases[] = {
        {{0.5f, 0.5f}, true},   {{0.25f, 0.5f}, true},    {{0.75f, 0.625f}, true},
        {{0.24f, 0.5f}, false}, {{0.5f, 0.626f}, false},  {{0.5f, 0.374f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(visual.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
}

}  // namespace video_vis_p2d_gl_test
