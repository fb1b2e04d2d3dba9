// The HUD's score: star thresholds and tiers, the count-up towards the controller's score
// with its star celebrations, the score bar with its markers and the tip of its fill, and the
// star-reached marquee.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/text/fonts/font.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/objects/wvh_util.h"

namespace {

using hudtest::HudLevelTest;

// Records what the marquee draws.
class RecordingFont : public fonts::Font {
public:
    RecordingFont() : fonts::Font("marquee") {}
    // One entry per DrawCenteredW call. The scale is stored with the call because the marquee
    // changes the font's scale only while it draws; read afterwards, it would show the restored
    // value.
    struct Call {
        std::u16string text;
        math::Vec2 position;
        math::Vec2 box;
        int32_t flags;
        uint32_t colour;
        float scale;
    };
    // Uncentred text is dropped, so a marquee drawn this way would leave `calls` empty and fail
    // the count of draws.
    void DrawW(const std::u16string&, const math::Vec2&, const math::Vec2&, int32_t, uint32_t) override {}
    void DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                       uint32_t colour) override {
        calls.push_back({text, position, box, flags, colour, GetScale()});
    }
    void BindTexture(bool) override {}
    std::vector<Call> calls;
};

class HudScoreTest : public HudLevelTest {
protected:
    // The HUD panel with its score widgets: a bar of the type along x (horizontal) or y, its
    // markers centred at 30 %, 60 % and 90 % of its length, and `markers` marker widgets
    // (a fourth one lies at the bar's end).
    void StartWithBar(bool horizontal, int markers = 3) {
        std::string children = "{ Name = \"SCORE_NUMBER\", Pos = { 0.8, 0.02 }, Size = { 0.1, 0.05 } },\n";
        // The horizontal bar spans x 0.1 to 0.6, the vertical one y 0.2 to 0.7; the marker
        // positions below are worked out from these numbers and have to change with them.
        children += horizontal ? "{ Type = \"progress\", Name = \"progress\", ProgressType = \"horz\", "
                                 "Pos = { 0.1, 0.05 }, Size = { 0.5, 0.04 } },\n"
                               : "{ Type = \"progress\", Name = \"progress\", ProgressType = \"vert\", "
                                 "Flipped = 1, Pos = { 0.02, 0.2 }, Size = { 0.04, 0.5 } },\n";
        for (int i = 1; i <= markers; ++i) {
            // Distance from the bar's start to the marker's nearer edge: the share of the 0.5
            // length less half the 0.02 marker. Marker 1 gives 0.15 - 0.01 = 0.14, so it starts at
            // x 0.24 and its centre lies at 0.25, 30 % along.
            const float along = 0.5f * (i == 4 ? 1.0f : 0.3f * static_cast<float>(i)) - 0.01f;
            const std::string x = horizontal ? std::to_string(0.1f + along) : "0.03";
            // y grows downwards, so a vertical bar is measured up from its bottom at 0.7, and a
            // further 0.02 leads to the marker's top edge. Marker 1 starts at 0.54 and is centred
            // at 0.55, which is 0.15 above the bottom.
            const std::string y = horizontal ? "0.06" : std::to_string(0.7f - along - 0.02f);
            const std::string name = "marker" + std::to_string(i);
            children += "{ Name = \"" + name + "\", Pos = { " + x + ", " + y + " }, Size = { 0.02, 0.02 } },\n";
            children += "{ Name = \"" + name + "_counter\", Pos = { " + x + ", 0.9 }, Size = { 0.05, 0.02 } },\n";
        }
        // The file has to exist before StartLevel, which leaves the HUD without a panel when it
        // finds none.
        WritePanel("gamescreen", "gamescreen", children);
        StartLevel();
        // The flag belongs to the HUD that StartLevel has just made; set any earlier, it would not
        // reach this one.
        Hud().horizontal = horizontal;
    }
    // Goals, a fresh display, then the controller's score.
    void Begin(int32_t one, int32_t two, int32_t three, int32_t score) {
        // The goals go in before the reset, so that the fresh display already works with them.
        m_Level->SetGoals(one, two, three);
        Hud().ResetScore();
        Hud().reached.clear();
        // AddScore adds to the controller's total, so `score` is the whole score only on a
        // controller that has none yet, as after StartWithBar.
        Controller().AddScore(score, false);
    }
    // Count-up steps, one per frame of 0.021 s (each past the 0.02 s step), until the
    // display stops moving; answers the step sizes.
    std::vector<int32_t> CountUpFully() {
        std::vector<int32_t> steps;
        // The first frame without movement ends the loop, so a frame shorter than the step time
        // would stop it too early. The limit of 1000 frames keeps a display that never settles
        // from hanging the test.
        for (int frame = 0; frame < 1000; ++frame) {
            const int32_t before = Hud().GetDisplayedScore();
            Hud().CountUp(0.021f);
            if (Hud().GetDisplayedScore() == before) break;
            steps.push_back(Hud().GetDisplayedScore() - before);
        }
        return steps;
    }
    // Null when the panel has no such widget or it is no progress bar; the tests use the result
    // unchecked, so they call StartWithBar first.
    ui::UIProgress* Bar() { return dynamic_cast<ui::UIProgress*>(Hud().Widget("progress")); }

    // The two celebration effects as sound-only rows, and an effect system without effects.
    void UseStarEffects() {
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = {\n"
                  "  { Name = 'achieve_star', Type = 'SOUND', Sound = 'none' },\n"
                  "  { Name = 'fx_starburst', Type = 'SOUND', Sound = 'none' },\n"
                  "}\n");
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Reset();
    }
    static bool Playing(const char* effect) { return vfx::VFXSystem::Instance().IsPlaying(names::HashedName(effect)); }
    void TearDown() override {
        // The effect system is one instance for the whole process, so celebrations still playing
        // are dropped here, before the base class takes down the level and its panels.
        vfx::VFXSystem::Instance().Clear();
        HudLevelTest::TearDown();
    }
};

TEST_F(HudScoreTest, ThresholdsComeFromTheGoalsWithTheFifthTruncatedAndSetTheMarkerCounters) {
    StartWithBar(true);
    Begin(100, 500, 1000, 0);
    const std::array<int32_t, 5> expected{0, 100, 500, 1000, 1049};
    EXPECT_EQ(Hud().GetStarThresholds(), expected);
    EXPECT_EQ(Hud().GetDisplayedScore(), 0);
    EXPECT_EQ(Hud().Widget("marker3_counter")->GetText(), util::FormatNumberLocalized(1000));
    EXPECT_EQ(Hud().Widget("marker1_counter")->GetText(), util::FormatNumberLocalized(100));

    // Threshold i is the lowest score of tier i, itself included: 1048 is still tier 3 and 1049 is
    // tier 4. Scores below the first goal, negative ones too, are tier 0.
    const struct {
        int32_t score;
        int32_t tier;
    } tiers[] = {{-5, 0}, {0, 0}, {99, 0}, {100, 1}, {499, 1}, {500, 2}, {1048, 3}, {1049, 4}, {5000, 4}};
    for (const auto& t : tiers) EXPECT_EQ(Hud().GetStarTier(t.score), t.tier) << t.score;
}

TEST_F(HudScoreTest, TheBarTakesTheFillPictureOfTheInventoryOrientation) {
    for (const char* name : {"progress_bar_full_gold", "progress_bar_horz_full_gold"})
        Gfx().AddPicture(std::string("ui_img/") + name + ".png", 16, 128);
    WriteFile("sprites.lua",
              "Sprites = { { Name = \"progress_bar_full_gold\", ImageFile = \"ui_img/progress_bar_full_gold.png\", "
              "SpriteC = 1 },"
              " { Name = \"progress_bar_horz_full_gold\", ImageFile = \"ui_img/progress_bar_horz_full_gold.png\", "
              "SpriteC = 1 } }");
    // The set names its image files, so the pictures and the Lua file are put in place first.
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        // Both turns use the same panel name. The former HUD removes its panel as it is destroyed,
        // so the second turn loads the vertical bar from the rewritten file.
        StartWithBar(horizontal);
        Begin(100, 200, 300, 0);
        const ui::UISprite& fill = Bar()->GetSprite(ui::UIProgress::kFillSprite);
        EXPECT_EQ(fill.GetName(), horizontal ? "progress_bar_horz_full_gold" : "progress_bar_full_gold");
        // A name alone could be set without the picture being found; the image shows that the
        // sprite was resolved from the set.
        EXPECT_NE(fill.GetImage(), nullptr);
    }
    ui::SpriteSet::GetInstance().Clear();
}

TEST_F(HudScoreTest, TheDisplayCountsUpByATenthOfTheGapAtLeastOneAndLandsExactly) {
    StartWithBar(true);
    Begin(100, 500, 1000, 1000);
    const std::vector<int32_t> steps = CountUpFully();
    // Stops the test here if there are fewer steps, since the range below reads the first five.
    ASSERT_GE(steps.size(), 5u);
    // Tenths of what is left, rounded down: 1000 gives 100, 900 gives 90, 810 gives 81, 729 gives
    // 72 and 657 gives 65. Once the gap is below 20 each step is 1.
    EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 5), (std::vector<int32_t>{100, 90, 81, 72, 65}));
    for (int32_t step : steps) EXPECT_GE(step, 1);
    EXPECT_EQ(steps.back(), 1);
    EXPECT_EQ(Hud().GetDisplayedScore(), 1000);
    // Each goal passed on the way is celebrated once, in order.
    EXPECT_EQ(Hud().reached, (std::vector<int32_t>{1, 2, 3}));

    // One step per 0.02 s, and the display never counts down.
    Controller().AddScore(100, false);
    Hud().CountUp(0.021f);
    EXPECT_EQ(Hud().GetDisplayedScore(), 1010);
    // 0.01 s is short of a step, but it is kept: with the next 0.011 s it passes 0.02 s, and a
    // tenth of the remaining 90 moves the display by 9 to 1019.
    Hud().CountUp(0.01f);
    EXPECT_EQ(Hud().GetDisplayedScore(), 1010);
    Hud().CountUp(0.011f);
    EXPECT_EQ(Hud().GetDisplayedScore(), 1019);
    // The controller falls to 600, below the 1019 on display; even 0.5 s, many steps long, must
    // not move it.
    Controller().AddScore(-500, false);
    Hud().CountUp(0.5f);
    EXPECT_EQ(Hud().GetDisplayedScore(), 1019);
}

TEST_F(HudScoreTest, AStepOverTwoGoalsCelebratesOnlyTheHigherTier) {
    StartWithBar(true);
    UseStarEffects();
    Begin(100, 200, 300, 2000);
    // The first step is a tenth of 2000, so the display jumps from 0 past goal 100 and lands
    // exactly on goal 200, which already counts as reached.
    Hud().CountUp(0.021f);
    EXPECT_EQ(Hud().GetDisplayedScore(), 200);
    EXPECT_EQ(Hud().reached, std::vector<int32_t>{2});
    // One celebration: the marker's effect and the burst, and the marquee's 2 s.
    EXPECT_TRUE(Playing("achieve_star"));
    EXPECT_TRUE(Playing("fx_starburst"));
    EXPECT_EQ(vfx::VFXSystem::Instance().GetActiveCount(), 2u);
    EXPECT_FLOAT_EQ(Hud().GetMarqueeTimer().m_duration, 2.0f);
}

TEST_F(HudScoreTest, TheTopTierIsCelebratedOnlyWithAFourthMarker) {
    for (int markers : {3, 4}) {
        SCOPED_TRACE(markers);
        StartWithBar(true, markers);
        // Starts each turn with no effects, so the count below holds this turn's celebration
        // alone.
        UseStarEffects();
        Begin(100, 200, 300, 400);
        Hud().SetDisplayedScore(300);  // tier 3 already
        CountUpFully();
        // TestHud records the tier before it calls the base method, so tier 4 is listed with
        // either number of markers; whether anything is celebrated shows only in the timer and the
        // effects.
        EXPECT_EQ(Hud().reached, std::vector<int32_t>{4});
        // The celebration starts the marquee's 2 s; without the marker nothing starts.
        EXPECT_FLOAT_EQ(Hud().GetMarqueeTimer().m_duration, markers == 4 ? 2.0f : 0.0f);
        EXPECT_EQ(vfx::VFXSystem::Instance().GetActiveCount(), markers == 4 ? 2u : 0u);
    }
}

TEST_F(HudScoreTest, TheScoreNumberMarkersAndBarFollowTheDisplayedScore) {
    StartWithBar(true);
    // The controller stays at 0 throughout, so whatever the widgets show can come only from the
    // displayed score.
    Begin(100, 200, 300, 0);
    const struct {
        int32_t displayed;
        bool markers[3];
        float fill;
    } cases[] = {
        {0, {false, false, false}, 0.0f},
        {150, {true, false, false}, 0.45f},
        {200, {true, true, false}, 0.6f},
        {300, {true, true, true}, 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayed);
        Hud().SetDisplayedScore(c.displayed);
        // SetDisplayedScore only stores the number; this call carries it to the text, the markers
        // and the bar.
        Hud().UpdateScore();
        EXPECT_EQ(Hud().Widget("SCORE_NUMBER")->GetText(), util::FormatNumberLocalized(c.displayed));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Hud().Widget("marker" + std::to_string(i + 1))->IsVisible(), c.markers[i]) << i;
        EXPECT_NEAR(Bar()->GetTarget(), c.fill, 1e-5f);
    }
}

TEST_F(HudScoreTest, TheScorePointIsTheTipOfTheFillRightwardsOrUpwards) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        StartWithBar(horizontal);
        Begin(100, 200, 300, 0);
        math::Vec2 previous;
        for (int32_t goal = 1; goal <= 3; ++goal) {
            Hud().SetDisplayedScore(goal * 100);
            Hud().UpdateScore();
            const math::Vec2 point = Hud().GetScorePoint();
            // At a goal the tip sits level with its marker's centre, mid-bar across.
            const ui::UIWidget* marker = Hud().Widget("marker" + std::to_string(goal));
            const ui::UIWidget* bar = Bar();
            if (horizontal) {
                EXPECT_NEAR(point.x, marker->GetCenter().x, 1e-5f);
                EXPECT_NEAR(point.y, bar->GetCenter().y, 1e-5f);
                // `previous` holds no point yet at the first goal.
                if (goal > 1) {
                    EXPECT_GT(point.x, previous.x);
                }
            } else {
                EXPECT_NEAR(point.y, marker->GetCenter().y, 1e-5f);
                EXPECT_NEAR(point.x, bar->GetCenter().x, 1e-5f);
                if (goal > 1) {
                    // Upwards on the screen means a smaller y: 0.55 at the first goal, 0.4 at the
                    // second.
                    EXPECT_LT(point.y, previous.y);
                }
            }
            previous = point;
        }
    }
}

TEST_F(HudScoreTest, TheMarqueeFadesInHoldsFadesOutAndEnds) {
    // The alpha rises over the first fifth of the time and falls over the last: at 0.1 it is 0.1 /
    // 0.2 = 0.5, and at 0.9 again 0.5.
    const struct {
        float progress;
        float alpha;
    } alphas[] = {{0.0f, 0.0f}, {0.1f, 0.5f}, {0.2f, 1.0f}, {0.5f, 1.0f}, {0.8f, 1.0f}, {0.9f, 0.5f}, {1.0f, 0.0f}};
    for (const auto& a : alphas) EXPECT_NEAR(wvh::WVHGameUI::GetMarqueeAlpha(a.progress), a.alpha, 1e-5f) << a.progress;

    StartLevel();
    // The HUD is handed a pointer to this local font, so the font has to live until the last
    // DrawMarquee below.
    RecordingFont font;
    // A scale other than 1 tells multiplying the font's own scale apart from replacing it.
    font.SetScale(1.5f);
    Hud().StartMarquee(u"Star!", &font);
    // Drawn at 0 s, 0.4 s, 1.0 s and 1.6 s of its 2 s; gone once they are up.
    const float steps[] = {0.0f, 0.4f, 0.6f, 0.6f, 0.41f};
    for (float step : steps) {
        Hud().TickMarqueeBy(step);
        Hud().DrawMarquee();
    }
    // Five frames but four draws: the last tick brings the total to 2.01 s, past the end. The
    // check also keeps the loop within the four expected alphas.
    ASSERT_EQ(font.calls.size(), 4u);
    const int expectedAlpha[] = {0, 255, 255, 255};
    for (size_t i = 0; i < font.calls.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordingFont::Call& call = font.calls[i];
        EXPECT_NEAR(static_cast<int>(call.colour >> 24), expectedAlpha[i], 1);
        EXPECT_EQ(call.text, u"Star!");
        EXPECT_FLOAT_EQ(call.position.x, 0.5f);
        EXPECT_FLOAT_EQ(call.position.y, 0.5f);
        EXPECT_FLOAT_EQ(call.box.x, 1.0f);
        EXPECT_EQ(call.flags, 64);
        // Scaled by the level zoom's UI step for the draw only.
        EXPECT_FLOAT_EQ(call.scale, 1.5f * wvh::WVHUtil::GetUIScaleStep());
    }
    EXPECT_TRUE(Hud().GetMarqueeText().empty());
    // Had a draw left its scale behind, the next would have multiplied it again.
    EXPECT_FLOAT_EQ(font.GetScale(), 1.5f);
}

}  // namespace
