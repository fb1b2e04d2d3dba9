// Dynamic images on the offscreen device: texture formats and sizes, uploads into rows wider
// than the picture, drawing what was uploaded, device loss and reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/dx9/images/dx9_dynamic_image.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using imagestest::ImagesGlTest;

class DynamicImages : public ImagesGlTest {
protected:
    // The caller owns the image that the renderer hands out. The cast is unchecked and relies on
    // this renderer making exactly this type.
    std::unique_ptr<graphics::Dx9DynamicImage> Make(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
        return std::unique_ptr<graphics::Dx9DynamicImage>(
            static_cast<graphics::Dx9DynamicImage*>(Renderer().CreateDynamicImage(width, height, bitsPerPixel)));
    }

    static std::vector<uint32_t> Frame(uint32_t width, uint32_t height, uint32_t seed) {
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y) {
            // Red holds x and green y, with alpha full: pixel (47, 19) with seed 0x11 is
            // 0xFF2F1311. Nothing is masked, so width and height must stay within 256 or x would
            // run into the alpha.
            for (uint32_t x = 0; x < width; ++x) pixels[size_t(y) * width + x] = 0xFF000000u | (x << 16) | (y << 8) | seed;
        }
        return pixels;
    }
};

TEST_F(DynamicImages, TextureFormatFollowsTheBitsPerPixelAndTheSizeIsRoundedUp) {
    // A depth of 8 has no format of its own here and gets the 32-bit one, yet the image still
    // reports the 8 it was asked for.
    const struct {
        uint32_t bits;
        gpu::Format format;
    } cases[] = {{16, gpu::Format::R5G6B5}, {24, gpu::Format::R8G8B8}, {32, gpu::Format::A8R8G8B8},
                 {8, gpu::Format::A8R8G8B8}};
    for (const auto& c : cases) {
        std::unique_ptr<graphics::Dx9DynamicImage> image = Make(48, 20, c.bits);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->HasTexture()) << c.bits;
        EXPECT_EQ(image->GetTexture()->GetDesc().format, c.format) << c.bits;
        EXPECT_EQ(image->GetTexture()->GetDesc().usage, gpu::TextureUsage::Dynamic);
        // 48 by 20 grows to the next powers of two, while GetWidth and GetHeight keep the size of
        // the picture.
        EXPECT_EQ(image->GetTextureWidth(), 64u);
        EXPECT_EQ(image->GetTextureHeight(), 32u);
        EXPECT_EQ(image->GetWidth(), 48u);
        EXPECT_EQ(image->GetHeight(), 20u);
        EXPECT_EQ(image->GetBitsPerPixel(), c.bits);
    }
}

TEST_F(DynamicImages, IsATaggedImageWithoutSurfaceThatDoesNotTick) {
    // Has to exist before the image, since the message is written while the image is being made.
    testsupport::LogCapture log;
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(16, 16, 32);
    EXPECT_TRUE(log.Contains("Unable to find loader function for resource dynamic"));
    EXPECT_EQ(image->GetTypeTag(), 0x64796E78u);
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_EQ(image->GetName(), "dynamic");
    EXPECT_FALSE(image->Tick());
    EXPECT_FALSE(image->Load("anything")) << "there is never a resource to attach";
    EXPECT_EQ(image->GetWidth(), 16u);
}

TEST_F(DynamicImages, UploadIntoWiderTextureRowsDrawsThePictureAndLeavesThePadding) {
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(48, 20, 32);
    gpu::Texture* texture = image->GetTexture();
    ASSERT_NE(texture, nullptr);
    // Mark the padding so that the upload can be seen to leave it.
    gpu::LockedRect locked;
    ASSERT_EQ(texture->Lock(0, 0, locked), gpu::kOk);
    // The pitch is in bytes. Without rows longer than the picture's 192 bytes there would be no
    // padding to check.
    ASSERT_GT(locked.pitch, 48 * 4);
    for (int32_t y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch);
        // Fills the whole 64 by 32 texture; the upload should then replace only the 48 by 20
        // corner.
        std::fill(row, row + 64, 0xFFABCDEFu);
    }
    ASSERT_EQ(texture->Unlock(0), gpu::kOk);

    const std::vector<uint32_t> frame = Frame(48, 20, 0x11);
    ASSERT_TRUE(image->Upload(frame.data()));
    img::Picture stored;
    ASSERT_TRUE(images::ReadTextureLevel(*texture, 0, 0, 0, stored));
    EXPECT_EQ(stored.GetArgb(47, 19), frame[19 * 48 + 47]);
    // The first pixel of the second row. A copy in one run, without stepping to the next texture
    // row, would have put it at (48, 0), which is checked next.
    EXPECT_EQ(stored.GetArgb(0, 1), frame[48]);
    EXPECT_EQ(stored.GetArgb(48, 0), 0xFFABCDEFu);
    // Row 20 is the first below the picture, so this covers the padding underneath as the line
    // above covers that on the right.
    EXPECT_EQ(stored.GetArgb(10, 20), 0xFFABCDEFu);

    // The texture coordinates end at 0.75 and 0.625, where the picture ends, so the padding is not
    // drawn.
    DrawImage(image.get(), 4, 6, 48, 20, 48.0f / 64.0f, 20.0f / 32.0f);
    const std::vector<uint32_t> pixels = ReadBack();
    for (uint32_t y : {0u, 7u, 19u}) {
        for (uint32_t x : {0u, 23u, 47u}) EXPECT_EQ(PixelAt(pixels, 4 + x, 6 + y), frame[y * 48 + x]) << x << "," << y;
    }
}

// Draws gathered before an upload keep the picture they were made with.
TEST_F(DynamicImages, UploadWaitsForTheDrawsAlreadyGathered) {
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(16, 16, 32);
    const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    const std::vector<uint32_t> blue(16 * 16, 0xFF0000FFu);
    ASSERT_TRUE(image->Upload(red.data()));
    // Both draws and the upload between them happen in one scene, which lets the first quad still
    // be waiting when the texture changes.
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    Renderer().SetTexture(0, image.get());
    graphics::Vertex2D quad[6];
    const float size = static_cast<float>(dx9test::kSize);
    // Positions and sizes are fractions of the target, hence the division by its size in pixels.
    uint32_t count = BuildQuad(math::Vec2(0, 0), math::Vec2(16 / size, 16 / size), math::Vec2(0, 0),
                               math::Vec2(1, 1), 0xFFFFFFFF, quad);
    Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    // The upload must send the waiting quad off before it overwrites the texture; otherwise both
    // quads would come out blue.
    ASSERT_TRUE(image->Upload(blue.data()));
    count = BuildQuad(math::Vec2(32 / size, 0), math::Vec2(16 / size, 16 / size), math::Vec2(0, 0), math::Vec2(1, 1),
                      0xFFFFFFFF, quad);
    Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 8, 8), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pixels, 40, 8), 0xFF0000FFu);
}

TEST_F(DynamicImages, UploadIsRefusedWhenTheTextureRowsCannotTakeFourBytesAPixel) {
    for (uint32_t bits : {16u, 24u}) {
        // A width of 64 is already a power of two, so there is no padding to help. A row of the
        // frame needs 256 bytes, but 64 texels hold only 128 at 16 bits and 192 at 24.
        std::unique_ptr<graphics::Dx9DynamicImage> image = Make(64, 4, bits);
        const std::vector<uint32_t> frame = Frame(64, 4, 0x22);
        EXPECT_FALSE(image->Upload(frame.data())) << bits;
    }
}

TEST_F(DynamicImages, DeviceLossReleasesTexturesAndResetMakesClearedOnes) {
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(16, 16, 32);
    // A reference, not a copy, so the search at the end sees the list as it is after the image has
    // gone.
    const std::vector<graphics::DynamicImage*>& live = graphics::DynamicImage::GetLiveImages();
    EXPECT_NE(std::find(live.begin(), live.end(), image.get()), live.end());
    const std::vector<uint32_t> frame = Frame(16, 16, 0x33);
    ASSERT_TRUE(image->Upload(frame.data()));

    Renderer().OnDeviceLost();
    EXPECT_FALSE(image->HasTexture());
    EXPECT_FALSE(image->Upload(frame.data()));
    // Empties the stage first, so that a Bind that did set something would be noticed.
    Renderer().SetTexture(0, nullptr);
    EXPECT_TRUE(image->Bind(0));
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(0), nullptr) << "the stage is left as it was";

    ASSERT_TRUE(image->OnDeviceReset());
    ASSERT_TRUE(image->HasTexture());
    img::Picture stored;
    ASSERT_TRUE(images::ReadTextureLevel(*image->GetTexture(), 0, 0, 0, stored));
    // Reset brings back a texture but not its picture: every byte is zero until the next upload.
    EXPECT_TRUE(std::all_of(stored.pixels.begin(), stored.pixels.end(), [](uint8_t b) { return b == 0; }));

    // Kept only to look for the address in the list; the object behind it is destroyed on the next
    // line.
    graphics::DynamicImage* gone = image.get();
    image.reset();
    EXPECT_EQ(std::find(live.begin(), live.end(), gone), live.end());
}

TEST_F(DynamicImages, ResetWaitsForAReadyDevice) {
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(16, 16, 32);
    Renderer().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    // Lets the renderer notice the simulated loss before the image asks whether the device is
    // ready.
    Renderer().CheckDevice();
    EXPECT_FALSE(image->OnDeviceReset());
    EXPECT_TRUE(image->HasTexture()) << "nothing is released while the device is not ready";
}

TEST_F(DynamicImages, ZeroSizedImageHasNoTexture) {
    testsupport::LogCapture log;
    // A single zero side is enough to prevent a texture. The image object itself is still made and
    // can be asked about it.
    std::unique_ptr<graphics::Dx9DynamicImage> image = Make(0, 16, 32);
    EXPECT_FALSE(image->HasTexture());
    EXPECT_TRUE(log.Contains("Unable to create a 0 x 16 texture surface for the AVI file"));
    // A real pixel to point at, so the refusal comes from the absent texture and not from a null
    // pointer.
    const uint32_t pixel = 0;
    EXPECT_FALSE(image->Upload(&pixel));
}

}  // namespace
