// The demo's tea counter on the offscreen device over the stand-in level (64 x 64 pixel
// screen, tiles of 8 x 8 pixels from (8, 0)): drawn at its tile with its glow, pulse, bounce,
// a placed item and its sparkles, and worked at by the chef after a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/math/random.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/wvh/objects/prop_gl_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace {

constexpr int kSize = static_cast<int>(dx9test::kSize);

using imagestest::Channel;
using imagestest::Ink;
using imagestest::InkOf;
using propgltest::PropGlTest;

// The demo's tea counter, its figures packed from the demo's sources, drawn at a quarter of
// its size: about 25 pixels across.
class DemoCounterGlTest : public PropGlTest {
protected:
    void SetUp() override {
        PropGlTest::SetUp();
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, Folder().Path()));
        std::error_code error;
        std::filesystem::copy(
            demo / "ui_img/props", folder / "ui_img/props",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        std::filesystem::copy(
            demo / "effects", folder / "effects",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        for (const char* table : {"infos/propstates.lua", "infos/items.lua", "infos/specialfx.lua"}) {
            std::filesystem::copy_file(demo / table, folder / table, std::filesystem::copy_options::overwrite_existing,
                                       error);
            ASSERT_FALSE(error) << table;
        }
        WriteFile("infos/props.lua",
                  "Props = { { Name = 'Counter', BaseAnim = 'counter', Scale = 0.25,\n"
                  "            States = 'CounterIdle, CounterBrewing, CounterReady' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHItemData::Instance().Load();
        vfx::VFXSystemData::Instance().Load();
        LoadFigures();
        ui::SpriteSet::GetInstance().AddSet("ui_img/props/sprites.lua", false);
        // The glow outline's own shader package.
        Renderer().ReloadShaders();
    }
    void TearDown() override {
        vfx::VFXSystem::Instance().Clear();
        // The outline keeps a copy of the package; it belongs to this test's renderer.
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        PropGlTest::TearDown();
    }

    // The counter's bottom centre: the anchor of tile (3, 4).
    static constexpr int kAnchorX = 36;
    static constexpr int kAnchorY = 40;
};

TEST_F(DemoCounterGlTest, TheCounterStandsOnItsTileAndMeasuresWhatItDraws) {
    wvh::WVHProp& counter = Prop("Counter", 3, 4);
    ASSERT_EQ(counter.GetAnimation().GetAnimationName(), "counter_idle");
    const std::vector<uint32_t> plain = Drawn();
    const Ink ink = InkOf(plain, dx9test::kBlack);
    // About 27 pixels across the worktop, centred on the anchor, standing on the tile's
    // bottom edge, about 24 pixels tall.
    EXPECT_NEAR((ink.left + ink.right) * 0.5f, kAnchorX, 1.5f);
    EXPECT_NEAR(ink.Width(), 27, 2);
    EXPECT_NEAR(ink.bottom, kAnchorY - 1, 1);
    EXPECT_NEAR(ink.Height(), 24, 3);
    // The wooden front under the worktop.
    const uint32_t front = plain[static_cast<size_t>((kAnchorY - 5) * kSize + kAnchorX)];
    EXPECT_GT(Channel(front, 16), Channel(front, 8));
    EXPECT_GT(Channel(front, 8), Channel(front, 0));

    // The measured bounds are those of the drawn pixels.
    math::Vec2 min;
    math::Vec2 max;
    counter.GetRenderBounds(min, max);
    EXPECT_NEAR(Px(min.x), ink.left, 1);
    EXPECT_NEAR(Px(min.y), ink.top, 1);
    EXPECT_NEAR(Px(max.x), ink.right, 1);
    EXPECT_NEAR(Px(max.y), ink.bottom, 1);
}

TEST_F(DemoCounterGlTest, GlowPulseAndBounceShowInItsPixels) {
    wvh::WVHProp& counter = Prop("Counter", 3, 4);
    const std::vector<uint32_t> plain = Drawn();
    const Ink plainInk = InkOf(plain, dx9test::kBlack);
    const size_t front = static_cast<size_t>((kAnchorY - 5) * kSize + kAnchorX);

    // Glow: pixels around the counter in the glow colour, none far from it.
    counter.SetGlow(true, 0.0f);
    const std::vector<uint32_t> glowing = Drawn();
    counter.SetGlow(false, 0.0f);
    int ring = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const size_t at = static_cast<size_t>(y * kSize + x);
            if (plain[at] != dx9test::kBlack || glowing[at] == dx9test::kBlack) continue;
            EXPECT_TRUE(x >= plainInk.left - 4 && x <= plainInk.right + 4 && y >= plainInk.top - 4 &&
                        y <= plainInk.bottom + 4)
                << x << "," << y;
            ring += dx9test::ColourNear(glowing[at], wvh::WVHProp::kGlowColour, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(ring, 20);

    // A pending use: the pulse pass brightens the counter by up to a quarter, at its peak a
    // quarter of a second after the use was queued.
    counter.SetIsQueuedForUse(true);
    counter.Tick(0.25f);
    const std::vector<uint32_t> pulsing = Drawn();
    EXPECT_NEAR(Channel(pulsing[front], 8) - Channel(plain[front], 8), 64, 8);
    EXPECT_NEAR(Channel(pulsing[front], 0) - Channel(plain[front], 0), 64, 8);
    // Highlighted: a steady fifth.
    counter.SetHighlighted(true);
    const std::vector<uint32_t> highlighted = Drawn();
    EXPECT_NEAR(Channel(highlighted[front], 8) - Channel(plain[front], 8), 51, 8);
    counter.SetHighlighted(false);
    counter.SetIsQueuedForUse(false);

    // Bounce: squashed wider and lower at three tenths of it, then back as it was.
    counter.StartBounce();
    counter.TickBounce(0.075f);
    const Ink squashed = InkOf(Drawn(), dx9test::kBlack);
    EXPECT_GE(squashed.Width(), plainInk.Width() + 3);
    EXPECT_LE(squashed.Height(), plainInk.Height() - 3);
    EXPECT_NEAR(squashed.bottom, plainInk.bottom, 1);
    for (int i = 0; i < 10; ++i) counter.TickBounce(0.05f);
    ASSERT_FALSE(counter.IsBouncing());
    const Ink settled = InkOf(Drawn(), dx9test::kBlack);
    EXPECT_EQ(settled.Width(), plainInk.Width());
    EXPECT_EQ(settled.Height(), plainInk.Height());
}

TEST_F(DemoCounterGlTest, APlacedItemAppearsOnTheCounter) {
    wvh::WVHProp& counter = Prop("Counter", 3, 4);
    const std::vector<uint32_t> bare = Drawn();
    counter.SetPlacedObject(wvh::WVHItemData::Instance().FindByName("Tea"));
    const std::vector<uint32_t> served = Drawn();
    // The cup: white pixels where the counter had none, over the worktop.
    int cup = 0;
    for (int y = kAnchorY - 26; y < kAnchorY - 14; ++y) {
        for (int x = kAnchorX - 14; x < kAnchorX + 14; ++x) {
            const size_t at = static_cast<size_t>(y * kSize + x);
            const bool white =
                Channel(served[at], 16) > 200 && Channel(served[at], 8) > 200 && Channel(served[at], 0) > 200;
            cup += white && served[at] != bare[at] ? 1 : 0;
        }
    }
    EXPECT_GT(cup, 4);
    counter.SetPlacedObject(nullptr);
    EXPECT_EQ(Drawn(), bare);
}

// The counter's sparkles, played without a position, burst from its item spot: the added
// pixels gather around the spot (about 6 pixels left of and 19 above the anchor, the figure
// being drawn mirrored), not around the prop's position or the screen's corner.
TEST_F(DemoCounterGlTest, ItsEffectBurstsFromTheItemSpot) {
    wvh::WVHProp& counter = Prop("Counter", 3, 4);
    const std::vector<uint32_t> plain = Drawn();
    math::Random::Instance().Seed(7u);
    counter.PlayEffect("sparkle_burst", {0.0f, 0.0f});
    ASSERT_EQ(counter.GetEffects().size(), 1u);
    vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (int frame = 0; frame < 6; ++frame) system.Update(1.0f / 30.0f);
    const std::vector<uint32_t> sparkling = Frame([&] {
        counter.Render({0.0f, 0.0f}, 1.0f);
        system.Render({0.0f, 0.0f}, 1.0f);
    });
    int added = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const size_t at = static_cast<size_t>(y * kSize + x);
            if (sparkling[at] == plain[at]) continue;
            ++added;
            sumX += x;
            sumY += y;
        }
    }
    ASSERT_GT(added, 4);
    EXPECT_NEAR(sumX / added, kAnchorX - 6, 5.0);
    EXPECT_NEAR(sumY / added, kAnchorY - 19, 5.0);
}

// A click on the counter, as the level passes it on: the chef (the "staff" group's actor)
// walks to the counter's access tile left of it, works there while the counter brews and
// pulses for the pending use, then the counter is ready: it bounces, shows the cup and
// sparkles, and the use is over.
TEST_F(DemoCounterGlTest, AClickSendsTheChefToWorkAtTheCounterUntilTheTeaIsReady) {
    WriteFile("infos/props.lua",
              "Props = { { Name = 'Counter', BaseAnim = 'counter', Scale = 0.25, AccessDir = 'left',\n"
              "            States = 'CounterIdle, CounterBrewing, CounterReady' } }\n");
    wvh::WVHPropData::Instance().Load();
    WriteFile("infos/actors.lua",
              "Actors = { { Name = 'Chef', Groups = 'staff', BoneRig = 'Heroine', WalkSpeed = 1.2, Scale = 0.25 } }\n");
    ASSERT_TRUE(testsupport::LoadDemoActors());
    double now = 20.0;
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    auto ownedCounter = std::make_unique<wvh::WVHProp>(&m_Level);
    auto* counter = ownedCounter.get();
    counter->SetTypeName("PROP");
    counter->SetTilePosition(3, 4);
    ASSERT_TRUE(counter->Init("Counter"));
    m_Level.AddObject(std::move(ownedCounter));
    auto ownedChef = std::make_unique<wvh::WVHActor>(&m_Level);
    auto* chef = ownedChef.get();
    chef->SetTypeName("ACTOR");
    chef->SetTilePosition(0, 1);
    ASSERT_TRUE(chef->Init("Chef"));
    m_Level.AddObject(std::move(ownedChef));
    const auto frame = [&](float dt) {
        now += dt;
        m_Level.Update(dt);
        vfx::VFXSystem::Instance().Update(dt);
    };
    const auto draw = [&] {
        return Frame([&] {
            counter->Render({0.0f, 0.0f}, 1.0f);
            vfx::VFXSystem::Instance().Render({0.0f, 0.0f}, 1.0f);
        });
    };
    frame(0.0f);
    const std::vector<uint32_t> idle = draw();
    const size_t front = static_cast<size_t>((kAnchorY - 5) * kSize + kAnchorX);

    counter->OnClick({0.0f, 0.0f});
    EXPECT_EQ(counter->GetUseCount(), 1);
    constexpr float kStep = 1.0f / 30.0f;
    int frames = 0;
    while (!(chef->GetTileX() == 2 && chef->GetTileY() == 4) && frames < 300) {
        frame(kStep);
        ++frames;
    }
    ASSERT_LT(frames, 300) << "the chef did not reach the counter";

    // Working: the counter brews and pulses while the use is pending.
    int brightest = 0;
    for (int i = 0; i < 15; ++i) {
        frame(kStep);
        const std::vector<uint32_t> working = draw();
        brightest = std::max(brightest, Channel(working[front], 8) - Channel(idle[front], 8));
    }
    EXPECT_EQ(counter->GetStateName(), names::HashedName("CounterBrewing"));
    EXPECT_GT(brightest, 30);

    // The activation's 2.5 s end: ready, bouncing, the cup on it and its sparkles playing.
    while (counter->GetStateName() != names::HashedName("CounterReady") && frames < 600) {
        frame(kStep);
        ++frames;
    }
    ASSERT_EQ(counter->GetStateName(), names::HashedName("CounterReady"));
    // Its enter set runs an action a frame: the bounce, the cup, the sparkles.
    for (int i = 0; i < 6 && counter->GetEffects().empty(); ++i) frame(kStep);
    EXPECT_TRUE(counter->IsBouncing());
    ASSERT_NE(counter->GetPlacedObject(), nullptr);
    EXPECT_EQ(counter->GetPlacedObject()->name, names::HashedName("Tea"));
    EXPECT_FALSE(counter->GetEffects().empty());
    for (int i = 0; i < 15; ++i) frame(kStep);
    EXPECT_FALSE(counter->IsBouncing());
    EXPECT_EQ(counter->GetUseCount(), 0);
    const std::vector<uint32_t> ready = draw();
    int changed = 0;
    for (int y = kAnchorY - 30; y < kAnchorY; ++y) {
        for (int x = kAnchorX - 16; x < kAnchorX + 16; ++x) {
            const size_t at = static_cast<size_t>(y * kSize + x);
            changed += ready[at] != idle[at] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 20);  // the cup and the sparkles
    util::Clock::Instance().SetTimeSource({});
}

}  // namespace
