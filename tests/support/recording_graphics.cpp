/*
 * Stands in for the renderer without a device: interface calls are written down as text, and draws
 * keep copies of their geometry for tests to inspect. CallText formats a name with its arguments,
 * state setters also keep the latest value, and draws go through AddDraw, which notes the texture
 * bound to stage 0 at that moment. Loaders record the request and hand back no usable object.
 * ScopedRecordingGraphics makes such a renderer the process's own for its lifetime, and StageCalls
 * turns recorded text back into numbers, so it depends on CallText's format.
 */
#include "tests/support/recording_graphics.h"

#include <cstdio>

#include <algorithm>

#include <memory>
#include <sstream>
#include <type_traits>

#include "engine/core/res/frame_stamp.h"

namespace testsupport {

RecordingGraphics::Box RecordingGraphics::Draw::Bounds() const {
    // Starts inside out, so the first vertex sets all four sides. It stays that way (left above
    // right) when `vertices` is empty, as it is for fat and 3D draws, whose geometry is kept in
    // other lists.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const graphics::Vertex2D& v : vertices) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    return box;
}

namespace {

// Ends the recursion and serves calls without arguments, giving "Init()". It must stay above the
// template: the stream belongs to namespace std, so a later declaration wouldn't be found from
// there.
void AppendArgs(std::ostringstream&) {}

template <typename First, typename... Rest>
void AppendArgs(std::ostringstream& out, const First& first, const Rest&... rest) {
    // Without this branch a bool would print as 1 or 0 and look like a number in the record.
    if constexpr (std::is_same_v<First, bool>) {
        out << (first ? "true" : "false");
    } else if constexpr (std::is_enum_v<First>) {
        // Enums are recorded by number, which is what StageCalls parses; a scoped enum can't be
        // streamed directly.
        out << static_cast<int32_t>(first);
    } else {
        out << first;
    }
    if constexpr (sizeof...(rest) > 0) out << ", ";
    AppendArgs(out, rest...);
}

// "Name(a, b, c)".
template <typename... Args>
std::string CallText(const char* name, const Args&... args) {
    // Numbers take the stream's default form: clearing the target alone to 0xFF000000 at depth
    // 1.0f reads "Clear(4278190080, 1, 0, true, false, false)".
    std::ostringstream out;
    out << name << '(';
    AppendArgs(out, args...);
    out << ')';
    return out.str();
}

template <typename T>
std::vector<T> CopyOf(const T* items, uint32_t count) {
    // Copied because the caller's array need not outlive the call. A null pointer gives an empty
    // list whatever the count, so a draw without data is still recorded.
    return items ? std::vector<T>(items, items + count) : std::vector<T>{};
}

}  // namespace

const graphics::Image* RecordingGraphics::BoundTexture(uint32_t stage) const {
    auto it = m_textures.find(stage);
    // Null means either that the stage was never set or that it was set to no image.
    return it == m_textures.end() ? nullptr : it->second;
}

void RecordingGraphics::ClearRecord() {
    // Only the history goes. Textures, states, transforms and the viewport stay, so a test can
    // prepare them, clear the record and then look at the draws alone.
    m_calls.clear();
    m_draws.clear();
    m_requestedNames.clear();
}

void RecordingGraphics::SetBestResolution(uint32_t width, uint32_t height) {
    // One pair answers both the wide-screen and the 4:3 query.
    m_bestWidth = width;
    m_bestHeight = height;
}

bool RecordingGraphics::Init() {
    Record(CallText("Init"));
    return true;
}

bool RecordingGraphics::InitWindow(uint32_t width, uint32_t height, bool fullscreen,
                                   bool reserved) {
    Record(CallText("InitWindow", width, height, fullscreen, reserved));
    // Follows the last InitWindow or ResetWindow call.
    m_windowed = !fullscreen;
    return true;
}

void RecordingGraphics::RegisterImageFormats() { Record(CallText("RegisterImageFormats")); }

// Leaves no entry in the record.
void* RecordingGraphics::ReservedQuery() { return nullptr; }

void RecordingGraphics::GetBestWideScreenRes(uint32_t& width, uint32_t& height,
                                             bool forBackBuffer) {
    // Width and height are outputs here, so only the flag is recorded.
    Record(CallText("GetBestWideScreenRes", forBackBuffer));
    width = m_bestWidth;
    height = m_bestHeight;
}

void RecordingGraphics::GetBest43ScreenRes(uint32_t& width, uint32_t& height,
                                           bool forBackBuffer) {
    Record(CallText("GetBest43ScreenRes", forBackBuffer));
    width = m_bestWidth;
    height = m_bestHeight;
}

bool RecordingGraphics::Shutdown() {
    Record(CallText("Shutdown"));
    return true;
}

bool RecordingGraphics::ReleaseDevice() {
    Record(CallText("ReleaseDevice"));
    return true;
}

bool RecordingGraphics::ResetWindow(uint32_t width, uint32_t height, bool fullscreen) {
    Record(CallText("ResetWindow", width, height, fullscreen));
    m_windowed = !fullscreen;
    return true;
}

bool RecordingGraphics::BeginScene() {
    Record(CallText("BeginScene"));
    // The quad builders read these process-wide offsets, so they are set before the scene's
    // geometry is built.
    graphics::SetPixelOffsets(m_letterboxOffsetX, m_letterboxOffsetY);
    m_inScene = true;
    return true;
}

void RecordingGraphics::EndScene() {
    // Comes first, so that what it draws stands before "EndScene" in the record and is made while
    // m_inScene is still true.
    DrawLetterbox();
    Record(CallText("EndScene"));
    res::CountFinishedScene();
    m_inScene = false;
}

void RecordingGraphics::Clear(uint32_t colour, float depth, uint32_t stencil, bool clearTarget,
                              bool clearDepth, bool clearStencil) {
    Record(CallText("Clear", colour, depth, stencil, clearTarget, clearDepth, clearStencil));
}

bool RecordingGraphics::Present() {
    Record(CallText("Present"));
    return true;
}

void RecordingGraphics::ResetRenderStates() {
    Record(CallText("ResetRenderStates"));
    // Emptied rather than filled with defaults: a kind missing from the map hasn't been set since
    // the last reset. Textures and texture stages are left alone.
    m_renderStates.clear();
    m_stencil = StencilState{};
}

void RecordingGraphics::ResetTextureStages() {
    Record(CallText("ResetTextureStages"));
    m_texStages.clear();
}

void RecordingGraphics::SetTexStage(uint32_t stage, graphics::TexStageKind kind, graphics::TexStageValue value) {
    Record(CallText("SetTexStage", stage, kind, value));
    // A later value for the same stage and kind replaces the earlier one here, while the call list
    // keeps both.
    m_texStages[{stage, kind}] = value;
}

void RecordingGraphics::SetRenderState(graphics::RenderStateKind kind, uint32_t value) {
    Record(CallText("SetRenderState", kind, value));
    m_renderStates[kind] = value;
}

void RecordingGraphics::SetTexture(uint32_t stage, graphics::Image* image) {
    // The text says only whether there was an image, as an address would differ from run to run;
    // the pointer itself is kept in the map below.
    Record(CallText("SetTexture", stage, image ? "image" : "null"));
    m_textures[stage] = image;
}

void RecordingGraphics::SetTextureWrap(uint32_t sampler, bool wrapU, bool wrapV) {
    Record(CallText("SetTextureWrap", sampler, wrapU, wrapV));
}

void RecordingGraphics::SetTransform(graphics::TransformKind kind, const graphics::Matrix4& matrix) {
    // The matrix isn't part of the text; its latest value per kind is in m_transforms.
    Record(CallText("SetTransform", kind));
    m_transforms[kind] = matrix;
}

void RecordingGraphics::SetViewport(const graphics::Viewport& viewport) {
    Record(CallText("SetViewport", viewport.x, viewport.y, viewport.width, viewport.height));
    m_viewport = viewport;
}

RecordingGraphics::Draw& RecordingGraphics::AddDraw(DrawKind kind, graphics::PrimitiveKind primitive,
                                                    uint32_t count) {
    m_draws.push_back(Draw{kind, primitive, graphics::GetPrimitiveCount(primitive, count),
                           BoundTexture(0), {}, {}, {}, {}});
    // The reference holds only until the next draw is added, which may move the list's items, so
    // callers fill it at once.
    return m_draws.back();
}

void RecordingGraphics::DrawVertex2D(const graphics::Vertex2D* vertices, uint32_t count,
                                     graphics::PrimitiveKind kind) {
    Record(CallText("DrawVertex2D", count, kind));
    AddDraw(DrawKind::kVertex2D, kind, count).vertices = CopyOf(vertices, count);
}

void RecordingGraphics::DrawIndexVertex2D(const graphics::Vertex2D* vertices, uint32_t vertexCount,
                                          const uint16_t* indices, uint32_t indexCount,
                                          graphics::PrimitiveKind kind) {
    Record(CallText("DrawIndexVertex2D", vertexCount, indexCount, kind));
    // The index count decides the number of primitives: 4 vertices with 6 indices as a triangle
    // list are 2 triangles.
    Draw& draw = AddDraw(DrawKind::kIndexVertex2D, kind, indexCount);
    draw.vertices = CopyOf(vertices, vertexCount);
    draw.indices = CopyOf(indices, indexCount);
}

void RecordingGraphics::DrawFatIndexVertex2D(const graphics::Vertex2DFat* vertices, uint32_t vertexCount,
                                             const uint16_t* indices, uint32_t indexCount,
                                             graphics::PrimitiveKind kind) {
    Record(CallText("DrawFatIndexVertex2D", vertexCount, indexCount, kind));
    Draw& draw = AddDraw(DrawKind::kFatIndexVertex2D, kind, indexCount);
    draw.fatVertices = CopyOf(vertices, vertexCount);
    draw.indices = CopyOf(indices, indexCount);
}

void RecordingGraphics::DrawVertex3D(const graphics::Vertex3D* vertices, uint32_t count,
                                     graphics::PrimitiveKind kind) {
    Record(CallText("DrawVertex3D", count, kind));
    AddDraw(DrawKind::kVertex3D, kind, count).vertices3D = CopyOf(vertices, count);
}

void RecordingGraphics::DrawIndexVertex3D(const graphics::Vertex3D* vertices, uint32_t vertexCount,
                                          const uint16_t* indices, uint32_t indexCount,
                                          graphics::PrimitiveKind kind) {
    Record(CallText("DrawIndexVertex3D", vertexCount, indexCount, kind));
    Draw& draw = AddDraw(DrawKind::kIndexVertex3D, kind, indexCount);
    draw.vertices3D = CopyOf(vertices, vertexCount);
    draw.indices = CopyOf(indices, indexCount);
}

void RecordingGraphics::SetStencil(graphics::StencilFunc func, uint32_t reference, uint32_t writeMask,
                                   graphics::StencilOp failOp, graphics::StencilOp passOp, graphics::StencilOp depthFailOp) {
    Record(CallText("SetStencil", func, reference, writeMask, failOp, passOp, depthFailOp));
    // Replaces the whole stencil state, including values left by an earlier DisableStencil.
    m_stencil = StencilState{true, func, reference, writeMask, failOp, passOp, depthFailOp};
}

void RecordingGraphics::DisableStencil() {
    Record(CallText("DisableStencil"));
    // The other values stay, so a test can still see the last setup after it was switched off.
    m_stencil.enabled = false;
}

graphics::Image* RecordingGraphics::LoadImageFromFile(const std::string& name) {
    Record(CallText("LoadImageFromFile", name));
    // Images, fonts and videos share this list, in the order they were asked for.
    m_requestedNames.push_back(name);
    return nullptr;
}

graphics::Image* RecordingGraphics::CreateImageFromMemory(const uint8_t* bytes, uint32_t count) {
    // Only the byte count is kept, not the contents.
    Record(CallText("CreateImageFromMemory", count));
    return nullptr;
}

graphics::DynamicImage* RecordingGraphics::CreateDynamicImage(uint32_t width, uint32_t height,
                                                    uint32_t bitsPerPixel) {
    Record(CallText("CreateDynamicImage", width, height, bitsPerPixel));
    return nullptr;
}

graphics::Graphics::FontOwner RecordingGraphics::CreateFont(const std::string& name) {
    Record(CallText("CreateFont", name));
    m_requestedNames.push_back(name);
    return NoFont();
}

graphics::Image* RecordingGraphics::CreateVideo(const std::string& name) {
    Record(CallText("CreateVideo", name));
    m_requestedNames.push_back(name);
    return nullptr;
}

void RecordingGraphics::AddShaderPackage(const std::string& name, std::unique_ptr<graphics::Shader> package) {
    // Takes ownership; a second package under the same name replaces the first.
    m_shaderPackages[name] = std::move(package);
}

std::unique_ptr<graphics::Shader> RecordingGraphics::CloneShaderPackage(const std::string& name) {
    const auto found = m_shaderPackages.find(name);
    // The registered package stays here and each caller owns its own clone. An unknown name or an
    // empty package gives null.
    return found == m_shaderPackages.end() || !found->second ? nullptr : found->second->Clone();
}

ScopedRecordingGraphics::ScopedRecordingGraphics()
    : m_previousFactory(graphics::Graphics::GetFactory()),
      m_previousScreen(math::GetScreenMetrics()),
      m_previousOffsets(graphics::GetPixelOffsets()) {
    // The values to restore were read in the initialisers above, before anything changes.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> {
        return std::make_unique<RecordingGraphics>();
    });
    graphics::Graphics::Create();
    // The static cast holds because the factory set just above makes nothing but
    // RecordingGraphics.
    m_graphics = static_cast<RecordingGraphics*>(graphics::Graphics::Instance());
}

ScopedRecordingGraphics::~ScopedRecordingGraphics() {
    graphics::Graphics::Destroy();
    // Only the factory comes back, not the renderer destroyed on entry, so there is no instance
    // until Create is called again.
    graphics::Graphics::SetFactory(m_previousFactory);
    math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
    graphics::SetPixelOffsets(m_previousOffsets.x, m_previousOffsets.y);
}

std::vector<std::pair<int, int>> StageCalls(const RecordingGraphics& gfx, int stage) {
    std::vector<std::pair<int, int>> out;
    for (const std::string& call : gfx.Calls()) {
        int callStage = -1;
        int state = -1;
        int value = -1;
        // Requiring all three numbers drops other calls: "SetTexture(0, image)" fails at the name,
        // while "SetTexStage(0, 1, 4)" gives state 1 and value 4 for stage 0. Repeated settings
        // are kept, in call order.
        if (std::sscanf(call.c_str(), "SetTexStage(%d, %d, %d)", &callStage, &state, &value) == 3 &&
            callStage == stage) {
            out.emplace_back(state, value);
        }
    }
    return out;
}

}  // namespace testsupport
