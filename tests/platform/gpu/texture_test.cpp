// Texture formats, texel-exact mapping, locks and pitches, mip levels and addressing.
#include "tests/support/gpu/gpu_test_support.h"

#include <cmath>
#include <cstring>

namespace gputest {
namespace {

using TextureTest = GpuTest;

// With edges half a pixel out, each pixel samples the centre of its texel. Linear filtering then
// gives that texel its full weight and must agree with Point; an offset of half a texel would mix
// red with green.
TEST_F(TextureTest, TwoByTwoTextureMapsTexelForTexelEvenWhenFiltered) {
    auto texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    for (gpu::Filter filter : {gpu::Filter::Point, gpu::Filter::Linear}) {
        gpu::SamplerSetup sampler;
        sampler.minFilter = sampler.magFilter = filter;
        Dev().SetSampler(0, sampler);
        // Edges at -0.5 and 1.5: the builders' convention for exact texels.
        DrawTexturedQuad(0, 0, 2, 2, kWhite);
        const auto pixels = ReadBack();
        EXPECT_TRUE(ColourNear(pixels[0], kRed)) << static_cast<int>(filter);
        EXPECT_TRUE(ColourNear(pixels[1], kGreen)) << static_cast<int>(filter);
        EXPECT_TRUE(ColourNear(At(pixels, 0, 1), kBlue)) << static_cast<int>(filter);
        EXPECT_TRUE(ColourNear(At(pixels, 1, 1), kWhite)) << static_cast<int>(filter);
        // Pixels (2, 0) and (0, 2) are the first ones beyond the quad, so a quad one pixel too
        // large is noticed.
        EXPECT_TRUE(ColourNear(pixels[2], kBlack)) << static_cast<int>(filter);
        EXPECT_TRUE(ColourNear(At(pixels, 0, 2), kBlack)) << static_cast<int>(filter);
    }
}

// Each format drawn into an A8R8G8B8 target, so alpha is seen too.
TEST_F(TextureTest, EveryFormatUploadsAndSamplesAsItsLayoutSays) {
    // Keeps the top five bits and stretches 0..31 over 0..255: 0x20 becomes 4, and 4 * 255 / 31 =
    // 32.9 gives 33. The six-bit version turns 0x40 into 16 and then 65, so the first R5G6B5 pixel
    // is expected as 0xFFFF4121.
    auto expand5 = [](uint32_t v) { return static_cast<uint32_t>(std::lround((v >> 3) * 255.0 / 31.0)); };
    auto expand6 = [](uint32_t v) { return static_cast<uint32_t>(std::lround((v >> 2) * 255.0 / 63.0)); };
    // The four bytes within each pixel differ, so exchanged channels can't go unnoticed.
    const uint32_t source[2] = {0x80FF4020, 0x3310E0F0};
    // Formats without alpha are expected to read as opaque, and A8, which has no colour, as black
    // with its own alpha.
    const struct {
        gpu::Format format;
        uint32_t expected[2];
    } cases[] = {
        {gpu::Format::A8R8G8B8, {0x80FF4020, 0x3310E0F0}},
        {gpu::Format::X8R8G8B8, {0xFFFF4020, 0xFF10E0F0}},
        {gpu::Format::R8G8B8, {0xFFFF4020, 0xFF10E0F0}},
        {gpu::Format::A8, {0x80000000, 0x33000000}},
        {gpu::Format::R5G6B5,
         {0xFF000000 | expand5(0xFF) << 16 | expand6(0x40) << 8 | expand5(0x20),
          0xFF000000 | expand5(0x10) << 16 | expand6(0xE0) << 8 | expand5(0xF0)}},
    };
    // Only size and usage are set; the other fields keep the defaults of the description.
    gpu::TextureDesc targetDesc;
    targetDesc.width = 2;
    targetDesc.height = 1;
    targetDesc.usage = gpu::TextureUsage::RenderTarget;
    auto target = Dev().CreateTexture(targetDesc);
    ASSERT_NE(target, nullptr);
    for (const auto& c : cases) {
        auto texture = MakeTexture(2, 1, {source[0], source[1]}, c.format);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(Dev().SetRenderTarget(target.get()), gpu::kOk);
        // Cleared to zero for every format, so pixels of the previous one can't satisfy the check.
        ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0, 1.0f, 0), gpu::kOk);
        ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
        DrawTexturedQuad(0, 0, 2, 1, kWhite);
        gpu::LockedRect locked;
        ASSERT_EQ(target->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
        uint32_t drawn[2];
        std::memcpy(drawn, locked.bits, sizeof(drawn));
        // The lock has to end within the pass, as the same target is drawn into and locked again
        // for the next format.
        ASSERT_EQ(target->Unlock(0), gpu::kOk);
        EXPECT_TRUE(ColourNear(drawn[0], c.expected[0])) << "format " << static_cast<int>(c.format);
        EXPECT_TRUE(ColourNear(drawn[1], c.expected[1])) << "format " << static_cast<int>(c.format);

        // A read-only lock gives back the bytes as they were written.
        gpu::LockedRect back;
        ASSERT_EQ(texture->Lock(0, gpu::kLockReadOnly, back), gpu::kOk);
        if (c.format == gpu::Format::A8) {
            // A8 holds one byte for a texel, so the two alphas lie next to each other.
            EXPECT_EQ(back.bits[0], 0x80);
            EXPECT_EQ(back.bits[1], 0x33);
        } else if (c.format == gpu::Format::A8R8G8B8) {
            EXPECT_EQ(std::memcmp(back.bits, source, 8), 0);
        }
        ASSERT_EQ(texture->Unlock(0), gpu::kOk);
    }
}

TEST_F(TextureTest, RowsWithAPitchLargerThanTheWidthUploadIntact) {
    // 5 pixels of 3 bytes make 15 bytes; rows are 16 bytes apart.
    std::vector<uint32_t> colours;
    // Red climbs from 0 to 238 in steps of 17 while blue falls from 255 to 17. All fifteen pixels
    // differ, so a row that starts at the wrong byte shows up.
    for (int i = 0; i < 15; ++i) {
        colours.push_back(0xFF000000u | static_cast<uint32_t>(i * 17) << 16 | static_cast<uint32_t>(255 - i * 17));
    }
    auto texture = MakeTexture(5, 3, colours, gpu::Format::R8G8B8, gpu::TextureUsage::Dynamic);
    ASSERT_NE(texture, nullptr);
    gpu::LockedRect locked;
    ASSERT_EQ(texture->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
    // The padding byte is what matters here: reading rows 15 bytes apart would shift the second
    // row by one byte and the third by two.
    EXPECT_EQ(locked.pitch, 16);
    ASSERT_EQ(texture->Unlock(0), gpu::kOk);

    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 5, 3, kWhite);
    const auto pixels = ReadBack();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_TRUE(ColourNear(At(pixels, x, y), colours[y * 5 + x]))
                << x << "," << y;
        }
    }
}

// Both usages have to keep the texels outside the locked area when Discard isn't given.
TEST_F(TextureTest, PartialLocksKeepTheRestOfTheLevel) {
    for (gpu::TextureUsage usage : {gpu::TextureUsage::Static, gpu::TextureUsage::Dynamic}) {
        auto texture = MakeTexture(4, 1, {kRed, kRed, kRed, kRed}, gpu::Format::A8R8G8B8, usage);
        ASSERT_NE(texture, nullptr);
        // One texel at x = 2, given as x, y, width and height.
        const gpu::Rect area{2, 0, 1, 1};
        gpu::LockedRect locked;
        ASSERT_EQ(texture->Lock(0, 0, locked, &area), gpu::kOk);
        // `bits` points at the first texel of the area and not of the level, so no offset is
        // added.
        std::memcpy(locked.bits, &kBlue, 4);
        ASSERT_EQ(texture->Unlock(0), gpu::kOk);

        ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
        DrawTexturedQuad(0, 0, 4, 1, kWhite);
        const auto pixels = ReadBack();
        // Pixels 1 and 3 are the neighbours on either side; they show that the write neither
        // spread nor cost the old contents.
        EXPECT_TRUE(ColourNear(pixels[1], kRed)) << static_cast<int>(usage);
        EXPECT_TRUE(ColourNear(pixels[2], kBlue)) << static_cast<int>(usage);
        EXPECT_TRUE(ColourNear(pixels[3], kRed)) << static_cast<int>(usage);
    }
}

TEST_F(TextureTest, LocksRefuseWhatCannotWork) {
    auto texture = MakeTexture(4, 4, std::vector<uint32_t>(16, kRed));
    gpu::LockedRect locked;
    EXPECT_EQ(texture->Lock(1, 0, locked), gpu::kInvalidCall);  // one level only
    // Read-only asks for the old contents and Discard gives them up, so the two together are
    // refused.
    EXPECT_EQ(texture->Lock(0, gpu::kLockReadOnly | gpu::kLockDiscard, locked), gpu::kInvalidCall);
    // x = 2 with width 3 ends at 5, one past the level's width of 4.
    const gpu::Rect outside{2, 2, 3, 1};
    EXPECT_EQ(texture->Lock(0, 0, locked, &outside), gpu::kInvalidCall);
    // A refused lock leaves no pointer behind, so code that tests `bits` doesn't write through an
    // old one.
    EXPECT_EQ(locked.bits, nullptr);
    // Succeeds only if none of the refused calls above left the level locked.
    ASSERT_EQ(texture->Lock(0, 0, locked), gpu::kOk);
    EXPECT_EQ(texture->Lock(0, 0, locked), gpu::kInvalidCall);  // already locked
    EXPECT_EQ(texture->Unlock(0), gpu::kOk);
    // Every Unlock needs a Lock of its own; the one above has already ended it.
    EXPECT_EQ(texture->Unlock(0), gpu::kInvalidCall);
}

TEST_F(TextureTest, DescriptionsTheDeviceCannotMakeAreRefused) {
    // Taken from the driver, so that max + 1 is just over the limit on whatever hardware runs the
    // tests.
    const int32_t max = SharedDriver().GetCaps().maxTextureWidth;
    // In order: a zero width, a negative height, a width over the limit, too many levels, an
    // unknown format, and a depth-stencil buffer on a texture that isn't a render target.
    const struct {
        int32_t width, height, levels;
        gpu::Format format;
        gpu::TextureUsage usage;
        bool depthStencil;
    } cases[] = {
        {0, 4, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::Static, false},
        {4, -1, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::Static, false},
        {max + 1, 4, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::Static, false},
        {4, 4, 4, gpu::Format::A8R8G8B8, gpu::TextureUsage::Static, false},  // a chain has 3
        {4, 4, 1, gpu::Format::Unknown, gpu::TextureUsage::Static, false},
        {4, 4, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::Dynamic, true},
    };
    for (const auto& c : cases) {
        // Starts as success, so kInvalidCall below can only have been written by the call.
        gpu::Result result = gpu::kOk;
        gpu::TextureDesc desc{c.width, c.height, c.levels, c.format, c.usage, c.depthStencil};
        EXPECT_EQ(Dev().CreateTexture(desc, &result), nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(result, gpu::kInvalidCall);
    }
}

TEST_F(TextureTest, MipChainLevelsAreChosenByTheMipFilter) {
    gpu::TextureDesc desc;
    desc.width = 4;
    desc.height = 4;
    // Zero asks for the full chain: 4, 2 and 1 pixels, which makes three levels.
    desc.levels = 0;
    auto texture = Dev().CreateTexture(desc);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetDesc().levels, 3);
    // One colour fills each level, so the colour on screen tells which level was sampled.
    const uint32_t colours[3] = {kRed, kGreen, kBlue};
    for (int32_t level = 0; level < 3; ++level) {
        int32_t w = 0, h = 0;
        texture->GetLevelSize(level, w, h);
        EXPECT_EQ(w, 4 >> level);
        gpu::LockedRect locked;
        // Levels are locked and filled one by one, each with its own pitch.
        ASSERT_EQ(texture->Lock(level, gpu::kLockDiscard, locked), gpu::kOk);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                std::memcpy(locked.bits + y * locked.pitch + x * 4, &colours[level], 4);
            }
        }
        ASSERT_EQ(texture->Unlock(level), gpu::kOk);
    }
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    // Without a mip filter the largest level is used at any size. With Point, 4 texels over 2
    // pixels is a ratio of 2, whose base-2 logarithm picks level 1.
    const struct {
        gpu::Filter mip;
        uint32_t expected;
    } cases[] = {{gpu::Filter::None, kRed}, {gpu::Filter::Point, kGreen}};
    for (const auto& c : cases) {
        gpu::SamplerSetup sampler;
        sampler.mipFilter = c.mip;
        Dev().SetSampler(0, sampler);
        DrawTexturedQuad(0, 0, 2, 2, kWhite);  // half size: level 1
        EXPECT_TRUE(ColourNear(Pixel(0, 0), c.expected)) << static_cast<int>(c.mip);
    }
}

TEST_F(TextureTest, AddressModesWrapOrClamp) {
    auto texture = MakeTexture(2, 1, {kRed, kGreen});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    // The four pixels have their centres at u = 0.25, 0.75, 1.25 and 1.75. Wrap drops the whole
    // part, so 1.25 becomes 0.25 and is red again; Clamp holds the last two at the edge texel,
    // green.
    const struct {
        gpu::AddressMode mode;
        uint32_t expected[4];
    } cases[] = {
        {gpu::AddressMode::Wrap, {kRed, kGreen, kRed, kGreen}},
        {gpu::AddressMode::Clamp, {kRed, kGreen, kGreen, kGreen}},
    };
    for (const auto& c : cases) {
        gpu::SamplerSetup sampler;
        // Only u leaves the range 0 to 1 in the quad below, so the mode for v doesn't matter.
        sampler.addressU = c.mode;
        Dev().SetSampler(0, sampler);
        DrawTexturedQuad(0, 0, 4, 1, kWhite, 0.0f, 0.0f, 2.0f, 1.0f);
        const auto pixels = ReadBack();
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(ColourNear(pixels[x], c.expected[x])) << static_cast<int>(c.mode) << " pixel " << x;
        }
    }
}

TEST_F(TextureTest, CubeTexturesAreCreatedAndFilledFaceByFace) {
    // Level count 0 gives the full chain again: 8, 4, 2 and 1 make four levels.
    auto cube = Dev().CreateCubeTexture(8, 0, gpu::Format::A8R8G8B8);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetLevelCount(), 4);
    EXPECT_EQ(cube->GetEdge(), 8);
    std::vector<uint32_t> face(8 * 8, kGreen);
    for (int32_t f = 0; f < 6; ++f) {
        // The last argument is the distance between rows in bytes: 8 pixels of 4 bytes are 32.
        EXPECT_EQ(cube->UploadFace(f, 0, face.data(), 32), gpu::kOk);
    }
    // Faces run from 0 to 5 and levels from 0 to 3, so this call and the next are each one past
    // the end.
    EXPECT_EQ(cube->UploadFace(6, 0, face.data(), 32), gpu::kInvalidCall);
    EXPECT_EQ(cube->UploadFace(0, 4, face.data(), 32), gpu::kInvalidCall);
    EXPECT_EQ(cube->UploadFace(0, 0, face.data(), 16), gpu::kInvalidCall);  // shorter than a row
    // An edge of zero gives no texture at all, the same as a zero width for a flat one.
    EXPECT_EQ(Dev().CreateCubeTexture(0, 1, gpu::Format::A8R8G8B8), nullptr);
}

}  // namespace
}  // namespace gputest
