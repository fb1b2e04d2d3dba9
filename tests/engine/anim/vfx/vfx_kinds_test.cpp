// The effect kinds through the system: P2D effects over real particle files (spawn count,
// place, mirroring, scale, the end with the last particle, a file that does not load), VIDEO
// effects over the installed video source (clip placement and scale, tint, the end of a
// clip, a missing clip or source, preloading) and SPRITE effects over the sprite pool
// (placement, reuse of records with their pictures, none kept after a clear).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/vfx/system/sfx_p2d.h"
#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/sprite_pool.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/anim/vfx/vfx_test_support.h"

namespace vfxtest {
namespace {

using vfx::SFXType;

constexpr const char* kRows = R"(
    { Name = "clip", Type = "VIDEO", File = "clip" },
    { Name = "short", Type = "VIDEO", File = "short", Sound = "chime" },
    { Name = "lost", Type = "VIDEO", File = "lost" },
    { Name = "star", Type = "SPRITE", File = "pics/star.png", Sound = "whoosh", SpriteScale = 1.5,
      SpriteAdditive = true },
    { Name = "spin", Type = "SPRITE", File = "art/spinner.png" },
    { Name = "dots", Type = "P2D", File = "effects/dots.p2d", P2DCount = 3, Sound = "chime" },
    { Name = "broken", Type = "P2D", File = "effects/none.p2d" },
)";

// One group of still 8 x 8 pixel particles that live half a second.
constexpr const char* kDots = R"(System = { SrcWidth = 1000, SrcHeight = 500 }
Part2D = { { Image = "pics/dot.png", MaxC = 8, Lifespan = { 0.5, 0.5 },
    SizeFromMin = { 0.008, 0.016 }, SizeFromMax = { 0.008, 0.016 },
    SizeToMin = { 0.008, 0.016 }, SizeToMax = { 0.008, 0.016 },
    MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } } })";

class VFXKindsTest : public VFXTest {};

TEST_F(VFXKindsTest, AParticleEffectSpawnsItsCountAtItsPlaceAndEndsWithItsLastParticle) {
    Gfx().AddPicture("pics/dot.png", 8, 8);
    WriteFile("effects/dots.p2d", kDots);
    UseTable(kRows);
    auto* effect = dynamic_cast<vfx::SFXP2D*>(System().Play("dots", 1.5f, {0.4f, 0.6f}, -1.0f, true));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(SoundRequested("chime"));
    part2d::Part2D* particles = effect->GetSet()->GetParticles();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetLiveCount(), 3);
    EXPECT_TRUE(particles->IsMirrored());

    // Drawn in the default pass at the effect's scale, around its place.
    Gfx().ClearRecord();
    System().RenderDefault({0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(particles->GetScale(), 1.5f);
    ASSERT_FALSE(Gfx().Draws().empty());
    const auto box = Gfx().Draws()[0].Bounds();
    EXPECT_NEAR((box.left + box.right) * 0.5f, 0.4f * 1.5f * 1000.0f, 1.0f);

    System().Update(0.3f);
    EXPECT_FALSE(System().IsDone(effect));
    System().Update(0.3f);
    EXPECT_TRUE(System().IsDone(effect));
    System().Update(0.1f);
    EXPECT_EQ(System().GetActiveCount(), 0u);

    // A file that does not load leaves nothing alive: the effect ends at its first update.
    SFXType* broken = System().Play("broken", {0.5f, 0.5f}, -1.0f, false);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(System().IsDone(broken));
    System().Update(0.1f);
    EXPECT_TRUE(System().IsDone(broken));
}

// A particle effect that is moved (a coin flying to the score) takes its live particles along:
// they are drawn around its new place, and a later spawn is not needed for that.
TEST_F(VFXKindsTest, AMovedParticleEffectTakesItsLiveParticlesAlong) {
    Gfx().AddPicture("pics/dot.png", 8, 8);
    WriteFile("effects/dots.p2d", kDots);
    UseTable(kRows);
    SFXType* effect = System().Play("dots", {0.4f, 0.6f}, -1.0f, false);
    ASSERT_NE(effect, nullptr);
    System().Update(0.1f);
    for (const math::Vec2 place : {math::Vec2{0.7f, 0.2f}, math::Vec2{0.1f, 0.9f}}) {
        effect->SetPosition(place, effect->GetAnchor());
        Gfx().ClearRecord();
        System().RenderDefault({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const auto box = Gfx().Draws()[0].Bounds();
        EXPECT_NEAR((box.left + box.right) * 0.5f, place.x * 1000.0f, 1.0f);
        EXPECT_NEAR((box.top + box.bottom) * 0.5f, place.y * 500.0f, 1.0f);
    }
}

TEST_F(VFXKindsTest, AVideoEffectDrawsItsClipAtItsPlaceAndScaleAndTintsItOnce) {
    TestVideo& clip = m_videos.Add("clip");
    clip.scale = 2.0f;
    UseTable(kRows);
    SFXType* effect = System().Play("clip", 1.5f, {0.6f, 0.7f}, -1.0f, true);
    ASSERT_NE(effect, nullptr);
    effect->SetColor({0.0f, 1.0f, 0.0f, 1.0f});

    System().RenderDefault({0.1f, 0.2f}, 2.0f);
    ASSERT_EQ(m_videos.drawn.size(), 1u);
    const TestVideo::Drawn& drawn = m_videos.drawn[0];
    EXPECT_NEAR(drawn.position.x, 0.1f, 1e-6f);
    EXPECT_NEAR(drawn.position.y, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(drawn.scale, 3.0f);
    EXPECT_TRUE(drawn.mirrored);
    EXPECT_FLOAT_EQ(drawn.offset.y, 0.2f);
    EXPECT_FLOAT_EQ(drawn.viewScale, 2.0f);
    // The clip keeps its own scale between draws, and the tint was given once.
    EXPECT_FLOAT_EQ(clip.scale, 2.0f);
    ASSERT_EQ(clip.tints.size(), 1u);
    EXPECT_FLOAT_EQ(clip.tints[0].y, 1.0f);

    // A started effect moved by its caller draws its clip at the new place.
    effect->SetPosition({0.9f, 0.9f}, {0.0f, 0.0f});
    System().RenderDefault({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(m_videos.drawn.size(), 2u);
    EXPECT_NEAR(m_videos.drawn[1].position.x, 0.4f, 1e-6f);
    EXPECT_EQ(clip.tints.size(), 1u);
}

TEST_F(VFXKindsTest, AVideoEffectEndsWithItsClipOrAtOnceWithoutOne) {
    struct Case {
        const char* name;
        bool withSource;
        int updatesUntilDone;
    };
    // "short" has 3 frames of 0.1 s: ticked while fewer frames than that have been shown.
    const Case cases[] = {{"short", true, 4}, {"lost", true, 1}, {"short", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.withSource ? " with a source" : " without a source"));
        UseTable(kRows);  // the previous system gives its clips back first
        m_videos.Add("short", 3);
        vfx::SetVideoSource(c.withSource ? &m_videos : nullptr);
        SFXType* effect = System().Play(c.name, {0.5f, 0.5f}, -1.0f, false);
        ASSERT_NE(effect, nullptr);
        int updates = 0;
        while (!effect->IsDone() && updates < 20) {
            System().Update(0.1f);
            ++updates;
        }
        EXPECT_EQ(updates, c.updatesUntilDone);
        System().RenderDefault({0.0f, 0.0f}, 1.0f);
        vfx::SetVideoSource(&m_videos);
    }
    // Every clip taken went back when its effect left.
    System().Update(0.1f);
    EXPECT_EQ(m_videos.returned, m_videos.handedOut);
}

TEST_F(VFXKindsTest, PreloadVideosAsksForTheClipOfEveryVideoRow) {
    UseTable(kRows);
    System().PreloadVideos();
    EXPECT_EQ(m_videos.preloaded, (std::vector<std::string>{"clip", "short", "lost"}));
    EXPECT_EQ(m_videos.handedOut, 0);
}

TEST_F(VFXKindsTest, ASpriteEffectLeavesItsPictureInThePoolWhichReusesRecords) {
    Gfx().AddPicture("pics/star.png", 16, 16);
    // A sprite set named like the file's base name wins over the file.
    Gfx().AddPicture("art/wheel.png", 8, 8);
    WriteFile("sprites.lua", R"(Sprites = { { Name = "spinner", ImageFile = "art/wheel.png", SpriteC = 1 } })");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    UseTable(kRows);
    vfx::SpritePool& pool = System().GetSpritePool();

    SFXType* star = System().Play("star", 2.0f, {0.3f, 0.4f}, -1.0f, true);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->IsDone());
    EXPECT_TRUE(SoundRequested("whoosh"));
    ASSERT_EQ(pool.GetInUseCount(), 1u);
    const vfx::PooledSprite& record = *pool.GetInUse(0);
    EXPECT_EQ(record.sprite.GetImageName(), "pics/star.png");
    EXPECT_TRUE(record.sprite.IsAdditive());
    EXPECT_FLOAT_EQ(record.position.x, 0.3f);
    EXPECT_FLOAT_EQ(record.scale, 3.0f);
    EXPECT_TRUE(record.flipped);

    // A plain picture shows its one pass in the next frame; the record goes back to the free
    // list and the next sprite effect takes it.
    System().Update(0.1f);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(System().GetActiveCount(), 0u);
    System().Play("spin", {0.5f, 0.5f}, -1.0f, false);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    ASSERT_EQ(pool.GetInUseCount(), 1u);
    EXPECT_EQ(pool.GetInUse(0)->sprite.GetName(), "spinner");
    EXPECT_FLOAT_EQ(pool.GetInUse(0)->scale, 1.0f);

    // Clear gives every record back, without its picture: the pictures' resources may be
    // emptied after it, and a record taken again must not hold on to one of them.
    System().Clear();
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    ASSERT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetFree(0)->sprite.GetImageName(), "");
    EXPECT_EQ(pool.GetFree(0)->sprite.GetName(), "");
}

TEST(SpritePool, ALimitStopsNewRecordsOnlyOnceTheInUseListPassesIt) {
    vfx::SpritePool pool(2, 2);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    std::vector<vfx::PooledSprite*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool.Acquire());
    // Two free records, then a new one while the in-use list holds no more than the limit,
    // then none.
    EXPECT_NE(taken[0], nullptr);
    EXPECT_NE(taken[1], nullptr);
    EXPECT_NE(taken[2], nullptr);
    EXPECT_EQ(taken[3], nullptr);
    EXPECT_EQ(pool.GetInUseCount(), 3u);

    vfx::SpritePool unlimited(0, -1);
    for (int i = 0; i < 10; ++i) EXPECT_NE(unlimited.Acquire(), nullptr);
}

}  // namespace
}  // namespace vfxtest
