// Multi-line texts loaded from panel files by a real UI manager, on a font whose printable
// ASCII glyphs are 10 pixels wide and 20 high (1000 x 500 logical screen): translation of
// string keys and re-translation, the layout box less the border, the draw in the widget's
// colour, and texts longer than the glyph and line tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widgets/ui_multi_line.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui/manager_test_support.h"
#include "tools/bcolpack/table_writer.h"

namespace ui_multi_line_test {

using ui::UIMultiLine;
using ui::UIWidget;

constexpr const char* kFont = "MultiLineFont";

std::unique_ptr<fonts::Font> MakeTestFont(const std::string& name) { return std::make_unique<fonttest::TestFont>(name); }

class MultiLineTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        fonts::FontManager::SetBitmapFontCreator(MakeTestFont);
        fonts::Font* font = fonts::FontManager::Instance().AddBitmapFont(kFont, "");
        ASSERT_NE(font, nullptr);
        font->Init("test", 0, 20, false, 400);  // lines 20 pixels apart
        UseTable({{u"GREETING", u"Hello there"}});
    }
    void TearDown() override {
        lang::StrMan::Instance().Clear();
        fonts::FontManager::Instance().RemoveFont(kFont);
        fonts::FontManager::SetBitmapFontCreator(nullptr);
        ManagerTest::TearDown();
    }
    // Replaces the string table, as a change of language does.
    void UseTable(std::initializer_list<std::pair<std::u16string, std::u16string>> records) {
        bcolpack::TableWriter table;
        for (const auto& [key, text] : records) table.AddRecord(key, text);
        lang::StrMan::Instance().Clear();
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(m_tables.Write("table.bin", table.GetBytes())));
    }
    // A multi-line text on a panel of its own; extra keys go into its table.
    UIMultiLine* Load(const std::string& keys) {
        const std::string number = std::to_string(m_panels++);
        const std::string page = "Page" + number;
        UIWidget* panel = LoadPanel("ui/page" + number + ".ui", R"({ Type = "panel", Name = ")" + page +
                                                              R"(", Size = { 1, 1 }, Children = {
            { Type = "multiline", Name = "Text", Font = "MultiLineFont", )" + keys + " } } }");
        return panel ? dynamic_cast<UIMultiLine*>(panel->FindChild("Text")) : nullptr;
    }
    // The laid-out lines as texts.
    static std::vector<std::u16string> Lines(const UIMultiLine& text) {
        std::vector<std::u16string> lines;
        for (int32_t i = 0; i < text.GetLineCount(); ++i) {
            const fonts::Font::Line& line = text.GetLine(i);
            lines.push_back(text.GetShownText().substr(line.From, line.To - line.From));
        }
        return lines;
    }

    testsupport::TempDir m_tables;
    int m_panels = 0;
};

TEST_F(MultiLineTest, AKeyShowsItsTranslationAndOtherTextShowsAsWritten) {
    UIMultiLine* key = Load(R"(Text = "GREETING", Size = { 0.5, 0.2 })");
    UIMultiLine* plain = Load(R"(Text = "Not a key", Size = { 0.5, 0.2 })");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(key->GetKind(), ui::kKindMultiLine);
    EXPECT_EQ(key->GetRawText(), u"GREETING");
    EXPECT_EQ(key->GetShownText(), u"Hello there");
    EXPECT_EQ(plain->GetShownText(), u"Not a key");
    EXPECT_EQ(Lines(*key), std::vector<std::u16string>{u"Hello there"});

    key->SetText(std::u16string(u"Changed"));
    EXPECT_EQ(key->GetShownText(), u"Changed");
    key->SetText(std::u16string(u"GREETING"));

    // Another language: the manager's refresh translates the key again, and the
    // multi-line text's children too.
    ASSERT_TRUE(key->AddChild(new UIWidget(key, "Caption")));
    key->FindChild("Caption")->SetText("GREETING");
    UseTable({{u"GREETING", u"Bonjour"}});
    Manager().RefreshText();
    EXPECT_EQ(key->GetShownText(), u"Bonjour");
    EXPECT_EQ(Lines(*key), std::vector<std::u16string>{u"Bonjour"});
    EXPECT_EQ(key->FindChild("Caption")->GetDisplayText(), "Bonjour");
    EXPECT_EQ(plain->GetShownText(), u"Not a key");

    // A clone lays its copy out anew.
    std::unique_ptr<UIWidget> clone(key->Clone());
    auto* copy = dynamic_cast<UIMultiLine*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRawText(), u"GREETING");
    EXPECT_EQ(copy->GetShownText(), u"Bonjour");
    EXPECT_EQ(copy->GetLineCount(), 1);
}

TEST_F(MultiLineTest, LinesFitTheBoxLessTwiceTheBorder) {
    // 24 characters of 10 pixels; the widget is 200 pixels wide.
    const std::string text = R"(Text = "aaaa bbbb cccc dddd eeee", Size = { 0.2, 0.4 }, )";
    struct Case {
        const char* border;
        float boxPixels;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"BorderSize = { 0, 0 }", 200.0f, {u"aaaa bbbb cccc dddd", u"eeee"}},
        {"BorderSize = { 0.05, 0.01 }", 100.0f, {u"aaaa bbbb", u"cccc dddd", u"eeee"}},
        {"BorderSize = { 0.07, 0.01 }", 60.0f, {u"aaaa", u"bbbb", u"cccc", u"dddd", u"eeee"}},
    };
    for (const Case& c : cases) {
        UIMultiLine* widget = Load(text + c.border);
        ASSERT_NE(widget, nullptr) << c.border;
        EXPECT_EQ(Lines(*widget), c.lines) << c.border;
        for (int32_t i = 0; i < widget->GetLineCount(); ++i)
            EXPECT_LE(widget->GetLine(i).Width, c.boxPixels) << c.border << " line " << i;
    }
}

TEST_F(MultiLineTest, TheLinesAreDrawnInsideTheBorderInTheWidgetsColour) {
    UIMultiLine* widget = Load(R"(Text = "aaaa bbbb", Pos = { 0.1, 0.2 }, Size = { 0.07, 0.2 },
        BorderSize = { 0.01, 0.02 }, Color = { 1, 0, 0, 1 })");
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(Lines(*widget).size(), 2u);  // 50 pixels of box hold one word a line

    Gfx().ClearRecord();
    Manager().Render({0.0f, 0.0f}, 1.0f);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int32_t vertices = 0;
    for (const auto& draw : Gfx().Draws()) {
        for (const graphics::Vertex2D& vertex : draw.vertices) {
            EXPECT_EQ(vertex.colour, 0xFFFF0000u);
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
            ++vertices;
        }
    }
    // Eight glyphs of two triangles (quads of four or six corners) on two lines of 20
    // pixels, from the box's corner at pixels (110, 110).
    EXPECT_GE(vertices, 8 * 4);
    EXPECT_NEAR(left, 110.0f, 1.0f);
    EXPECT_NEAR(top, 110.0f, 1.0f);
    EXPECT_LE(right, 150.0f + 1.0f);
    EXPECT_NEAR(bottom, 150.0f, 1.0f);

    // Without a font there is nothing to draw.
    UIMultiLine* fontless = Load(R"(Text = "aaaa", Font = "Missing", Size = { 0.2, 0.2 })");
    ASSERT_NE(fontless, nullptr);
    EXPECT_EQ(fontless->GetLineCount(), 0);
    EXPECT_FALSE(fontless->Render(false));
}

TEST_F(MultiLineTest, LongTextsAreCutAtTheTablesEnds) {
    struct Case {
        const char* what;
        std::u16string text;
        const char* size;
        int32_t glyphs;
        int32_t lines;
    };
    std::u16string words;
    while (words.size() < 2000) words += u"abc ";
    // A pair of UTF-16 units straddling the cut: both halves stay out.
    const std::u16string pairAtCut = std::u16string(1023, u'a') + u"\U0001F600" + std::u16string(976, u'a');
    const Case cases[] = {
        {"2000 characters, wide box", words, "{ 1, 1 }", UIMultiLine::kMaxGlyphs, -1},
        {"2000 characters, one word a line", words, "{ 0.045, 1 }", -1, UIMultiLine::kMaxLines},
        {"a pair at the cut", pairAtCut, "{ 1, 1 }", 1023, -1},
    };
    for (const Case& c : cases) {
        UIMultiLine* widget = Load(std::string("BorderSize = { 0, 0 }, Size = ") + c.size);
        ASSERT_NE(widget, nullptr) << c.what;
        widget->SetText(c.text);
        EXPECT_EQ(widget->GetShownText().size(), c.text.size()) << c.what;
        EXPECT_LE(widget->GetGlyphCount(), UIMultiLine::kMaxGlyphs) << c.what;
        EXPECT_LE(widget->GetLineCount(), UIMultiLine::kMaxLines) << c.what;
        if (c.glyphs >= 0) {
            EXPECT_EQ(widget->GetGlyphCount(), c.glyphs) << c.what;
        }
        if (c.lines >= 0) {
            EXPECT_EQ(widget->GetLineCount(), c.lines) << c.what;
        }
        for (int32_t i = 0; i < widget->GetLineCount(); ++i)
            EXPECT_LE(widget->GetLine(i).To, UIMultiLine::kMaxGlyphs) << c.what << " line " << i;
        Manager().Render({0.0f, 0.0f}, 1.0f);  // draws what was kept, and nothing beyond
    }
}

}  // namespace ui_multi_line_test
