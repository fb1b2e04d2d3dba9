// Render targets: drawing into them, reading and uploading their pixels, back-buffer
// copies and viewports.
#include "tests/support/gpu/gpu_test_support.h"

#include <cstring>

namespace gputest {
namespace {

using TargetTest = GpuTest;

// The caller owns the target and must destroy it or let it go out of scope. ASSERT macros can't be
// used in a function that returns a value, so a failure is recorded and the null pointer still
// comes back; callers that go on to use it check first.
std::unique_ptr<gpu::Texture> MakeTarget(gpu::Device& device, int32_t width, int32_t height,
                                         bool depthStencil = false) {
    gpu::TextureDesc desc{width, height, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::RenderTarget, depthStencil};
    gpu::Result result = gpu::kOk;
    auto target = device.CreateTexture(desc, &result);
    EXPECT_EQ(result, gpu::kOk);
    return target;
}

// Returns the pixels without row padding, top row first, so pixel (x, y) is at y * width + x
// whatever the pitch of the lock is.
std::vector<uint32_t> ReadTarget(gpu::Texture& target) {
    const gpu::TextureDesc& desc = target.GetDesc();
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.width) * desc.height);
    gpu::LockedRect locked;
    EXPECT_EQ(target.Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
    // If the lock fails and `bits` is null, the loop copies nothing and the caller gets a vector
    // of zeros instead of a crash.
    for (int32_t y = 0; locked.bits && y < desc.height; ++y) {
        // Rows are copied one at a time because the pitch, counted in bytes, may be larger than
        // width * 4.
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
    // Setting a target also sets the viewport to its full size; no SetViewport call is made here.
    EXPECT_EQ(Dev().GetViewport().width, 8);
    EXPECT_EQ(Dev().GetViewport().height, 4);
    EXPECT_FALSE(Dev().TargetHasDepthStencil());
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlue, 1.0f, 0), gpu::kOk);
    // Red covers only (0, 0) and (1, 0). With just the top row marked, a picture turned upside
    // down can't pass.
    DrawQuad(0, 0, 2, 1, kRed);

    const auto pixels = ReadTarget(*target);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], kRed);
    EXPECT_EQ(pixels[2], kBlue);
    // In a row of 8, index 8 is (0, 1) and 31 is the last pixel, (7, 3). Flipped rows would put
    // red at index 24.
    EXPECT_EQ(pixels[8], kBlue);
    EXPECT_EQ(pixels[31], kBlue);

    // Null selects the back buffer, and the viewport follows. The target is released this way
    // before it is sampled as a texture below.
    ASSERT_EQ(Dev().SetRenderTarget(nullptr), gpu::kOk);
    EXPECT_EQ(Dev().GetViewport().width, kBackBufferSize);
    ASSERT_EQ(Dev().SetTexture(0, target.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 8, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(1, 0), kRed);
    // The bottom row has to be blue here too: a target that reads back correctly could still be
    // sampled upside down.
    EXPECT_EQ(Pixel(0, 3), kBlue);
}

TEST_F(TargetTest, PixelsUploadedToATargetAreDrawnAndReadBack) {
    auto target = MakeTarget(Dev(), 4, 2);
    ASSERT_NE(target, nullptr);
    // The last two values have alpha 0x80 and 0, so a path that forces pixels opaque fails the
    // byte comparison.
    const uint32_t pattern[8] = {kRed, kGreen, kBlue, kBlack, 0xFF123456, 0xFF654321, 0x80FFFFFF, 0x00000000};
    gpu::LockedRect locked;
    // Discard gives up the old contents, which is fine because both rows are written in full.
    ASSERT_EQ(target->Lock(0, gpu::kLockDiscard, locked), gpu::kOk);
    std::memcpy(locked.bits, pattern, 16);
    // The second row begins one pitch further on, which need not be 16 bytes.
    std::memcpy(locked.bits + locked.pitch, pattern + 4, 16);
    ASSERT_EQ(target->Unlock(0), gpu::kOk);

    const auto back = ReadTarget(*target);
    // Nothing has been drawn yet, so this compares the upload with the read-back alone, byte for
    // byte.
    EXPECT_EQ(std::memcmp(back.data(), pattern, sizeof(pattern)), 0);

    ASSERT_EQ(Dev().SetTexture(0, target.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 4, 2, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(2, 0), kBlue);
    // Pixel (0, 1) is pattern[4], the first of the second row.
    EXPECT_EQ(Pixel(0, 1), 0xFF123456u);
}

// Three quadrants get a colour and the lower right stays black, so a copy that is flipped,
// mirrored or shifted by a quadrant looks different.
TEST_F(TargetTest, BackBufferCopiesIntoTargetsWholeOrScaled) {
    DrawQuad(0, 0, 32, 32, kRed);
    DrawQuad(32, 0, 64, 32, kGreen);
    DrawQuad(0, 32, 32, 64, kBlue);
    const auto screen = ReadBack();

    auto whole = MakeTarget(Dev(), kBackBufferSize, kBackBufferSize);
    ASSERT_EQ(Dev().CopyBackBuffer(*whole), gpu::kOk);
    // At equal size no scaling is involved, so every pixel must match exactly.
    EXPECT_EQ(ReadTarget(*whole), screen);

    auto half = MakeTarget(Dev(), 32, 32);
    ASSERT_EQ(Dev().CopyBackBuffer(*half), gpu::kOk);
    const auto small = ReadTarget(*half);
    EXPECT_EQ(small[0], kRed);
    // Pixel 20 of the half-size copy stands for about pixel 40 of the back buffer, well past the
    // colour edge at 32. The samples keep away from the edges, where the scaling filter could mix
    // two colours.
    EXPECT_EQ(small[20], kGreen);
    EXPECT_EQ(small[20 * 32], kBlue);
    EXPECT_EQ(small[20 * 32 + 20], kBlack);

    // An ordinary texture is refused both as the destination of a copy and as a render target.
    auto plain = MakeTexture(2, 2, {kRed, kRed, kRed, kRed});
    EXPECT_EQ(Dev().CopyBackBuffer(*plain), gpu::kInvalidCall);
    EXPECT_EQ(Dev().SetRenderTarget(plain.get()), gpu::kInvalidCall);
}

TEST_F(TargetTest, DepthAndStencilOnlyWhereTheTargetHasThem) {
    auto bare = MakeTarget(Dev(), 4, 4);
    auto full = MakeTarget(Dev(), 4, 4, true);
    ASSERT_NE(full, nullptr);

    ASSERT_EQ(Dev().SetRenderTarget(bare.get()), gpu::kOk);
    // Asking for depth and stencil along with colour must succeed on a target that has neither.
    EXPECT_EQ(Dev().Clear(gpu::kClearTarget | gpu::kClearDepth | gpu::kClearStencil, kBlack, 1.0f, 0), gpu::kOk);
    EXPECT_EQ(Dev().Clear(gpu::kClearDepth, kBlack, 1.0f, 0), gpu::kOk);  // nothing to clear, no error
    // Without a stencil buffer the stencil test lets everything through.
    gpu::RenderStates states = Dev().GetRenderStates();
    states.stencilEnabled = true;
    states.stencilFunction = gpu::Compare::Equal;
    // The stencil states set here also hold for the second half, where only the target changes.
    states.stencilReference = 7;
    Dev().SetRenderStates(states);
    DrawQuad(0, 0, 4, 4, kGreen);
    EXPECT_EQ(ReadTarget(*bare)[0], kGreen);

    ASSERT_EQ(Dev().SetRenderTarget(full.get()), gpu::kOk);
    EXPECT_TRUE(Dev().TargetHasDepthStencil());
    // The stencil is cleared to 0 so that the comparison with 7 fails for certain.
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget | gpu::kClearStencil, kBlack, 1.0f, 0), gpu::kOk);
    DrawQuad(0, 0, 4, 4, kGreen);
    EXPECT_EQ(ReadTarget(*full)[0], kBlack);  // stencil 0 is not 7
}

TEST_F(TargetTest, DestroyingTheCurrentTargetReturnsToTheBackBuffer) {
    auto target = MakeTarget(Dev(), 4, 4);
    ASSERT_EQ(Dev().SetRenderTarget(target.get()), gpu::kOk);
    // The target is bound in two places at once, as render target and as texture 1, and the device
    // has to let go of both.
    ASSERT_EQ(Dev().SetTexture(1, target.get()), gpu::kOk);
    // Destroys the texture while the device still refers to it. A pointer kept by the device would
    // dangle from here on.
    target.reset();
    EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
    EXPECT_EQ(Dev().GetTexture(1), nullptr);
    EXPECT_EQ(Dev().GetViewport().width, kBackBufferSize);
    // Drawing once more shows that the back buffer is really in use again, and not merely
    // reported.
    DrawQuad(10, 10, 12, 12, kGreen);
    EXPECT_EQ(Pixel(10, 10), kGreen);
}

TEST_F(TargetTest, PreTransformedPositionsAreTargetPixelsClippedToTheViewport) {
    // The viewport covers pixels 16 to 31 in both directions; the checks below look at both sides
    // of its edges.
    ASSERT_EQ(Dev().SetViewport(gpu::Viewport{16, 16, 16, 16, 0.0f, 1.0f}), gpu::kOk);
    DrawQuad(0, 0, kBackBufferSize, kBackBufferSize, kGreen);
    // Positions count from the corner of the target and not of the viewport: this quad lands on
    // (20, 20), where an added viewport offset would put it on (36, 36), outside the viewport.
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

// One scene drawn into a back buffer of `size` pixels, all of it within the top-left 40 x
// 40: a clear limited to a viewport, a quad clipped by it, culling by screen winding, a
// world-space quad through a y-down projection, and an opaque-target draw with alpha.
class OrientationTest : public GpuTest {
protected:
    void DrawScene(int32_t size);
};

// The parts don't overlap, so each check looks at one effect. A failed ASSERT leaves only this
// function and the calling test carries on.
void OrientationTest::DrawScene(int32_t size) {
    gpu::Device& device = Dev();
    ASSERT_EQ(device.Clear(gpu::kClearTarget | gpu::kClearDepth, kBlack, 1.0f, 0), gpu::kOk);
    ASSERT_EQ(device.SetViewport({4, 6, 30, 20, 0.0f, 1.0f}), gpu::kOk);
    // Limited to the viewport, so blue fills x 4 to 33 and y 6 to 25 and the black of the first
    // clear remains around it.
    ASSERT_EQ(device.Clear(gpu::kClearTarget, kBlue, 1.0f, 0), gpu::kOk);
    // The quad starts at (0, 0), outside the viewport; what remains of it is x 4 to 19 and y 6 to
    // 11.
    DrawQuad(0, 0, 20, 12, kRed);
    ASSERT_EQ(device.SetViewport({0, 0, size, size, 0.0f, 1.0f}), gpu::kOk);

    gpu::RenderStates states = device.GetRenderStates();
    states.cull = gpu::CullMode::Clockwise;
    device.SetRenderStates(states);
    // Right along the top, then down and back to the left: clockwise as seen on a screen whose y
    // points down. The second triangle goes down first and is its opposite.
    const Vertex2D clockwise[3] = {
        {1.5f, 27.5f, 0, 1, kGreen, 0, 0}, {15.5f, 27.5f, 0, 1, kGreen, 0, 0}, {1.5f, 39.5f, 0, 1, kGreen, 0, 0}};
    const Vertex2D counterClockwise[3] = {
        {20.5f, 27.5f, 0, 1, kWhite, 0, 0}, {20.5f, 39.5f, 0, 1, kWhite, 0, 0}, {34.5f, 27.5f, 0, 1, kWhite, 0, 0}};
    ASSERT_EQ(device.DrawFromMemory(gpu::Primitive::TriangleList, 1, clockwise), gpu::kOk);
    ASSERT_EQ(device.DrawFromMemory(gpu::Primitive::TriangleList, 1, counterClockwise), gpu::kOk);
    // Culling goes off again, so the winding of the quads that follow doesn't matter.
    states.cull = gpu::CullMode::None;
    device.SetRenderStates(states);

    gpu::Matrix4 pixels;  // y-down pixels of the back buffer
    // Maps x to 2x / size - 1 and y to 1 - 2y / size. For size 64, x = 32 becomes 0, y = 0 becomes
    // 1 and y = 64 becomes -1. The negative y scale turns the picture over, which also reverses
    // winding.
    pixels.m[0] = 2.0f / static_cast<float>(size);
    pixels.m[5] = -2.0f / static_cast<float>(size);
    pixels.m[12] = -1.0f;
    pixels.m[13] = 1.0f;
    device.SetTransform(gpu::TransformSlot::Projection, pixels);
    const Vertex3D quad[4] = {
        {35.5f, 1.5f, 0, 0xFFFFFF00, 0, 0}, {39.5f, 1.5f, 0, 0xFFFFFF00, 0, 0},
        {35.5f, 9.5f, 0, 0xFFFFFF00, 0, 0}, {39.5f, 9.5f, 0, 0xFFFFFF00, 0, 0}};
    device.SetVertexLayout(gpu::VertexLayout::World);
    ASSERT_EQ(device.DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad), gpu::kOk);
    // DrawQuad hands over positions already in pixels, so the layout has to be switched back
    // before it is called.
    device.SetVertexLayout(gpu::VertexLayout::Transformed);
    DrawQuad(36, 30, 40, 40, 0x40FF00FF);
}

// Cuts out the 40 x 40 corner, so pictures of different widths can be compared as plain vectors.
// The source must be at least 40 pixels wide and high.
std::vector<uint32_t> TopLeft(const std::vector<uint32_t>& pixels, int32_t width) {
    std::vector<uint32_t> corner;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) corner.push_back(pixels[static_cast<size_t>(y * width + x)]);
    }
    return corner;
}

// A back buffer of the window's size is the window itself; one of another size is drawn
// offscreen and stretched into it. Both must hold the same picture, read back or copied.
TEST_F(OrientationTest, TheWindowAndAnOffscreenBackBufferHoldOnePicture) {
    // Index 0 is the window-sized back buffer, index 1 the one of 48 pixels, which still has room
    // for the 40 x 40 scene.
    std::vector<uint32_t> read[2], copied[2];
    for (int32_t size : {kBackBufferSize, 48}) {
        gpu::PresentParams params = DefaultParams();
        params.backBufferWidth = params.backBufferHeight = size;
        ASSERT_EQ(Dev().Reset(params), gpu::kOk);
        // Set again after the reset, before anything is drawn with the 2D states.
        Set2DStates();
        // A presented frame first: the back buffer is chosen again after every present.
        ASSERT_EQ(Dev().Present(), gpu::kOk);
        DrawScene(size);
        const size_t index = size == kBackBufferSize ? 0 : 1;
        read[index] = TopLeft(ReadBack(), size);
        auto target = MakeTarget(Dev(), size, size);
        ASSERT_EQ(Dev().CopyBackBuffer(*target), gpu::kOk);
        copied[index] = TopLeft(ReadTarget(*target), size);
    }
    EXPECT_EQ(read[0], read[1]);
    EXPECT_EQ(copied[0], read[0]);
    // Together the three comparisons make all four pictures equal, so it is enough to check single
    // pixels in one of them.
    EXPECT_EQ(copied[1], read[1]);
    // The scene itself, as the window shows it.
    const auto at = [&](int x, int y) { return read[0][static_cast<size_t>(y * 40 + x)]; };
    EXPECT_EQ(at(5, 7), kRed);           // the quad, moved by the viewport
    EXPECT_EQ(at(30, 20), kBlue);        // the viewport's clear
    EXPECT_EQ(at(2, 5), kBlack);         // outside it
    EXPECT_EQ(at(3, 29), kBlack);        // clockwise on screen: culled
    EXPECT_EQ(at(22, 29), kWhite);       // counter-clockwise: drawn
    EXPECT_TRUE(ColourNear(at(37, 3), 0xFFFFFF00));
    EXPECT_EQ(at(38, 35), 0xFFFF00FFu);  // alpha reads 1 without an alpha channel
}

}  // namespace
}  // namespace gputest
