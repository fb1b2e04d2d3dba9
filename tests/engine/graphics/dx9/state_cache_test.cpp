// The renderer's state caches, the gathering of 2D draws, the draw scale, the depth counter
// and the dirty rectangle, on a device that counts what reaches it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/engine/graphics/dx9/counting_device.h"
#include "tests/support/gl/screen_state_guard.h"

namespace dx9test {
namespace {

// A quad of two triangles with its corners at whole pixels, at depth 0.
void MakeQuad(float x0, float y0, float x1, float y1, graphics::Vertex2D* out) {
    // The corner order serves three uses. All six entries make two triangles sharing the diagonal
    // from (x0, y0) to (x1, y1), the first four alone cover the same quad as a strip, and read as
    // a line list those four give two lines. The sixth entry is (x0, y0), which a later test
    // relies on.
    const float corners[6][2] = {{x0, y1}, {x0, y0}, {x1, y1}, {x1, y0}, {x1, y1}, {x0, y0}};
    // The depth stays 0 because the renderer replaces a zero depth with its own counter value; a
    // test that needs a fixed depth overwrites z afterwards.
    for (int i = 0; i < 6; ++i) out[i] = graphics::Vertex2D{corners[i][0], corners[i][1], 0.0f, 1.0f, 0xFFFFFFFF, 0, 0};
}

// The fixture gives the renderer a device that counts calls and records draws, and keeps a plain
// pointer to it. Tests drive m_graphics and then look at m_device to see what got through the
// caches. Draws of lists are gathered first, so a test has to cause a flush before it inspects the
// recorded draws.
class Dx9CountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler instance is global. It is remembered before this fixture installs its own,
        // so that TearDown can put it back and no pointer to the destroyed member remains.
        m_previousHandler = graphics::WindowHandler::Instance();
        // Logical and back buffer sizes are equal, so positions are expected to reach the device
        // as given: a corner at 20 is recorded at 20. The draw scale test sets other sizes itself.
        m_handler.GetState().logicalWidth = m_handler.GetState().backBufferWidth = 64;
        m_handler.GetState().logicalHeight = m_handler.GetState().backBufferHeight = 64;
        graphics::WindowHandler::SetInstance(&m_handler);
        auto device = std::make_unique<CountingDevice>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards. It may
        // be used only while the renderer holds this device; a test that installs another one
        // needs a pointer of its own.
        m_device = device.get();
        m_graphics.UseDevice(std::move(device));
        // The reset brings caches and device to a known start. It may call the device itself, so
        // the counters are cleared after it and not before.
        m_graphics.ResetRenderStates();
        Forget();
    }
    void TearDown() override {
        // This flag is global too, and the draw scale test ends with it set. Left on, it would
        // switch off position scaling for the tests that follow.
        graphics::SetDrawingIntoCache(false);
        graphics::WindowHandler::SetInstance(m_previousHandler);
    }
    // Clears what the device has recorded, not its current states, and leaves clearCalls alone.
    // Nothing is flushed, so draws still gathered in the renderer would show up in the list later.
    void Forget() {
        m_device->renderStateCalls = m_device->stageCalls = m_device->samplerCalls = m_device->textureCalls = 0;
        m_device->draws.clear();
    }
    // The array is gone when this returns, while the draw may still be waiting, so the gathered
    // draw has to hold its own copy of the vertices.
    void DrawQuad(float x0, float y0, float x1, float y1) {
        graphics::Vertex2D quad[6];
        MakeQuad(x0, y0, x1, y1, quad);
        m_graphics.DrawVertex2D(quad, 6, graphics::kPrimitiveTriangleList);
    }

    // Declared first, so it is built before the handler and the renderer and destroyed after them.
    testsupport::ScreenStateGuard m_screen{64.0f, 64.0f};
    graphics::WindowHandler m_handler;
    graphics::WindowHandler* m_previousHandler = nullptr;
    graphics::Dx9Graphics m_graphics;
    // Not owned: the renderer received the device in SetUp.
    CountingDevice* m_device = nullptr;
};

TEST_F(Dx9CountingTest, RepeatedRenderStatesReachTheDeviceOnceAndAgainAfterAReset) {
    // The first call for a kind has to be a real change to be counted. Where the defaults test
    // below states what a reset leaves, the value here differs: blending is on after a reset and
    // set to 0 here, and the alpha reference is 2 against 128.
    const struct {
        graphics::RenderStateKind kind;
        uint32_t value;
    } cases[] = {
        {graphics::kRenderStateAlphaBlend, 0},    {graphics::kRenderStateAlphaTest, 0},         {graphics::kRenderStateAlphaRef, 128},
        {graphics::kRenderStateDepthWrite, 1},    {graphics::kRenderStateDepthTest, 1},         {graphics::kRenderStateSrcBlend, 7},
        {graphics::kRenderStateDestBlend, 3},     {graphics::kRenderStateCulling, 1},           {graphics::kRenderStateAlphaFunc, 7},
        {graphics::kRenderStateColourWriteMask, 5}, {graphics::kRenderStateTextureFactor, 0x80402010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Forget();
        m_graphics.SetRenderState(c.kind, c.value);
        m_graphics.SetRenderState(c.kind, c.value);
        EXPECT_EQ(m_device->renderStateCalls, 1);
        // The same value is sent once more after the reset. It must reach the device again, which
        // shows that the cache no longer holds what was sent before. Forget comes in between so
        // that calls made by the reset are not counted.
        m_graphics.ResetRenderStates();
        Forget();
        m_graphics.SetRenderState(c.kind, c.value);
        EXPECT_EQ(m_device->renderStateCalls, 1);
    }
    // Kinds outside the list, and lighting (the device has none), never reach it.
    Forget();
    m_graphics.SetRenderState(static_cast<graphics::RenderStateKind>(12), 1);
    m_graphics.SetRenderState(graphics::kRenderStateLighting, 1);
    EXPECT_EQ(m_device->renderStateCalls, 0);
}

TEST_F(Dx9CountingTest, AWhiteTextureFactorAfterAResetReachesTheDevice) {
    // White is all bits set. A cache that used that pattern as its mark for "nothing sent yet"
    // would take the white after the reset for a repeat and drop it. The device's state is read
    // here, because the value matters and not the number of calls.
    m_graphics.SetRenderState(graphics::kRenderStateTextureFactor, 0x80808080);
    m_graphics.ResetRenderStates();
    m_graphics.SetRenderState(graphics::kRenderStateTextureFactor, 0xFFFFFFFF);
    EXPECT_EQ(m_device->GetRenderStates().textureFactor, 0xFFFFFFFFu);
}

TEST_F(Dx9CountingTest, RenderStatesMapOntoTheDevice) {
    m_graphics.SetRenderState(graphics::kRenderStateCulling, 1);
    EXPECT_EQ(m_device->GetRenderStates().cull, gpu::CullMode::CounterClockwise);
    m_graphics.SetRenderState(graphics::kRenderStateCulling, 2);
    EXPECT_EQ(m_device->GetRenderStates().cull, gpu::CullMode::None);
    m_graphics.SetRenderState(graphics::kRenderStateCulling, 0);
    EXPECT_EQ(m_device->GetRenderStates().cull, gpu::CullMode::Clockwise);
    // 0x35 is 110101 in binary. The two upper bits are dropped and 0101 remains, so the device
    // sees 0x5.
    m_graphics.SetRenderState(graphics::kRenderStateColourWriteMask, 0x35);
    EXPECT_EQ(m_device->GetRenderStates().colourWriteMask, 0x5);
    // 99 names no blend factor; the device is expected to end with source alpha, which is also
    // what a reset sets.
    m_graphics.SetRenderState(graphics::kRenderStateSrcBlend, 99);
    EXPECT_EQ(m_device->GetRenderStates().sourceBlend, gpu::BlendFactor::SourceAlpha);
}

TEST_F(Dx9CountingTest, ResetRenderStatesSetsTheTwoDimensionalDefaults) {
    // Depth test and culling are moved away from their defaults first, so the checks below prove
    // that the reset turns them back and does not merely find them untouched.
    m_graphics.SetRenderState(graphics::kRenderStateDepthTest, 1);
    m_graphics.SetRenderState(graphics::kRenderStateCulling, 1);
    m_graphics.ResetRenderStates();
    const gpu::RenderStates& states = m_device->GetRenderStates();
    EXPECT_TRUE(states.blendEnabled);
    EXPECT_EQ(states.sourceBlend, gpu::BlendFactor::SourceAlpha);
    EXPECT_EQ(states.destBlend, gpu::BlendFactor::InvSourceAlpha);
    EXPECT_TRUE(states.alphaTestEnabled);
    EXPECT_EQ(states.alphaReference, 2);
    EXPECT_EQ(states.alphaFunction, gpu::Compare::Greater);
    EXPECT_EQ(states.cull, gpu::CullMode::None);
    EXPECT_FALSE(states.depthEnabled);
    EXPECT_FALSE(states.depthWriteEnabled);
    EXPECT_FALSE(states.stencilEnabled);
    EXPECT_EQ(m_device->GetStage(0).colourOp, gpu::StageOp::Modulate);
    EXPECT_EQ(m_device->GetStage(0).alphaOp, gpu::StageOp::Modulate);
    EXPECT_EQ(m_device->GetStage(1).colourOp, gpu::StageOp::Disable);
    // Stage 1 is disabled but already reads coordinate set 0. Direct3D's own default for that
    // stage is set 1.
    EXPECT_EQ(m_device->GetStage(1).texCoordIndex, 0);
    EXPECT_EQ(m_device->GetSampler(0).minFilter, gpu::Filter::Linear);
    EXPECT_EQ(m_device->GetSampler(0).mipFilter, gpu::Filter::Linear);
    EXPECT_TRUE(m_graphics.GetBilinearFiltering());
}

TEST_F(Dx9CountingTest, RepeatedStageSettingsReachTheDeviceOnceUntilTheCachesReset) {
    // Two different settings are sent twice each, so two calls are expected. The cache has to tell
    // stages and settings apart: the second pair differs from the first in both.
    m_graphics.SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueAdd);
    m_graphics.SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueAdd);
    m_graphics.SetTexStage(1, graphics::kTexStageColourArg2, graphics::kTexValueTextureFactor);
    m_graphics.SetTexStage(1, graphics::kTexStageColourArg2, graphics::kTexValueTextureFactor);
    EXPECT_EQ(m_device->stageCalls, 2);
    EXPECT_EQ(m_device->GetStage(0).colourOp, gpu::StageOp::Add);
    EXPECT_EQ(m_device->GetStage(1).colourArg2, gpu::StageArg::TextureFactor);

    // The mip filter goes through the same method, but Direct3D 9 keeps filters in the sampler and
    // not in the texture stage, so this change is counted under samplerCalls.
    m_graphics.SetTexStage(0, graphics::kTexStageMipFilter, graphics::kTexValueNoFilter);
    m_graphics.SetTexStage(0, graphics::kTexStageMipFilter, graphics::kTexValueNoFilter);
    EXPECT_EQ(m_device->samplerCalls, 1);
    EXPECT_EQ(m_device->GetSampler(0).mipFilter, gpu::Filter::None);

    m_graphics.ResetRenderStates();
    Forget();
    // Modulate is what the reset has just set on stage 0, and still the call goes through. The
    // reset therefore leaves the stage cache empty, not filled with the defaults.
    m_graphics.SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueModulate);
    EXPECT_EQ(m_device->stageCalls, 1);
}

TEST_F(Dx9CountingTest, BilinearFilteringReachesTheSamplerOnlyWhenItChanges) {
    // Filtering is already on after the reset in SetUp, so switching it on is no change and costs
    // no call.
    m_graphics.SetBilinearFiltering(true);
    EXPECT_EQ(m_device->samplerCalls, 0);
    m_graphics.SetBilinearFiltering(false);
    m_graphics.SetBilinearFiltering(false);
    // One counted call carries the whole change, both the magnification filter and the mip filter
    // checked below.
    EXPECT_EQ(m_device->samplerCalls, 1);
    EXPECT_EQ(m_device->GetSampler(0).magFilter, gpu::Filter::Point);
    EXPECT_EQ(m_device->GetSampler(0).mipFilter, gpu::Filter::None);
}

TEST_F(Dx9CountingTest, ConsecutiveListsWithTheSameStatesGoOutAsOneDraw) {
    auto texture = CountingDevice::MakeTexture(32, 32);
    m_graphics.BindTexture(0, texture.get());
    DrawQuad(0, 0, 10, 10);
    m_graphics.BindTexture(0, texture.get());  // the same texture again: still gathered
    DrawQuad(10, 0, 20, 10);
    DrawQuad(20, 0, 30, 10);
    EXPECT_TRUE(m_device->draws.empty());
    m_graphics.FlushBatch();
    ASSERT_EQ(m_device->draws.size(), 1u);
    const CountingDevice::DrawRecord& draw = m_device->draws[0];
    // Three quads of two triangles make 6 primitives, and three times six vertices make the 18
    // checked below.
    EXPECT_EQ(draw.primitiveCount, 6);
    EXPECT_EQ(draw.texture0, texture.get());
    ASSERT_EQ(draw.vertices.size(), 18u);
    // Each gathered call keeps its own depth value.
    EXPECT_FLOAT_EQ(draw.vertices[0].z, 0.0f);
    // The counter is used first and then raised by 0.0001, so the second call, whose vertices
    // start at index 6, gets 0.0001 and the third, from index 12, gets 0.0002.
    EXPECT_FLOAT_EQ(draw.vertices[6].z, 0.0001f);
    EXPECT_FLOAT_EQ(draw.vertices[12].z, 0.0002f);
    // Index 17 is the last vertex of the third quad, its (x0, y0) corner, hence 20.
    EXPECT_FLOAT_EQ(draw.vertices[17].x, 20.0f);
}

TEST_F(Dx9CountingTest, AnythingThatChangesWhatIsDrawnSendsTheGatheredDrawsFirst) {
    auto first = CountingDevice::MakeTexture(8, 8);
    auto second = CountingDevice::MakeTexture(8, 8);
    // Four quads follow, with a different cause for sending after each: another texture, a changed
    // blend factor, a clear and a request for the device. Were one of these to miss the flush, the
    // earlier quad would be drawn with the later state, or after the clear instead of before it.
    m_graphics.BindTexture(0, first.get());
    DrawQuad(0, 0, 4, 4);
    m_graphics.BindTexture(0, second.get());
    DrawQuad(4, 0, 8, 4);
    m_graphics.SetRenderState(graphics::kRenderStateSrcBlend, graphics::kBlendOne);
    DrawQuad(8, 0, 12, 4);
    m_graphics.Clear(0, 1.0f, 0, true, false, false);
    DrawQuad(12, 0, 16, 4);
    m_graphics.GetDevice();  // direct users of the device get it with nothing pending
    ASSERT_EQ(m_device->draws.size(), 4u);
    EXPECT_EQ(m_device->draws[0].texture0, first.get());
    EXPECT_EQ(m_device->draws[1].texture0, second.get());
    EXPECT_EQ(m_device->draws[1].primitiveCount, 2);

    // Strips and fans are drawn at once; a list of another kind starts its own draw.
    graphics::Vertex2D strip[6];
    MakeQuad(0, 0, 4, 4, strip);
    m_graphics.DrawVertex2D(strip, 4, graphics::kPrimitiveTriangleStrip);
    // The count rises from 4 to 5 without a flush, which shows that the strip did not wait.
    EXPECT_EQ(m_device->draws.size(), 5u);
    EXPECT_EQ(m_device->draws.back().kind, gpu::Primitive::TriangleStrip);
    DrawQuad(0, 0, 4, 4);
    // The waiting triangle list cannot share a draw with lines, so it goes out first as entry 5.
    // The flush then sends the lines as entry 6, where 4 vertices make 2 lines.
    m_graphics.DrawVertex2D(strip, 4, graphics::kPrimitiveLineList);
    m_graphics.FlushBatch();
    ASSERT_EQ(m_device->draws.size(), 7u);
    EXPECT_EQ(m_device->draws[5].kind, gpu::Primitive::TriangleList);
    EXPECT_EQ(m_device->draws[6].kind, gpu::Primitive::LineList);
    EXPECT_EQ(m_device->draws[6].primitiveCount, 2);
}

TEST_F(Dx9CountingTest, EndSceneSendsTheGatheredDraws) {
    ASSERT_TRUE(m_graphics.BeginScene());
    DrawQuad(0, 0, 4, 4);
    DrawQuad(4, 4, 8, 8);
    // Direct3D 9 expects draws between the begin and end of a scene, so the gathered quads have to
    // go out before the device's scene is closed.
    m_graphics.EndScene();
    ASSERT_EQ(m_device->draws.size(), 1u);
    EXPECT_EQ(m_device->draws[0].primitiveCount, 4);
    EXPECT_FALSE(m_device->IsInScene());
}

TEST_F(Dx9CountingTest, DepthCounterRisesPerDrawAndFillsOnlyZeroDepths) {
    ASSERT_TRUE(m_graphics.BeginScene());
    EXPECT_FLOAT_EQ(m_graphics.GetDepthCounter(), 0.0f);
    // Empty draws, with or without an array, must not raise the counter.
    m_graphics.DrawVertex2D(nullptr, 0, graphics::kPrimitiveTriangleList);
    graphics::Vertex2D quad[6];
    MakeQuad(0, 0, 4, 4, quad);
    m_graphics.DrawVertex2D(quad, 0, graphics::kPrimitiveTriangleList);
    EXPECT_FLOAT_EQ(m_graphics.GetDepthCounter(), 0.0f);
    DrawQuad(0, 0, 4, 4);
    // One vertex gets its own depth. In the joined draw this second quad starts at index 6, so
    // index 7 is filled with 0.0001 while index 8 keeps 0.5.
    quad[2].z = 0.5f;
    m_graphics.DrawVertex2D(quad, 6, graphics::kPrimitiveTriangleList);
    EXPECT_FLOAT_EQ(m_graphics.GetDepthCounter(), 0.0002f);
    m_graphics.FlushBatch();
    ASSERT_EQ(m_device->draws.size(), 1u);
    const auto& vertices = m_device->draws[0].vertices;
    EXPECT_FLOAT_EQ(vertices[7].z, 0.0001f);
    EXPECT_FLOAT_EQ(vertices[8].z, 0.5f);
    EXPECT_FLOAT_EQ(quad[0].z, 0.0f);  // the caller's array is left as it was
    m_graphics.EndScene();
    // The counter stood at 0.0002; a new scene starts from 0 again.
    ASSERT_TRUE(m_graphics.BeginScene());
    EXPECT_FLOAT_EQ(m_graphics.GetDepthCounter(), 0.0f);
    m_graphics.EndScene();
}

TEST_F(Dx9CountingTest, TheDrawScaleMultipliesPositionsExceptWhileDrawingIntoACache) {
    m_handler.GetState().logicalWidth = 1366;
    m_handler.GetState().logicalHeight = 768;
    m_graphics.UpdateDrawScale(1920, 1080);
    // The expected scale is the ratio of the heights, 1080 / 768 = 1.40625; the widths would give
    // about 1.4056. The point at (100, 50) then lands at (140.625, 70.3125).
    ASSERT_FLOAT_EQ(m_graphics.GetDrawScale(), 1.40625f);
    graphics::Vertex2D point{100.0f, 50.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0};
    m_graphics.DrawVertex2D(&point, 1, graphics::kPrimitivePointList);
    m_graphics.FlushBatch();
    ASSERT_EQ(m_device->draws.size(), 1u);
    EXPECT_FLOAT_EQ(m_device->draws[0].vertices[0].x, 140.625f);
    EXPECT_FLOAT_EQ(m_device->draws[0].vertices[0].y, 70.3125f);
    EXPECT_FLOAT_EQ(point.x, 100.0f);

    // A cache is drawn in its own pixels, so the same point has to arrive unscaled. It can be
    // reused because the first draw left the caller's copy unchanged.
    graphics::SetDrawingIntoCache(true);
    m_graphics.DrawVertex2D(&point, 1, graphics::kPrimitivePointList);
    m_graphics.FlushBatch();
    ASSERT_EQ(m_device->draws.size(), 2u);
    EXPECT_FLOAT_EQ(m_device->draws[1].vertices[0].x, 100.0f);
    EXPECT_FLOAT_EQ(m_device->draws[1].vertices[0].y, 50.0f);
}

TEST_F(Dx9CountingTest, DirtyRectangleCoversWhatWasDrawnBetweenStartAndGet) {
    m_graphics.StartDirtyRect();
    DrawQuad(10, 20, 30, 40);
    math::Vec2 min, max;
    // No flush is requested before the question, as the rectangle follows the draw calls
    // themselves and not what the device has recorded.
    m_graphics.GetDirtyRect(min, max);
    EXPECT_FLOAT_EQ(min.x, 10.0f);
    EXPECT_FLOAT_EQ(min.y, 20.0f);
    EXPECT_FLOAT_EQ(max.x, 30.0f);
    EXPECT_FLOAT_EQ(max.y, 40.0f);
    // Tracking stopped with the answer.
    DrawQuad(0, 0, 50, 50);
    m_graphics.GetDirtyRect(min, max);
    // Had the larger quad been tracked, the left edge would have moved from 10 to 0.
    EXPECT_FLOAT_EQ(min.x, 10.0f);
}

TEST_F(Dx9CountingTest, ADrawTooLargeForAnyBufferDrawsNothingButCounts) {
    // 70002 vertices are 23334 whole triangles, so it is the size alone that stops the draw. The
    // depth counter still takes its one step.
    std::vector<graphics::Vertex2D> many(70002);
    m_graphics.DrawVertex2D(many.data(), static_cast<uint32_t>(many.size()), graphics::kPrimitiveTriangleList);
    m_graphics.FlushBatch();
    EXPECT_TRUE(m_device->draws.empty());
    EXPECT_FLOAT_EQ(m_graphics.GetDepthCounter(), 0.0001f);
}

TEST_F(Dx9CountingTest, ClearsOnlyTheBuffersThatExist) {
    // The last three arguments choose colour, depth and stencil. With none chosen the device must
    // not be called at all.
    m_graphics.Clear(0, 1.0f, 0, false, false, false);
    EXPECT_EQ(m_device->clearCalls, 0);
    m_graphics.Clear(0, 1.0f, 0, true, true, true);
    EXPECT_EQ(m_device->lastClearFlags, gpu::kClearTarget | gpu::kClearDepth | gpu::kClearStencil);

    auto bare = std::make_unique<CountingDevice>();
    // Direct3D 9 rejects a clear of depth or stencil when no such buffer is attached, so the
    // renderer has to drop those flags. With nothing left it makes no call, and with colour also
    // requested the colour flag goes out alone.
    bare->hasDepthStencil = false;
    CountingDevice* device = bare.get();
    m_graphics.UseDevice(std::move(bare));
    m_graphics.Clear(0, 1.0f, 0, false, true, true);
    EXPECT_EQ(device->clearCalls, 0);
    m_graphics.Clear(0, 1.0f, 0, true, true, false);
    EXPECT_EQ(device->lastClearFlags, gpu::kClearTarget);
}

}  // namespace
}  // namespace dx9test
