// The decal kinds: keywords and keys, lazy image loading, reset and cloning, and what each
// moving variant does with its "Dir": pan re-entry, spin, sway, glow and texture scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/background/bg_decal_variants.h"
#include "engine/anim/background/bg_element_factory.h"
#include "tests/engine/anim/background/bg_kinds_support.h"

namespace bg_decal_test {

using background::BGDecal;
using background::BGElement;

// Absolute tolerance for values in decal units. Checks on pixels and alpha bytes use wider ones of
// their own, because rasterised boxes and 8-bit colours are coarser.
constexpr float kTol = 1e-4f;

// Each test builds a decal from Lua text, ticks it, clears the recorded draws, renders, and then
// reads the draw back. The tick has to come first because that is where the image loads, and the
// clearing makes sure that LastDraw sees this render and not an earlier one.
class BGDecalTest : public bgtest::BGKindsTest {
protected:
    // A decal of the keyword loaded from the keys (the entry's "Type" is the keyword).
    std::unique_ptr<BGDecal> MakeDecal(const std::string& keyword, const std::string& keys) {
        std::unique_ptr<BGElement> made = Make("{ Type = \"" + keyword + "\", " + keys + " }");
        EXPECT_NE(made, nullptr) << keyword;
        // Ownership moves from the base pointer to the derived one without a copy. The cast is
        // unchecked, so the keyword must name one of the decal kinds.
        return std::unique_ptr<BGDecal>(static_cast<BGDecal*>(made.release()));
    }

    // Alpha byte and smallest u of the last draw.
    const testsupport::RecordingGraphics::Draw& LastDraw() {
        // The returned reference points into the recorder's list, so read it before clearing or
        // drawing again.
        EXPECT_FALSE(Gfx().Draws().empty());
        return Gfx().Draws().back();
    }
    // Needs a draw with at least one vertex, since the search starts from the first. For an
    // unflipped quad the result is the left edge of the texture window, which is how the scrolling
    // test sees the offset.
    static float MinU(const testsupport::RecordingGraphics::Draw& draw) {
        float u = draw.vertices.front().u;
        for (const auto& v : draw.vertices) u = std::min(u, v.u);
        return u;
    }
};

// Keywords go in with mixed capitals and must come out in lower case, so the saved spelling
// belongs to the kind and not to the entry. No other key is given, so every kind here must also
// come up on its defaults.
TEST_F(BGDecalTest, EveryKeywordMakesItsKindAndSavesItsKeyword) {
    struct Case {
        const char* type;
        int32_t kind;
        const char* saved;
    };
    const Case cases[] = {
        {"partsys", background::kKindPartSys, "partsys"},    {"DECAL", background::kKindDecal, "decal"},
        {"UVDecal", background::kKindUVDecal, "uvdecal"},    {"bobdecal", background::kKindBobDecal, "bobdecal"},
        {"RotDecal", background::kKindRotDecal, "rotdecal"}, {"glowdecal", background::kKindGlowDecal, "glowdecal"},
        {"PanDecal", background::kKindPanDecal, "pandecal"}, {"Biped", background::kKindBiped, "biped"},
        {"vanim", background::kKindVAnim, "vanim"},          {"SOFTBODY", background::kKindSoftbody, "softbody"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BGElement> made = Make(std::string("{ Type = \"") + c.type + "\" }");
        ASSERT_NE(made, nullptr) << c.type;
        EXPECT_EQ(made->GetKind(), c.kind) << c.type;
        EXPECT_EQ(made->GetScene(), &m_scene) << c.type;
        const std::string text = SaveText(*made);
        // Equal positions mean that the first "Type =" in the text is the one with the expected
        // keyword. Two failed searches would compare equal as well, which is why the next check is
        // needed.
        EXPECT_EQ(text.find(std::string("Type = \"") + c.saved + "\","), text.find("Type =")) << text;
        EXPECT_NE(text.find("Type ="), std::string::npos) << text;
    }
}

TEST_F(BGDecalTest, DecalKeysLoadAndSaveBackTheSame) {
    std::unique_ptr<BGDecal> decal =
        MakeDecal("decal", R"(SpriteImg = "cloud.png", Additive = 1, Alpha = 0.25, Pos = { 0.2, 0.3 },
                              Size = { 0.4, 0.2 }, Dir = { 0.1, 0 }, Sort = -0.5, ID = "c1")");
    EXPECT_EQ(decal->GetResourceName(), "cloud.png");
    EXPECT_TRUE(decal->IsAdditive());
    EXPECT_NEAR(decal->GetAlpha(), 0.25f, kTol);
    // Size is 0.4 x 0.2, so the larger side gives 0.4 / 2 = 0.2, where the smaller one would give
    // 0.1.
    EXPECT_NEAR(decal->GetRadius().x, 0.2f, kTol) << "half the larger side";
    // The query leaves out the extension and still matches "cloud.png".
    EXPECT_TRUE(decal->UsesResource("cloud"));
    EXPECT_FALSE(decal->UsesResource("rain"));

    const std::string text = SaveText(*decal);
    // Numbers are saved with six decimals. The comma in each search string pins the end of the
    // value, so a longer number would not match.
    for (const char* key : {"SpriteImg = \"cloud.png\",", "Additive = 1,", "Alpha = 0.250000,", "Sort = -0.500000,"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    EXPECT_LT(text.find("ID ="), text.find("SpriteImg =")) << "base keys first";

    // The saved text is itself a valid entry. Comparing the second save with the first shows any
    // key that is lost, changed or moved on the way through loading.
    std::unique_ptr<BGElement> again = Make(text);
    ASSERT_NE(again, nullptr) << text;
    EXPECT_EQ(SaveText(*again), text);
}

TEST_F(BGDecalTest, TheImageLoadsOnTheFirstTickAndSizesADecalWithoutSize) {
    // Made by a brush: no size of its own, so the picture's natural size is taken.
    BGDecal decal(&m_scene);
    decal.SetResource("cloud.png");
    // Setting the resource only records the name; the picture waits for a tick.
    EXPECT_FALSE(decal.IsImageLoaded());
    ui::UISprite::s_DeferImageLoad = true;
    decal.Tick(0.0f);
    EXPECT_FALSE(decal.IsImageLoaded()) << "waits while image loading is deferred";
    // The flag is static and so shared by all sprites. It has to be cleared before the next tick,
    // and left set it would also hold back loading in later tests.
    ui::UISprite::s_DeferImageLoad = false;
    decal.Tick(0.0f);
    EXPECT_TRUE(decal.IsImageLoaded());
    EXPECT_NEAR(decal.GetSize().x, 0.1f, kTol);
    EXPECT_NEAR(decal.GetSize().y, 0.1f, kTol);
    // The radius is worked out again once the picture has supplied the size: 0.1 / 2 = 0.05.
    EXPECT_NEAR(decal.GetRadius().x, 0.05f, kTol);

    // A loaded size stays.
    std::unique_ptr<BGDecal> sized = MakeDecal("decal", R"(SpriteImg = "cloud.png", Size = { 0.3, 0.2 })");
    // The same picture would give 0.1, so 0.3 shows that the loaded size wins.
    sized->Tick(0.0f);
    EXPECT_NEAR(sized->GetSize().x, 0.3f, kTol);

    // A picture that does not load draws nothing but keeps ticking.
    std::unique_ptr<BGDecal> missing = MakeDecal("decal", R"(SpriteImg = "missing.png", Size = { 0.3, 0.2 })");
    missing->Tick(0.1f);
    ClearDraws();
    missing->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(BGDecalTest, DrawnCentredWithItsAlphaAndBlend) {
    std::unique_ptr<BGDecal> decal =
        MakeDecal("decal", R"(SpriteImg = "cloud.png", Alpha = 0.5, Additive = 1, Pos = { 0.3, 0.2 }, Size = { 0.2, 0.2 })");
    // A tick of zero seconds loads the image without moving anything.
    decal->Tick(0.0f);
    ClearDraws();
    decal->Render(math::Vec2(0.1f, 0.0f), 1.0f);
    const auto& draw = LastDraw();
    const auto box = draw.Bounds();
    // Centre ((0.3 - 0.1) + 0.1, 0.2 + 0.1) = (0.3, 0.3) of 1000 x 500, 200 x 100 pixels.
    EXPECT_NEAR((box.left + box.right) / 2.0f, 300.0f, 0.5f);
    EXPECT_NEAR((box.top + box.bottom) / 2.0f, 150.0f, 0.5f);
    // Sizes are fractions of the screen: 0.2 of 1000 pixels is 200.
    EXPECT_NEAR(box.right - box.left, 200.0f, 0.5f);
    // Alpha is the top byte: 0.5 x 255 = 127.5, cut to 127 = 0x7F. The colour bytes stay at full
    // white, so only the alpha is changed.
    EXPECT_EQ(draw.vertices.front().colour, 0x7FFFFFFFu);
    EXPECT_TRUE(decal->GetSprite().IsAdditive());
}

TEST_F(BGDecalTest, ResetRestoresAlphaAndBlendAndCloneCopiesTheLook) {
    std::unique_ptr<BGDecal> decal =
        MakeDecal("decal", R"(SpriteImg = "cloud.png", Alpha = 0.5, Additive = 1, Pos = { 0.3, 0.2 }, Size = { 0.3, 0.3 })");
    // These calls change the live values only. The start state captured on loading keeps 0.5 and
    // additive, and the reset goes back to it.
    decal->SetAlpha(0.9f);
    decal->SetAdditive(false);
    decal->ResetMotion();
    EXPECT_NEAR(decal->GetAlpha(), 0.5f, kTol);
    EXPECT_TRUE(decal->IsAdditive());

    // Without a start state nothing is restored.
    BGDecal fresh(&m_scene);
    fresh.SetAlpha(0.3f);
    fresh.ResetMotion();
    EXPECT_NEAR(fresh.GetAlpha(), 0.3f, kTol);

    std::unique_ptr<BGElement> copy = decal->Clone();
    ASSERT_NE(copy, nullptr);
    // An assertion and not an expectation, because the unchecked cast below relies on the kind.
    ASSERT_EQ(copy->GetKind(), background::kKindDecal);
    auto& clone = static_cast<BGDecal&>(*copy);
    EXPECT_EQ(clone.GetResourceName(), "cloud.png");
    EXPECT_NEAR(clone.GetAlpha(), 0.5f, kTol);
    EXPECT_TRUE(clone.IsAdditive());
    EXPECT_NEAR(clone.GetPhase(), decal->GetPhase(), kTol);
    EXPECT_NEAR(clone.GetPosition().x, 0.3f, kTol);
    clone.Tick(0.0f);
    // The original is 0.3 wide. The size is not copied, so the clone's first tick takes the
    // picture's natural 0.1, as for a decal made by a brush.
    EXPECT_NEAR(clone.GetSize().x, 0.1f, kTol) << "the copy's size comes from its picture";
}

// A decal that has left the view on its main axis is put back at the opposite side, and its other
// coordinate returns to the origin. In the first case x goes 0.5 + 0.1 x 10 = 1.5, past the view's
// right edge at 1.2, so it becomes 0.2 - 0.1 = 0.1, while y drifts to 0.5 and is set back to 0.3.
TEST_F(BGDecalTest, PanDecalsReEnterAtTheOppositeEdge) {
    struct Case {
        const char* what;
        math::Vec2 dir;
        float dt;
        math::Vec2 expected;
    };
    // Loaded at (0.5, 0.3), 0.1 x 0.1, with the camera at (0.2, 0.1).
    const Case cases[] = {
        {"right, drifting down", {0.1f, 0.02f}, 10.0f, {0.1f, 0.3f}},  // camera.x - size.x, origin y
        {"left", {-0.1f, 0.02f}, 10.0f, {1.2f, 0.3f}},                 // camera.x + 1
        {"down", {0.02f, 0.1f}, 10.0f, {0.5f, 0.0f}},                  // camera.y - size.y, origin x
        {"up", {0.02f, -0.1f}, 10.0f, {0.5f, 1.1f}},                   // camera.y + 1
        {"diagonal counts as vertical", {0.1f, 0.1f}, 10.0f, {0.5f, 0.0f}},
        {"still in view", {0.1f, 0.0f}, 1.0f, {0.6f, 0.3f}},
    };
    // The edges are measured from the scene's camera. It is off the origin on both axes so that a
    // result which ignored it would not match.
    m_scene.SetCamera(math::Vec2(0.2f, 0.1f));
    for (const Case& c : cases) {
        std::unique_ptr<BGDecal> pan = MakeDecal(
            "pandecal", "Pos = { 0.5, 0.3 }, Size = { 0.1, 0.1 }, Dir = { " + std::to_string(c.dir.x) + ", " +
                            std::to_string(c.dir.y) + " }");
        // One long step both carries the decal out of view and brings it back, so re-entry happens
        // within the same tick.
        pan->Tick(c.dt);
        EXPECT_NEAR(pan->GetPosition().x, c.expected.x, kTol) << c.what;
        EXPECT_NEAR(pan->GetPosition().y, c.expected.y, kTol) << c.what;
    }
}

TEST_F(BGDecalTest, RotatingAndBobbingDecalsUseTheirDir) {
    std::unique_ptr<BGDecal> rot = MakeDecal("rotdecal", R"(Dir = { 0.1, 0.2 }, Rotation = 10)");
    rot->Tick(0.5f);
    // The two Dir components add up to the speed: (0.1 + 0.2) x 0.5 x 300 = 45 degrees on top of
    // the loaded 10, giving 55. No image is set, so turning does not depend on one.
    EXPECT_NEAR(rot->GetRotation(), 10.0f + 0.3f * 0.5f * 300.0f, 1e-3f);

    std::unique_ptr<BGDecal> bob =
        MakeDecal("bobdecal", R"(SpriteImg = "cloud.png", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 }, Dir = { 0.5, -0.2 })");
    bob->Tick(0.0f);
    // A quarter turn (pi / 2) puts the sine at 1, so the full sway shows.
    bob->SetPhase(1.5707963f);
    ClearDraws();
    bob->Render(math::Vec2(0.0f, 0.0f), 2.0f);
    const auto box = LastDraw().Bounds();
    // Centre (0.5, 0.5) x 2 = (1, 1), swayed by Dir x 0.1 x 1 x 2 = (0.1, -0.04).
    EXPECT_NEAR((box.left + box.right) / 2.0f, 1100.0f, 0.5f);
    // In pixels of the 1000 x 500 screen: (1 + 0.1) x 1000 = 1100 across and (1 - 0.04) x 500 =
    // 480 down.
    EXPECT_NEAR((box.top + box.bottom) / 2.0f, 480.0f, 0.5f);
    EXPECT_NEAR(bob->GetPosition().x, 0.4f, kTol) << "the sway is drawn only";
}

TEST_F(BGDecalTest, GlowDecalsPulseAdditivelyWhateverTheirAlpha) {
    struct Case {
        float phase;
        float alpha;
    };
    // The expected values follow 0.75 + 0.25 x sin(1.57 x phase), so the alpha swings between 0.5
    // and 1. At phase 3 the sine is about -1, which gives 0.5.
    const Case cases[] = {
        {0.0f, 0.75f},
        {1.0f, 1.0f},   // sin(1.57) is just below 1
        {2.0f, 0.75f},  // sin(3.14) is just above 0
        {3.0f, 0.5f},
    };
    // Both keys contradict what is drawn on purpose: an alpha of 0.2 would give a byte of 51, and
    // Additive = 0 would give normal blending.
    std::unique_ptr<BGDecal> glow = MakeDecal("glowdecal", R"(SpriteImg = "glow.png", Alpha = 0.2, Additive = 0)");
    glow->Tick(0.0f);
    for (const Case& c : cases) {
        glow->SetPhase(c.phase);
        ClearDraws();
        glow->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        const uint32_t alphaByte = LastDraw().vertices.front().colour >> 24;
        // The tolerance is a little more than one step of the byte, 1 / 255 = 0.0039, which allows
        // for the fraction cut off.
        EXPECT_NEAR(static_cast<float>(alphaByte) / 255.0f, c.alpha, 0.006f) << c.phase;
        EXPECT_GE(alphaByte, 127u);
        EXPECT_TRUE(glow->GetSprite().IsAdditive()) << c.phase;
    }
    // Ticking advances the pulse.
    glow->SetPhase(0.0f);
    glow->Tick(1.0f);
    EXPECT_NEAR(glow->GetPhase(), 1.0f, kTol);
}

// The offset grows by Dir x 2 x seconds and is folded only once it is past 3 in either direction.
// Exactly 3 stays; the next half second would make 4, which folds to 4 - 3 = 1. Backwards, -4
// becomes -1 in the same way.
TEST_F(BGDecalTest, UVDecalsScrollTwoUnitsPerSecondAndFoldBackByThree) {
    struct Step {
        float tick;  // < 0: no tick before the draw
        float offset;
    };
    struct Case {
        const char* dir;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"{ 1, 0 }", {{0.5f, 1.0f}, {0.5f, 2.0f}, {-1.0f, 2.0f}, {0.5f, 3.0f}, {0.5f, 1.0f}, {0.25f, 1.5f}}},
        // Scrolling the other way folds back too, so the offset stays small.
        {"{ -1, 0 }", {{0.5f, -1.0f}, {1.0f, -3.0f}, {0.5f, -1.0f}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BGDecal> decal =
            MakeDecal("uvdecal", std::string(R"(SpriteImg = "cloud.png", Size = { 0.1, 0.1 }, Dir = )") + c.dir);
        auto& uv = static_cast<background::BGUVDecal&>(*decal);
        // Loads the image while the offset stays at 0.
        uv.Tick(0.0f);
        for (const Step& step : c.steps) {
            // The negative step draws again without a tick and expects the same offset, so drawing
            // alone must not scroll.
            if (step.tick >= 0.0f) uv.Tick(step.tick);
            ClearDraws();
            uv.Render(math::Vec2(0.0f, 0.0f), 1.0f);
            EXPECT_NEAR(uv.GetUVOffset().x, step.offset, kTol) << c.dir;
            EXPECT_NEAR(MinU(LastDraw()), step.offset, kTol) << c.dir;
            // The offset is applied to the sprite for the draw only. If it stayed there, the next
            // draw would start from UVs that were already shifted.
            EXPECT_NEAR(uv.GetSprite().GetUV1().x, 0.0f, kTol) << "the sprite's UVs are put back";
        }
    }
}

}  // namespace bg_decal_test
