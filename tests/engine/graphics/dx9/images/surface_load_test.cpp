// Picture files becoming textures: through the resource manager and Image, drawn on the
// offscreen device and read back; the power-of-two rounding, the error picture, the
// device's square-only and size rules, broken files, mipmaps and cube maps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/res/res_man.h"
#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/dx9/images/dx9_surface.h"
#include "engine/graphics/images/image.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"

namespace surface_load_test {

using imagestest::ImagesGlTest;
using imagestest::kErrorGreen;

// Writes small picture files, has the renderer load them as images, and checks what comes out:
// sizes, log lines, the Direct3D texture behind the image, and pixels read back after drawing. The
// Image a test gets is held in a unique_ptr, while its surface is the same object the resource
// manager keeps under the file name. SurfaceOf steps from one to the other and gives null for a
// null image or a surface of another type. Settings and device limits must be in place before the
// load, so tests change the config first, and two fixtures replace Caps() to describe a weaker
// device.
graphics::DX9Surface* SurfaceOf(graphics::Image* image) { return image ? dynamic_cast<graphics::DX9Surface*>(image->GetSurface()) : nullptr; }

class SurfaceLoad : public ImagesGlTest {};

// The pattern carries each pixel's own coordinates in its colour, so a flipped, shifted or
// filtered draw shows up as a wrong value rather than passing by luck.
TEST_F(SurfaceLoad, PngLoadsThroughTheResourceManagerAndDrawsPixelForPixel) {
    WritePicture("pics/pattern.png", imagestest::Pattern(8, 4));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/pattern.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8u);
    EXPECT_EQ(image->GetHeight(), 4u);

    // The manager must hand back the very object the image uses, not a second copy. The count is
    // read after this lookup and is still 1, so finding a resource adds no reference and the image
    // is its one holder.
    res::KRLResourceFile* resource = res::ResMan::Instance().FindResource("pics/pattern.png");
    ASSERT_EQ(resource, image->GetSurface());
    EXPECT_EQ(resource->GetState(), res::ResourceState::Ready);
    EXPECT_EQ(resource->GetRefCount(), 1);
    EXPECT_EQ(resource->GetFile().GetSize(), 0u) << "the file's bytes are dropped once the texture exists";

    DrawImage(image.get(), 10, 20, 8, 4);
    // Drawing leaves the size of the bound picture with the renderer, so the texel size is
    // meaningful only after DrawImage.
    EXPECT_FLOAT_EQ(Renderer().GetTexelWidth(), 8.0f);
    EXPECT_FLOAT_EQ(Renderer().GetTexelHeight(), 4.0f);
    const std::vector<uint32_t> pixels = ReadBack();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            // Red holds x, green holds y and blue is fixed at 0x40: the pixel at x 3, y 2 of the
            // picture must read 0xFF030240. The screen position adds the draw offset of 10, 20.
            EXPECT_EQ(PixelAt(pixels, 10 + x, 20 + y), 0xFF000000u | (x << 16) | (y << 8) | 0x40u) << x << "," << y;
        }
    }
    // The picture covers columns 10 to 17, so 9 and 18 are the nearest neighbours on each side.
    // Both must keep the background, which catches a quad that is one pixel too wide.
    EXPECT_EQ(PixelAt(pixels, 9, 20), dx9test::kBlack);
    EXPECT_EQ(PixelAt(pixels, 18, 20), dx9test::kBlack);
}

// Both sides are powers of two, so the size check stays out of the way and the test is about the
// decoders alone.
TEST_F(SurfaceLoad, EveryRegisteredFormatLoads) {
    const struct {
        const char* name;
        img::FileFormat format;
    } cases[] = {{"pics/a.png", img::FileFormat::PNG}, {"pics/b.jpg", img::FileFormat::JPG},
                 {"pics/c.tga", img::FileFormat::TGA}, {"pics/d.bmp", img::FileFormat::BMP},
                 {"pics/e.dds", img::FileFormat::DDS}};
    for (const auto& c : cases) {
        WritePicture(c.name, imagestest::Solid(16, 8, 0xFF3060C0), c.format);
        std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile(c.name));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetWidth(), 16u) << c.name;
        EXPECT_EQ(image->GetHeight(), 8u) << c.name;
        DrawImage(image.get(), 0, 0, 16, 8);
        // JPG is lossy and may miss the exact colour, so the comparison allows a difference of 4.
        // The other formats share that tolerance to keep one loop.
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(ReadBack(), 5, 5), 0xFF3060C0, 4)) << c.name;
    }
}

TEST_F(SurfaceLoad, TextureIsRoundedUpToPowersOfTwoWhileTheSurfaceKeepsTheFileSize) {
    // With the default setting a 3x5 picture would be swapped for the error picture. Turning the
    // check off lets the rounding itself be seen.
    Hooks().config["EnableBaby"] = 0;
    WritePicture("pics/odd.png", imagestest::Solid(3, 5, 0xFFFF0000));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/odd.png"));
    ASSERT_NE(image, nullptr);
    graphics::DX9Surface* surface = SurfaceOf(image.get());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 3u);
    EXPECT_EQ(surface->GetHeight(), 5u);
    EXPECT_EQ(surface->GetDepth(), 1u);
    EXPECT_EQ(image->GetWidth(), 3u);
    ASSERT_NE(surface->GetTexture(), nullptr);
    // Each side goes up separately to the next power of two: 3 becomes 4 and 5 becomes 8. The
    // surface and the image still report 3x5, so code that needs texture coordinates must not take
    // one size for the other.
    EXPECT_EQ(surface->GetTexture()->GetDesc().width, 4);
    EXPECT_EQ(surface->GetTexture()->GetDesc().height, 8);

    // The picture sits at the top left; the rest of the texture is transparent black.
    img::Picture texture;
    ASSERT_TRUE(images::ReadTextureLevel(*surface->GetTexture(), 0, 0, 0, texture));
    // Texel (2, 4) is the last one of the 3x5 picture. (3, 0) and (0, 5) are the first ones past
    // its right and bottom edges, so together the three pin down where the picture ends.
    EXPECT_EQ(texture.GetArgb(2, 4), 0xFFFF0000u);
    EXPECT_EQ(texture.GetArgb(3, 0), 0x00000000u);
    EXPECT_EQ(texture.GetArgb(0, 5), 0x00000000u);
}

// The load still succeeds here: the caller gets a usable image, only with other contents. Code
// that tests for null alone will not notice the replacement.
TEST_F(SurfaceLoad, NonPowerOfTwoPictureIsReplacedByTheErrorPicture) {
    const std::string file = WritePicture("pics/wide.png", imagestest::Solid(300, 200, 0xFFFF0000));
    testsupport::LogCapture log;
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/wide.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(
        log.Contains("Texture pics/wide.png is 300x200. Only pow2 textures will run correctly on some hardware."));
    // These are the error picture's dimensions. Nothing of the 300x200 size reaches the caller, so
    // layout taken from the image follows the replacement.
    EXPECT_EQ(image->GetWidth(), 4u);
    EXPECT_EQ(image->GetHeight(), 4u);
    graphics::DX9Surface* surface = SurfaceOf(image.get());
    // The size is compared with the bytes on disk of pics/wide.png, so loading the replacement
    // must not overwrite the figure recorded for the file that was asked for.
    EXPECT_EQ(surface->GetSourceSize(), testsupport::TempDir::Read(Folder().File(file)).size())
        << "the source size is the picture's own file";
    EXPECT_EQ(surface->GetFile().GetSize(), 0u);

    DrawImage(image.get(), 0, 0, 4, 4);
    EXPECT_EQ(PixelAt(ReadBack(), 1, 1), kErrorGreen);
}

// Same picture as in the test before, with the one setting changed, so the difference in result
// comes from that setting.
TEST_F(SurfaceLoad, PowerOfTwoCheckCanBeSwitchedOff) {
    Hooks().config["EnableBaby"] = 0;
    WritePicture("pics/wide.png", imagestest::Solid(300, 200, 0xFFFF0000));
    testsupport::LogCapture log;
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/wide.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(log.Contains("Only pow2 textures"));
    EXPECT_EQ(image->GetWidth(), 300u);
    EXPECT_EQ(image->GetHeight(), 200u);
}

// The error picture itself may be missing or damaged: the load then fails as any other.
TEST_F(SurfaceLoad, WithoutAUsableErrorPictureANonPowerOfTwoLoadFails) {
    // A PNG signature takes 8 bytes and the IHDR chunk 25, so the 40 bytes kept in the truncated
    // case hold a complete header and break off inside the next chunk. The size can be read, but
    // there are no pixels.
    const std::string errorPng = imagestest::Encode(imagestest::Solid(4, 4, kErrorGreen), img::FileFormat::PNG);
    const struct {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {{"missing", false, ""}, {"truncated", true, errorPng.substr(0, 40)}, {"not a picture", true, "garbage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads the same name, so resources left from the case before must go first, or
        // a case could be answered from memory instead of from its own files.
        res::ResMan::Instance().DeleteAll();
        // Clears the error picture left by the fixture or an earlier case. The result is ignored
        // because the file may already be gone, as it is in the second case.
        std::remove("framework/error.png");
        if (c.present) WriteFile("framework/error.png", c.bytes);
        WritePicture("pics/wide.png", imagestest::Solid(300, 200, 0xFFFF0000));
        testsupport::LogCapture log;
        EXPECT_EQ(Renderer().LoadImageFromFile("pics/wide.png"), nullptr);
        EXPECT_TRUE(log.Contains("Failed to loaded texture pics/wide.png"));
        EXPECT_TRUE(log.Contains("Error loading resource pics/wide.png"));
        // A failed load must leave no entry behind, otherwise a later request for this name would
        // find a resource without a texture.
        EXPECT_EQ(res::ResMan::Instance().FindResource("pics/wide.png"), nullptr);
    }
}

// A picture the decoder refuses must not register as a loaded resource: the load reports
// failure, the caller gets null, and a surface loaded by hand ends Failed without texture.
TEST_F(SurfaceLoad, BrokenFilesFailTheLoadWithALogLineInsteadOfCrashing) {
    const std::string png = imagestest::Encode(imagestest::Pattern(16, 16), img::FileFormat::PNG);
    std::string corrupt = png;
    // Byte 60 lies beyond the 33 bytes of signature and IHDR, and the last 12 bytes are the IEND
    // chunk. Header and end therefore stay intact while the data between is damaged. XOR with a
    // nonzero value changes every byte it touches.
    for (size_t i = 60; i < corrupt.size() - 12; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    const std::string dds = imagestest::Encode(imagestest::Pattern(16, 16), img::FileFormat::DDS);
    const std::string jpg = imagestest::Encode(imagestest::Pattern(16, 16), img::FileFormat::JPG);
    const std::string bmp = imagestest::Encode(imagestest::Pattern(16, 16), img::FileFormat::BMP);
    const std::string tga = imagestest::Encode(imagestest::Pattern(16, 16), img::FileFormat::TGA);
    // Headers that announce far more pixels than the file holds or the decoder allows.
    const auto withBytes = [](std::string file, size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) file[at++] = static_cast<char>(b);
        return file;
    };
    // The damage reaches the decoders at different depths: no valid header, a good header with too
    // little data, and sizes that disagree with the data. Patched sizes are little-endian, so A0
    // 86 01 00 reads as 0x000186A0. The two lying files announce modest sizes that a limit on
    // dimensions would let through, so the shortage of pixel data has to be noticed.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"pics/truncated.png", png.substr(0, png.size() / 2)},
                 {"pics/corrupt.png", corrupt},
                 {"pics/noise.png", std::string(300, '\x7F')},
                 {"pics/header.png", png.substr(0, 8)},
                 {"pics/short.dds", dds.substr(0, 200)},
                 {"pics/text.jpg", "not a picture at all"},
                 {"pics/truncated.jpg", jpg.substr(0, jpg.size() / 2)},
                 {"pics/truncated.bmp", bmp.substr(0, bmp.size() - 7)},
                 {"pics/truncated.tga", tga.substr(0, 30)},
                 {"pics/huge.bmp", withBytes(bmp, 18, {0xA0, 0x86, 0x01, 0x00})},         // 100000 wide
                 {"pics/huge.tga", withBytes(tga, 12, {0xFF, 0xFF, 0xFF, 0xFF})},         // 65535 x 65535
                 {"pics/huge.dds", withBytes(dds, 12, {0xFF, 0xFF, 0xFF, 0xFF})},         // 2^32 - 1 high
                 {"pics/lying.tga", withBytes(tga, 14, {0x00, 0x01})},                    // 256 rows of 16
                 {"pics/lying.dds", withBytes(dds, 16, {0x40, 0x00})}};                   // 64 wide
    for (const auto& c : cases) {
        WriteFile(c.name, c.bytes);
        testsupport::LogCapture log;
        EXPECT_EQ(Renderer().LoadImageFromFile(c.name), nullptr) << c.name;
        // Only the start of the line is matched. What follows the last colon may differ from one
        // kind of damage to another.
        EXPECT_TRUE(log.Contains(std::string("DX9Surface::InitTexture() : ") + c.name + " : pTexture not initialized : "))
            << c.name;
        EXPECT_TRUE(log.Contains(std::string("Error loading resource ") + c.name)) << c.name;
        EXPECT_EQ(res::ResMan::Instance().FindResource(c.name), nullptr) << c.name;

        // Loading through the renderer gives just null. A surface loaded directly stays in hand
        // afterwards, so its state and missing texture can be inspected.
        graphics::DX9Surface surface;
        EXPECT_FALSE(surface.Load(c.name)) << c.name;
        EXPECT_EQ(surface.GetState(), res::ResourceState::Failed) << c.name;
        EXPECT_FALSE(surface.HasTexture()) << c.name;
    }
}

TEST_F(SurfaceLoad, BindingAFailedSurfaceBindsNoTexture) {
    WriteFile("pics/bad.png", "garbage");
    graphics::DX9Surface surface;
    ASSERT_FALSE(surface.Load("pics/bad.png"));
    WritePicture("pics/good.png", imagestest::Solid(4, 4, 0xFFFF0000));
    std::unique_ptr<graphics::Image> good(Renderer().LoadImageFromFile("pics/good.png"));
    ASSERT_NE(good, nullptr);
    // Stage 0 gets a real texture first. Without it the final null check would pass even if
    // binding the failed surface did nothing at all.
    good->Bind(0);
    ASSERT_NE(Renderer().GetDevice()->GetTexture(0), nullptr);
    // Bind reports success although there is no texture to bind: the stage is emptied, so the next
    // draw cannot pick up the previous picture.
    EXPECT_TRUE(surface.Bind(0));
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(0), nullptr);
}

// Two lines are expected, one about the surface that could not be read and one about the resource
// that failed because of it.
TEST_F(SurfaceLoad, MissingFileLogsAndFails) {
    testsupport::LogCapture log;
    EXPECT_EQ(Renderer().LoadImageFromFile("pics/none.png"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load surface pics/none.png"));
    EXPECT_TRUE(log.Contains("Error loading resource pics/none.png"));
}

// The twins differ in size and colour, so the result shows which file was read. Asking for the
// .png yields an image named after the .dds, so the name requested and the name of the image can
// differ.
TEST_F(SurfaceLoad, DdsTwinOfAPictureIsPreferred) {
    WritePicture("pics/twin.png", imagestest::Solid(4, 4, 0xFFFF0000));
    WritePicture("pics/twin.dds", imagestest::Solid(8, 8, 0xFF0000FF), img::FileFormat::DDS);
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/twin.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetName(), "pics/twin.dds");
    DrawImage(image.get(), 0, 0, 8, 8);
    EXPECT_EQ(PixelAt(ReadBack(), 3, 3), 0xFF0000FFu);
}

// Covers names with no extension, an extension nobody knows and extensions that are recognised but
// have no loader. The name "ab" is shorter than a dot and three letters, which matters to code
// that looks at the end of a name.
TEST_F(SurfaceLoad, FileNamesWithoutAKnownPictureExtension) {
    const struct {
        const char* name;
        const char* logged;  // null: nothing is logged
    } cases[] = {{"", "Trying to load texture, but no file-name given"},
                 {"ab", "Unable to find the file-type of image file ab"},
                 {"pics/picture", "Unable to find the file-type of image file pics/picture"},
                 {"pics/a.gif", nullptr},
                 {"pics/a.ddc", "Unable to find loader function for resource pics/a.ddc"},
                 {"pics/a.tex", "Unable to find loader function for resource pics/a.tex"}};
    // The test creates none of these files, so the expected messages have to come from the name
    // and not from a failed read.
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(Renderer().LoadImageFromFile(c.name), nullptr) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        } else {
            // The whole log has to be empty, which is stricter than looking for one missing
            // message: this name is turned down silently.
            EXPECT_TRUE(log.Entries().empty()) << c.name << ": " << log.Text();
        }
    }
}

TEST_F(SurfaceLoad, FileWithMipLevelsWarnsWhenLoadedWithoutMipmapsAndCountsTheFiles) {
    // Halving 8x8 gives 4x4, 2x2 and 1x1, so the file holds the 4 levels named in the warning.
    const std::vector<img::Picture> levels = img::MakeMipChain(imagestest::Solid(8, 8, 0xFF808080), 0);
    WriteFile("pics/first.dds", imagestest::EncodeLevels(levels));
    WriteFile("pics/second.dds", imagestest::EncodeLevels(levels));
    // The counter is shared by all surfaces and may already have been raised by earlier tests, so
    // the expected totals are worked out from its value now.
    const uint32_t before = graphics::DX9Surface::GetMipmapWarningCount();
    testsupport::LogCapture log;
    std::unique_ptr<graphics::Image> first(Renderer().LoadImageFromFile("pics/first.dds"));
    std::unique_ptr<graphics::Image> second(Renderer().LoadImageFromFile("pics/second.dds"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.Contains("MIPMAP!: pics/first.dds has 4 mipmaps. Total of (" + std::to_string(before + 1) +
                             " files)"));
    EXPECT_TRUE(log.Contains("MIPMAP!: pics/second.dds has 4 mipmaps. Total of (" + std::to_string(before + 2) +
                             " files)"));
    // The extra levels in the file are dropped: without the mipmap switch the texture gets one
    // level.
    EXPECT_EQ(SurfaceOf(first.get())->GetTexture()->GetDesc().levels, 1);
}

TEST_F(SurfaceLoad, MipmapSwitchGivesAFullChainWithoutWarning) {
    WriteFile("pics/chain.dds", imagestest::EncodeLevels(img::MakeMipChain(imagestest::Solid(8, 8, 0xFF808080), 0)));
    WritePicture("pics/plain.png", imagestest::Solid(16, 4, 0xFF808080));
    graphics::SetMipmapSwitch(true);
    testsupport::LogCapture log;
    std::unique_ptr<graphics::Image> chain(Renderer().LoadImageFromFile("pics/chain.dds"));
    std::unique_ptr<graphics::Image> plain(Renderer().LoadImageFromFile("pics/plain.png"));
    // The switch is global. It is put back before the first ASSERT, because a failed ASSERT leaves
    // the test at once and would carry the setting into later tests.
    graphics::SetMipmapSwitch(false);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(log.Contains("MIPMAP!"));
    EXPECT_TRUE(SurfaceOf(chain.get())->IsMipmapped());
    EXPECT_EQ(SurfaceOf(chain.get())->GetTexture()->GetDesc().levels, 4);
    // The PNG brings no levels of its own, so they are made at load time. The longer side sets the
    // count: 16x4, 8x2, 4x1, 2x1, 1x1.
    EXPECT_EQ(SurfaceOf(plain.get())->GetTexture()->GetDesc().levels, 5);  // 16x4 down to 1x1
}

TEST_F(SurfaceLoad, CubeMapKeepsItsSizeCountsNoMemoryAndBindsNothing) {
    WriteFile("pics/sky.dds", imagestest::CubeMapFile(imagestest::Solid(8, 8, 0xFF2040FF)));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/sky.dds"));
    ASSERT_NE(image, nullptr);
    graphics::DX9Surface* surface = SurfaceOf(image.get());
    EXPECT_TRUE(surface->IsCubeMap());
    EXPECT_TRUE(surface->HasTexture());
    EXPECT_EQ(surface->GetState(), res::ResourceState::Ready);
    // The faces are made from an 8x8 picture, yet the surface reports 256x256, so its size says
    // nothing about the file here.
    EXPECT_EQ(surface->GetWidth(), 256u);
    EXPECT_EQ(surface->GetHeight(), 256u);
    // Starting from 1 shows that the zeros were written by the call and are not just untouched
    // variables.
    uint32_t total = 1, compressed = 1, fullColour = 1, palettized = 1;
    surface->GetMemoryUsage(total, compressed, fullColour, palettized);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(compressed, 0u);
    surface->Bind(0);
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(0), nullptr);
}

// Describes a device that takes square textures only. The test asserts first that this limit has
// reached the renderer, since otherwise its sizes would be meaningless.
class SquareOnlyDevice : public ImagesGlTest {
protected:
    imagestest::DeviceCaps Caps() const override {
        imagestest::DeviceCaps caps;
        caps.squareOnly = true;
        return caps;
    }
};

TEST_F(SquareOnlyDevice, PicturesAreScaledToSquareSteps) {
    // In these cases the longer side picks the largest step strictly below it: 513 gives 512, but
    // 512 gives 256, 256 gives 128 and 65 gives 64. The small 20x10 picture goes up to 32 instead.
    // Even a picture that is already square, such as 256x256, is scaled.
    const struct {
        uint32_t width, height, side;
    } cases[] = {{512, 64, 256}, {1000, 1000, 512}, {20, 10, 32}, {256, 256, 128}, {513, 2, 512}, {65, 65, 64}};
    ASSERT_TRUE(Renderer().IsSquareTexturesOnly());
    for (const auto& c : cases) {
        const std::string name = "pics/p" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        WritePicture(name, imagestest::Solid(c.width, c.height, 0xFF00FFFF));
        testsupport::LogCapture log;
        std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile(name));
        ASSERT_NE(image, nullptr) << name;
        // Unlike the rounding on a normal device, the image itself reports the scaled size, so the
        // original proportions are lost to the caller.
        EXPECT_EQ(image->GetWidth(), c.side) << name;
        EXPECT_EQ(image->GetHeight(), c.side) << name;
        EXPECT_TRUE(log.Contains("Clamping texture size to square" + name)) << name;
        // Sizes such as 1000x1000 would normally draw the warning. Scaling already yields a power
        // of two, so the error picture must not step in.
        EXPECT_FALSE(log.Contains("Only pow2")) << name;
        EXPECT_EQ(SurfaceOf(image.get())->GetTexture()->GetDesc().width, static_cast<int32_t>(c.side)) << name;
    }
}

// Lowers the largest texture side to 64, so small test pictures are enough to pass the limit.
class SmallTextureDevice : public ImagesGlTest {
protected:
    imagestest::DeviceCaps Caps() const override {
        imagestest::DeviceCaps caps;
        caps.maxTextureSize = 64;
        return caps;
    }
};

TEST_F(SmallTextureDevice, PictureLargerThanTheDeviceTakesFailsTheLoad) {
    // One side over the limit is enough: 128 is too wide although 32 would fit. The second picture
    // sits exactly at 64x64 and must load, so the limit itself is allowed.
    WritePicture("pics/big.png", imagestest::Solid(128, 32, 0xFF00FFFF));
    WritePicture("pics/fits.png", imagestest::Solid(64, 64, 0xFF00FFFF));
    testsupport::LogCapture log;
    EXPECT_EQ(Renderer().LoadImageFromFile("pics/big.png"), nullptr);
    EXPECT_TRUE(log.Contains("pics/big.png : Unsupported texture size 128 x 32"));
    std::unique_ptr<graphics::Image> fits(Renderer().LoadImageFromFile("pics/fits.png"));
    EXPECT_NE(fits, nullptr);
}

}  // namespace surface_load_test
