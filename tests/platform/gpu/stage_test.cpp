// The texture-stage operations and arguments, drawn and read back from an A8R8G8B8 target.
#include "tests/support/gpu/gpu_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gputest {
namespace {

using gpu::StageArg;
using gpu::StageOp;

// Colours are packed with alpha in the top byte, then red, green and blue. Red and green of
// kDiffuse and kTexel0 each sum to 256, so the addition case really reaches the 255 limit, and the
// diffuse alpha of 0x80 gives the blend case a weight near one half.
constexpr uint32_t kDiffuse = 0x80C08040;
constexpr uint32_t kTexel0 = 0x40408020;
constexpr uint32_t kTexel1 = 0xFF204060;
constexpr uint32_t kFactor = 0x6633CC99;

uint32_t Channel(uint32_t c, int shift) { return c >> shift & 0xFF; }

// Applies op to the four bytes separately and caps each result at 255 before packing, so an
// overflowing channel cannot carry into its neighbour. Only the upper end is limited: an op that
// went below zero would wrap as unsigned and come out as 255.
uint32_t PerChannel(uint32_t a, uint32_t b, uint32_t (*op)(uint32_t, uint32_t)) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= std::min<uint32_t>(255, op(Channel(a, shift), Channel(b, shift))) << shift;
    }
    return out;
}

// Treats 255 as one and rounds to nearest. For kTexel0 and kDiffuse, red is 64 x 192 / 255 =
// 48.19, giving 48, and the whole result is 0x20304008.
uint32_t Modulate(uint32_t a, uint32_t b) {
    return PerChannel(a, b, [](uint32_t x, uint32_t y) { return static_cast<uint32_t>(std::lround(x * y / 255.0)); });
}

// The lambda may return more than 255 because PerChannel does the saturating: kTexel0 plus
// kDiffuse gives 0xC0FFFF60.
uint32_t Add(uint32_t a, uint32_t b) {
    return PerChannel(a, b, [](uint32_t x, uint32_t y) { return x + y; });
}

// Shifts each colour channel from 0..1 to -0.5..0.5, sums the three products and scales by 4;
// alpha takes no part in the sum. A negative sum clamps to zero. For kTexel0 and kDiffuse the sum
// is about 0.0303, times 4 is 0.121, which becomes 31, so the answer is 0x1F1F1F1F. The value
// fills alpha too, which is why the matching case expects it there although its alpha operation
// selects the texture.
uint32_t Dot3(uint32_t a, uint32_t b) {
    double sum = 0.0;
    for (int shift = 0; shift < 24; shift += 8) {
        sum += (Channel(a, shift) / 255.0 - 0.5) * (Channel(b, shift) / 255.0 - 0.5);
    }
    const auto v = static_cast<uint32_t>(std::lround(std::clamp(4.0 * sum, 0.0, 1.0) * 255.0));
    return v << 24 | v << 16 | v << 8 | v;
}

// Needed where the colour and alpha operations pick different sources: kTexel0 with kDiffuse's
// alpha is 0x80408020.
uint32_t Combine(uint32_t colourFrom, uint32_t alphaFrom) {
    return (colourFrom & 0x00FFFFFF) | (alphaFrom & 0xFF000000);
}

// Colour settings come first, then alpha. The last argument picks the vertex's texture coordinate
// set and stays 0 unless a stage needs set 1; fields not assigned here keep the StageSetup
// defaults.
gpu::StageSetup Stage(StageOp colourOp, StageArg c1, StageArg c2, StageOp alphaOp, StageArg a1, StageArg a2,
                      int32_t coordinates = 0) {
    gpu::StageSetup s;
    s.colourOp = colourOp;
    s.colourArg1 = c1;
    s.colourArg2 = c2;
    s.alphaOp = alphaOp;
    s.alphaArg1 = a1;
    s.alphaArg2 = a2;
    s.texCoordIndex = coordinates;
    return s;
}

// Holds the target and the two textures for a test's whole run, so that each DrawStages call only
// has to vary the stage setups and which textures are bound.
class StageTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        gpu::TextureDesc desc;
        desc.width = 4;
        desc.height = 4;
        desc.usage = gpu::TextureUsage::RenderTarget;
        m_target = Dev().CreateTexture(desc);
        ASSERT_NE(m_target, nullptr);
        m_texture0 = MakeTexture(1, 1, {kTexel0});
        // Stage 1's texture: only its right texel is wanted, through coordinate set 1.
        m_texture1 = MakeTexture(2, 1, {0xFF00FF00, kTexel1});
        // The states are read, changed in one field and written back, so the other render states
        // stay as the base fixture left them.
        gpu::RenderStates states = Dev().GetRenderStates();
        states.textureFactor = kFactor;
        Dev().SetRenderStates(states);
    }

    // Draws a two-texture quad (set 0 at texel 0, set 1 at stage 1's right texel) over
    // the target and answers the colour of its first pixel.
    uint32_t DrawStages(const gpu::StageSetup& stage0, const gpu::StageSetup& stage1, bool bindTexture0 = true,
                        bool bindTexture1 = true) {
        // Target, both stages and both texture bindings are set again on every call, so the cases
        // of a table cannot inherit anything from the one before. The clear to zero makes a draw
        // that wrote nothing show up, as no case expects zero.
        EXPECT_EQ(Dev().SetRenderTarget(m_target.get()), gpu::kOk);
        EXPECT_EQ(Dev().Clear(gpu::kClearTarget, 0, 1.0f, 0), gpu::kOk);
        Dev().SetStage(0, stage0);
        Dev().SetStage(1, stage1);
        EXPECT_EQ(Dev().SetTexture(0, bindTexture0 ? m_texture0.get() : nullptr), gpu::kOk);
        EXPECT_EQ(Dev().SetTexture(1, bindTexture1 ? m_texture1.get() : nullptr), gpu::kOk);
        // All four corners carry the same colour and coordinates, so interpolation cannot alter
        // the inputs and any pixel would do. The corners run from -0.5 to 3.5 to cover the 4 by 4
        // target under the half-pixel offset of pixel centres. In set 1, u = 0.75 is the centre of
        // the right half of a texture two texels wide.
        const Vertex2DTwo quad[4] = {
            {-0.5f, -0.5f, 0, 1, kDiffuse, 0.5f, 0.5f, 0.75f, 0.5f},
            {3.5f, -0.5f, 0, 1, kDiffuse, 0.5f, 0.5f, 0.75f, 0.5f},
            {-0.5f, 3.5f, 0, 1, kDiffuse, 0.5f, 0.5f, 0.75f, 0.5f},
            {3.5f, 3.5f, 0, 1, kDiffuse, 0.5f, 0.5f, 0.75f, 0.5f},
        };
        Dev().SetVertexLayout(gpu::VertexLayout::TransformedTwo);
        // Checks here are EXPECT because the ASSERT macros return without a value, which a
        // function answering a colour cannot do.
        EXPECT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad), gpu::kOk);
        gpu::LockedRect locked;
        uint32_t colour = 0;
        EXPECT_EQ(m_target->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
        // If the lock gives no memory, the answer stays 0 and the caller's comparison fails too,
        // instead of the copy reading through null. The first pixel starts at the first byte, so
        // the row pitch is not needed.
        if (locked.bits) {
            std::memcpy(&colour, locked.bits, 4);
        }
        EXPECT_EQ(m_target->Unlock(0), gpu::kOk);
        return colour;
    }

    std::unique_ptr<gpu::Texture> m_target, m_texture0, m_texture1;
};

// Stage 1 is off throughout, so what is read back is stage 0's result alone. Expected values come
// from the helpers above, computed on the CPU from the same constants.
TEST_F(StageTest, FirstStageOperationsAndArguments) {
    const gpu::StageSetup off = gpu::StageSetup::Default(1);
    const struct {
        const char* name;
        gpu::StageSetup stage0;
        uint32_t expected;
    } cases[] = {
        {"modulate", Stage(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse, StageOp::Modulate,
                           StageArg::Texture, StageArg::Diffuse),
         Modulate(kTexel0, kDiffuse)},
        {"add saturates", Stage(StageOp::Add, StageArg::Texture, StageArg::Diffuse, StageOp::Add, StageArg::Texture,
                                StageArg::Diffuse),
         Add(kTexel0, kDiffuse)},
        {"select texture", Stage(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse, StageOp::SelectArg1,
                                 StageArg::Texture, StageArg::Diffuse),
         kTexel0},
        {"select diffuse", Stage(StageOp::SelectArg2, StageArg::Texture, StageArg::Diffuse, StageOp::SelectArg2,
                                 StageArg::Texture, StageArg::Diffuse),
         kDiffuse},
        {"colour and alpha apart", Stage(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse,
                                         StageOp::SelectArg2, StageArg::Texture, StageArg::Diffuse),
         Combine(kTexel0, kDiffuse)},
        {"dot product in every channel", Stage(StageOp::DotProduct3, StageArg::Texture, StageArg::Diffuse,
                                               StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse),
         Dot3(kTexel0, kDiffuse)},
        {"disabled stage leaves the vertex colour", Stage(StageOp::Disable, StageArg::Texture, StageArg::Diffuse,
                                                          StageOp::Disable, StageArg::Texture, StageArg::Diffuse),
         kDiffuse},
        {"texture factor", Stage(StageOp::SelectArg1, StageArg::TextureFactor, StageArg::Diffuse,
                                 StageOp::SelectArg1, StageArg::TextureFactor, StageArg::Diffuse),
         kFactor},
        {"modulate by factor", Stage(StageOp::Modulate, StageArg::Texture, StageArg::TextureFactor,
                                     StageOp::Modulate, StageArg::Texture, StageArg::TextureFactor),
         Modulate(kTexel0, kFactor)},
        {"current is the vertex colour in stage 0", Stage(StageOp::SelectArg1, StageArg::Current,
                                                          StageArg::Texture, StageOp::SelectArg1,
                                                          StageArg::Current, StageArg::Texture),
         kDiffuse},
        {"alpha op off passes alpha through", Stage(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse,
                                                    StageOp::Disable, StageArg::Texture, StageArg::Diffuse),
         Combine(kTexel0, kDiffuse)},
    };
    for (const auto& c : cases) {
        // The case name is streamed because the failing line is the same for every row.
        EXPECT_TRUE(ColourNear(DrawStages(c.stage0, off), c.expected)) << c.name;
    }
}

TEST_F(StageTest, SecondStageBlendsByCurrentAlphaWithItsOwnCoordinates) {
    // Stage 0 passes the vertex colour on unchanged, so Current in stage 1 is exactly kDiffuse,
    // alpha included.
    const gpu::StageSetup diffuse = Stage(StageOp::SelectArg1, StageArg::Diffuse, StageArg::Current,
                                          StageOp::SelectArg1, StageArg::Diffuse, StageArg::Current);
    // The two-texture draw's setup: colour = current x alpha + texture x (1 - alpha),
    // alpha from the texture.
    const gpu::StageSetup blend = Stage(StageOp::BlendCurrentAlpha, StageArg::Current, StageArg::Texture,
                                        StageOp::SelectArg2, StageArg::Current, StageArg::Texture, 1);
    // The weight is 128 / 255, about 0.502. Red is then 192 x 0.502 + 32 x 0.498 = 112, and the
    // full expectation is 0xFF706050, its alpha being kTexel1's because the alpha operation
    // selects the texture.
    const double a = Channel(kDiffuse, 24) / 255.0;
    uint32_t expected = kTexel1 & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double v = Channel(kDiffuse, shift) * a + Channel(kTexel1, shift) * (1.0 - a);
        expected |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    EXPECT_TRUE(ColourNear(DrawStages(diffuse, blend), expected));

    const gpu::StageSetup modulate = Stage(StageOp::Modulate, StageArg::Texture, StageArg::Current,
                                           StageOp::Modulate, StageArg::Texture, StageArg::Current, 1);
    // The same two textures and coordinates with another operation: kTexel1 times kDiffuse is
    // 0x80182018.
    EXPECT_TRUE(ColourNear(DrawStages(diffuse, modulate), Modulate(kTexel1, kDiffuse)));
    // A disabled first stage ends the chain whatever the second says.
    EXPECT_TRUE(ColourNear(DrawStages(gpu::StageSetup::Default(1), modulate), kDiffuse));
}

TEST_F(StageTest, StagesWithoutTextures) {
    // Taking the colour from a missing texture ends the chain: the vertex colour stays.
    const gpu::StageSetup textureFirst = Stage(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse,
                                               StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    // Texture 0 is left unbound. Were the missing texture read as black here, the modulate would
    // give black instead of kDiffuse.
    EXPECT_TRUE(ColourNear(DrawStages(textureFirst, gpu::StageSetup::Default(1), false), kDiffuse));
    // Elsewhere a missing texture reads as opaque black.
    const gpu::StageSetup textureSecond = Stage(StageOp::Modulate, StageArg::Diffuse, StageArg::Texture,
                                                StageOp::Modulate, StageArg::Diffuse, StageArg::Texture);
    // Only the argument order differs from the setup above. Multiplying by opaque black clears the
    // colour, while alpha stays 0x80 because 128 x 255 / 255 is 128.
    EXPECT_TRUE(ColourNear(DrawStages(textureSecond, gpu::StageSetup::Default(1), false), 0x80000000));
}

}  // namespace
}  // namespace gputest
