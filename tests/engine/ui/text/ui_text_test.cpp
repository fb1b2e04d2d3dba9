// The text block: keywords, localisation, the word filter, masking, measuring, alignment,
// drawing and font animations.

#include "engine/ui/text/ui_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/localization/strman.h"
#include "engine/text/localization/swear.h"
#include "engine/ui/text/ui_text_animation.h"
#include "tests/engine/ui/text/ui_text_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/table_writer.h"

namespace {

using uitexttest::UITextFixture;

// Both parsers run on every keyword, so a word for the other axis counts as unknown: "top" is 1
// vertically but 0, centre, horizontally. The names go the other way, and a number out of range,
// such as 7, gives "center" too.
TEST(UITextKeywords, AlignmentKeywordsIgnoreCaseAndUnknownOnesMeanCentre) {
    struct Case {
        const char* keyword;
        int32_t h;
        int32_t v;
    };
    const Case cases[] = {
        {"center", 0, 0}, {"Left", 1, 0},   {"RIGHT", 2, 0},  {"top", 0, 1},
        {"Bottom", 0, 2}, {"middle", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::UIText::ParseHJust(c.keyword), c.h) << c.keyword;
        EXPECT_EQ(ui::UIText::ParseVJust(c.keyword), c.v) << c.keyword;
    }
    EXPECT_STREQ(ui::UIText::GetHJustName(2), "right");
    EXPECT_STREQ(ui::UIText::GetVJustName(1), "top");
    EXPECT_STREQ(ui::UIText::GetHJustName(7), "center");
}

// Gives the text block a small string table to translate from. The table is built in memory,
// written to a temporary file and loaded into the string manager, which is one instance for the
// whole program. TearDown therefore has to clear it, or later tests would find these two keys.
class UITextLocalised : public UITextFixture {
protected:
    void SetUp() override {
        UITextFixture::SetUp();
        bcolpack::TableWriter table;
        table.AddRecord(u"MENU_PLAY", u"Play now");
        table.AddRecord(u"MORE", u" and more");
        // If the table doesn't load, this fails in SetUp and the test body is not run, instead of
        // failing later on untranslated text.
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(dir.Write("english.bin", table.GetBytes())));
    }
    void TearDown() override {
        lang::StrMan::Instance().Clear();
        UITextFixture::TearDown();
    }

    // Made before SetUp runs, as a member, so that the table file has somewhere to go.
    testsupport::TempDir dir;
};

// The lookup ignores case, and the source keeps the key as it was given while the text holds the
// translation. A string without an entry is shown as it is.
TEST_F(UITextLocalised, ShowsTheTranslationOfAKeyOnlyForFixedLocalisedText) {
    text.SetText(u"menu_play");
    EXPECT_EQ(text.GetSource(), u"menu_play");
    EXPECT_EQ(text.GetText(), u"Play now");
    EXPECT_EQ(text.GetDisplayText(), u"Play now");

    text.SetText(u"NO_SUCH_KEY");
    EXPECT_EQ(text.GetText(), u"NO_SUCH_KEY");

    text.SetLocalize(false);
    text.SetText(u"MENU_PLAY");
    EXPECT_EQ(text.GetText(), u"MENU_PLAY");

    text.SetLocalize(true);
    // Localising is on again, so being editable is the only reason left for the key to stay: what
    // a user types must not turn into a translation.
    text.SetEditable(true);
    text.SetText(u"MENU_PLAY");
    EXPECT_EQ(text.GetText(), u"MENU_PLAY");
}

// Each piece is looked up on its own, not the joined text. "Score" and "!" are no keys and go in
// unchanged, while "MORE" brings " and more", whose leading space comes from the table.
TEST_F(UITextLocalised, AppendTextTranslatesTheAppendedPiece) {
    text.SetText(u"Score");
    text.AppendText(u"MORE");
    EXPECT_EQ(text.GetText(), u"Score and more");
    text.AppendText(u"!");
    EXPECT_EQ(text.GetText(), u"Score and more!");
}

// The expected text comes from the filter itself, so the test doesn't depend on how a replacement
// is written out. The search for "darn" then makes sure that the filter did something, since two
// unfiltered texts would be equal as well.
TEST_F(UITextFixture, WordFilterCleansTheSourceOfFilteredText) {
    testsupport::TempDir dir;
    ASSERT_TRUE(lang::Swear::Instance().Load(dir.Write("swear.lua", "Swear = { { From = { 'darn' }, To = '-' } }")));
    text.SetEditable(true);
    text.SetWordFilter(true);
    text.SetText(u"a darn box");
    std::u16string expected;
    lang::Swear::Instance().Filter(u"a darn box", expected, false);
    EXPECT_EQ(text.GetSource(), expected);
    EXPECT_EQ(text.GetSource().find(u"darn"), std::u16string::npos);
    // Unfiltered text keeps the word.
    text.SetWordFilter(false);
    text.SetText(u"a darn box");
    EXPECT_EQ(text.GetSource(), u"a darn box");
    // The filter is shared by the whole program. An empty list takes the rule out again for the
    // tests that follow.
    ASSERT_TRUE(lang::Swear::Instance().Load(dir.Write("none.lua", "Swear = {}")));
}

// Only the display text is masked. GetText still gives the real characters to the code that needs
// them, and the four quads show that drawing uses the masked text at the same length.
TEST_F(UITextFixture, PasswordTextIsDrawnAsOneXPerCharacter) {
    text.SetPassword(true);
    text.SetText(u"abcd");
    EXPECT_EQ(text.GetText(), u"abcd");
    EXPECT_EQ(text.GetDisplayText(), u"XXXX");
    ASSERT_TRUE(text.Render(math::Vec2(), 1.0f));
    EXPECT_EQ(fonttest::QuadsOf(*graphics).size(), 4u);
}

// A refused scale leaves the last good one, here 1. The inverse is kept in step with the scale, 1
// / 2 = 0.5, and has no usable value for zero.
TEST_F(UITextFixture, NonPositiveFontScalesAreIgnored) {
    for (float scale : {0.0f, -2.0f}) {
        text.SetFontScale(scale);
        EXPECT_FLOAT_EQ(text.GetFontScale(), 1.0f) << scale;
    }
    text.SetFontScale(2.0f);
    EXPECT_FLOAT_EQ(text.GetFontScale(), 2.0f);
    EXPECT_FLOAT_EQ(text.GetInvFontScale(), 0.5f);
}

TEST_F(UITextFixture, AlignsTheMeasuredTextInsideTheAreaLessTheBorder) {
    EXPECT_FLOAT_EQ(text.GetAreaSize().x, 0.49f);
    EXPECT_FLOAT_EQ(text.GetAreaSize().y, 0.09f);
    struct Case {
        int32_t h;
        int32_t v;
    };
    // One pass each for centre, left with top and right with bottom. The alignment numbers also
    // pick the expected value out of the two arrays below, whose order must match them.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        text.SetHJust(c.h);
        text.SetVJust(c.v);
        text.SetRect(math::Vec2(0.1f, 0.2f), math::Vec2(0.5f, 0.1f));
        text.SetText(u"hello");
        const math::Vec2 size = text.GetMeasuredSize();
        const math::Vec2 position = text.GetMeasuredPosition();
        EXPECT_GT(size.x, 0.0f);
        const float left[] = {0.1f + (0.49f - size.x) / 2.0f, 0.1f + 0.005f, 0.1f + 0.49f - size.x - 0.005f};
        const float top[] = {0.2f + (0.09f - size.y) / 2.0f, 0.2f + 0.005f, 0.2f + 0.09f - size.y - 0.005f};
        EXPECT_NEAR(position.x, left[c.h], 1e-6f) << c.h;
        EXPECT_NEAR(position.y, top[c.v], 1e-6f) << c.v;
    }
}

TEST_F(UITextFixture, DrawsInsideTheBorderMovedAndScaledByTheRenderArguments) {
    text.SetHJust(ui::UIText::kHJustLeft);
    text.SetVJust(ui::UIText::kVJustTop);
    text.SetColor(0xFF102030);
    text.SetText(u"ab");
    ASSERT_TRUE(text.Render(math::Vec2(), 1.0f));
    std::vector<fonttest::DrawnQuad> quads = fonttest::QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].left, 105.0f, 0.5f);  // (0.1 + 0.005) x 1000
    EXPECT_NEAR(quads[0].top, 102.5f, 0.5f);   // (0.2 + 0.005) x 500
    EXPECT_EQ(quads[0].colour, 0xFF102030u);

    // The record grows with every draw, so it is emptied before each one. Otherwise the count of
    // two quads would include the earlier glyphs.
    graphics->ClearRecord();
    // The first argument is taken away from the position before the scale is applied: (0.105 -
    // 0.1) x 2 = 0.01, which is 10 pixels. The rectangle's own corner thus becomes the origin of
    // the drawing.
    ASSERT_TRUE(text.Render(math::Vec2(0.1f, 0.2f), 2.0f));
    quads = fonttest::QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 2u);
    // (0.005 x 2) x 1000, give or take the pixel the font's scaling about its pivot moves.
    EXPECT_NEAR(quads[0].left, 10.0f, 1.5f);
    EXPECT_NEAR(quads[1].left - quads[0].left, 20.0f, 0.5f);  // glyphs twice as wide
    // The font's per-draw state is put back.
    EXPECT_FLOAT_EQ(font->GetScale(), 1.0f);
    EXPECT_EQ(font->GetAnimation(), nullptr);

    text.SetHJust(ui::UIText::kHJustRight);
    text.SetText(u"ab");
    graphics->ClearRecord();
    ASSERT_TRUE(text.Render(math::Vec2(), 1.0f));
    quads = fonttest::QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[1].right, 595.0f, 1.0f);  // (0.1 + 0.5 - 0.005) x 1000
}

// The result says whether the block counts as drawn, not whether glyphs came out: an empty text
// box gives true with no quads, while fixed text needs some text.
TEST_F(UITextFixture, RendersNothingWithoutTextOrFontButAnEmptyBoxStillCounts) {
    EXPECT_FALSE(text.Render(math::Vec2(), 1.0f));
    text.SetEditable(true);
    EXPECT_TRUE(text.Render(math::Vec2(), 1.0f));
    EXPECT_TRUE(fonttest::QuadsOf(*graphics).empty());

    ui::UIText unattached;
    unattached.SetText(u"abc");  // no font of that name and no default font
    EXPECT_EQ(unattached.GetFont(), nullptr);
    EXPECT_FALSE(unattached.Render(math::Vec2(), 1.0f));
}

// With an owner the block's own rectangle plays no part. A point inside the text misses when the
// owner says no, and (0.9, 0.9), far outside it, hits when the owner says yes. The rectangle
// decides only once the owner is gone.
TEST_F(UITextFixture, HitTestAsksTheOwnerElseTheMeasuredRectangle) {
    text.SetText(u"abc");
    const math::Vec2 inside = text.GetMeasuredPosition() + text.GetMeasuredSize() * 0.5f;
    owner.hit = false;
    EXPECT_FALSE(text.HitTest(inside));
    owner.hit = true;
    EXPECT_TRUE(text.HitTest(math::Vec2(0.9f, 0.9f)));

    text.SetOwner(nullptr);
    EXPECT_TRUE(text.HitTest(inside));
    EXPECT_TRUE(text.HitTest(text.GetMeasuredPosition()));  // edges count
    EXPECT_FALSE(text.HitTest(math::Vec2(0.9f, 0.9f)));
}

// "short" needs 50 of the 90 pixels. The longer text can't fit on two lines, as its 19 letters
// alone take 190 pixels and two lines hold 180.
TEST_F(UITextFixture, TextTallerThanAboutTwoLinesIsMarkedAsMoreThanOneLine) {
    text.SetRect(math::Vec2(0.1f, 0.2f), math::Vec2(0.1f, 0.5f));  // 90 pixels wide
    text.SetText(u"short");
    EXPECT_FALSE(text.IsMoreThanOneLine());
    text.SetText(u"one two three four five");
    EXPECT_TRUE(text.IsMoreThanOneLine());
}

// An animation that finishes after `life` seconds and logs what it is asked.
class CountingAnimation : public ui::UITextAnimation {
public:
    // The log is held by reference and belongs to the fixture, so several animations write to one
    // list and the order of their starts can be read from it.
    CountingAnimation(std::vector<std::string>& log, std::string name, float life)
        : m_log(log), m_name(std::move(name)), m_life(life) {}
    void SetText(const std::u16string& text) override { m_text = text; }
    void Start() override { m_log.push_back("start " + m_name); }
    // Time adds up only through this call, so an animation that is waiting and not updated keeps
    // its whole life.
    void Update(float dt) override { m_age += dt; }
    bool IsFinished() const override { return m_age >= m_life; }
    bool IsComplete() const override { return m_age >= m_life; }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    float m_life;
    float m_age = 0.0f;
    std::u16string m_text;
};

// Installs a factory that knows just "bounce" and "drop" and makes animations that log their
// start. The factory is a setting for the whole program and its function holds a pointer to this
// fixture, so TearDown must take it out before the fixture is destroyed.
class UITextAnimations : public UITextFixture {
protected:
    void SetUp() override {
        UITextFixture::SetUp();
        // A description such as "bounce[0.5]" arrives split into its kind and the text between the
        // brackets, which serves as the life in seconds, or 1 when empty. Other kinds give a null
        // pointer, which AddFontAnimation passes on to its caller, as "spin[1]" shows.
        ui::SetUITextAnimationFactory([this](const std::string& kind, const std::string& parameter) {
            std::unique_ptr<ui::UITextAnimation> made;
            if (kind == "bounce" || kind == "drop")
                made = std::make_unique<CountingAnimation>(log, kind, std::stof(parameter.empty() ? "1" : parameter));
            return made;
        });
    }
    void TearDown() override {
        ui::SetUITextAnimationFactory({});
        UITextFixture::TearDown();
    }

    std::vector<std::string> log;
};

// Adding starts an animation only when none is before it, so the log holds one start for two
// additions. An animation is found by its whole description in either case; the kind alone is not
// enough. The returned pointers are only compared here, never followed, since finished animations
// leave the queue.
TEST_F(UITextAnimations, QueuedAnimationsRunOneAfterAnother) {
    text.SetText(u"go");
    EXPECT_EQ(text.AddFontAnimation("spin[1]"), nullptr);
    ui::UITextAnimation* first = text.AddFontAnimation("bounce[0.5]");
    ui::UITextAnimation* second = text.AddFontAnimation("drop[1]");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"start bounce"});
    EXPECT_EQ(text.FindFontAnimation("BOUNCE[0.5]"), first);
    EXPECT_EQ(text.FindFontAnimation("bounce"), nullptr);
    EXPECT_TRUE(text.HasPendingFontAnimation());

    // The first animation is the font's for the draw.
    ASSERT_TRUE(text.Render(math::Vec2(), 1.0f));

    // 0.6 is more than the first one's 0.5, so it is removed and the second starts within the same
    // tick. The next tick of 1.0 reaches the second one's life of 1, and reaching it is enough to
    // finish.
    text.TickFontAnimations(0.6f);
    EXPECT_EQ(text.GetFontAnimationCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"start bounce", "start drop"}));
    text.TickFontAnimations(1.0f);
    EXPECT_EQ(text.GetFontAnimationCount(), 0u);
    EXPECT_FALSE(text.HasPendingFontAnimation());

    text.AddFontAnimation("drop[1]");
    // Clearing drops an animation that has had no time at all, without waiting for it to finish.
    text.ClearFontAnimations();
    EXPECT_EQ(text.GetFontAnimationCount(), 0u);
}

}  // namespace
