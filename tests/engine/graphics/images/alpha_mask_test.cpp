// Alpha masks and their cache without a device: the bit layout, bounds, recycling by size,
// the trim within the budget, statistics and the mask archives.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/res/memory_sources.h"
#include "engine/graphics/images/alpha_mask.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/arcpack/archive_writer.h"

namespace {

// Drives alpha masks and their cache: first a lone mask as a packed bit array, then the
// process-wide cache that lends masks out and takes them back, then the archives it opens from
// disk. The cache is one shared instance, so the MaskCache tests shut it down before and after
// each test to start with empty lists. A mask goes from Get to the used list, by FreeMask or
// Release to the free list, and from there back to a Get of the same shape.
TEST(AlphaMaskBits, PixelsAreNumberedAlongUnpaddedRowsLeastSignificantBitFirst) {
    graphics::AlphaMask mask;
    mask.Init(10, 3);
    EXPECT_EQ(mask.GetByteSize(), 4);
    mask.SetBit(9, 2, true);  // bit 29: byte 3, sixth bit
    EXPECT_EQ(mask.GetBits()[3], 0x20);
    // Bit 1 * 10 + 2 = 12 is bit 4 of byte 1, hence 0x10; rows padded to whole bytes would have
    // put it in byte 2.
    mask.SetBit(2, 1, true);  // bit 12: the second row starts in the middle of byte 1
    EXPECT_EQ(mask.GetBits()[1], 0x10);
    EXPECT_TRUE(mask.Test(9, 2));
    EXPECT_TRUE(mask.Test(2, 1));
    EXPECT_FALSE(mask.Test(1, 1));
    mask.SetBit(9, 2, false);
    EXPECT_EQ(mask.GetBits()[3], 0x00);
}

TEST(AlphaMaskBits, OutsideTheMaskNothingIsSetAndEverythingTestsClear) {
    graphics::AlphaMask mask;
    mask.Init(10, 3);
    mask.Clear(true);
    // Without a bounds check (10, 0) would alias bit 10, which is pixel (0, 1), and (0, 3) would
    // land on bit 30, an unused bit of the last byte. Both would test as set and be cleared by the
    // write below.
    const int32_t outside[][2] = {{-1, 0}, {10, 0}, {0, 3}, {0, -1}, {100, 100}};
    for (const auto& p : outside) {
        EXPECT_FALSE(mask.Test(p[0], p[1])) << p[0] << "," << p[1];
        mask.SetBit(p[0], p[1], false);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mask.GetBits()[i], 0xFF);

    graphics::AlphaMask empty;
    EXPECT_FALSE(empty.Test(0, 0));
    empty.SetBit(0, 0, true);
    empty.Init(0, 5);
    EXPECT_EQ(empty.GetBits(), nullptr);
}

TEST(AlphaMaskBits, InitAndClearResetTheDirtyFlag) {
    graphics::AlphaMask mask;
    mask.Init(4, 4);
    mask.SetDirty(true);
    mask.Clear(false);
    EXPECT_FALSE(mask.IsDirty());
    mask.SetDirty(true);
    mask.Init(8, 8);
    EXPECT_FALSE(mask.IsDirty());
    EXPECT_EQ(mask.GetBits()[0], 0);
}

TEST(AlphaMaskBits, SetMaskCopiesWhatFitsAndWarnsOnAnotherSize) {
    graphics::AlphaMask mask;
    mask.Init(10, 3);
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    testsupport::LogCapture log;
    mask.SetMask(4, bytes);
    EXPECT_FALSE(log.Contains("SetMask"));
    mask.SetMask(6, bytes);
    EXPECT_TRUE(log.Contains("SetMask: Passed buffer size is not what is expected"));
    EXPECT_EQ(mask.GetBits()[3], 4);
    const uint8_t shorter[2] = {9, 9};
    mask.SetMask(2, shorter);
    EXPECT_EQ(mask.GetBits()[1], 9);
    EXPECT_EQ(mask.GetBits()[2], 3) << "bytes past a short buffer stay";
}

class MaskCache : public testing::Test {
protected:
    void SetUp() override { Cache().Shutdown(); }
    void TearDown() override { Cache().Shutdown(); }
    static graphics::AlphaMaskCache& Cache() { return graphics::AlphaMaskCache::Instance(); }

    std::vector<int32_t> FreeSizes() const {
        std::vector<int32_t> sizes;
        for (const auto& mask : Cache().GetFreeMasks()) sizes.push_back(mask->GetByteSize());
        return sizes;
    }
};

TEST_F(MaskCache, MasksAreRecycledByExactSizeAndHandedOutCleared) {
    graphics::AlphaMask* first = Cache().Get(10, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOwner(), &Cache());
    first->Clear(true);
    // FreeMask nulls the pointer it is given, so a copy is needed to recognise the mask when it
    // comes back.
    graphics::AlphaMask* kept = first;
    Cache().FreeMask(first);
    EXPECT_EQ(first, nullptr) << "FreeMask clears the caller's pointer";
    EXPECT_EQ(Cache().GetFreeMasks().size(), 1u);

    // 3 x 10 also takes 4 bytes, yet the free 10 x 3 mask is not reused: width and height must
    // match, not just the byte count.
    EXPECT_NE(Cache().Get(3, 10), kept) << "another shape is another mask";
    graphics::AlphaMask* again = Cache().Get(10, 3);
    EXPECT_EQ(again, kept);
    EXPECT_EQ(again->GetBits()[0], 0);
    EXPECT_EQ(Cache().GetUsedMasks().size(), 2u);
    EXPECT_EQ(Cache().GetFreeMasks().size(), 0u);

    EXPECT_EQ(Cache().Get(0, 3), nullptr);
    EXPECT_EQ(Cache().Get(3, -1), nullptr);
}

TEST_F(MaskCache, MaskMadeElsewhereIsDeletedWhenFreed) {
    graphics::AlphaMask* foreign = new graphics::AlphaMask();
    foreign->Init(8, 8);
    Cache().FreeMask(foreign);
    EXPECT_EQ(foreign, nullptr);
    EXPECT_TRUE(Cache().GetFreeMasks().empty());
}

TEST_F(MaskCache, ReleasingAMaskTheCacheDoesNotHoldChangesNothing) {
    graphics::AlphaMask* mask = Cache().Get(4, 4);
    Cache().Release(mask);
    // Release leaves the caller's pointer as it is. The second call finds the mask no longer in
    // use and must not list it twice, or later Gets could lend one mask to two users.
    Cache().Release(mask);
    EXPECT_EQ(Cache().GetFreeMasks().size(), 1u);
    Cache().DeleteMask(mask);
    EXPECT_TRUE(Cache().GetFreeMasks().empty());
}

// Free masks of 100000, 50000, 20000 and 10000 bytes; then a Get of `used` bytes.
struct TrimCase {
    int32_t usedWidth, usedHeight;  // a shape no free mask has
    std::vector<int32_t> freeLeft;  // byte sizes, smallest first
};

// The trim happens in Get and counts used and free bytes together. 800 x 1000 pixels are 100000
// bytes; with 180000 free that makes 280000, and deleting the largest free mask brings it down to
// 180000, which fits. With 1000 x 2000 pixels, 250000 bytes, the deleting goes on until no free
// mask is left.
TEST_F(MaskCache, TrimDeletesFreeMasksFromBothEndsUntilTheBudgetHolds) {
    const TrimCase cases[] = {
        {800, 1000, {10000, 20000, 50000}},  // 100000 in use: 280000, the largest goes
        {1000, 2000, {}},                    // 250000 in use: 430000, all four go
    };
    for (const TrimCase& c : cases) {
        Cache().Shutdown();
        graphics::AlphaMask* masks[4] = {Cache().Get(1000, 800), Cache().Get(500, 800), Cache().Get(200, 800),
                               Cache().Get(100, 800)};
        for (graphics::AlphaMask*& mask : masks) Cache().FreeMask(mask);
        // The list starts in the order of freeing, largest first; the results are compared
        // smallest first, the order the trim leaves behind.
        ASSERT_EQ(FreeSizes(), (std::vector<int32_t>{100000, 50000, 20000, 10000}));
        Cache().Get(c.usedWidth, c.usedHeight);
        EXPECT_EQ(FreeSizes(), c.freeLeft) << c.usedWidth << "x" << c.usedHeight;
    }
}

TEST_F(MaskCache, TwoFreeMasksAreNeverTrimmed) {
    // Each takes 200000 bytes. With the 100000 requested below the total is 500000, more than the
    // 430000 that cost all four free masks in the test above, yet a free list of two is left
    // alone.
    graphics::AlphaMask* masks[2] = {Cache().Get(1600, 1000), Cache().Get(1000, 1600)};
    for (graphics::AlphaMask*& mask : masks) Cache().FreeMask(mask);
    Cache().Get(1000, 800);
    EXPECT_EQ(FreeSizes(), (std::vector<int32_t>{200000, 200000}));
}

TEST_F(MaskCache, StatisticsFeedTheMemoryReport) {
    graphics::AlphaMask* a = Cache().Get(10, 3);
    Cache().Get(16, 16);
    Cache().Get(8, 1);
    Cache().FreeMask(a);
    uint32_t freeBytes = 0, usedBytes = 0, usedCount = 0, freeCount = 0;
    // The outputs are free bytes, used bytes, then used count, free count: the order flips between
    // the pairs, and since all four share a type the compiler cannot catch a mix-up.
    Cache().GetStats(freeBytes, usedBytes, usedCount, freeCount);
    EXPECT_EQ(freeBytes, 4u);
    EXPECT_EQ(usedBytes, 33u);
    EXPECT_EQ(usedCount, 2u);
    EXPECT_EQ(freeCount, 1u);
    const res::PoolStats report = res::ReadAlphaMaskStats();
    EXPECT_EQ(report.used, 2u);
    EXPECT_EQ(report.free, 1u);
    EXPECT_EQ(report.usedBytes, 33u);
    EXPECT_EQ(report.freeBytes, 4u);
}

TEST_F(MaskCache, DeviceLossMarksTheMasksInUseDirty) {
    graphics::AlphaMask* used = Cache().Get(4, 4);
    graphics::AlphaMask* freed = Cache().Get(8, 8);
    graphics::AlphaMask* freedCopy = freed;
    Cache().FreeMask(freed);
    Cache().MarkMasksDirty();
    EXPECT_TRUE(used->IsDirty());
    EXPECT_FALSE(freedCopy->IsDirty());
    // The flag is put on the free mask by hand, so that the next Get has something to reset.
    freedCopy->SetDirty(true);
    EXPECT_FALSE(Cache().Get(8, 8)->IsDirty()) << "a recycled mask is handed out clean";
}

TEST_F(MaskCache, ShutdownDestroysEveryMask) {
    graphics::AlphaMask* a = Cache().Get(4, 4);
    Cache().Get(8, 8);
    Cache().FreeMask(a);
    Cache().Shutdown();
    EXPECT_TRUE(Cache().GetUsedMasks().empty());
    EXPECT_TRUE(Cache().GetFreeMasks().empty());
    EXPECT_NE(Cache().Get(4, 4), nullptr) << "the cache still serves afterwards";
}

// Mask archives live for the whole process, so every test here uses keys of its own.
class MaskArchives : public testing::Test {
protected:
    void SetUp() override {
        char previous[PATH_MAX];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_previous = previous;
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    }
    // Runs before m_folder is destroyed, so the temporary folder is no longer the current one by
    // then.
    void TearDown() override { EXPECT_EQ(chdir(m_previous.c_str()), 0); }

    void WriteArchive(const std::string& path) {
        arcpack::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddFile("button", std::string(4, '\x0F'), arcpack::Storage::Stored));
        std::string bytes;
        ASSERT_TRUE(writer.Build(bytes));
        m_folder.Write(path, bytes);
    }

    testsupport::TempDir m_folder;
    std::string m_previous;
};

TEST_F(MaskArchives, FolderIdNamesThePrecachedFileAndIsOpenedOnce) {
    WriteArchive("precache/mask_12.bin");
    graphics::AlphaMaskCache& cache = graphics::AlphaMaskCache::Instance();
    testsupport::LogCapture log;
    cache.LoadCache("12", "");
    EXPECT_TRUE(cache.HasArchive("12"));
    EXPECT_TRUE(log.Contains("Loaded precached mask file precache/mask_12.bin"));
    cache.LoadCache("12", "");
    EXPECT_TRUE(log.Contains("Duplicate alphamaskcache bin file for folder id 12"));
}

TEST_F(MaskArchives, AnyOtherFolderIdIsAPathThatNeedsAKey) {
    WriteArchive("packs/menu.bin");
    graphics::AlphaMaskCache& cache = graphics::AlphaMaskCache::Instance();
    // A path with an empty key is not registered, not even under the path itself, whereas the id
    // 12 above serves as its own key.
    cache.LoadCache("packs/menu.bin", "");
    EXPECT_FALSE(cache.HasArchive("packs/menu.bin"));
    cache.LoadCache("packs/menu.bin", "ui/menu-path");
    EXPECT_TRUE(cache.HasArchive("ui/menu-path"));
    cache.LoadCache("13", "elsewhere13");
    EXPECT_FALSE(cache.HasArchive("elsewhere13")) << "a file that cannot be opened leaves nothing";
    EXPECT_FALSE(cache.HasArchive("13"));
}

TEST_F(MaskArchives, AllPrecachedFilesAreOpenedUnderTheirIds) {
    WriteArchive("precache/mask_alla.bin");
    WriteArchive("precache/mask_allb.bin");
    WriteArchive("precache/mask_.bin");
    WriteArchive("precache/other_allc.bin");
    graphics::AlphaMaskCache& cache = graphics::AlphaMaskCache::Instance();
    // The id is the text between mask_ and .bin. mask_.bin gives an empty id and other_allc.bin
    // has another prefix, so neither is registered.
    cache.LoadAllCaches();
    EXPECT_TRUE(cache.HasArchive("alla"));
    EXPECT_TRUE(cache.HasArchive("allb"));
    EXPECT_FALSE(cache.HasArchive("allc"));
    EXPECT_FALSE(cache.HasArchive(""));
}

}  // namespace
