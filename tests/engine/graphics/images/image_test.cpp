// Images on real surfaces: reference counts, unloading and reloading on bind, the resident
// flag, memory accounting, images from memory, pixel copies, saving by extension and the
// renderer's SetTexture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/res/frame_stamp.h"
#include "engine/core/res/res_man.h"
#include "engine/graphics/dx9/images/dx9_surface.h"
#include "engine/graphics/images/image.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace image_test {

using imagestest::ImagesGlTest;

// Checks images as handles on surfaces that a shared resource manager keeps by name. Loading a
// file finds or makes the surface and counts a reference on it; loading another name, a failed
// load or destroying the image gives the old reference back. The surface object outlives its
// texture: unloading frees the texture, and binding the image or copying its pixels reads the file
// again. Images made from memory stay outside the manager. Most tests write their own pictures
// first, then load them and look at counts, states or pixels.
graphics::DX9Surface* SurfaceOf(graphics::Image* image) { return image ? dynamic_cast<graphics::DX9Surface*>(image->GetSurface()) : nullptr; }

class ImageHandle : public ImagesGlTest {};

TEST_F(ImageHandle, ReportsItsDefaultSizeUntilASurfaceIsAttached) {
    WritePicture("pics/a.png", imagestest::Solid(64, 32, 0xFFFF0000));
    graphics::Image image;
    EXPECT_EQ(image.GetWidth(), 256u);
    EXPECT_EQ(image.GetHeight(), 256u);
    EXPECT_EQ(image.GetSurface(), nullptr);
    EXPECT_TRUE(image.Tick());
    ASSERT_TRUE(image.Load("pics/a.png"));
    EXPECT_EQ(image.GetWidth(), 64u);
    EXPECT_EQ(image.GetHeight(), 32u);
    EXPECT_EQ(image.GetName(), "pics/a.png");
}

TEST_F(ImageHandle, LoadingMovesTheReferenceAndAMissingNameKeepsTheOldSize) {
    WritePicture("pics/a.png", imagestest::Solid(64, 32, 0xFFFF0000));
    WritePicture("pics/b.png", imagestest::Solid(16, 16, 0xFF00FF00));
    res::ResMan& manager = res::ResMan::Instance();
    graphics::Image first;
    graphics::Image second;
    ASSERT_TRUE(first.Load("pics/a.png"));
    ASSERT_TRUE(second.Load("pics/a.png"));
    // The manager's pointer stays usable below while the counts go up and down, since dropping to
    // zero references does not by itself remove a surface.
    res::KRLResourceFile* a = manager.FindResource("pics/a.png");
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(manager.GetResourceCount(), 1u) << "both images share one surface";

    // Loading b moves the reference of second: a goes from 2 to 1 and b starts at 1. Without that
    // release a could never reach 0 and be unloaded as unused.
    ASSERT_TRUE(second.Load("pics/b.png"));
    res::KRLResourceFile* b = manager.FindResource("pics/b.png");
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);

    testsupport::LogCapture log;
    // The failed load still lets go of the previous surface, so b falls to 0, and only the 16 x 16
    // size is kept.
    EXPECT_FALSE(second.Load("pics/missing.png"));
    EXPECT_EQ(second.GetSurface(), nullptr);
    EXPECT_EQ(second.GetWidth(), 16u);
    EXPECT_EQ(second.GetHeight(), 16u);
    EXPECT_EQ(b->GetRefCount(), 0);
    EXPECT_TRUE(second.Bind(0)) << "an image without a surface binds nothing and still answers true";

    {
        graphics::Image third;
        ASSERT_TRUE(third.Load("pics/a.png"));
        EXPECT_EQ(a->GetRefCount(), 2);
    }
    EXPECT_EQ(a->GetRefCount(), 1) << "a destroyed image gives its reference back";
}

// An image that outlives the manager's DeleteAll leaves the deleted surface alone, and the
// surface loaded again afterwards keeps its own count.
TEST_F(ImageHandle, AnImageFromBeforeDeleteAllLeavesTheNewSurfaceAlone) {
    WritePicture("pics/a.png", imagestest::Solid(64, 32, 0xFFFF0000));
    res::ResMan& manager = res::ResMan::Instance();
    auto old = std::make_unique<graphics::Image>();
    ASSERT_TRUE(old->Load("pics/a.png"));
    manager.DeleteAll();
    EXPECT_EQ(manager.GetResourceCount(), 0u);

    graphics::Image fresh;
    ASSERT_TRUE(fresh.Load("pics/a.png"));
    res::KRLResourceFile* a = manager.FindResource("pics/a.png");
    ASSERT_NE(a, nullptr);
    // The old image was loaded from a surface that DeleteAll has since removed. If its destructor
    // released by name, the count of the new surface would drop from 1 to 0; if it went through
    // the stale pointer, it would touch freed memory.
    old.reset();
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST_F(ImageHandle, UnreferencedSurfaceIsUnloadedAndReloadedWhenBound) {
    WritePicture("pics/kept.png", imagestest::Solid(8, 8, 0xFFFF0000));
    WritePicture("pics/dropped.png", imagestest::Solid(8, 8, 0xFF0000FF));
    std::unique_ptr<graphics::Image> kept(Renderer().LoadImageFromFile("pics/kept.png"));
    std::unique_ptr<graphics::Image> dropped(Renderer().LoadImageFromFile("pics/dropped.png"));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    graphics::DX9Surface* droppedSurface = SurfaceOf(dropped.get());
    droppedSurface->RemoveReference();  // as if its last user had gone

    // This call unloads what has no references: kept is at 1 and stays, dropped is at 0 and goes.
    // The surface object itself remains, so droppedSurface can still be asked for its state.
    res::ResMan::Instance().FreeUnused(false);
    EXPECT_EQ(SurfaceOf(kept.get())->GetState(), res::ResourceState::Ready);
    EXPECT_EQ(droppedSurface->GetState(), res::ResourceState::Unloaded);
    EXPECT_FALSE(droppedSurface->HasTexture());
    EXPECT_EQ(droppedSurface->GetSourceSize(), 0u);

    DrawImage(dropped.get(), 0, 0, 8, 8);
    EXPECT_EQ(droppedSurface->GetState(), res::ResourceState::Ready);
    EXPECT_EQ(PixelAt(ReadBack(), 4, 4), 0xFF0000FFu);
    // The draw finishes its scene after the bind, so the counter is already one higher than the
    // stamp: bound at count 5, the surface holds 5 and the counter now says 6.
    EXPECT_EQ(droppedSurface->GetLastUsedFrame(), res::GetFinishedSceneCount() - 1)
        << "binding stamps the count of finished scenes at the bind";
    // Puts back the reference taken away above, so that the image's destructor, which gives one
    // back, finds the count at 1 and not at 0.
    droppedSurface->AddReference();
}

TEST_F(ImageHandle, ResidentSurfaceStaysUnlessTheDeviceIsLost) {
    WritePicture("pics/force.png", imagestest::Solid(8, 8, 0xFFFF0000));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/force.png"));
    ASSERT_NE(image, nullptr);
    graphics::DX9Surface* surface = SurfaceOf(image.get());
    surface->SetResident(true);
    res::ResMan::Instance().FreeUnused(true);
    EXPECT_EQ(surface->GetState(), res::ResourceState::Ready);
    EXPECT_TRUE(surface->HasTexture());

    // The loss is handled in steps: CheckDevice notices the simulated state and answers false,
    // IsDeviceLost then holds, and OnDeviceLost does the unloading, resident surfaces included.
    Renderer().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    EXPECT_FALSE(Renderer().CheckDevice());
    ASSERT_TRUE(Renderer().IsDeviceLost());
    Renderer().OnDeviceLost();
    EXPECT_EQ(surface->GetState(), res::ResourceState::Unloaded);
    EXPECT_FALSE(surface->HasTexture());
    EXPECT_TRUE(surface->IsResident()) << "the flag itself survives the unload";
}

TEST_F(ImageHandle, MemoryOfReadyTexturesIsCounted) {
    WritePicture("pics/a.png", imagestest::Solid(64, 32, 0xFFFF0000));
    WritePicture("pics/b.png", imagestest::Solid(16, 16, 0xFF00FF00));
    WriteFile("pics/cube.dds", imagestest::CubeMapFile(imagestest::Solid(8, 8, 0xFF2040FF)));
    std::unique_ptr<graphics::Image> a(Renderer().LoadImageFromFile("pics/a.png"));
    std::unique_ptr<graphics::Image> b(Renderer().LoadImageFromFile("pics/b.png"));
    std::unique_ptr<graphics::Image> cube(Renderer().LoadImageFromFile("pics/cube.dds"));
    ASSERT_TRUE(a && b && cube);

    uint32_t count = 0, total = 0, compressed = 0, fullColour = 0, palettized = 0;
    testsupport::LogCapture log;
    res::ResMan::Instance().GetTexMemory(count, total, compressed, fullColour, palettized, true);
    EXPECT_EQ(count, 3u);
    // 64 x 32 x 4 is 8192 bytes and 16 x 16 x 4 is 1024, 9216 together. The cube map raises the
    // count to 3 but adds no bytes.
    EXPECT_EQ(total, 64u * 32 * 4 + 16 * 16 * 4);
    // This output carries the same total in kilobytes: 9216 >> 10 = 9.
    EXPECT_EQ(compressed, (64u * 32 * 4 + 16 * 16 * 4) >> 10);
    EXPECT_EQ(fullColour, 0u);
    EXPECT_EQ(palettized, 0u);
    EXPECT_TRUE(log.Contains("IMG pics/a.png[64x32], 8kb"));
    EXPECT_TRUE(log.Contains("IMG pics/b.png[16x16], 1kb"));

    res::ResMan::Instance().Unload("pics/a.png");
    // The variables still hold the first call's numbers, so a total of 1024 also shows that the
    // outputs are set afresh and not added to. The count of 2 is b and the cube map.
    res::ResMan::Instance().GetTexMemory(count, total, compressed, fullColour, palettized, false);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(total, 16u * 16 * 4);
}

TEST_F(ImageHandle, ImageFromMemoryOwnsItsSurfaceAndDraws) {
    const std::string png = imagestest::Encode(imagestest::Solid(16, 8, 0xFF0000FF), img::FileFormat::PNG);
    std::unique_ptr<graphics::Image> image(
        Renderer().CreateImageFromMemory(reinterpret_cast<const uint8_t*>(png.data()), static_cast<uint32_t>(png.size())));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_EQ(image->GetSurface()->GetName(), "FROM_MEMORY");
    EXPECT_EQ(image->GetWidth(), 16u);
    EXPECT_EQ(image->GetHeight(), 8u);
    EXPECT_EQ(res::ResMan::Instance().GetResourceCount(), 0u) << "a surface from memory is no managed resource";
    DrawImage(image.get(), 0, 0, 16, 8);
    EXPECT_EQ(PixelAt(ReadBack(), 8, 4), 0xFF0000FFu);

    // Bytes that are no picture give no image, and say so.
    const std::string junk = "no picture";
    testsupport::LogCapture log;
    EXPECT_EQ(Renderer().CreateImageFromMemory(reinterpret_cast<const uint8_t*>(junk.data()),
                                               static_cast<uint32_t>(junk.size())),
              nullptr);
    EXPECT_TRUE(log.Contains("DX9Surface::InitTexture() : MEMORY : pTexture not initialized : ")) << log.Text();
    EXPECT_EQ(Renderer().CreateImageFromMemory(nullptr, 4), nullptr);
}

TEST_F(ImageHandle, PixelCopiesReadThePictureAtItsOwnSize) {
    Hooks().config["EnableBaby"] = 0;
    img::Picture picture = imagestest::Pattern(3, 2);
    picture.SetArgb(1, 1, 0x80123456);
    WritePicture("pics/pixels.png", picture);
    img::Picture flatPicture;
    // Converted to 24 bits before saving, so that the BMP file loads in a format CopyPixels does
    // not read; the image still loads, and only the copy comes back null.
    ASSERT_TRUE(img::ConvertFormat(imagestest::Solid(4, 4, 0xFF102030), img::Format::R8G8B8, flatPicture));
    WritePicture("pics/flat.bmp", flatPicture, img::FileFormat::BMP);
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/pixels.png"));
    ASSERT_NE(image, nullptr);
    graphics::DX9Surface* surface = SurfaceOf(image.get());

    std::unique_ptr<uint32_t[]> words = surface->CopyPixels();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0], 0xFF000040u);
    EXPECT_EQ(words[2], 0xFF020040u);
    // Row 1, column 1 is index 1 * 3 + 1 = 4, so the rows are 3 words long: the copy is not padded
    // to a power-of-two width.
    EXPECT_EQ(words[4], 0x80123456u);
    std::unique_ptr<float[]> floats = surface->CopyPixelsFloat();
    ASSERT_NE(floats, nullptr);
    // Each pixel takes four floats, with blue at 0, red at 2 and alpha at 3, so pixel 4 starts at
    // index 16. The values keep the 0 to 255 scale: 0x56 gives 86.0, not a fraction of 1.
    EXPECT_FLOAT_EQ(floats[4 * 4 + 0], 0x56);  // blue first
    EXPECT_FLOAT_EQ(floats[4 * 4 + 2], 0x12);
    EXPECT_FLOAT_EQ(floats[4 * 4 + 3], 0x80);

    // An unloaded surface is read again first.
    surface->Unload();
    ASSERT_NE(surface->CopyPixels(), nullptr);
    EXPECT_EQ(surface->GetState(), res::ResourceState::Ready);

    // A 24-bit picture is not one of the readable formats.
    std::unique_ptr<graphics::Image> flat(Renderer().LoadImageFromFile("pics/flat.bmp"));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(SurfaceOf(flat.get())->CopyPixels(), nullptr);
}

TEST_F(ImageHandle, SurfaceIsSavedInTheFormatItsExtensionNames) {
    WritePicture("pics/source.png", imagestest::Pattern(8, 8));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/source.png"));
    ASSERT_NE(image, nullptr);
    // The extension is matched without regard to case, as JPG and Bmp show. There is no GIF
    // output: gif falls back to PNG, so b.gif holds PNG data.
    const struct {
        const char* file;
        const char* extension;
        img::FileFormat expected;
    } cases[] = {{"out/a.jpg", "JPG", img::FileFormat::JPG}, {"out/b.gif", "gif", img::FileFormat::PNG},
                 {"out/c.tga", "tga", img::FileFormat::TGA}, {"out/d.bmp", "Bmp", img::FileFormat::BMP},
                 {"out/e.dds", "dds", img::FileFormat::DDS}, {"out/f.png", "png", img::FileFormat::PNG}};
    // The placeholder makes the out folder exist; SaveToFile does not create folders, as the next
    // test shows.
    Folder().Write("out/.keep", "");
    for (const auto& c : cases) {
        ASSERT_TRUE(image->GetSurface()->SaveToFile(c.file, c.extension)) << c.file;
        const std::string bytes = testsupport::TempDir::Read(Folder().File(c.file));
        img::ImageInfo info;
        // The format is read from the file's own bytes, so a file with the right name but the
        // wrong contents fails here.
        ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info),
                  img::Status::Ok)
            << c.file;
        EXPECT_EQ(info.fileFormat, c.expected) << c.file;
        EXPECT_EQ(info.width, 8u) << c.file;
    }
    // The lossless files read back pixel for pixel.
    const std::string png = testsupport::TempDir::Read(Folder().File("out/f.png"));
    img::DecodedImage decoded;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), decoded), img::Status::Ok);
    EXPECT_EQ(decoded.Surface(0, 0).GetArgb(5, 3), imagestest::Pattern(8, 8).GetArgb(5, 3));
}

TEST_F(ImageHandle, SavingWithoutTextureOrIntoAMissingFolderFails) {
    graphics::DX9Surface empty;
    testsupport::LogCapture log;
    EXPECT_FALSE(empty.SaveToFile("out.png", "png"));
    EXPECT_TRUE(log.Contains("Invalid surface, cannot save file"));

    WritePicture("pics/source.png", imagestest::Pattern(8, 8));
    std::unique_ptr<graphics::Image> image(Renderer().LoadImageFromFile("pics/source.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->GetSurface()->SaveToFile("no/such/folder/x.png", "png"));
    EXPECT_TRUE(log.Contains("Failed to save surface pics/source.png to file no/such/folder/x.png because "));
}

TEST_F(ImageHandle, SetTextureBindsTheImageAndTakesTheTexelSizeFromStageZero) {
    WritePicture("pics/a.png", imagestest::Solid(32, 16, 0xFFFF0000));
    WritePicture("pics/b.png", imagestest::Solid(8, 4, 0xFF00FF00));
    std::unique_ptr<graphics::Image> a(Renderer().LoadImageFromFile("pics/a.png"));
    std::unique_ptr<graphics::Image> b(Renderer().LoadImageFromFile("pics/b.png"));
    ASSERT_TRUE(a && b);
    Renderer().SetTexture(0, a.get());
    EXPECT_EQ(Renderer().GetBoundImage(0), a.get());
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(0), SurfaceOf(a.get())->GetTexture());
    // The texel size is the image's width and height in pixels, 32 and 16, not their reciprocals.
    EXPECT_FLOAT_EQ(Renderer().GetTexelWidth(), 32.0f);
    EXPECT_FLOAT_EQ(Renderer().GetTexelHeight(), 16.0f);

    Renderer().SetTexture(1, b.get());
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(1), SurfaceOf(b.get())->GetTexture());
    // b is 8 x 4, so if binding on stage 1 changed the texel size, this would read 8.
    EXPECT_FLOAT_EQ(Renderer().GetTexelWidth(), 32.0f) << "the texel size follows the image on stage 0";

    // Null has to clear both the device's texture and the renderer's record of the image; a record
    // left behind could outlive the image it points to.
    Renderer().SetTexture(0, nullptr);
    EXPECT_EQ(Renderer().GetDevice()->GetTexture(0), nullptr);
    EXPECT_EQ(Renderer().GetBoundImage(0), nullptr);
}

}  // namespace image_test
