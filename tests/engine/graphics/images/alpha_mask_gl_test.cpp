// Alpha masks of real surfaces: built from the texture's pixels, or read from mask
// archives made by the mask packer (its library and the maskpack program).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/images/alpha_mask.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/dx9/images/dx9_surface.h"
#include "engine/graphics/images/image.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/maskpack/mask_packer.h"

namespace {

using imagestest::ImagesGlTest;

// 10 x 3, transparent except alpha 1 at (0, 0), 2 at (1, 0), 128 at (3, 1), 255 at (9, 2).
img::Picture AlphaSteps() {
    img::Picture picture = imagestest::Solid(10, 3, 0x00FFFFFF);
    // Alpha 1 and 2 sit on either side of the threshold: the first stays out of the mask and the
    // second is in it.
    picture.SetArgb(0, 0, 0x01FFFFFF);
    picture.SetArgb(1, 0, 0x02FFFFFF);
    picture.SetArgb(3, 1, 0x80FFFFFF);
    picture.SetArgb(9, 2, 0xFFFFFFFF);
    return picture;
}

// Holds the loaded images for the whole test, so the surfaces and masks taken from them can be
// used freely in the test body.
class SurfaceMasks : public ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        Hooks().config["EnableBaby"] = 0;
    }

    // Loads a picture file as a surface kept by an image of the test.
    graphics::Surface* Load(const std::string& name) {
        m_images.emplace_back(Renderer().LoadImageFromFile(name));
        // A failed load leaves an empty entry in the list and gives null, which the tests check
        // with an ASSERT where they go on to use the surface.
        return m_images.back() ? m_images.back()->GetSurface() : nullptr;
    }

    // Copies the bits out, so that two masks can be compared as plain vectors and a failure prints
    // their bytes.
    static std::vector<uint8_t> Bytes(const graphics::AlphaMask& mask) {
        return std::vector<uint8_t>(mask.GetBits(), mask.GetBits() + mask.GetByteSize());
    }

    std::vector<std::unique_ptr<graphics::Image>> m_images;
};

// Rows follow each other without padding, so pixel (x, y) is bit y * 10 + x, counted from the low
// bit of the first byte. (3, 1) is bit 13, which is bit 5 of byte 1, or 0x20; (9, 2) is bit 29,
// again 0x20, in byte 3. The 30 bits take 4 bytes.
TEST_F(SurfaceMasks, MaskFromPixelsSetsBitsAboveAlphaOne) {
    WritePicture("pics/steps.png", AlphaSteps());
    graphics::Surface* surface = Load("pics/steps.png");
    ASSERT_NE(surface, nullptr);
    // The size passed in does not shape this mask: it comes out as 10 x 3, like the picture.
    graphics::AlphaMask* mask = surface->GetAlphaMaskSized(99, 99);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), 10);
    EXPECT_EQ(mask->GetHeight(), 3);
    EXPECT_EQ(Bytes(*mask), (std::vector<uint8_t>{0x02, 0x20, 0x00, 0x20}));  // bits 1, 13 and 29
    EXPECT_FALSE(mask->Test(0, 0)) << "alpha 1 counts as transparent";
    EXPECT_TRUE(mask->Test(1, 0));
    EXPECT_EQ(mask->GetOwner(), &graphics::AlphaMaskCache::Instance());
    // The mask belongs to the cache, so it is handed back there and not deleted.
    graphics::AlphaMaskCache::Instance().FreeMask(mask);
}

// The kind of picture decides whether there is a mask, and its pixels decide only the bits. The
// DXT5 file with alpha 1 throughout therefore still gets a mask, with no bit set, while the opaque
// PNG and the DXT1 file get none.
TEST_F(SurfaceMasks, OnlyPicturesWithAlphaHaveAMask) {
    WritePicture("pics/opaque.png", imagestest::Opaque(4, 4, 0x102030));
    WriteFile("pics/dxt1.dds", imagestest::Dxt1File(0xF800));
    WriteFile("pics/dxt5.dds", imagestest::Dxt5File(0xF800, 200));
    WriteFile("pics/dxt5clear.dds", imagestest::Dxt5File(0xF800, 1));
    for (const char* name : {"pics/opaque.png", "pics/dxt1.dds"}) {
        graphics::Surface* surface = Load(name);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_EQ(surface->GetAlphaMask(), nullptr) << name;
    }
    // Checked before the masks below are requested, because those stay in use.
    EXPECT_EQ(graphics::AlphaMaskCache::Instance().GetUsedMasks().size(), 0u) << "refused masks went back to the cache";

    graphics::AlphaMask* solid = Load("pics/dxt5.dds")->GetAlphaMask();
    ASSERT_NE(solid, nullptr);
    // 4 x 4 pixels are 16 bits, hence two bytes.
    EXPECT_EQ(Bytes(*solid), (std::vector<uint8_t>{0xFF, 0xFF}));
    graphics::AlphaMask* clear = Load("pics/dxt5clear.dds")->GetAlphaMask();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(Bytes(*clear), (std::vector<uint8_t>{0x00, 0x00}));
}

TEST_F(SurfaceMasks, UnloadedSurfaceIsReloadedForItsMask) {
    WritePicture("pics/steps.png", AlphaSteps());
    graphics::Surface* surface = Load("pics/steps.png");
    ASSERT_NE(surface, nullptr);
    // The mask needs the pixels, so asking for it has to bring the surface back, and the surface
    // then stays ready.
    surface->Unload();
    graphics::AlphaMask* mask = surface->GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(surface->GetState(), res::ResourceState::Ready);
    EXPECT_TRUE(mask->Test(9, 2));
}

TEST_F(SurfaceMasks, DeviceLossMarksMasksInUseDirty) {
    WritePicture("pics/steps.png", AlphaSteps());
    graphics::AlphaMask* mask = Load("pics/steps.png")->GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->IsDirty());
    // A mask handed out earlier stays valid and is only marked, so its holder can see that it
    // needs renewing.
    Renderer().OnDeviceLost();
    EXPECT_TRUE(mask->IsDirty());
}

// The archive of the surface's folder is read before the pixels: an opaque picture, which
// has no mask of its own, gets the packed one.
TEST_F(SurfaceMasks, ArchiveMaskOfTheFolderAndTitleIsPreferredToThePixels) {
    WritePicture("ui/menu/button.png", imagestest::Opaque(10, 3, 0x102030));
    // Writing this small file creates the precache folder that the archive goes into.
    Folder().Write("precache/.keep", "");
    maskpack::MaskPacker packer;
    // The entry is named by the picture's title alone, without folder or extension. The folder is
    // supplied when the archive is loaded.
    ASSERT_TRUE(packer.AddPicture("button", imagestest::Encode(AlphaSteps(), img::FileFormat::PNG)));
    ASSERT_TRUE(packer.Write(Folder().File("precache/menu.bin")));
    // Has to come before the mask is requested, since that is when the archive is looked up.
    graphics::AlphaMaskCache::Instance().LoadCache("precache/menu.bin", "ui/menu");

    graphics::AlphaMask* mask = Load("ui/menu/button.png")->GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    // These are the bits of the packed picture. The opaque file on disk could not have produced
    // them.
    EXPECT_EQ(Bytes(*mask), (std::vector<uint8_t>{0x02, 0x20, 0x00, 0x20}));
}

// A 10 x 3 mask needs 30 bits, so 4 bytes, and the entry has 3. Its bytes are all 0xFF, so any use
// of them would show in the result.
TEST_F(SurfaceMasks, ArchiveEntryOfAnotherSizeIsNotUsed) {
    WritePicture("ui/short/button.png", AlphaSteps());
    Folder().Write("precache/.keep", "");
    arcpack::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("button", std::string(3, '\xFF'), arcpack::Storage::Stored));  // one byte short
    ASSERT_TRUE(writer.Write(Folder().File("precache/short.bin")));
    graphics::AlphaMaskCache::Instance().LoadCache("precache/short.bin", "ui/short");

    graphics::AlphaMask* mask = Load("ui/short/button.png")->GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(Bytes(*mask), (std::vector<uint8_t>{0x02, 0x20, 0x00, 0x20})) << "built from the pixels instead";
}

TEST_F(SurfaceMasks, MaskpackProgramWritesArchivesTheGameReads) {
    img::Picture knob = imagestest::Solid(12, 5, 0x00000000);
    for (uint32_t y = 0; y < 5; ++y) {
        // Sets the pixels where x - y is 0, 3, 6 or 9: row 0 has x = 0, 3, 6, 9 and row 1 has x =
        // 1, 4, 7, 10. The slant makes a mix-up of rows or columns visible, and gives the three
        // single pixels tested at the end.
        for (uint32_t x = y; x < 12; x += 3) knob.SetArgb(x, y, 0xC0FF8000);
    }
    const std::string knobFile = imagestest::Encode(knob, img::FileFormat::PNG);
    WriteFile("maskdemo/knob.png", knobFile);
    WritePicture("maskdemo/flat.png", imagestest::Opaque(4, 4, 0x000000));
    Folder().Write("precache/.keep", "");
    // The same file in a folder without an archive, so its mask has to come from the pixels.
    WriteFile("elsewhere/knob.png", knobFile);

    // The paths are relative, so the program works in the same folder as the test. Both output
    // streams go to a log that the checks below read.
    const std::string command = std::string(WV_MASKPACK_PATH) + " maskdemo precache/mask_maskdemo.bin > pack.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::TempDir::Read(Folder().File("pack.log"));
    const std::string output = testsupport::TempDir::Read(Folder().File("pack.log"));
    EXPECT_NE(output.find("flat: skipped, no alpha channel"), std::string::npos) << output;
    // Only the knob is counted, because the opaque picture was skipped.
    EXPECT_NE(output.find("1 masks written"), std::string::npos) << output;

    // Unlike the tests above, this names neither the archive nor its folder: the cache has to find
    // the file and tie it to maskdemo by itself.
    graphics::AlphaMaskCache::Instance().LoadAllCaches();
    ASSERT_TRUE(graphics::AlphaMaskCache::Instance().HasArchive("maskdemo"));
    graphics::AlphaMask* packed = Load("maskdemo/knob.png")->GetAlphaMask();
    graphics::AlphaMask* fromPixels = Load("elsewhere/knob.png")->GetAlphaMask();
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(fromPixels, nullptr);
    // The packer and the game must agree on the alpha threshold and the bit order, or a packed
    // mask would differ from one built on the spot.
    EXPECT_EQ(Bytes(*packed), Bytes(*fromPixels));
    EXPECT_TRUE(packed->Test(3, 0));
    EXPECT_FALSE(packed->Test(4, 0));
    EXPECT_TRUE(packed->Test(4, 1));
}

}  // namespace
