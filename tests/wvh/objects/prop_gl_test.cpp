// Props on the offscreen device over the stand-in level (64 x 64 pixel screen, tiles of 8 x 8
// pixels from (8, 0)): the bounds measured from the drawn pixels, and the demo's tea counter
// drawn at its tile with its glow, pulse, bounce and a placed item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace prop_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
constexpr int kSize = static_cast<int>(dx9test::kSize);

using imagestest::Channel;
using imagestest::Ink;
using imagestest::InkOf;

class PropGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        SetContentScale(1.0f, 1.0f);
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_level.LoadLayout(layout));
    }
    void TearDown() override {
        m_prop.reset();
        m_level.GetObjects().Clear();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    void LoadFigures() {
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    }

    wvh::WVHProp& Prop(const std::string& kind, int tileX, int tileY) {
        m_prop = std::make_unique<wvh::WVHProp>(&m_level);
        m_prop->SetTypeName("PROP");
        m_prop->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(m_prop->Init(kind));
        return *m_prop;
    }

    // One frame: the background, then what draw draws.
    template <typename Draw>
    std::vector<uint32_t> Frame(Draw draw) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        draw();
        Renderer().EndScene();
        return ReadBack();
    }

    // The prop drawn at the level's view.
    std::vector<uint32_t> Drawn() {
        return Frame([&] { m_prop->Render(m_level.GetViewOffset(), m_level.GetViewScale()); });
    }

    // The pixel (rounded) of a screen-unit coordinate.
    static int Px(float units) { return static_cast<int>(std::lround(units / kPixel)); }

    testsupport::StandInLevel m_level;
    std::unique_ptr<wvh::WVHProp> m_prop;
};

// A 32 x 32 pixel quad standing on the anchor whose picture is clear in its 10 left columns
// and its 6 top rows: the inked pixels start 10 pixels right of and 6 below the geometry. (A
// clear last row and column too, as real pictures have: figures sample their pictures with
// wrapping, so ink on one edge bleeds into the opposite one.)
TEST_F(PropGlTest, BoundsAreMeasuredFromTheDrawnPixelsNotTheGeometry) {
    img::Picture inset = imagestest::Solid(32, 32, 0x00000000u);
    for (uint32_t y = 6; y < 31; ++y) {
        for (uint32_t x = 10; x < 31; ++x) inset.SetArgb(x, y, 0xFFE03020u);
    }
    WritePicture("vanim/inset.png", inset);
    WriteFile("vanim/inset_idle.va1",
              vanimtest::ToVa1({vanimtest::Square("panel", "vanim/inset.png", 0.0f, 0.0f, -16.0f, 16.0f)}));
    LoadFigures();
    WriteFile("infos/props.lua",
              "Props = { { Name = 'Inset', BaseAnim = 'inset', States = 'Idle', IsFlipped = true } }");
    WriteFile("infos/propstates.lua", "PropStates = { { Name = 'Idle', PropAnim = 'idle' } }");
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();

    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        m_level.SetView({0.0f, 0.0f}, zoom);
        wvh::WVHProp& prop = Prop("Inset", 2, 4);
        ASSERT_TRUE(prop.AreBoundsKnown());
        // Geometry: (-16, -32) to (16, 0) pixels around the anchor at zoom 1; the last inked
        // column and row are those of the picture's 31st texel, one short of the geometry's.
        EXPECT_NEAR(prop.GetRenderMin().x / kPixel, -16.0f * zoom + 10.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMin().y / kPixel, -32.0f * zoom + 6.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMax().x / kPixel, 31.0f * zoom - 1.0f - 16.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMax().y / kPixel, 31.0f * zoom - 1.0f - 32.0f * zoom, 1.0f);

        // The hit test: inside the inked part yes, on the clear strip of the geometry no.
        math::Vec2 min;
        math::Vec2 max;
        prop.GetRenderBounds(min, max);
        const auto levelPoint = [&](float x, float y) { return math::Vec2{x, y} / zoom; };
        EXPECT_TRUE(prop.HitTest(levelPoint((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f)));
        EXPECT_FALSE(prop.HitTest(levelPoint(min.x - 5.0f * zoom * kPixel, (min.y + max.y) * 0.5f)));
        EXPECT_FALSE(prop.HitTest(levelPoint((min.x + max.x) * 0.5f, min.y - 3.0f * zoom * kPixel)));

        if (zoom == 1.0f) {
            // The bounds are those of the pixels the prop draws.
            const Ink ink = InkOf(Drawn(), dx9test::kBlack);
            EXPECT_NEAR(ink.left, Px(min.x), 1);
            EXPECT_NEAR(ink.top, Px(min.y), 1);
            EXPECT_NEAR(ink.right, Px(max.x), 1);
            EXPECT_NEAR(ink.bottom, Px(max.y), 1);
        }
    }
}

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
    auto* counter = new wvh::WVHProp(&m_level);
    counter->SetTypeName("PROP");
    counter->SetTilePosition(3, 4);
    ASSERT_TRUE(counter->Init("Counter"));
    m_level.AddObject(counter);
    auto* chef = new wvh::WVHActor(&m_level);
    chef->SetTypeName("ACTOR");
    chef->SetTilePosition(0, 1);
    ASSERT_TRUE(chef->Init("Chef"));
    m_level.AddObject(chef);
    const auto frame = [&](float dt) {
        now += dt;
        m_level.Update(dt);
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
    EXPECT_EQ(counter->GetStateName(), HashedName("CounterBrewing"));
    EXPECT_GT(brightest, 30);

    // The activation's 2.5 s end: ready, bouncing, the cup on it and its sparkles playing.
    while (counter->GetStateName() != HashedName("CounterReady") && frames < 600) {
        frame(kStep);
        ++frames;
    }
    ASSERT_EQ(counter->GetStateName(), HashedName("CounterReady"));
    // Its enter set runs an action a frame: the bounce, the cup, the sparkles.
    for (int i = 0; i < 6 && counter->GetEffects().empty(); ++i) frame(kStep);
    EXPECT_TRUE(counter->IsBouncing());
    ASSERT_NE(counter->GetPlacedObject(), nullptr);
    EXPECT_EQ(counter->GetPlacedObject()->name, HashedName("Tea"));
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

}  // namespace prop_gl_test
