// Reaching the render-target pool through the renderer: the pool the device renderer makes
// empty at start-up, GetRenderCache and ReleaseRenderCache, low texture memory, device
// loss, flushing, the memory report's figures and shutdown.
#include <memory>

#include "engine/core/res/memory_sources.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "tests/engine/graphics/targets/instance_renderer.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace dx9test {
namespace {

using RenderCacheAccessTest = InstanceRendererTest;

// Init and InitWindow have both run in SetUp, so an empty pool here shows that start-up reserves
// nothing.
TEST_F(RenderCacheAccessTest, TheRendererMakesNoTargetUntilOneIsAskedFor) {
    graphics::ImageCachePool* pool = Renderer().GetRenderCachePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(Renderer().SupportsRenderTargets());
    EXPECT_TRUE(pool->GetFree().empty());
    EXPECT_TRUE(pool->GetUsed().empty());
    const res::PoolStats stats = res::ReadRenderTargetStats();
    EXPECT_EQ(stats.usedBytes + stats.freeBytes, 0u);
}

TEST_F(RenderCacheAccessTest, TargetsComeFromThePoolAndGoBackToIt) {
    // The first request makes its target, at the size the device rounds it to.
    graphics::ImageCache* target = graphics::GetRenderCache(300, 200, 32, "access_test", "Targets", 9);
    ASSERT_NE(target, nullptr);
    graphics::ImageCachePool& pool = *Renderer().GetRenderCachePool();
    ASSERT_EQ(pool.GetUsed().size(), 1u);
    EXPECT_EQ(pool.GetUsed()[0].get(), target);
    // Each side goes up to a power of two: 300 to 512 and 200 to 256.
    EXPECT_EQ(target->GetWidth(), 512u);
    EXPECT_EQ(target->GetHeight(), 256u);
    EXPECT_EQ(target->GetLabel(), "[512x256x32] access_test : 9 (Targets) New");

    // The memory report reads the renderer's pool.
    res::PoolStats stats = res::ReadRenderTargetStats();
    EXPECT_EQ(stats.used, 1u);
    EXPECT_EQ(stats.free, 0u);
    // Counted at the rounded size, 524288 bytes, and not at the 300 x 200 asked for.
    EXPECT_EQ(stats.usedBytes, 512u * 256 * 4);
    EXPECT_EQ(stats.freeBytes, 0u);

    graphics::ReleaseRenderCache(target);
    graphics::ReleaseRenderCache(nullptr);
    EXPECT_TRUE(pool.GetUsed().empty());
    // The target returned last is at the end of the free list.
    EXPECT_EQ(pool.GetFree().back().get(), target);
    // Texture memory is not short here: the texture stays with the free target.
    EXPECT_NE(static_cast<graphics::DX9ImageCache*>(target)->GetTexture(), nullptr);

    // A smaller request is served by the free target, with the UV extent of its part.
    EXPECT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "Targets", 10), target);
    EXPECT_EQ(target->GetLabel(), "[512x256x32] access_test : 10 (Targets) Reused");
    // Measured against the rounded size: 64 / 512 = 0.125 across and 64 / 256 = 0.25 down.
    EXPECT_EQ(target->GetUVExtent().x, 0.125f);
    EXPECT_EQ(target->GetUVExtent().y, 0.25f);
    stats = res::ReadRenderTargetStats();
    // Still one target in all, so the second request made none.
    EXPECT_EQ(stats.used + stats.free, 1u);
    graphics::ReleaseRenderCache(target);

    // Destroys the free target, so `target` must not be followed after this.
    Renderer().FlushFreeRenderCaches();
    EXPECT_TRUE(pool.GetFree().empty());
}

TEST_F(RenderCacheAccessTest, ALostDeviceTakesEveryTargetsTexture) {
    graphics::ImageCache* used = graphics::GetRenderCache(64, 64, 32, "access_test", "Lost", 1);
    ASSERT_NE(used, nullptr);
    Renderer().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    // The renderer has to notice the simulated loss before the test passes it on through
    // OnDeviceLost.
    ASSERT_FALSE(Renderer().CheckDevice());
    Renderer().OnDeviceLost();
    const graphics::ImageCachePool& pool = *Renderer().GetRenderCachePool();
    for (const auto& target : pool.GetUsed()) EXPECT_EQ(static_cast<graphics::DX9ImageCache*>(target.get())->GetTexture(), nullptr);
    for (const auto& target : pool.GetFree()) EXPECT_EQ(static_cast<graphics::DX9ImageCache*>(target.get())->GetTexture(), nullptr);
    // No memory copy was taken, so with its texture gone the used target counts no bytes.
    EXPECT_EQ(res::ReadRenderTargetStats().usedBytes, 0u);
}

TEST_F(RenderCacheAccessTest, ShutdownDestroysThePoolWithTheRenderer) {
    ASSERT_NE(graphics::GetRenderCache(64, 64, 32, "access_test", "Shutdown", 1), nullptr);
    // The target above was not handed back. The pool owns it and takes it along, so a caller's
    // pointer does not survive shutdown.
    graphics::ShutdownGraphicsResources();
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);
    // Without an instance a request gives null, and the figures below read as zero.
    EXPECT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "Shutdown", 2), nullptr);
    const res::PoolStats stats = res::ReadRenderTargetStats();
    EXPECT_EQ(stats.used + stats.free, 0u);
}

// Starts the renderer on a device with little texture memory. The figure is set on the driver
// between Init and InitWindow, in time for the low-memory flag that the test finds after SetUp.
class LowTextureMemoryTest : public InstanceRendererTest {
protected:
    // A device that tells of 100 MB of texture memory counts as short of it.
    void BeforeInitWindow(graphics::Dx9Graphics& renderer) override {
        // In bytes: 100 shifted left by 20 is 104857600.
        renderer.GetDriver()->SetReportedTextureMemory(uint64_t(100) << 20);
    }
};

TEST_F(LowTextureMemoryTest, AReturnedTargetGivesItsTextureUpAndGetsItBackWhenDrawnInto) {
    ASSERT_TRUE(Renderer().GetFlags().lowTextureMemory);
    Renderer().FlushFreeRenderCaches();
    // The pointer stays good after the release below, because the pool keeps the target object and
    // gives up just its texture.
    auto* target = static_cast<graphics::DX9ImageCache*>(graphics::GetRenderCache(64, 64, 32, "access_test", "Low", 1));
    ASSERT_NE(target, nullptr);
    graphics::ReleaseRenderCache(target);
    EXPECT_EQ(target->GetTexture(), nullptr);
    EXPECT_EQ(Renderer().GetRenderCachePool()->GetFree().back().get(), target);

    // Handing the target out again does not bring the texture back. The log capture starts after
    // this line, so the message expected below has to come from BeginRender.
    ASSERT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "Low", 2), target);
    testsupport::LogCapture log;
    ASSERT_TRUE(target->BeginRender());
    target->EndRender();
    EXPECT_TRUE(log.Contains("recreating render target 64x64"));
    EXPECT_NE(target->GetTexture(), nullptr);
}

// Switches render targets off before Init, so that the renderer goes through its whole start-up
// with the switch set.
class DisabledRenderTargetsTest : public InstanceRendererTest {
protected:
    // What the window handler does when the configuration switches render targets off.
    void BeforeInit(graphics::Dx9Graphics& renderer) override { renderer.SetRenderTargetsDisabled(true); }
};

TEST_F(DisabledRenderTargetsTest, TheRendererDropsItsPoolAndHandsNothingOut) {
    EXPECT_FALSE(Renderer().SupportsRenderTargets());
    EXPECT_EQ(Renderer().GetRenderCachePool(), nullptr);
    EXPECT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "Disabled", 1), nullptr);
    // Flushing and device loss both run here with no pool behind them. Getting through the two
    // calls is the check; they return nothing to compare.
    Renderer().FlushFreeRenderCaches();
    Renderer().OnDeviceLost();
    const res::PoolStats stats = res::ReadRenderTargetStats();
    EXPECT_EQ(stats.used + stats.free, 0u);
}

// Needs no device: the recording renderer is an instance without a pool, and after Destroy there
// is no instance at all. A request has to end in null both ways.
TEST(RenderCacheWithoutPool, NothingIsHandedOutWithoutARendererOrWithoutAPool) {
    testsupport::ScopedRecordingGraphics recording;
    EXPECT_EQ(recording->GetRenderCachePool(), nullptr);
    EXPECT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "None", 1), nullptr);
    graphics::Graphics::Destroy();
    EXPECT_EQ(graphics::GetRenderCache(64, 64, 32, "access_test", "None", 2), nullptr);
    // Releasing null with no renderer has no result to compare; it just has to return.
    graphics::ReleaseRenderCache(nullptr);
}

}  // namespace
}  // namespace dx9test
