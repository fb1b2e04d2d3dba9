// Atlas pages rendered for real: the entries' callbacks draw into the page in tree order,
// the page starts transparent, an entry drawn from its page through Bind shows its picture,
// and pages given back to the pool bind nothing until the next re-pack. The renderer's
// screen is 64 x 64, so the entries lie where drawing into a target reaches.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/res/free_heap.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/engine/graphics/atlas/atlas_test_support.h"
#include "tests/support/colour_near.h"
#include "tests/support/recording_graphics.h"

namespace atlastest {
namespace {

using AtlasRenderTest = AtlasTest;

uint32_t PagePixel(const uint32_t* pixels, const graphics::ImageCache& target, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * target.GetWidth() + static_cast<size_t>(x)];
}

TEST_F(AtlasRenderTest, EntriesAreRenderedIntoThePageAtTheirPlacesInTreeOrder) {
    // With the padding: big 19 x 19 at (0, 0) leaves a row 19 high beside it; the strip
    // (13 x 20) is too high for that row and goes below big; small (11 x 11) fits beside
    // big. Packed largest first (big, strip, small), rendered in tree order: the top row
    // before what lies below.
    std::vector<std::string> order;
    FillRecord red{dx9test::kRed, &order}, green{dx9test::kGreen, &order}, blue{dx9test::kBlue, &order};
    graphics::AtlasCache::AtlasEntry* strip = Add("strip", 10, 17, &green);
    graphics::AtlasCache::AtlasEntry* small = Add("small", 8, 8, &blue);
    Add("big", 16, 16, &red);
    m_cache->Update();

    ASSERT_EQ(m_cache->GetPages().size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "small", "strip"}));
    EXPECT_EQ(small->GetX(), 19);
    EXPECT_EQ(small->GetY(), 0);
    EXPECT_EQ(strip->GetX(), 0);
    EXPECT_EQ(strip->GetY(), 19);

    graphics::ImageCache& target = *m_cache->GetPages()[0]->GetTarget();
    const std::unique_ptr<uint32_t[]> pixels = target.ReadPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PagePixel(pixels.get(), target, 0, 0), dx9test::kRed);
    EXPECT_EQ(PagePixel(pixels.get(), target, 15, 15), dx9test::kRed);
    EXPECT_EQ(PagePixel(pixels.get(), target, 19, 0), dx9test::kBlue);
    EXPECT_EQ(PagePixel(pixels.get(), target, 26, 7), dx9test::kBlue);
    EXPECT_EQ(PagePixel(pixels.get(), target, 0, 19), dx9test::kGreen);
    EXPECT_EQ(PagePixel(pixels.get(), target, 9, 35), dx9test::kGreen);
    // The padding stays transparent black.
    EXPECT_EQ(PagePixel(pixels.get(), target, 16, 16), 0u);
    EXPECT_EQ(PagePixel(pixels.get(), target, 17, 5), 0u);
    EXPECT_EQ(PagePixel(pixels.get(), target, 30, 30), 0u);
}

TEST_F(AtlasRenderTest, AnEntryDrawnThroughBindShowsItsPicture) {
    FillRecord red{dx9test::kRed, nullptr}, blue{dx9test::kBlue, nullptr};
    Add("red", 16, 16, &red);
    graphics::AtlasCache::AtlasEntry* entry = Add("blue", 8, 8, &blue);
    m_cache->Update();
    ASSERT_NE(entry->GetPage(), nullptr);
    const graphics::ImageCache& target = *entry->GetPage()->GetTarget();

    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    entry->Bind(0);
    EXPECT_EQ(Renderer().GetTexelWidth(), 2048.0f);
    EXPECT_EQ(Renderer().GetTexelHeight(), 2048.0f);
    // The entry's picture, without its padding, over the screen's top-left 32 x 32 pixels.
    const float page = static_cast<float>(target.GetWidth());
    const math::Vec2 uv0(static_cast<float>(entry->GetX()) / page, static_cast<float>(entry->GetY()) / page);
    const math::Vec2 uv1(static_cast<float>(entry->GetX() + entry->GetWidth() - graphics::AtlasCache::kPadding) / page,
                         static_cast<float>(entry->GetY() + entry->GetHeight() - graphics::AtlasCache::kPadding) / page);
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 0.5f), target.GetScaledUV(uv0),
                                     target.GetScaledUV(uv1), 0xFFFFFFFF, quad);
    Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    Renderer().EndScene();

    const std::vector<uint32_t> screen = ReadInstanceBackBuffer();
    EXPECT_EQ(screen[2 * dx9test::kSize + 2], dx9test::kBlue);
    EXPECT_EQ(screen[29 * dx9test::kSize + 29], dx9test::kBlue);
    EXPECT_EQ(screen[40 * dx9test::kSize + 40], dx9test::kBlack);
}

TEST_F(AtlasRenderTest, ReleasedPagesBindNothingUntilTheNextRepackGetsTargetsAgain) {
    FillRecord red{dx9test::kRed, nullptr};
    graphics::AtlasCache::AtlasEntry* entry = Add("entry", 8, 8, &red);
    m_cache->Update();
    graphics::ImageCachePool& pool = *Renderer().GetRenderCachePool();
    ASSERT_EQ(pool.GetUsed().size(), 1u);
    const size_t free = pool.GetFree().size();

    m_cache->ReleasePages();
    EXPECT_TRUE(pool.GetUsed().empty());
    EXPECT_EQ(pool.GetFree().size(), free + 1);
    ASSERT_EQ(m_cache->GetPages().size(), 1u);
    EXPECT_EQ(m_cache->GetPages()[0]->GetTarget(), nullptr);
    EXPECT_EQ(entry->GetPage(), m_cache->GetPages()[0].get());
    Renderer().SetTexelSize(1.0f, 1.0f);
    entry->Bind(0);
    EXPECT_EQ(Renderer().GetTexelWidth(), 1.0f);

    m_cache->SetDirty();
    m_cache->Update();
    ASSERT_NE(entry->GetPage()->GetTarget(), nullptr);
    EXPECT_EQ(pool.GetUsed().size(), 1u);
    const std::unique_ptr<uint32_t[]> pixels = entry->GetPage()->GetTarget()->ReadPixels();
    EXPECT_EQ(pixels[0], dx9test::kRed);
}

TEST_F(AtlasRenderTest, WhenTheLastEntryGoesThePagesAreDestroyedAndANewEntryGetsOneAgain) {
    FillRecord red{dx9test::kRed, nullptr};
    Add("first", 8, 8, &red);
    Add("second", 8, 8, &red);
    m_cache->Update();
    graphics::ImageCachePool& pool = *Renderer().GetRenderCachePool();
    ASSERT_EQ(pool.GetUsed().size(), 1u);
    const size_t free = pool.GetFree().size();

    m_cache->ReleaseImage("first", false);
    EXPECT_EQ(m_cache->GetPages().size(), 1u) << "a page stays while it has an entry";
    EXPECT_EQ(pool.GetUsed().size(), 1u);

    m_cache->ReleaseImage("second", false);
    EXPECT_TRUE(m_cache->GetPages().empty());
    EXPECT_TRUE(pool.GetUsed().empty());
    EXPECT_EQ(pool.GetFree().size(), free) << "the page's target waits in the pool";
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), res::kFreeHeapReleaseFrames)
        << "the heap goes back once the renderer has let go of the texture";
    while (res::GetFreeHeapReleaseDelay() > 0) res::TickFreeHeapRelease();

    FillRecord blue{dx9test::kBlue, nullptr};
    graphics::AtlasCache::AtlasEntry* again = Add("again", 8, 8, &blue);
    m_cache->Update();
    ASSERT_NE(again->GetPage(), nullptr);
    ASSERT_NE(again->GetPage()->GetTarget(), nullptr);
    const std::unique_ptr<uint32_t[]> pixels = again->GetPage()->GetTarget()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], dx9test::kBlue);
}

TEST(AtlasDebugDraw, EachPageIsDrawnInItsThirdWithItsOutlineAndNodeBoxes) {
    testsupport::ScopedRecordingGraphics graphics;
    math::SetScreenSize(300.0f, 300.0f);
    graphics::AtlasCache cache;
    // Without render targets (the recording renderer has no pool) the pages have no
    // picture, but their outlines are still shown.
    cache.AddImage(std::make_unique<CountedEntry>("a", PixelRect(10, 10), nullptr));
    cache.AddImage(std::make_unique<CountedEntry>("b", PixelRect(3000, 10), nullptr));
    cache.AddImage(std::make_unique<CountedEntry>("c", PixelRect(20, 20), nullptr));
    cache.Update();
    ASSERT_EQ(cache.GetPages().size(), 2u);  // b is too big; a and c a page each
    graphics->ClearRecord();
    cache.DebugDraw();
    EXPECT_TRUE(graphics->Draws().empty()) << "the boxes wait for the frame's debug drawing";
    dd::Manager::Instance().Flush();

    // Per page: its outline, then one outline per node (the nodes are the roots): four boxes
    // of four lines in one line batch, the second page's outline in its third of the screen.
    const auto& draws = graphics->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, graphics::kPrimitiveLineList);
    ASSERT_EQ(draws[0].vertices.size(), 32u);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (size_t v = 16; v < 24; ++v) {
        const auto& vertex = draws[0].vertices[v];
        left = std::min(left, vertex.x);
        top = std::min(top, vertex.y);
        right = std::max(right, vertex.x);
        bottom = std::max(bottom, vertex.y);
        EXPECT_EQ(vertex.colour, 0xFFFF0000u);
    }
    EXPECT_NEAR(left, 100.0f, 0.5f);
    EXPECT_NEAR(top, 0.0f, 0.5f);
    EXPECT_NEAR(right, 200.0f, 0.5f);
    EXPECT_NEAR(bottom, 100.0f, 0.5f);
}

}  // namespace
}  // namespace atlastest
