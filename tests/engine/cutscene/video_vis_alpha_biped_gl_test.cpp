// The alpha biped on the offscreen device: through its render target it draws the same
// figure as the plain biped draws directly, also when the scene is drawn at another origin
// (the captured box moves instead of being drawn again), gives the target back while its owner
// is hidden, and draws directly when no target can be had.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/cutscene/video/video_vis_alpha_biped.h"
#include "engine/cutscene/video/video_vis_biped.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/engine/cutscene/video_vis_test_support.h"

namespace video_vis_alpha_biped_gl_test {

using videovistest::MakeOwner;

// Pixels that differ between two pictures by more than the tolerance per channel.
int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += dx9test::ColourNear(a[i], b[i], 24) ? 0 : 1;
    return count;
}

// Pixels clearly lit in the first picture that are black in the second.
int CountUncovered(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += !dx9test::ColourNear(a[i], dx9test::kBlack, 48) && dx9test::ColourNear(b[i], dx9test::kBlack, 8) ? 1 : 0;
    }
    return count;
}

class AlphaBipedGlTest : public videovistest::VideoVisGlTest {
protected:
    // The same figure, once plain and once through a target, feet at (32, 56) pixels.
    void MakeFigures() {
        m_plainOwner = MakeOwner({0.5f, 0.875f}, {0.25f, 0.25f});
        m_alphaOwner = MakeOwner({0.5f, 0.875f}, {0.25f, 0.25f});
        m_plain = std::make_unique<cutscene::VideoVisBiped>(m_plainOwner.get());
        m_alpha = std::make_unique<cutscene::VideoVisAlphaBiped>(m_alphaOwner.get());
        m_plain->SetSource("waver");
        m_alpha->SetSource("waver");
    }
    // What the plain figure and the alpha figure draw at that origin and scale, the alpha
    // figure's target redrawn first as the scene's tick does.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> DrawBoth(const math::Vec2& origin, float scale) {
        std::vector<uint32_t> plain = Draw([&] { m_plain->Render(origin, scale); });
        m_alpha->PreRender(0.0f);
        std::vector<uint32_t> alpha = Draw([&] { m_alpha->Render(origin, scale); });
        return {plain, alpha};
    }

    std::unique_ptr<cutscene::VidObjBase> m_plainOwner;
    std::unique_ptr<cutscene::VidObjBase> m_alphaOwner;
    std::unique_ptr<cutscene::VideoVisBiped> m_plain;
    std::unique_ptr<cutscene::VideoVisAlphaBiped> m_alpha;
};

TEST_F(AlphaBipedGlTest, TargetSidesArePowersOfTwoFromTwoUp) {
    const struct {
        uint32_t pixels, side;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {768, 1024}, {1366, 2048}};
    for (const auto& c : cases) EXPECT_EQ(cutscene::VideoVisAlphaBiped::TargetSideFor(c.pixels), c.side) << c.pixels;
}

TEST_F(AlphaBipedGlTest, WithATargetTheCapturedFigureMatchesTheDirectOne) {
    MakeFigures();
    graphics::ImageCache* target = m_alpha->GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 64u);
    EXPECT_EQ(target->GetHeight(), 64u);

    // Captured at the origin (0, 0) and scale 1 (the owner has no scene), then drawn there
    // and at another origin, where the captured box is moved instead of drawn again.
    m_alpha->PreRender(0.0f);
    for (const math::Vec2 origin : {math::Vec2{0.0f, 0.0f}, math::Vec2{0.25f, 0.125f}}) {
        SCOPED_TRACE(origin.x);
        const std::vector<uint32_t> plain = Draw([&] { m_plain->Render(origin, 1.0f); });
        const std::vector<uint32_t> alpha = Draw([&] { m_alpha->Render(origin, 1.0f); });
        const int lit = CountLit(plain, 0, 0, dx9test::kSize, dx9test::kSize);
        EXPECT_GT(lit, 150) << "the plain figure is drawn";
        EXPECT_LE(CountUncovered(plain, alpha) + CountUncovered(alpha, plain), 2) << "the same pixels are covered";
        // Translucent edge pixels come out darker: the target keeps them with their alpha
        // applied once already.
        EXPECT_LT(CountDifferent(plain, alpha), lit / 8) << "the inside is the same picture";
    }
    EXPECT_NEAR(m_alphaOwner->GetDrawnMin().x, m_alpha->GetCapturedMin().x - 0.25f, 1e-5f) << "the moved box";
    EXPECT_NEAR(m_alphaOwner->GetDrawnMax().y, m_alpha->GetCapturedMax().y - 0.125f, 1e-5f);

    // Hidden, the target goes back to the pool; shown, one is taken again.
    m_alpha->OnVisibilityChanged(false);
    EXPECT_EQ(m_alpha->GetTarget(), nullptr);
    EXPECT_EQ(Renderer().GetRenderCachePool()->Stats().used, 0u);
    m_alpha->OnVisibilityChanged(true);
    EXPECT_NE(m_alpha->GetTarget(), nullptr);
    EXPECT_EQ(Renderer().GetRenderCachePool()->Stats().used, 1u);
}

TEST_F(AlphaBipedGlTest, WithoutATargetTheFigureIsDrawnDirectly) {
    Renderer().SetRenderCachePool(nullptr);  // no target can be had
    MakeFigures();
    ASSERT_EQ(m_alpha->GetTarget(), nullptr);
    const auto [plain, alpha] = DrawBoth({0.0f, 0.0f}, 1.0f);
    EXPECT_GT(CountLit(alpha, 0, 0, dx9test::kSize, dx9test::kSize), 150);
    EXPECT_EQ(CountDifferent(plain, alpha), 0);
}

}  // namespace video_vis_alpha_biped_gl_test
