// The framework's drawing helpers on the recording renderer: the outline drawn with the
// "solid_color" package and with the texture-stage fallback, the stage guard, the UI scale
// step, the image-cache list restored after a display reset, and the progress bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/prop/wvh_progress_bar.h"
#include "wvh/objects/wvh_util.h"

namespace {

using testsupport::RecordingGraphics;
using wvh::WVHUtil;

constexpr uint32_t kGlow = 0xFFFFD7B9u;  // the props' glow colour
// The outline's eight steps around its point, in drawing order.
constexpr float kRing[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

// The box centre of each draw, in pixels.
std::vector<math::Vec2> Centres(const std::vector<RecordingGraphics::Draw>& draws) {
    std::vector<math::Vec2> centres;
    for (const auto& draw : draws) {
        const RecordingGraphics::Box box = draw.Bounds();
        centres.push_back({(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f});
    }
    return centres;
}

// A 20-pixel square figure at the screen's centre (1000 x 500 logical screen).
class OutlineTest : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        WVHUtil::ReleaseOutlineShader();  // taken from this test's renderer
        Gfx().AddPicture("body.png", 16, 16);
        WriteSource("fig", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f)});
        LoadCache();
        ASSERT_TRUE(figure->SetAnimation("fig"));
        figure->SetPosition({0.25f, 0.25f});
        // The centre of the figure drawn plainly at the outline's point.
        figure->SetPosition(point);
        Gfx().ClearRecord();
        figure->Render({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        centre = Centres(Gfx().Draws())[0];
        figure->SetPosition({0.25f, 0.25f});
        Gfx().ClearRecord();
    }
    void TearDown() override {
        figure.reset();
        WVHUtil::ReleaseOutlineShader();
        FigureTest::TearDown();
    }

    // The eight draws sit at the centre plus these pixel steps, in this order.
    void ExpectRing(float stepX, float stepY) {
        const std::vector<math::Vec2> centres = Centres(Gfx().Draws());
        ASSERT_EQ(centres.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(centres[i].x, centre.x + kRing[i][0] * stepX, 0.01f);
            EXPECT_NEAR(centres[i].y, centre.y + kRing[i][1] * stepY, 0.01f);
        }
        // The figure is back where it was.
        EXPECT_EQ(figure->GetPosition().x, 0.25f);
        EXPECT_EQ(figure->GetPosition().y, 0.25f);
    }

    std::unique_ptr<bones::VAnimInstance> figure = std::make_unique<bones::VAnimInstance>();
    const math::Vec2 point{0.5f, 0.5f};
    math::Vec2 centre{0.0f, 0.0f};
};

TEST_F(OutlineTest, WithTheSolidColourPackage) {
    auto package = std::make_unique<testsupport::RecordingShader>();
    const auto log = package->SharedLog();
    Gfx().AddShaderPackage("solid_color", std::move(package));

    // Without a level the scale step is 1: three pixels each way; the distance is unused.
    WVHUtil::DrawOutline(*figure, point, 0.3f, kGlow, {0.0f, 0.0f}, 1.0f);
    ExpectRing(3.0f, 3.0f);
    ASSERT_EQ(log->size(), 3u);
    EXPECT_EQ((*log)[0], "SetParameter(solid_color, 1, 0.843137, 0.72549, 1)");
    EXPECT_EQ((*log)[1], "Begin()");
    EXPECT_EQ((*log)[2], "End()");
    for (const auto& call : Gfx().Calls()) EXPECT_EQ(call.rfind("SetTexStage", 0), std::string::npos) << call;

    // A level zoomed to 1.2 doubles the step.
    testsupport::StandInLevel level;
    level.SetZoom(1.2f);
    wvh::WVHLevelBase::SetCurrent(&level);
    Gfx().ClearRecord();
    WVHUtil::DrawOutline(*figure, point, 0.3f, kGlow, {0.0f, 0.0f}, 1.0f);
    wvh::WVHLevelBase::SetCurrent(nullptr);
    ExpectRing(6.0f, 6.0f);
}

TEST_F(OutlineTest, WithoutThePackageTheStageDrawsTheVertexColour) {
    figure->SetAdditive(true);
    WVHUtil::DrawOutline(*figure, point, 0.008f, kGlow, {0.0f, 0.0f}, 1.0f);
    // The distance in screen units on both axes: 8 pixels across, 4 down.
    ExpectRing(8.0f, 4.0f);
    for (const auto& draw : Gfx().Draws()) {
        ASSERT_FALSE(draw.vertices.empty());
        EXPECT_EQ(draw.vertices[0].colour, kGlow);
    }
    const std::vector<std::string>& calls = Gfx().Calls();
    const std::vector<std::string> before = {"SetTexStage(0, 4, 3)", "SetTexStage(0, 0, 7)", "SetTexStage(0, 5, 3)",
                                             "SetTexStage(0, 2, 9)"};
    ASSERT_GE(calls.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), before);
    // Stage 0 is back to modulating the texture, and the figure to white and additive.
    const auto& stages = Gfx().TexStages();
    EXPECT_EQ(stages.at({0, 4}), 0);
    EXPECT_EQ(stages.at({0, 0}), 9);
    EXPECT_EQ(stages.at({0, 1}), 8);
    EXPECT_EQ(stages.at({0, 5}), 0);
    EXPECT_EQ(stages.at({0, 2}), 9);
    EXPECT_EQ(stages.at({0, 3}), 8);
    EXPECT_EQ(figure->GetObject(0)->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(figure->IsAdditive());
}

// A figure of two pictures: the copies go object by object, each object's eight in ring
// order around where the object is drawn plainly, so its picture is bound once for all of
// them; the figure is back at its position afterwards.
TEST_F(OutlineTest, CopiesGoObjectByObject) {
    Gfx().AddPicture("hat.png", 16, 16);
    WriteSource("pair", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f),
                         vanimtest::Square("hat", "hat.png", 1.0f, 0.0f, -15.0f, 5.0f)});
    std::filesystem::remove("vanim/mega.p2k");  // built again with the new figure
    LoadCache();
    ASSERT_TRUE(figure->SetAnimation("pair"));
    // Each object drawn plainly at the outline's point.
    figure->SetPosition(point);
    Gfx().ClearRecord();
    figure->Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    const std::vector<math::Vec2> plain = Centres(Gfx().Draws());
    const graphics::Image* pictures[2] = {Gfx().Draws()[0].texture0, Gfx().Draws()[1].texture0};
    ASSERT_NE(pictures[0], pictures[1]);

    figure->SetPosition({0.25f, 0.25f});
    Gfx().ClearRecord();
    WVHUtil::DrawOutline(*figure, point, 0.008f, kGlow, {0.0f, 0.0f}, 1.0f);
    const std::vector<math::Vec2> centres = Centres(Gfx().Draws());
    ASSERT_EQ(centres.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const size_t object = i / 8;
        EXPECT_EQ(Gfx().Draws()[i].texture0, pictures[object]);
        EXPECT_NEAR(centres[i].x, plain[object].x + kRing[i % 8][0] * 8.0f, 0.01f);
        EXPECT_NEAR(centres[i].y, plain[object].y + kRing[i % 8][1] * 4.0f, 0.01f);
    }
    EXPECT_EQ(figure->GetPosition().x, 0.25f);
    EXPECT_EQ(figure->GetPosition().y, 0.25f);
    EXPECT_EQ(figure->GetPendingImageCount(), 0);
}

TEST_F(OutlineTest, StageGuardRestoresItsStage) {
    {
        const WVHUtil::StageGuard higher(2);
        const WVHUtil::StageGuard none(-1);
    }
    EXPECT_EQ(Gfx().Calls(), (std::vector<std::string>{"SetTexStage(2, 4, 6)"}));
}

TEST(UIScaleStep, FollowsTheLevelZoom) {
    EXPECT_EQ(WVHUtil::GetUIScaleStep(), 1.0f);  // no level: zoom 0.58
    testsupport::StandInLevel level;
    wvh::WVHLevelBase::SetCurrent(&level);
    struct Case {
        float zoom, step;
    };
    const Case cases[] = {{0.1f, 1.0f}, {0.65f, 1.0f}, {0.67f, 2.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}};
    for (const Case& c : cases) {
        level.SetZoom(c.zoom);
        EXPECT_EQ(WVHUtil::GetUIScaleStep(), c.step) << c.zoom;
    }
    wvh::WVHLevelBase::SetCurrent(nullptr);
}

// A render target that counts what the cache list asks of it.
class CountingCache : public graphics::ImageCache {
public:
    bool Create(uint32_t, uint32_t, uint32_t) override { return true; }
    void Clear(uint32_t) override {}
    void ReleaseSurface() override {}
    bool Recreate() override { return true; }
    void Bind(uint32_t) override {}
    bool RestoreBuffer() override {
        ++restored;
        return true;
    }
    void FreeMemoryCopy() override { ++freed; }
    int restored = 0;
    int freed = 0;
};

TEST(ImageCacheList, RestoredAfterADisplayReset) {
    CountingCache a, b;
    WVHUtil::AddCache(&a);
    WVHUtil::AddCache(&b);
    WVHUtil::AddCache(&a);
    EXPECT_EQ(WVHUtil::GetCaches().size(), 2u);

    testsupport::LogCapture log;
    gameflow::DisplayResetHooks::Instance().RunRestored();
    EXPECT_TRUE(log.Contains("Restoring caches..."));
    EXPECT_TRUE(log.Contains("2"));
    EXPECT_EQ(a.restored, 1);
    EXPECT_EQ(b.restored, 1);

    WVHUtil::RemoveCache(&a);
    WVHUtil::RemoveCache(&a);  // no longer listed: ignored
    EXPECT_EQ(a.freed, 1);
    WVHUtil::RemoveCache(&b);
    EXPECT_TRUE(WVHUtil::GetCaches().empty());
}

// The bar's pictures are 100 x 20 pixels on the 1000 x 500 screen.
class ProgressBarTest : public spritetest::SpriteTest {};

TEST_F(ProgressBarTest, FillsFromTheLeftAsTheCounterRuns) {
    Gfx().AddPicture("pics/bar_empty.png", 100, 20);
    Gfx().AddPicture("pics/bar_full.png", 100, 20);
    WriteFile("sprites.lua", "Sprites = { { Name = \"bar_empty\", ImageFile = \"pics/bar_empty.png\", SpriteC = 1 },"
                             " { Name = \"bar_full\", ImageFile = \"pics/bar_full.png\", SpriteC = 1 } }");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    math::Counter counter;
    counter.Start(10.0f);
    counter.Advance(4.0f);
    struct Case {
        bool reverse;
        float filledPixels;
    };
    for (const Case& c : {Case{false, 40.0f}, Case{true, 60.0f}}) {
        wvh::WVHProgressBar bar(nullptr, "psc_progress", &counter, {Px(200.0f), Py(100.0f)}, c.reverse, "bar");
        EXPECT_NEAR(bar.GetSize().x, Px(100.0f), 1e-6f);
        EXPECT_NEAR(bar.GetSize().y, Py(20.0f), 1e-6f);
        Gfx().ClearRecord();
        ASSERT_TRUE(bar.Render(false));
        const auto& draws = Gfx().Draws();
        ASSERT_EQ(draws.size(), 2u);
        const RecordingGraphics::Box empty = draws[0].Bounds();
        const RecordingGraphics::Box full = draws[1].Bounds();
        // Drawn vertices sit half a pixel up and left of the pixel grid.
        EXPECT_NEAR(empty.left, 199.5f, 0.01f);
        EXPECT_NEAR(empty.right, 299.5f, 0.01f);
        EXPECT_NEAR(full.left, empty.left, 0.01f);
        EXPECT_NEAR(full.right, empty.left + c.filledPixels, 0.01f);
        EXPECT_NEAR(full.top, empty.top, 0.01f);
        EXPECT_NEAR(full.bottom, empty.bottom, 0.01f);
    }
}

}  // namespace
