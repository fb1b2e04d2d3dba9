// Dx9Graphics: scenes, clears, presentation, the draw operations, the gathering of 2D draws
// and the rings of dynamic buffers they are copied into.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/res/frame_stamp.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/device/dx9_state_tables.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/window_handler.h"

namespace graphics {

namespace {

// The most vertices one draw takes: one less than the largest buffer's capacity.
constexpr uint32_t kMaxDrawVertices = 65535;
// Depth added after each 2D draw, so that later draws get larger values. Starting from 0, about
// 10,000 draws bring the counter to 1.0.
constexpr float kDepthStep = 0.0001f;
// Scales this close to 1 count as 1, which spares the pass over the vertices.
constexpr float kScaleTolerance = 0.00001f;

// Any kind not named here is treated as a triangle list. Callers map the kind once and use the
// result for both the batch comparison and the primitive count, so that the two agree.
PrimitiveKind ListKind(PrimitiveKind kind) {
    switch (kind) {
        case kPrimitivePointList:
        case kPrimitiveLineList:
        case kPrimitiveLineStrip:
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan: return kind;
        default: return kPrimitiveTriangleList;
    }
}

// Lists of whole primitives can follow one another in one draw; strips and fans cannot.
bool Gathers(PrimitiveKind kind, uint32_t count) {
    // The remainder tests keep a stray vertex from shifting the next draw. If 4 triangle-list
    // vertices were gathered and 3 more followed, the fourth would form a triangle with the first
    // two of the new draw.
    switch (kind) {
        case kPrimitivePointList: return true;
        case kPrimitiveLineList: return count % 2 == 0;
        case kPrimitiveTriangleList: return count % 3 == 0;
        default: return false;
    }
}

int32_t PrimitiveCount(PrimitiveKind kind, uint32_t count) {
    return static_cast<int32_t>(GetPrimitiveCount(kind, count));
}

// Scales x and y only. Depth in z stays as given, so the draw scale never changes which draw lies
// in front.
template <typename Vertex>
void ScalePositions(Vertex* vertices, uint32_t count, float scale) {
    for (uint32_t i = 0; i < count; ++i) {
        vertices[i].x *= scale;
        vertices[i].y *= scale;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Scenes.

bool Dx9Graphics::BeginScene() {
    // Sends what was queued before this scene. Clearing m_inScene up front means that each failing
    // return below leaves the object outside a scene.
    FlushBatch();
    m_inScene = false;
    if (m_deviceLost || !m_device) return false;
    const gpu::Result level = m_device->CheckCooperativeLevel();
    if (!gpu::Succeeded(level)) {
        MarkLost(level);
        // The warning is held back while the window idles unfocused, where a lost device would
        // otherwise log on every attempt. The sleep slows down a caller that keeps retrying.
        if (!Handler().GetState().idlingUnfocused) {
            LOG_WARNING << "Failed D3D device TestCooperativeLevel! [" << gpu::ResultName(level) << "]";
        }
        Sleep(100);
        return false;
    }
    SetPixelOffsets(m_letterboxOffsetX, m_letterboxOffsetY);
    const WindowState& window = Handler().GetState();
    Viewport viewport;
    viewport.width = window.backBufferWidth;
    viewport.height = window.backBufferHeight;
    SetViewport(viewport);
    if (!gpu::Succeeded(m_device->BeginScene())) {
        LOG_WARNING << "Failed D3D device BeginScene!";
        // Once this is set, further BeginScene calls return false at the top without asking the
        // device. UseDevice is one place that clears it.
        m_deviceLost = true;
        return false;
    }
    // Depths restart with each scene: the first 2D draw gets 0, the second 0.0001, the third
    // 0.0002.
    m_depthCounter = 0.0f;
    m_inScene = true;
    return true;
}

// The order matters. The letterbox may queue 2D draws, so the flush comes after it, and both must
// precede the device's EndScene or those draws would fall outside the scene. The screenshot step
// runs once the device scene is closed, and m_inScene stays true until everything is done.
void Dx9Graphics::EndScene() {
    DrawLetterbox();
    FlushBatch();
    if (m_device) m_device->EndScene();
    FlushScreenshot();
    res::CountFinishedScene();
    m_inScene = false;
}

// Drawing into a cache counts as being in a scene even when BeginScene hasn't set m_inScene.
bool Dx9Graphics::IsInScene() { return m_inScene || IsDrawingIntoCache(); }

// Requests for a depth or stencil buffer that the target lacks are dropped. If nothing remains,
// the call returns without flushing, so the pending batch stays open.
void Dx9Graphics::Clear(uint32_t colour, float depth, uint32_t stencil, bool clearTarget, bool clearDepth,
                        bool clearStencil) {
    uint32_t flags = 0;
    if (clearTarget) flags |= gpu::kClearTarget;
    if (clearDepth && m_hasDepthBuffer) flags |= gpu::kClearDepth;
    if (clearStencil && m_hasStencilBuffer) flags |= gpu::kClearStencil;
    if (flags == 0 || !m_device) return;
    // Queued draws were issued before the clear. Sent later, they would appear on top of the
    // cleared target instead of being wiped by it.
    FlushBatch();
    const gpu::Result result = m_device->Clear(flags, colour, depth, stencil);
    if (!gpu::Succeeded(result)) LOG_ERROR << "Error in clearing target! : " << gpu::ResultName(result);
}

bool Dx9Graphics::Present() {
    // The last queued draws must reach the back buffer before it is copied and shown.
    FlushBatch();
    if (!m_device) return false;
    // What the back buffer holds after a present is the driver's business: the first
    // logical target, once in use, keeps the finished frame.
    if (m_logicalTargets[0]) m_device->CopyBackBuffer(*m_logicalTargets[0]);
    const gpu::Result result = m_device->Present();
    if (!gpu::Succeeded(result)) {
        // A failed present records the loss, and the pause keeps a loop that presents again at
        // once from spinning.
        MarkLost(result);
        Sleep(100);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// 2D draws.

float Dx9Graphics::EffectiveDrawScale() const {
    // Caps enlargement while drawing into a cache and leaves reduction alone. A scale of 1.5
    // becomes 1.0 there but stays 1.5 on screen, while 0.5 stays 0.5 in both cases.
    return IsDrawingIntoCache() && m_drawScale > 1.0f ? 1.0f : m_drawScale;
}

// Copies the vertices into m_batch and usually returns before anything is drawn, so the caller may
// reuse its array at once. The device sees them at the next FlushBatch, which is why code that
// changes device state has to flush first; GetDevice does so.
void Dx9Graphics::DrawVertex2D(const Vertex2D* vertices, uint32_t count, PrimitiveKind kind) {
    if (count == 0 || !vertices) return;
    const PrimitiveKind listKind = ListKind(kind);
    const bool gathers = Gathers(listKind, count);
    // The pending batch goes out first if the new draw can't join it: it is a strip, a fan or an
    // incomplete list, it has another kind, or the total would be too large. With 65532 vertices
    // pending, 3 more still fit (65535), but 6 more (65538) force a flush.
    if (m_batchCount != 0 &&
        (!gathers || listKind != m_batchKind || m_batchCount + count > kMaxDrawVertices)) {
        FlushBatch();
    }
    if (count > kMaxDrawVertices) {
        // No buffer holds it: nothing is drawn, but it still counts as drawn.
        if (m_trackingDirtyRect) {
            // Uses the same scaling as PrepareVertices, so the rectangle covers the area this draw
            // would have touched.
            const float scale = EffectiveDrawScale();
            for (uint32_t i = 0; i < count; ++i) {
                m_dirtyMinX = std::min(m_dirtyMinX, vertices[i].x * scale);
                m_dirtyMinY = std::min(m_dirtyMinY, vertices[i].y * scale);
                m_dirtyMaxX = std::max(m_dirtyMaxX, vertices[i].x * scale);
                m_dirtyMaxY = std::max(m_dirtyMaxY, vertices[i].y * scale);
            }
        }
        m_depthCounter += kDepthStep;
        return;
    }
    // After the test above, either the batch is empty or the sum fits, so the write ends at or
    // before kMaxDrawVertices. m_batch must have room for that many.
    Vertex2D* out = m_batch.get() + m_batchCount;
    PrepareVertices(vertices, count, out);
    m_batchCount += count;
    m_batchKind = listKind;
    // A draw that can't gather started on an empty batch, and it is sent alone so that nothing
    // gets appended to it.
    if (!gathers) FlushBatch();
    // Stepped after the copy, so all vertices of one call share a depth and the next call gets the
    // following one.
    m_depthCounter += kDepthStep;
}

// Copies the caller's vertices, applies the draw scale, widens the dirty rectangle and gives
// the depth counter to every vertex at depth 0.
void Dx9Graphics::PrepareVertices(const Vertex2D* vertices, uint32_t count, Vertex2D* out) {
    // memcpy requires that the two ranges don't overlap, so callers must not pass vertices that
    // already lie in m_batch.
    std::memcpy(out, vertices, count * sizeof(Vertex2D));
    const float scale = EffectiveDrawScale();
    if (std::fabs(scale - 1.0f) > kScaleTolerance) ScalePositions(out, count, scale);
    // Measured after scaling, so the rectangle is in target coordinates and not in the caller's.
    if (m_trackingDirtyRect) {
        for (uint32_t i = 0; i < count; ++i) {
            m_dirtyMinX = std::min(m_dirtyMinX, out[i].x);
            m_dirtyMinY = std::min(m_dirtyMinY, out[i].y);
            m_dirtyMaxX = std::max(m_dirtyMaxX, out[i].x);
            m_dirtyMaxY = std::max(m_dirtyMaxY, out[i].y);
        }
    }
    const float depth = m_depthCounter;
    for (uint32_t i = 0; i < count; ++i) {
        // Exactly 0 means that the caller gave no depth; any other z is kept. In the first draw of
        // a scene the counter is itself 0, so those vertices stay at 0.
        if (out[i].z == 0.0f) out[i].z = depth;
    }
}

// Hands out the device only after the gathered draws have gone. State that the caller then changes
// can't affect them, and its own draws come after them. The result may be null and stays owned by
// m_device.
gpu::Device* Dx9Graphics::GetDevice() {
    FlushBatch();
    return m_device.get();
}

void Dx9Graphics::FlushBatch() {
    if (m_batchCount == 0) return;
    const uint32_t count = m_batchCount;
    // Reset before anything can fail, so a batch without a device or buffer is dropped and not
    // retried. The vertices themselves stay in m_batch until Fill has copied them.
    m_batchCount = 0;
    if (!m_device) return;
    DX9VertexBuffer* buffer = GetVertexBuffer(count);
    if (!buffer) return;
    buffer->Fill(m_batch.get(), count);
    if (!buffer->GetBuffer()) return;
    // Other draw methods leave their own layout on the device, so it is checked on each flush and
    // set only if it differs.
    if (m_device->GetVertexLayout() != gpu::VertexLayout::Transformed) {
        m_device->SetVertexLayout(gpu::VertexLayout::Transformed);
    }
    m_device->SetVertexBuffer(buffer->GetBuffer());
    const gpu::Result result = m_device->Draw(PrimitiveFor(m_batchKind), 0, PrimitiveCount(m_batchKind, count));
    if (!gpu::Succeeded(result)) LogDrawFailure(result);
}

void Dx9Graphics::DrawIndexVertex2D(const Vertex2D* vertices, uint32_t vertexCount, const uint16_t* indices,
                                    uint32_t indexCount, PrimitiveKind kind) {
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices) return;
    // Keeps the drawing order and also frees m_batch. m_batchCount remains 0 below, so the
    // vertices written there are never taken for a pending batch.
    FlushBatch();
    if (vertexCount <= kMaxDrawVertices) {
        // The gathering area is empty now and serves as the scaled copy.
        PrepareVertices(vertices, vertexCount, m_batch.get());
        DX9VertexBuffer* vertexBuffer = GetVertexBuffer(vertexCount);
        DX9IndexBuffer* indexBuffer = GetIndexBuffer(indexCount);
        // A null buffer means there is no ring large enough for the vertices or the indices. The
        // draw is then skipped, but the dirty rectangle has already grown and the depth counter
        // still advances.
        if (m_device && vertexBuffer && indexBuffer) {
            vertexBuffer->Fill(m_batch.get(), vertexCount);
            indexBuffer->Fill(indices, indexCount);
            if (vertexBuffer->GetBuffer() && indexBuffer->GetBuffer()) {
                m_device->SetVertexLayout(gpu::VertexLayout::Transformed);
                m_device->SetVertexBuffer(vertexBuffer->GetBuffer());
                m_device->SetIndexBuffer(indexBuffer->GetBuffer());
                const PrimitiveKind listKind = ListKind(kind);
                const gpu::Result result = m_device->DrawIndexed(PrimitiveFor(listKind), 0, 0,
                                                                 static_cast<int32_t>(vertexCount), 0,
                                                                 PrimitiveCount(listKind, indexCount));
                if (!gpu::Succeeded(result)) LogDrawFailure(result);
            }
        }
    }
    m_depthCounter += kDepthStep;
}

void Dx9Graphics::LogDrawFailure(gpu::Result result) const {
    LOG_ERROR << "Unable to draw array : DX Error: " << gpu::ResultName(result);
}

// ---------------------------------------------------------------------------------------
// Two-texture and 3D draws, straight from a scaled copy of the caller's arrays.

void Dx9Graphics::DrawFatIndexVertex2D(const Vertex2DFat* vertices, uint32_t vertexCount, const uint16_t* indices,
                                       uint32_t indexCount, PrimitiveKind kind) {
    // Draws at once from a scaled copy. Unlike the plain 2D draws, it neither widens the dirty
    // rectangle nor uses the depth counter, so z is passed on as the caller set it.
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices || !m_device) return;
    // Pending single-texture draws must go out before stage 1 is switched on, or they would be
    // blended with the second texture too.
    FlushBatch();
    m_fatCopy.assign(vertices, vertices + vertexCount);
    const float scale = EffectiveDrawScale();
    if (std::fabs(scale - 1.0f) > kScaleTolerance) ScalePositions(m_fatCopy.data(), vertexCount, scale);

    // Stage 1 lays its texture under the current colour by the current alpha.
    gpu::StageSetup second = m_device->GetStage(1);
    // With a current alpha of 0.25, the result is a quarter current colour and three quarters
    // stage 1 texture. The resulting alpha is taken from the stage 1 texture alone.
    second.colourOp = gpu::StageOp::BlendCurrentAlpha;
    second.colourArg1 = gpu::StageArg::Current;
    second.colourArg2 = gpu::StageArg::Texture;
    second.alphaOp = gpu::StageOp::SelectArg2;
    second.alphaArg1 = gpu::StageArg::Current;
    second.alphaArg2 = gpu::StageArg::Texture;
    m_device->SetStage(1, second);
    m_device->SetVertexLayout(gpu::VertexLayout::TransformedTwo);
    const PrimitiveKind listKind = ListKind(kind);
    const gpu::Result result =
        m_device->DrawIndexedFromMemory(PrimitiveFor(listKind), 0, static_cast<int32_t>(vertexCount),
                                        PrimitiveCount(listKind, indexCount), indices, m_fatCopy.data());
    if (!gpu::Succeeded(result)) LogDrawFailure(result);

    // Runs even if the draw failed. The texture and its record in m_boundImages are cleared
    // together, so that the record doesn't claim an image the device no longer has. Turning stage
    // 1 off returns later draws to a single texture.
    m_device->SetTexture(0, nullptr);
    m_boundImages[0] = nullptr;
    second.colourOp = gpu::StageOp::Disable;
    second.alphaOp = gpu::StageOp::Disable;
    m_device->SetStage(1, second);
}

// Draws immediately from m_copy3D, without the buffer rings and their vertex limit. The copy is
// needed because scaling must not alter the caller's array; x and y are scaled, z is not.
void Dx9Graphics::DrawVertex3D(const Vertex3D* vertices, uint32_t count, PrimitiveKind kind) {
    if (count == 0 || !vertices || !m_device) return;
    FlushBatch();
    m_copy3D.assign(vertices, vertices + count);
    const float scale = EffectiveDrawScale();
    if (std::fabs(scale - 1.0f) > kScaleTolerance) ScalePositions(m_copy3D.data(), count, scale);
    m_device->SetVertexLayout(gpu::VertexLayout::World);
    const PrimitiveKind listKind = ListKind(kind);
    const gpu::Result result =
        m_device->DrawFromMemory(PrimitiveFor(listKind), PrimitiveCount(listKind, count), m_copy3D.data());
    if (!gpu::Succeeded(result)) LogDrawFailure(result);
}

// The indexed form of DrawVertex3D. Scaling keeps the vertex order, so the caller's indices fit
// the copy unchanged. Both methods overwrite the same m_copy3D, whose contents matter only during
// the call.
void Dx9Graphics::DrawIndexVertex3D(const Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices,
                                    uint32_t indexCount, PrimitiveKind kind) {
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices || !m_device) return;
    FlushBatch();
    m_copy3D.assign(vertices, vertices + vertexCount);
    const float scale = EffectiveDrawScale();
    if (std::fabs(scale - 1.0f) > kScaleTolerance) ScalePositions(m_copy3D.data(), vertexCount, scale);
    m_device->SetVertexLayout(gpu::VertexLayout::World);
    const PrimitiveKind listKind = ListKind(kind);
    const gpu::Result result =
        m_device->DrawIndexedFromMemory(PrimitiveFor(listKind), 0, static_cast<int32_t>(vertexCount),
                                        PrimitiveCount(listKind, indexCount), indices, m_copy3D.data());
    if (!gpu::Succeeded(result)) LogDrawFailure(result);
}

// ---------------------------------------------------------------------------------------
// Dirty rectangle.

void Dx9Graphics::StartDirtyRect() {
    m_trackingDirtyRect = true;
    // Starts inside out, so that the first vertex replaces both ends: a quad from 10 to 50 gives
    // 10 and 50. If nothing is drawn, the minimum stays above the maximum, which callers can test
    // for. The maximum never falls below 0, even if everything drawn lies at negative coordinates.
    m_dirtyMinX = m_dirtyMinY = 9999.0f;
    m_dirtyMaxX = m_dirtyMaxY = 0.0f;
}

// Reading the rectangle also ends the tracking. No flush is needed, since 2D draws widen it when
// they are issued and not when they reach the device.
void Dx9Graphics::GetDirtyRect(math::Vec2& min, math::Vec2& max) {
    min = math::Vec2(m_dirtyMinX, m_dirtyMinY);
    max = math::Vec2(m_dirtyMaxX, m_dirtyMaxY);
    m_trackingDirtyRect = false;
}

// ---------------------------------------------------------------------------------------
// Buffer rings.

DX9VertexBuffer* Dx9Graphics::GetVertexBuffer(uint32_t count) {
    // Built on first use with the device pointer and vertex-processing flag of that moment. A
    // change of either requires ReleaseBufferSets, or the sets would go on using the old ones.
    if (m_vertexSets.empty()) {
        for (const Dx9RingSpec& spec : kVertexRingSpec) {
            m_vertexSets.push_back(std::make_unique<DX9VBSet>(m_device.get(), spec.bufferCount, spec.capacity,
                                                              static_cast<uint32_t>(sizeof(Vertex2D)), kFvfVertex2D,
                                                              m_flags.softwareVertexProcessing));
        }
    }
    for (const auto& set : m_vertexSets) {
        // Takes the first set that fits, so kVertexRingSpec has to run from small to large for the
        // tightest choice. The comparison is strict: a set with capacity 1000 serves 999 vertices
        // but not 1000.
        if (set->GetCapacity() > count) return static_cast<DX9VertexBuffer*>(set->Next());
    }
    return nullptr;
}

// Follows the same rules as GetVertexBuffer, with its own ring list: built on first use, first set
// with a capacity above the count, null if none is large enough.
DX9IndexBuffer* Dx9Graphics::GetIndexBuffer(uint32_t count) {
    if (m_indexSets.empty()) {
        for (const Dx9RingSpec& spec : kIndexRingSpec) {
            m_indexSets.push_back(std::make_unique<DX9IBSet>(m_device.get(), spec.bufferCount, spec.capacity,
                                                             m_flags.softwareVertexProcessing));
        }
    }
    for (const auto& set : m_indexSets) {
        if (set->GetCapacity() > count) return static_cast<DX9IndexBuffer*>(set->Next());
    }
    return nullptr;
}

// Buffers handed out earlier must not be used after this. The next request builds both kinds anew
// as needed.
void Dx9Graphics::ReleaseBufferSets() {
    m_vertexSets.clear();
    m_indexSets.clear();
}

}  // namespace graphics
