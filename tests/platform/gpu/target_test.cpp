// Render targets: drawing into them, reading and uploading their pixels, back-buffer
// copies and viewports.
#include "tests/support/gpu/gpu_test_support.h"

#include <cstring>

namespace gputest {
namespace {

using TargetTest = GpuTest;

std::unique_ptr<gpu::Texture> MakeTarget(gpu::Device& device, int32_t width, int32_t height,
                                         bool depthStencil = false) {
    gpu::TextureDesc desc{width, height, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::RenderTarget, depthStencil};
    gpu::Result result = gpu::kOk;
    auto target = device.CreateTexture(desc, &result);
    EXPECT_EQ(result, gpu::kOk);
    return target;
}

std::vector<uint32_t> ReadTarget(gpu::Texture& target) {
    const gpu::TextureDesc& desc = target.GetDesc();
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.width) * desc.height);
    gpu::LockedRect locked;
    EXPECT_EQ(target.Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
    for (int32_t y = 0; locked.bits && y < desc.height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * desc.width], locked.bits + y * locked.pitch,
                    static_cast<size_t>(desc.width) * 4);
    }
    EXPECT_EQ(target.Unlock(0), gpu::kOk);
    return pixels;
}

TEST_F(TargetTest, DrawingIntoATargetReadsBackTopRowFirstAndSamplesUpright) {
    auto target = MakeTarget(Dev(), 8, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(Dev().SetRenderTarget(target.get()), gpu::kOk);
    EXPECT_EQ(Dev().GetRenderTarget(), target.get());
    EXPECT_EQ(Dev().GetViewport().width, 8);
    EXPECT_EQ(Dev().GetViewport().height, 4);
    EXPECT_FALSE(Dev().TargetHasDepthStencil());
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlue, 1.0f, 0), gpu::kOk);
    DrawQuad(0, 0, 2, 1, kRed);

    const auto pixels = ReadTarget(*target);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], kRed);
    EXPECT_EQ(pixels[2], kBlue);
    EXPECT_EQ(pixels[8], kBlue);
    EXPECT_EQ(pixels[31], kBlue);

    ASSERT_EQ(Dev().SetRenderTarget(nullptr), gpu::kOk);
    EXPECT_EQ(Dev().GetViewport().width, kBackBufferSize);
    ASSERT_EQ(Dev().SetTexture(0, target.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 8, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(1, 0), kRed);
    EXPECT_EQ(Pixel(0, 3), kBlue);
}

TEST_F(TargetTest, PixelsUploadedToATargetAreDrawnAndReadBack) {
    auto target = MakeTarget(Dev(), 4, 2);
    ASSERT_NE(target, nullptr);
    const uint32_t pattern[8] = {kRed, kGreen, kBlue, kBlack, 0xFF123456, 0xFF654321, 0x80FFFFFF, 0x00000000};
    gpu::LockedRect locked;
    ASSERT_EQ(target->Lock(0, gpu::kLockDiscard, locked), gpu::kOk);
    std::memcpy(locked.bits, pattern, 16);
    std::memcpy(locked.bits + locked.pitch, pattern + 4, 16);
    ASSERT_EQ(target->Unlock(0), gpu::kOk);

    const auto back = ReadTarget(*target);
    EXPECT_EQ(std::memcmp(back.data(), pattern, sizeof(pattern)), 0);

    ASSERT_EQ(Dev().SetTexture(0, target.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 4, 2, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(2, 0), kBlue);
    EXPECT_EQ(Pixel(0, 1), 0xFF123456u);
}

TEST_F(TargetTest, BackBufferCopiesIntoTargetsWholeOrScaled) {
    DrawQuad(0, 0, 32, 32, kRed);
    DrawQuad(32, 0, 64, 32, kGreen);
    DrawQuad(0, 32, 32, 64, kBlue);
    const auto screen = ReadBack();

    auto whole = MakeTarget(Dev(), kBackBufferSize, kBackBufferSize);
    ASSERT_EQ(Dev().CopyBackBuffer(*whole), gpu::kOk);
    EXPECT_EQ(ReadTarget(*whole), screen);

    auto half = MakeTarget(Dev(), 32, 32);
    ASSERT_EQ(Dev().CopyBackBuffer(*half), gpu::kOk);
    const auto small = ReadTarget(*half);
    EXPECT_EQ(small[0], kRed);
    EXPECT_EQ(small[20], kGreen);
    EXPECT_EQ(small[20 * 32], kBlue);
    EXPECT_EQ(small[20 * 32 + 20], kBlack);

    auto plain = MakeTexture(2, 2, {kRed, kRed, kRed, kRed});
    EXPECT_EQ(Dev().CopyBackBuffer(*plain), gpu::kInvalidCall);
    EXPECT_EQ(Dev().SetRenderTarget(plain.get()), gpu::kInvalidCall);
}

TEST_F(TargetTest, DepthAndStencilOnlyWhereTheTargetHasThem) {
    auto bare = MakeTarget(Dev(), 4, 4);
    auto full = MakeTarget(Dev(), 4, 4, true);
    ASSERT_NE(full, nullptr);

    ASSERT_EQ(Dev().SetRenderTarget(bare.get()), gpu::kOk);
    EXPECT_EQ(Dev().Clear(gpu::kClearTarget | gpu::kClearDepth | gpu::kClearStencil, kBlack, 1.0f, 0), gpu::kOk);
    EXPECT_EQ(Dev().Clear(gpu::kClearDepth, kBlack, 1.0f, 0), gpu::kOk);  // nothing to clear, no error
    // Without a stencil buffer the stencil test lets everything through.
    gpu::RenderStates states = Dev().GetRenderStates();
    states.stencilEnabled = true;
    states.stencilFunction = gpu::Compare::Equal;
    states.stencilReference = 7;
    Dev().SetRenderStates(states);
    DrawQuad(0, 0, 4, 4, kGreen);
    EXPECT_EQ(ReadTarget(*bare)[0], kGreen);

    ASSERT_EQ(Dev().SetRenderTarget(full.get()), gpu::kOk);
    EXPECT_TRUE(Dev().TargetHasDepthStencil());
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget | gpu::kClearStencil, kBlack, 1.0f, 0), gpu::kOk);
    DrawQuad(0, 0, 4, 4, kGreen);
    EXPECT_EQ(ReadTarget(*full)[0], kBlack);  // stencil 0 is not 7
}

TEST_F(TargetTest, DestroyingTheCurrentTargetReturnsToTheBackBuffer) {
    auto target = MakeTarget(Dev(), 4, 4);
    ASSERT_EQ(Dev().SetRenderTarget(target.get()), gpu::kOk);
    ASSERT_EQ(Dev().SetTexture(1, target.get()), gpu::kOk);
    target.reset();
    EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
    EXPECT_EQ(Dev().GetTexture(1), nullptr);
    EXPECT_EQ(Dev().GetViewport().width, kBackBufferSize);
    DrawQuad(10, 10, 12, 12, kGreen);
    EXPECT_EQ(Pixel(10, 10), kGreen);
}

TEST_F(TargetTest, PreTransformedPositionsAreTargetPixelsClippedToTheViewport) {
    ASSERT_EQ(Dev().SetViewport(gpu::Viewport{16, 16, 16, 16, 0.0f, 1.0f}), gpu::kOk);
    DrawQuad(0, 0, kBackBufferSize, kBackBufferSize, kGreen);
    DrawQuad(20, 20, 22, 22, kRed);
    const auto pixels = ReadBack();
    EXPECT_EQ(At(pixels, 15, 16), kBlack);
    EXPECT_EQ(At(pixels, 16, 16), kGreen);
    EXPECT_EQ(At(pixels, 31, 31), kGreen);
    EXPECT_EQ(At(pixels, 32, 31), kBlack);
    EXPECT_EQ(At(pixels, 20, 20), kRed);
    EXPECT_EQ(At(pixels, 21, 21), kRed);
    EXPECT_EQ(At(pixels, 22, 22), kGreen);
}

}  // namespace
}  // namespace gputest
