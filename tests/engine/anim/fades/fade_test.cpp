// Banner fades drawn on the recording renderer over a 100 x 100 screen, the banner covering
// it all with the whole texture: what each keyword draws at the start and the end of its
// fade, how slides differ from pans, where slices come from, how pieces are counted and
// placed, and how names turn into fades.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/anim/vfx/fade/vfx_fade.h"
#include "engine/anim/vfx/fade/vfx_fade_kinds.h"
#include "engine/core/math/screen_metrics.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::RecordingGraphics;

// Checks banner fades by what they hand to a recording renderer and by the pieces they store. The
// factory turns a keyword and two piece counts into a fade; the fixture then renders it at a
// chosen progress and returns the recorded draws, while tests of the layout read the stored pieces
// without rendering. The keyword list is both the order expected of the factory and the set the
// start and end tests sweep. Random choices go through std::rand, so tests that touch them set the
// seed before building the fade.
const std::vector<std::string> kKeywords = {"Alpha",
                                            "Zoom",
                                            "SlideRight",
                                            "SlideLeft",
                                            "SlideDown",
                                            "SlideUp",
                                            "PanRight",
                                            "PanLeft",
                                            "PanDown",
                                            "PanUp",
                                            "CurtainRight",
                                            "CurtainLeft",
                                            "CurtainDown",
                                            "CurtainUp",
                                            "SliceDownRight",
                                            "SliceDownLeft",
                                            "SliceDownRandom",
                                            "SliceUpRight",
                                            "SliceUpLeft",
                                            "SliceUpRandom",
                                            "SliceCrossRight",
                                            "SliceCrossLeft",
                                            "SliceRightDown",
                                            "SliceRightUp",
                                            "SliceRightRandom",
                                            "SliceLeftDown",
                                            "SliceLeftUp",
                                            "SliceLeftRandom",
                                            "SliceCrossDown",
                                            "SliceCrossUp",
                                            "BoxRight",
                                            "BoxLeft",
                                            "BoxDown",
                                            "BoxUp",
                                            "BoxOutRight",
                                            "BoxOutLeft",
                                            "BoxOutDown",
                                            "BoxOutUp"};

// Sets up the screen and the recorder for each test. The draws that Frame returns belong to
// m_graphics and last until the record is next cleared, so read them before asking for another
// frame.
class FadeTest : public ::testing::Test {
protected:
    // With 100 pixels on each side, a banner fraction of 0.25 is 25 pixels and a pixel place
    // divided by 100 is a texture coordinate.
    void SetUp() override { math::SetScreenSize(100.0f, 100.0f); }

    // The draws of one frame of the fade over the whole screen.
    const std::vector<RecordingGraphics::Draw>& Frame(vfx::Fade& fade, float progress) {
        // Without this the draws of the previous frame would still be in the record and would
        // count towards this one.
        m_graphics->ClearRecord();
        fade.Render(progress, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f});
        return m_graphics->Draws();
    }

    // Alpha sits in the top byte, so 0x80FFFFFF gives 128.
    static uint32_t Alpha(const graphics::Vertex2D& v) { return v.colour >> 24; }

    testsupport::ScopedRecordingGraphics m_graphics;
};

TEST_F(FadeTest, TheFactoryHoldsTheKeywordsInOrderIgnoringCase) {
    vfx::FadeFactory& factory = vfx::Fade::GetFactory();
    // The order matters as well as the contents, because a random fade is picked by its index in
    // this list.
    EXPECT_EQ(factory.GetKeywords(), kKeywords);
    EXPECT_NE(factory.Create("slidERIGHT", 3, 3), nullptr);
    // Create answers an unknown keyword with null, whereas CreateByName falls back to a random
    // fade.
    EXPECT_EQ(factory.Create("NoSuchFade", 3, 3), nullptr);

    // A keyword registered again keeps its creator and its place.
    factory.Register("alpha", [](int32_t a, int32_t d) -> std::unique_ptr<vfx::Fade> {
        // A different class from the one already held under this keyword, so the cast below can
        // tell which creator was kept.
        return std::make_unique<vfx::ZoomFade>(a, d, 0);
    });
    // The temporary fade lives until the end of this statement, which is long enough for the
    // comparison with null.
    EXPECT_NE(dynamic_cast<vfx::AlphaFade*>(factory.Create("Alpha", 1, 1).get()), nullptr);
    EXPECT_EQ(factory.GetKeywords().size(), kKeywords.size());
}

TEST_F(FadeTest, EveryFadeDrawsNothingAtTheStart) {
    for (const std::string& keyword : kKeywords) {
        SCOPED_TRACE(keyword);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(keyword, 4, 3);
        ASSERT_NE(fade, nullptr);
        EXPECT_TRUE(Frame(*fade, 0.0f).empty());
    }
}

// At the end the pieces tile the banner exactly, opaque, each showing the image in place
// (the builders shift positions by half a pixel, so u = (x + 0.5) / 100).
TEST_F(FadeTest, EveryFadeDrawsTheWholeImageOpaqueAtTheEnd) {
    for (const std::string& keyword : kKeywords) {
        SCOPED_TRACE(keyword);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(keyword, 4, 3);
        ASSERT_NE(fade, nullptr);
        // Sums the pixels covered by the pieces. The banner has 100 x 100 = 10000; losing one
        // piece of a 4 x 3 layout would take away about 833, far beyond the tolerance.
        float area = 0.0f;
        for (const RecordingGraphics::Draw& draw : Frame(*fade, 1.0f)) {
            const RecordingGraphics::Box box = draw.Bounds();
            // The half-pixel shift makes the banner run from -0.5 to 99.5 instead of 0 to 100; the
            // extra 1e-3 allows for float rounding.
            EXPECT_GE(box.left, -0.5f - 1e-3f);
            EXPECT_GE(box.top, -0.5f - 1e-3f);
            EXPECT_LE(box.right, 99.5f + 1e-3f);
            EXPECT_LE(box.bottom, 99.5f + 1e-3f);
            area += (box.right - box.left) * (box.bottom - box.top);
            for (const graphics::Vertex2D& v : draw.vertices) {
                EXPECT_EQ(Alpha(v), 255u);
                // A vertex at x = -0.5 must show u = 0, one at 49.5 u = 0.5 and one at 99.5 u = 1,
                // so a piece in the right place with the wrong part of the image fails here.
                EXPECT_NEAR(v.u, (v.x + 0.5f) / 100.0f, 1e-4f);
                EXPECT_NEAR(v.v, (v.y + 0.5f) / 100.0f, 1e-4f);
            }
        }
        EXPECT_NEAR(area, 10000.0f, 0.5f);
    }
}

// A quarter of the way in, both have uncovered the left half; the slide shows the image's
// left half in place, the pan brings its right half along. The leading (right) edge is
// still transparent, the trailing one half visible.
TEST_F(FadeTest, SlideRevealsTheImageInPlaceWhilePanCarriesIt) {
    // The texture columns expected at the left and right edges of the uncovered part.
    struct Case {
        const char* keyword;
        float uLeft, uRight;
    };
    for (const Case& c : {Case{"SlideRight", 0.0f, 0.5f}, Case{"PanRight", 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(c.keyword, 1, 1);
        const std::vector<RecordingGraphics::Draw>& draws = Frame(*fade, 0.25f);
        ASSERT_EQ(draws.size(), 1u);
        const RecordingGraphics::Box box = draws[0].Bounds();
        EXPECT_NEAR(box.left, -0.5f, 1e-3f);
        // Half of the 100 pixels, less the half-pixel shift: 50 - 0.5 = 49.5.
        EXPECT_NEAR(box.right, 49.5f, 1e-3f);
        EXPECT_NEAR(box.top, -0.5f, 1e-3f);
        EXPECT_NEAR(box.bottom, 99.5f, 1e-3f);
        for (const graphics::Vertex2D& v : draws[0].vertices) {
            // The corners lie at x = -0.5 or x = 49.5, so the sign alone tells the trailing edge
            // from the leading one.
            const bool left = v.x < 0.0f;
            EXPECT_NEAR(v.u, left ? c.uLeft : c.uRight, 1e-4f);
            // At progress 0.25 the trailing edge has alpha 2 x 0.25 = 0.5, stored as 128, while
            // the leading edge stays at 0 until the middle of the fade.
            EXPECT_EQ(Alpha(v), left ? 128u : 0u);
        }
    }
}

// Follows six slices through the first half of the fade. Screen y grows downwards, so a positive
// offset puts a slice below its resting place at y = 0 and a negative one above it.
TEST_F(FadeTest, SliceCrossSendsEvenSlicesUpFromBelowAndOddOnesDownFromAbove) {
    std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create("SliceCrossRight", 6, 1);
    auto* slices = dynamic_cast<vfx::BaseQuadsFade*>(fade.get());
    ASSERT_NE(slices, nullptr);
    for (float progress : {0.05f, 0.2f, 0.45f}) {
        // A copy, because Apply moves the pieces it is given. The stored ones keep their resting
        // places and serve as the reference for x below.
        std::vector<vfx::FadeQuad> quads = slices->GetQuads();
        fade->Apply(progress, quads);
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "progress " << progress << " slice " << i);
            if (i % 2 == 0)
                EXPECT_GT(quads[i].m_offset.y, 0.0f);
            else
                EXPECT_LT(quads[i].m_offset.y, 0.0f);
            // The slices travel vertically, so x must equal the resting value exactly, with no
            // tolerance.
            EXPECT_EQ(quads[i].m_offset.x, slices->GetQuads()[i].m_offset.x);
        }
    }
}

// Pieces per axis: the counts given, at least two; the stored pieces tile the banner, each
// carrying the texture window under it, whatever the order (random ones included).
TEST_F(FadeTest, PiecesTileTheBannerWithAtLeastTwoPerAxis) {
    struct Case {
        const char* keyword;
        int32_t across, down;
        size_t pieces;
    };
    // Curtains and slices divide one axis and ignore the other count: SliceDownRandom with 1
    // across and 9 down raises the 1 to 2 and makes 2 pieces. Boxes multiply both axes, each
    // raised to at least 2, so 3 x 1 becomes 3 x 2 = 6 and 0 x 0 becomes 2 x 2 = 4.
    const Case cases[] = {{"CurtainRight", 0, 0, 2},     {"CurtainDown", 1, 1, 2}, {"SliceDownRandom", 1, 9, 2},
                          {"SliceRightRandom", 9, 1, 2}, {"SliceUpLeft", 5, 1, 5}, {"BoxRight", 0, 0, 4},
                          {"BoxOutUp", 1, 1, 4},         {"BoxDown", 3, 1, 6},     {"BoxLeft", 4, 3, 12}};
    // Checks the stored pieces, not a drawn frame. ASSERT_EQ needs a void function and leaves just
    // this lambda, so the caller's loop goes on after a wrong count.
    auto expectTiling = [](const vfx::BaseQuadsFade& pieces, size_t count) {
        ASSERT_EQ(pieces.GetQuads().size(), count);
        std::set<std::pair<float, float>> places;
        float area = 0.0f;
        for (const vfx::FadeQuad& quad : pieces.GetQuads()) {
            // The set drops duplicates, so its size falls below the count if two pieces share a
            // place, as a faulty shuffle would cause.
            places.insert({quad.m_offset.x, quad.m_offset.y});
            area += quad.m_size.x * quad.m_size.y;
            // Banner and texture both run from 0 to 1, so a piece at offset 0.25 takes its texture
            // from 0.25. The far edge is a sum, hence the float tolerance there.
            EXPECT_EQ(quad.m_uvMin.x, quad.m_offset.x);
            EXPECT_EQ(quad.m_uvMin.y, quad.m_offset.y);
            EXPECT_FLOAT_EQ(quad.m_uvMax.x, quad.m_offset.x + quad.m_size.x);
            EXPECT_FLOAT_EQ(quad.m_uvMax.y, quad.m_offset.y + quad.m_size.y);
        }
        EXPECT_EQ(places.size(), count);
        EXPECT_NEAR(area, 1.0f, 1e-5f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Seeded before Create, because a shuffled order is already in the stored pieces when the
        // fade is returned. The fixed seed makes the shuffle repeatable.
        std::srand(7);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(c.keyword, c.across, c.down);
        auto* pieces = dynamic_cast<vfx::BaseQuadsFade*>(fade.get());
        ASSERT_NE(pieces, nullptr);
        expectTiling(*pieces, c.pieces);
    }
    // Boxes shuffled on both axes (no keyword asks for it) still tile the banner.
    for (unsigned seed : {3u, 11u}) {
        std::srand(seed);
        // Built directly with both orders random; 5 across by 4 down gives the 20 pieces expected.
        const vfx::BoxSlideFade shuffled(5, 4, vfx::kOrderRandom, vfx::kOrderRandom, true, false);
        expectTiling(shuffled, 20);
    }
}

// The order decides which piece moves first: the first stored slice lies at the left going
// right, at the right going left.
TEST_F(FadeTest, TheOrderPlacesTheFirstMovingPiece) {
    struct Case {
        const char* keyword;
        float firstX, firstY;
    };
    // Four pieces are each 0.25 wide or high, so the last one begins at 0.75. That is where the
    // first mover lies when the motion runs left or up.
    for (const Case& c : {Case{"CurtainRight", 0.0f, 0.0f}, Case{"CurtainLeft", 0.75f, 0.0f},
                          Case{"CurtainUp", 0.0f, 0.75f}, Case{"BoxLeft", 0.75f, 0.0f}, Case{"BoxUp", 0.0f, 0.75f}}) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(c.keyword, 4, 4);
        // A cast to a reference throws on the wrong class instead of giving null. The pieces
        // belong to the fade, which must outlive this reference.
        const auto& quads = dynamic_cast<vfx::BaseQuadsFade&>(*fade).GetQuads();
        EXPECT_FLOAT_EQ(quads[0].m_offset.x, c.firstX);
        EXPECT_FLOAT_EQ(quads[0].m_offset.y, c.firstY);
    }
}

TEST_F(FadeTest, RandomAndUnknownNamesGiveTheFadeRandChooses) {
    const vfx::FadeFactory& factory = vfx::Fade::GetFactory();
    for (const std::string name : {"Random", "", "NoSuchFade"}) {
        SCOPED_TRACE(name);
        for (unsigned seed : {1u, 2u, 3u}) {
            std::srand(seed);
            // Repeats the choice that CreateByName should make: the first number after seeding,
            // modulo the 38 keywords, is the index into the list.
            const std::string expected = factory.GetKeywords()[static_cast<size_t>(std::rand()) % kKeywords.size()];
            // The line above has used up a number, so the seed is set again to let CreateByName
            // draw the same one.
            std::srand(seed);
            std::unique_ptr<vfx::Fade> fade = vfx::Fade::CreateByName(name, 2, 2);
            ASSERT_NE(fade, nullptr);
            std::unique_ptr<vfx::Fade> wanted = factory.Create(expected, 2, 2);
            // Applied to the objects, typeid gives their actual class rather than Fade. The match
            // is therefore by class, not by keyword.
            EXPECT_EQ(typeid(*fade), typeid(*wanted)) << expected;
        }
    }
    // A known name is taken as asked, whatever its case, and both piece counts reach the fade
    // unchanged.
    std::unique_ptr<vfx::Fade> named = vfx::Fade::CreateByName("boxoutdown", 3, 2);
    ASSERT_NE(dynamic_cast<vfx::BoxSlideFade*>(named.get()), nullptr);
    EXPECT_EQ(named->GetCountAcross(), 3);
    EXPECT_EQ(named->GetCountDown(), 2);
}

// Tests the piece on its own, without a fade or a renderer: the alpha of its corners, scaling
// about a pivot, and the clamping of a uniform alpha.
TEST(FadeQuad, EdgeAlphaShowsTheLeadingEdgeOnlyAfterTheMiddle) {
    using Q = vfx::FadeQuad;
    struct Case {
        float x;
        int32_t horizontal, vertical;
        float expected[4];  // top-left, top-right, bottom-right, bottom-left
    };
    // At x = 0.25 the trailing edge is 2 x 0.25 = 0.5 and the leading edge 0; at 0.75 they are 1
    // and 2 x 0.75 - 1 = 0.5. A direction of 0 makes the right or bottom edge lead, 1 the left or
    // top, and 4 gives that axis no leading edge. With two directions a corner takes the smaller
    // value, so 0/0 at 0.75 leaves 1 at the top left and 0.5 elsewhere.
    const Case cases[] = {
        {0.25f, 0, 4, {0.5f, 0.0f, 0.0f, 0.5f}}, {0.75f, 0, 4, {1.0f, 0.5f, 0.5f, 1.0f}},
        {0.25f, 1, 4, {0.0f, 0.5f, 0.5f, 0.0f}}, {0.75f, 4, 0, {1.0f, 1.0f, 0.5f, 0.5f}},
        {0.75f, 4, 1, {0.5f, 0.5f, 1.0f, 1.0f}}, {0.75f, 0, 0, {1.0f, 0.5f, 0.5f, 0.5f}},
        {0.25f, 4, 4, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Q quad;
        quad.SetEdgeAlpha(c.x, c.horizontal, c.vertical);
        EXPECT_FALSE(quad.m_uniform);
        for (int32_t corner = 0; corner < 4; ++corner)
            EXPECT_FLOAT_EQ(quad.m_alpha[corner], c.expected[corner])
                << c.x << " " << c.horizontal << "/" << c.vertical << " corner " << corner;
    }

    Q scaled;
    scaled.m_offset = {0.2f, 0.4f};
    scaled.m_size = {0.4f, 0.2f};
    // The pivot is a fraction of the piece, not a place on the banner. Around its middle, x
    // becomes 0.2 + 0.5 x (0.4 - 0.2) = 0.3 and y becomes 0.4 + 0.5 x (0.2 - 0.4) = 0.3.
    scaled.Scale({0.5f, 2.0f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(scaled.m_offset.x, 0.3f);
    EXPECT_FLOAT_EQ(scaled.m_offset.y, 0.3f);
    EXPECT_FLOAT_EQ(scaled.m_size.x, 0.2f);
    EXPECT_FLOAT_EQ(scaled.m_size.y, 0.4f);

    Q uniform;
    uniform.SetAlpha(1.7f);
    EXPECT_EQ(uniform.m_alpha[0], 1.0f);
    uniform.SetAlpha(-0.3f);
    EXPECT_EQ(uniform.m_alpha[0], 0.0f);
    // The second SetAlpha leaves corner 1 at 1, so an alpha set this way has to be read from
    // corner 0.
    EXPECT_EQ(uniform.m_alpha[1], 1.0f);
}

}  // namespace
