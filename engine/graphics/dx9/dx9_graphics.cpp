// Dx9Graphics: construction, start-up, adapters, capabilities, system information and
// display modes.
#include "engine/graphics/dx9/dx9_graphics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/log/logger.h"
#include "engine/core/strings/format.h"
#include "engine/graphics/dx9/device/dx9_system_info.h"
#include "engine/graphics/dx9/shaders/shader_library.h"
#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/window/window_handler.h"

namespace graphics {

namespace {

// One set for the whole process, not one per renderer. Both function pointers are null until
// SetVideoStreamHooks is called, so code that uses them has to allow for null.
Dx9Graphics::VideoStreamHooks g_videoStreamHooks;

// Adapters whose render targets misbehave: Intel chipset graphics and two older boards.
// Matched anywhere in the lower-cased adapter description.
const char* const kRenderTargetBlacklist[] = {"82810", "82815", "82830",  "82845g",        "82945g",
                                              "82852", "82855", "82865g", "quadro fx 540", "mx 440"};

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

bool AtLeast(const gpu::ShaderVersion& version, int32_t major, int32_t minor) {
    return version.major > major || (version.major == major && version.minor >= minor);
}

// Whole megabytes, rounded down: 1,572,864 bytes (1.5 MB) gives 1. The result fits 32 bits for
// amounts below 2^52 bytes.
uint32_t Megabytes(uint64_t bytes) { return static_cast<uint32_t>(bytes >> 20); }

std::string Lower(const std::string& text) {
    std::string lower = text;
    // Changes ASCII capitals alone, whatever the locale, so 'A' (65) becomes 'a' (97) and the
    // bytes of UTF-8 characters pass through as they are. Taking unsigned char keeps bytes above
    // 127 from turning negative.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// The formats whose modes are listed, in the order they are asked for.
const uint32_t kModeFormats[] = {kDx9FormatA1R5G5B5, kDx9FormatR5G6B5,   kDx9FormatX1R5G5B5,
                                 kDx9FormatA8R8G8B8, kDx9FormatX8R8G8B8, kDx9FormatR8G8B8};

// The device layer's format for a listed one; Unknown where it has none.
gpu::Format LayerFormat(uint32_t format) {
    switch (format) {
        case kDx9FormatR5G6B5:
            return gpu::Format::R5G6B5;
        case kDx9FormatA8R8G8B8:
            return gpu::Format::A8R8G8B8;
        case kDx9FormatX8R8G8B8:
            return gpu::Format::X8R8G8B8;
        case kDx9FormatR8G8B8:
            return gpu::Format::R8G8B8;
        // The two 1555 formats end here. EnumerateDisplayModes takes Unknown as "ask the driver
        // for nothing" and goes on with an empty list.
        default:
            return gpu::Format::Unknown;
    }
}

}  // namespace

bool IsRenderTargetBlacklisted(const std::string& description) {
    const std::string lower = Lower(description);
    // Only the description is lower-cased, so a new table entry must be written in lower case or
    // it can never match. "Intel 82945G" is found through "82945g", but a bare "82945" is not, as
    // the entry includes the letter.
    for (const char* entry : kRenderTargetBlacklist) {
        if (lower.find(entry) != std::string::npos) return true;
    }
    return false;
}

void InstallDx9Graphics() {
    Graphics::SetFactory([]() -> std::unique_ptr<Graphics> { return std::make_unique<Dx9Graphics>(); });
}

void Dx9Graphics::SetVideoStreamHooks(const VideoStreamHooks& hooks) { g_videoStreamHooks = hooks; }

const Dx9Graphics::VideoStreamHooks& Dx9Graphics::GetVideoStreamHooks() { return g_videoStreamHooks; }

// The batch holds the largest draw, 65535 vertices.
Dx9Graphics::Dx9Graphics()
    : m_shaderLibrary(std::make_unique<ShaderLibrary>(this)),
      m_batch(static_cast<Vertex2D*>(std::malloc(sizeof(Vertex2D) * 65535))) {
    // The arrays start out as zeros, and 0 is a value a caller may set. Filling them with -1 keeps
    // the first real setting of each state from being filtered out as a repeat.
    m_renderStateCache.fill(-1);
    for (auto& stage : m_stageCache) stage.fill(-1);
    // The pool is installed before the adapters are known; InitCaps takes it out again if one of
    // them is on the blacklist.
    SetRenderCachePool(std::make_unique<DX9CachePool>(*this));
}

Dx9Graphics::~Dx9Graphics() {
    // Shaders and buffers go while the device still exists. The members are destroyed afterwards
    // in reverse order of declaration, so the device outlives the logical targets and the driver
    // outlives the device.
    ReleaseShaders();
    ReleaseBufferSets();
}

WindowHandler& Dx9Graphics::Handler() const {
    // Made at the first call, even when a handler is registered, and never deleted, so the
    // reference stays valid during process exit. Thanks to it callers need no null check.
    static WindowHandler& fallback = *new WindowHandler();
    WindowHandler* handler = WindowHandler::Instance();
    return handler ? *handler : fallback;
}

GraphicsAppHooks& Dx9Graphics::Hooks() const { return GraphicsAppHooks::Get(); }

void Dx9Graphics::Sleep(uint32_t milliseconds) const {
    if (m_sleep) {
        m_sleep(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---------------------------------------------------------------------------------------
// Start-up.

bool Dx9Graphics::Init() {
    LOG_INIT << "Initializing D3D9";
    // Asks Instance directly because Handler() never answers null: it would hand out the fallback
    // and hide that no handler is registered.
    if (!WindowHandler::Instance()) {
        LOG_FATAL << "Unable to co-initialise D3D9.. ";
        LOG_FATAL << "Unable to start DX9.. .is it installed ?";
        return false;
    }
    // A log line and no more: the driver is opened by InitCaps, which comes next.
    LOG_INIT << "D3D9 COM Object created";
    if (!InitCaps()) return false;
    LOG_INIT << "D3D9 Initialized successfully";
    return true;
}

gpu::Result Dx9Graphics::ReadCaps(int32_t adapter, gpu::Caps& caps) const {
    // On failure `caps` is left untouched. The adapter number serves only to check that such an
    // adapter exists; the capabilities come from the driver as a whole.
    if (!m_driver || !m_driver->GetAdapter(adapter)) return gpu::kNotAvailable;
    caps = m_driver->GetCaps();
    return gpu::kOk;
}

bool Dx9Graphics::InitCaps() {
    OpenDriver();
    // Must follow OpenDriver and precede the code below: it chooses m_adapter, which ReadCaps
    // uses, and sets renderTargetsDisabled, which is tested next.
    LogAdapters();
    if (m_flags.renderTargetsDisabled) {
        LOG_INIT << " - Device does not correctly support rendertargets. Disabing Rendertarget support";
    }

    gpu::Caps caps;
    gpu::Result result = ReadCaps(m_adapter, caps);
    if (!gpu::Succeeded(result)) {
        LOG_ERROR << "Unable to retrieve graphics card capabilities";
        LOG_ERROR << "DX Error: " << gpu::ResultName(result);
        // The second try is for adapter 1 whatever was chosen before, and m_adapter stays 1 even
        // if that fails too. When it succeeds, the steps below are skipped, so the texture limits,
        // the information strings and the mode list are not filled in.
        m_adapter = 1;
        result = ReadCaps(m_adapter, caps);
        // A second adapter that answers ends the start-up here, as it always has.
        return gpu::Succeeded(result) ? true : FailWithoutCaps(result);
    }

    const char* className = TakeCaps(caps);

    // Decoration is off for the whole report and comes back on after the display modes. A return
    // added between the two calls would leave the logger undecorated.
    util::Logger::Instance().SetDecorate(false);
    LogCapabilities(caps, className);
    LogAdapterInfo();
    LogSystemInfo();
    CollectDisplayModes();

    util::Logger::Instance().SetDecorate(true);
    m_hardwareTransform = caps.hardwareTransform;
    LOG_COMMENT << "GfxInfo : " << m_graphicsInfo;
    LOG_COMMENT << "SysInfo : " << m_systemInfo;
    // Undoes the constructor's pool for blacklisted adapters; the flag was set in LogAdapters.
    if (m_flags.renderTargetsDisabled) SetRenderCachePool(nullptr);
    return true;
}

void Dx9Graphics::OpenDriver() {
    m_window = Handler().GetWindow();
    // The window is fetched anew at each call, but an open driver is kept. Without a window the
    // driver stays null, which ReadCaps reports as kNotAvailable and InitCaps turns into a failed
    // start.
    if (m_window && !m_driver) {
        std::string reason;
        m_driver = gpu::Driver::Open(*m_window, &reason);
    }
}

const char* Dx9Graphics::TakeCaps(const gpu::Caps& caps) {
    m_pixelShader3 = AtLeast(caps.pixelShader, 3, 0);
    // A negative limit becomes 0 before the cast; otherwise -1 would turn into 4294967295 and pass
    // for a huge texture size.
    m_maxTextureWidth = static_cast<uint32_t>(std::max(caps.maxTextureWidth, 0));
    m_maxTextureHeight = static_cast<uint32_t>(std::max(caps.maxTextureHeight, 0));
    m_squareTexturesOnly = caps.squareOnly || caps.maxTextureAspect == 1;
    // Hardware transform weighs more than shaders. With it, pixel shader 2.0 earns class 3 and no
    // pixel shader earns class 1; without it the class is 0 even for pixel shader 3.0.
    if (caps.hardwareTransform && AtLeast(caps.pixelShader, 1, 1)) {
        m_graphicsClass = 3;
        return "DX9";
    }
    if (caps.hardwareTransform) {
        m_graphicsClass = 1;
        return "DX7";
    }
    m_graphicsClass = 0;
    return "DX6";
}

void Dx9Graphics::CollectDisplayModes() {
    m_modes.Clear();
    const WindowState& window = Handler().GetState();
    const uint32_t minWidth = window.portraitNow ? 768 : 1024;
    const uint32_t minHeight = window.portraitNow ? 1024 : 768;
    // True for the first format alone, so the remaining five calls do not start the list over.
    bool startOver = true;
    for (uint32_t format : kModeFormats) {
        EnumerateDisplayModes(format, minWidth, minHeight, 60, startOver);
        startOver = false;
    }
    const int32_t fixedWidth = Hooks().GetConfigInt("FixedWidth", 0);
    const int32_t fixedHeight = Hooks().GetConfigInt("FixedHeight", 0);
    // Both sides must be set and positive for a fixed size to count; a lone FixedWidth is ignored.
    // The test comes before the casts, so a negative setting cannot become a huge unsigned size.
    if (fixedWidth > 0 && fixedHeight > 0) {
        m_modes.SetForcedRes(static_cast<uint32_t>(fixedWidth), static_cast<uint32_t>(fixedHeight));
    }
    platform::DisplayMode desktop;
    gpu::Format desktopFormat = gpu::Format::X8R8G8B8;
    // The order of the tests matters: `desktop` is read only after the driver has filled it in.
    // Without a driver, or when the call fails, the desktop counts as not 16-bit.
    const bool desktop16 = m_driver && gpu::Succeeded(m_driver->GetCurrentDisplayMode(0, desktop, desktopFormat)) &&
                           desktop.bitsPerPixel == 16;
    // Has to come after the enumeration, since it asks the finished list. The flag is handed to
    // both GetBest...ScreenRes choosers.
    m_flags.display16Bit = !m_modes.Has32BitMode() || desktop16;
}

bool Dx9Graphics::FailWithoutCaps(gpu::Result result) {
    LOG_ERROR << "Can't find a valid adaptor!";
    LOG_ERROR << "DX Error: " << gpu::ResultName(result);
    Handler().ShowMessageBox(u"Unable to create Game Window!",
                             u"There was an error creating the 3D window. Now exiting.");
    // Nothing can be drawn: the process ends, and says so to whoever started it.
    Hooks().ExitProcess(1);
    // Reached when the exit hook returns. The false passes through InitCaps to Init, so the caller
    // sees a failed start.
    return false;
}

void Dx9Graphics::LogAdapters() {
    // Without a driver the count is 0, the loop does not run and m_adapter keeps its value.
    const int32_t count = m_driver ? m_driver->GetAdapterCount() : 0;
    LOG_INIT << "System has " << count << " devices";
    bool foundHal = false;
    for (int32_t i = 0; i < count; ++i) {
        const gpu::AdapterInfo* adapter = m_driver->GetAdapter(i);
        LOG_INIT << " Adapter : " << i;
        LOG_INIT << " - Device Name\t\t: " << adapter->deviceName;
        LOG_INIT << " - Description\t\t: " << adapter->description;
        LOG_INIT << " - Driver\t\t\t: " << adapter->driver;
        LOG_INIT << " - Driver Version\t: [" << adapter->versionMajor << "," << adapter->versionMinor << "]";
        // The device layer tells no vendor or device numbers.
        LOG_INIT << " - Vendor Info\t\t: [" << 0 << ", " << 0;
        // Every adapter of the device layer renders in hardware for a 32-bit window.
        LOG_INIT << " - Device supports HAL";
        // Keeps the first adapter of the list; later ones are logged and checked against the
        // blacklist but do not replace it.
        if (!foundHal) {
            foundHal = true;
            m_adapter = i;
        }
        // Tested for every adapter, not just the chosen one: a single match anywhere in the list
        // turns render targets off for the whole renderer.
        if (IsRenderTargetBlacklisted(adapter->description)) {
            m_flags.renderTargetsDisabled = true;
            Hooks().AddAppWarning(kAppWarningLowHardwareSpec);
            LOG_WARNING << "Disabling render target for " << Lower(adapter->description);
        }
    }
}

// Not purely a log: it also records missing gamma calibration in m_flags, so the call cannot be
// dropped as mere output.
void Dx9Graphics::LogCapabilities(const gpu::Caps& caps, const char* className) {
    LOG_INIT << "------------------------------------------";
    LOG_INIT << "SYSTEM INFORMATION";
    LOG_INIT << "------------------------------------------";
    LOG_INIT << "Device info";
    LOG_INIT << " - supports HW T&L : " << YesNo(caps.hardwareTransform);
    LOG_INIT << " - supports HW Rasterizing : " << YesNo(caps.hardwareRasterization);
    LOG_INIT << " - consider graphics card " << className << " class.";
    LOG_INIT << "Texture info";
    LOG_INIT << " - Max texture size : [" << caps.maxTextureWidth << "x" << caps.maxTextureHeight << "]";
    LOG_INIT << " - Max texture aspect: " << caps.maxTextureAspect;
    LOG_INIT << " - supports Alpha : " << YesNo(caps.alphaTextures);
    LOG_INIT << " - supports Cubemaps : " << YesNo(caps.cubeMaps);
    LOG_INIT << " - supports Cubemaps only Pow2 : " << YesNo(caps.cubeMapsPow2Only);
    LOG_INIT << " - supports Mipmaps : " << YesNo(caps.mipmaps);
    LOG_INIT << " - supports Conditional non-Pow2 : " << YesNo(caps.conditionalNonPow2);
    LOG_INIT << " - supports Pow2 textures ONLY : " << YesNo(caps.pow2Only);
    LOG_INIT << " - supports only square textures : " << YesNo(caps.squareOnly);
    LOG_INIT << "Texture Adress info";
    LOG_INIT << " - supports Clamping : " << YesNo(caps.addressClamp);
    LOG_INIT << " - supports Wrapping : " << YesNo(caps.addressWrap);
    LOG_INIT << "Vertex & Pixel Shaders";
    if (!AtLeast(caps.vertexShader, 1, 1)) {
        LOG_INIT << " - No Vertex Shader supported";
    } else {
        LOG_INIT << " - Vertex Shader 1.1 supported";
        if (AtLeast(caps.vertexShader, 2, 0)) LOG_INIT << " - Vertex Shader 2.0 supported";
        if (AtLeast(caps.vertexShader, 3, 0)) LOG_INIT << " - Vertex Shader 3.0 supported";
    }
    if (!AtLeast(caps.pixelShader, 1, 1)) {
        LOG_INIT << " - No Pixel Shaders supported";
    } else {
        LOG_INIT << " - Pixel Shader 1.1 supported";
        // Starts after 1.1, which is already logged above. A 2.0 card gets lines for 1.2, 1.3, 1.4
        // and 2.0, but none for 3.0.
        const gpu::ShaderVersion later[] = {{1, 2}, {1, 3}, {1, 4}, {2, 0}, {3, 0}};
        for (const gpu::ShaderVersion& version : later) {
            if (AtLeast(caps.pixelShader, version.major, version.minor)) {
                LOG_INIT << " - Pixel Shader " << version.major << "." << version.minor << " supported";
            }
        }
    }
    if (caps.gammaCalibration) {
        LOG_INIT << " - Gamma calibration supported";
    } else {
        m_flags.noGammaCalibration = true;
    }
    LOG_INIT << "Device info";
    LOG_INIT << " - supports managed resources : " << YesNo(caps.managedResources);
    LOG_INIT << " - supports dynamic textures : " << YesNo(caps.dynamicTextures);
}

void Dx9Graphics::LogAdapterInfo() {
    const gpu::AdapterInfo* adapter = m_driver ? m_driver->GetAdapter(m_adapter) : nullptr;
    // Leaves m_graphicsInfo as it was when there is no such adapter.
    if (!adapter) return;
    LOG_INIT << "Adapter info";
    LOG_INIT << " - Device\t\t: " << adapter->description;
    LOG_INIT << " - Driver\t\t: " << adapter->driver << " [ " << adapter->versionMinor << ", " << adapter->versionMajor
             << " ]";
    LOG_INIT << " - Vendor ID\t: " << 0;
    LOG_INIT << " - Device ID\t: " << 0;
    m_graphicsInfo = util::Format("[%s : ] driver [%s Version %i.%i]", adapter->description.c_str(),
                                  adapter->driver.c_str(), adapter->versionMinor, adapter->versionMajor);
}

// Besides logging, this builds m_systemInfo and may raise the low-hardware warning.
void Dx9Graphics::LogSystemInfo() {
    const SystemInfo info = ReadSystemInfo();
    LOG_INIT << "System Info";
    LOG_INIT << " - CPU Count  : " << info.processorCount;
    LOG_INIT << " - CPU Type   : " << info.processorType;
    LOG_INIT << " - OS Version : " << info.osName;
    LOG_INIT << " - Network Enabled : " << YesNo(info.networkPresent);
    const MemoryStatus& memory = info.memory;
    if (info.memoryKnown) {
        LOG_INIT << " - Total Physical RAM\t\t: " << Megabytes(memory.totalPhysical) << " MB";
        LOG_INIT << " - Free Physical RAM\t\t: " << Megabytes(memory.availablePhysical) << " MB";
        LOG_INIT << " - Total Pagefile\t\t\t: " << Megabytes(memory.totalPageFile) << " MB";
        LOG_INIT << " - Available Pagefile\t\t: " << Megabytes(memory.availablePageFile) << " MB";
        LOG_INIT << " - Total Virtual RAM\t\t: " << Megabytes(memory.totalVirtual) << " MB";
        LOG_INIT << " - Available Virtual RAM\t: " << Megabytes(memory.availableVirtual) << " MB";
    } else {
        LOG_ERROR << "Failed to get GlobalMemoryStatusEx : " << info.memoryError;
    }
    // A heading for what comes next: InitCaps goes straight on to CollectDisplayModes.
    LOG_INIT << "Viable Display Modes";

    const uint32_t figure = GetProcessorFigure();
    // A minimum of 0 switches the check off. With a minimum of 1000, a clock of 800 raises the
    // warning.
    const uint32_t minimum = Hooks().GetMinimumProcessor();
    // A machine that does not tell its processor's clock is not taken for a slow one.
    if (minimum != 0 && figure != 0 && figure < minimum) Hooks().AddAppWarning(kAppWarningLowHardwareSpec);
    // The casts give "%i" the int it expects. This string is built even when the memory figures
    // could not be read.
    m_systemInfo = util::Format("[%s : %s][Total:%i Free:%i Virtual:%i][CPU:%i x %i @ %iMhz ]", info.osName.c_str(),
                                info.osRelease.c_str(), static_cast<int>(Megabytes(memory.totalPhysical)),
                                static_cast<int>(Megabytes(memory.availablePhysical)),
                                static_cast<int>(Megabytes(memory.availableVirtual)), info.processorType,
                                info.processorCount, static_cast<int>(figure));
}

// Reads the whole system information anew on each call to get one name, and needs no renderer.
std::string Dx9Graphics::GetOSName() { return ReadSystemInfo().osName; }

// ---------------------------------------------------------------------------------------
// Display modes.

void Dx9Graphics::EnumerateDisplayModes(uint32_t format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh,
                                        bool startOver) {
    // Stays empty without a driver or a layer format, yet Enumerate is still called below. That
    // matters: the first format CollectDisplayModes asks for, A1R5G5B5, has no layer format but
    // carries startOver, so an early return here would lose the restart.
    std::vector<platform::DisplayMode> offered;
    const gpu::Format layerFormat = LayerFormat(format);
    if (m_driver && layerFormat != gpu::Format::Unknown) offered = m_driver->GetDisplayModes(m_adapter, layerFormat);
    m_modes.Enumerate(format, offered, minWidth, minHeight, minRefresh, startOver, Handler().GetState());
}

void Dx9Graphics::GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) {
    // The 16-bit flag comes from CollectDisplayModes, so ask after Init; the window state is read
    // afresh on each call.
    m_modes.GetBestWideScreenRes(width, height, forBackBuffer, Handler().GetState(), m_flags.display16Bit);
}

void Dx9Graphics::GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) {
    m_modes.GetBest43ScreenRes(width, height, forBackBuffer, Handler().GetState(), m_flags.display16Bit);
}

bool Dx9Graphics::SupportsPortraitMode() {
    // The desktop size is judged at the first call and kept, so a call made before a window
    // handler is registered settles on no for good. 1280x1024 passes, 1920x1000 does not. The
    // blocked flag is not kept but read each time.
    if (m_portraitSupport < 0) {
        const WindowHandler* handler = WindowHandler::Instance();
        const bool large =
            handler && handler->GetState().desktopWidth >= 1024 && handler->GetState().desktopHeight >= 1024;
        m_portraitSupport = large ? 1 : 0;
    }
    return m_portraitSupport == 1 && !m_flags.portraitBlocked;
}

// ---------------------------------------------------------------------------------------
// Other operations of the interface.

bool Dx9Graphics::Shutdown() {
    // Gathered draws are dropped, not sent. Buffers go before the device, and the driver, which
    // the device layer was opened through, goes last.
    DiscardBatch();
    ReleaseBufferSets();
    ReleaseDevice();
    m_driver.reset();
    return true;
}

bool Dx9Graphics::GetAvailableTextureMemory(uint32_t& megabytes) {
    if (!m_device) return false;
    const uint64_t bytes = m_device->GetAvailableTextureMemory();
    // Written even when the answer is false, in which case it is 0. An amount under one megabyte,
    // say 512 KB, also writes 0 but answers true, so the return value tells the two apart.
    megabytes = Megabytes(bytes);
    return bytes != 0;
}

}  // namespace graphics
