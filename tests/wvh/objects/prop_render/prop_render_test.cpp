// The prop's drawing on the recording renderer: the draw order with the glow and the pulse
// pass and their texture-stage states, the shader around the drawing, the glow timer, the
// bounce and the effects the prop plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/wvh/objects/prop_render/prop_fixture.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace {

using propdrawtest::PropDrawTest;

constexpr float kScreenWidthPx = spritetest::kScreenWidth;
constexpr float kScreenHeightPx = spritetest::kScreenHeight;

// Every vertex of the draws from `first` on has this colour.
void ExpectColour(const testsupport::RecordingGraphics& gfx, size_t first, uint32_t colour) {
    ASSERT_GT(gfx.Draws().size(), first);
    for (size_t i = first; i < gfx.Draws().size(); ++i) {
        for (const auto& vertex : gfx.Draws()[i].vertices) EXPECT_EQ(vertex.colour, colour) << "draw " << i;
    }
}

TEST_F(PropDrawTest, RenderDrawsTheAnimationAtTheAnchorThenThePulsePass) {
    auto prop = Make("Crate", 1, 3);
    ASSERT_NE(prop, nullptr);
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    // Box and shine; the item spot is hidden without an item. No pulse without uses.
    EXPECT_EQ(Gfx().Draws().size(), 2u);
    EXPECT_TRUE(testsupport::StageCalls(Gfx(), 0).empty());
    // The anchor: the bottom centre of the tile cell.
    const math::Vec2 anchor = prop->GetPosition() + math::Vec2{0.025f, 0.04f};
    EXPECT_FLOAT_EQ(prop->GetAnimation().GetPosition().x, anchor.x);
    EXPECT_FLOAT_EQ(prop->GetAnimation().GetPosition().y, anchor.y);
    EXPECT_FALSE(prop->GetAnimation().IsAdditive());

    // Highlighted: the animation again in a steady 0.2 grey, stage 0 set for texture plus
    // vertex colour with the texture's alpha, then back to its defaults and the animation
    // to white.
    prop->SetHighlighted(true);
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 4u);
    ExpectColour(Gfx(), 2, 0xFF333333u);
    const std::vector<std::pair<int, int>> calls = testsupport::StageCalls(Gfx(), 0);
    const std::vector<std::pair<int, int>> pairs{{graphics::kTexStageColourOp, graphics::kTexValueAdd},
                                                 {graphics::kTexStageColourArg1, graphics::kTexValueTexture},
                                                 {graphics::kTexStageColourArg2, graphics::kTexValueDiffuse},
                                                 {graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1},
                                                 {graphics::kTexStageAlphaArg1, graphics::kTexValueTexture}};
    ASSERT_GT(calls.size(), pairs.size());
    const std::vector<std::pair<int, int>> first(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(first, pairs);
    EXPECT_EQ(Gfx().TexStages().at({0u, graphics::kTexStageColourOp}), graphics::kTexValueModulate);
    EXPECT_EQ(Gfx().TexStages().at({0u, graphics::kTexStageAlphaOp}), graphics::kTexValueModulate);
    for (int i = 0; i < prop->GetAnimation().GetObjectCount(); ++i) {
        EXPECT_EQ(prop->GetAnimation().GetObject(i)->GetColor(), 0xFFFFFFFFu);
    }
}

TEST_F(PropDrawTest, PendingUsesPulseWithAPeriodOfHalfASecond) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    prop->SetIsQueuedForUse(true);
    ASSERT_EQ(prop->GetUseCount(), 1);
    // Seconds since the count rose from 0, and the grey of the pulse pass: half a sine up to
    // 0.25 over each half second.
    struct Step {
        float dt;
        uint32_t grey;
    };
    const Step steps[] = {{0.0f, 0xFF000000u},   {0.125f, 0xFF2D2D2Du}, {0.125f, 0xFF404040u},
                          {0.125f, 0xFF2D2D2Du}, {0.135f, 0xFF000000u}, {0.125f, 0xFF2D2D2Du}};
    float elapsed = 0.0f;
    for (const Step& step : steps) {
        prop->Tick(step.dt);
        elapsed += step.dt;
        Gfx().ClearRecord();
        prop->Render({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 4u) << elapsed;
        // The last step's restart leaves a few hundredths of the new period behind.
        const uint32_t got = Gfx().Draws()[2].vertices.front().colour;
        EXPECT_LE(std::abs(static_cast<int>(got & 0xFF) - static_cast<int>(step.grey & 0xFF)), 5)
            << elapsed << ": " << std::hex << got;
    }
    // A second use does not restart the pulse; the count falls back without a pulse pass.
    prop->SetIsQueuedForUse(true);
    EXPECT_GT(prop->GetPulseTimer().GetProgress(), 0.1f);
    prop->SetIsQueuedForUse(false);
    prop->SetIsQueuedForUse(false);
    prop->SetIsQueuedForUse(false);
    EXPECT_EQ(prop->GetUseCount(), 0);
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 2u);
}

TEST_F(PropDrawTest, ThePulseShadeIsSteadyWhileHighlighted) {
    struct Case {
        bool highlighted;
        int uses;
        float progress;
        float shade;
    };
    const Case cases[] = {{false, 0, 0.5f, 0.0f},     {false, 1, 0.0f, 0.0f}, {false, 2, 0.5f, 0.25f},
                          {false, 1, 0.25f, 0.1768f}, {true, 0, 0.5f, 0.2f},  {true, 3, 0.5f, 0.2f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(wvh::WVHProp::PulseShade(c.highlighted, c.uses, c.progress), c.shade, 0.001f)
            << c.highlighted << " " << c.uses << " " << c.progress;
    }
}

TEST_F(PropDrawTest, TheShaderWrapsTheAnimationAndThePulsePass) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    auto shader = std::make_unique<testsupport::RecordingShader>();
    const auto log = shader->SharedLog();
    prop->SetShader(std::move(shader));
    prop->SetHighlighted(true);
    prop->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(*log, (std::vector<std::string>{"Begin()", "End()"}));
}

TEST_F(PropDrawTest, TheGlowOutlineComesBeforeTheAnimationAndEndsWithItsTimer) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    level.Pause();
    prop->SetGlow(true, 0.3f);
    EXPECT_FALSE(prop->IsGlowing());
    level.Resume();
    prop->SetGlow(true, 0.3f);
    ASSERT_TRUE(prop->IsGlowing());

    // Eight outline passes in the glow colour, then the animation itself.
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 2u * 9u);
    for (size_t i = 0; i < 16; ++i) {
        for (const auto& vertex : Gfx().Draws()[i].vertices) EXPECT_EQ(vertex.colour, wvh::WVHProp::kGlowColour);
    }
    ExpectColour(Gfx(), 16, 0xFFFFFFFFu);

    prop->Tick(0.2f);
    EXPECT_TRUE(prop->IsGlowing());
    prop->Tick(0.2f);
    EXPECT_FALSE(prop->IsGlowing());

    // Zero seconds: until switched off.
    prop->SetGlow(true, 0.0f);
    prop->Tick(10.0f);
    EXPECT_TRUE(prop->IsGlowing());
    prop->SetGlow(false, 0.0f);
    EXPECT_FALSE(prop->IsGlowing());
}

TEST_F(PropDrawTest, ABounceSquashesStretchesAndSettlesOnTheFirstBaseY) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    const float baseY = prop->GetPosition().y;
    prop->StartBounce();
    ASSERT_TRUE(prop->IsBouncing());
    // A tick of 0 seconds changes nothing.
    prop->TickBounce(0.0f);
    EXPECT_FLOAT_EQ(prop->GetPosition().y, baseY);

    // Progress, then the expected shape (times the kind's 0.5) at that point.
    struct Step {
        float dt;
        float progress;
        float sx, sy;
    };
    const Step steps[] = {{0.0375f, 0.15f, 1.1f, 0.9f},   // squashing, half way
                          {0.0375f, 0.30f, 1.2f, 0.8f},   // fully squashed
                          {0.0375f, 0.45f, 1.0f, 1.0f}};  // half way to stretched
    float y = baseY;
    for (const Step& step : steps) {
        prop->TickBounce(step.dt);
        const math::Vec2 scale = prop->GetAnimation().GetScale();
        EXPECT_NEAR(scale.x, step.sx * 0.5f, 1e-3f) << step.progress;
        EXPECT_NEAR(scale.y, step.sy * 0.5f, 1e-3f) << step.progress;
        // The y moves every tick by the phase's amount.
        const float p = step.progress;
        y += p < 0.3f ? p / 0.3f * 0.001f : 0.001f - (p - 0.3f) / 0.3f * 0.002f;
        EXPECT_NEAR(prop->GetPosition().y, y, 1e-5f) << step.progress;
    }

    // A second bounce keeps the first base y; at the end the prop is back there at its scale.
    prop->StartBounce();
    for (int i = 0; i < 20; ++i) prop->TickBounce(0.02f);
    EXPECT_FALSE(prop->IsBouncing());
    EXPECT_FLOAT_EQ(prop->GetPosition().y, baseY);
    EXPECT_FLOAT_EQ(prop->GetAnimation().GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(prop->GetAnimation().GetScale().y, 0.5f);
}

TEST_F(PropDrawTest, TheShadowSpriteHangsCentredUnderTheAnchorFromTheTopOfTheDrawnBounds) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    // The first shadow pass draws the prop first so that its bounds exist.
    Gfx().ClearRecord();
    prop->RenderShadow({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 3u);
    // The 40 x 10 picture at the kind's half scale, its top-left corner half its width left
    // of the anchor, its top at the top of the 20-pixel box.
    const math::Vec2 anchor = prop->GetAnchor();
    const auto shadow = Gfx().Draws().back().Bounds();
    EXPECT_NEAR(shadow.left, (anchor.x - Px(10.0f)) * kScreenWidthPx, 1.0f);
    EXPECT_NEAR(shadow.right, (anchor.x + Px(10.0f)) * kScreenWidthPx, 1.0f);
    EXPECT_NEAR(shadow.top, (anchor.y - Py(20.0f)) * kScreenHeightPx, 1.0f);
    EXPECT_NEAR(shadow.bottom, (anchor.y - Py(15.0f)) * kScreenHeightPx, 1.0f);

    Gfx().ClearRecord();
    prop->RenderShadow({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 1u);
    // A kind without a shadow picture draws nothing in the shadow pass.
    auto plain = Make("Picky");
    ASSERT_NE(plain, nullptr);
    Gfx().ClearRecord();
    plain->RenderShadow({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(PropDrawTest, TheBubbleIsAnchoredAtTheCentreOfTheDrawnBoundsAndDrawnLast) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    auto owned = std::make_unique<testsupport::RecordingBubble>();
    testsupport::RecordingBubble* bubble = owned.get();
    prop->SetBubble(std::move(owned));
    const math::Vec2 anchor = prop->GetAnchor();
    prop->SetMeasuredBounds({-0.02f, -0.06f}, {0.02f, 0.0f});
    // The centre of the bounds on screen, carried back into the level through the view.
    level.SetView({0.05f, 0.1f}, 2.0f);
    prop->Render({0.05f, 0.1f}, 2.0f);
    ASSERT_EQ(bubble->calls, std::vector<std::string>{"Render()"});
    EXPECT_NEAR(bubble->anchor.x, anchor.x, 1e-5f);
    EXPECT_NEAR(bubble->anchor.y, anchor.y + (-0.03f / 2.0f), 1e-5f);
}

TEST_F(PropDrawTest, SetColorReachesEveryObjectOfTheAnimation) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    prop->SetColor(0x80FF0000u);
    EXPECT_EQ(prop->GetColor(), 0x80FF0000u);
    for (int i = 0; i < prop->GetAnimation().GetObjectCount(); ++i) {
        EXPECT_EQ(prop->GetAnimation().GetObject(i)->GetColor(), 0x80FF0000u);
    }
}

class PropEffectTest : public PropDrawTest {
protected:
    void SetUp() override {
        PropDrawTest::SetUp();
        Gfx().AddPicture("pics/dot.png", 8, 8);
        WriteFile("effects/dots.p2d",
                  "System = { SrcWidth = 1000, SrcHeight = 500 }\n"
                  "Part2D = { { Image = 'pics/dot.png', MaxC = 2, Lifespan = { 5, 5 },\n"
                  "  SizeFromMin = { 0.01, 0.01 }, SizeFromMax = { 0.01, 0.01 },\n"
                  "  SizeToMin = { 0.01, 0.01 }, SizeToMax = { 0.01, 0.01 },\n"
                  "  MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } } }\n");
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = {\n"
                  "  { Name = 'under', Type = 'P2D', File = 'effects/dots.p2d', Layer = 'CUSTOM_BELOW' },\n"
                  "  { Name = 'over', Type = 'P2D', File = 'effects/dots.p2d', Layer = 'CUSTOM_ABOVE' },\n"
                  "  { Name = 'world', Type = 'P2D', File = 'effects/dots.p2d' },\n"
                  "  { Name = 'hud', Type = 'P2D', File = 'effects/dots.p2d', Layer = 'UI' },\n"
                  "}\n");
        vfx::VFXSystemData::Instance().Load();
    }
    void TearDown() override {
        wvh::WVHLevelBase::SetCurrent(nullptr);
        vfx::VFXSystem::Instance().Clear();
        PropDrawTest::TearDown();
    }
};

TEST_F(PropEffectTest, EffectsPlayAtTheItemSpotInTheirOwnScaleAndStop) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    // A zoom of 1 makes the UI scale step 2: effects play at half scale and keep their
    // position doubled.
    level.SetZoom(1.0f);
    wvh::WVHLevelBase::SetCurrent(&level);
    level.SetView({0.1f, 0.1f}, 2.0f);

    prop->PlayEffect("world", {0.0f, 0.0f});
    prop->PlayEffect("hud", {0.3f, 0.4f});
    prop->PlayEffect("unknown", {0.3f, 0.4f});
    ASSERT_EQ(prop->GetEffects().size(), 2u);
    const vfx::SFXType* world = prop->GetEffects()[0];
    EXPECT_FLOAT_EQ(world->GetScale(), 0.5f);
    // The item spot's centre: 10 pixels right of and 50 up from the anchor in the figure,
    // at the kind's half scale (the figure faces +x).
    const math::Vec2 anchor = prop->GetAnchor();
    const math::Vec2 spot{anchor.x + Px(5.0f), anchor.y - Py(25.0f)};
    EXPECT_NEAR(world->GetPosition().x, spot.x * 2.0f, 1e-4f);
    EXPECT_NEAR(world->GetPosition().y, spot.y * 2.0f, 1e-4f);
    // The UI layer's effect is moved to the screen: minus the view offset, times the zoom.
    const vfx::SFXType* hud = prop->GetEffects()[1];
    EXPECT_NEAR(hud->GetPosition().x, (0.3f - 0.1f) * 2.0f, 1e-5f);
    EXPECT_NEAR(hud->GetPosition().y, (0.4f - 0.1f) * 2.0f, 1e-5f);

    prop->StopEffectsByName("world");
    EXPECT_TRUE(world->IsDone());
    EXPECT_FALSE(hud->IsDone());
    EXPECT_EQ(prop->GetEffects().size(), 2u);  // finished ones leave once the system drops them
    vfx::VFXSystem::Instance().Update(0.01f);
    prop->Tick(0.01f);
    ASSERT_EQ(prop->GetEffects().size(), 1u);
    prop->StopAllEffects();
    EXPECT_TRUE(prop->GetEffects().empty());
    EXPECT_TRUE(hud->IsDone());
}

TEST_F(PropEffectTest, CustomLayerEffectsAreDrawnBelowAndAboveTheAnimation) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    prop->PlayEffect("under", {0.2f, 0.2f});
    prop->PlayEffect("over", {0.6f, 0.6f});
    prop->PlayEffect("world", {0.4f, 0.4f});  // drawn by the effect system, not the prop
    ASSERT_EQ(prop->GetEffects().size(), 3u);
    for (int i = 0; i < 3; ++i) vfx::VFXSystem::Instance().Update(0.02f);

    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    // Particle draws are recorded as quads away from the prop; the prop's two objects sit
    // between them.
    std::vector<float> order;  // the x of each draw's centre, in pixels
    for (const auto& draw : Gfx().Draws()) order.push_back((draw.Bounds().left + draw.Bounds().right) * 0.5f);
    ASSERT_GE(order.size(), 4u);
    EXPECT_LT(std::abs(order.front() - 200.0f), 10.0f) << order.front();
    EXPECT_LT(std::abs(order.back() - 600.0f), 10.0f) << order.back();
    for (size_t i = 1; i + 1 < order.size(); ++i) {
        EXPECT_GT(order[i], 150.0f);
        EXPECT_LT(order[i], 300.0f);
    }
}

// The prop's and the actor's debug shapes are queued only while their switches are on.
TEST_F(PropDrawTest, DebugShapesAreDrawnOnlyWhileTheirSwitchIsOn) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    dd::Manager& shapes = dd::Manager::Instance();
    const auto drawsOfDebug = [&](wvh::WVHObj& object) {
        shapes.Flush();
        Gfx().ClearRecord();
        object.DrawDebug({0.0f, 0.0f}, 1.0f);
        shapes.Flush();
        return Gfx().Draws().size();
    };
    bool* switches = wvh::GetDebugFlags().m_Switches;
    EXPECT_EQ(drawsOfDebug(*prop), 0u);
    switches[wvh::DRAW_PROP_DEBUG] = true;
    EXPECT_GT(drawsOfDebug(*prop), 0u);
    switches[wvh::DRAW_PROP_DEBUG] = false;

    wvh::WVHActor actor(&level);
    EXPECT_EQ(drawsOfDebug(actor), 0u);
    switches[wvh::DRAW_ACTOR_DEBUG] = true;
    EXPECT_GT(drawsOfDebug(actor), 0u);
    switches[wvh::DRAW_ACTOR_DEBUG] = false;
}

}  // namespace
