// A figure drawn on the offscreen device (64 x 64 logical screen): one mirrored, one turned
// a quarter, checked by the pixels at the places the transform puts them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace {

// One pixel in the figure's screen units, where 1.0 spans the whole side: 1/64 on the 64-pixel
// screen.
constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

// Prepares the flag figure and its pack on the real device. The cache is process-wide, so it is
// emptied before loading as well as after each test.
class VAnimGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        WritePicture("vanim/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        // A flag: an 8 x 8 square authored right of the origin, x 4..12 and y -4..4.
        WriteFile("vanim/flag.va1", vanimtest::ToVa1({vanimtest::Square("flag", "vanim/red.png", 0.0f, 8.0f, 0.0f,
                                                                        4.0f)}));
        bones::VAnimCache::Instance().Clear();
        // The pack is built from the vanim folder because none exists yet, so the picture and the
        // source have to be written before this call.
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    }
    void TearDown() override {
        // Emptied while the base fixture is still up, ahead of its own teardown.
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }
};

// The mirrored flag at (16, 16) covers x 4 to 12 and y 12 to 20. The turned one at (40, 40) covers
// x 36 to 44 and y 44 to 52. The black probes sit where a flag that was not mirrored, not turned,
// or turned the other way would land.
TEST_F(VAnimGlTest, MirroredAndTurnedFiguresLandWhereTheTransformPutsThem) {
    bones::VAnimInstance mirrored;
    ASSERT_TRUE(mirrored.SetAnimation("flag"));
    mirrored.SetPosition({16 * kPixel, 16 * kPixel});
    bones::VAnimInstance turned;
    ASSERT_TRUE(turned.SetAnimation("flag"));
    turned.SetXFacing(true);
    turned.SetRotation(90.0f);
    turned.SetPosition({40 * kPixel, 40 * kPixel});

    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    mirrored.Render({0.0f, 0.0f}, 1.0f);
    turned.Render({0.0f, 0.0f}, 1.0f);
    Renderer().EndScene();
    // With no image pending, a black probe cannot be explained by a picture that failed to load.
    EXPECT_EQ(mirrored.GetPendingImageCount(), 0);
    ASSERT_TRUE(mirrored.GetObject(0)->IsDrawn());

    const std::vector<uint32_t> pixels = ReadBack();
    struct Probe {
        const char* what;
        uint32_t x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {"mirrored: left of its origin", 8, 16, dx9test::kRed},
        {"mirrored: nothing right of it", 24, 16, dx9test::kBlack},
        {"turned: below its origin", 40, 48, dx9test::kRed},
        {"turned: nothing right of it", 48, 40, dx9test::kBlack},
        {"turned: nothing above it", 40, 32, dx9test::kBlack},
        {"background", 2, 60, dx9test::kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, p.x, p.y), p.colour, 8))
            << p.what << ": " << std::hex << PixelAt(pixels, p.x, p.y);
    }
}

// Copies in one flat colour: drawn object by object they give the picture that drawing the
// whole figure at each position in turn gives, though two objects of half-transparent
// pictures overlap across the copies.
TEST_F(VAnimGlTest, CopiesInOneColourObjectByObjectMatchWholeFiguresInTurn) {
    // Half alpha makes the layers mix where copies overlap. With one shared colour the order still
    // does not matter: two such layers leave about a quarter of the background whichever comes
    // first.
    WritePicture("vanim/half.png", imagestest::Solid(8, 8, 0x80FFFFFFu));
    WriteFile("vanim/pair.va1", vanimtest::ToVa1({vanimtest::Square("a", "vanim/half.png", 0.0f, 4.0f, 0.0f, 6.0f),
                                                  vanimtest::Square("b", "vanim/red.png", 1.0f, 10.0f, 2.0f, 4.0f)}));
    bones::VAnimCache::Instance().Clear();
    std::filesystem::remove("vanim/mega.p2k");  // built again with the new figure
    ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    bones::VAnimInstance figure;
    ASSERT_TRUE(figure.SetAnimation("pair"));
    const math::Vec2 home{2 * kPixel, 2 * kPixel};
    // The copies lie at most seven pixels apart on an axis while the larger square is 12 wide, so
    // they overlap one another.
    const math::Vec2 positions[] = {{20 * kPixel, 20 * kPixel}, {25 * kPixel, 22 * kPixel}, {22 * kPixel, 27 * kPixel}};

    // Renders one picture from the same start position, background and texture stage, so that the
    // two results can differ only through the drawing order.
    auto draw = [&](bool objectByObject) {
        figure.SetPosition(home);
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(0xFF203040u, 1.0f, 0, true, false, false);
        // Colour comes from the vertex diffuse alone and alpha from the texture alone, so the
        // white and the red picture are drawn in the same colour and keep only their own
        // transparency.
        Renderer().SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueSelectArg1);
        Renderer().SetTexStage(0, graphics::kTexStageColourArg1, graphics::kTexValueDiffuse);
        Renderer().SetTexStage(0, graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1);
        Renderer().SetTexStage(0, graphics::kTexStageAlphaArg1, graphics::kTexValueTexture);
        figure.SetColor(0xFFFFD7B9u);
        if (objectByObject) {
            figure.RenderAt(positions, {0.0f, 0.0f}, 1.0f);
        } else {
            for (const math::Vec2& position : positions) {
                figure.SetPosition(position);
                figure.Render({0.0f, 0.0f}, 1.0f);
            }
            figure.SetPosition(home);
        }
        // Puts the stage back to modulating with the texture, so that the flat colour setup does
        // not carry over into later drawing.
        Renderer().SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueModulate);
        Renderer().SetTexStage(0, graphics::kTexStageColourArg1, graphics::kTexValueTexture);
        Renderer().SetTexStage(0, graphics::kTexStageAlphaOp, graphics::kTexValueModulate);
        Renderer().SetTexStage(0, graphics::kTexStageAlphaArg1, graphics::kTexValueTexture);
        Renderer().EndScene();
        return ReadBack();
    };
    const std::vector<uint32_t> inTurn = draw(false);
    const std::vector<uint32_t> byObject = draw(true);
    // The object-by-object pass ran last, so this shows that RenderAt leaves the figure's own
    // position as it found it.
    EXPECT_EQ(figure.GetPosition().x, home.x);
    EXPECT_EQ(figure.GetPosition().y, home.y);
    EXPECT_EQ(figure.GetPendingImageCount(), 0);
    ASSERT_EQ(inTurn.size(), byObject.size());
    int covered = 0;
    for (uint32_t y = 0; y < dx9test::kSize; ++y) {
        for (uint32_t x = 0; x < dx9test::kSize; ++x) {
            const uint32_t a = PixelAt(inTurn, x, y);
            // ASSERT stops at the first differing pixel instead of reporting up to 4096 of them.
            ASSERT_TRUE(dx9test::ColourNear(PixelAt(byObject, x, y), a, 2)) << x << ", " << y << std::hex << ": " << a;
            // Alpha is masked off before comparing with the clear colour. The count guards against
            // two empty pictures passing as equal.
            if ((a & 0xFFFFFF) != 0x203040u) ++covered;
        }
    }
    // The copies and their overlaps were drawn at all.
    EXPECT_GT(covered, 200);
}

}  // namespace
