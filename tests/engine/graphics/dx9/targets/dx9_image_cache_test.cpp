// Render targets on the graphics device: drawing into them, reading them back, surviving a
// device loss through their memory copy, copying the back buffer, binding, saving.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "platform/image/image_codec.h"
#include "tests/engine/graphics/targets/cache_pool_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace dx9test {
namespace {

// The fixture adds a typed Get and a known picture to the pool fixture. Tests take a target from
// the pool, draw between BeginRender and EndRender, and check the result through ReadPixels for
// the target or Pixel for the back buffer. The returned pointers are not owned by the tests; a
// target goes back through the pool's Release.
class RenderTargetTest : public CachePoolTest {
protected:
    graphics::DX9ImageCache* Get(uint32_t width, uint32_t height, uint32_t bits = 32) {
        // The cast is unchecked and relies on the pool making targets of this type. A null result
        // stays null, so callers can still test for it.
        return static_cast<graphics::DX9ImageCache*>(m_pool->Get(width, height, bits, "target_test", "Get", 1));
    }
    // Blue everywhere, a red square over pixels [8, 24) and a green one over [40, 56).
    void DrawPattern(graphics::ImageCache& target) {
        // A failed assertion here ends only this helper; the calling test carries on with an
        // undrawn target.
        ASSERT_TRUE(target.BeginRender());
        target.Clear(kBlue);
        DrawQuad(8, 8, 24, 24, kRed);
        DrawQuad(40, 40, 56, 56, kGreen);
        target.EndRender();
    }
    // Rows lie one after another without padding, so the width must be that of the target read and
    // not that of the screen.
    static uint32_t At(const uint32_t* pixels, uint32_t width, uint32_t x, uint32_t y) { return pixels[y * width + x]; }
};

TEST_F(RenderTargetTest, DrawingGoesIntoTheTargetAndLeavesTheBackBufferAlone) {
    graphics::DX9ImageCache* target = Get(64, 64);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->IsContentsValid());
    // Offsets other than zero are set beforehand, so that the test can see them go to 0 during
    // drawing and come back as 5 and 3 after EndRender.
    graphics::SetPixelOffsets(5, 3);
    ASSERT_TRUE(target->BeginRender());
    EXPECT_TRUE(graphics::IsDrawingIntoCache());
    // No scene was opened by the test: BeginRender sees to that itself.
    EXPECT_TRUE(Gfx().IsInScene());
    // The letterbox does not shift drawing into a target.
    EXPECT_EQ(graphics::GetPixelOffsets().x, 0);
    EXPECT_EQ(graphics::GetPixelOffsets().y, 0);
    target->Clear(kBlue);
    DrawQuad(8, 8, 24, 24, kRed);
    target->EndRender();
    EXPECT_FALSE(graphics::IsDrawingIntoCache());
    EXPECT_EQ(graphics::GetPixelOffsets().x, 5);
    EXPECT_EQ(graphics::GetPixelOffsets().y, 3);
    EXPECT_TRUE(target->IsContentsValid());
    EXPECT_EQ(target->GetBeginCount(), 1);
    EXPECT_EQ(target->GetEndCount(), 1);

    std::unique_ptr<uint32_t[]> pixels = target->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    // The four points test the edges of the square: 8 and 23 are inside, 24 and 7 are outside. A
    // shift by one pixel in either direction would fail one of them.
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 8, 8), kRed));
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 23, 23), kRed));
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 24, 24), kBlue));
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 7, 8), kBlue));
    // The same position is red in the target, so black here shows that the back buffer was not
    // touched.
    EXPECT_TRUE(ColourNear(Pixel(8, 8), kBlack));

    // Drawing afterwards reaches the back buffer again, over its whole size.
    DrawQuad(0, 0, 64, 64, kWhite);
    EXPECT_TRUE(ColourNear(Pixel(63, 63), kWhite));
}

TEST_F(RenderTargetTest, TheDeviceRoundsTheRequestAndTheTargetKeepsItsAnswer) {
    const struct {
        uint32_t width, height, expectWidth, expectHeight;
    } cases[] = {{300, 200, 512, 256}, {64, 64, 64, 64}, {1, 33, 1, 64}, {100, 1000, 128, 1024}};
    for (const auto& c : cases) {
        graphics::DX9ImageCache* target = Get(c.width, c.height);
        ASSERT_NE(target, nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(target->GetWidth(), c.expectWidth);
        EXPECT_EQ(target->GetHeight(), c.expectHeight);
        // The extent is the full texture even after rounding, not 300/512, because the target
        // takes the rounded size as its own.
        EXPECT_EQ(target->GetUVExtent().x, 1.0f);
        // Four bytes per pixel: 512 x 256 gives 524288 bytes.
        EXPECT_EQ(target->GetMemoryUsage(), c.expectWidth * c.expectHeight * 4);
    }
}

TEST_F(RenderTargetTest, NothingIsDrawnWhileTheRendererCannotDraw) {
    graphics::DX9ImageCache* target = Get(64, 64);
    Gfx().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    // CheckDevice lets the renderer notice the simulated loss. After that BeginRender must fail
    // without side effects: no count and no drawing flag.
    ASSERT_FALSE(Gfx().CheckDevice());
    EXPECT_FALSE(target->BeginRender());
    EXPECT_EQ(target->GetBeginCount(), 0);
    EXPECT_FALSE(graphics::IsDrawingIntoCache());
    // Ending without a successful begin must not mark the contents as valid.
    target->EndRender();
    EXPECT_FALSE(target->IsContentsValid());
}

TEST_F(RenderTargetTest, ASurvivedDeviceLossRestoresTheSamePixels) {
    graphics::ImageCachePool* pool = Gfx().GetRenderCachePool();
    ASSERT_NE(pool, nullptr);
    // A spare that waits in the free list, and a target made for this request.
    pool->Release(pool->Get(512, 512, 32, "target_test", "Spare", 1), false);
    // The spare of 512x512 is too small for this request, so the pool has to make a new target.
    // The label and the one entry still in the free list confirm that.
    auto* target = static_cast<graphics::DX9ImageCache*>(pool->Get(1024, 1024, 32, "target_test", "Loss", 2));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->GetLabel().find("New") != std::string::npos);
    ASSERT_EQ(pool->GetFree().size(), 1u);
    DrawPattern(*target);
    // This copy has to be made before the loss. Direct3D 9 does not keep the contents of render
    // targets when the device is lost, so the memory copy is the source for the restore.
    ASSERT_TRUE(target->CopyToMemory());
    const std::unique_ptr<uint32_t[]> before = target->ReadPixels();

    // The window handler's reset sequence with a lost device.
    Gfx().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    ASSERT_FALSE(Gfx().CheckDevice());
    // Direct3D 9 refuses a reset while render targets still exist, so textures must be released
    // here, before ResetWindow. That includes the spares in the free list, which nobody is using
    // at the moment.
    Gfx().OnDeviceLost();
    EXPECT_EQ(target->GetTexture(), nullptr);
    EXPECT_FALSE(target->IsContentsValid());
    for (const auto& spare : pool->GetFree()) EXPECT_EQ(static_cast<graphics::DX9ImageCache*>(spare.get())->GetTexture(), nullptr);
    {
        testsupport::LogCapture log;
        // With the device still lost, the restore starts, as the log shows, but cannot recreate
        // the texture and reports failure. The memory copy must survive this attempt, because the
        // later restore uses it.
        EXPECT_FALSE(target->RestoreBuffer());
        EXPECT_TRUE(log.Contains("Beginning restore..."));
    }
    // A lost device cannot be reset yet; it has to reach this state first. Only then can the
    // window be reset and the renderer told that the device is back.
    Gfx().GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    ASSERT_TRUE(Gfx().ResetWindow(kSize, kSize, false));
    Gfx().OnDeviceRestored();
    {
        testsupport::LogCapture log;
        // This one call recreates the texture at its former size and fills it from the memory
        // copy.
        ASSERT_TRUE(target->RestoreBuffer());
        EXPECT_TRUE(log.Contains("recreating render target 1024x1024"));
        EXPECT_TRUE(log.Contains("Copied to memory..."));
    }
    EXPECT_TRUE(target->IsContentsValid());
    const std::unique_ptr<uint32_t[]> after = target->ReadPixels();
    ASSERT_NE(after, nullptr);
    // An exact comparison, not one with a tolerance: the way through memory must not change a
    // single byte.
    EXPECT_EQ(std::memcmp(before.get(), after.get(), 1024 * 1024 * 4), 0);
    // Two blank pictures would also be equal, so one pixel inside the red square is checked as
    // well.
    EXPECT_TRUE(ColourNear(after[10 * 1024 + 10], kRed));
    pool->Release(target, false);
}

TEST_F(RenderTargetTest, ContentsThatWereNeverDrawnAreNotCopiedOrRestored) {
    graphics::DX9ImageCache* target = Get(64, 64);
    // There is nothing to copy or restore until a target has been drawn into, and both calls say
    // so by returning false.
    EXPECT_FALSE(target->CopyToMemory());
    EXPECT_FALSE(target->RestoreBuffer());
    DrawPattern(*target);
    ASSERT_TRUE(target->CopyToMemory());
    // A memory copy of another size is refused.
    graphics::DX9ImageCache* other = Get(32, 32);
    // The source is 64x64 and valid, so the differing size is what stops the copy. The smaller
    // target stays invalid and is not partly filled.
    other->CopyFrom(*target);
    EXPECT_FALSE(other->IsContentsValid());
}

TEST_F(RenderTargetTest, AReleasedTextureIsRecreatedByTheNextBegin) {
    graphics::DX9ImageCache* target = Get(64, 64);
    // Passing true gives up the texture as well, so the memory usage drops to 0 while the object
    // itself stays in the pool.
    m_pool->Release(target, true);
    EXPECT_EQ(target->GetTexture(), nullptr);
    EXPECT_EQ(target->GetMemoryUsage(), 0u);
    // The pool hands out the same object again although its texture is gone. Recreating it is left
    // to BeginRender, which DrawPattern calls.
    ASSERT_EQ(Get(64, 64), target);
    testsupport::LogCapture log;
    DrawPattern(*target);
    EXPECT_TRUE(log.Contains("recreating render target 64x64"));
    EXPECT_TRUE(target->IsContentsValid());
    std::unique_ptr<uint32_t[]> pixels = target->ReadPixels();
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 10, 10), kRed));
}

TEST_F(RenderTargetTest, CopyFromTakesTheOtherTargetsPixels) {
    graphics::DX9ImageCache* source = Get(64, 64);
    graphics::DX9ImageCache* copy = Get(64, 64);
    DrawPattern(*source);
    // CopyFrom works through the source's memory copy. The source has none yet, so the check after
    // the call shows that CopyFrom made it.
    ASSERT_FALSE(source->HasMemoryCopy());
    copy->CopyFrom(*source);
    EXPECT_TRUE(source->HasMemoryCopy());
    EXPECT_TRUE(copy->IsContentsValid());
    const std::unique_ptr<uint32_t[]> a = source->ReadPixels();
    const std::unique_ptr<uint32_t[]> b = copy->ReadPixels();
    EXPECT_EQ(std::memcmp(a.get(), b.get(), 64 * 64 * 4), 0);
}

TEST_F(RenderTargetTest, TheBackBufferIsCopiedAsItIsOrAtTheTopLeftOfALargerTarget) {
    ASSERT_TRUE(Gfx().BeginScene());
    Gfx().Clear(kWhite, 1.0f, 0, true, false, false);
    DrawQuad(0, 0, 32, 32, kRed);
    DrawQuad(32, 32, 64, 64, kGreen);
    Gfx().EndScene();
    const std::vector<uint32_t> back = ReadBack();

    graphics::DX9ImageCache* same = Get(64, 64);
    ASSERT_TRUE(same->FromBackBuffer());
    const std::unique_ptr<uint32_t[]> samePixels = same->ReadPixels();
    // The comparison is exact, because equal sizes leave no reason for scaling or filtering.
    EXPECT_EQ(std::memcmp(samePixels.get(), back.data(), 64 * 64 * 4), 0);

    graphics::DX9ImageCache* larger = Get(128, 128);
    ASSERT_TRUE(larger->FromBackBuffer());
    const std::unique_ptr<uint32_t[]> largerPixels = larger->ReadPixels();
    // Rows are compared one at a time because they are 128 pixels apart in the target and 64 in
    // the back buffer.
    for (uint32_t y = 0; y < 64; ++y) {
        ASSERT_EQ(std::memcmp(largerPixels.get() + y * 128, back.data() + y * 64, 64 * 4), 0) << "row " << y;
    }
    // One point to the right of the copied area and one below it; the rest of the target has to be
    // cleared, not left with old contents.
    EXPECT_EQ(At(largerPixels.get(), 128, 100, 10), 0u);  // transparent black
    EXPECT_EQ(At(largerPixels.get(), 128, 10, 100), 0u);
}

TEST_F(RenderTargetTest, BackBufferCopiesRefuseSmallTargetsOtherFormatsAndLostDevices) {
    // One row for each reason to refuse. A 16 bit target of the right size gives the same message
    // as one that is too small. The lost device has to come last, since nothing brings the device
    // back for a further row.
    const struct {
        const char* what;
        uint32_t width, height, bits;
        bool lose, release;
        const char* message;
    } cases[] = {
        {"smaller than the screen", 32, 32, 32, false, false, "Target image cache to copy backbuffer is of insufficient size"},
        {"16 bits", 64, 64, 16, false, false, "Target image cache to copy backbuffer is of insufficient size"},
        {"without texture", 64, 64, 32, false, true, "Invalid target for image cache to copy backbuffer"},
        {"lost device", 64, 64, 32, true, false, "Backbuffer is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::DX9ImageCache* target = Get(c.width, c.height, c.bits);
        ASSERT_NE(target, nullptr);
        // The target is still in use by the test; just its texture is taken away.
        if (c.release) target->ReleaseSurface();
        if (c.lose) {
            Gfx().GetDevice()->SimulateState(gpu::DeviceState::Lost);
            Gfx().CheckDevice();
        }
        testsupport::LogCapture log;
        EXPECT_FALSE(target->FromBackBuffer());
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST_F(RenderTargetTest, PixelsAreReadAndEditedOnlyOn32BitTargets) {
    graphics::DX9ImageCache* deep = Get(16, 16, 24);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->ReadPixels(), nullptr);
    bool called = false;
    // The function has no captures, so it reports through the user pointer. On a 24 bit target it
    // must not be called.
    deep->EditPixels([](uint32_t*, uint32_t, uint32_t, void* user) { *static_cast<bool*>(user) = true; }, &called);
    EXPECT_FALSE(called);

    graphics::DX9ImageCache* target = Get(64, 64);
    DrawPattern(*target);
    struct Seen {
        uint32_t width = 0, height = 0, first = 0;
    } seen;
    target->EditPixels(
        [](uint32_t* pixels, uint32_t width, uint32_t height, void* user) {
            Seen& s = *static_cast<Seen*>(user);
            s.width = width;
            s.height = height;
            // Stored before the loop inverts the picture, so it shows the colour as drawn.
            s.first = pixels[0];
            // The mask leaves out the top byte, so alpha stays as it was. Red, 0xFFFF0000, becomes
            // 0xFF00FFFF.
            for (uint32_t i = 0; i < width * height; ++i) pixels[i] ^= 0x00FFFFFF;  // invert the colour
        },
        &seen);
    EXPECT_EQ(seen.width, 64u);
    EXPECT_EQ(seen.height, 64u);
    EXPECT_TRUE(ColourNear(seen.first, kBlue));
    // Reading again shows that the edits were written back to the target and not just made in a
    // temporary copy.
    const std::unique_ptr<uint32_t[]> pixels = target->ReadPixels();
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 0, 0), 0xFFFFFF00));  // blue inverted is yellow
    EXPECT_TRUE(ColourNear(At(pixels.get(), 64, 10, 10), 0xFF00FFFF));
}

TEST_F(RenderTargetTest, ABoundTargetIsDrawnLikeATexture) {
    graphics::DX9ImageCache* target = Get(64, 64);
    DrawPattern(*target);
    ASSERT_TRUE(Gfx().BeginScene());
    target->Bind(0);
    // Binding a target also tells the renderer its size in texels, just as it would for a texture.
    EXPECT_EQ(Gfx().GetTexelWidth(), 64.0f);
    EXPECT_EQ(Gfx().GetTexelHeight(), 64.0f);
    graphics::Vertex2D quad[6];
    const math::Vec2 uv0 = target->GetScaledUV(math::Vec2(0.0f, 0.0f));
    const math::Vec2 uv1 = target->GetScaledUV(math::Vec2(1.0f, 1.0f));
    // Positions are given as fractions of the screen, so this quad covers the whole back buffer
    // and one texel falls on one pixel.
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), uv0, uv1, kWhite, quad);
    for (uint32_t i = 0; i < count; ++i) {
        // Direct3D 9 puts pixel centres at whole coordinates but texel centres at halves. Without
        // the shift, samples would fall between texels and filtering would blend neighbours.
        quad[i].x -= 0.5f;  // texel centres on pixel centres
        quad[i].y -= 0.5f;
    }
    Gfx().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    Gfx().EndScene();
    EXPECT_TRUE(ColourNear(Pixel(10, 10), kRed));
    EXPECT_TRUE(ColourNear(Pixel(50, 50), kGreen));
    EXPECT_TRUE(ColourNear(Pixel(30, 30), kBlue));
}

TEST_F(RenderTargetTest, ASavedTargetDecodesToItsPixels) {
    testsupport::TempDir dir;
    graphics::DX9ImageCache* target = Get(64, 64);
    DrawPattern(*target);
    const std::string path = dir.File("target.png");
    // PNG loses nothing, so the decoded picture can be compared exactly with the target's pixels.
    ASSERT_TRUE(target->SaveToFile(path, "png"));
    const std::string bytes = testsupport::TempDir::Read(path);
    img::DecodedImage decoded;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded), img::Status::Ok);
    const img::Picture& picture = decoded.Surface(0, 0);
    ASSERT_EQ(picture.width, 64u);
    const std::unique_ptr<uint32_t[]> pixels = target->ReadPixels();
    // Steps of 7 and 5 check 10 rows of 13 pixels, spread over the squares and the background.
    for (uint32_t y = 0; y < 64; y += 7) {
        for (uint32_t x = 0; x < 64; x += 5) EXPECT_EQ(picture.GetArgb(x, y), At(pixels.get(), 64, x, y));
    }

    // "bmp" chooses the format, whatever the file is called.
    ASSERT_TRUE(target->SaveToFile(dir.File("target.out"), "BMP"));
    img::ImageInfo info;
    const std::string bmp = testsupport::TempDir::Read(dir.File("target.out"));
    ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), info), img::Status::Ok);
    EXPECT_EQ(info.fileFormat, img::FileFormat::BMP);

    testsupport::LogCapture log;
    // The folder is not created on demand, so the save fails and the log names the path. The
    // reason after "because" is left out of the check.
    EXPECT_FALSE(target->SaveToFile(dir.File("missing/folder/target.png"), "png"));
    EXPECT_TRUE(log.Contains("Failed to save surface to file " + dir.File("missing/folder/target.png") + " because "));
    // Without a texture the save is refused with a different message. The same capture is still
    // running, so both messages can be found in it.
    target->ReleaseSurface();
    EXPECT_FALSE(target->SaveToFile(path, "png"));
    EXPECT_TRUE(log.Contains("Invalid image cache texture, cannot save file " + path));
}

}  // namespace
}  // namespace dx9test
