// The figure visuals on the offscreen device: each advances while its owner is enabled and
// visible and stands still while the owner is hidden or disabled; the biped and the vertex
// animation stand where their owner is and follow the scene's clock when it seeks; the soft
// body hangs from its owner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_instance.h"
#include "engine/anim/bones/vanim_data.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/cutscene/video/video_vis_alpha_biped.h"
#include "engine/cutscene/video/video_vis_biped.h"
#include "engine/cutscene/video/video_vis_softbody.h"
#include "engine/cutscene/video/video_vis_vanim.h"
#include "tests/engine/cutscene/video_vis_test_support.h"

namespace video_vis_figures_gl_test {

using videovistest::MakeOwner;

class VideoVisFiguresGlTest : public videovistest::VideoVisGlTest {};

// The sum of every node's position and velocity: any step of the simulation changes it.
float BodyState(vfx::SFXSoftbody* body) {
    float sum = 0.0f;
    if (!body) return sum;
    for (const auto& node : body->GetNodes()) sum += node->position.x + node->position.y + node->velocity.x + node->velocity.y;
    return sum;
}

TEST_F(VideoVisFiguresGlTest, HiddenOrDisabledOwnersDoNotAdvanceTheirFigure) {
    struct Case {
        const char* kind;
        std::string source;
        std::function<std::unique_ptr<cutscene::VideoVisBase>(cutscene::VidObjBase*)> make;
        // A value that changes whenever the figure advances.
        std::function<float(cutscene::VideoVisBase&)> probe;
    };
    const Case cases[] = {
        {"biped", "waver", [](cutscene::VidObjBase* o) { return std::make_unique<cutscene::VideoVisBiped>(o); },
         [](cutscene::VideoVisBase& v) { return static_cast<cutscene::VideoVisBiped&>(v).GetFigure().GetTime(); }},
        {"alpha biped", "waver",
         [](cutscene::VidObjBase* o) { return std::make_unique<cutscene::VideoVisAlphaBiped>(o); },
         [](cutscene::VideoVisBase& v) { return static_cast<cutscene::VideoVisBiped&>(v).GetFigure().GetTime(); }},
        {"vanim", "slide", [](cutscene::VidObjBase* o) { return std::make_unique<cutscene::VideoVisVAnim>(o); },
         [](cutscene::VideoVisBase& v) { return static_cast<cutscene::VideoVisVAnim&>(v).GetAnimation().GetTime(); }},
        {"softbody", "effects/banner.sbd",
         [](cutscene::VidObjBase* o) { return std::make_unique<cutscene::VideoVisSoftbody>(o); },
         [](cutscene::VideoVisBase& v) { return BodyState(static_cast<cutscene::VideoVisSoftbody&>(v).GetBody()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto owner = MakeOwner({0.5f, 0.5f}, {0.25f, 0.25f});
        std::unique_ptr<cutscene::VideoVisBase> visual = c.make(owner.get());
        visual->SetSource(c.source);
        ASSERT_TRUE(visual->CanHitTest()) << "the source loaded";

        const auto advanced = [&](float before) {
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(visual->Update(0.05f)) << "a figure never finishes";
            return c.probe(*visual) != before;
        };
        EXPECT_TRUE(advanced(c.probe(*visual))) << "visible and enabled";
        owner->SetVisible(false);
        EXPECT_FALSE(advanced(c.probe(*visual))) << "hidden";
        owner->SetVisible(true);
        owner->SetEnabled(false);
        EXPECT_FALSE(advanced(c.probe(*visual))) << "disabled";
        owner->SetEnabled(true);
        EXPECT_TRUE(advanced(c.probe(*visual))) << "shown again";
    }
}

TEST_F(VideoVisFiguresGlTest, BipedStandsOnItsOwnerAndFollowsTheSceneClock) {
    auto owner = MakeOwner({0.5f, 0.875f}, {0.25f, 0.25f});  // feet at (32, 56) pixels
    cutscene::VideoVisBiped visual(owner.get());
    visual.SetSource("waver");
    ASSERT_TRUE(visual.CanHitTest());
    EXPECT_GT(owner->GetSize().x, 0.0f) << "sized by the animation";

    const std::vector<uint32_t> pixels = Draw([&] { visual.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_GT(CountLit(pixels, 20, 24, 44, 58), 100) << "the figure above its feet";
    EXPECT_EQ(CountLit(pixels, 0, 59, 64, 64), 0) << "nothing below the feet";
    EXPECT_EQ(CountLit(pixels, 0, 0, 12, 64) + CountLit(pixels, 52, 0, 64, 64), 0) << "nor far beside";
    // The drawn box is the figure's, about the feet; a click on the body hits a bone.
    EXPECT_LT(owner->GetDrawnMin().y, 0.6f);
    EXPECT_NEAR(owner->GetDrawnMax().y, 0.875f, 0.1f);
    EXPECT_TRUE(visual.HitTest({0.5f, 0.75f}));
    EXPECT_FALSE(visual.HitTest({0.1f, 0.1f}));

    // The scene's time in the figure's frames; a restart goes back to 0.
    visual.SetAnimTime(0.5f);
    EXPECT_FLOAT_EQ(visual.GetFigure().GetTime(), 0.5f * visual.GetFigure().GetRate());
    visual.RestartAnimation();
    EXPECT_FLOAT_EQ(visual.GetFigure().GetTime(), 0.0f);
}

TEST_F(VideoVisFiguresGlTest, AMaskBipedsDebugDrawingIsTheFigureInTranslucentRed) {
    auto owner = MakeOwner({0.5f, 0.875f}, {0.25f, 0.25f});
    cutscene::VideoVisBiped visual(owner.get());
    visual.SetSource("waver");
    EXPECT_EQ(CountLit(Draw([&] { visual.RenderDebug({0.0f, 0.0f}, 1.0f); }), 0, 0, 64, 64), 0) << "not a mask";
    visual.SetMask(true);
    const std::vector<uint32_t> pixels = Draw([&] { visual.RenderDebug({0.0f, 0.0f}, 1.0f); });
    int red = 0;
    int other = 0;
    for (const uint32_t argb : pixels) {
        if (dx9test::ColourNear(argb, dx9test::kBlack, 8)) continue;
        // Red only, never full: the tint is translucent (where two bones overlap it adds up).
        const bool isRed = (argb & 0x0000FFFFu) == 0 && ((argb >> 16) & 0xFF) < 0xF0;
        (isRed ? red : other) += 1;
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(VideoVisFiguresGlTest, VAnimStandsOnItsOwnerAndFollowsTheSceneClock) {
    auto owner = MakeOwner({0.5f, 0.5f});
    cutscene::VideoVisVAnim visual(owner.get());
    visual.SetSource("slide");
    ASSERT_TRUE(visual.CanHitTest());
    const auto blueAt = [&](uint32_t x) {
        const std::vector<uint32_t> pixels = Draw([&] { visual.Render({0.0f, 0.0f}, 1.0f); });
        return dx9test::ColourNear(PixelAt(pixels, x, 32), dx9test::kBlue, 8);
    };
    // The 8 x 8 square about (32, 32) covers pixels 28 to 35.
    EXPECT_TRUE(blueAt(35));
    EXPECT_FALSE(blueAt(26));
    EXPECT_NEAR(owner->GetDrawnMin().x, 28.0f * videovistest::kPixel, 1e-4f);
    EXPECT_TRUE(visual.HitTest({0.5f, 0.5f}));
    EXPECT_FALSE(visual.HitTest({0.7f, 0.5f}));
    // Three frames on it has slid three pixels: to the left, as the player mirrors a figure
    // that does not face along x; to the right once the owner is flipped.
    visual.SetAnimTime(3.5f * visual.GetAnimation().GetAnimation()->frameTime);
    EXPECT_TRUE(blueAt(26));
    EXPECT_FALSE(blueAt(35));
    owner->SetFlipped(true);
    EXPECT_TRUE(blueAt(38));
    EXPECT_FALSE(blueAt(29));
    visual.RestartAnimation();
    EXPECT_FLOAT_EQ(visual.GetAnimation().GetTime(), 0.0f);
}

TEST_F(VideoVisFiguresGlTest, SoftBodyHangsFromItsOwnerAtItsScreenScale) {
    // The banner (256 x 128 pixels, 4 x 2 screen units) at an eighth: 32 x 16 pixels from
    // (16, 16), nailed along its left edge.
    auto owner = MakeOwner({0.25f, 0.25f}, {0.125f, 0.125f});
    cutscene::VideoVisSoftbody visual(owner.get());
    visual.SetSource("effects/banner.sbd");
    ASSERT_TRUE(visual.CanHitTest());
    EXPECT_FLOAT_EQ(owner->GetSize().x, 4.0f) << "the body's size";
    EXPECT_FLOAT_EQ(owner->GetSize().y, 2.0f);

    const std::vector<uint32_t> pixels = Draw([&] { visual.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_GT(CountLit(pixels, 16, 16, 48, 34), 300) << "the cloth";
    EXPECT_EQ(CountLit(pixels, 0, 0, 14, 64) + CountLit(pixels, 0, 0, 64, 14), 0) << "nothing left of or above it";
    EXPECT_NEAR(owner->GetDrawnMin().x, 0.25f, 0.02f);
    EXPECT_NEAR(owner->GetDrawnMin().y, 0.25f, 0.02f);
    EXPECT_TRUE(visual.HitTest({0.3f, 0.3f}));
    EXPECT_FALSE(visual.HitTest({0.1f, 0.1f}));

    // Another definition that does not load leaves no body and the owner's size as it was.
    visual.SetSource("effects/missing.sbd");
    EXPECT_EQ(visual.GetBody(), nullptr);
    EXPECT_FALSE(visual.CanHitTest());
    EXPECT_FLOAT_EQ(owner->GetSize().x, 4.0f);
}

}  // namespace video_vis_figures_gl_test
