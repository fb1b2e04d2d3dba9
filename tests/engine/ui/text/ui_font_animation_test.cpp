// The text engine's glyph animations played by a widget's text: FontAnimOver and
// FontAnimOff through the real text block, drawn with DejaVu Sans on an offscreen OpenGL
// window and read back.

#include "engine/ui/text/ui_font_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/text/anim/font_anim_kinds.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace ui_font_animation_test {

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 64;
constexpr const char* kFont = "animated";

class UIFontAnimationTest : public fonttest::GlFontTest {
protected:
    UIFontAnimationTest()
        : GlFontTest({.title = "text animations", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu", .fontGlue = true}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        if (HasFatalFailure()) return;
        ui::WidgetHost::SetCurrent(&m_host);
        ASSERT_NE(fonts::FontManager::Instance().AddFont(kFont, "DejaVuSans", 0, 24, false, 500, 0, 0), nullptr);
        ui::SetUITextAnimationFactory(ui::MakeFontAnimationFactory());
        m_state = script::ScriptHelper::CreateState(false);
    }
    void TearDown() override {
        m_widget.reset();
        if (m_state) script::ScriptHelper::CloseState(m_state);
        ui::SetUITextAnimationFactory({});
        fonts::FontManager::Instance().RemoveFont(kFont);
        ui::WidgetHost::SetCurrent(nullptr);
        GlFontTest::TearDown();
    }

    void LoadWidget(const std::string& table) {
        ASSERT_TRUE(script::ScriptHelper::DoString(m_state, "Panel = " + table));
        m_widget = std::make_unique<ui::UIWidget>(nullptr, "");
        ASSERT_TRUE(m_widget->Load(script::ScriptHelper::GetGlobalTable(m_state, "Panel")));
    }

    // Draws a frame and answers the highest row with ink, -1 for none.
    int32_t DrawAndFindTop() {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        m_widget->Render(false);
        m_graphics->EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                if ((pixels[y * kWidth + x] & 0xFF) > 96) return static_cast<int32_t>(y);
        return -1;
    }

    // Frames of a millisecond: a tick of the widget and a draw.
    void Play(float seconds) {
        for (float t = 0.0f; t + 0.0005f < seconds; t += 0.001f) m_widget->Tick(0.001f);
    }

    ui::UIText& Text() { return m_widget->GetTextBlock(); }

    widgettest::RecordingHost m_host;
    lua_State* m_state = nullptr;
    std::unique_ptr<ui::UIWidget> m_widget;
};

TEST_F(UIFontAnimationTest, FontAnimOverBouncesTheTextAndFontAnimOffReplacesIt) {
    LoadWidget(
        "{ Name = \"button\", Pos = { 0, 0 }, Size = { 1, 1 }, Font = \"animated\", Text = \"HELLO\","
        " Localize = false, FontAnimOver = \"Bounce[time[1], height[10]]\", FontAnimOff = \"drop[time[0.2]]\" }");
    const int32_t restingTop = DrawAndFindTop();
    ASSERT_GT(restingTop, 12);

    // The whole parameter string reaches the animation, brackets and all.
    m_widget->FireEvent(ui::kEventMouseOver);
    ASSERT_EQ(Text().GetFontAnimationCount(), 1u);
    auto* played = dynamic_cast<ui::UIFontAnimation*>(Text().FindFontAnimation("bounce[time[1], height[10]]"));
    ASSERT_NE(played, nullptr);
    auto& bounce = dynamic_cast<fonts::FontAnimBounce&>(played->GetAnimation());
    EXPECT_EQ(bounce.GetKeyword(), "Bounce");
    EXPECT_FLOAT_EQ(bounce.GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(bounce.GetHeight(), 10.0f);

    // The first draw makes the glyph records; half a second later the first glyph is at the
    // top of its jump.
    EXPECT_EQ(DrawAndFindTop(), restingTop);
    Play(0.502f);
    EXPECT_NEAR(DrawAndFindTop(), restingTop - 10, 1);
    EXPECT_EQ(bounce.GetGlyphCount(), 5u);
    EXPECT_TRUE(Text().HasPendingFontAnimation());

    // Leaving starts the drop in its place; it plays once and is dropped when it ends, and
    // the text stands where it was.
    m_widget->FireEvent(ui::kEventMouseOff);
    ASSERT_EQ(Text().GetFontAnimationCount(), 1u);
    ASSERT_NE(Text().FindFontAnimation("drop[time[0.2]]"), nullptr);
    DrawAndFindTop();
    Play(0.1f);
    EXPECT_LT(DrawAndFindTop(), restingTop);  // the first glyph still falls from the top edge
    Play(2.0f);
    EXPECT_EQ(Text().GetFontAnimationCount(), 0u);
    EXPECT_FALSE(Text().HasPendingFontAnimation());
    EXPECT_EQ(DrawAndFindTop(), restingTop);
}

TEST_F(UIFontAnimationTest, AnUnknownKindPlaysNothing) {
    LoadWidget(
        "{ Name = \"button\", Pos = { 0, 0 }, Size = { 1, 1 }, Font = \"animated\", Text = \"HELLO\","
        " Localize = false, FontAnimOver = \"wobble[time[1]]\" }");
    const int32_t restingTop = DrawAndFindTop();
    m_widget->FireEvent(ui::kEventMouseOver);
    EXPECT_EQ(Text().GetFontAnimationCount(), 0u);
    Play(0.2f);
    EXPECT_EQ(DrawAndFindTop(), restingTop);
}

}  // namespace ui_font_animation_test
