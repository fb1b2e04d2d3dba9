// Video textures on the offscreen device, fed by hand-made frames: texture sizes and formats,
// half resolution when texture memory runs low, and the pixel conversions of an upload.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/dx9/images/dx9_theora.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"

namespace dx9theoratest {

using imagestest::ImagesGlTest;

// A video texture given a frame shape and frames directly, as its clip would.
class HandFedTheora : public graphics::DX9Theora {
public:
    // Has to be called before CreateTexture, which sizes the texture from these fields. The stride
    // counts pixels, not bytes, and may exceed the width.
    void Shape(int32_t width, int32_t height, int32_t stride, bool alpha) {
        m_width = static_cast<uint32_t>(width);
        m_height = static_cast<uint32_t>(height);
        m_stride = stride;
        m_alphaVideo = alpha;
    }
    // The frame is only borrowed: the pointer is set for the one upload and cleared again, so the
    // object never holds on to a vector that the caller may destroy straight afterwards.
    void Feed(const std::vector<uint32_t>& frame) {
        m_frame = reinterpret_cast<const uint8_t*>(frame.data());
        SynchTexture();
        m_frame = nullptr;
    }
};

// A frame whose pixel (x, y) is 0x00RRGGBB with red x, green y and blue `blue` (the unused
// fourth byte 0x5A, which must never reach the texture).
std::vector<uint32_t> Gradient(int32_t stride, int32_t height, uint32_t blue) {
    // Widened before multiplying, so that the product is not formed in 32 bits.
    std::vector<uint32_t> frame(size_t(stride) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < stride; ++x) {
            // Each pixel tells where it came from, so a misplaced one shows up in a comparison.
            // With blue 0x33, pixel (13, 7) is 0x5A0D0733. Coordinates repeat after 256.
            frame[size_t(y) * stride + x] = 0x5A000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | blue;
        }
    }
    return frame;
}

class Dx9TheoraTextures : public ImagesGlTest {
protected:
    // Restores the renderer settings the tests change. It belongs here and not at the end of each
    // test because a failed ASSERT leaves the test body early, while TearDown still runs.
    void TearDown() override {
        Renderer().SetDisplay16Bit(false);
        Renderer().SetLowTextureMemory(false);
        Renderer().GetDriver()->SetReportedTextureMemory(std::nullopt);
        ImagesGlTest::TearDown();
    }

    // The texture's level 0 as raw rows of `bytesPerTexel`.
    static img::Picture Texels(graphics::DX9Theora& video) {
        img::Picture picture;
        // EXPECT and not ASSERT, since googletest allows ASSERT only in functions that return
        // nothing.
        EXPECT_TRUE(images::ReadTextureLevel(*video.GetTexture(), 0, 0, 0, picture));
        return picture;
    }
    // Assumes four bytes a texel, so it suits only the 32-bit formats. The 16-bit test reads its
    // texels itself.
    static uint32_t Word(const img::Picture& picture, uint32_t x, uint32_t y) {
        uint32_t word = 0;
        std::memcpy(&word, picture.Row(y) + size_t(x) * 4, 4);
        return word;
    }
};

TEST_F(Dx9TheoraTextures, TextureSizeFormatAndUsedPartFollowTheFrame) {
    // Rows 300 high need a texture of 512, and 320 of 512 texels across gives u = 0.625. The alpha
    // video carries colour and alpha side by side, so its texture is half the stride, 512, and the
    // picture uses 320 of it, again 0.625. A single row still gets a height of 2, hence v = 0.5.
    const struct {
        int32_t width, height, stride;
        bool alpha, display16;
        int32_t pitch, texHeight;
        gpu::Format format;
        float u, v;
    } cases[] = {
        {320, 300, 512, false, false, 512, 512, gpu::Format::X8R8G8B8, 320.0f / 512, 300.0f / 512},
        {640, 240, 1024, true, false, 512, 256, gpu::Format::A8R8G8B8, 640.0f / 512 * 0.5f, 240.0f / 256},
        {100, 64, 128, false, true, 128, 64, gpu::Format::R5G6B5, 100.0f / 128, 1.0f},
        {16, 1, 16, false, false, 16, 2, gpu::Format::X8R8G8B8, 1.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stride " << c.stride);
        // Set before CreateTexture, since the format is chosen there.
        Renderer().SetDisplay16Bit(c.display16);
        HandFedTheora video;
        video.Shape(c.width, c.height, c.stride, c.alpha);
        testsupport::LogCapture log;
        ASSERT_TRUE(video.CreateTexture());
        EXPECT_TRUE(log.Contains("Creating texture for theora surface " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height)));
        ASSERT_NE(video.GetTexture(), nullptr);
        const gpu::TextureDesc& desc = video.GetTexture()->GetDesc();
        EXPECT_EQ(desc.width, c.pitch);
        EXPECT_EQ(desc.height, c.texHeight);
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.usage, gpu::TextureUsage::Dynamic);
        EXPECT_EQ(desc.levels, 1);
        EXPECT_EQ(video.IsRgb565(), c.display16);
        EXPECT_FALSE(video.IsHalfRes());
        EXPECT_FLOAT_EQ(video.GetUVScale().x, c.u);
        EXPECT_FLOAT_EQ(video.GetUVScale().y, c.v);
        EXPECT_FALSE(video.IsReady()) << "no frame has arrived";
    }
}

TEST_F(Dx9TheoraTextures, TextureHeightIsThePowerOfTwoFromTwoUp) {
    const struct {
        // An exact power stays as it is and one more row doubles it, as with 512 and 513. Beyond 1
        // << 30 the next power no longer fits a signed 32-bit number, and the answer is 0.
        int32_t height, expected;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {300, 512}, {512, 512}, {513, 1024},
                 {1 << 30, 1 << 30}, {(1 << 30) + 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(graphics::DX9Theora::TextureHeightFor(c.height), c.expected) << c.height;
}

TEST_F(Dx9TheoraTextures, LowTextureMemoryHalvesTheTextureUnlessItIsSixteenBit) {
    // 512 x 512 texels want 1.5 MiB free; the device reports 1 MiB.
    Renderer().GetDriver()->SetReportedTextureMemory(1u << 20);
    HandFedTheora video;
    video.Shape(400, 300, 512, false);
    ASSERT_TRUE(video.CreateTexture());
    EXPECT_TRUE(video.IsHalfRes());
    EXPECT_EQ(video.GetTexture()->GetDesc().width, 256);
    EXPECT_EQ(video.GetTexture()->GetDesc().height, 256);
    // Halving shrinks the texture and the used part alike, 200 of 256 being the same as 400 of
    // 512, so the scale is still worked out from the full size.
    EXPECT_FLOAT_EQ(video.GetUVScale().x, 400.0f / 512);
    EXPECT_FLOAT_EQ(video.GetUVScale().y, 300.0f / 512);

    // Plenty free, but the renderer's own flag says memory is low.
    Renderer().GetDriver()->SetReportedTextureMemory(1ull << 32);
    Renderer().SetLowTextureMemory(true);
    // Creating again on the same object decides the size afresh from the current settings, in both
    // directions: the last step below goes back to full width.
    ASSERT_TRUE(video.CreateTexture());
    EXPECT_TRUE(video.IsHalfRes());

    // The low memory flag is still on at this point; the 16-bit format takes precedence over it.
    Renderer().SetDisplay16Bit(true);
    ASSERT_TRUE(video.CreateTexture());
    EXPECT_FALSE(video.IsHalfRes()) << "a 16-bit texture is small enough";
    EXPECT_EQ(video.GetTexture()->GetDesc().width, 512);

    Renderer().SetDisplay16Bit(false);
    Renderer().SetLowTextureMemory(false);
    ASSERT_TRUE(video.CreateTexture());
    EXPECT_FALSE(video.IsHalfRes());
    EXPECT_EQ(video.GetTexture()->GetDesc().width, 512);
}

TEST_F(Dx9TheoraTextures, PlainUploadCopiesTheRowsAndClearsNothingElse) {
    HandFedTheora video;
    // The rows are 64 pixels apart but only 40 wide, so the copy has to step by the stride and not
    // by the width.
    video.Shape(40, 20, 64, false);
    ASSERT_TRUE(video.CreateTexture());
    const img::Picture before = Texels(video);
    // The top byte is masked off because an X8R8G8B8 texture has no alpha and that byte means
    // nothing.
    EXPECT_EQ(Word(before, 10, 10) & 0xFFFFFFu, 0u) << "a new texture is black";

    const std::vector<uint32_t> frame = Gradient(64, 20, 0x33);
    video.Feed(frame);
    EXPECT_TRUE(video.IsUploaded());
    const img::Picture texels = Texels(video);
    for (uint32_t y : {0u, 7u, 19u}) {
        // Column 39 and row 19 are the last of the picture, where a copy that stops too soon would
        // show.
        for (uint32_t x : {0u, 13u, 39u}) {
            EXPECT_EQ(Word(texels, x, y) & 0xFFFFFFu, frame[y * 64 + x] & 0xFFFFFFu) << x << "," << y;
        }
    }
}

TEST_F(Dx9TheoraTextures, HalfResolutionTakesEverySecondPixelOfEverySecondRow) {
    Renderer().SetLowTextureMemory(true);
    HandFedTheora video;
    video.Shape(64, 32, 64, false);
    ASSERT_TRUE(video.CreateTexture());
    ASSERT_TRUE(video.IsHalfRes());
    const std::vector<uint32_t> frame = Gradient(64, 32, 0x77);
    video.Feed(frame);
    const img::Picture texels = Texels(video);
    ASSERT_EQ(texels.width, 32u);
    ASSERT_EQ(texels.height, 16u);
    for (uint32_t y : {0u, 5u, 15u}) {
        for (uint32_t x : {0u, 9u, 31u}) {
            // Texel (9, 5) has to equal frame pixel (18, 10), which is 0x120A77. Pixels are
            // picked, not averaged; in a gradient an average would differ from the source.
            EXPECT_EQ(Word(texels, x, y) & 0xFFFFFFu, frame[(2 * y) * 64 + 2 * x] & 0xFFFFFFu) << x << "," << y;
        }
    }
}

TEST_F(Dx9TheoraTextures, AlphaVideoTakesAlphaFromTheRightHalfsBlueByte) {
    // Left half: colour 0xRR GG 10; right half: blue holds the alpha to use (x * 4).
    const int32_t width = 64, height = 8, stride = 64;
    std::vector<uint32_t> frame(size_t(stride) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The bytes that must be ignored are filled on purpose: 0x5A on top of the left half
            // and 0xAB as red in the right half. Either one in a texel would give away a wrong
            // source. Pixel 37 lies 5 into the right half and holds alpha 20.
            frame[size_t(y) * stride + x] = x < width / 2 ? (0x5A000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x10)
                                                          : (0x00AB0000u | uint32_t((x - width / 2) * 4));
        }
    }
    for (bool halfRes : {false, true}) {
        SCOPED_TRACE(halfRes ? "half resolution" : "full resolution");
        Renderer().SetLowTextureMemory(halfRes);
        HandFedTheora video;
        video.Shape(width, height, stride, true);
        ASSERT_TRUE(video.CreateTexture());
        EXPECT_EQ(video.GetTexture()->GetDesc().format, gpu::Format::A8R8G8B8);
        EXPECT_EQ(video.IsHalfRes(), halfRes);
        video.Feed(frame);
        const img::Picture texels = Texels(video);
        const uint32_t step = halfRes ? 2 : 1;
        for (uint32_t y : {0u, 3u}) {
            // Even when doubled, the probes reach no further than source pixel (30, 6), which is
            // still in the left half of the frame.
            for (uint32_t x : {0u, 5u, 15u}) {
                const uint32_t sx = x * step, sy = y * step;
                // Texel (5, 3) is 0x14050310 at full resolution. At half it comes from (10, 6) and
                // is 0x280A0610, which shows that the alpha is thinned out in step with the
                // colour.
                const uint32_t expected = (uint32_t(sx * 4) << 24) | (sx << 16) | (sy << 8) | 0x10;
                EXPECT_EQ(Word(texels, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(Dx9TheoraTextures, SixteenBitUploadPacksFiveSixFive) {
    Renderer().SetDisplay16Bit(true);
    HandFedTheora video;
    video.Shape(16, 4, 16, false);
    ASSERT_TRUE(video.CreateTexture());
    // Low bits are cut off, not rounded. 0x80 keeps 16 of 31 in red and blue and 32 of 63 in
    // green, together 0x8410, while 7 and 3 fall to zero. The top byte of the source plays no
    // part.
    const struct {
        uint32_t source;
        uint16_t packed;
    } cases[] = {{0x00FFFFFF, 0xFFFF}, {0x00FF0000, 0xF800}, {0x0000FF00, 0x07E0}, {0x000000FF, 0x001F},
                 {0xFF000000, 0x0000}, {0x00808080, 0x8410}, {0x00070307, 0x0000}};
    std::vector<uint32_t> frame(16 * 4, 0);
    // The samples go into the second row, so they are found again only if both the frame and the
    // texture are stepped by whole rows.
    for (size_t i = 0; i < std::size(cases); ++i) frame[16 + i] = cases[i].source;
    video.Feed(frame);
    const img::Picture texels = Texels(video);
    for (size_t i = 0; i < std::size(cases); ++i) {
        uint16_t packed = 0;
        std::memcpy(&packed, texels.Row(1) + i * 2, 2);
        EXPECT_EQ(packed, cases[i].packed) << std::hex << cases[i].source;
    }
}

TEST_F(Dx9TheoraTextures, WithoutTextureNothingBindsAndTheStreamIsNotReady) {
    HandFedTheora video;
    video.Shape(32, 32, 32, false);
    // Binding without a texture counts as success, so a caller cannot take the result as proof
    // that something is on the stage.
    EXPECT_TRUE(video.Bind(0));
    // The temporary vector lives until the call returns, which is as long as Feed uses it.
    video.Feed(std::vector<uint32_t>(32 * 32, 0xFFFFFF));
    EXPECT_FALSE(video.IsUploaded());
    EXPECT_FALSE(video.IsReady());
    EXPECT_FALSE(video.HasClip());
    EXPECT_TRUE(video.IsDone()) << "a stream without a clip is done";
}

}  // namespace dx9theoratest
