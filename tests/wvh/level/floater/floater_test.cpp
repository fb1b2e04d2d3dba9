// Floating texts on the recording renderer with the test font (letters 10 pixels apart on a
// 1000 x 500 screen; a text's ink is 10 n + 1 pixels wide and 21 high) and a render cache whose targets only remember
// what was done to them: the line breaking, the layout of a text in its image, the rise, drift and fades, deferred
// texts and the images going back to the cache.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/colour.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/level/floater/wvh_floater.h"
#include "wvh/level/floater/wvh_floater_layout.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace {

using wvh::FloaterTextLayout;
using wvh::WVHFloater;

// Checks floating texts by number instead of by picture: positions and sizes are fractions of the
// screen, so the pixel constants turn expected pixel counts into the units the floater stores. The
// fixture puts a fake image pool behind the recording renderer, registers a font and builds one
// floater; tests then add texts, step time with Tick and read the entries, the pool's used and
// free lists, or the recorded draws. The line gap and the font manager are shared beyond one
// floater, so set-up and tear-down reset the gap and the font around every fixture test.
constexpr float kPixelX = 1.0f / 1000.0f;
constexpr float kPixelY = 1.0f / 500.0f;
constexpr float kLetterHeight = 21.0f * kPixelY;  // the ink of a line
constexpr float kLineGapPixels = 4.0f;

// Stands in for a render target without touching a graphics device. Create and BeginRender report
// success, so the painting code runs its full course, while the counters and the list of clear
// colours show afterwards what it did.
class RememberingCache : public graphics::ImageCache {
public:
    // Keeps the requested size and depth in the base class's fields, which is what lets tests
    // check GetWidth, GetHeight and GetBitsPerPixel on an image that has no surface.
    bool Create(uint32_t width, uint32_t height, uint32_t bits) override {
        m_width = width;
        m_height = height;
        m_bitsPerPixel = bits;
        return true;
    }
    void Clear(uint32_t colour) override { clears.push_back(colour); }
    bool BeginRender() override {
        ++begins;
        return true;
    }
    void ReleaseSurface() override {}
    bool Recreate() override { return true; }
    void Bind(uint32_t) override { ++binds; }

    std::vector<uint32_t> clears;
    int begins = 0;
    int binds = 0;
};

// Supplies the fake targets while the base class keeps its own lists of used and free images, so
// tests can follow an image from being taken to being given back.
class RememberingPool : public graphics::ImageCachePool {
public:
    std::unique_ptr<graphics::ImageCache> NewCache(uint32_t, uint32_t, uint32_t, const std::string&, const std::string&,
                                         int32_t) override {
        if (refuse) return nullptr;
        return std::make_unique<RememberingCache>();
    }
    // Set to true to make new images unobtainable; images handed out earlier stay valid.
    bool refuse = false;
};

class FloaterTest : public testing::Test {
protected:
    // The order matters. The remembered gap is dropped first so that this font's gap is the one
    // picked up, and the pool is in place before any text asks for an image. The pool's ownership
    // moves to the renderer, so the raw pointer is taken before the move.
    void SetUp() override {
        WVHFloater::ForgetLineGap();
        auto pool = std::make_unique<RememberingPool>();
        m_pool = pool.get();
        m_graphics->SetRenderCachePool(std::move(pool));
        m_Font = fonts::FontManager::Instance().AddFont(WVHFloater::kFontName, "test", 0, 20, false, 400, 0, 0);
        ASSERT_NE(m_Font, nullptr);
        // The line gap is the pre-offset less 27 pixels.
        m_Font->SetLinePreOffset(27 + static_cast<int32_t>(kLineGapPixels));
        m_Floater = std::make_unique<WVHFloater>();
        m_Floater->SetAnchor({0.5f, 0.6f});
    }
    // The floater goes first, because its destructor returns its images to the pool and it refers
    // to the font removed next. Resetting it again after a test has already done so is harmless.
    // The gap is forgotten last so that no later test inherits this font's value.
    void TearDown() override {
        m_Floater.reset();
        fonts::FontManager::Instance().RemoveFont(WVHFloater::kFontName);
        WVHFloater::ForgetLineGap();
    }

    // Index 0 is the oldest text on show. The index must be below the number of active texts,
    // since the iterator is advanced without a check.
    const WVHFloater::TextEntry& Active(size_t i) const { return *std::next(m_Floater->GetActive().begin(), i); }
    // The downcast holds because every image in these tests comes from RememberingPool, which
    // creates nothing but RememberingCache objects.
    static RememberingCache& CacheOf(const WVHFloater::TextEntry& entry) {
        return static_cast<RememberingCache&>(*entry.image);
    }

    // Declared ahead of the other members so that it is destroyed after them; the pool it owns
    // therefore outlives the floater even if tear-down did not reset it.
    fonttest::ScopedFontGraphics m_graphics;
    RememberingPool* m_pool = nullptr;
    fonts::Font* m_Font = nullptr;
    std::unique_ptr<WVHFloater> m_Floater;
};

// ---- Line breaking ------------------------------------------------------------------------

TEST(FloaterWrapText, BreaksAfterFourLettersAndGivesLongWordsALineOfTheirOwn) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // Two separate causes end a line. In "a bee flamingo" the line already holds four letters, a +
    // bee, when the second space comes. In "an elephant" it holds two, so there the break comes
    // from the length of the next word.
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"Tip", {u"Tip"}},
        // A space after four letters breaks; a space before "!" never does.
        {u"Hello you!", {u"Hello", u"you!"}},
        {u"Hello !", {u"Hello !"}},
        {u"Nice tip !", {u"Nice", u"tip !"}},
        // Short words gather until the line holds four letters.
        {u"a bee flamingo", {u"a bee", u"flamingo"}},
        {u"an elephant", {u"an", u"elephant"}},
        {u"to be or not", {u"to be", u"or not"}},
        // A long word alone on its line stays whole, however long.
        {u"Fantastic", {u"Fantastic"}},
        {u"Fantastic combo bonus", {u"Fantastic", u"combo", u"bonus"}},
        // Line ends in the text are dropped; surrounding spaces go.
        {u"  Big\r\ntip  ", {u"Bigtip"}},
        {u"go\nhome now", {u"gohome", u"now"}},
        {u"ab cd  ef", {u"ab cd", u"ef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Starts with a stale entry to prove that WrapText replaces the contents of the vector
        // instead of appending; the empty and blank texts must leave it with no lines at all.
        std::vector<std::u16string> lines{u"left over"};
        WVHFloater::WrapText(c.text, lines);
        EXPECT_EQ(lines, c.lines);
    }
}

// ---- Layout in the image ------------------------------------------------------------------

TEST_F(FloaterTest, OneLineWithAnAmountPutsTheAmountAtTheTopThirtyPixelsPastTheText) {
    // Across, the text begins at a 10 pixel margin and its 51 pixels end at 61, so the amount at
    // 81 stands 20 pixels clear of it. The 21 pixels of "+5" end at 102, and 10 more make the
    // total of 112.
    const FloaterTextLayout layout = wvh::LayOutFloaterText(*m_Font, u"Hello", 5, kLineGapPixels);
    ASSERT_EQ(layout.lines, std::vector<std::u16string>{u"Hello"});
    EXPECT_EQ(layout.amount, u"+5");
    EXPECT_NEAR(layout.amountPosition.x, 81.0f * kPixelX, 1e-6f);  // 51 pixels of text + 30
    EXPECT_FLOAT_EQ(layout.amountPosition.y, 0.0f);
    EXPECT_NEAR(layout.linePositions[0].x, 10.0f * kPixelX, 1e-6f);
    EXPECT_FLOAT_EQ(layout.linePositions[0].y, 0.0f);
    EXPECT_NEAR(layout.lineBox.x, 81.0f * kPixelX, 1e-6f);
    // 51 + 21 + 40 across, (21 + 4) + 30 down.
    EXPECT_EQ(layout.widthPixels, 112);
    EXPECT_EQ(layout.heightPixels, 55);
    // Image sides are rounded up to a power of two: 112 becomes 128 and 55 becomes 64.
    EXPECT_EQ(layout.imageWidth, 128u);
    EXPECT_EQ(layout.imageHeight, 64u);
}

TEST_F(FloaterTest, WithoutAnAmountTheImageIsFortyPixelsWiderThanTheText) {
    struct Case {
        int32_t amount;
        std::u16string text;
        int32_t width;
        uint32_t imageWidth;
    };
    // Zero and negative amounts both count as none. For "Marvellous" the text takes 101 pixels,
    // giving 101 + 40 = 141; "+12" adds its own 31 for 172. An empty text still has the 40 pixels
    // of margin, which round up to 64.
    const Case cases[] = {
        {0, u"Hello", 91, 128},       {-3, u"Hello", 91, 128},       {0, u"Tip", 71, 128},
        {0, u"Marvellous", 141, 256}, {12, u"Marvellous", 172, 256}, {0, u"", 40, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const FloaterTextLayout layout = wvh::LayOutFloaterText(*m_Font, c.text, c.amount, kLineGapPixels);
        EXPECT_EQ(layout.amount.empty(), c.amount <= 0);
        EXPECT_EQ(layout.widthPixels, c.width);
        EXPECT_EQ(layout.imageWidth, c.imageWidth);
    }
}

TEST_F(FloaterTest, LaterLinesStandLowerAndLowerTheAmountByHalfTheirHeight) {
    const FloaterTextLayout layout = wvh::LayOutFloaterText(*m_Font, u"a bee flamingo", 25, kLineGapPixels);
    ASSERT_EQ(layout.lines.size(), 2u);
    // One line step is 21 pixels of ink plus the gap of 4, so 25 pixels or 0.05 of the screen
    // height. The amount then sits 12.5 pixels down, halfway into the extra line.
    const float line = kLetterHeight + kLineGapPixels * kPixelY;
    EXPECT_FLOAT_EQ(layout.linePositions[1].y, line);
    EXPECT_NEAR(layout.textWidth, 81.0f * kPixelX, 1e-6f);  // "flamingo"
    EXPECT_NEAR(layout.amountPosition.x, 111.0f * kPixelX, 1e-6f);
    EXPECT_FLOAT_EQ(layout.amountPosition.y, line * 0.5f);
    EXPECT_FLOAT_EQ(layout.blockHeight, 2.0f * line);
    EXPECT_EQ(layout.heightPixels, 50 + 30);
    EXPECT_EQ(layout.imageHeight, 128u);

    // An amount alone starts at the margin.
    const FloaterTextLayout alone = wvh::LayOutFloaterText(*m_Font, u"", 7, kLineGapPixels);
    EXPECT_NEAR(alone.amountPosition.x, 10.0f * kPixelX, 1e-6f);
    // With no text lines there is no line gap to add, so the block is just the ink of the amount.
    EXPECT_FLOAT_EQ(alone.blockHeight, kLetterHeight);
}

// Centring uses the 112 pixels the layout needs, not the 128 of the rounded image, hence the shift
// of 56. The stored height is the 0.05 of one line plus a fixed 0.05, giving 0.1.
TEST_F(FloaterTest, AddTextCentresItsImageOnTheAnchorAndPaintsGlowThenLetters) {
    m_Floater->AddText(u"Hello", 0xFF336699u, 5, false);
    ASSERT_EQ(m_Floater->GetActive().size(), 1u);
    const WVHFloater::TextEntry& entry = Active(0);
    EXPECT_NEAR(entry.position.x, 0.5f - 56.0f * kPixelX, 1e-6f);
    EXPECT_FLOAT_EQ(entry.position.y, 0.6f);
    EXPECT_FLOAT_EQ(entry.height, kLetterHeight + kLineGapPixels * kPixelY + 0.05f);
    EXPECT_FLOAT_EQ(entry.life.m_remaining, 2.0f);
    EXPECT_FLOAT_EQ(entry.rise.m_duration, 0.0f);
    EXPECT_EQ(entry.imageWidth, 128.0f);
    EXPECT_EQ(entry.imageHeight, 64.0f);
    ASSERT_NE(entry.image, nullptr);
    EXPECT_EQ(entry.image->GetWidth(), 128u);
    EXPECT_EQ(entry.image->GetHeight(), 64u);
    EXPECT_EQ(entry.image->GetBitsPerPixel(), 32u);
    EXPECT_NE(entry.image->GetLabel().find("wvh_floater"), std::string::npos);
    // One clear, to the glow's colour (70 % of the text's) with no alpha, then two passes.
    EXPECT_EQ(CacheOf(entry).clears,
              std::vector<uint32_t>{ColorFromFloats(0.7f * 0.2f, 0.7f * 0.4f, 0.7f * 0.6f, 0.0f)});
    EXPECT_EQ(CacheOf(entry).begins, 2);
    // The font is as it was.
    EXPECT_FLOAT_EQ(m_Font->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(m_Font->GetColor().x, 1.0f);
    EXPECT_FLOAT_EQ(m_Font->GetColor().w, 1.0f);
}

// The width of the image reveals the scale used: the font's own 0.4 is doubled to 0.8 under the
// zoomed level and stays 0.4 without one. Each time the font must come back with the scale it had
// before the call.
TEST_F(FloaterTest, AZoomedLevelDoublesTheLettersForTheTextOnly) {
    testsupport::StandInLevel level;
    level.SetZoom(1.0f);  // the second UI scale step
    wvh::WVHLevelBase::SetCurrent(&level);
    m_Font->SetScale(0.4f);
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    // Unset before the second text, which needs to run without a level, and before the local level
    // goes out of scope.
    wvh::WVHLevelBase::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(m_Font->GetScale(), 0.4f);
    // Letters 8 pixels apart: about 40 pixels of ink + 40 pass 64 but not 128.
    ASSERT_EQ(m_Floater->GetActive().size(), 1u);
    EXPECT_EQ(Active(0).imageWidth, 128.0f);

    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);  // no level: the first step
    EXPECT_EQ(Active(1).imageWidth, 64.0f);               // 4 pixels apart
    EXPECT_GT(Active(0).height, Active(1).height);
    EXPECT_FLOAT_EQ(m_Font->GetScale(), 0.4f);
}

TEST_F(FloaterTest, WithoutItsOwnFontTheDefaultFontWritesAndWithoutAnyNothingIsShown) {
    EXPECT_EQ(m_Floater->GetFont(), m_Font);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    fonts::Font* previousDefault = fonts.GetDefaultFont();
    fonts::Font* other = fonts.AddFont("floater other", "test", 0, 20, false, 400, 0, 0);
    fonts.SetDefaultFont(other);
    fonts.RemoveFont(WVHFloater::kFontName);
    // The font has just been removed from the manager, so the fixture's pointer must not be used
    // again.
    m_Font = nullptr;
    // A new floater is built for each situation, after the fonts have been changed, so that
    // nothing looked up by an earlier one can influence it.
    WVHFloater fallback;
    EXPECT_EQ(fallback.GetFont(), other);

    fonts.SetDefaultFont(nullptr);
    WVHFloater mute;
    mute.AddText(u"Hello", 0xFFFFFFFFu, 5, false);
    EXPECT_TRUE(mute.GetActive().empty());
    EXPECT_TRUE(m_pool->GetUsed().empty());
    // The font manager is a singleton, so the earlier default is put back before the substitute
    // font is removed.
    fonts.SetDefaultFont(previousDefault);
    fonts.RemoveFont("floater other");
}

TEST_F(FloaterTest, TheLineGapIsReadFromTheFirstTextOnly) {
    m_Floater->AddText(u"Hello you", 0xFFFFFFFFu, 0, false);
    const float first = Active(0).height;
    // Read afresh, this would mean a gap of 80 - 27 = 53 pixels per line. The second text keeps
    // the 4 pixel gap, so both two-line texts are 2 x 0.05 + 0.05 = 0.15 high.
    m_Font->SetLinePreOffset(80);
    m_Floater->AddText(u"Hello you", 0xFFFFFFFFu, 0, false);
    EXPECT_FLOAT_EQ(Active(1).height, first);
    EXPECT_FLOAT_EQ(first, 2.0f * (kLetterHeight + kLineGapPixels * kPixelY) + 0.05f);
}

TEST_F(FloaterTest, WithoutAnImageTheTextIsDroppedButOlderTextsStillRise) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    // Refused only after the first text has its image, so there is an older text whose rise can be
    // observed. The rise starts even though the new text fails, and the font's scale is restored
    // on that path too.
    m_pool->refuse = true;
    m_Floater->AddText(u"Tip", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"Tip", 0xFFFFFFFFu, 0, true);
    EXPECT_EQ(m_Floater->GetActive().size(), 1u);
    EXPECT_TRUE(m_Floater->GetDeferred().empty());
    EXPECT_FLOAT_EQ(Active(0).rise.m_remaining, WVHFloater::kRiseTime);
    EXPECT_FLOAT_EQ(m_Font->GetScale(), 1.0f);
}

// ---- Rise, drift and fades ------------------------------------------------------------------

TEST_F(FloaterTest, AlphaFadesInOverTheFirstTenthAndOutOverTheLast) {
    struct Case {
        float elapsed;  // seconds of the 2 s life
        float alpha;
    };
    // Both fades last 0.2 s, a tenth of the 2 s life. At 1.99 s there is 0.01 s left, and 0.01 /
    // 0.2 gives 0.05.
    const Case cases[] = {{0.1f, 0.5f}, {0.2f, 1.0f}, {1.0f, 1.0f}, {1.8f, 1.0f}, {1.9f, 0.5f}, {1.99f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // Drops the previous case's text so that the new one starts at age zero and a single Tick
        // takes it to the wanted moment.
        m_Floater->Clear();
        m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
        m_Floater->Tick(c.elapsed);
        ASSERT_EQ(m_Floater->GetActive().size(), 1u);
        EXPECT_NEAR(Active(0).alpha, c.alpha, 1e-4f);
    }
}

TEST_F(FloaterTest, TextsDriftUpByPointZeroEightOverTheMiddleOfTheirLifeAndThenExpire) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    const float start = Active(0).position.y;
    m_Floater->Tick(0.19f);  // fading in: no drift
    EXPECT_NEAR(Active(0).position.y, start, 1e-6f);
    // Drift runs at 0.05 per second, and a tick counts in full when the age it ends at lies in the
    // middle of the life. These sixteen end between 0.29 s and 1.79 s, so they add 16 x 0.005 =
    // 0.08.
    for (int i = 0; i < 16; ++i) m_Floater->Tick(0.1f);
    EXPECT_NEAR(Active(0).position.y, start - 0.08f, 1e-4f);
    m_Floater->Tick(0.2f);  // fading out: no drift
    EXPECT_NEAR(Active(0).position.y, start - 0.08f, 1e-4f);

    ASSERT_EQ(m_pool->GetUsed().size(), 1u);
    // Takes the age from 1.99 s to 2.01 s, past the end of the life; the image moves to the pool's
    // free list and is kept there.
    m_Floater->Tick(0.02f);
    EXPECT_TRUE(m_Floater->GetActive().empty());
    EXPECT_TRUE(m_pool->GetUsed().empty());
    EXPECT_EQ(m_pool->GetFree().size(), 1u);
}

TEST_F(FloaterTest, ASecondTextInTheSameFrameLiftsTheFirstBySixTenthsOfItsHeight) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"Tip", 0xFFFFFFFFu, 0, false);
    ASSERT_EQ(m_Floater->GetActive().size(), 2u);
    const float height = Active(0).height;
    EXPECT_FLOAT_EQ(Active(0).position.y, 0.6f);
    EXPECT_FLOAT_EQ(Active(1).position.y, 0.6f);

    // The rise is linear over 0.25 s and covers 0.6 of the height. With a height of 0.1 the first
    // text has moved 0.03 here, from 0.6 to 0.57; smaller y is higher on the screen.
    m_Floater->Tick(0.125f);  // half the rise, still fading in
    EXPECT_NEAR(Active(0).position.y, 0.6f - 0.3f * height, 1e-5f);
    EXPECT_FLOAT_EQ(Active(1).position.y, 0.6f);
    // Now 0.19 s into the rise: 0.19 / 0.25 = 0.76, and 0.76 x 0.6 = 0.456 of the height. The age
    // is still below 0.2 s, so no drift is mixed in.
    m_Floater->Tick(0.065f);
    EXPECT_NEAR(Active(0).position.y, 0.6f - 0.456f * height, 1e-5f);
    m_Floater->Tick(0.06f);  // the rise is over; the drift has begun for both
    // The bracket is the last tick as a share of the 2 s life, 0.25 / 2 less 0.19 / 2, and 0.1 is
    // the drift per whole life. The result, 0.003, equals 0.06 s at 0.05 per second.
    const float drift = 0.1f * (0.125f - 0.095f);
    EXPECT_NEAR(Active(0).position.y, 0.6f - 0.6f * height - drift, 1e-5f);
    EXPECT_NEAR(Active(1).position.y, 0.6f - drift, 1e-5f);
    m_Floater->Tick(0.1f);
    EXPECT_NEAR(Active(0).position.y, 0.6f - 0.6f * height - drift - 0.005f, 1e-5f);
}

// The push happens at once, inside AddText, and is separate from the timed rise. The two-line text
// is 0.15 high, so it jumps by 0.09 to 0.51 while the first still stands at 0.6.
TEST_F(FloaterTest, ATextLevelWithTheOneBeforeIsPushedUpWhenAThirdArrives) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"a bee flamingo", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"Tip", 0xFFFFFFFFu, 0, false);
    // The second stood level with the first: it moves up by 0.6 of its own height.
    ASSERT_EQ(m_Floater->GetActive().size(), 3u);
    EXPECT_FLOAT_EQ(Active(0).position.y, 0.6f);
    EXPECT_FLOAT_EQ(Active(1).position.y, 0.6f - 0.6f * Active(1).height);
    EXPECT_FLOAT_EQ(Active(2).position.y, 0.6f);

    // Every restarted rise lifts by the oldest text's height, whatever its own.
    m_Floater->Tick(0.19f);  // 76 % of the rise, before any drift
    // The first text is 0.1 high, so both older texts are lifted by 0.0456, although the second is
    // 0.15 high. The newest one has no rise and stays at the anchor.
    const float lift = 0.456f * Active(0).height;
    EXPECT_NEAR(Active(0).position.y, 0.6f - lift, 1e-5f);
    EXPECT_NEAR(Active(1).position.y, 0.6f - 0.6f * Active(1).height - lift, 1e-5f);
    EXPECT_NEAR(Active(2).position.y, 0.6f, 1e-5f);
}

// ---- Deferred texts -------------------------------------------------------------------------

TEST_F(FloaterTest, ADeferredTextWaitsUnseenAndThenLivesItsFullTwoSeconds) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"Coin", 0xFFFFFFFFu, 3, true);
    m_Floater->AddText(u"Coin", 0xFFFFFFFFu, 4, true);
    ASSERT_EQ(m_Floater->GetDeferred().size(), 2u);
    EXPECT_EQ(m_Floater->GetActive().size(), 1u);
    // Even a deferred text starts the rise of the texts on show.
    EXPECT_FLOAT_EQ(Active(0).rise.m_remaining, WVHFloater::kRiseTime);

    // Ages the first text to 1.5 s; the waiting texts must not age with it, which the full life
    // checked after ShowNextDeferred confirms.
    m_Floater->Tick(1.5f);
    m_graphics->ClearRecord();
    m_Floater->Render({0.5f, 0.6f}, 0.1f);
    EXPECT_EQ(m_graphics->Draws().size(), 3u);  // only the text on show

    // Remembering the image's address shows that the oldest waiting text is shown first and that
    // its image, painted when it was added, is reused and not painted anew.
    const graphics::ImageCache* waiting = m_Floater->GetDeferred().front().image;
    m_Floater->ShowNextDeferred();
    ASSERT_EQ(m_Floater->GetActive().size(), 2u);
    EXPECT_EQ(Active(1).image, waiting);
    EXPECT_EQ(m_Floater->GetDeferred().size(), 1u);
    EXPECT_FLOAT_EQ(Active(0).rise.m_remaining, WVHFloater::kRiseTime);
    EXPECT_FLOAT_EQ(Active(1).life.m_remaining, 2.0f);

    // Brings the first text to 2.1 s and the shown one to 0.6 s. The next two ticks take that one
    // to 1.99 s, still on show, and to 2.01 s, expired.
    m_Floater->Tick(0.6f);  // the first text's life is over
    ASSERT_EQ(m_Floater->GetActive().size(), 1u);
    EXPECT_EQ(Active(0).image, waiting);
    m_Floater->Tick(1.39f);
    EXPECT_EQ(m_Floater->GetActive().size(), 1u);
    m_Floater->Tick(0.02f);
    EXPECT_TRUE(m_Floater->GetActive().empty());

    m_Floater->ShowNextDeferred();
    m_Floater->ShowNextDeferred();  // nothing left: nothing happens
    EXPECT_EQ(m_Floater->GetActive().size(), 1u);
    EXPECT_TRUE(m_Floater->GetDeferred().empty());
}

TEST_F(FloaterTest, ClearGivesEveryImageBackTheWaitingOnesToo) {
    m_Floater->AddText(u"Hello", 0xFFFFFFFFu, 0, false);
    m_Floater->AddText(u"Coin", 0xFFFFFFFFu, 3, true);
    m_Floater->AddText(u"Coin", 0xFFFFFFFFu, 4, true);
    EXPECT_EQ(m_pool->GetUsed().size(), 3u);
    m_Floater->Clear();
    EXPECT_TRUE(m_Floater->GetActive().empty());
    EXPECT_TRUE(m_Floater->GetDeferred().empty());
    EXPECT_TRUE(m_pool->GetUsed().empty());
    // Returned images are not destroyed: all three now sit on the free list.
    EXPECT_EQ(m_pool->GetFree().size(), 3u);

    // The destructor clears as well.
    m_Floater->AddText(u"Coin", 0xFFFFFFFFu, 3, true);
    EXPECT_EQ(m_pool->GetUsed().size(), 1u);
    m_Floater.reset();
    EXPECT_TRUE(m_pool->GetUsed().empty());
}

// ---- Drawing ---------------------------------------------------------------------------------

TEST_F(FloaterTest, EachTextIsDrawnThreeTimesAsAWhiteQuadWithItsAlphaAtItsPosition) {
    m_Floater->AddText(u"Hello", 0xFFFF0000u, 5, false);
    m_Floater->Tick(0.1f);  // half faded in
    const WVHFloater::TextEntry& entry = Active(0);
    m_graphics->ClearRecord();
    m_Floater->Render({0.25f, 0.25f}, 0.1f);
    EXPECT_FLOAT_EQ(m_Floater->GetAnchor().x, 0.25f);
    // The image is bound once and the same quad is then drawn three times with it.
    EXPECT_EQ(CacheOf(entry).binds, 1);
    ASSERT_EQ(m_graphics->Draws().size(), 3u);
    for (const auto& draw : m_graphics->Draws()) {
        EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleList);
        ASSERT_EQ(draw.vertices.size(), 6u);
        for (const graphics::Vertex2D& v : draw.vertices) EXPECT_EQ(v.colour, 0x7FFFFFFFu);
        const auto box = draw.Bounds();
        EXPECT_NEAR(box.left, entry.position.x * 1000.0f, 1.0f);
        EXPECT_NEAR(box.top, entry.position.y * 500.0f, 1.0f);
        // The quad spans the whole rounded image, 128 x 64, and not the 112 x 55 pixels the layout
        // needs, so the texture is shown at its own size.
        EXPECT_NEAR(box.right - box.left, 128.0f, 1.0f);
        EXPECT_NEAR(box.bottom - box.top, 64.0f, 1.0f);
    }
}

}  // namespace
