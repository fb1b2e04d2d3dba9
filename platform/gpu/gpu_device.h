#pragma once
// The graphics device: textures, render targets, dynamic buffers, the fixed texture-stage
// pipeline, render states and presentation, on the window's OpenGL 3.3 core context. The
// engine's renderer draws only through this; nothing outside platform/ sees GL.
//
// Conventions the renderer relies on:
// - Pre-transformed vertices are in pixels of the current render target with pixel centres
//   on integer coordinates: a quad from -0.5 to 1.5 covers pixels 0 and 1 exactly, so a
//   2x2 texture drawn over it maps texel for texel. 3D vertices follow the same convention.
// - Vertex colours are ARGB held as a little-endian 32-bit word (bytes B, G, R, A).
// - Matrices are row-major and multiply row vectors (v' = v * M): translation lives in
//   elements 12, 13 and 14. Projections give depth 0 to 1.
// - Pixel rows of textures, render targets and the back buffer are top row first.
// - Failures come back as result codes (numbers, named by ResultName) and are logged.
//
// Main thread only. Every object created by a device must be destroyed before the device
// or becomes inert when the device goes first (locks fail, draws skip it).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/pixel_format.h"
#include "platform/window/window.h"

namespace gpu {

// ---------------------------------------------------------------------------------------
// Result codes. The numbers are the ones the renderer's logs and tests expect.

using Result = uint32_t;

constexpr Result kOk = 0x00000000;
constexpr Result kDeviceLost = 0x88760868;
constexpr Result kDeviceNotReset = 0x88760869;
constexpr Result kNotAvailable = 0x8876086A;
constexpr Result kInvalidCall = 0x8876086C;
constexpr Result kOutOfVideoMemory = 0x8876017C;
constexpr Result kDriverInternalError = 0x88760827;
constexpr Result kOutOfMemory = 0x8007000E;
constexpr Result kFail = 0x80004005;
constexpr Result kInvalidData = 0x88760B59;

inline bool Succeeded(Result result) { return (result & 0x80000000u) == 0; }
// The code's symbolic name ("D3DERR_DEVICELOST", "S_OK", ...), or "no error" for a code
// without one.
const char* ResultName(Result result);

// ---------------------------------------------------------------------------------------
// Pixel formats: the platform's one vocabulary (platform/base/pixel_format.h). Textures
// take the uncompressed ones only.

using Format = pixel::Format;
using pixel::BytesPerPixel;
using pixel::RowPitch;

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// ---------------------------------------------------------------------------------------
// Adapters and capabilities.

// One per display. The GL implementation is the same on all of them.
struct AdapterInfo {
    int32_t display = 0;
    std::string deviceName;   // the display's name
    std::string description;  // GL renderer string
    std::string driver;       // GL vendor string
    std::string version;      // GL version string
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};

struct ShaderVersion {
    int32_t major = 0;
    int32_t minor = 0;
};

struct Caps {
    bool hardwareTransform = true;
    bool hardwareRasterization = true;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureAspect = 0;  // width : height; the largest size (no limit of its own)
    bool alphaTextures = true;
    bool cubeMaps = true;
    bool cubeMapsPow2Only = false;
    bool mipmaps = true;
    bool conditionalNonPow2 = false;  // any size works without conditions
    bool pow2Only = false;
    bool squareOnly = false;
    bool addressClamp = true;
    bool addressWrap = true;
    bool gammaCalibration = false;
    bool managedResources = true;
    bool dynamicTextures = true;
    ShaderVersion vertexShader{3, 0};
    ShaderVersion pixelShader{3, 0};
    int32_t maxTextureStages = 8;
};

// ---------------------------------------------------------------------------------------
// Presentation and device loss.

struct PresentParams {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    Format backBufferFormat = Format::X8R8G8B8;  // X8R8G8B8, A8R8G8B8 or R5G6B5
    bool windowed = true;                        // false covers the window's display (fullscreen desktop)
    bool vsync = false;
    int32_t refreshRate = 0;  // fullscreen only; recorded, the desktop mode stays
};

// What CheckCooperativeLevel answers: kOk, kDeviceLost or kDeviceNotReset. GL devices
// are never lost by themselves; tests switch these states on to drive recovery code.
enum class DeviceState : uint8_t { Operational, Lost, NotReset };

// ---------------------------------------------------------------------------------------
// Render states. Each struct starts at the device's defaults; Reset restores them.

// Comparisons, numbered 1 to 8 in the renderer's order.
enum class Compare : uint8_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SourceColour,
    InvSourceColour,
    SourceAlpha,
    InvSourceAlpha,
    DestColour,
    InvDestColour,
    DestAlpha,
    InvDestAlpha,
};

// Which screen-space winding is culled.
enum class CullMode : uint8_t { None, Clockwise, CounterClockwise };

enum class StencilOperation : uint8_t { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate };

// Colour write mask bits.
constexpr uint8_t kWriteRed = 1;
constexpr uint8_t kWriteGreen = 2;
constexpr uint8_t kWriteBlue = 4;
constexpr uint8_t kWriteAlpha = 8;

struct RenderStates {
    bool blendEnabled = false;
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destBlend = BlendFactor::Zero;
    uint8_t colourWriteMask = kWriteRed | kWriteGreen | kWriteBlue | kWriteAlpha;

    bool alphaTestEnabled = false;
    Compare alphaFunction = Compare::Always;
    uint8_t alphaReference = 0;  // compared with the fragment's alpha as 0 to 255

    CullMode cull = CullMode::CounterClockwise;

    bool depthEnabled = true;
    bool depthWriteEnabled = true;
    Compare depthFunction = Compare::LessEqual;

    bool stencilEnabled = false;
    Compare stencilFunction = Compare::Always;
    uint8_t stencilReference = 0;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    StencilOperation stencilFail = StencilOperation::Keep;
    StencilOperation stencilDepthFail = StencilOperation::Keep;
    StencilOperation stencilPass = StencilOperation::Keep;

    uint32_t textureFactor = 0xFFFFFFFF;  // ARGB, the TextureFactor stage argument

    bool operator==(const RenderStates&) const = default;
};

// ---------------------------------------------------------------------------------------
// Texture stages 0 and 1: each combines two arguments into the "current" colour, which
// starts as the vertex colour. A stage whose colour operation is Disable ends the chain.
// A stage without a texture whose first colour argument is its texture ends it as well;
// elsewhere such a stage's texture reads as opaque black.

enum class StageOp : uint8_t {
    Disable,
    SelectArg1,
    SelectArg2,
    Modulate,
    Add,                // saturated
    DotProduct3,        // 4 (a1 - 0.5).(a2 - 0.5) in all four channels
    BlendCurrentAlpha,  // a1 x current alpha + a2 x (1 - current alpha)
};

enum class StageArg : uint8_t { Diffuse, Current, Texture, TextureFactor };

constexpr int32_t kFixedStages = 2;

struct StageSetup {
    StageOp colourOp = StageOp::Disable;
    StageArg colourArg1 = StageArg::Texture;
    StageArg colourArg2 = StageArg::Current;
    StageOp alphaOp = StageOp::Disable;
    StageArg alphaArg1 = StageArg::Texture;
    StageArg alphaArg2 = StageArg::Current;
    int32_t texCoordIndex = 0;  // which coordinate set of the vertex the stage reads (0, 1)

    // Stage 0 modulates its texture with the vertex colour and takes the texture's alpha;
    // later stages are disabled and read the coordinate set of their own number.
    static StageSetup Default(int32_t stage);
    bool operator==(const StageSetup&) const = default;
};

enum class Filter : uint8_t { None, Point, Linear };  // None only for the mip filter
enum class AddressMode : uint8_t { Wrap, Clamp };

struct SamplerSetup {
    Filter minFilter = Filter::Point;
    Filter magFilter = Filter::Point;
    Filter mipFilter = Filter::None;
    AddressMode addressU = AddressMode::Wrap;
    AddressMode addressV = AddressMode::Wrap;
    bool operator==(const SamplerSetup&) const = default;
};

// ---------------------------------------------------------------------------------------
// Vertices and primitives.

enum class VertexLayout : uint8_t {
    Transformed,     // x, y, z, rhw, colour, u, v: 28 bytes
    TransformedTwo,  // x, y, z, rhw, colour, u0, v0, u1, v1: 36 bytes
    World,           // x, y, z, colour, u, v: 24 bytes
};
int32_t VertexStride(VertexLayout layout);

enum class Primitive : uint8_t { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };
// Vertices (or indices) that `primitiveCount` primitives of the kind use.
int32_t VerticesForPrimitives(Primitive kind, int32_t primitiveCount);

enum class TransformSlot : uint8_t { World, View, Projection };

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct Viewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Clear flags.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kClearStencil = 4;

// Lock flags. Without either, a lock reads and writes.
constexpr uint32_t kLockReadOnly = 1;
constexpr uint32_t kLockDiscard = 2;  // the old contents are not needed

// ---------------------------------------------------------------------------------------
// Resources.

// A fixed-size buffer written through locks. Each draw takes the vertices or indices it
// uses as they are at that moment, so a buffer may be refilled (a discard lock) right
// after a draw from it, without waiting and without changing what that draw shows.
class GpuBuffer {
public:
    virtual ~GpuBuffer() = default;
    virtual int32_t GetSize() const = 0;  // bytes
    // Memory for bytes [offset, offset + bytes); 0 bytes means to the end. Fails for a
    // range outside the buffer, a second lock, or a buffer whose device is gone.
    virtual Result Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data) = 0;
    virtual Result Unlock() = 0;
};

class VertexBuffer : public GpuBuffer {};
class IndexBuffer : public GpuBuffer {};  // 16-bit indices

enum class TextureUsage : uint8_t {
    Static,        // filled once or rarely; locks read the texture back when they must
    Dynamic,       // written often; keeps a CPU copy, so locks never read back
    RenderTarget,  // can be drawn into (SetRenderTarget) and copied into
};

struct TextureDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t levels = 1;  // 0 makes the whole chain down to 1 x 1
    Format format = Format::A8R8G8B8;
    TextureUsage usage = TextureUsage::Static;
    bool depthStencil = false;  // render targets only: a depth-stencil buffer of their own
};

struct LockedRect {
    uint8_t* bits = nullptr;  // the first pixel of the locked area
    int32_t pitch = 0;        // bytes from one row to the next
};

class Texture {
public:
    virtual ~Texture() = default;
    // The description with `levels` resolved to the real count.
    virtual const TextureDesc& GetDesc() const = 0;
    virtual void GetLevelSize(int32_t level, int32_t& width, int32_t& height) const = 0;
    // Locks a level, or part of it, in the format's memory layout, top row first. A
    // read-only lock uploads nothing; any other lock uploads the area at Unlock. Locking a
    // render target reads what was drawn into it.
    virtual Result Lock(int32_t level, uint32_t flags, LockedRect& out, const Rect* area = nullptr) = 0;
    virtual Result Unlock(int32_t level) = 0;
};

// Six square faces, in the order +X, -X, +Y, -Y, +Z, -Z. Nothing draws them yet; they
// are created and filled.
class CubeTexture {
public:
    virtual ~CubeTexture() = default;
    virtual int32_t GetEdge() const = 0;
    virtual int32_t GetLevelCount() const = 0;
    virtual Format GetFormat() const = 0;
    // Rows of the face's level, `pitch` bytes apart, in the cube's format.
    virtual Result UploadFace(int32_t face, int32_t level, const void* pixels, int32_t pitch) = 0;
};

// A fragment program in GLSL 3.30 that replaces the texture stages while it is set. It
// reads the vertex stage's outputs `in vec4 v_diffuse` (RGBA), `in vec2 v_tex0` and
// `in vec2 v_tex1`, and writes one `out vec4` colour. Its samplers read texture stages by
// unit: set a sampler uniform to the stage number with SetInts. The alpha test does not
// apply to it.
class PixelProgram {
public:
    enum class ConstantType : uint8_t { Float, Vec2, Vec3, Vec4, Int, Sampler, Matrix4, Other };
    struct Constant {
        std::string name;  // without "[0]" for arrays
        ConstantType type = ConstantType::Other;
        int32_t count = 1;  // array elements
    };

    virtual ~PixelProgram() = default;
    virtual const std::vector<Constant>& GetConstants() const = 0;
    // Values for a constant, in its own component count per element (1 for Float, 4 for
    // Vec4, 16 for Matrix4), `elements` elements from `firstElement`. False for an unknown
    // name or a range outside the array.
    virtual bool SetFloats(const std::string& name, const float* values, int32_t elements,
                           int32_t firstElement = 0) = 0;
    virtual bool SetInts(const std::string& name, const int32_t* values, int32_t elements,
                         int32_t firstElement = 0) = 0;
};

// ---------------------------------------------------------------------------------------
// The device.

class Device {
public:
    virtual ~Device() = default;

    // --- presentation and loss
    virtual const PresentParams& GetPresentParams() const = 0;
    // Applies new presentation parameters: back-buffer size and format, window or
    // fullscreen, vertical sync. Every state returns to its default, the stages lose their
    // textures and drawing goes to the back buffer. Fails with kDeviceLost while the
    // device is lost, or with the code given to SimulateResetFailures.
    virtual Result Reset(const PresentParams& params) = 0;
    virtual Result CheckCooperativeLevel() const = 0;
    virtual void SimulateState(DeviceState state) = 0;
    // The next `count` Resets fail with `code` and leave the device not reset.
    virtual void SimulateResetFailures(int32_t count, Result code) = 0;
    // Bytes of texture memory free; 0 when the driver does not tell (software GL) and no
    // figure was set with Driver::SetReportedTextureMemory.
    virtual uint64_t GetAvailableTextureMemory() const = 0;
    // False where the window system refuses (headless drivers): kNotAvailable.
    virtual Result SetGammaRamp(const platform::GammaRamp& ramp) = 0;

    // --- frames
    virtual Result BeginScene() = 0;  // kInvalidCall inside a scene
    virtual Result EndScene() = 0;    // kInvalidCall outside one
    virtual bool IsInScene() const = 0;
    // Clears the viewport of the current target, ignoring write masks. Depth and stencil
    // are cleared only where the target has them.
    virtual Result Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) = 0;
    // Shows the back buffer in the window, stretched to its client area. kDeviceLost while
    // the device is lost. What the back buffer holds afterwards is the driver's business
    // (a back buffer of the window's size is the window's own): copy or read it before.
    virtual Result Present() = 0;
    // Waits until every command given so far has been carried out (for measurements).
    virtual void Finish() = 0;

    // --- targets
    // Draws into a render-target texture from now on, or into the back buffer (null); the
    // viewport becomes the whole target.
    virtual Result SetRenderTarget(Texture* target) = 0;
    virtual Texture* GetRenderTarget() const = 0;
    virtual bool TargetHasDepthStencil() const = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;  // must lie within the target
    virtual const Viewport& GetViewport() const = 0;
    // Copies the whole back buffer into a render-target texture, scaled to its size
    // without filtering.
    virtual Result CopyBackBuffer(Texture& target) = 0;
    // The back buffer as 32-bit pixels (bytes B, G, R, A; alpha 255 unless the back
    // buffer is A8R8G8B8), top row first, rows `pitch` bytes apart (a multiple of 4).
    virtual Result ReadBackBuffer(void* pixels, int32_t pitch) = 0;

    // --- resources
    virtual std::unique_ptr<Texture> CreateTexture(const TextureDesc& desc, Result* result = nullptr) = 0;
    virtual std::unique_ptr<CubeTexture> CreateCubeTexture(int32_t edge, int32_t levels, Format format,
                                                           Result* result = nullptr) = 0;
    virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(int32_t bytes, Result* result = nullptr) = 0;
    virtual std::unique_ptr<IndexBuffer> CreateIndexBuffer(int32_t bytes, Result* result = nullptr) = 0;
    // Null with the compiler's or linker's messages in `log` when the source is refused.
    virtual std::unique_ptr<PixelProgram> CreatePixelProgram(const std::string& glsl, std::string* log) = 0;

    // --- states
    virtual const RenderStates& GetRenderStates() const = 0;
    virtual void SetRenderStates(const RenderStates& states) = 0;
    // Stages 0 and 1.
    virtual const StageSetup& GetStage(int32_t stage) const = 0;
    virtual void SetStage(int32_t stage, const StageSetup& setup) = 0;
    // Stages 0 to Caps::maxTextureStages - 1 (pixel programs may read them all).
    virtual const SamplerSetup& GetSampler(int32_t stage) const = 0;
    virtual void SetSampler(int32_t stage, const SamplerSetup& setup) = 0;
    virtual Result SetTexture(int32_t stage, Texture* texture) = 0;
    virtual Texture* GetTexture(int32_t stage) const = 0;
    virtual const Matrix4& GetTransform(TransformSlot slot) const = 0;
    virtual void SetTransform(TransformSlot slot, const Matrix4& matrix) = 0;
    // Replaces the texture stages (null: back to them).
    virtual void SetPixelProgram(PixelProgram* program) = 0;

    // --- drawing. The layout decides the vertex stride and whether vertices are
    // pre-transformed; it stays until changed.
    virtual void SetVertexLayout(VertexLayout layout) = 0;
    virtual VertexLayout GetVertexLayout() const = 0;
    virtual void SetVertexBuffer(VertexBuffer* buffer) = 0;
    virtual void SetIndexBuffer(IndexBuffer* buffer) = 0;
    virtual Result Draw(Primitive kind, int32_t startVertex, int32_t primitiveCount) = 0;
    // Index i reads vertex baseVertex + index; the indices used lie in
    // [minIndex, minIndex + vertexCount).
    virtual Result DrawIndexed(Primitive kind, int32_t baseVertex, int32_t minIndex, int32_t vertexCount,
                               int32_t startIndex, int32_t primitiveCount) = 0;
    // Straight from the caller's memory; nothing is kept after the call.
    virtual Result DrawFromMemory(Primitive kind, int32_t primitiveCount, const void* vertices) = 0;
    virtual Result DrawIndexedFromMemory(Primitive kind, int32_t minIndex, int32_t vertexCount, int32_t primitiveCount,
                                         const uint16_t* indices, const void* vertices) = 0;
};

// ---------------------------------------------------------------------------------------
// The entry point: adapters, capabilities, display modes and device creation for a window.

// One driver per window. The window must outlive the driver and the device.
class Driver {
public:
    // Null with a one-line reason when the window's context is not OpenGL 3.3 or later.
    static std::unique_ptr<Driver> Open(platform::Window& window, std::string* reason);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    int32_t GetAdapterCount() const;
    const AdapterInfo* GetAdapter(int32_t adapter) const;  // null when out of range
    // The adapter of the display that holds the window.
    int32_t GetWindowAdapter() const;
    const Caps& GetCaps() const;
    // Fullscreen modes of the format: the display's 32-bit modes for X8R8G8B8, none for
    // other formats.
    std::vector<platform::DisplayMode> GetDisplayModes(int32_t adapter, Format format) const;
    Result GetCurrentDisplayMode(int32_t adapter, platform::DisplayMode& mode, Format& format) const;
    // Back-buffer formats a device accepts: X8R8G8B8, A8R8G8B8 and R5G6B5.
    bool SupportsBackBufferFormat(Format format) const;

    // The window's device. One at a time: a second one is refused until the first is
    // destroyed (which is how a device is recreated).
    std::unique_ptr<Device> CreateDevice(const PresentParams& params, Result* result = nullptr);

    // A texture-memory figure for drivers that do not tell (nullopt: ask the driver).
    void SetReportedTextureMemory(std::optional<uint64_t> bytes);
    // The next `count` device creations fail with `code`.
    void SimulateCreateFailures(int32_t count, Result code);

    struct Shared;

private:
    Driver(platform::Window& window, std::shared_ptr<Shared> shared);

    platform::Window& m_window;
    std::shared_ptr<Shared> m_shared;
    std::vector<AdapterInfo> m_adapters;
    Caps m_caps;
    int32_t m_createFailures = 0;
    Result m_createFailureCode = kOk;
};

}  // namespace gpu
