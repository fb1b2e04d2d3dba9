// Progress bars: every type drawn at chosen values on the recording renderer, the speed
// toward a target, clamping, the keys of the panel file and cloning.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/ui/controls/ui_progress.h"
#include "tests/engine/ui/controls/control_test_support.h"

namespace {

using controltest::Box;
using controltest::BoxOf;
using ui::UIProgress;

// Bar at pixels 100..500 x 50..150 of the 1000 x 500 screen.
constexpr const char* kBar =
    "{ Name = \"bar\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.2 }, ProgressFull = \"pics/full.png\","
    " ProgressEmpty = \"pics/empty.png\", DisabledImg = \"pics/off.png\"";

// The pictures are registered in SetUp, before a test loads a bar, because the panel keys name
// them by path and the tests later find the draws by those same paths.
class ProgressTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Gfx().AddPicture("pics/full.png", 64, 16);
        Gfx().AddPicture("pics/empty.png", 64, 16);
        Gfx().AddPicture("pics/off.png", 64, 16);
    }
    // kBar ends without a comma or closing brace, so extraKeys must be empty or start with a
    // comma. The caller owns the returned bar.
    std::unique_ptr<UIProgress> Bar(const std::string& extraKeys) {
        auto bar = Load<UIProgress>(std::string(kBar) + extraKeys + " }");
        // Whatever was recorded up to here is dropped, so the draws a test counts come from its
        // own Render calls.
        Gfx().ClearRecord();
        return bar;
    }
};

struct FillCase {
    // Appended to kBar as it stands, hence the leading comma in each case.
    const char* keys;
    float value;
    // When false, fill and alpha are not read, so such a case can leave them empty.
    bool fillDrawn;
    Box fill;         // pixels
    // The expected values are cut down, not rounded: 0.5 x 255 = 127.5 is expected as 127. With
    // FlipFade the alpha comes from 1 - value, so 0.2 gives 0.8 x 255 = 204.
    uint32_t alpha;   // of the fill's vertices
};

TEST_F(ProgressTest, EachTypeDrawsItsFillAtTheValue) {
    // Each fill box is left, top, right, bottom on a bar 400 pixels wide and 100 high. A
    // horizontal fill at 0.25 ends at 100 + 0.25 x 400 = 200, and Flipped uses 0.75, which ends at
    // 400. The vertical fill's top is 50 + 0.25 x 100 = 75, or 125 when flipped. The last case has
    // no ProgressType and gets its horizontal fill from HorizProgress alone.
    const FillCase cases[] = {
        {", ProgressType = \"horz\"", 0.25f, true, {100, 50, 200, 150}, 255},
        {", ProgressType = \"HORZ\", Flipped = true", 0.25f, true, {100, 50, 400, 150}, 255},
        {", ProgressType = \"horz\"", 1.0f, true, {100, 50, 500, 150}, 255},
        {", ProgressType = \"horz\"", 0.0f, false, {}, 0},
        // The vertical fill covers from v x height to the bottom.
        {", ProgressType = \"vert\"", 0.25f, true, {100, 75, 500, 150}, 255},
        {", ProgressType = \"vert\", Flipped = true", 0.25f, true, {100, 125, 500, 150}, 255},
        {", ProgressType = \"fade\"", 0.5f, true, {100, 50, 500, 150}, 127},
        {", ProgressType = \"fade\", FlipFade = true", 0.2f, true, {100, 50, 500, 150}, 204},
        {", ProgressType = \"fade_horz\"", 0.5f, true, {100, 50, 300, 150}, 127},
        {", ProgressType = \"fade_vert\"", 0.5f, true, {100, 100, 500, 150}, 127},
        {", HorizProgress = true", 0.5f, true, {100, 50, 300, 150}, 255},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.value));
        auto bar = Bar(c.keys);
        // Passing true sets the shown value at once, so no Tick is needed before drawing.
        bar->SetProgress(c.value, true);
        EXPECT_TRUE(bar->Render(false));
        const auto back = DrawsOf("pics/empty.png");
        // An ASSERT, because the next line indexes the result; it leaves the whole test, so the
        // remaining cases are not run after a failure.
        ASSERT_EQ(back.size(), 1u);
        const Box backBox = BoxOf(*back[0]);
        EXPECT_NEAR(backBox.left, 100.0f, 1.0f);
        EXPECT_NEAR(backBox.right, 500.0f, 1.0f);
        const auto fill = DrawsOf("pics/full.png");
        ASSERT_EQ(fill.size(), c.fillDrawn ? 1u : 0u);
        // At value 0 no fill is drawn, so there is no record to index below.
        if (!c.fillDrawn) continue;
        const Box box = BoxOf(*fill[0]);
        EXPECT_NEAR(box.left, c.fill.left, 1.0f);
        EXPECT_NEAR(box.top, c.fill.top, 1.0f);
        EXPECT_NEAR(box.right, c.fill.right, 1.0f);
        EXPECT_NEAR(box.bottom, c.fill.bottom, 1.0f);
        // The alpha is the top byte of the colour. Only the first vertex is looked at.
        EXPECT_EQ(fill[0]->vertices[0].colour >> 24, c.alpha);
        // The back image goes first, the fill over it.
        EXPECT_LT(back[0], fill[0]);
    }
}

// The fill covers the left quarter of the bar as usual, but its texture runs from u = 1 - 0.25 =
// 0.75 to 1. As the value grows, the picture therefore seems to slide in instead of being
// uncovered in place.
TEST_F(ProgressTest, SlideFillShowsTheImagesFarEndAtTheStart) {
    auto bar = Bar(", ProgressType = \"horz\", SlideFill = true");
    bar->SetProgress(0.25f, true);
    bar->Render(false);
    const auto fill = DrawsOf("pics/full.png");
    ASSERT_EQ(fill.size(), 1u);
    const Box box = BoxOf(*fill[0]);
    EXPECT_NEAR(box.left, 100.0f, 1.0f);
    EXPECT_NEAR(box.right, 200.0f, 1.0f);
    // Both start outside the 0 to 1 range on the far side, so the first vertex replaces them.
    float minU = 2.0f, maxU = -1.0f;
    for (const graphics::Vertex2D& v : fill[0]->vertices) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
    }
    EXPECT_NEAR(minU, 0.75f, 0.02f);  // the right quarter of the picture
    EXPECT_NEAR(maxU, 1.0f, 0.02f);
}

// The type name is given with a capital here and in lower case in the clone test; both must select
// the clock.
TEST_F(ProgressTest, ClockDrawsASectorWithTheFillTextureWrapped) {
    auto bar = Bar(", ProgressType = \"Clock\", Flipped = true");
    bar->SetProgress(0.5f, true);
    bar->Render(false);
    const auto fill = DrawsOf("pics/full.png");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0]->kind, testsupport::RecordingGraphics::DrawKind::kIndexVertex2D);
    EXPECT_EQ(fill[0]->primitive, graphics::kPrimitiveTriangleList);
    // Half a disc clockwise from the top (Flipped does not apply): everything right of the
    // centre at x = 300, top to bottom of the widget.
    const Box box = BoxOf(*fill[0]);
    EXPECT_NEAR(box.left, 300.0f, 0.5f);
    EXPECT_NEAR(box.right, 500.0f, 0.5f);
    EXPECT_NEAR(box.top, 50.0f, 0.5f);
    EXPECT_NEAR(box.bottom, 150.0f, 0.5f);
    // The renderer records its calls as text, so the match depends on the exact spelling of the
    // arguments.
    const auto& calls = Gfx().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextureWrap(0, true, true)"), calls.end());

    // Without this the half disc drawn above would still be found and the check for an empty clock
    // would fail.
    Gfx().ClearRecord();
    bar->SetProgress(0.0f, true);
    bar->Render(false);
    EXPECT_TRUE(DrawsOf("pics/full.png").empty());  // an empty clock is not a full turn
}

// ProgressSpeed is in units of value per second: at 0.5, a tick of half a second moves the bar by
// 0.25.
TEST_F(ProgressTest, SpeedMovesTheShownValueTowardTheTargetBothWays) {
    auto bar = Bar(", ProgressSpeed = 0.5");
    bar->SetProgress(1.0f, false);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
    // Four ticks reach the target; the fifth entry checks that the bar stays there and does not
    // overshoot.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float value : expected) {
        bar->Tick(0.5f);
        EXPECT_FLOAT_EQ(bar->GetProgress(), value);
    }
    // Going down from 1.0, the first second reaches 0.5. A second full step would reach 0.0, so
    // the bar must stop at the target 0.2.
    bar->SetProgress(0.2f, false);
    bar->Tick(1.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.5f);
    bar->Tick(1.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.2f);
    // Passing true jumps to the value even though the bar has a speed.
    bar->SetProgress(0.9f, true);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.9f);
}

// NaN is the awkward input: every ordered comparison with it is false, so a clamp made of plain
// comparisons can let it through. The bar must turn it into 0, in the target as well as in the
// shown value.
TEST_F(ProgressTest, ValuesAreClampedIntoTheUnitRange) {
    auto bar = Bar("");
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f}, {-1.0f, 0.0f}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [input, shown] : cases) {
        bar->SetProgress(input, false);  // no speed: immediate
        EXPECT_FLOAT_EQ(bar->GetProgress(), shown) << input;
        EXPECT_FLOAT_EQ(bar->GetTarget(), shown) << input;
    }
}

TEST_F(ProgressTest, InactiveBarShowsOnlyItsDisabledImage) {
    auto bar = Bar(", Active = 0, Text = \"label\"");
    bar->SetProgress(0.5f, true);
    EXPECT_TRUE(bar->Render(false));
    // Counting all draws shows that the label, the back and the fill are left out too, not merely
    // that the disabled image is present.
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    EXPECT_EQ(DrawsOf("pics/off.png").size(), 1u);
}

TEST_F(ProgressTest, HiddenOrDraggedBarDrawsNothingUnlessForced) {
    auto bar = Bar(", Visible = 0");
    EXPECT_FALSE(bar->Render(false));
    EXPECT_TRUE(Gfx().Draws().empty());
    EXPECT_TRUE(bar->Render(true));
    // The bar is made visible again so that the drag alone can account for the refusal below.
    bar->SetVisible(true);
    m_controls.SetDragWidget(bar.get(), {0.0f, 0.0f});
    EXPECT_FALSE(bar->Render(false));
    // The controls object belongs to the fixture and outlives the local bar, so its drag pointer
    // is cleared before the bar is destroyed.
    m_controls.SetDragWidget(nullptr, {0.0f, 0.0f});
}

TEST_F(ProgressTest, KeysLoadWithTheirDefaultsAndSurviveASave) {
    struct KeyCase {
        const char* keys;
        int32_t type;
    };
    // With neither key the bar is vertical. ProgressType wins over HorizProgress and ignores case,
    // and an unknown name falls back to horizontal.
    const KeyCase cases[] = {{"", UIProgress::kVert},
                             {", HorizProgress = true", UIProgress::kHorz},
                             {", ProgressType = \"fade_VERT\", HorizProgress = true", UIProgress::kFadeVert},
                             {", ProgressType = \"sideways\"", UIProgress::kHorz}};
    for (const KeyCase& c : cases) {
        auto bar = Bar(c.keys);
        EXPECT_EQ(bar->GetType(), c.type) << c.keys;
    }

    auto bar = Bar(", ProgressType = \"fade\", Flipped = true, ProgressSpeed = 2, Progress = 0.75,"
                   " Color = { 1, 0, 0, 1 }");
    // Progress from the file is shown at once, in spite of the speed of 2.
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.75f);
    EXPECT_EQ(bar->GetFillColor(), 0xFFFF0000u);
    EXPECT_EQ(bar->GetBackColor(), 0xFFFF0000u);
    // No Tick follows, so the shown value stays 0.75 while the target is 0.25; the reload below
    // can then tell which of the two was saved.
    bar->SetProgress(0.25f, false);
    const std::string saved = SaveText(*bar);
    EXPECT_NE(saved.find("ProgressType = \"fade\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("FlipFade = 1"), std::string::npos) << saved;  // defaults to Flipped
    EXPECT_NE(saved.find("ProgressFull = \"pics/full.png\""), std::string::npos) << saved;

    // Load takes text starting at the brace, so whatever SaveText puts before it is cut off.
    auto again = Load<UIProgress>(saved.substr(saved.find('{')));
    EXPECT_EQ(again->GetType(), UIProgress::kFade);
    EXPECT_FLOAT_EQ(again->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(again->GetProgress(), 0.25f);  // the target was written
    Gfx().ClearRecord();
    again->SetProgress(1.0f, true);
    again->Render(false);
    const auto fill = DrawsOf("pics/full.png");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0]->vertices[0].colour, 0xFFFF0000u);  // Flipped 1 - 1 = 0, FlipFade 1 - 0 = full
}

TEST_F(ProgressTest, ColourChangeRecoloursFillAndBack) {
    auto bar = Bar("");
    bar->SetColor(0.0f, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(bar->GetFillColor(), bar->GetColor());
    EXPECT_EQ(bar->GetBackColor(), bar->GetColor());
    // The mask removes the alpha, so this line checks just the green of the colour.
    EXPECT_EQ(bar->GetColor() & 0x00FFFFFFu, 0x0000FF00u);
}

TEST_F(ProgressTest, CloneIsAProgressBarWithTheSameState) {
    auto bar = Bar(", ProgressType = \"clock\", ProgressSpeed = 0.5, SlideFill = true");
    // The value is not ticked, so 0.6 exists only as the target, and the clone has to take that
    // over too.
    bar->SetProgress(0.6f, false);
    // Clone returns a plain pointer that the caller must own.
    std::unique_ptr<ui::UIWidget> clone(bar->Clone());
    auto* copy = dynamic_cast<UIProgress*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindProgress);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(copy->GetName().rfind("Clone_", 0), 0u);
    EXPECT_EQ(copy->GetType(), UIProgress::kClock);
    EXPECT_FLOAT_EQ(copy->GetTarget(), 0.6f);
    EXPECT_FLOAT_EQ(copy->GetSpeed(), 0.5f);
    EXPECT_TRUE(copy->HasStateImage(UIProgress::kFillSprite));
}

// Each key of the bar's own through SaveCustom, a reload of the written text and a clone,
// for a fading bar (which alone writes the fade's flip) and a sliding one.
TEST_F(ProgressTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // The values are written as in a panel file, so strings carry their own quotes. FlipFade is
    // the opposite of Flipped on purpose: it defaults to Flipped, so a lost FlipFade key would
    // come back as true.
    const fieldtest::Keys fading = {{"ProgressFull", "\"pics/full.png\""}, {"ProgressEmpty", "\"pics/empty.png\""},
                                    {"ProgressSpeed", "0.5"},                {"Progress", "0.25"},
                                    {"ProgressType", "\"fade_vert\""},       {"Flipped", "true"},
                                    {"SlideFill", "true"},                   {"FlipFade", "false"}};
    const fieldtest::Keys sliding = {{"HorizProgress", "true"}, {"Progress", "0.75"}, {"Flipped", "true"}};
    for (const fieldtest::Keys* keys : {&fading, &sliding}) {
        SCOPED_TRACE(fieldtest::EntryText(*keys));
        fieldtest::ExpectKindFieldsRoundTrip(*keys, HeldLoader<UIProgress>());
    }
}

}  // namespace
