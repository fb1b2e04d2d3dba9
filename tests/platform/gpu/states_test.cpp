// Blending, the alpha test, stencil and the colour write mask.
#include "tests/support/gpu/gpu_test_support.h"

#include <cmath>
#include <cstring>

namespace gputest {
namespace {

using StatesTest = GpuTest;
using gpu::BlendFactor;

// Shift 24 picks alpha, 16 red, 8 green and 0 blue. The shift binds tighter than the `&`, so the
// channel is moved down first and then cut to eight bits: 0x40C08020 at shift 16 gives 0xC0, which
// is 192 / 255 or about 0.753.
double Fraction(uint32_t colour, int shift) { return (colour >> shift & 0xFF) / 255.0; }

// The factor for one channel (shift 24 is alpha, where "colour" means alpha).
double FactorValue(BlendFactor factor, uint32_t source, uint32_t dest, int shift) {
    switch (factor) {
        case BlendFactor::Zero: return 0.0;
        case BlendFactor::One: return 1.0;
        // At shift 24 this reads source alpha, so for the alpha channel the colour factors and the
        // alpha factors give the same value.
        case BlendFactor::SourceColour: return Fraction(source, shift);
        case BlendFactor::InvSourceColour: return 1.0 - Fraction(source, shift);
        case BlendFactor::SourceAlpha: return Fraction(source, 24);
        case BlendFactor::InvSourceAlpha: return 1.0 - Fraction(source, 24);
        case BlendFactor::DestColour: return Fraction(dest, shift);
        case BlendFactor::InvDestColour: return 1.0 - Fraction(dest, shift);
        case BlendFactor::DestAlpha: return Fraction(dest, 24);
        case BlendFactor::InvDestAlpha: return 1.0 - Fraction(dest, 24);
    }
    // Reached only by a value outside the cases above, each of which returns.
    return 0.0;
}

// Works out on the CPU what the GPU should leave behind: source times its factor plus destination
// times its factor, for each channel on its own. With both factors One, 0x40C08020 over 0x90406090
// gives 0xD0FFE0B0; red would be 0xC0 + 0x40 = 0x100 and is held at 0xFF.
uint32_t Blend(uint32_t source, uint32_t dest, BlendFactor sf, BlendFactor df) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double v = Fraction(source, shift) * FactorValue(sf, source, dest, shift) +
                         Fraction(dest, shift) * FactorValue(df, source, dest, shift);
        // The clamp has to come before the shift. A sum of 256 would otherwise set a bit of the
        // next channel up. No lower clamp is needed, since neither the fractions nor the factors
        // go below zero.
        out |= static_cast<uint32_t>(std::lround(std::min(v, 1.0) * 255.0)) << shift;
    }
    return out;
}

// Each factor is tried alone: as the source factor with the destination multiplied by zero, then
// as the destination factor with the source added in full. A mismatch therefore points at one
// factor on one side.
TEST_F(StatesTest, EveryBlendFactorOnBothSides) {
    // An A8R8G8B8 target, so that destination alpha exists.
    gpu::TextureDesc desc{4, 4, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::RenderTarget, false};
    auto target = Dev().CreateTexture(desc);
    ASSERT_NE(target, nullptr);
    // No channel of either colour is 0 or 255, so no factor taken from them happens to equal Zero
    // or One.
    const uint32_t source = 0x40C08020;
    const uint32_t dest = 0x90406090;
    const BlendFactor factors[] = {
        BlendFactor::Zero,        BlendFactor::One,           BlendFactor::SourceColour, BlendFactor::InvSourceColour,
        BlendFactor::SourceAlpha, BlendFactor::InvSourceAlpha, BlendFactor::DestColour,  BlendFactor::InvDestColour,
        BlendFactor::DestAlpha,   BlendFactor::InvDestAlpha,
    };
    ASSERT_EQ(Dev().SetRenderTarget(target.get()), gpu::kOk);
    for (BlendFactor factor : factors) {
        for (bool onSource : {true, false}) {
            const BlendFactor sf = onSource ? factor : BlendFactor::One;
            const BlendFactor df = onSource ? BlendFactor::Zero : factor;
            // Starting from the device's present states means that only the blend fields differ
            // from what the fixture uses.
            gpu::RenderStates states = Dev().GetRenderStates();
            states.blendEnabled = false;
            Dev().SetRenderStates(states);
            // The previous pass has drawn over the target, so the destination colour, alpha
            // included, is put back before every draw.
            ASSERT_EQ(Dev().Clear(gpu::kClearTarget, dest, 1.0f, 0), gpu::kOk);
            states.blendEnabled = true;
            states.sourceBlend = sf;
            states.destBlend = df;
            Dev().SetRenderStates(states);
            // The quad covers the whole 4 x 4 target, so the first pixel read below stands for all
            // of them.
            DrawQuad(0, 0, 4, 4, source);
            gpu::LockedRect locked;
            ASSERT_EQ(target->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
            uint32_t drawn = 0;
            std::memcpy(&drawn, locked.bits, 4);
            ASSERT_EQ(target->Unlock(0), gpu::kOk);
            // The expected value comes from doubles rounded once at the end, and a GPU may round
            // differently, hence no exact comparison. InvSourceAlpha as source takes red from 192
            // to 192 * 191 / 255 = 143.8, which Blend rounds to 144.
            EXPECT_TRUE(ColourNear(drawn, Blend(source, dest, sf, df)))
                << "factor " << static_cast<int>(factor) << (onSource ? " as source" : " as destination");
        }
    }
}

TEST_F(StatesTest, AlphaTestComparesTheEightBitAlphaWithTheReference) {
    // Alphas just below, at and just above the reference are enough to tell the functions apart:
    // the eight rows hold eight different patterns, so a function mapped to another one fails at
    // least one pixel.
    const struct {
        gpu::Compare function;
        bool drawn[3];  // alpha 127, 128, 129 against 128
    } cases[] = {
        {gpu::Compare::Never, {false, false, false}},      {gpu::Compare::Less, {true, false, false}},
        {gpu::Compare::Equal, {false, true, false}},       {gpu::Compare::LessEqual, {true, true, false}},
        {gpu::Compare::Greater, {false, false, true}},     {gpu::Compare::NotEqual, {true, false, true}},
        {gpu::Compare::GreaterEqual, {false, true, true}}, {gpu::Compare::Always, {true, true, true}},
    };
    for (const auto& c : cases) {
        // Black again for every function, or green left by the previous one would pass for a drawn
        // pixel.
        ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
        gpu::RenderStates states = Dev().GetRenderStates();
        states.alphaTestEnabled = true;
        states.alphaFunction = c.function;
        states.alphaReference = 128;
        Dev().SetRenderStates(states);
        for (int i = 0; i < 3; ++i) {
            const uint32_t alpha = 127u + static_cast<uint32_t>(i);
            // Quad i covers only pixel (i, 0), which lets one read-back serve all three alphas.
            // The first colour is 0x7F00FF00.
            DrawQuad(static_cast<float>(i), 0, static_cast<float>(i + 1), 1, alpha << 24 | 0x00FF00);
        }
        const auto pixels = ReadBack();
        for (int i = 0; i < 3; ++i) {
            // A pixel that passes must equal kGreen exactly although its alpha was 127 to 129, so
            // this relies on the back buffer not returning the drawn alpha and on no blending that
            // would dim the green.
            EXPECT_EQ(pixels[i] == kGreen, c.drawn[i]) << "function " << static_cast<int>(c.function) << " alpha "
                                                       << 127 + i;
        }
    }
    // Switched off, nothing is discarded.
    gpu::RenderStates states = Dev().GetRenderStates();
    states.alphaTestEnabled = false;
    // Never would throw away every pixel if the test still ran, so a green pixel shows that the
    // switch alone decides.
    states.alphaFunction = gpu::Compare::Never;
    Dev().SetRenderStates(states);
    // Alpha is 0 here, and x = 5 lies clear of the three pixels used by the loop, so the green
    // can't be left over from it.
    DrawQuad(5, 0, 6, 1, 0x0000FF00);
    EXPECT_EQ(Pixel(5, 0), kGreen);
}

// Stencil values are checked through colour. Mark changes the stencil and leaves the colours
// alone, while StencilMatches turns a stencil comparison into green or black pixels and leaves the
// stencil alone. Both copy the device's states, so each has to set every field that the other may
// have changed and that matters to it.
class StencilTest : public GpuTest {
protected:
    // Draws green where the stencil equals `value` (through `readMask`) and answers
    // whether pixel (x, 0) turned green.
    bool StencilMatches(int x, uint8_t value, uint8_t readMask = 0xFF) {
        // Only the colour is cleared; the stencil is what is being asked about.
        EXPECT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
        gpu::RenderStates states = Dev().GetRenderStates();
        states.stencilEnabled = true;
        states.stencilFunction = gpu::Compare::Equal;
        states.stencilReference = value;
        states.stencilReadMask = readMask;
        // Keep for all three outcomes, so that a question doesn't alter the answer and several can
        // be asked in a row.
        states.stencilFail = states.stencilDepthFail = states.stencilPass = gpu::StencilOperation::Keep;
        // Mark leaves the colour mask at 0 and may leave a depth test that never passes. Without
        // these two lines no green could appear, whatever the stencil held.
        states.colourWriteMask = 0xF;
        states.depthEnabled = false;
        Dev().SetRenderStates(states);
        // The quad covers row 0 only, across the full width, so any x inside the back buffer may
        // be asked about.
        DrawQuad(0, 0, kBackBufferSize, 1, kGreen);
        return Pixel(x, 0) == kGreen;
    }

    // One quad over pixel (0, 0) with the stencil set up as given, colour writes off.
    void Mark(gpu::Compare function, uint8_t reference, gpu::StencilOperation fail, gpu::StencilOperation depthFail,
              gpu::StencilOperation pass, uint8_t writeMask = 0xFF, bool failDepth = false) {
        gpu::RenderStates states = Dev().GetRenderStates();
        states.stencilEnabled = true;
        states.stencilFunction = function;
        states.stencilReference = reference;
        states.stencilReadMask = 0xFF;
        states.stencilWriteMask = writeMask;
        states.stencilFail = fail;
        states.stencilDepthFail = depthFail;
        states.stencilPass = pass;
        states.colourWriteMask = 0;
        // With the depth test on, Never makes every pixel fail it, which is how the depth-fail
        // operation is reached. With it off the function has no effect.
        states.depthEnabled = failDepth;
        states.depthFunction = gpu::Compare::Never;
        Dev().SetRenderStates(states);
        DrawQuad(0, 0, 1, 1, kGreen);
        // A narrow write mask must not carry over into states copied later: StencilMatches doesn't
        // set this field. The other fields stay as they were set for the draw.
        states.stencilWriteMask = 0xFF;
        Dev().SetRenderStates(states);
    }
};

// Two passes: the first writes 1 into the stencil over columns 0 to 31 without colour, the second
// draws red everywhere but keeps only pixels whose stencil is 1.
TEST_F(StencilTest, MaskLimitsDrawingToTheMarkedArea) {
    gpu::RenderStates states = Dev().GetRenderStates();
    states.stencilEnabled = true;
    states.stencilFunction = gpu::Compare::Always;
    states.stencilReference = 1;
    states.stencilPass = gpu::StencilOperation::Replace;
    states.colourWriteMask = 0;
    Dev().SetRenderStates(states);
    DrawQuad(0, 0, 32, kBackBufferSize, kGreen);
    EXPECT_EQ(Pixel(0, 0), kBlack);  // no colour was written

    // The same `states` object is used again, so the reference is still 1 from the marking pass.
    states.stencilFunction = gpu::Compare::Equal;
    states.stencilPass = gpu::StencilOperation::Keep;
    states.colourWriteMask = 0xF;
    Dev().SetRenderStates(states);
    DrawQuad(0, 0, kBackBufferSize, kBackBufferSize, 0xFFFF0000);
    // Columns 31 and 32 are the two sides of the mask's edge, so a mask one pixel off is noticed.
    EXPECT_EQ(Pixel(31, 40), 0xFFFF0000u);
    EXPECT_EQ(Pixel(32, 40), kBlack);
}

TEST_F(StencilTest, OperationsOnPassFailAndDepthFail) {
    using gpu::StencilOperation;
    // Every row is marked with reference 9, which is no row's start value, so a Replace can be
    // told from a value left alone. The "keep" row has Zero for the other outcomes and would end
    // at 0 if one of those ran. An increment that wrapped would turn 255 into 0, and a decrement 0
    // into 255.
    const struct {
        const char* name;
        uint8_t start;
        gpu::Compare function;
        StencilOperation fail, depthFail, pass;
        bool failDepth;
        uint8_t expected;
    } cases[] = {
        {"keep", 5, gpu::Compare::Always, StencilOperation::Zero, StencilOperation::Zero, StencilOperation::Keep,
         false, 5},
        {"zero", 5, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep, StencilOperation::Zero,
         false, 0},
        {"replace", 5, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep,
         StencilOperation::Replace, false, 9},
        {"increment", 5, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep,
         StencilOperation::IncrementSaturate, false, 6},
        {"increment saturates", 255, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep,
         StencilOperation::IncrementSaturate, false, 255},
        {"decrement", 5, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep,
         StencilOperation::DecrementSaturate, false, 4},
        {"decrement saturates", 0, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Keep,
         StencilOperation::DecrementSaturate, false, 0},
        {"fail", 5, gpu::Compare::Never, StencilOperation::Replace, StencilOperation::Keep, StencilOperation::Keep,
         false, 9},
        {"depth fail", 5, gpu::Compare::Always, StencilOperation::Keep, StencilOperation::Replace,
         StencilOperation::Keep, true, 9},
    };
    for (const auto& c : cases) {
        // The whole stencil gets the start value, including pixel (1, 0), which Mark's one-pixel
        // quad doesn't reach.
        ASSERT_EQ(Dev().Clear(gpu::kClearStencil, 0, 1.0f, c.start), gpu::kOk);
        Mark(c.function, 9, c.fail, c.depthFail, c.pass, 0xFF, c.failDepth);
        EXPECT_TRUE(StencilMatches(0, c.expected)) << c.name;
        EXPECT_TRUE(StencilMatches(1, c.start)) << c.name << ": beside the quad";
    }
}

TEST_F(StencilTest, WriteAndReadMasks) {
    ASSERT_EQ(Dev().Clear(gpu::kClearStencil, 0, 1.0f, 0), gpu::kOk);
    // Only the low four bits may be written: 0xFF through mask 0x0F over a cleared 0 leaves 0x0F.
    Mark(gpu::Compare::Always, 0xFF, gpu::StencilOperation::Keep, gpu::StencilOperation::Keep,
         gpu::StencilOperation::Replace, 0x0F);
    EXPECT_TRUE(StencilMatches(0, 0x0F));
    EXPECT_FALSE(StencilMatches(0, 0xFF));
    // The read mask applies to both sides: 0x0F & 0x0F equals 0xFF & 0x0F, though the full values
    // differ as the line above shows.
    EXPECT_TRUE(StencilMatches(0, 0xFF, 0x0F));  // compared through the read mask
}

TEST_F(StatesTest, ColourWriteMaskKeepsMaskedChannels) {
    // Cleared before the mask is set, so all channels start from known values.
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF204060, 1.0f, 0), gpu::kOk);
    gpu::RenderStates states = Dev().GetRenderStates();
    states.colourWriteMask = gpu::kWriteRed | gpu::kWriteBlue;
    Dev().SetRenderStates(states);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    // White raises red and blue to 0xFF while green keeps the 0x40 of the clear. Pixel (5, 5) lies
    // outside the quad and keeps the clear colour entirely.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFF40FF));
    EXPECT_TRUE(ColourNear(Pixel(5, 5), 0xFF204060));
}

}  // namespace
}  // namespace gputest
