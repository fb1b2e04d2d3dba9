// The render-target pool: hand-out by size and bits per pixel, reuse with a UV extent,
// reservation, release, flushing, status lines and figures, on real render targets; and
// the retry after a failed creation, on targets whose creation the test decides.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "tests/engine/graphics/targets/cache_pool_test_support.h"
#include "tests/support/log_capture.h"

namespace dx9test {
namespace {

// Adds a shorthand that asks the fixture's pool for a target with fixed caller details, so that
// labels can be compared as whole strings: "pool_test", "ImageCachePoolTest::Get" and 7 come back
// as "pool_test : 7 (ImageCachePoolTest::Get)".
class ImageCachePoolTest : public CachePoolTest {
protected:
    graphics::ImageCache* Get(uint32_t width, uint32_t height, uint32_t bits = 32) {
        return m_pool->Get(width, height, bits, "pool_test", "ImageCachePoolTest::Get", 7);
    }
};

// The sizes are compared first because the start offset is unsigned: for a text shorter than the
// ending the subtraction would wrap round to a huge value.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The 512 target is released before the 256 one, so a pool that took the first free target large
// enough, in order of release, would fail the first request.
TEST_F(ImageCachePoolTest, HandsOutTheExactFreeTargetThenTheSmallestLargerThenANewOne) {
    graphics::ImageCache* large = Get(512, 512);
    graphics::ImageCache* small = Get(256, 256);
    graphics::ImageCache* huge = Get(1024, 1024);
    ASSERT_TRUE(large && small && huge);
    m_pool->Release(large, false);
    m_pool->Release(small, false);
    m_pool->Release(huge, false);
    ASSERT_EQ(m_pool->GetFree().size(), 3u);

    EXPECT_EQ(Get(256, 256), small);
    EXPECT_EQ(small->GetUVExtent().x, 1.0f);
    EXPECT_EQ(small->GetLabel(), "[256x256x32] pool_test : 7 (ImageCachePoolTest::Get) Reused");

    // 512 and 1024 are still free and both hold 300, so the smaller must be picked. The UV extent
    // is the used share of each side: 300 / 512 = 0.5859375.
    EXPECT_EQ(Get(300, 300), large);
    EXPECT_FLOAT_EQ(large->GetUVExtent().x, 0.5859375f);
    EXPECT_FLOAT_EQ(large->GetUVExtent().y, 0.5859375f);
    // Whatever the target held belongs to its last user, so the new holder must not find it marked
    // as valid.
    EXPECT_FALSE(large->IsContentsValid());

    // The free 1024 x 1024 target is high enough but not wide enough. Both sides have to fit, so a
    // new target is made.
    graphics::ImageCache* made = Get(2048, 16);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, huge);
    EXPECT_TRUE(EndsWith(made->GetLabel(), " New"));
    EXPECT_EQ(m_pool->GetUsed().size(), 3u);
    ASSERT_EQ(m_pool->GetFree().size(), 1u);
    EXPECT_EQ(m_pool->GetFree()[0].get(), huge);
    // The peak counts used and free targets together: three are in use and one is free, although
    // no more than three were handed out at once.
    EXPECT_EQ(m_pool->GetPeak(), 4u);
}

TEST_F(ImageCachePoolTest, AFreeTargetOfOtherBitsPerPixelIsNeverHandedOut) {
    graphics::ImageCache* wide = Get(64, 64, 32);
    m_pool->Release(wide, false);
    // Size alone would match the free 64 x 64 target; the bits per pixel are the one difference.
    graphics::ImageCache* other = Get(64, 64, 16);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, wide);
    EXPECT_EQ(other->GetBitsPerPixel(), 16u);
    EXPECT_EQ(m_pool->GetFree().size(), 1u);
}

TEST_F(ImageCachePoolTest, ReservedTargetsWaitInTheFreeListUnderThePoolsOwnLabel) {
    m_pool->Reserve(2, 128, 128, 32);
    // Two targets show that Reserve holds on to the first while it asks for the second. Handing it
    // back at once would let the second request reuse it and leave one.
    ASSERT_EQ(m_pool->GetFree().size(), 2u);
    EXPECT_TRUE(m_pool->GetUsed().empty());
    // The label is built from what Reserve itself passes, so this text has to follow a change to
    // those arguments.
    EXPECT_EQ(m_pool->GetFree()[0]->GetLabel(), "[128x128x32] image_cache : 66 (ImageCachePool::Reserve) New");
    // Reserving again takes the same two back.
    m_pool->Reserve(2, 128, 128, 32);
    // New targets in place of the reused ones would make four here.
    EXPECT_EQ(m_pool->GetFree().size(), 2u);
    EXPECT_EQ(m_pool->GetPeak(), 2u);
}

TEST_F(ImageCachePoolTest, ReleaseDropsTheMemoryCopyAndIgnoresTargetsNotHandedOut) {
    auto* target = static_cast<graphics::DX9ImageCache*>(Get(64, 64));
    ASSERT_TRUE(target->BeginRender());
    target->EndRender();
    ASSERT_TRUE(target->CopyToMemory());
    m_pool->Release(target, false);
    EXPECT_FALSE(target->HasMemoryCopy());
    // With false as the second argument the texture stays with the free target; just the memory
    // copy goes.
    EXPECT_NE(target->GetTexture(), nullptr);

    testsupport::LogCapture log;
    // Three releases follow that must change nothing, and two of them are expected in the log.
    m_pool->Release(target, false);  // a second time
    m_pool->Release(nullptr, false);
    // A real device target on the same renderer, but made outside the pool. It lives on the stack,
    // so a pool that took it into its owning free list would later delete an object it does not
    // own.
    graphics::DX9ImageCache stranger(Gfx());
    m_pool->Release(&stranger, false);
    EXPECT_EQ(log.Count("Ignoring the release of a render target the pool has not handed out"), 2);
    EXPECT_EQ(m_pool->GetFree().size(), 1u);
}

TEST_F(ImageCachePoolTest, FiguresCountTexturesAndMemoryCopies) {
    graphics::ImageCache* used = Get(64, 64);
    graphics::ImageCache* spare = Get(32, 32, 16);
    m_pool->Release(spare, false);
    ASSERT_TRUE(used->BeginRender());
    used->EndRender();
    ASSERT_TRUE(used->CopyToMemory());
    res::PoolStats stats = m_pool->Stats();
    EXPECT_EQ(stats.used, 1u);
    EXPECT_EQ(stats.free, 1u);
    // 64 x 64 pixels of 4 bytes are 16384 bytes, held twice: 32768.
    EXPECT_EQ(stats.usedBytes, 64u * 64 * 4 * 2);  // texture and memory copy
    EXPECT_EQ(stats.freeBytes, 32u * 32 * 2);

    // Used and free targets both lose their textures. The used one keeps the 16384 bytes of its
    // memory copy, and the free one has nothing left to count.
    m_pool->ReleaseSurfaces();
    stats = m_pool->Stats();
    EXPECT_EQ(stats.usedBytes, 64u * 64 * 4);  // the memory copy alone
    EXPECT_EQ(stats.freeBytes, 0u);
}

TEST_F(ImageCachePoolTest, FlushingDestroysOnlyTheFreeTargets) {
    graphics::ImageCache* kept = Get(64, 64);
    m_pool->Release(Get(32, 32), false);
    m_pool->FlushFree();
    EXPECT_TRUE(m_pool->GetFree().empty());
    ASSERT_EQ(m_pool->GetUsed().size(), 1u);
    EXPECT_EQ(m_pool->GetUsed()[0].get(), kept);
    // Targets in use are destroyed as well, so `kept` must not be followed after this.
    m_pool->DestroyAll();
    EXPECT_TRUE(m_pool->GetUsed().empty());
}

TEST_F(ImageCachePoolTest, StatusPrintsCountsPeakAndOneLinePerTarget) {
    graphics::ImageCache* used = Get(64, 64);
    ASSERT_TRUE(used->BeginRender());
    used->EndRender();
    m_pool->Release(Get(32, 32), false);
    testsupport::LogCapture log;
    m_pool->PrintStatus();
    // Four lines of heading and counts, then a title and one target line for each of the two
    // lists: 4 + 2 + 2.
    ASSERT_EQ(log.Entries().size(), 8u) << log.Text();
    const std::vector<std::string> starts = {"Render Cache status", "Used : 1", "Free : 1", "Peak : 2",
                                             "Used Render targets: ", "Target #0 : [64x64x32] pool_test : 7",
                                             "Free Render targets: ", "Target #0 : [32x32x32] pool_test : 7"};
    // Each entry is searched and not compared whole, because the target lines go on with a time
    // that changes from run to run.
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NE(log.Entries()[i].text.find(starts[i]), std::string::npos) << log.Entries()[i].text;
    }
    // Entry 5 is the used target's line; its single BeginRender and EndRender pair is what shows
    // as 1/1.
    EXPECT_NE(log.Entries()[5].text.find("New : Locks[1/1], Last Used "), std::string::npos) << log.Entries()[5].text;
    EXPECT_NE(log.Entries()[5].text.find(" secs ago"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Creation failures: targets whose Create fails as often as the test says.

struct Scripted {
    // Create calls still to fail; each failing call takes one off.
    int failuresLeft = 0;
    // Both totals run over all targets of a pool, as each target refers to the same script.
    int released = 0;
    int memoryFreed = 0;
};

// A target without a device or texture: it keeps the size it was asked for and counts the calls
// that would free memory.
class ScriptedCache : public graphics::ImageCache {
public:
    explicit ScriptedCache(Scripted& script) : m_script(script) {}
    bool Create(uint32_t width, uint32_t height, uint32_t bits) override {
        // A failing call leaves the size fields untouched. With failuresLeft at 1, the first call
        // fails and the second succeeds.
        if (m_script.failuresLeft > 0) {
            --m_script.failuresLeft;
            return false;
        }
        m_width = width;
        m_height = height;
        m_bitsPerPixel = bits;
        return true;
    }
    void Clear(uint32_t colour) override {}
    void ReleaseSurface() override { ++m_script.released; }
    bool Recreate() override { return true; }
    void FreeMemoryCopy() override { ++m_script.memoryFreed; }
    void Bind(uint32_t stage) override {}

private:
    Scripted& m_script;
};

// Replaces just the making of the empty target object, so the search, the lists and the retry
// under test are the real pool's.
class ScriptedPool : public graphics::ImageCachePool {
public:
    explicit ScriptedPool(Scripted& script) : m_script(script) {}
    std::unique_ptr<graphics::ImageCache> NewCache(uint32_t, uint32_t, uint32_t, const std::string&, const std::string&,
                                         int32_t) override {
        // No object at all is a different failure from an object whose Create returns false, and
        // the pool has to handle both.
        if (refuse) return nullptr;
        return std::make_unique<ScriptedCache>(m_script);
    }
    bool refuse = false;

private:
    // The script has to outlive the pool and its targets, so the tests declare it before the pool.
    Scripted& m_script;
};

TEST(ImageCachePoolCreation, AFailedCreationReleasesTheFreeTargetsAndTriesOnceMore) {
    Scripted script;
    ScriptedPool pool(script);
    // The 16 x 16 target is free again when 32 x 32 is asked for, but too small, so two free
    // targets result.
    pool.Release(pool.Get(16, 16, 32, "f", "g", 1), false);
    pool.Release(pool.Get(32, 32, 32, "f", "g", 2), false);
    // Handing a target back already frees its memory copy, so the counts start afresh to show the
    // retry's work alone.
    script.released = script.memoryFreed = 0;

    script.failuresLeft = 1;
    testsupport::LogCapture log;
    graphics::ImageCache* target = pool.Get(64, 64, 32, "f", "g", 3);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(log.Contains("Render Cache status"));
    EXPECT_FALSE(log.Contains("Unable to create cache"));
    // One call for each of the two free targets, between the first try and the second.
    EXPECT_EQ(script.released, 2);
    EXPECT_EQ(script.memoryFreed, 2);
    EXPECT_EQ(pool.GetUsed().size(), 1u);
    EXPECT_EQ(pool.GetFree().size(), 2u);
    EXPECT_EQ(pool.GetPeak(), 3u);
}

TEST(ImageCachePoolCreation, TwoFailedCreationsGiveNullAndLeaveThePoolAsItWas) {
    Scripted script;
    ScriptedPool pool(script);
    // One failure for the first try and one for the retry. A third try would succeed, so a null
    // result also shows that there is none.
    script.failuresLeft = 2;
    testsupport::LogCapture log;
    EXPECT_EQ(pool.Get(64, 64, 32, "f", "g", 1), nullptr);
    EXPECT_TRUE(log.Contains("Unable to create cache even after flushing old memory buffers..."));
    EXPECT_TRUE(pool.GetUsed().empty());
    EXPECT_EQ(pool.GetPeak(), 0u);

    // Both failures are used up by now, so this null can come only from the refused object.
    pool.refuse = true;
    EXPECT_EQ(pool.Get(64, 64, 32, "f", "g", 1), nullptr);
    EXPECT_TRUE(pool.GetUsed().empty());
}

}  // namespace
}  // namespace dx9test
