// The mask packer's library: which pictures of a folder become entries, under which
// titles, with which bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/names/name_hash.h"
#include "engine/core/vfs/archive.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/maskpack/mask_packer.h"

namespace {

// Packs small folders of pictures into a mask archive, opens the archive again and compares the
// packed bits of its entries. The flow is AddFolder, then Write, then a lookup by the hash of the
// title; bad input shows up as a false AddFolder and a text in GetError. The lookup helper gives
// an empty string for a missing entry, so an absent mask fails the comparison with the expected
// bytes.
std::string Entry(vfs::Archive& archive, const std::string& title) {
    vfs::VFSFile file;
    if (!archive.GetFile(names::NameHash(title, true), file)) return std::string();
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Row 0 gets alpha 0 and the other rows stay opaque, so at 8 x 2 the mask is one clear byte and
// one full byte.
img::Picture HalfTransparent(uint32_t width, uint32_t height) {
    img::Picture picture = imagestest::Solid(width, height, 0xFFFFFFFF);
    for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, 0, 0x00FFFFFF);
    return picture;
}

TEST(MaskPacker, FolderPicturesWithAlphaBecomeEntriesNamedByTitle) {
    testsupport::TempDir dir;
    dir.Write("art/Door.PNG", imagestest::Encode(HalfTransparent(8, 2), img::FileFormat::PNG));
    dir.Write("art/wall.tga", imagestest::Encode(HalfTransparent(3, 3), img::FileFormat::TGA));
    dir.Write("art/sky.jpg", imagestest::Encode(imagestest::Solid(8, 8, 0xFF0000FF), img::FileFormat::JPG));
    dir.Write("art/readme.txt", "not a picture, not looked at");
    dir.Write("art/sub/deep.png", imagestest::Encode(HalfTransparent(8, 2), img::FileFormat::PNG));

    maskpack::MaskPacker packer;
    ASSERT_TRUE(packer.AddFolder(dir.File("art"))) << packer.GetError();
    ASSERT_TRUE(packer.Write(dir.File("mask.bin"))) << packer.GetError();
    EXPECT_EQ(packer.GetMaskCount(), 2u);
    // The one note is for the picture without alpha; the text file and the subfolder are passed
    // over silently.
    ASSERT_EQ(packer.GetNotes().size(), 1u);
    EXPECT_EQ(packer.GetNotes()[0], "sky: skipped, no alpha channel (X8R8G8B8)");

    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(dir.File("mask.bin")));
    // The length is given because the bytes begin with a zero, at which a plain literal would end.
    EXPECT_EQ(Entry(archive, "door"), std::string("\x00\xFF", 2));  // the first row clear
    // 3 x 3: bits 3 to 8 set; the second row starts inside the first byte.
    EXPECT_EQ(Entry(archive, "wall"), std::string("\xF8\x01", 2));
    EXPECT_FALSE(archive.Contains("deep"));
}

TEST(MaskPacker, DdsTwinTakesThePlaceOfThePicture) {
    testsupport::TempDir dir;
    // The PNG is opaque and one row high, so it would give the single byte FF; the result 00 FF
    // can only come from the DDS.
    dir.Write("art/knob.png", imagestest::Encode(imagestest::Solid(8, 1, 0xFFFFFFFF), img::FileFormat::PNG));
    dir.Write("art/knob.dds", imagestest::Encode(HalfTransparent(8, 2), img::FileFormat::DDS));
    maskpack::MaskPacker packer;
    ASSERT_TRUE(packer.AddFolder(dir.File("art"))) << packer.GetError();
    ASSERT_TRUE(packer.Write(dir.File("mask.bin")));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(dir.File("mask.bin")));
    EXPECT_EQ(Entry(archive, "knob"), std::string("\x00\xFF", 2));
}

TEST(MaskPacker, RefusesAmbiguousTitlesAndBrokenPictures) {
    testsupport::TempDir dir;
    dir.Write("twins/knob.png", imagestest::Encode(HalfTransparent(8, 2), img::FileFormat::PNG));
    dir.Write("twins/knob.tga", imagestest::Encode(HalfTransparent(8, 2), img::FileFormat::TGA));
    maskpack::MaskPacker twins;
    EXPECT_FALSE(twins.AddFolder(dir.File("twins")));
    EXPECT_NE(twins.GetError().find("two pictures share the title knob"), std::string::npos) << twins.GetError();

    // The PNG signature is right but no image data follows, so a check of the first bytes alone
    // would accept it.
    dir.Write("broken/bad.png", "\x89PNG\r\n\x1a\n truncated");
    maskpack::MaskPacker broken;
    EXPECT_FALSE(broken.AddFolder(dir.File("broken")));
    EXPECT_NE(broken.GetError().find("bad: not a readable picture"), std::string::npos) << broken.GetError();

    maskpack::MaskPacker missing;
    EXPECT_FALSE(missing.AddFolder(dir.File("nowhere")));
    EXPECT_NE(missing.GetError().find("cannot read the folder"), std::string::npos);
}

}  // namespace
