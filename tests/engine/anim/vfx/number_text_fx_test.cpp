// Floating numbers and floating texts: a number's flight (halfway and size at half time,
// done at its end), its fade, its batched drawing with the strip bound and off-screen
// numbers left out; a text's rise and fade, a waiting text that overlaps a shown one (hidden,
// its timer standing still, until the other has gone), a missing font, and clearing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vfx/sets/number_fx.h"
#include "engine/anim/vfx/sets/simple_text_sfx.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/engine/anim/vfx/vfx_test_support.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace vfxtest {
namespace {

// Steps floating numbers and floating texts through time with Tick and checks what Render then
// draws. The numbers come from a definition file the fixture writes, and their quads are read back
// from the recording renderer. The texts sit in a text set whose slots are filled by hand, and a
// recording font notes what it is asked to draw. Tick moves the timers, while Render also decides
// whether a waiting text may show, so the order of the two matters in the waiting test.
class TestTexts : public vfx::SimpleTextSFX {
public:
    explicit TestTexts(const std::string& font) : SimpleTextSFX(nullptr, font, 2.0f, 8, true, true) {}
    // Fills a slot directly and raises the active count with it. The slot must be free: showing
    // into an active one would count it twice. The overlap and centring checks rely on the fixed
    // size.
    Entry& Show(int32_t i, const std::u16string& text, const math::Vec2& position, bool waiting) {
        Entry& entry = m_entries[static_cast<size_t>(i)];
        entry.text = text;
        entry.position = position;
        entry.size = {0.1f, 0.05f};
        entry.timer.Restart();
        entry.active = true;
        entry.waiting = waiting;
        ++m_activeCount;
        return entry;
    }
};

constexpr const char* kStrip = "pics/digits.png";

class NumberFXTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture(kStrip, 130, 20);
        WriteFile("effects/score_number.lua", std::string("System = { BaseWidth = 1000, BaseHeight = 500 }\n") +
                                                  "Number = { Image = \"" + kStrip + "\", Size = { 0.01, 0.04 } }\n");
    }
};

TEST_F(NumberFXTest, ANumberIsHalfwayAndLargestAtHalfTimeAndDoneAtItsEnd) {
    ShownNumbers numbers;
    ASSERT_TRUE(numbers.Load("effects/score_number.lua", 4));
    vfx::NumberFXEntry& entry = numbers.Show(0, 1234, {0.1f, 0.2f}, {0.5f, 0.6f});
    EXPECT_EQ(entry.m_glyphs, 5);  // 1,234
    EXPECT_FLOAT_EQ(entry.m_duration, 1.0f);

    numbers.Tick(0.5f);
    // Halfway from 0.1 to 0.5 is 0.3. The size runs from 0.5 up to 1.5 and back to 0.5.
    EXPECT_NEAR(entry.m_position.x, 0.3f, 1e-5f);
    EXPECT_NEAR(entry.m_position.y, 0.4f, 1e-5f);
    EXPECT_NEAR(entry.m_scale, 1.5f, 1e-3f);
    EXPECT_EQ(numbers.GetActiveCount(), 1);

    // The time reaches the duration exactly here, which already counts as done; the finished entry
    // keeps its end position and size.
    numbers.Tick(0.5f);
    EXPECT_FALSE(entry.IsActive());
    EXPECT_NEAR(entry.m_position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(entry.m_scale, 0.5f, 1e-2f);
    EXPECT_EQ(numbers.GetActiveCount(), 0);
    numbers.Tick(0.5f);  // nothing left to move
    EXPECT_EQ(numbers.GetActiveCount(), 0);
}

TEST_F(NumberFXTest, AFadingNumberKeepsFullAlphaForThirtyPercentThenFadesOut) {
    struct Case {
        float progress;
        int alpha;
    };
    // Alpha stays at 255 up to progress 0.3 and then falls in a straight line over the remaining
    // 0.7: at 0.65 half of that has passed, giving 127, and at 0.93 a tenth is left, giving 25.
    const Case cases[] = {{0.0f, 255}, {0.29f, 255}, {0.65f, 127}, {0.93f, 25}, {1.0f, 0}};
    for (bool fade : {true, false}) {
        vfx::NumberFXEntry entry;
        entry.m_colour = 0xFF336699u;
        entry.Init(5, 1, {0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, fade);
        for (const Case& c : cases) {
            entry.m_remaining = 1.0f - c.progress;
            const uint32_t colour = entry.GetColor();
            EXPECT_NEAR(static_cast<int>(colour >> 24), fade ? c.alpha : 255, 1) << c.progress;
            EXPECT_EQ(colour & 0xFFFFFFu, 0x336699u);
        }
    }
}

TEST_F(NumberFXTest, ShownNumbersAreDrawnWithTheStripBoundAndOffScreenOnesLeftOut) {
    ShownNumbers numbers;
    ASSERT_TRUE(numbers.Load("effects/score_number.lua", 3));
    numbers.Show(0, 7, {0.5f, 0.5f}, {0.5f, 0.5f});
    numbers.Show(1, 42, {5.0f, 5.0f}, {5.0f, 5.0f});  // far off screen
    Gfx().ClearRecord();
    numbers.Render({0.1f, 0.0f}, 2.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const testsupport::RecordingGraphics::Draw& draw = Gfx().Draws()[0];
    EXPECT_EQ(draw.texture0, numbers.GetNumber().GetImage());
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Top-left (position - cell - offset) x scale; the cell at the entry's start size 0.5.
    const auto box = draw.Bounds();
    // Left is 0.39 x 2 x 1000 = 780, top 0.46 x 2 x 500 = 460 and the width 10. The place is
    // shifted by the whole cell, while the width shrinks with the entry's size.
    EXPECT_NEAR(box.left, (0.5f - 0.01f - 0.1f) * 2.0f * 1000.0f, 0.5f);
    EXPECT_NEAR(box.top, (0.5f - 0.04f) * 2.0f * 500.0f, 0.5f);
    EXPECT_NEAR(box.right - box.left, 0.01f * 0.5f * 2.0f * 1000.0f, 0.5f);

    // Nothing is drawn without an active number.
    numbers.Tick(2.0f);
    Gfx().ClearRecord();
    numbers.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(NumberFXTest, ManyNumbersAreDrawnInBatchesBelowTheVertexLimit) {
    ShownNumbers numbers;
    ASSERT_TRUE(numbers.Load("effects/score_number.lua", 300));
    for (int32_t i = 0; i < 300; ++i) numbers.Show(i, 1234567890, {0.5f, 0.5f}, {0.5f, 0.5f});  // 13 glyphs each
    Gfx().ClearRecord();
    numbers.Render({0.0f, 0.0f}, 1.0f);
    size_t total = 0;
    for (const auto& draw : Gfx().Draws()) {
        EXPECT_LE(draw.vertices.size(), static_cast<size_t>(vfx::NumberFXSet::kMaxVertices));
        total += draw.vertices.size();
    }
    EXPECT_EQ(Gfx().Draws().size(), 2u);
    // 300 numbers of 13 glyphs with 6 vertices each make 23400 vertices. The exact sum shows that
    // no glyph is lost or drawn twice where one batch ends and the next begins.
    EXPECT_EQ(total, 300u * 13u * 6u);
}

TEST_F(NumberFXTest, AMissingNumberFileIsLoggedAndLeavesEmptyEntries) {
    testsupport::LogCapture log;
    ShownNumbers numbers;
    EXPECT_FALSE(numbers.Load("effects/none.lua", 5));
    EXPECT_TRUE(log.Contains("Unable to load UINumber ini file effects/none.lua!"));
    EXPECT_EQ(numbers.GetEntryCount(), 5);
    EXPECT_EQ(numbers.GetActiveCount(), 0);
}

// ---- Floating texts ------------------------------------------------------------------------

// A test font that records what it is asked to draw.
class RecordingFont : public fonttest::TestFont {
public:
    struct Drawn {
        std::u16string text;
        math::Vec2 position;
        uint32_t colour;
    };
    RecordingFont(const std::string& name, std::vector<Drawn>* log) : TestFont(name), m_log(log) {}
    void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2&, int32_t,
               uint32_t colour) override {
        m_log->push_back({text, position, colour});
    }

private:
    std::vector<Drawn>* m_log;
};

class TextFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory has to be in place before AddFont, since that call makes the font through
        // it.
        m_graphics->SetFontFactory(
            [this](const std::string& name) -> fonts::Font* { return new RecordingFont(name, &m_drawn); });
        ASSERT_NE(fonts::FontManager::Instance().AddFont("gamefont", "face", 0, 12, false, 500, 0, 0), nullptr);
    }
    // The font manager is shared between tests, and this font points at m_drawn, so it has to go
    // before the fixture does.
    void TearDown() override { fonts::FontManager::Instance().RemoveFont("gamefont"); }

    // Hands back the texts in the order drawn and empties the log, so a call covers the renders
    // since the one before.
    std::vector<std::u16string> TakeTexts() {
        std::vector<std::u16string> texts;
        for (const auto& drawn : m_drawn) texts.push_back(drawn.text);
        m_drawn.clear();
        return texts;
    }

    fonttest::ScopedFontGraphics m_graphics;
    std::vector<RecordingFont::Drawn> m_drawn;
};

TEST_F(TextFXTest, ATextRisesAndFadesOverItsTimeThenGoes) {
    TestTexts texts("gamefont");
    texts.SetRiseSpeed(0.2f);
    texts.Show(0, u"+10", {0.5f, 0.5f}, false);
    texts.Tick(1.0f);
    texts.Render({0.1f, 0.0f}, 1.0f);
    ASSERT_EQ(m_drawn.size(), 1u);
    // Centred on its place, risen by half the rise speed, half faded.
    EXPECT_NEAR(m_drawn[0].position.x, 0.5f - 0.05f - 0.1f, 1e-5f);
    // After one of its two seconds the text has risen by 0.1, so y is 0.5 - 0.1 - 0.025 = 0.375;
    // the last term is half the box height.
    EXPECT_NEAR(m_drawn[0].position.y, 0.5f - 0.1f - 0.025f, 1e-5f);
    EXPECT_NEAR(static_cast<int>(m_drawn[0].colour >> 24), 127, 1);
    EXPECT_EQ(m_drawn[0].colour & 0xFFFFFFu, 0xFFFFFFu);

    texts.Tick(1.1f);
    EXPECT_EQ(texts.GetActiveCount(), 0);
    m_drawn.clear();
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(m_drawn.empty());
}

TEST_F(TextFXTest, AWaitingTextThatWouldOverlapAShownOneWaitsWithItsTimerStill) {
    TestTexts texts("gamefont");
    texts.SetRiseSpeed(0.0f);  // texts stay in place, so the overlap lasts
    texts.Show(0, u"first", {0.5f, 0.5f}, false);
    // The boxes are 0.1 x 0.05 and the places differ by 0.02 and 0.01, so this one overlaps the
    // first; the third is 0.4 away and shows at once although it is marked as waiting too.
    TestTexts::Entry& second = texts.Show(1, u"second", {0.52f, 0.51f}, true);
    texts.Show(2, u"apart", {0.1f, 0.1f}, true);
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(TakeTexts(), (std::vector<std::u16string>{u"first", u"apart"}));

    texts.Tick(1.5f);
    EXPECT_FLOAT_EQ(second.timer.m_remaining, 2.0f);
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(TakeTexts(), (std::vector<std::u16string>{u"first", u"apart"}));

    // The first is gone: the second shows and its time starts to run.
    texts.Tick(0.6f);
    // After 1.5 + 0.6 = 2.1 s both shown texts have run out. This render finds the place free and
    // clears the waiting mark; the tick above still left the second's timer alone, so the next 0.5
    // s bring it from 2.0 to 1.5.
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(TakeTexts(), (std::vector<std::u16string>{u"second"}));
    EXPECT_FALSE(second.waiting);
    texts.Tick(0.5f);
    EXPECT_FLOAT_EQ(second.timer.m_remaining, 1.5f);
}

TEST_F(TextFXTest, WithoutItsFontATextSetDrawsNothingAndClearingDropsTheTexts) {
    TestTexts texts("laterfont");
    EXPECT_EQ(texts.GetFont(), nullptr);
    texts.Show(0, u"hidden", {0.5f, 0.5f}, false);
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(m_drawn.empty());

    // Once the font exists, a refresh finds it; clearing drops the shown texts too.
    ASSERT_NE(fonts::FontManager::Instance().AddFont("laterfont", "face", 0, 12, false, 500, 0, 0), nullptr);
    texts.RefreshFont();
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(TakeTexts(), std::vector<std::u16string>{u"hidden"});
    texts.Clear();
    EXPECT_EQ(texts.GetActiveCount(), 0);
    EXPECT_NE(texts.GetFont(), nullptr);
    texts.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(m_drawn.empty());
    // TearDown removes just gamefont, so this one has to be removed here, while the log it writes
    // to still exists.
    fonts::FontManager::Instance().RemoveFont("laterfont");
}

}  // namespace
}  // namespace vfxtest
