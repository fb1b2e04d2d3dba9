// The element kinds that wrap a player: particle systems (cache, pre-warm), soft bodies
// (definition, rebuild on reset, poke), bipeds and vertex animations (sized by their
// animation's bounds, flipping, drawing at the element).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/background/bg_biped.h"
#include "engine/anim/background/bg_partsys.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/background/bg_vanim.h"
#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/core/script/state_cache.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/background/bg_kinds_support.h"
#include "tests/engine/anim/bones/biped_test_support.h"
#include "tests/engine/anim/bones/vanim_test_support.h"

namespace bg_players_test {

using background::BGElement;

constexpr float kTol = 1e-4f;

// Holds the elements a test makes and empties the four shared caches before and after it, so a
// definition or animation of the same name in another test cannot leak in. The state cache is off
// meanwhile, and its former setting comes back at the end.
class BGPlayersTest : public bgtest::BGKindsTest {
protected:
    void SetUp() override {
        BGKindsTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        // The switch belongs to a process-wide instance, so its value is remembered before it is
        // changed; TearDown restores it for the tests that follow.
        m_stateCacheWasOn = script::StateCache::Instance().IsEnabled();
        script::StateCache::Instance().SetEnabled(false);
        ClearCaches();
        // At 1000 x 500 pixels for the screen, this picture covers 0.1 x 0.1 screen units. The
        // soft body tests below derive their expected pixels from it.
        Gfx().AddPicture("effects/cloth.png", 100, 50);
        Gfx().AddPicture("effects/dot.png", 4, 4);
        for (const char* name : {"arm.png", "body.png", "quad.png"}) Gfx().AddPicture(name, 16, 32);
    }
    void TearDown() override {
        // Elements go before the caches: a particle system returns to its cache when its element
        // is destroyed, so the cache must not have been emptied first.
        m_elements.clear();
        ClearCaches();
        script::StateCache::Instance().SetEnabled(m_stateCacheWasOn);
        graphics::SetContentScale(1.0f, 1.0f);
        BGKindsTest::TearDown();
    }
    static void ClearCaches() {
        part2d::Part2DCache::Instance().Clear();
        vfx::SFXSoftbodyCache::Instance().Clear();
        bones::BipedAnimationSet::Instance().Clear();
        bones::VAnimCache::Instance().Clear();
    }
    // Made from the entry text; the fixture keeps it until the caches are cleared.
    template <typename T>
    T& MakeKind(const std::string& text) {
        // T has to be the class that the entry's Type makes, since the cast below is unchecked.
        // The returned reference stays valid when more elements are added: the vector may move its
        // pointers, but the elements themselves stay where they are.
        std::unique_ptr<BGElement> made = Make(text);
        EXPECT_NE(made, nullptr) << text;
        m_elements.push_back(std::move(made));
        return static_cast<T&>(*m_elements.back());
    }

    std::vector<std::unique_ptr<BGElement>> m_elements;

private:
    bool m_stateCacheWasOn = false;
};

TEST_F(BGPlayersTest, PreWarmRunsHundredthSecondStepsSummedInSinglePrecision) {
    struct Case {
        float startTime;
        int32_t steps;
    };
    // Exact arithmetic would give 5, 10 and 100 steps for 0.05, 0.1 and 1. Adding 0.01f repeatedly
    // ends just below each of these, so one more step is expected. 0.035 takes four because three
    // steps reach only 0.03. Zero and negative start times run none.
    const Case cases[] = {
        {-1.0f, 0}, {0.0f, 0}, {0.01f, 1}, {0.035f, 4}, {0.05f, 6}, {0.1f, 11}, {1.0f, 101},
    };
    for (const Case& c : cases) EXPECT_EQ(background::BGPartSys::CountPreWarmSteps(c.startTime), c.steps) << c.startTime;
}

TEST_F(BGPlayersTest, PreWarmRunsOnTheFirstRealTickAndAgainAfterAReset) {
    auto& warm = MakeKind<background::BGPartSys>(R"({ Type = "partsys", StartTime = 0.035 })");
    EXPECT_TRUE(warm.IsPreWarmPending());
    EXPECT_NEAR(warm.GetStartTime(), 0.035f, kTol);
    warm.Tick(0.0f);
    EXPECT_TRUE(warm.IsPreWarmPending()) << "a zero tick does not count";
    // The first tick with time in it runs the whole pre-warm at once: 0.035 s gives the 4 steps of
    // the table above, whatever the length of the tick itself.
    warm.Tick(0.016f);
    EXPECT_FALSE(warm.IsPreWarmPending());
    EXPECT_EQ(warm.GetLastPreWarmSteps(), 4);
    warm.ResetMotion();
    EXPECT_TRUE(warm.IsPreWarmPending());

    // Without a StartTime the element holds -1, which means no pre-warm. Saving still writes that
    // value, with six decimals.
    auto& cold = MakeKind<background::BGPartSys>(R"({ Type = "partsys" })");
    EXPECT_FALSE(cold.IsPreWarmPending());
    cold.Tick(0.016f);
    EXPECT_EQ(cold.GetLastPreWarmSteps(), 0);
    EXPECT_NE(SaveText(cold).find("StartTime = -1.000000,"), std::string::npos) << SaveText(cold);
}

TEST_F(BGPlayersTest, ParticleSystemsComeFromTheCacheAndGoBack) {
    WriteFile("effects/sparks.p2d", R"(Part2D = { { Image = "effects/dot.png" } })");
    {
        // Kept in a local pointer instead of the fixture's list, so that the end of this block
        // destroys the element and the pool can be counted afterwards.
        auto made = Make(R"({ Type = "partsys", PartSys = "effects/sparks.p2d", StartTime = 0.5,
                              Pos = { 0.2, 0.2 }, Size = { 0.3, 0.1 } })");
        ASSERT_NE(made, nullptr);
        auto& sparks = static_cast<background::BGPartSys&>(*made);
        ASSERT_NE(sparks.GetSystem(), nullptr);
        sparks.Tick(0.02f);
        // 0.5 s of pre-warm at one particle per 1/60 s against a single 0.02 s tick.
        auto cold = Make(R"({ Type = "partsys", PartSys = "effects/sparks.p2d", Size = { 0.3, 0.1 } })");
        ASSERT_NE(cold, nullptr);
        cold->Tick(0.02f);
        // At 60 particles a second, 0.02 s yields 1.2, hence at most 2 here. The pre-warmed system
        // has about 0.52 s behind it, some 31 particles, and the bound of 25 leaves a margin.
        const int32_t coldCount = static_cast<background::BGPartSys&>(*cold).GetSystem()->GetLiveCount();
        EXPECT_LE(coldCount, 2);
        EXPECT_GE(sparks.GetSystem()->GetLiveCount(), 25) << "pre-warmed";
        EXPECT_NEAR(sparks.GetRadius().x, 0.3f, kTol) << "the radius is the size";
        // The centre is the corner plus half the size: 0.2 + 0.3 / 2 = 0.35.
        EXPECT_NEAR(sparks.GetSystem()->GetOrigin().x, 0.35f, kTol) << "the system sits at the centre";
        const std::string text = SaveText(sparks);
        EXPECT_NE(text.find(R"(PartSys = "effects/sparks.p2d",)"), std::string::npos) << text;

        // A copy names the same file and pre-warm.
        std::unique_ptr<BGElement> copy = sparks.Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->GetStartTime(), 0.5f, kTol);
    }
    // Looked up after the block has ended, when its elements are gone. The record outlives them,
    // and its pool holds the systems that are free for reuse.
    const auto* record = part2d::Part2DCache::Instance().FindRecord("effects/sparks.p2d");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pool.size(), 2u) << "the elements gave their systems back";

    // A definition that cannot be loaded still makes an element, only without a system. Ticking
    // and drawing it must therefore work with a null system.
    auto& none = MakeKind<background::BGPartSys>(R"({ Type = "partsys", PartSys = "effects/none.p2d" })");
    EXPECT_EQ(none.GetSystem(), nullptr);
    none.Tick(0.1f);
    ClearDraws();
    none.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(BGPlayersTest, SoftBodiesBuildFromTheirDefinitionAndRebuildOnReset) {
    WriteFile("effects/flag.sbd", R"(Softbody = { Image = "effects/cloth.png", Type = "cloth", Width = 3, Height = 3, Gravity = 0 })");
    // The entry asks for a size of 0.5 x 0.5, but the body's own size must win once the definition
    // has loaded; the two size checks below compare against the body for that reason.
    auto& flag = MakeKind<background::BGSoftbody>(
        R"({ Type = "softbody", Softbody = "effects/flag.sbd", Alpha = 0.5, Additive = 1, Pos = { 0.4, 0.3 }, Size = { 0.5, 0.5 } })");
    ASSERT_TRUE(flag.IsBodyLoaded());
    EXPECT_NEAR(flag.GetSize().x, flag.GetBody()->GetSize().x, kTol) << "sized by the body";
    EXPECT_NEAR(flag.GetSize().y, flag.GetBody()->GetSize().y, kTol);
    flag.Tick(0.1f);
    // The element takes its rotation from the body's tilt during the tick, so this holds only
    // after one.
    EXPECT_NEAR(flag.GetRotation(), flag.GetBody()->GetTilt(), kTol);

    ClearDraws();
    flag.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_FALSE(Gfx().Draws().empty());
    const auto& draw = Gfx().Draws().back();
    // A recorded draw keeps its corners in one of two lists, so the colour is read from whichever
    // is filled. Alpha is the top byte: 0.5 x 255 = 127.5, cut to 127, which is 0x7F.
    const uint32_t colour = draw.vertices.empty() ? draw.fatVertices.front().colour : draw.vertices.front().colour;
    EXPECT_EQ(colour >> 24, 0x7Fu);

    const vfx::SFXSoftbody* before = flag.GetBody();
    flag.ResetMotion();
    EXPECT_NE(flag.GetBody(), before) << "rebuilt from the definition";
    EXPECT_TRUE(flag.IsBodyLoaded());

    const std::string text = SaveText(flag);
    // Floats are saved with six decimals and the additive flag as a number, so the keys are
    // matched as exact text, comma included.
    for (const char* key : {R"(Softbody = "effects/flag.sbd",)", "Alpha = 0.500000,", "Additive = 1,"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;

    // A definition that does not load: nothing drawn, the size as loaded.
    auto& broken = MakeKind<background::BGSoftbody>(R"({ Type = "softbody", Softbody = "effects/none.sbd", Size = { 0.3, 0.2 } })");
    EXPECT_FALSE(broken.IsBodyLoaded());
    EXPECT_NEAR(broken.GetSize().x, 0.3f, kTol);
    // With no body behind the element, a tick, a poke and a draw must each pass without effect.
    broken.Tick(0.1f);
    broken.Poke(0);
    ClearDraws();
    broken.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

// The body's nodes are relative to the element's corner: drawn there once (not again at
// the screen centre the tick gives the body), and a poke starts the body's click forces.
TEST_F(BGPlayersTest, ASoftBodyIsDrawnFromItsCornerAndAPokeStartsItsClickForces) {
    WriteFile("effects/flag.sbd", R"(Softbody = { Image = "effects/cloth.png", Type = "cloth", Width = 3, Height = 3,
        Gravity = 0, ClickForces = { { Type = "wind", Duration = { 10, 10 }, Acceleration = { 1, 1 } } } })");
    auto& flag =
        MakeKind<background::BGSoftbody>(R"({ Type = "softbody", Softbody = "effects/flag.sbd", Pos = { 0.4, 0.3 } })");
    ASSERT_TRUE(flag.IsBodyLoaded());
    flag.Tick(0.1f);

    ClearDraws();
    // The first argument is the camera position, so a camera at 0.1 shifts the cloth 100 pixels
    // left.
    flag.Render(math::Vec2(0.1f, 0.0f), 1.0f);
    ASSERT_FALSE(Gfx().Draws().empty());
    const auto& draw = Gfx().Draws().back();
    // The vertex checks read the plain list, so it must be filled before its first corner is used.
    ASSERT_FALSE(draw.vertices.empty());
    // Node (0, 0) is vertex 0: ((0.4 - 0.1) x 1000, 0.3 x 500) pixels.
    EXPECT_NEAR(draw.vertices.front().x, 300.0f, 0.01f);
    EXPECT_NEAR(draw.vertices.front().y, 150.0f, 0.01f);

    // A negative remaining time is the state before a click. The poke sets it to 1, which is not
    // the wind's own duration of 10: the timer and the force run separately.
    EXPECT_LT(flag.GetBody()->GetClickTimer().m_remaining, 0.0f);
    flag.Poke(0);
    EXPECT_FLOAT_EQ(flag.GetBody()->GetClickTimer().m_remaining, 1.0f);
}

// A body wider than its "MaxWidth" is drawn that wide, its aspect kept and its corner in place;
// one within it keeps its picture's pixels. The limit is saved with the element.
TEST_F(BGPlayersTest, ASoftBodyWiderThanItsMaxWidthIsDrawnSmallerFromItsCorner) {
    WriteFile("effects/flag.sbd", R"(Softbody = { Image = "effects/cloth.png", Type = "cloth", Width = 3, Height = 3, Gravity = 0 })");
    struct Case {
        const char* maxWidth;  // the key's text; empty for none
        float width, height;   // drawn, in pixels (the picture is 100 x 50; the screen 1000 wide)
    };
    // The picture is 100 / 1000 = 0.1 units wide, so a limit of 0.2 changes nothing. A limit of
    // 0.05 halves the width to 50 pixels, and the height follows from 50 to 25.
    for (const Case& c : {Case{"", 100.0f, 50.0f}, Case{"MaxWidth = 0.2,", 100.0f, 50.0f},
                          Case{"MaxWidth = 0.05,", 50.0f, 25.0f}}) {
        auto& flag = MakeKind<background::BGSoftbody>(std::string(R"({ Type = "softbody", Softbody = "effects/flag.sbd", )") +
                                                      c.maxWidth + " Pos = { 0.4, 0.3 } }");
        ASSERT_TRUE(flag.IsBodyLoaded());
        ClearDraws();
        flag.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        ASSERT_FALSE(Gfx().Draws().empty());
        const auto& vertices = Gfx().Draws().back().vertices;
        ASSERT_FALSE(vertices.empty());
        // The drawn size is the bounding box of the vertices. It starts from the first vertex and
        // not from zero, which would pull the screen's origin into the box.
        float left = vertices.front().x, right = left, top = vertices.front().y, bottom = top;
        for (const auto& v : vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
        EXPECT_NEAR(right - left, c.width, 0.5f) << c.maxWidth;
        EXPECT_NEAR(bottom - top, c.height, 0.5f) << c.maxWidth;
        // The corner is at 0.4 x 1000 = 400 and 0.3 x 500 = 150 pixels in each case, so the
        // shrinking works from the corner and not from the centre.
        EXPECT_NEAR(vertices.front().x, 400.0f, 0.01f) << c.maxWidth << ": the corner stays";
        EXPECT_NEAR(vertices.front().y, 150.0f, 0.01f) << c.maxWidth;
        // The saved text must name the limit exactly when the entry gave one, so both sides are
        // compared as yes or no.
        EXPECT_EQ(SaveText(flag).find("MaxWidth") != std::string::npos, *c.maxWidth != '\0') << SaveText(flag);
    }
}

TEST_F(BGPlayersTest, BipedsTakeTheirAnimationsBoundsAndFlip) {
    using bipedtest::Still;
    const std::vector<bipedtest::Bone> bones = {
        Still("body", "body.png", 1, 1, {0.0f, 0.0f, 0.0f, true}, 4),
        Still("arm", "arm.png", 2, 0, {40.0f, -20.0f, 90.0f, true}, 4),
    };
    WriteFile("anim/wave.sbp", bipedtest::ToSbp(bones));
    // The animation goes straight into the shared set, where the entry below finds it under its
    // file's bare name, "wave".
    ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua("anim/wave.sbp"));

    auto& waver = MakeKind<background::BGBiped>(R"({ Type = "biped", Biped = "wave", Flipped = 1, Pos = { 0.2, 0.2 } })");
    ASSERT_NE(waver.GetPlayer(), nullptr);
    EXPECT_TRUE(waver.GetPlayer()->IsFlipped());
    math::Vec2 minimum;
    math::Vec2 maximum;
    // The expected size comes from the player's own bounds, so the test does not depend on how the
    // bones add up.
    waver.GetPlayer()->GetAnimationBounds(minimum, maximum);
    EXPECT_NEAR(waver.GetSize().x, maximum.x - minimum.x, kTol);
    // Guards the comparison above, which would also pass if the bounds and the size were both
    // zero.
    EXPECT_GT(waver.GetSize().x, 0.0f);
    EXPECT_NEAR(waver.GetRadius().x, waver.GetSize().x / 2.0f, kTol) << "half the size per axis";
    EXPECT_NEAR(waver.GetRadius().y, waver.GetSize().y / 2.0f, kTol);

    waver.Tick(0.1f);
    ClearDraws();
    // Rendering hands the element's scale and screen position to the player, so the checks below
    // use the same camera and scale as this call.
    waver.Render(math::Vec2(0.0f, 0.0f), 2.0f);
    EXPECT_EQ(Gfx().Draws().size(), 2u) << "one quad per bone";
    EXPECT_NEAR(waver.GetPlayer()->GetScale(), 2.0f, kTol);
    EXPECT_NEAR(waver.GetPlayer()->GetPosition().x, waver.GetScreenPos(math::Vec2(0.0f, 0.0f), 2.0f).x, kTol);
    // The tick above moved the animation on by 0.1 s; the reset must bring it back to its start.
    waver.ResetMotion();
    EXPECT_NEAR(waver.GetPlayer()->GetTime(), 0.0f, kTol);
    EXPECT_NE(SaveText(waver).find("Flipped = 1,"), std::string::npos);

    // Without an animation: no player, nothing drawn, no "Flipped" written.
    auto& idle = MakeKind<background::BGBiped>(R"({ Type = "biped", Flipped = 1 })");
    EXPECT_EQ(idle.GetPlayer(), nullptr);
    idle.Tick(0.1f);
    ClearDraws();
    idle.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
    EXPECT_EQ(SaveText(idle).find("Flipped"), std::string::npos);
}

TEST_F(BGPlayersTest, VertexAnimationsAreSizedByBoundsTimesScale) {
    WriteFile("vanim/blob.va1", vanimtest::ToVa1({vanimtest::Square("blob", "quad.png", 0.0f, 50.0f, 25.0f, 50.0f)}));
    bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true);

    // The loaded size of 0.9 x 0.9 must give way to the bounds times the scale, here doubled in x
    // and unchanged in y.
    auto& blob = MakeKind<background::BGVAnim>(
        R"({ Type = "vanim", AnimName = "blob", Scale = { 2, 1 }, Alpha = 0.5, Flipped = 1, Size = { 0.9, 0.9 } })");
    ASSERT_NE(blob.GetPlayer().GetAnimation(), nullptr);
    math::Vec2 minimum;
    math::Vec2 maximum;
    blob.GetPlayer().GetBounds(minimum, maximum);
    EXPECT_NEAR(blob.GetSize().x, (maximum.x - minimum.x) * 2.0f, kTol) << "the loaded size is replaced";
    EXPECT_NEAR(blob.GetSize().y, maximum.y - minimum.y, kTol);
    EXPECT_TRUE(blob.GetPlayer().IsXFacing());

    struct Case {
        math::Vec2 scale;
        float expectedX;
    };
    const float width = maximum.x - minimum.x;
    // The cases build on each other. After a scale of 3, the next two are refused because one axis
    // is zero or nearly so, and the width stays at three times the bounds; taking {1, 0} would
    // have given one width. The last shows that a valid scale is still accepted after refusals.
    const Case cases[] = {{{3.0f, 1.0f}, 3.0f * width}, {{0.000001f, 1.0f}, 3.0f * width}, {{1.0f, 0.0f}, 3.0f * width},
                          {{0.5f, 1.0f}, 0.5f * width}};
    for (const Case& c : cases) {
        blob.SetScale(c.scale);
        EXPECT_NEAR(blob.GetSize().x, c.expectedX, kTol) << c.scale.x << ", " << c.scale.y;
    }

    blob.Tick(0.1f);
    ClearDraws();
    blob.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_FALSE(Gfx().Draws().empty());
    const auto& draw = Gfx().Draws().back();
    const uint32_t colour = draw.vertices.empty() ? draw.fatVertices.front().colour : draw.vertices.front().colour;
    EXPECT_EQ(colour >> 24, 0x7Fu);
    blob.ResetMotion();
    EXPECT_NEAR(blob.GetPlayer().GetTime(), 0.0f, kTol);

    // An animation the cache does not know keeps the loaded size and draws nothing.
    auto& lost = MakeKind<background::BGVAnim>(R"({ Type = "vanim", AnimName = "lost", Size = { 0.3, 0.2 } })");
    EXPECT_NEAR(lost.GetSize().x, 0.3f, kTol);
    ClearDraws();
    lost.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
    const std::string text = SaveText(lost);
    // Alpha and Flipped are written with their defaults though the entry names neither. Unlike a
    // biped, a vertex animation saves Flipped even when its animation was not found.
    for (const char* key : {R"(AnimName = "lost",)", "Alpha = 1.000000,", "Flipped = 0,"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
}

}  // namespace bg_players_test
