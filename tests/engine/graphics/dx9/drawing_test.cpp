// Drawing through the renderer on the offscreen window, checked pixel by pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/builders/quad_builders.h"
#include "tests/support/gl/dx9_test_support.h"

namespace dx9test {
namespace {

using Dx9DrawingTest = Dx9Test;

// A channel of an ARGB colour as 0 to 1.
float Channel(uint32_t colour, int shift) { return static_cast<float>(colour >> shift & 0xFF) / 255.0f; }

// Clamping comes first because a channel above 1 would overflow its byte and spill into the next
// one. Halves round away from zero, so 0.5 becomes 127.5 and then 128, or 0x80.
uint32_t Pack(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Channel-wise combination of two colours.
template <typename Op>
uint32_t Combine(uint32_t a, uint32_t b, Op op) {
    // Pack takes red, green, blue, alpha, hence the shifts 16, 8, 0 and then 24. Alpha goes
    // through the same operation as the colours, so a caller that only cares about colour has to
    // mask it out.
    return Pack(op(Channel(a, 16), Channel(b, 16)), op(Channel(a, 8), Channel(b, 8)), op(Channel(a, 0), Channel(b, 0)),
                op(Channel(a, 24), Channel(b, 24)));
}

TEST_F(Dx9DrawingTest, ClearsDrawsAQuadFromTheBuildersAndPresents) {
    // Made on first use; from then on every present keeps its frame in the first.
    ASSERT_NE(Gfx().GetLogicalTarget(1), nullptr);
    ASSERT_TRUE(Gfx().BeginScene());
    EXPECT_TRUE(Gfx().IsInScene());
    Gfx().Clear(kBlue, 1.0f, 0, true, true, true);
    // The right and bottom edges are exclusive: the quad fills x 8 to 23 and y 8 to 15. The probes
    // below sit on both sides of those limits.
    DrawQuad(8, 8, 24, 16, kRed);
    Gfx().EndScene();
    EXPECT_FALSE(Gfx().IsInScene());
    ASSERT_TRUE(Gfx().Present());

    // One read-back serves all the probes. The pixels lie row by row, kSize to a row.
    const std::vector<uint32_t> pixels = ReadBack();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x]; };
    EXPECT_TRUE(ColourNear(at(8, 8), kRed, 0));
    EXPECT_TRUE(ColourNear(at(23, 15), kRed, 0));
    EXPECT_TRUE(ColourNear(at(7, 8), kBlue, 0));
    EXPECT_TRUE(ColourNear(at(24, 8), kBlue, 0));
    EXPECT_TRUE(ColourNear(at(8, 16), kBlue, 0));
    EXPECT_TRUE(ColourNear(at(40, 40), kBlue, 0));

    // The present kept the finished frame in the first logical-size target.
    gpu::Texture* target = Gfx().GetLogicalTarget(0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetDesc().width, static_cast<int32_t>(kSize));
    gpu::LockedRect locked;
    ASSERT_EQ(target->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
    uint32_t copied = 0;
    // Reads pixel (10, 10), which lies inside the red quad. Rows are stepped by the pitch in
    // bytes, which may be more than the width times four.
    std::memcpy(&copied, locked.bits + 10 * locked.pitch + 10 * 4, 4);
    target->Unlock(0);
    EXPECT_TRUE(ColourNear(copied, kRed, 0));
}

TEST_F(Dx9DrawingTest, ATwoByTwoTextureLandsTexelForTexelAtOneToOne) {
    // Listed row by row: red and green on top, blue and yellow below.
    const std::vector<uint32_t> texels = {kRed, kGreen, kBlue, 0xFFFFFF00};
    auto texture = MakeTexture(2, 2, texels);
    Gfx().BindTexture(0, texture.get());  // bilinear filtering stays on
    // Two pixels for two texels each way. With bilinear filtering on, the exact colours come out
    // only if every pixel samples the centre of its texel; a shift of half a pixel would mix
    // neighbours and fail the checks.
    DrawQuad(10, 20, 12, 22, kWhite);
    EXPECT_TRUE(ColourNear(Pixel(10, 20), kRed, 0));
    EXPECT_TRUE(ColourNear(Pixel(11, 20), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(10, 21), kBlue, 0));
    EXPECT_TRUE(ColourNear(Pixel(11, 21), 0xFFFFFF00, 0));
    EXPECT_TRUE(ColourNear(Pixel(12, 21), kBlack, 0));
    EXPECT_TRUE(ColourNear(Pixel(9, 20), kBlack, 0));
}

TEST_F(Dx9DrawingTest, AlphaBlendedTexturedQuadMixesWithWhatIsBehind) {
    Gfx().Clear(kBlue, 1.0f, 0, true, false, false);
    // The vertex colour is white, so the texel reaches the blend unchanged. Red gives 255 *
    // 128/255 = 128 (0x80), and the blue behind keeps 255 * 127/255 = 127 (0x7F).
    auto texture = MakeTexture(2, 2, std::vector<uint32_t>(4, 0x80FF0000));
    Gfx().BindTexture(0, texture.get());
    DrawQuad(0, 0, 16, 16, kWhite);
    // 128/255 of red over blue.
    EXPECT_TRUE(ColourNear(Pixel(8, 8), 0xFF80007F));
    EXPECT_TRUE(ColourNear(Pixel(20, 8), kBlue, 0));
}

TEST_F(Dx9DrawingTest, AlphaTestKeepsOnlyTexelsAboveTheReference) {
    // With blending off a texel is either written whole or dropped. Otherwise a faint green from
    // the 0x40 texel could not be told from a failed alpha test.
    Gfx().SetRenderState(graphics::kRenderStateAlphaBlend, 0);
    Gfx().SetRenderState(graphics::kRenderStateAlphaRef, 0x80);
    // Point sampling gives each texel a clean half of the quad, x 0 to 7 and 8 to 15, with no
    // in-between alphas around the reference of 0x80.
    Gfx().SetBilinearFiltering(false);
    auto texture = MakeTexture(2, 1, {0x4000FF00, 0xFF00FF00});
    Gfx().BindTexture(0, texture.get());
    DrawQuad(0, 0, 16, 8, kWhite);
    EXPECT_TRUE(ColourNear(Pixel(3, 4), kBlack, 0));
    EXPECT_TRUE(ColourNear(Pixel(12, 4), kGreen, 0));
}

TEST_F(Dx9DrawingTest, StencilMasksWhereTheSecondQuadLands) {
    // First pass: wherever the quad lands, the stencil is set to the reference value 1, whatever
    // was there before.
    Gfx().SetStencil(graphics::kStencilAlways, 1, 0xFF, graphics::kStencilKeep, graphics::kStencilReplace, graphics::kStencilKeep);
    // No colour channel is written during this pass, so the white quad leaves its mark in the
    // stencil alone.
    Gfx().SetRenderState(graphics::kRenderStateColourWriteMask, 0);
    DrawQuad(8, 8, 24, 24, kWhite);
    // Colour writing has to come back on before the second quad, or the green would never show.
    Gfx().SetRenderState(graphics::kRenderStateColourWriteMask, 0xF);
    // Second pass: only pixels whose stencil equals 1 are drawn. All three operations keep the
    // stored value, so the mask is not changed while it is being used.
    Gfx().SetStencil(graphics::kStencilEqual, 1, 0, graphics::kStencilKeep, graphics::kStencilKeep, graphics::kStencilKeep);
    // Covers far more than the mask, so any green outside 8 to 23 would mean the stencil was
    // ignored.
    DrawQuad(0, 0, 64, 64, kGreen);
    Gfx().DisableStencil();
    EXPECT_TRUE(ColourNear(Pixel(8, 8), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(23, 23), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(24, 24), kBlack, 0));
    EXPECT_TRUE(ColourNear(Pixel(4, 30), kBlack, 0));
}

TEST_F(Dx9DrawingTest, AdditiveBlendAddsTheSourceByItsAlpha) {
    Gfx().Clear(0xFF402010, 1.0f, 0, true, false, false);
    Gfx().SetAdditiveBlend(true);
    // The source is scaled by its alpha and the background kept whole: 0x40 * 128/255 is about
    // 0x20, so 0x40, 0x20, 0x10 become 0x60, 0x40, 0x30.
    DrawQuad(0, 0, 8, 8, 0x80404040);
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFF604030));
    // Back to ordinary blending, where the background is scaled down too: 255 * 128/255 + 64 *
    // 127/255 is about 160, or 0xA0, for red. Were the additive mode still on, red would reach
    // 0xC0. The quad sits beside the first one so that it meets the untouched clear colour.
    Gfx().SetAdditiveBlend(false);
    DrawQuad(8, 0, 16, 8, 0x80FFFFFF);
    EXPECT_TRUE(ColourNear(Pixel(12, 4), 0xFFA09088));
}

TEST_F(Dx9DrawingTest, ColourWriteMaskKeepsTheMaskedChannels) {
    // The bit left out, 2, is green. White drawn over black therefore comes out as magenta.
    Gfx().SetRenderState(graphics::kRenderStateColourWriteMask, 1 | 4);  // red and blue
    DrawQuad(0, 0, 8, 8, kWhite);
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFFFF00FF, 0));
}

TEST_F(Dx9DrawingTest, EachTextureStageOperationCombinesAsIntended) {
    // Colours whose dot product is positive, so that every case draws something.
    const uint32_t texel = 0xFFC08040;
    // Modulated with the texel these give 0xA9, 0x40, 0x08. Added, red and green pass 1 and are
    // clamped, while blue gives 0x40 + 0x20 = 0x60.
    const uint32_t diffuse = 0xFFE08020;
    const uint32_t factor = 0xFF20A060;
    auto texture = MakeTexture(1, 1, {texel});
    auto multiply = [](float a, float b) { return a * b; };
    auto add = [](float a, float b) { return a + b; };
    // The operation moves each channel from 0..1 to a signed value around 0.5, sums the three
    // products, scales by 4 and copies the result to every channel. Here red gives about 0.096,
    // green almost 0 and blue 0.093, so 4 * 0.189 = 0.756, a grey of 0xC1.
    auto dot = [&]() {
        float sum = 0.0f;
        for (int shift : {16, 8, 0}) sum += (Channel(texel, shift) - 0.5f) * (Channel(diffuse, shift) - 0.5f);
        const float value = std::clamp(4.0f * sum, 0.0f, 1.0f);
        return Pack(value, value, value, value);
    };
    // Each case changes a single stage setting and leans on the defaults for the rest. The texture
    // factor row, for instance, only swaps argument 2 and expects the default operation to
    // multiply it with the texel.
    const struct {
        const char* name;
        graphics::TexStageKind kind;
        graphics::TexStageValue value;
        uint32_t expected;
    } cases[] = {
        {"modulate", graphics::kTexStageColourOp, graphics::kTexValueModulate, Combine(texel, diffuse, multiply)},
        {"add", graphics::kTexStageColourOp, graphics::kTexValueAdd, Combine(texel, diffuse, add)},
        {"select argument 1", graphics::kTexStageColourOp, graphics::kTexValueSelectArg1, texel},
        {"select argument 2", graphics::kTexStageColourOp, graphics::kTexValueSelectArg2, diffuse},
        {"dot product", graphics::kTexStageColourOp, graphics::kTexValueDotProduct, dot()},
        {"disable", graphics::kTexStageColourOp, graphics::kTexValueDisable, diffuse},
        {"texture factor", graphics::kTexStageColourArg2, graphics::kTexValueTextureFactor, Combine(texel, factor, multiply)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the stage setting of the previous case, so that the order of the table does not
        // matter. The other states and the texture are therefore set again after it, in every
        // round.
        Gfx().ResetRenderStates();
        Gfx().SetRenderState(graphics::kRenderStateAlphaBlend, 0);
        Gfx().SetRenderState(graphics::kRenderStateTextureFactor, factor);
        Gfx().BindTexture(0, texture.get());
        Gfx().SetTexStage(0, c.kind, c.value);
        DrawQuad(0, 0, 4, 4, diffuse);
        // Alpha is forced to 0xFF on both sides, so only the colours are compared. The expected
        // values carry differing alphas, such as 0xC1 for the dot product.
        EXPECT_TRUE(ColourNear(Pixel(2, 2) | 0xFF000000, c.expected | 0xFF000000));
    }
}

TEST_F(Dx9DrawingTest, StageOneModulatesWithItsOwnTexture) {
    const uint32_t first = 0xFFFF8040;
    const uint32_t second = 0xFF80FF80;
    auto texture0 = MakeTexture(1, 1, {first});
    auto texture1 = MakeTexture(1, 1, {second});
    // Both textures are a single texel, so the texture coordinates cannot affect the outcome.
    Gfx().BindTexture(0, texture0.get());
    Gfx().BindTexture(1, texture1.get());
    Gfx().SetTexStage(1, graphics::kTexStageColourArg1, graphics::kTexValueTexture);
    // "Current" is the result of stage 0, here the first texel times white. Stage 1 multiplies it
    // by its own texel: 0xFF8040 times 0x80FF80 gives 0x808020.
    Gfx().SetTexStage(1, graphics::kTexStageColourArg2, graphics::kTexValueCurrent);
    Gfx().SetTexStage(1, graphics::kTexStageColourOp, graphics::kTexValueModulate);
    DrawQuad(0, 0, 4, 4, kWhite);
    EXPECT_TRUE(ColourNear(Pixel(2, 2), Combine(first, second, [](float a, float b) { return a * b; })));
}

TEST_F(Dx9DrawingTest, TwoTextureDrawBlendsStageOneUnderTheCurrentAlpha) {
    const uint32_t first = 0x80FF0000;   // half-transparent red
    const uint32_t second = 0xFF0000FF;  // blue
    auto texture0 = MakeTexture(1, 1, {first});
    auto texture1 = MakeTexture(1, 1, {second});
    // Frame blending is off, so any mixing seen in the pixel was done between the two texture
    // stages and not with the background.
    Gfx().SetRenderState(graphics::kRenderStateAlphaBlend, 0);
    Gfx().BindTexture(0, texture0.get());
    Gfx().BindTexture(1, texture1.get());
    // Direct3D 9 puts pixel centres on whole coordinates, so -0.5 to 7.5 covers exactly pixels 0
    // to 7. The last four numbers are the texture coordinates for stage 0 and stage 1.
    const graphics::Vertex2DFat quad[4] = {{-0.5f, -0.5f, 0, 1, kWhite, 0, 0, 0, 0},
                                 {7.5f, -0.5f, 0, 1, kWhite, 1, 0, 1, 0},
                                 {-0.5f, 7.5f, 0, 1, kWhite, 0, 1, 0, 1},
                                 {7.5f, 7.5f, 0, 1, kWhite, 1, 1, 1, 1}};
    // Two triangles sharing the edge between vertices 1 and 2. The second starts at 2 so that both
    // wind the same way.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // The test sets no stage operation itself; the draw call arranges stage 1. Red then gets
    // 128/255 of full, 0x80, and blue the remaining 127/255, 0x7F.
    Gfx().DrawFatIndexVertex2D(quad, 4, indices, 6, graphics::kPrimitiveTriangleList);
    // Red by its alpha over blue by the rest; the alpha is stage 1's texture alpha.
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFF80007F));
    // Stage 0 is emptied and stage 1 switched off afterwards.
    EXPECT_EQ(Gfx().GetDevice()->GetTexture(0), nullptr);
    // A stage left on would go on combining its texture into later draws that use one texture.
    EXPECT_EQ(Gfx().GetDevice()->GetStage(1).colourOp, gpu::StageOp::Disable);
}

TEST_F(Dx9DrawingTest, AQuadInWorldSpaceIsDrawnThroughTheProjection) {
    graphics::Matrix4 view;
    // Only the entries that differ from zero are written here and below, so the test relies on a
    // new Matrix4 being all zeros.
    for (int i = 0; i < 4; ++i) view.m[i][i] = 1.0f;
    // Vectors are multiplied as rows, which puts the translation in the fourth row.
    view.m[3][2] = 2.0f;  // the quad two units in front of the eye
    const float nearZ = 0.5f, farZ = 10.0f;
    graphics::Matrix4 projection;  // 90 degrees across, depth 0 to 1
    projection.m[0][0] = 1.0f;
    projection.m[1][1] = 1.0f;
    // Together with m[3][2] this maps the near plane to 0 and the far plane to 1. For the quad at
    // z = 2: (2 * 1.0526 - 0.5263) / 2 is about 0.79, inside the range.
    projection.m[2][2] = farZ / (farZ - nearZ);
    // Copies the view depth into w, so that x and y are divided by it. A corner at x = 1 and depth
    // 2 lands at 0.5, which is pixel 32 + 16 = 48.
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    Gfx().SetTransform(graphics::kTransformView, view);
    Gfx().SetTransform(graphics::kTransformProjection, projection);
    const graphics::Vertex3D quad[6] = {{-1, -1, 0, kGreen, 0, 0}, {1, -1, 0, kGreen, 1, 0}, {-1, 1, 0, kGreen, 0, 1},
                              {-1, 1, 0, kGreen, 0, 1},  {1, -1, 0, kGreen, 1, 0}, {1, 1, 0, kGreen, 1, 1}};
    Gfx().DrawVertex3D(quad, 6, graphics::kPrimitiveTriangleList);
    // Half the size of the view, centred: pixels 16 to 47.
    EXPECT_TRUE(ColourNear(Pixel(32, 32), kGreen, 0));
    // The probes stay at least a pixel clear of the edges, so the result does not hang on how the
    // boundary pixels are rounded.
    EXPECT_TRUE(ColourNear(Pixel(17, 17), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(46, 46), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(14, 32), kBlack, 0));
    EXPECT_TRUE(ColourNear(Pixel(32, 49), kBlack, 0));

    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    // Wipes the first quad; its green would otherwise pass for the indexed draw.
    Gfx().Clear(kBlack, 1.0f, 0, true, false, false);
    Gfx().DrawIndexVertex3D(quad, 6, indices, 6, graphics::kPrimitiveTriangleList);
    EXPECT_TRUE(ColourNear(Pixel(32, 32), kGreen, 0));
}

TEST_F(Dx9DrawingTest, EveryPrimitiveKindDrawsItsShape) {
    // Whole coordinates hit pixel centres, which suits points and lines. The filled shapes below
    // use halves, so that 19.5 to 23.5 fills pixels 20 to 23.
    auto vertex = [](float x, float y) { return graphics::Vertex2D{x, y, 0.0f, 1.0f, kWhite, 0, 0}; };
    const graphics::Vertex2D points[2] = {vertex(5, 5), vertex(7, 5)};
    Gfx().DrawVertex2D(points, 2, graphics::kPrimitivePointList);
    const graphics::Vertex2D lines[2] = {vertex(0, 10), vertex(8, 10)};
    Gfx().DrawVertex2D(lines, 2, graphics::kPrimitiveLineList);
    // Three vertices make two joined segments, across to (8, 14) and then down. The probe at (8,
    // 15) can only be lit by the second.
    const graphics::Vertex2D strip[3] = {vertex(0, 14), vertex(8, 14), vertex(8, 16)};
    Gfx().DrawVertex2D(strip, 3, graphics::kPrimitiveLineStrip);
    const graphics::Vertex2D triangles[4] = {vertex(19.5f, 19.5f), vertex(23.5f, 19.5f), vertex(19.5f, 23.5f),
                                   vertex(23.5f, 23.5f)};
    Gfx().DrawVertex2D(triangles, 4, graphics::kPrimitiveTriangleStrip);
    // A fan goes round the outline, whereas the strip above zigzags; hence the different order of
    // the last two corners.
    const graphics::Vertex2D fan[4] = {vertex(29.5f, 19.5f), vertex(33.5f, 19.5f), vertex(33.5f, 23.5f),
                             vertex(29.5f, 23.5f)};
    Gfx().DrawVertex2D(fan, 4, graphics::kPrimitiveTriangleFan);
    const graphics::Vertex2D quad[4] = {vertex(39.5f, 19.5f), vertex(43.5f, 19.5f), vertex(39.5f, 23.5f),
                              vertex(43.5f, 23.5f)};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    Gfx().DrawIndexVertex2D(quad, 4, indices, 6, graphics::kPrimitiveTriangleList);

    // The shapes do not overlap, so one read-back after all the draws still judges each kind by
    // itself.
    const std::vector<uint32_t> pixels = ReadBack();
    auto lit = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x] == kWhite; };
    EXPECT_TRUE(lit(5, 5));
    EXPECT_TRUE(lit(7, 5));
    // The gap between the two points shows that they were not joined into a line.
    EXPECT_FALSE(lit(6, 5));
    EXPECT_TRUE(lit(3, 10));
    EXPECT_TRUE(lit(3, 14));
    EXPECT_TRUE(lit(8, 15));
    EXPECT_TRUE(lit(20, 20) && lit(23, 23));
    EXPECT_TRUE(lit(30, 20) && lit(33, 23));
    EXPECT_TRUE(lit(40, 20) && lit(43, 23));
    EXPECT_FALSE(lit(44, 23));
    EXPECT_FALSE(lit(28, 20));
}

TEST_F(Dx9DrawingTest, GatheredDrawsLookTheSameAsDrawsSentOneByOne) {
    auto texture = MakeTexture(2, 2, {0xC0FF8040, 0x80408020, 0x40FFFFFF, 0xFF102030});
    auto drawAll = [&](bool oneByOne) {
        Gfx().Clear(0xFF204060, 1.0f, 0, true, false, false);
        Gfx().BindTexture(0, texture.get());
        // Quads of 12 by 10 are set 5 and 7 pixels apart, so neighbours overlap. As most texels
        // are translucent, a changed drawing order or a lost quad would alter the picture.
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>(i % 8) * 5.0f;
            const float y = static_cast<float>(i / 8) * 7.0f;
            DrawQuad(x, y, x + 12, y + 10, i % 2 ? 0xA0FFFFFF : 0xFF80C0FF);
            // Sends each quad off before the next one is added, which gives the reference picture
            // for the gathered run.
            if (oneByOne) Gfx().FlushBatch();
        }
        return ReadBack();
    };
    const std::vector<uint32_t> separate = drawAll(true);
    const std::vector<uint32_t> gathered = drawAll(false);
    EXPECT_EQ(separate, gathered);
    // Pixel (2, 2) lies in the first quad. Without this check two equally empty pictures would
    // pass.
    EXPECT_NE(gathered[2 * kSize + 2], 0xFF204060u);  // something was drawn
}

// The depth counter rises after every 2D draw and passes the far plane after the 10,000th
// of a scene; the draws after it still land.
TEST_F(Dx9DrawingTest, TwentyThousandSpritesInOneSceneAllLandTheLastOneIncluded) {
    constexpr int kSprites = 20000;
    ASSERT_TRUE(Gfx().BeginScene());
    Gfx().Clear(kBlack, 1.0f, 0, true, true, true);
    // Stops one short of the total: the red quad below is number 20,000 and stands alone, so
    // nothing else can colour its place.
    for (int i = 0; i < kSprites - 1; ++i) {
        const float x = static_cast<float>(i % 4) * 8.0f;
        // There are four columns and the colour follows odd and even, so a column gets the same
        // colour in every round.
        DrawQuad(x, 0, x + 8, 8, i % 2 ? kBlue : kGreen);
    }
    DrawQuad(40, 40, 48, 48, kRed);
    Gfx().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x]; };
    EXPECT_TRUE(ColourNear(at(40, 40), kRed, 0));
    EXPECT_TRUE(ColourNear(at(47, 47), kRed, 0));
    EXPECT_TRUE(ColourNear(at(48, 48), kBlack, 0));
    EXPECT_TRUE(ColourNear(at(28, 4), kBlue, 0));  // sprite 19,998 (odd), the last of the row
}

// Every sprite its own draw call: after 100,000 of them the last 64, one per cell of an
// 8 x 8 grid, show in their cells with their own colours.
TEST_F(Dx9DrawingTest, OneHundredThousandDrawCallsInOneSceneLeaveTheLastOnesInPlace) {
    constexpr int kDraws = 100000;
    constexpr int kCells = 64;
    // The unsigned product wraps at 32 bits and its upper 24 bits become the colour: 1 gives
    // 0xFF9E3779, 2 gives 0xFF3C6EF3. Neighbouring draws thus differ clearly, and the full alpha
    // lets each sprite replace the one beneath it.
    auto colourOf = [](int i) { return 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u) >> 8 & 0xFFFFFF); };
    ASSERT_TRUE(Gfx().BeginScene());
    Gfx().Clear(kBlack, 1.0f, 0, true, true, true);
    for (int i = 0; i < kDraws; ++i) {
        // Evaluated from left to right: the cell is i % 64, then its column and row. Draw 99,999
        // is cell 31, column 7 and row 3, at (56, 24).
        const float x = static_cast<float>(i % kCells % 8) * 8.0f;
        const float y = static_cast<float>(i % kCells / 8) * 8.0f;
        DrawQuad(x, y, x + 8, y + 8, colourOf(i));
        // Without this the quads could be gathered, and the test would no longer make 100,000
        // separate draws.
        Gfx().FlushBatch();
    }
    Gfx().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // Any 64 draws in a row touch every cell once. These begin at draw 99,936 in cell 32 and wrap
    // round to cell 31.
    for (int i = kDraws - kCells; i < kDraws; ++i) {
        const int cell = i % kCells;
        // The middle of the cell, four pixels in from its left and top edges.
        const size_t at = static_cast<size_t>(cell / 8 * 8 + 4) * kSize + static_cast<size_t>(cell % 8 * 8 + 4);
        EXPECT_TRUE(ColourNear(pixels[at], colourOf(i), 0)) << "draw " << i;
    }
}

}  // namespace
}  // namespace dx9test
