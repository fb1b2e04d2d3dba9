// Glyph animations drawn for real: DejaVu Sans through the FreeType font on an offscreen
// OpenGL window. A probe between the font and the animation keeps each glyph's quad as the
// layout wrote it and as the animation left it.

#include "engine/text/anim/font_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/anim/font_anim_kinds.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace font_animation_test {

// Checks glyph animations on two levels: the factory and parameter tests create animations and
// read their settings, and the fixture tests render text and compare quads. The usual path there
// is Start, a first Draw that gives the animation its glyphs, RunUntil to a chosen moment, then
// another Draw whose probe holds each glyph's box before and after the animation. Start sets the
// shared m_text and zeroes m_clock, which Draw and RunUntil then rely on, so one animation is
// followed at a time. Expected positions are worked out from the duration and the stagger between
// glyphs, not from stored images.
constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 64;
// The tick is short against a 0.33 s jump: a default bounce moves at most about 8 x pi / 0.33 x
// 0.001 = 0.08 pixels per tick, so a tolerance of 0.2 forgives a timer being a tick or two late.
constexpr float kStep = 0.001f;  // seconds per tick
constexpr float kPi = 3.14159f;

// Bounds of one glyph quad with y growing downwards, so a raised glyph has a smaller minY and its
// lift is laid.minY - drawn.minY.
struct Box {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    uint32_t colour = 0;

    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
    float CentreX() const { return (minX + maxX) * 0.5f; }
    float CentreY() const { return (minY + maxY) * 0.5f; }
};

Box BoxOf(const graphics::Vertex2D* quad) {
    // The bounds start from the first vertex rather than from zero; otherwise a quad lying wholly
    // right of and below the origin would keep minX and minY at 0.
    Box box{quad[0].x, quad[0].y, quad[0].x, quad[0].y, quad[0].colour};
    for (int32_t i = 1; i < 6; ++i) {
        box.minX = std::min(box.minX, quad[i].x);
        box.maxX = std::max(box.maxX, quad[i].x);
        box.minY = std::min(box.minY, quad[i].y);
        box.maxY = std::max(box.maxY, quad[i].y);
        // The marker differs from 0, so a quad with only some of its vertices hidden cannot pass a
        // check for a hidden glyph.
        if (quad[i].colour != box.colour) box.colour = 0xDEADBEEF;  // mixed colours
    }
    return box;
}

// Stands between the font and the animation for one draw.
class QuadProbe : public fonts::FontGlyphAnimator {
public:
    explicit QuadProbe(fonts::FontAnimation& animation) : m_animation(animation) {}

    void AnimateGlyph(fonts::Font* font, fonts::FontGlyph* glyph, const fonts::Font::Line* lines, int32_t lineIndex, int32_t glyphIndex,
                      graphics::Vertex2D* vertices, uint32_t& vertexCount) override {
        // The count already includes this glyph's two triangles when the call arrives, so its quad
        // is the last six vertices. It has to be measured before the next line, because the
        // animation edits the same vertices in place.
        laid[glyphIndex] = BoxOf(vertices + vertexCount - 6);
        m_animation.AnimateGlyph(font, glyph, lines, lineIndex, glyphIndex, vertices, vertexCount);
        drawn[glyphIndex] = BoxOf(vertices + vertexCount - 6);
    }

    // Both maps are keyed by glyph index alone, so a second glyph with the same index in one draw
    // would overwrite the first.
    std::map<int32_t, Box> laid;   // as the layout wrote them
    std::map<int32_t, Box> drawn;  // after the animation

private:
    // Held by reference, so the animation must outlive the probe's use as the font's animator.
    fonts::FontAnimation& m_animation;
};

// Plain average of red, green and blue with alpha ignored: opaque white gives 255 and the opaque
// black of the cleared window gives 0.
uint32_t Brightness(uint32_t argb) { return ((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF)) / 3; }

class FontAnimationTest : public fonttest::GlFontTest {
protected:
    FontAnimationTest()
        : GlFontTest({.title = "glyph animations", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu"}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        // A fatal assertion only returns from the function it stands in, so a failure in the base
        // SetUp has to be checked here before a font is made without a working window.
        if (HasFatalFailure()) return;
        m_font = std::make_unique<fonts::DX9FreetypeFont>("anim");
        m_font->Init("DejaVuSans", 0, 24, false, 500);
        m_font->Configure("DejaVuSans", 0, 24, 500, 0, false);
        ASSERT_TRUE(m_font->HasFace());
    }

    // Made by the factory, given the text and started, as the owner does.
    std::unique_ptr<fonts::FontAnimation> Start(const std::string& keyword, const std::string& parameters,
                                         const std::u16string& text) {
        std::unique_ptr<fonts::FontAnimation> animation = fonts::FontAnimationFactory::Instance().Create(keyword, parameters);
        EXPECT_NE(animation, nullptr) << keyword;
        if (!animation) return nullptr;
        // Keyword and text are set before Init. The same text is kept in m_text because Draw
        // renders it and RunUntil hands it over again on each tick.
        animation->SetKeyword(keyword);
        animation->SetText(text);
        animation->Init();
        m_text = text;
        m_clock = 0.0f;
        return animation;
    }

    // One frame with the animation attached to the font; the text starts 20 px from the
    // left and 30 px from the top.
    QuadProbe Draw(fonts::FontAnimation& animation) {
        QuadProbe probe(animation);
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        // The font calls the probe instead of the animation, and the probe passes each glyph on.
        m_font->SetAnimation(&probe);
        // The position is given as a fraction of the window, hence the division: 20 pixels of 256
        // is 0.078 across and 30 of 64 is 0.469 down.
        m_font->DrawW(m_text, math::Vec2(20.0f / kWidth, 30.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        // Detached before returning, since the font would otherwise keep a pointer to a local
        // object.
        m_font->SetAnimation(nullptr);
        m_graphics->EndScene();
        return probe;
    }

    // Ticks in steps of kStep until the animation has run `seconds` since it started.
    void RunUntil(fonts::FontAnimation& animation, float seconds) {
        // The half step absorbs rounding in the summed clock. For 0.166 the loop still runs at
        // 0.165 (0.1655 < 0.166) and stops at 0.166, giving 166 ticks. A time already passed adds
        // no ticks, so callers must ask for rising times.
        while (m_clock + kStep * 0.5f < seconds) {
            // Setting the text again before each tick must not disturb the run; an unchanged text
            // keeps the glyphs and their timers.
            animation.SetText(m_text);
            animation.Tick(kStep);
            m_clock += kStep;
        }
    }

    // Counts the pixels of the last frame drawn, so it must follow the Draw it is meant to check.
    // Brightness of 64 or less, such as faint antialiased edges, does not count.
    int32_t InkPixels() {
        int32_t ink = 0;
        for (uint32_t pixel : ReadBack()) ink += Brightness(pixel) > 64 ? 1 : 0;
        return ink;
    }

    std::unique_ptr<fonts::DX9FreetypeFont> m_font;
    std::u16string m_text;
    float m_clock = 0.0f;
};

TEST(FontAnimationKinds, MakesTheFiveKindsByKeywordInAnyCaseAndNothingForAnUnknownOne) {
    fonts::FontAnimationFactory& factory = fonts::FontAnimationFactory::Instance();
    EXPECT_EQ(factory.Count(), 5u);
    // The cast to the concrete type proves which class the factory made; a null result from Create
    // would fail the same check.
    EXPECT_NE(dynamic_cast<fonts::FontAnimBounce*>(factory.Create("BOUNCE", "").get()), nullptr);
    EXPECT_NE(dynamic_cast<fonts::FontAnimDrop*>(factory.Create("Drop", "").get()), nullptr);
    EXPECT_NE(dynamic_cast<fonts::FontAnimScale*>(factory.Create("scale", "").get()), nullptr);
    std::unique_ptr<fonts::FontAnimation> flipH = factory.Create("Flip_H", "");
    std::unique_ptr<fonts::FontAnimation> flipV = factory.Create("flip_v", "");
    ASSERT_NE(dynamic_cast<fonts::FontAnimFlip*>(flipH.get()), nullptr);
    ASSERT_NE(dynamic_cast<fonts::FontAnimFlip*>(flipV.get()), nullptr);
    EXPECT_TRUE(static_cast<fonts::FontAnimFlip&>(*flipH).IsHorizontal());
    EXPECT_FALSE(static_cast<fonts::FontAnimFlip&>(*flipV).IsHorizontal());
    EXPECT_EQ(factory.Create("wobble", "time[1]"), nullptr);
    EXPECT_EQ(factory.Create("", ""), nullptr);

    // Registering again keeps the kinds there are.
    fonts::FontAnimation::RegisterTypes(factory);
    EXPECT_EQ(factory.Count(), 5u);
    EXPECT_EQ(factory.Create("bounce", "time[0.5]")->GetParameters(), "time[0.5]");
}

TEST(FontAnimationParameters, ReadWithTheKindsDefaults) {
    // The expected values are the settings after Init. The rows also show that the repeat default
    // depends on the kind: with no parameters a bounce repeats and a drop does not.
    struct Case {
        const char* keyword;
        const char* parameters;
        float time;
        float delay;
        bool repeat;
        bool reversed;
        float startDelay;  // remaining after Init, below 0 when there is none
        float repeatDelay;
    };
    const Case cases[] = {
        {"bounce", "", 0.33f, 0.4f, true, false, -1.0f, 1.0f},
        {"bounce", "time[0.5], delay[0.2], norepeat, reverse", 0.5f, 0.2f, false, false, -1.0f, 1.0f},
        {"scale", "norepeat, repeatdelay[2]", 0.33f, 0.4f, false, false, -1.0f, 2.0f},
        {"drop", "", 0.33f, 0.4f, false, false, -1.0f, 1.0f},
        {"drop", "repeat, reverse", 0.33f, 0.4f, true, true, -1.0f, 1.0f},
        {"flip_v", "norepeat", 0.33f, 0.4f, false, false, -1.0f, 1.0f},
        {"flip_h", "REPEAT", 0.33f, 0.4f, true, false, -1.0f, 1.0f},
        // A number without a point is a number; numbers in another form count as absent.
        {"drop", "time[1]", 1.0f, 0.4f, false, false, -1.0f, 1.0f},
        {"drop", "time['1'], delay[(1; 2)]", 0.33f, 0.4f, false, false, -1.0f, 1.0f},
        // Only a start delay above 0 counts.
        {"bounce", "startdelay[0]", 0.33f, 0.4f, true, false, -1.0f, 1.0f},
        {"bounce", "startdelay[-2]", 0.33f, 0.4f, true, false, -1.0f, 1.0f},
        {"bounce", "startdelay[0.5]", 0.33f, 0.4f, true, false, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + "[" + c.parameters + "]");
        std::unique_ptr<fonts::FontAnimation> made = fonts::FontAnimationFactory::Instance().Create(c.keyword, c.parameters);
        auto* animation = dynamic_cast<fonts::FontAnimGlyphBase*>(made.get());
        ASSERT_NE(animation, nullptr);
        animation->Init();
        EXPECT_FLOAT_EQ(animation->GetTime(), c.time);
        EXPECT_FLOAT_EQ(animation->GetDelay(), c.delay);
        EXPECT_EQ(animation->IsRepeating(), c.repeat);
        EXPECT_EQ(animation->IsReversed(), c.reversed);
        EXPECT_FLOAT_EQ(animation->GetStartDelay().m_remaining, c.startDelay);
        EXPECT_FLOAT_EQ(animation->GetRepeatPause().m_duration, c.repeatDelay);
        // A remaining time below 0 marks a timer that is not running, so the pause has its
        // duration but has not begun.
        EXPECT_LT(animation->GetRepeatPause().m_remaining, 0.0f);
        EXPECT_FALSE(animation->IsActive());
    }

    auto bounce = fonts::FontAnimationFactory::Instance().Create("bounce", "height[12]");
    bounce->Init();
    EXPECT_FLOAT_EQ(static_cast<fonts::FontAnimBounce&>(*bounce).GetHeight(), 12.0f);
    auto scale = fonts::FontAnimationFactory::Instance().Create("scale", "");
    scale->Init();
    EXPECT_FLOAT_EQ(static_cast<fonts::FontAnimScale&>(*scale).GetScale(), 1.2f);
}

// The lift of glyph k of a default bounce at t seconds: glyph k starts 0.4 x 0.33 x k
// seconds in and jumps 8 pixels for 0.33 s.
float BounceLift(float t, int32_t k) {
    // The clamp gives no lift before the glyph's turn and practically none after it lands, so this
    // models the first round only. Glyph 1 at 0.165 s: (0.165 - 0.132) / 0.33 = 0.1, and sin(0.1
    // pi) x 8 is about 2.5 pixels.
    const float p = std::clamp((t - 0.132f * static_cast<float>(k)) / 0.33f, 0.0f, 1.0f);
    return std::sin(p * kPi) * 8.0f;
}

TEST_F(FontAnimationTest, BounceStaggersTheGlyphsThenRestsASecondAndGoesAgain) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("bounce", "", u"HELLO");
    QuadProbe first = Draw(*animation);
    ASSERT_EQ(first.laid.size(), 5u);
    auto& bounce = static_cast<fonts::FontAnimGlyphBase&>(*animation);
    EXPECT_EQ(bounce.GetGlyphCount(), 5u);

    // One tick passes between a glyph's wait ending and its jump starting.
    for (float t : {0.05f, 0.166f, 0.3f, 0.4f, 0.6f, 0.694f, 0.8f}) {
        RunUntil(*animation, t);
        QuadProbe probe = Draw(*animation);
        for (int32_t k = 0; k < 5; ++k) {
            const float lift = probe.laid[k].minY - probe.drawn[k].minY;
            EXPECT_NEAR(lift, BounceLift(t - kStep, k), 0.2f) << "glyph " << k << " at " << t;
            EXPECT_FLOAT_EQ(probe.drawn[k].Height(), probe.laid[k].Height());
            EXPECT_FLOAT_EQ(probe.drawn[k].minX, probe.laid[k].minX);
        }
    }

    // The fifth glyph lands at 0.858 s; all rest for a second.
    RunUntil(*animation, 0.87f);
    EXPECT_GE(bounce.GetRepeatPause().m_remaining, 0.0f);
    // Still inside the pause, which lasts until about 0.858 + 1 = 1.858 s.
    RunUntil(*animation, 1.8f);
    QuadProbe resting = Draw(*animation);
    for (int32_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(resting.drawn[k].minY, resting.laid[k].minY) << k;
    EXPECT_GE(bounce.GetRepeatPause().m_remaining, 0.0f);

    // Then the first glyph jumps again and peaks 0.165 s later.
    RunUntil(*animation, 2.03f);
    QuadProbe again = Draw(*animation);
    EXPECT_NEAR(again.laid[0].minY - again.drawn[0].minY, 8.0f, 0.1f);
    EXPECT_FALSE(animation->IsFinished());
}

TEST_F(FontAnimationTest, StartDelayHoldsEverythingOnlyWhenAboveZero) {
    struct Case {
        const char* parameters;
        float peak;  // seconds until the first glyph is at its highest
    };
    // Each peak is the start delay plus half a jump of 0.165 s, with a tick for each timer that
    // hands over: one without a delay, two with it (0.5 + 0.165 + 0.002).
    for (const Case& c : {Case{"startdelay[0]", 0.166f}, Case{"startdelay[0.5]", 0.667f}}) {
        SCOPED_TRACE(c.parameters);
        std::unique_ptr<fonts::FontAnimation> animation = Start("bounce", c.parameters, u"HI");
        // The result is not needed; this draw is what makes the glyphs known to the animation.
        Draw(*animation);
        RunUntil(*animation, c.peak - 0.165f);
        QuadProbe before = Draw(*animation);
        EXPECT_NEAR(before.drawn[0].minY, before.laid[0].minY, 0.2f);
        RunUntil(*animation, c.peak);
        QuadProbe peak = Draw(*animation);
        EXPECT_NEAR(peak.laid[0].minY - peak.drawn[0].minY, 8.0f, 0.1f);
    }
}

TEST_F(FontAnimationTest, InvertedDropFallsFromTheLastGlyphWithTheWaitingOnesHidden) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("drop", "invert", u"ABCDE");
    int32_t finishedCalls = 0;
    // The lambda captures nothing and reaches the counter through the user pointer, so a repeated
    // call would show up as a count above 1.
    animation->SetFinishedCallback([](fonts::FontAnimation&, void* user) { ++*static_cast<int32_t*>(user); },
                                   &finishedCalls);

    // Before the first tick every glyph waits unseen; after it the last glyph starts on the
    // top edge.
    QuadProbe start = Draw(*animation);
    ASSERT_EQ(start.drawn.size(), 5u);
    EXPECT_EQ(InkPixels(), 0);
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(start.drawn[k].colour, 0u) << k;
    RunUntil(*animation, kStep);
    QuadProbe first = Draw(*animation);
    EXPECT_EQ(InkPixels(), 0);
    EXPECT_FLOAT_EQ(first.drawn[4].maxY, 0.0f);
    EXPECT_EQ(first.drawn[4].colour, first.laid[4].colour);
    EXPECT_EQ(first.drawn[3].colour, 0u);

    // Half way through its fall the last glyph is at half its height on the screen; the
    // fourth has just started, the third still waits.
    RunUntil(*animation, 0.166f);
    QuadProbe half = Draw(*animation);
    // Heights are measured from the top of the window. At 0.165 s of falling the last glyph has
    // done 0.165 / 0.33 = 0.5 of its way, and the fourth, 0.132 s behind, (0.165 - 0.132) / 0.33 =
    // 0.1. The third waits until 0.264 s.
    EXPECT_NEAR(half.drawn[4].minY, half.laid[4].minY * 0.5f, 0.5f);
    EXPECT_NEAR(half.drawn[3].minY, half.laid[3].minY * 0.1f, 0.5f);
    EXPECT_NE(half.drawn[3].colour, 0u);
    EXPECT_EQ(half.drawn[2].colour, 0u);

    // Finished once the first glyph of the text lands at 0.858 s; the callback comes once.
    RunUntil(*animation, 0.85f);
    EXPECT_FALSE(animation->IsFinished());
    RunUntil(*animation, 0.87f);
    EXPECT_TRUE(animation->IsFinished());
    // Runs far past the end so that a callback repeated on later ticks would be counted.
    RunUntil(*animation, 2.0f);
    EXPECT_EQ(finishedCalls, 1);
    QuadProbe end = Draw(*animation);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(end.drawn[k].minY, end.laid[k].minY) << k;
        EXPECT_EQ(end.drawn[k].colour, end.laid[k].colour) << k;
    }
    EXPECT_GT(InkPixels(), 50);
}

TEST_F(FontAnimationTest, ReversedDropShowsTheWaitingGlyphsInPlace) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("drop", "reverse", u"AB");
    QuadProbe start = Draw(*animation);
    EXPECT_EQ(start.drawn[1].colour, start.laid[1].colour);
    // The second glyph's wait lasts 0.132 s, so at 0.1 s only the first one moves.
    RunUntil(*animation, 0.1f);
    QuadProbe later = Draw(*animation);
    EXPECT_FLOAT_EQ(later.drawn[1].minY, later.laid[1].minY);  // still waiting, untouched
    EXPECT_LT(later.drawn[0].maxY, later.laid[0].maxY);        // rising to the top edge
}

TEST_F(FontAnimationTest, AnUndrawnAnimationNeverFinishes) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("drop", "", u"AB");
    // Two drawn glyphs would be done after 0.132 + 0.33 = 0.462 s. Without a draw the animation
    // has no glyphs to finish, however long it ticks.
    RunUntil(*animation, 5.0f);
    EXPECT_FALSE(animation->IsFinished());
}

TEST_F(FontAnimationTest, ScaleOnceGrowsEachGlyphAboutItsCentreToTheScale) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("scale", "norepeat", u"HEY");
    Draw(*animation);
    RunUntil(*animation, 0.166f);
    QuadProbe half = Draw(*animation);
    // Growth runs from nothing to 1.2 times the size: half way is 0.5 x 1.2 = 0.6, and the second
    // glyph at a tenth of its time is 0.1 x 1.2 = 0.12. The third waits until 0.264 s.
    EXPECT_NEAR(half.drawn[0].Width(), half.laid[0].Width() * 0.6f, 0.1f);
    EXPECT_NEAR(half.drawn[0].CentreX(), half.laid[0].CentreX(), 0.01f);
    EXPECT_NEAR(half.drawn[1].Width(), half.laid[1].Width() * 0.12f, 0.1f);
    // A glyph still waiting is drawn as the layout wrote it.
    EXPECT_FLOAT_EQ(half.drawn[2].Width(), half.laid[2].Width());

    RunUntil(*animation, 1.0f);
    EXPECT_TRUE(animation->IsFinished());
    QuadProbe end = Draw(*animation);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(end.drawn[k].Width(), end.laid[k].Width() * 1.2f, 0.01f) << k;
        EXPECT_NEAR(end.drawn[k].Height(), end.laid[k].Height() * 1.2f, 0.01f) << k;
        EXPECT_NEAR(end.drawn[k].CentreX(), end.laid[k].CentreX(), 0.01f) << k;
        EXPECT_NEAR(end.drawn[k].CentreY(), end.laid[k].CentreY(), 0.01f) << k;
    }
}

TEST_F(FontAnimationTest, FlipsOpenFromTheCentreLineOrTheBottomEdge) {
    for (const char* keyword : {"flip_h", "flip_v"}) {
        SCOPED_TRACE(keyword);
        const bool horizontal = std::string(keyword) == "flip_h";
        // A single glyph has no stagger, so with a time of one second 0.501 s is half way,
        // allowing one tick for the start.
        std::unique_ptr<fonts::FontAnimation> animation = Start(keyword, "time[1]", u"W");
        Draw(*animation);
        RunUntil(*animation, 0.501f);
        QuadProbe half = Draw(*animation);
        const Box& laid = half.laid[0];
        const Box& drawn = half.drawn[0];
        // The horizontal flip changes only the width, about the centre; the vertical one changes
        // only the height, with the bottom edge fixed.
        if (horizontal) {
            EXPECT_NEAR(drawn.Width(), laid.Width() * 0.5f, 0.05f);
            EXPECT_NEAR(drawn.CentreX(), laid.CentreX(), 0.01f);
            EXPECT_FLOAT_EQ(drawn.minY, laid.minY);
            EXPECT_FLOAT_EQ(drawn.maxY, laid.maxY);
        } else {
            EXPECT_NEAR(drawn.Height(), laid.Height() * 0.5f, 0.05f);
            EXPECT_FLOAT_EQ(drawn.maxY, laid.maxY);
            EXPECT_FLOAT_EQ(drawn.minX, laid.minX);
            EXPECT_FLOAT_EQ(drawn.maxX, laid.maxX);
        }
        RunUntil(*animation, 1.1f);
        EXPECT_TRUE(animation->IsFinished());
    }
}

TEST_F(FontAnimationTest, TheSameTextInAnotherCaseKeepsTheGlyphsAndAnotherTextStartsOver) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("bounce", "", u"HELLO");
    auto& bounce = static_cast<fonts::FontAnimGlyphBase&>(*animation);
    Draw(*animation);
    RunUntil(*animation, 0.2f);
    const float elapsed = bounce.FindGlyph(0)->run.GetElapsed();
    EXPECT_GT(elapsed, 0.0f);

    // Called directly because RunUntil would set m_text again. The elapsed time was copied out
    // first, and the glyph is looked up afresh, since a change of text discards the records.
    animation->SetText(u"hello");
    ASSERT_EQ(bounce.GetGlyphCount(), 5u);
    EXPECT_FLOAT_EQ(bounce.FindGlyph(0)->run.GetElapsed(), elapsed);

    animation->SetText(u"HELP!");
    EXPECT_EQ(bounce.GetGlyphCount(), 0u);
    EXPECT_EQ(bounce.FindGlyph(0), nullptr);
}

TEST_F(FontAnimationTest, ResetRestartsEveryGlyphAfterAPause) {
    std::unique_ptr<fonts::FontAnimation> animation = Start("bounce", "repeatdelay[0.5]", u"HI");
    auto& bounce = static_cast<fonts::FontAnimGlyphBase&>(*animation);
    Draw(*animation);
    RunUntil(*animation, 0.2f);
    animation->Reset();
    // Ticked directly to see the state one tick after the reset: the pause is still its full 0.5
    // s, and both glyphs have their whole times back, the second waiting 0.4 x 0.33 = 0.132 s.
    animation->Tick(kStep);
    EXPECT_FLOAT_EQ(bounce.GetRepeatPause().m_remaining, 0.5f);
    EXPECT_FLOAT_EQ(bounce.FindGlyph(0)->run.m_remaining, 0.33f);
    EXPECT_FLOAT_EQ(bounce.FindGlyph(1)->wait.m_remaining, 0.132f);
}

}  // namespace font_animation_test
