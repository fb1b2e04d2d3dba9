// Packing atlas entries into pages: sizes with the padding, largest first, the tree's
// splits, full pages and oversized entries, and the page outlines the debug view shows.
// Pages are real render targets from the process renderer's pool; sizes are computed on a
// 1024 x 1024 screen unless a case says otherwise, so pixel sizes are exact in screen units.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/atlas/atlas_debug_layout.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/engine/graphics/atlas/atlas_test_support.h"
#include "tests/support/gl/screen_state_guard.h"
#include "tests/support/log_capture.h"

namespace atlastest {
namespace {

class AtlasPackingTest : public AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        m_screen = std::make_unique<testsupport::ScreenStateGuard>(1024.0f, 1024.0f);
    }
    void TearDown() override {
        m_screen.reset();
        AtlasTest::TearDown();
    }

    // The page index of an entry, -1 without a page.
    int PageOf(const graphics::AtlasCache::AtlasEntry* entry) const {
        const auto& pages = m_cache->GetPages();
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].get() == entry->GetPage()) return static_cast<int>(i);
        }
        return -1;
    }

    std::unique_ptr<testsupport::ScreenStateGuard> m_screen;
};

TEST_F(AtlasPackingTest, EntriesAreSizedOnTheScreenWithPaddingAndTooBigOnesGetNoPage) {
    struct Case {
        float screenWidth;
        float left, right;  // screen units
        int32_t width;      // expected, -1: rejected
    };
    const Case cases[] = {
        {1366.0f, 0.0f, 1.0f, 1369},                  // the whole width of a wide screen
        {1024.0f, 0.25f, 0.75f, 515},                 // 512 from the middle
        {1024.0f, 0.0f, 2045.0f / 1024.0f, 2048},     // exactly a page
        {1024.0f, 0.0f, 2046.0f / 1024.0f, -1},       // 2049 with the padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.left << ".." << c.right);
        testsupport::ScreenStateGuard screen(c.screenWidth, 1024.0f);
        graphics::AtlasCache cache;
        testsupport::LogCapture log;
        graphics::AtlasCache::AtlasEntry* entry =
            cache.AddImage(std::make_unique<CountedEntry>("Wide", graphics::AtlasCache::AtlasEntry::Rectangle{c.left, 0.0f, c.right, 0.1f},
                                                          nullptr));
        cache.Update();
        EXPECT_EQ(entry->GetWidth(), c.width < 0 ? 2049 : c.width);
        EXPECT_EQ(entry->GetHeight(), 102 + 3);  // 102.4 pixels cut to 102
        if (c.width < 0) {
            EXPECT_EQ(entry->GetPage(), nullptr);
            EXPECT_TRUE(cache.GetPages().empty());
            EXPECT_EQ(log.Count("Atlas cache entry is too big: Wide"), 1);
        } else {
            EXPECT_NE(entry->GetPage(), nullptr);
            EXPECT_FALSE(log.Contains("too big"));
        }
    }
}

TEST_F(AtlasPackingTest, TwoSquaresAndAStripShareThePageLargestFirst) {
    // Added smallest first: packing goes by area. 997 + 3 = 1000; 2045 + 3 = 2048.
    graphics::AtlasCache::AtlasEntry* strip = Add("strip", 2045, 97);
    graphics::AtlasCache::AtlasEntry* first = Add("first", 997, 997);
    graphics::AtlasCache::AtlasEntry* second = Add("second", 997, 997);
    ASSERT_TRUE(m_cache->IsDirty());
    m_cache->Update();
    EXPECT_FALSE(m_cache->IsDirty());

    ASSERT_EQ(m_cache->GetPages().size(), 1u);
    struct Expected {
        const graphics::AtlasCache::AtlasEntry* entry;
        int32_t x, y, width, height;
    };
    const Expected expected[] = {{first, 0, 0, 1000, 1000}, {second, 1000, 0, 1000, 1000}, {strip, 0, 1000, 2048, 100}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.entry->GetName());
        EXPECT_EQ(PageOf(e.entry), 0);
        EXPECT_EQ(e.entry->GetX(), e.x);
        EXPECT_EQ(e.entry->GetY(), e.y);
        EXPECT_EQ(e.entry->GetWidth(), e.width);
        EXPECT_EQ(e.entry->GetHeight(), e.height);
    }
    const graphics::ImageCache* target = m_cache->GetPages()[0]->GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetLabel(), "[2048x2048x32] atlas_cache : 246 (AtlasCache::AtlasPage::Renew) New");
}

TEST_F(AtlasPackingTest, TheSplitFollowsTheDirectionWithLessRoomLeft) {
    // Two equal entries on an empty page: the first leaves more room to the right than
    // below when it is tall (the page is cut into a column: the second stacks under it),
    // otherwise the page is cut into a row and the second sits beside it.
    struct Case {
        float width, height;  // before padding
        int32_t secondX, secondY;
    };
    const Case cases[] = {
        {97, 997, 0, 1000},   // tall: column
        {997, 97, 1000, 0},   // wide: row
        {997, 997, 1000, 0},  // square: equal room, row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        m_cache = std::make_unique<graphics::AtlasCache>();
        graphics::AtlasCache::AtlasEntry* a = Add("a", c.width, c.height);
        graphics::AtlasCache::AtlasEntry* b = Add("b", c.width, c.height);
        m_cache->Update();
        ASSERT_EQ(m_cache->GetPages().size(), 1u);
        // Equal areas keep the order they were added in.
        EXPECT_EQ(a->GetX(), 0);
        EXPECT_EQ(a->GetY(), 0);
        EXPECT_EQ(b->GetX(), c.secondX);
        EXPECT_EQ(b->GetY(), c.secondY);
    }
}

TEST_F(AtlasPackingTest, AnEntryThatFillsAPageTakesOneOfItsOwnAndTheRestGoOnTheNext) {
    graphics::AtlasCache::AtlasEntry* small = Add("small", 97, 97);
    graphics::AtlasCache::AtlasEntry* full = Add("full", 2045, 2045);
    graphics::AtlasCache::AtlasEntry* other = Add("other", 497, 97);
    m_cache->Update();
    ASSERT_EQ(m_cache->GetPages().size(), 2u);
    EXPECT_EQ(PageOf(full), 0);
    EXPECT_EQ(full->GetX(), 0);
    EXPECT_EQ(full->GetY(), 0);
    // The page's whole tree is the one occupied leaf.
    EXPECT_EQ(m_cache->GetPages()[0]->GetRoot().occupant, full);
    EXPECT_EQ(PageOf(other), 1);
    EXPECT_EQ(PageOf(small), 1);
    EXPECT_EQ(other->GetX(), 0);
    EXPECT_EQ(other->GetY(), 0);
    EXPECT_EQ(small->GetX(), 500);
    EXPECT_EQ(small->GetY(), 0);
}

TEST_F(AtlasPackingTest, ARepackGivesTheOldPagesBackAndPlacesEntriesAfresh) {
    graphics::AtlasCache::AtlasEntry* entry = Add("entry", 1021, 1021);
    m_cache->Update();
    graphics::ImageCachePool* pool = Renderer().GetRenderCachePool();
    ASSERT_EQ(pool->GetUsed().size(), 1u);

    // Not dirty: nothing happens.
    const graphics::AtlasCache::AtlasPage* page = entry->GetPage();
    m_cache->Update();
    EXPECT_EQ(entry->GetPage(), page);

    // The picture grew to more than a page: the old page goes back and the entry has none.
    testsupport::LogCapture log;
    entry->SetRectangle(PixelRect(2046, 10));
    m_cache->SetDirty();
    m_cache->Update();
    EXPECT_EQ(entry->GetPage(), nullptr);
    EXPECT_TRUE(m_cache->GetPages().empty());
    EXPECT_TRUE(pool->GetUsed().empty());
    EXPECT_EQ(log.Count("Atlas cache entry is too big: entry"), 1);

    // Back to a size that fits: a page again, from the pool's free target.
    entry->SetRectangle(PixelRect(10, 10));
    m_cache->SetDirty();
    m_cache->Update();
    ASSERT_NE(entry->GetPage(), nullptr);
    EXPECT_EQ(pool->GetUsed().size(), 1u);
    EXPECT_EQ(entry->GetPage()->GetTarget()->GetLabel(),
              "[2048x2048x32] atlas_cache : 246 (AtlasCache::AtlasPage::Renew) Reused");
}

TEST_F(AtlasPackingTest, WithoutRenderTargetsEntriesGetAPageThatHoldsAndBindsNothing) {
    Renderer().SetRenderCachePool(nullptr);
    testsupport::LogCapture log;
    FillRecord fill{0xFF00FF00, nullptr};
    std::vector<std::string> order;
    fill.order = &order;
    graphics::AtlasCache::AtlasEntry* a = Add("a", 10, 10, &fill);
    Add("b", 5, 5, &fill);
    m_cache->Update();
    EXPECT_EQ(log.Count("Faled to create oages for atlas cache entry: a"), 1);
    EXPECT_EQ(log.Count("Faled to create oages for atlas cache entry: b"), 1);
    ASSERT_EQ(m_cache->GetPages().size(), 2u);
    EXPECT_EQ(a->GetPage(), m_cache->GetPages()[0].get());
    EXPECT_EQ(a->GetPage()->GetTarget(), nullptr);
    EXPECT_TRUE(order.empty());
    const float texelWidth = Renderer().GetTexelWidth();
    a->Bind(0);
    EXPECT_EQ(Renderer().GetTexelWidth(), texelWidth);
}

TEST_F(AtlasPackingTest, TheDebugViewOutlinesEachPageAndEveryNodeInItsThird) {
    Add("strip", 2045, 97);
    Add("first", 997, 997);
    Add("second", 997, 997);
    m_cache->Update();
    const graphics::AtlasCache::AtlasPage& page = *m_cache->GetPages()[0];

    // Page 4 sits in the middle of the screen.
    const std::vector<atlas::DebugBox> boxes = atlas::DebugPageBoxes(page, 4);
    const float third = 1.0f / 3.0f;
    const float unit = third / 2048.0f;
    // The page, then the nodes depth first: root, the top row (first square, the rest of
    // the row, second square, the sliver beside it), the bottom (strip, what is left).
    struct Expected {
        float x, y, width, height;
        bool filled;
    };
    const Expected nodes[] = {
        {0, 0, 2048, 2048, false}, {0, 0, 2048, 1000, false},   {0, 0, 1000, 1000, true},
        {1000, 0, 1048, 1000, false}, {1000, 0, 1000, 1000, true}, {2000, 0, 48, 1000, false},
        {0, 1000, 2048, 1048, false}, {0, 1000, 2048, 100, true}, {0, 1100, 2048, 948, false},
    };
    ASSERT_EQ(boxes.size(), 1u + std::size(nodes));
    EXPECT_EQ(boxes[0].colour, 0xFFFF0000u);
    EXPECT_FALSE(boxes[0].filled);
    EXPECT_FLOAT_EQ(boxes[0].min.x, third);
    EXPECT_FLOAT_EQ(boxes[0].min.y, third);
    EXPECT_FLOAT_EQ(boxes[0].max.x, 2.0f * third);
    EXPECT_FLOAT_EQ(boxes[0].max.y, 2.0f * third);
    for (size_t i = 0; i < std::size(nodes); ++i) {
        SCOPED_TRACE(i);
        const Expected& n = nodes[i];
        const atlas::DebugBox& box = boxes[i + 1];
        EXPECT_EQ(box.colour, 0xFFFFFFFFu);
        EXPECT_EQ(box.filled, n.filled);
        EXPECT_FLOAT_EQ(box.min.x, third + n.x * unit);
        EXPECT_FLOAT_EQ(box.min.y, third + n.y * unit);
        // The padding at the right and bottom is left out.
        EXPECT_FLOAT_EQ(box.max.x, third + (n.x + n.width - 3) * unit);
        EXPECT_FLOAT_EQ(box.max.y, third + (n.y + n.height - 3) * unit);
    }
}

}  // namespace
}  // namespace atlastest
