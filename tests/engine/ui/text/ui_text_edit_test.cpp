// Text boxes: typing, editing keys, the clipboard, fitting, filters, the caret and
// selections, on a font whose glyphs are 10 pixels wide (0.01 across) and 20 high.

#include "engine/ui/text/ui_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/input/modifier_keys.h"
#include "platform/window/virtual_key_codes.h"
#include "tests/engine/ui/text/ui_text_test_support.h"

namespace {

using ui::kTextEventCharInput;
using ui::kTextEventEnter;
using ui::kTextEventInput;
using uitexttest::UITextFixture;

using platform::vk::kBackspace;
using platform::vk::kReturn;
using platform::vk::kShift;
using platform::vk::kEnd;
using platform::vk::kHome;
using platform::vk::kLeft;
using platform::vk::kUp;
using platform::vk::kRight;
using platform::vk::kDown;
using platform::vk::kInsert;
using platform::vk::kDelete;

// The fixture for a text box whose text starts at a known point. With left and top alignment, the
// rectangle at (0.1, 0.2) and its inset of 0.005 put the first glyph at (0.105, 0.205), so the
// boundary before character n lies n x 0.01 to the right of that. PointAt takes a distance from
// this left edge, not a character index, and adds 0.02 downwards, half of a 0.04 line, to stay on
// the first line.
class TextBox : public UITextFixture {
protected:
    void SetUp() override {
        UITextFixture::SetUp();
        text.SetHJust(ui::UIText::kHJustLeft);
        text.SetVJust(ui::UIText::kVJustTop);
    }
    // SetSelection takes the two ends and UpdateCaret then works out the caret's offset, size and
    // selection rectangles from them. Tests that read that geometry go through here. Keep the
    // order, or the geometry would belong to the previous selection.
    void Select(int32_t start, int32_t end) {
        text.SetSelection(start, end);
        text.UpdateCaret();
    }
    // A point in the middle of the first line's glyph at index, right or left of its centre.
    math::Vec2 PointAt(float x) const { return math::Vec2(0.105f + x, 0.205f + 0.02f); }
};

// The caret is a boundary between characters, counted from 0: at 1 it stands between "a" and "c".
// Each character goes in there and moves the caret on by one, so the start and the end stay equal.
TEST_F(TextBox, TypingInsertsAtTheCaretAndRaisesCharInput) {
    MakeBox(u"ac");
    Select(1, 1);
    text.OnChar(u'b');
    EXPECT_EQ(text.GetText(), u"abc");
    EXPECT_EQ(text.GetSelectionStart(), 2);
    EXPECT_EQ(text.GetSelectionEnd(), 2);
    EXPECT_EQ(text.GetLastChar(), u'b');
    EXPECT_EQ(owner.Count(kTextEventCharInput), 1);

    Type(u"\u00E9\u65E5");  // non-ASCII typing goes in as UTF-16 units
    EXPECT_EQ(text.GetText(), u"ab\u00E9\u65E5c");
    EXPECT_EQ(text.GetSelectionStart(), 4);
}

// The selection 1 to 4 covers "abc". Typing removes it, puts the new character at its start and
// leaves an empty selection just behind that character, at 1 + 1 = 2.
TEST_F(TextBox, TypingReplacesTheSelection) {
    MakeBox(u"xabcy");
    Select(1, 4);
    text.OnChar(u'a');
    EXPECT_EQ(text.GetText(), u"xay");
    EXPECT_EQ(text.GetSelectionStart(), 2);
    EXPECT_EQ(text.GetSelectionEnd(), 2);
}

// The event tells the owner that a character was typed, not that the text changed. Compare the
// input filter, whose refusals raise no event.
TEST_F(TextBox, AFullBoxTakesNothingButStillRaisesCharInput) {
    text.SetMaxInput(3);
    MakeBox(u"abc");
    text.OnChar(u'd');
    EXPECT_EQ(text.GetText(), u"abc");
    EXPECT_EQ(owner.Count(kTextEventCharInput), 1);
    text.SetMaxInput(0);  // ignored
    EXPECT_EQ(text.GetMaxInput(), 3);
}

// The 0.09 in the sum is the rectangle's width of 0.1 less 0.01 of border. The limit is tested for
// each character on its own, so "h", "i" and "j" are refused one by one while the text and the
// caret stay at seven. All ten still raise the event, just as in a box that is full by count.
TEST_F(TextBox, ASingleLineBoxRefusesTheCharacterThatWouldPassItsWidth) {
    // 0.97 x 0.09 - 0.01 = 0.0773 across: seven glyphs of 0.01 fit, the eighth does not.
    text.SetRect(math::Vec2(0.1f, 0.2f), math::Vec2(0.1f, 0.1f));
    MakeBox(u"");
    Type(u"abcdefghij");
    EXPECT_EQ(text.GetText(), u"abcdefg");
    EXPECT_EQ(text.GetSelectionStart(), 7);
    EXPECT_EQ(owner.Count(kTextEventCharInput), 10);
}

// Each row sets a text and a selection, presses one key and gives the resulting text and caret. A
// key that finds nothing to do, such as backspace at 0, still counts as handled and still raises
// one input event. With a selection, Left and Right don't step: they collapse 1 to 3 onto its
// start, 1, or its end, 3. Backspace and Delete then remove just the selected characters.
TEST_F(TextBox, EditingKeysChangeTextAndCaret) {
    struct Case {
        const char* name;
        std::u16string initial;
        int32_t start, end;
        uint32_t key;
        std::u16string text;
        int32_t caret;
    };
    const Case cases[] = {
        {"backspace", u"abcd", 2, 2, kBackspace, u"acd", 1},
        {"backspace past the end", u"abcd", 9, 9, kBackspace, u"abc", 3},
        {"backspace at 0", u"abcd", 0, 0, kBackspace, u"abcd", 0},
        {"backspace selection", u"abcd", 1, 3, kBackspace, u"ad", 1},
        {"backspace empty", u"", 0, 0, kBackspace, u"", 0},
        {"delete", u"abcd", 1, 1, kDelete, u"acd", 1},
        {"delete at the end", u"abcd", 4, 4, kDelete, u"abcd", 4},
        {"delete selection", u"abcd", 1, 3, kDelete, u"ad", 1},
        {"delete everything selected", u"abcd", 0, 4, kDelete, u"", 0},
        {"home", u"abcd", 3, 3, kHome, u"abcd", 0},
        {"end", u"abcd", 1, 1, kEnd, u"abcd", 4},
        {"left", u"abcd", 2, 2, kLeft, u"abcd", 1},
        {"left at 0", u"abcd", 0, 0, kLeft, u"abcd", 0},
        {"left collapses a selection", u"abcd", 1, 3, kLeft, u"abcd", 1},
        {"right", u"abcd", 2, 2, kRight, u"abcd", 3},
        {"right at the end", u"abcd", 4, 4, kRight, u"abcd", 4},
        {"right collapses a selection", u"abcd", 1, 3, kRight, u"abcd", 3},
    };
    for (const Case& c : cases) {
        MakeBox(c.initial);
        // The ends go in as given, without UpdateCaret, so a row can hold a caret beyond the text.
        // For "abcd" with the caret at 9, backspace must first bring it back to 4, then remove "d"
        // and end at 3.
        text.SetSelection(c.start, c.end);
        // One recording owner serves the whole table. Without this the count of input events would
        // add up from row to row and the check for exactly one would fail on the second.
        owner.events.clear();
        EXPECT_TRUE(text.OnKeyDown(c.key)) << c.name;
        EXPECT_EQ(text.GetText(), c.text) << c.name;
        EXPECT_EQ(text.GetSelectionStart(), c.caret) << c.name;
        EXPECT_EQ(text.GetSelectionEnd(), c.caret) << c.name;
        EXPECT_EQ(owner.Count(kTextEventInput), 1) << c.name;
    }
}

// The whole event list is compared, so Enter must raise its own event and no input event beside
// it. While the owner reports running movers the key is still taken, hence the true result, but
// the owner hears nothing.
TEST_F(TextBox, EnterRaisesTextEnterUnlessTheWidgetIsMoving) {
    MakeBox(u"abc");
    EXPECT_TRUE(text.OnKeyDown(kReturn));
    EXPECT_EQ(owner.events, std::vector<ui::UITextEvent>{kTextEventEnter});
    owner.events.clear();
    owner.moving = true;
    EXPECT_TRUE(text.OnKeyDown(kReturn));
    EXPECT_TRUE(owner.events.empty());
}

// Three keys are pressed but two clicks are expected, so a key does not click in every case. The
// click also doesn't depend on the key being handled.
TEST_F(TextBox, KeysClickAndAreIgnoredWhileTheConsoleIsOpen) {
    MakeBox(u"abc");
    text.OnKeyDown(kShift);
    text.OnKeyDown(kHome);
    EXPECT_FALSE(text.OnKeyDown(65));  // not an editing key
    EXPECT_EQ(sounds, (std::vector<std::string>{"textbox_new_text", "textbox_new_text"}));

    // Home left the caret at 0, so an End key that got through would show as a caret at 3. With
    // the console open the key is reported as not handled, which leaves it to others.
    consoleOpen = true;
    owner.events.clear();
    EXPECT_FALSE(text.OnKeyDown(kEnd));
    EXPECT_EQ(text.GetSelectionStart(), 0);
    EXPECT_TRUE(owner.events.empty());
}

// Paste ignores the caret, placed at the front here on purpose, and adds to the end. The
// clipboard's UTF-8 becomes UTF-16: one unit each for the first two characters and a surrogate
// pair for the third. The caret therefore ends at 2 + 1 + 1 + 2 = 6, counted in units and not in
// characters.
TEST_F(TextBox, ShiftInsertAppendsTheClipboardAsUnicodeWhereverTheCaretIs) {
    MakeBox(u"ab");
    Select(0, 0);
    // UTF-8 of e-acute, a CJK character and a character outside the basic plane.
    host.clipboard = "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    host.systemKeysDown = {input::kVkLeftShift};
    EXPECT_TRUE(text.OnKeyDown(kInsert));
    EXPECT_EQ(text.GetText(), u"ab\u00E9\u65E5\U0001F600");
    EXPECT_EQ(text.GetSelectionStart(), 6);
}

TEST_F(TextBox, CtrlInsertCopiesTheSelectionOrTheWholeText) {
    MakeBox(u"d\u00E9j\u00E0 vu");
    host.systemKeysDown = {input::kVkRightControl};
    Select(1, 4);
    EXPECT_TRUE(text.OnKeyDown(kInsert));
    EXPECT_EQ(host.written, u"\u00E9j\u00E0");
    // An empty selection means the whole text, not nothing.
    Select(2, 2);
    text.OnKeyDown(kInsert);
    EXPECT_EQ(host.written, u"d\u00E9j\u00E0 vu");

    // A password never reaches the clipboard.
    host.written.clear();
    text.SetPassword(true);
    MakeBox(u"secret");
    // Control is still held and MakeBox leaves an empty selection, so a plain box would copy all
    // of "secret" here. That makes the empty result the work of the password setting alone.
    text.OnKeyDown(kInsert);
    EXPECT_TRUE(host.written.empty());
}

// The fake host keeps what was written, as UTF-16, apart from what it gives back, as UTF-8, so the
// test carries the text across by hand. In that literal the "d" is spelled \x64 because a plain d
// right after \xB3 would be read as one more hex digit of the escape.
TEST_F(TextBox, CopyThenPasteRoundTripsNonAsciiText) {
    MakeBox(u"\u00C5sa \u0141\u00F3d\u017A");
    host.systemKeysDown = {input::kVkLeftControl};
    text.OnKeyDown(kInsert);
    // What the host would give back: the written text as UTF-8.
    host.clipboard = "\xC3\x85sa \xC5\x81\xC3\xB3\x64\xC5\xBA";
    // Paste appends, so the box has to be empty for its text to equal the copied text. Setting the
    // keys anew on the next line also releases Control, leaving Shift alone to choose paste over
    // copy.
    MakeBox(u"");
    host.systemKeysDown = {input::kVkRightShift};
    text.OnKeyDown(kInsert);
    EXPECT_EQ(text.GetText(), host.written);
}

TEST_F(TextBox, NameFilterTakesLettersAndDigitsOnly) {
    struct Case {
        char16_t c;
        bool shift;
        bool accepted;
    };
    const Case cases[] = {
        {u'a', false, true},  {u'Z', true, true},   {u'7', false, true},       {u'7', true, false},
        {u' ', false, false}, {u'-', false, false}, {u'\u00E9', false, true},  {u'\u00D7', false, false},
        {u'\u0141', false, false},
    };
    for (const Case& c : cases) {
        host.systemKeysDown.clear();
        if (c.shift) host.systemKeysDown.insert(input::kVkLeftShift);
        // The character is printed as a number, so that a failure names its code even where it has
        // no readable form.
        EXPECT_EQ(ui::UIText::NameCharFilter(c.c), c.accepted) << static_cast<int>(c.c);
    }
    // The last row of the table has no Shift, so no key is held from here on. With Shift still
    // down the "1" below would be refused.
    text.SetInputFilter(&ui::UIText::NameCharFilter);
    MakeBox(u"");
    Type(u"ab-c 1");
    EXPECT_EQ(text.GetText(), u"abc1");
    EXPECT_EQ(owner.Count(kTextEventCharInput), 4);  // refused characters raise nothing
}

// The CJK character and the bar are both dropped, the bar although it is ASCII, and typing goes on
// behind them. The caret must not move for a refused character, or "b" would land in the wrong
// place.
TEST_F(TextBox, RequireGlyphRefusesCharactersTheFontCannotShow) {
    text.SetRequireGlyph(true);
    MakeBox(u"");
    Type(u"a\u65E5|b");
    EXPECT_EQ(text.GetText(), u"ab");
}

// Caret offsets are measured from where the text area begins, not from the screen's edge: boundary
// 3 is 3 x 0.01 = 0.03. A selection within one line is described by the caret itself, which
// stretches from 0.01 over two glyphs to a width of 0.02. The list of rectangles is used for
// selections over several lines and stays empty here.
TEST_F(TextBox, TheCaretSitsAtTheBoundaryAndSelectionsSpanTheirCharacters) {
    MakeBox(u"abcd");
    Select(3, 3);
    EXPECT_NEAR(text.GetCaretOffset().x, 0.03f, 1e-5f);
    EXPECT_NEAR(text.GetCaretOffset().y, 0.0f, 1e-5f);
    EXPECT_NEAR(text.GetCaretSize().x, 0.01f, 1e-5f);  // a 10-pixel bar
    EXPECT_NEAR(text.GetCaretSize().y, 0.04f, 1e-5f);  // one line

    Select(1, 3);
    EXPECT_NEAR(text.GetCaretOffset().x, 0.01f, 1e-5f);
    EXPECT_NEAR(text.GetCaretSize().x, 0.02f, 1e-5f);
    EXPECT_TRUE(text.GetSelectionRects().empty());

    // The scale is set before the selection so that UpdateCaret runs with it. The scaled offset is
    // the plain one times the font scale.
    text.SetFontScale(2.0f);
    Select(2, 2);
    EXPECT_NEAR(text.GetCaretScaledOffset().x, 2.0f * text.GetCaretOffset().x, 1e-6f);
}

TEST_F(TextBox, CentredCaretIsCentredOnTheBoundary) {
    // Replaces the left alignment from SetUp, before the text is laid out.
    text.SetHJust(ui::UIText::kHJustCentre);
    MakeBox(u"abcd");
    Select(2, 2);
    // "abcd" is 40 pixels in an area 490 wide: it starts 225 pixels in; the bar is moved
    // left by half its width.
    EXPECT_NEAR(text.GetCaretOffset().x, 0.225f + 0.02f - 0.005f, 2e-3f);
}

// A box of three lines for selections and caret moves that cross them. One word of 40 pixels fits
// in 80, but two words and a space need 90. Each space counts as a character of the text, so the
// lines start at indices 0, 5 and 10.
class MultiLineBox : public TextBox {
protected:
    void SetUp() override {
        TextBox::SetUp();
        // 80 pixels wide: "aaaa bbbb cccc" lays out one word per line.
        text.SetRect(math::Vec2(0.1f, 0.2f), math::Vec2(0.09f, 0.3f));
        text.SetMultiline(true);
        text.SetWordFilter(false);
        MakeBox(u"aaaa bbbb cccc");
    }
};

// The selection 2 to 12 starts two glyphs into line one, hence 0.02, takes all four glyphs of line
// two and ends two glyphs into line three, which starts at 10.
TEST_F(MultiLineBox, ASelectionOverLinesHasOneRectanglePerLine) {
    EXPECT_TRUE(text.IsEditable());
    Select(2, 12);
    const std::vector<ui::UIText::SelectionRect>& rects = text.GetSelectionRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_NEAR(rects[0].x, 0.02f, 1e-5f);
    EXPECT_NEAR(rects[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(rects[1].width, 0.04f, 1e-5f);
    EXPECT_NEAR(rects[2].width, 0.02f, 1e-5f);
    EXPECT_LT(rects[0].y, rects[1].y);
    EXPECT_LT(rects[1].y, rects[2].y);
}

// The caret keeps its column, here 2, so its index changes by the distance between line starts: 5
// + 2 = 7, then 0 + 2 = 2, and downwards 7 and 10 + 2 = 12.
TEST_F(MultiLineBox, UpAndDownMoveTheCaretBetweenLines) {
    Select(7, 7);  // "bb|bb" on the second line
    text.OnKeyDown(kUp);
    EXPECT_EQ(text.GetSelectionStart(), 2);
    text.OnKeyDown(kUp);  // no line above: stays
    EXPECT_EQ(text.GetSelectionStart(), 2);
    text.OnKeyDown(kDown);
    EXPECT_EQ(text.GetSelectionStart(), 7);
    text.OnKeyDown(kDown);
    EXPECT_EQ(text.GetSelectionStart(), 12);
}

// GetCharIndexAt counts boundaries from 1, unlike the selection, which counts from 0: before "a"
// is 1 and after "d" is 5. The nearer boundary wins, so 0.013 goes back to the one at 0.01, index
// 2, and points outside the text go to its first or last boundary.
TEST_F(TextBox, PointsPickTheNearestBoundary) {
    MakeBox(u"abcd");
    struct Case {
        float x;
        int32_t index;
    };
    const Case cases[] = {
        {-0.02f, 1},  // left of the text
        {0.002f, 1},  // left half of "a"
        {0.008f, 2},  // right half of "a"
        {0.013f, 2},  // left half of "b"
        {0.037f, 5},  // right half of "d"
        {0.3f, 5},    // beyond the text
    };
    for (const Case& c : cases) EXPECT_EQ(text.GetCharIndexAt(PointAt(c.x)), c.index) << c.x;

    // 0.018 is nearest to the boundary at 0.02, number 3 for GetCharIndexAt and 2 for the caret.
    // SelectBetween turns 0.031 and 0.009 into 3 and 1 and puts them in order, so a drag to the
    // left gives the same selection as one to the right.
    text.PlaceCaretAt(PointAt(0.018f));
    EXPECT_EQ(text.GetSelectionStart(), 2);
    text.SelectBetween(PointAt(0.031f), PointAt(0.009f));
    EXPECT_EQ(text.GetSelectionStart(), 1);
    EXPECT_EQ(text.GetSelectionEnd(), 3);
    text.SelectAll();
    EXPECT_EQ(text.GetSelectionStart(), 0);
    EXPECT_EQ(text.GetSelectionEnd(), 4);
}

// Tests that press a key right after MakeBox, without a Select, rest on this, among them the
// copies that need an empty selection to take the whole text.
TEST_F(TextBox, SetTextPutsTheCaretAtTheEnd) {
    MakeBox(u"abc");
    EXPECT_EQ(text.GetSelectionStart(), 3);
    EXPECT_EQ(text.GetSelectionEnd(), 3);
}

}  // namespace

namespace {

// Tells whether a picture was asked for by name, found or not. That is how the caret test sees
// that a caret was drawn.
bool Requested(const testsupport::RecordingGraphics& graphics, const std::string& name) {
    const std::vector<std::string>& names = graphics.RequestedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The caret needs both focus and the visible half of the blink, so each hidden case breaks just
// one of the two. The hidden cases must come first: nothing here clears the list of requested
// names, and once the caret has been drawn its name would stay in it.
TEST_F(TextBox, OnlyTheFocusedBoxDrawsItsCaretAndItBlinks) {
    inputtest::ScopedTestClock clock;
    MakeBox(u"abc");
    clock.Set(0.6);  // the hidden half of the second
    focused = &text;
    ASSERT_TRUE(text.Render(math::Vec2(), 1.0f));
    EXPECT_FALSE(Requested(*graphics, "ui_img/cursor.png"));

    // 1.2 is 0.2 into its second, in the visible half, so only the missing focus can hide the
    // caret now.
    clock.Set(1.2);
    focused = nullptr;
    text.Render(math::Vec2(), 1.0f);
    EXPECT_FALSE(Requested(*graphics, "ui_img/cursor.png"));

    // Shown: the caret image is made on first use, with a fallback picture when the
    // cursor image is missing (as it is on this renderer).
    focused = &text;
    text.Render(math::Vec2(), 1.0f);
    EXPECT_TRUE(Requested(*graphics, "ui_img/cursor.png"));
    EXPECT_TRUE(Requested(*graphics, "framework/blue.png"));
}

}  // namespace
