// Fitting a widget's text: a single line too wide for the widget shrinks to its width,
// within the given limits; text that fits keeps its scale; a label kept to one line shrinks
// where it would otherwise wrap.

#include <gtest/gtest.h>

#include "engine/ui/widget/widget.h"
#include "tests/engine/ui/text/ui_text_test_support.h"

namespace {

class WidgetFitText : public uitexttest::UITextFixture {
protected:
    // A widget whose text area (size less the 0.005 borders) is `width` wide; the test
    // font's glyphs are 10 pixels (0.01) wide.
    std::unique_ptr<ui::UIWidget> MakeWidget(float width) {
        auto widget = std::make_unique<ui::UIWidget>(nullptr, "fit");
        widget->Create("fit", {0.1f, 0.1f}, {width + 0.01f, 0.2f});
        widget->GetTextBlock().SetFont(uitexttest::kFontName);
        widget->GetTextBlock().SetLocalize(false);
        return widget;
    }
};

TEST_F(WidgetFitText, SingleLineShrinksToTheWidth) {
    auto widget = MakeWidget(0.05f);
    widget->SetFitText(true);
    widget->SetText(u"ABCDEFGHIJ");  // 0.1 wide at scale 1
    const float measured = 0.1f;
    EXPECT_NEAR(widget->GetTextBlock().GetFontScale(), 0.05f / (measured + 0.005f), 0.03f);
}

TEST_F(WidgetFitText, LimitsAndRoomyWidgets) {
    auto narrow = MakeWidget(0.05f);
    narrow->SetText(u"ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(narrow->FitText(true, 0.6f, -1.0f), 0.6f);
    EXPECT_FLOAT_EQ(narrow->GetTextBlock().GetFontScale(), 0.6f);

    auto wide = MakeWidget(0.5f);
    wide->SetText(u"ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(wide->FitText(true, 0.25f, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(wide->GetTextBlock().GetFontScale(), 1.0f);

    auto empty = MakeWidget(0.05f);
    EXPECT_FLOAT_EQ(empty->FitText(true, 0.25f, -1.0f), 1.0f);
}

// Two words in a box tall enough for two lines: fitted freely they wrap and keep their size;
// kept to one line they shrink to the width.
TEST_F(WidgetFitText, ALabelKeptToOneLineShrinksWhereItWouldWrap) {
    const struct {
        bool oneLine;
        float scale;
    } cases[] = {{false, 1.0f}, {true, 0.06f / (0.11f + 0.005f)}};
    for (const auto& c : cases) {
        auto widget = MakeWidget(0.06f);
        widget->SetFitTextLine(c.oneLine);
        widget->SetFitText(true);
        widget->SetText(u"ABCDE FGHIJ");  // 0.11 wide at scale 1, each word 0.05
        EXPECT_NEAR(widget->GetTextBlock().GetFontScale(), c.scale, 0.03f) << "one line: " << c.oneLine;
    }
}

}  // namespace
