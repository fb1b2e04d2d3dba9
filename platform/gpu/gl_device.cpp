// The device: creation, presentation, loss, frames, targets and resource creation.
#include "platform/gpu/gl_device.h"

#include <algorithm>

#include "platform/base/report.h"
#include "platform/gpu/gl_buffer.h"
#include "platform/gpu/gl_texture.h"

namespace gpu {

namespace {

// Free video memory in kilobytes, from the two vendor extensions that tell it.
constexpr GLenum kNvxCurrentAvailableMemory = 0x9049;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;
// The stream buffers' storage: a frame of 20,000 sprites sends 3.4 MB of vertices, so the
// vertex storage laps about once a frame at that load, seldom below it. It starts at the
// first size and grows by frames up to the largest (gl_stream.h).
constexpr GLsizeiptr kVertexStreamFirstBytes = 512 << 10;
constexpr GLsizeiptr kVertexStreamBytes = 4 << 20;
constexpr GLsizeiptr kIndexStreamBytes = 256 << 10;

// Returns the enum to hand to glGetIntegerv, or 0 when the driver lists neither extension. The
// first match in the driver's own order wins.
GLenum FindMemoryQuery() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!name) {
            continue;
        }
        const std::string extension = name;
        if (extension == "GL_NVX_gpu_memory_info") {
            return kNvxCurrentAvailableMemory;
        }
        if (extension == "GL_ATI_meminfo") {
            return kAtiTextureFreeMemory;
        }
    }
    return 0;
}

}  // namespace

// Construction and set-up are separate so that failure can be reported through result. When
// Initialise fails, the unique_ptr destroys the half-built device, and its destructor releases
// whatever had been made by then.
std::unique_ptr<GLDevice> GLDevice::Create(platform::Window& window, std::shared_ptr<Driver::Shared> shared,
                                           const Caps& caps, const PresentParams& params, Result& result) {
    std::unique_ptr<GLDevice> device(new GLDevice(window, std::move(shared), caps));
    result = device->Initialise(params);
    if (result != kOk) {
        return nullptr;
    }
    return device;
}

GLDevice::GLDevice(platform::Window& window, std::shared_ptr<Driver::Shared> shared, const Caps& caps)
    : m_window(window), m_shared(std::move(shared)), m_caps(caps) {
    // Set here and not in Initialise, so that it pairs with the destructor, which also runs after
    // a failed set-up.
    m_shared->deviceAlive = true;
}

GLDevice::~GLDevice() {
    // GL deletes act on the current context, so the window's own must be current before anything
    // is released.
    m_window.MakeContextCurrent();
    // Resources may outlive the device: their GL objects go now and they turn inert.
    std::unordered_set<DeviceResource*> resources;
    // The walk goes over a local copy: a resource that unregisters itself while being detached
    // then erases from the emptied member set and leaves this iteration intact.
    resources.swap(m_resources);
    for (DeviceResource* resource : resources) {
        resource->DetachFromDevice();
    }
    ReleaseGL();
    m_shared->deviceAlive = false;
}

Result GLDevice::Initialise(const PresentParams& params) {
    if (!IsValid(params)) {
        return kInvalidCall;
    }
    if (!m_window.MakeContextCurrent()) {
        base::Report(base::Level::Error) << "The window's OpenGL context cannot be made current";
        return kNotAvailable;
    }
    // The core profile draws only with a vertex array object bound. It also records the index
    // buffer binding, so it has to be bound before the index stream is created.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
    }
    m_streamVertices.Create(GL_ARRAY_BUFFER, kVertexStreamFirstBytes, kVertexStreamBytes);
    // The first and the largest size are the same here, so unlike the vertex stream this one has
    // no room to grow.
    m_streamIndices.Create(GL_ELEMENT_ARRAY_BUFFER, kIndexStreamBytes, kIndexStreamBytes);
    glGenSamplers(kMaxStages, m_samplerObjects.data());
    for (int32_t stage = 0; stage < kMaxStages; ++stage) {
        // A sampler object bound to a unit overrides the sampling parameters stored in whichever
        // texture is bound there, so filtering and addressing belong to the stage and not to the
        // texture.
        glBindSampler(static_cast<GLuint>(stage), m_samplerObjects[static_cast<size_t>(stage)]);
    }
    // Both vertex shaders are compiled once, up front, and stored by enum value.
    // CreatePixelProgram passes the same array on, so a device without them is of no use and
    // set-up stops.
    for (VertexProgram program : {VertexProgram::Transformed, VertexProgram::World}) {
        std::string log;
        const GLuint shader = CompileShader(GL_VERTEX_SHADER, VertexProgramSource(program), &log);
        if (shader == 0) {
            base::Report(base::Level::Error) << "Unable to compile the vertex program: " << log;
            return kDriverInternalError;
        }
        m_vertexShaders[static_cast<size_t>(program)] = shader;
    }
    m_memoryQuery = FindMemoryQuery();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Depths past the far plane are drawn at the far plane instead of being clipped: the 2D
    // renderer's depth counter passes 1.0 after its 10,000th draw of a scene.
    glEnable(GL_DEPTH_CLAMP);

    m_windowHoldsBackBuffer = WindowCanHoldBackBuffer();
    // Stored before the defaults are restored, because RestoreDefaults takes the size of the
    // viewport from m_params. The back buffer must exist by then too, as its framebuffer gets
    // bound there.
    m_params = params;
    const Result result = ChooseBackBuffer();
    if (result != kOk) {
        return result;
    }
    ApplyPresentation(params);
    RestoreDefaults();
    // The GL calls above are not checked one by one; an error flag that one of them left raised
    // turns up here and fails the creation.
    return TakeGLError("creating the device");
}

// Shared by Initialise and Reset, which both call it before they change anything, so refused
// parameters leave the device as it was.
bool GLDevice::IsValid(const PresentParams& params) const {
    const bool sizeOk = params.backBufferWidth > 0 && params.backBufferHeight > 0 &&
                        params.backBufferWidth <= m_caps.maxTextureWidth &&
                        params.backBufferHeight <= m_caps.maxTextureHeight;
    const bool formatOk = params.backBufferFormat == Format::X8R8G8B8 || params.backBufferFormat == Format::A8R8G8B8 ||
                          params.backBufferFormat == Format::R5G6B5;
    if (!sizeOk || !formatOk) {
        base::Report(base::Level::Error) << "Unusable presentation parameters: back buffer " << params.backBufferWidth
                                         << " x " << params.backBufferHeight;
        return false;
    }
    return true;
}

void GLDevice::ApplyPresentation(const PresentParams& params) {
    // The mode is switched only when it differs from the one wanted, so a reset that keeps it does
    // not disturb the window.
    if (m_window.IsFullscreen() != !params.windowed) {
        m_window.SetFullscreenDesktop(!params.windowed);
    }
    // The swap waits for the vertical blank wherever the driver allows it, as the device
    // this layer stands in for does by default: a frame the display cannot show is never
    // drawn. Refusing is common (the window then paces its swaps itself) and worth knowing
    // only when vertical sync was asked for, as a remedy for failing resets.
    if (!m_window.SetSwapInterval(1) && params.vsync) {
        base::Report(base::Level::Warning) << "The video driver does not let vertical sync be switched on";
    }
}

// Puts the device into its starting state, both after creation and after each successful Reset.
// Callers must set their textures, buffers, program, target and viewport again afterwards.
void GLDevice::RestoreDefaults() {
    m_inScene = false;
    ApplyRenderStates(RenderStates{}, true);
    for (int32_t stage = 0; stage < kFixedStages; ++stage) {
        m_stages[static_cast<size_t>(stage)] = StageSetup::Default(stage);
    }
    for (int32_t stage = 0; stage < kMaxStages; ++stage) {
        ApplySampler(stage, SamplerSetup{}, true);
        // Cleared before the call, so that BindStageTexture finds the stage empty.
        m_textures[static_cast<size_t>(stage)] = nullptr;
        BindStageTexture(stage);
    }
    m_transforms = {};
    SetTransform(TransformSlot::World, Matrix4{});
    m_pixelProgram = nullptr;
    m_layout = VertexLayout::Transformed;
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    m_currentProgram = 0;
    glUseProgram(0);
    m_attribValid = false;
    ++m_factorStamp;
    ++m_alphaStamp;
    // Cleared first, so that TargetFramebuffer picks the back buffer and not the previous target.
    m_target = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    m_viewport = Viewport{0, 0, m_params.backBufferWidth, m_params.backBufferHeight, 0.0f, 1.0f};
    ApplyTargetOrientation();
}

void GLDevice::ReleaseGL() {
    for (auto& entry : m_programs) {
        if (entry.second.id != 0) {
            glDeleteProgram(entry.second.id);
        }
    }
    m_programs.clear();
    // GL keeps a deleted shader alive while a program still has it attached, so deleting these
    // does not break a program that is still linked to them.
    for (GLuint& shader : m_vertexShaders) {
        if (shader != 0) {
            glDeleteShader(shader);
            shader = 0;
        }
    }
    glDeleteSamplers(kMaxStages, m_samplerObjects.data());
    m_streamVertices.Release();
    m_streamIndices.Release();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &m_vertexArray);
    ReleaseBackBuffer();
    // A program that is current is only marked for deletion; GL frees it once it is no longer in
    // use, which this call brings about.
    glUseProgram(0);
}

// ---------------------------------------------------------------------------------------
// Presentation and loss.

Result GLDevice::Reset(const PresentParams& params) {
    if (!IsValid(params)) {
        return kInvalidCall;
    }
    // A lost device refuses to reset until its state has moved on from Lost. This comes before the
    // simulated failures, so such a refusal does not use one of them up.
    if (m_state == DeviceState::Lost) {
        return kDeviceLost;
    }
    // Each simulated failure serves one call: after SimulateResetFailures(2, code) two resets
    // return code and the third one goes through. The device reports kDeviceNotReset in between.
    if (m_resetFailures > 0) {
        --m_resetFailures;
        m_state = DeviceState::NotReset;
        return m_resetFailureCode;
    }
    m_window.MakeContextCurrent();
    // The back buffer is rebuilt only for a new size or format. A reset that changes just windowed
    // or vsync keeps it and goes straight to the presentation settings.
    if (params.backBufferWidth != m_params.backBufferWidth || params.backBufferHeight != m_params.backBufferHeight ||
        params.backBufferFormat != m_params.backBufferFormat) {
        ReleaseBackBuffer();
        m_params = params;
        m_framesSinceSizeAsked = 0;
        const Result result = ChooseBackBuffer();
        if (result != kOk) {
            m_state = DeviceState::NotReset;
            return result;
        }
    }
    m_params = params;
    ApplyPresentation(params);
    RestoreDefaults();
    m_state = DeviceState::Operational;
    return kOk;
}

Result GLDevice::CheckCooperativeLevel() const {
    switch (m_state) {
        case DeviceState::Operational:
            return kOk;
        case DeviceState::Lost:
            return kDeviceLost;
        case DeviceState::NotReset:
            return kDeviceNotReset;
    }
    return kOk;
}

void GLDevice::SimulateResetFailures(int32_t count, Result code) {
    // A negative count is taken as 0, which also cancels failures still outstanding.
    m_resetFailures = std::max(0, count);
    m_resetFailureCode = code;
}

// Gives bytes, with 0 for unknown. A value set in the shared driver state takes precedence over
// the driver's answer.
uint64_t GLDevice::GetAvailableTextureMemory() const {
    if (m_shared->reportedTextureMemory) {
        return *m_shared->reportedTextureMemory;
    }
    // The ATI query writes four integers, so the array must hold four even though only the first
    // is used. Widening before the multiplication keeps sizes of 4 GB and more from wrapping:
    // 8,388,608 KB gives 8,589,934,592 bytes.
    GLint kilobytes[4] = {0, 0, 0, 0};
    if (m_memoryQuery == 0) {
        return 0;
    }
    glGetIntegerv(m_memoryQuery, kilobytes);
    return kilobytes[0] > 0 ? static_cast<uint64_t>(kilobytes[0]) * 1024u : 0;
}

Result GLDevice::SetGammaRamp(const platform::GammaRamp& ramp) {
    std::string reason;
    if (!m_window.SetGammaRamp(ramp, &reason)) {
        base::Report(base::Level::Warning) << "The gamma ramp was refused: " << reason;
        return kNotAvailable;
    }
    return kOk;
}

// ---------------------------------------------------------------------------------------
// Frames.

Result GLDevice::BeginScene() {
    // Scenes do not nest. The flag is all that Begin and End change, and RestoreDefaults drops it,
    // so after a reset in mid-scene EndScene fails until a new BeginScene.
    if (m_inScene) {
        return kInvalidCall;
    }
    m_inScene = true;
    return kOk;
}

Result GLDevice::EndScene() {
    if (!m_inScene) {
        return kInvalidCall;
    }
    m_inScene = false;
    return kOk;
}

Result GLDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) {
    if ((flags & (kClearTarget | kClearDepth | kClearStencil)) == 0) {
        return kInvalidCall;
    }
    GLbitfield bits = 0;
    if ((flags & kClearTarget) != 0) {
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // Depth and stencil requests are dropped without an error on a target that has neither. If
    // nothing is left to clear, the call still succeeds.
    if (TargetHasDepthStencil()) {
        bits |= (flags & kClearDepth) != 0 ? GL_DEPTH_BUFFER_BIT : 0;
        bits |= (flags & kClearStencil) != 0 ? GL_STENCIL_BUFFER_BIT : 0;
    }
    if (bits == 0) {
        return kOk;
    }
    // glClear ignores the viewport but obeys the scissor, so the scissor confines the clear to the
    // viewport. GL counts window rows from the bottom: in a back buffer 600 high, a viewport at y
    // 100 with height 200 starts at 600 - 100 - 200 = 300. Texture targets keep their top row
    // first and need no flip.
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_viewport.x, DrawsToWindow() ? m_params.backBufferHeight - m_viewport.y - m_viewport.height : m_viewport.y,
              m_viewport.width, m_viewport.height);
    // The write masks apply to glClear as well, so a draw state with depth or colour writes off
    // would leave that buffer uncleared. They are opened here and ApplyWriteMasks runs after the
    // clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The window's alpha is cleared to 1, as a back buffer without alpha reads.
    const uint32_t alpha = DrawsToWindow() ? 0xFFu : argb >> 24 & 0xFF;
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The bytes are unpacked from the top as alpha, red, green, blue: 0x80FF4000 gives red 1.0,
    // green 64 / 255 = 0.25, blue 0 and, outside the window, alpha 128 / 255 = 0.5.
    glClearColor(static_cast<float>(argb >> 16 & 0xFF) / 255.0f, static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(alpha) / 255.0f);
    glClearDepth(std::clamp(depth, 0.0f, 1.0f));
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    ApplyWriteMasks();
    return TakeGLError("clearing");
}

void GLDevice::Finish() { glFinish(); }

// ---------------------------------------------------------------------------------------
// Targets.

GLuint GLDevice::TargetFramebuffer() const {
    if (m_target) {
        return m_target->GetFramebuffer();
    }
    // Framebuffer 0 is the window's own; it serves as the back buffer when m_direct is set.
    return m_direct ? 0 : m_backFramebuffer;
}

void GLDevice::TargetSize(int32_t& width, int32_t& height) const {
    if (m_target) {
        width = m_target->GetDesc().width;
        height = m_target->GetDesc().height;
    } else {
        width = m_params.backBufferWidth;
        height = m_params.backBufferHeight;
    }
}

// Null selects the back buffer. A texture of another implementation or device, or one not made as
// a target, is refused and the current target stays. The pointer is not owned; Unregister clears
// it when the texture goes.
Result GLDevice::SetRenderTarget(Texture* target) {
    GLTexture* texture = nullptr;
    if (target) {
        texture = dynamic_cast<GLTexture*>(target);
        if (!texture || !texture->IsRenderTarget() || !texture->BelongsTo(this)) {
            return kInvalidCall;
        }
    }
    m_target = texture;
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    int32_t width = 0, height = 0;
    TargetSize(width, height);
    // Changing the target resets the viewport to the whole of it, so a caller's own viewport has
    // to be set after the target.
    m_viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
    ApplyTargetOrientation();
    return kOk;
}

Texture* GLDevice::GetRenderTarget() const { return m_target; }

bool GLDevice::TargetHasDepthStencil() const { return m_target ? m_target->HasDepthStencil() : true; }

Result GLDevice::SetViewport(const Viewport& viewport) {
    int32_t width = 0, height = 0;
    TargetSize(width, height);
    // Subtracting on the right avoids overflow in x + width: on a target 800 wide, a viewport 300
    // wide may start at 500 at most. The negated depth comparisons also refuse NaN, for which a
    // plain < or > would be false.
    if (viewport.x < 0 || viewport.y < 0 || viewport.width <= 0 || viewport.height <= 0 ||
        viewport.x > width - viewport.width || viewport.y > height - viewport.height || !(viewport.minZ >= 0.0f) ||
        !(viewport.maxZ <= 1.0f) || viewport.minZ > viewport.maxZ) {
        return kInvalidCall;
    }
    m_viewport = viewport;
    ApplyViewport();
    return kOk;
}

// ---------------------------------------------------------------------------------------
// Resources.

std::unique_ptr<Texture> GLDevice::CreateTexture(const TextureDesc& desc, Result* result) {
    // The creator needs somewhere to write its outcome, while callers may pass a null result; the
    // local value serves both.
    Result outcome = kOk;
    std::unique_ptr<Texture> texture = GLTexture::Create(*this, desc, m_caps.maxTextureWidth, outcome);
    if (result) {
        *result = outcome;
    }
    return texture;
}

std::unique_ptr<CubeTexture> GLDevice::CreateCubeTexture(int32_t edge, int32_t levels, Format format, Result* result) {
    Result outcome = kOk;
    std::unique_ptr<CubeTexture> cube =
        GLCubeTexture::Create(*this, edge, levels, format, m_caps.maxTextureWidth, outcome);
    if (result) {
        *result = outcome;
    }
    return cube;
}

namespace {

// Shared by both buffer kinds. The size is checked here because BufferStore would quietly turn a
// size of 0 or less into an empty buffer.
template <typename Buffer>
std::unique_ptr<Buffer> MakeBuffer(GLDevice& device, int32_t bytes, Result* result) {
    if (bytes <= 0) {
        base::Report(base::Level::Error) << "Unable to create a buffer of " << bytes << " bytes";
        if (result) {
            *result = kInvalidCall;
        }
        return nullptr;
    }
    if (result) {
        *result = kOk;
    }
    return std::make_unique<Buffer>(device, bytes);
}

}  // namespace

std::unique_ptr<VertexBuffer> GLDevice::CreateVertexBuffer(int32_t bytes, Result* result) {
    return MakeBuffer<GLVertexBuffer>(*this, bytes, result);
}

std::unique_ptr<IndexBuffer> GLDevice::CreateIndexBuffer(int32_t bytes, Result* result) {
    return MakeBuffer<GLIndexBuffer>(*this, bytes, result);
}

std::unique_ptr<PixelProgram> GLDevice::CreatePixelProgram(const std::string& glsl, std::string* log) {
    // The program is built with the vertex shaders compiled in Initialise, so they must not be
    // released before it is created.
    return GLPixelProgram::Create(*this, glsl, m_vertexShaders, log);
}

// The set holds plain pointers and owns nothing, so a resource has to unregister before its memory
// goes.
void GLDevice::Register(DeviceResource* resource) { m_resources.insert(resource); }

// Drops each pointer the device holds to the resource, so that a later draw cannot reach a
// destroyed object.
void GLDevice::Unregister(DeviceResource* resource) {
    m_resources.erase(resource);
    for (int32_t stage = 0; stage < kMaxStages; ++stage) {
        GLTexture*& bound = m_textures[static_cast<size_t>(stage)];
        // The comparison is made on the DeviceResource part, whose address can differ from that of
        // the whole object when a class has several bases.
        if (bound && static_cast<DeviceResource*>(bound) == resource) {
            bound = nullptr;
        }
    }
    if (m_target && static_cast<DeviceResource*>(m_target) == resource) {
        // Goes through SetRenderTarget instead of just clearing the pointer, so that the
        // framebuffer binding and the viewport move to the back buffer too.
        SetRenderTarget(nullptr);
    }
    if (m_vertexBuffer && static_cast<DeviceResource*>(m_vertexBuffer) == resource) {
        m_vertexBuffer = nullptr;
    }
    if (m_indexBuffer && static_cast<DeviceResource*>(m_indexBuffer) == resource) {
        m_indexBuffer = nullptr;
    }
    if (m_pixelProgram && static_cast<DeviceResource*>(m_pixelProgram) == resource) {
        m_pixelProgram = nullptr;
    }
    // GL may hand a freed program name out again.
    m_currentProgram = 0;
}

}  // namespace gpu
