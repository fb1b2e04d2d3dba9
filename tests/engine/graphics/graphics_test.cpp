/*
 * Exercises the renderer base class without a graphics device, through a recording renderer whose
 * calls come back as text to be compared in order. Tests of the process-wide instance use a scoped
 * recorder, or save the installed factory, swap it and put it back. Tests of plain stored values
 * use a recorder on the stack. Screen metrics, pixel offsets and the finished-scene count are
 * shared by the process, so they are set first or compared with an earlier reading. The last tests
 * cover two helpers: the background loader's priority scope and the primitive count.
 */
#include "engine/graphics/graphics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/res/frame_stamp.h"
#include "engine/core/vfs/background_loader.h"
#include "engine/graphics/images/loader_priority_scope.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/shaders/shader.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace {

using testing::ElementsAre;
using testsupport::RecordingGraphics;
using testsupport::ScopedRecordingGraphics;

TEST(GraphicsInstance, CreateUsesTheInstalledFactoryOnceAndRegistersImageFormats) {
    ScopedRecordingGraphics graphics;
    ASSERT_NE(graphics.get(), nullptr);
    EXPECT_EQ(graphics::Graphics::Instance(), graphics.get());
    EXPECT_THAT(graphics->Calls(), ElementsAre("RegisterImageFormats()"));

    graphics::Graphics::Create();  // an instance exists: nothing happens
    EXPECT_EQ(graphics::Graphics::Instance(), graphics.get());
    // Still the one registration from the first creation, so the second Create did not register
    // the formats again.
    EXPECT_EQ(graphics->Calls().size(), 1u);
}

TEST(GraphicsInstance, CreateWithoutFactoryLogsAndMakesNone) {
    const graphics::Graphics::Factory previous = graphics::Graphics::GetFactory();
    // Create does nothing while an instance exists, so one left over has to go first or the
    // missing factory would not be noticed.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(nullptr);
    testsupport::LogCapture log;
    graphics::Graphics::Create();
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("No renderer implementation is installed"));
    graphics::Graphics::SetFactory(previous);
}

TEST(GraphicsInstance, ShutdownGraphicsResourcesShutsDownAndDeletes) {
    graphics::ShutdownGraphicsResources();  // nothing without a renderer
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);

    // Static for two reasons: a local struct and a lambda without captures can reach it, and it
    // can still be read after the renderer that sets it has been deleted.
    static bool shutDown = false;
    struct ShutdownWatch : RecordingGraphics {
        bool Shutdown() override {
            shutDown = true;
            return true;
        }
    };
    const graphics::Graphics::Factory previous = graphics::Graphics::GetFactory();
    // The return type is spelled out so that the lambda yields the base class pointer and not a
    // pointer to ShutdownWatch.
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<ShutdownWatch>(); });
    graphics::Graphics::Create();
    ASSERT_NE(graphics::Graphics::Instance(), nullptr);
    graphics::ShutdownGraphicsResources();
    EXPECT_TRUE(shutDown);
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);
    // The factory is process-wide, so the one saved above goes back for later tests.
    graphics::Graphics::SetFactory(previous);
}

// One call fills the renderer's size and the shared metrics with their derived values: 1 / 1366 =
// 0.000732, 768 / 1366 = 0.5622 and 1366 / 768 = 1.7786. The expected decimals are rounded, hence
// the tolerances.
TEST(GraphicsResolution, SetsTheProcessWideScreenValues) {
    ScopedRecordingGraphics graphics;
    ASSERT_TRUE(graphics->SetResolution(1366, 768));
    EXPECT_EQ(graphics->GetScreenWidth(), 1366u);
    EXPECT_EQ(graphics->GetScreenHeight(), 768u);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    EXPECT_EQ(screen.width, 1366.0f);
    EXPECT_EQ(screen.height, 768.0f);
    EXPECT_NEAR(screen.invWidth, 0.000732f, 1e-6);
    EXPECT_FLOAT_EQ(screen.invHeight, 1.0f / 768.0f);
    EXPECT_NEAR(screen.heightOverWidth, 0.5622f, 1e-4);
    EXPECT_NEAR(screen.widthOverHeight, 1.7786f, 1e-4);
}

TEST(GraphicsResolution, ZeroSizeIsRefusedAndChangesNothing) {
    ScopedRecordingGraphics graphics;
    // A valid size goes in first, so that a refused one can be seen to leave it alone. The metrics
    // hold inverses and ratios, which a zero size would turn into divisions by zero.
    graphics->SetResolution(1024, 768);
    testsupport::LogCapture log;
    EXPECT_FALSE(graphics->SetResolution(0, 768));
    EXPECT_FALSE(graphics->SetResolution(1024, 0));
    EXPECT_EQ(graphics->GetScreenWidth(), 1024u);
    EXPECT_EQ(math::GetScreenMetrics().width, 1024.0f);
    EXPECT_EQ(math::GetScreenMetrics().invHeight, 1.0f / 768.0f);
    // One line for the zero width and one for the zero height.
    EXPECT_EQ(log.Count("Refusing a screen size"), 2);
}

// These are the values other code may meet before any set-up: no screen size until SetResolution,
// -1 for a window position not yet known, and 0.5 as the neutral gamma.
TEST(GraphicsDefaults, ANewRendererStartsWithTheBaseState) {
    RecordingGraphics g;
    EXPECT_EQ(g.GetScreenWidth(), 0u);
    EXPECT_EQ(g.GetWindowX(), -1);
    EXPECT_EQ(g.GetWindowY(), -1);
    EXPECT_EQ(g.GetDrawScale(), 1.0f);
    EXPECT_EQ(g.GetScaleMode(), graphics::kScaleModeNone);
    EXPECT_EQ(g.GetGraphicsClass(), 3);
    EXPECT_EQ(g.GetGammaRed(), 0.5f);
    EXPECT_EQ(g.GetGammaBlue(), 0.5f);
    EXPECT_FALSE(g.GetBilinearFiltering());
    EXPECT_FALSE(g.GetFlags().renderTargetsDisabled);
    EXPECT_FALSE(g.GetFlags().portraitBlocked);
    EXPECT_EQ(g.GetLetterboxDrawer(), nullptr);
    EXPECT_TRUE(g.GetVideoStreams().empty());
}

// Without a device the base class answers as if drawing could go on: ready, checked and in a
// scene. What needs real hardware or shaders answers null, false or an "Unknown" text, so callers
// must handle those results.
TEST(GraphicsDefaults, BaseOperationsAnswerWithoutADevice) {
    RecordingGraphics g;
    EXPECT_EQ(g.GetDevice(), nullptr);
    EXPECT_TRUE(g.IsDeviceReady());
    EXPECT_TRUE(g.CheckDevice());
    EXPECT_TRUE(g.IsInScene());
    EXPECT_FALSE(g.SupportsPortraitMode());
    EXPECT_FALSE(g.IsDeviceLost());
    EXPECT_FALSE(g.NeedsDeviceRecreate());
    EXPECT_FALSE(g.IsInitializingWindow());
    EXPECT_FALSE(g.IsResettingWindow());
    EXPECT_FALSE(g.SupportsGamma());
    EXPECT_EQ(g.GetGraphicsInfo(), "Unknown Graphics Info");
    EXPECT_EQ(g.GetSystemInfo(), "Unknown System Info");
    uint32_t megabytes = 77;
    EXPECT_FALSE(g.GetAvailableTextureMemory(megabytes));
    EXPECT_EQ(g.CloneShaderPackage("DefaultFontFill"), nullptr);
    EXPECT_EQ(g.GetShaderPackage("DefaultFontFill"), nullptr);
    EXPECT_EQ(g.GetSpareShader(), nullptr);
    EXPECT_EQ(g.GetFontOutlineShader(), nullptr);
    EXPECT_FALSE(g.HasFontShaders());
    EXPECT_TRUE(g.SupportsRenderTargets());
    // The switch is the only thing the base class consults here: support is true until it is
    // disabled.
    g.SetRenderTargetsDisabled(true);
    EXPECT_FALSE(g.SupportsRenderTargets());
    // Base operations that only store or do nothing record no device call.
    g.OnDeviceLost();
    g.OnDeviceRestored();
    g.FlushFreeRenderCaches();
    g.ReloadShaders();
    g.ReleaseShaders();
    g.StartDirtyRect();
    // The record has not been cleared since g was made, so this covers the queries above as well.
    EXPECT_TRUE(g.Calls().empty());
}

// CheckDevice has no state of its own in the base class. It goes through the virtual
// IsDeviceReady, so a renderer that overrides only the latter changes both answers.
TEST(GraphicsDefaults, CheckDeviceAsksTheRenderersReadiness) {
    struct NotReady : RecordingGraphics {
        bool IsDeviceReady() override { return false; }
    };
    NotReady g;
    EXPECT_FALSE(g.CheckDevice());
}

TEST(GraphicsDefaults, StoresPositionTexelSizeFilteringAndLetterboxOffsets) {
    RecordingGraphics g;
    // Negative coordinates are stored as given and not clamped.
    g.SetWindowPosition(120, -40);
    g.SetTexelSize(1.0f / 256.0f, 1.0f / 128.0f);
    g.SetBilinearFiltering(true);
    g.SetLetterboxOffset(31, 12);
    EXPECT_EQ(g.GetWindowX(), 120);
    EXPECT_EQ(g.GetWindowY(), -40);
    EXPECT_EQ(g.GetTexelWidth(), 1.0f / 256.0f);
    EXPECT_EQ(g.GetTexelHeight(), 1.0f / 128.0f);
    EXPECT_TRUE(g.GetBilinearFiltering());
    EXPECT_EQ(g.GetLetterboxOffsetX(), 31);
    EXPECT_EQ(g.GetLetterboxOffsetY(), 12);
}

// The base class clamps and stores even though it reports no gamma support. The Direct3D renderer
// differs: without a device it stores nothing.
TEST(GraphicsGamma, ClampsEachChannelToTheUnitRange) {
    RecordingGraphics g;
    g.SetGamma(-1.0f, 0.5f, 3.0f);
    EXPECT_EQ(g.GetGammaRed(), 0.0f);
    EXPECT_EQ(g.GetGammaGreen(), 0.5f);
    EXPECT_EQ(g.GetGammaBlue(), 1.0f);
}

// ElementsAre compares the whole record in order, so an extra, missing or swapped state call fails
// the test.
TEST(GraphicsBlend, DefaultAndAdditiveBlendSetTheirStatesInOrder) {
    RecordingGraphics g;
    g.SetDefaultBlend();
    EXPECT_THAT(g.Calls(), ElementsAre("SetRenderState(6, 7)", "SetRenderState(7, 8)"));

    g.ClearRecord();
    g.SetAdditiveBlend(true);
    EXPECT_THAT(g.Calls(), ElementsAre("SetRenderState(1, 0)", "SetRenderState(6, 7)",
                                       "SetRenderState(7, 3)"));
    // Additive drawing adds to what is already on the target, so the destination factor has to be
    // one.
    EXPECT_EQ(g.RenderStates().at(graphics::kRenderStateDestBlend), static_cast<uint32_t>(graphics::kBlendOne));

    g.ClearRecord();
    g.SetAdditiveBlend(false);
    // Switching off sets the same two states as SetDefaultBlend. State 1, which switching on set
    // to 0, is not set again.
    EXPECT_THAT(g.Calls(), ElementsAre("SetRenderState(6, 7)", "SetRenderState(7, 8)"));
}

// Exactly 1 means no scaling, anything below shrinks and anything above grows. The two other
// scales are 600 / 768 and 1080 / 768.
TEST(GraphicsScale, ScaleModeFollowsTheDrawScale) {
    RecordingGraphics g;
    const struct {
        float scale;
        graphics::ScaleMode mode;
    } cases[] = {{1.0f, graphics::kScaleModeNone}, {0.78125f, graphics::kScaleModeShrink}, {1.40625f, graphics::kScaleModeGrow}};
    for (const auto& c : cases) {
        g.SetDrawScaleForTest(c.scale);
        EXPECT_EQ(g.GetDrawScale(), c.scale);
        EXPECT_EQ(g.GetScaleMode(), c.mode) << c.scale;
    }
}

TEST(GraphicsVideoStreams, KeepsEachStreamOnceAndRemovesOnlyListedOnes) {
    RecordingGraphics g;
    // Only the addresses matter: the list compares stream pointers, and distinct array elements
    // give distinct ones.
    int storage[3];
    auto* a = reinterpret_cast<graphics::TheoraStream*>(&storage[0]);
    auto* b = reinterpret_cast<graphics::TheoraStream*>(&storage[1]);
    auto* unlisted = reinterpret_cast<graphics::TheoraStream*>(&storage[2]);
    g.AddVideoStream(a);
    g.AddVideoStream(b);
    g.AddVideoStream(a);
    g.AddVideoStream(nullptr);
    // The second a and the null left no entry, and the order of adding is kept.
    EXPECT_THAT(g.GetVideoStreams(), ElementsAre(a, b));

    g.RemoveVideoStream(unlisted);
    g.RemoveVideoStream(nullptr);
    EXPECT_THAT(g.GetVideoStreams(), ElementsAre(a, b));
    g.RemoveVideoStream(a);
    EXPECT_THAT(g.GetVideoStreams(), ElementsAre(b));
}

TEST(GraphicsScene, EndSceneCountsFinishedScenesAndBeginSceneAppliesTheLetterboxOffsets) {
    ScopedRecordingGraphics graphics;
    graphics->SetResolution(1366, 768);
    graphics->SetLetterboxOffset(0, 0);
    // The count runs for the whole process, so the test compares it with this reading and not with
    // a fixed number.
    const uint32_t before = res::GetFinishedSceneCount();
    graphics->BeginScene();
    EXPECT_TRUE(graphics->InScene());
    graphics->EndScene();
    graphics->BeginScene();
    graphics->EndScene();
    EXPECT_EQ(res::GetFinishedSceneCount(), before + 2);

    graphics->SetLetterboxOffset(13, 0);
    // Starting a scene is what carries the stored offsets over to the shared pixel offsets, so a
    // change must be followed by a new scene to take effect.
    graphics->BeginScene();
    EXPECT_EQ(graphics::GetPixelOffsets().x, 13);
    EXPECT_EQ(graphics::GetPixelOffsets().y, 0);
}

TEST(LoaderPriorityScope, EndsTheLoaderScopeOnceWhenEndedAndThenDestroyed) {
    vfs::BackgroundLoader& loader = vfs::BackgroundLoader::Instance();
    { graphics::LoaderPriorityScope settle; }  // the loader's very first scope does not count
    // The loader is shared by the process, so the depth is compared with a reading taken here.
    const int32_t depth = loader.GetPriorityScopeDepth();
    {
        graphics::LoaderPriorityScope scope;
        EXPECT_EQ(loader.GetPriorityScopeDepth(), depth + 1);
        scope.End();
        EXPECT_EQ(loader.GetPriorityScopeDepth(), depth);
        // With the destructor this makes three endings for one beginning. Only the first may lower
        // the depth, or the count would drop below that of the scopes still open.
        scope.End();
    }
    EXPECT_EQ(loader.GetPriorityScopeDepth(), depth);
    {
        // Without a call to End, the destructor gives the level back.
        graphics::LoaderPriorityScope scope;
    }
    EXPECT_EQ(loader.GetPriorityScopeDepth(), depth);
}

// With n vertices, kind 0 gives n, 1 gives n / 2, 2 gives n - 1, 3 gives n / 3, and 4 and 5 give n
// - 2. Seven vertices thus make 3, 6, 2 and 5 for kinds 1 to 4. The last three rows have too few
// vertices: the count is unsigned, so a bare 0 - 1 or 1 - 2 would wrap to a huge number, and 0 is
// expected instead.
TEST(PrimitiveCount, FollowsTheKindWithTruncatingDivisions) {
    const struct {
        int32_t kind;
        uint32_t n;
        uint32_t expected;
    } cases[] = {
        {0, 7, 7}, {1, 7, 3}, {2, 7, 6}, {3, 7, 2}, {4, 7, 5}, {5, 7, 5},
        {9, 7, 2}, {-1, 6, 2},  // unknown kinds draw triangle lists
        {2, 0, 0}, {4, 2, 0}, {5, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphics::GetPrimitiveCount(static_cast<graphics::PrimitiveKind>(c.kind), c.n), c.expected)
            << c.kind << " " << c.n;
    }
}

}  // namespace
