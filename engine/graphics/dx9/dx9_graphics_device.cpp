// Dx9Graphics: presentation parameters, device creation and recreation.
#include "engine/graphics/dx9/dx9_graphics.h"

#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/window/window_handler.h"

namespace graphics {

namespace {

// Logs a failed creation with the result code's name. CreateDevice calls it when the hardware
// attempts fail and again when the software attempt fails, so one call can log it twice.
void LogCreationFailure(gpu::Result result) {
    LOG_FATAL << "Unable to create 3D Device";
    LOG_FATAL << "Are you trying to create an unsupported mode ?";
    LOG_FATAL << "DX Error: " << gpu::ResultName(result);
}

}  // namespace

// Fills a local gpu::PresentParams and stores it only at the end. If the display mode can't be
// read, it returns early and m_presentParams, m_displayMode and the depth and stencil flags keep
// their earlier values, which TryCreateDevice then uses.
void Dx9Graphics::BuildPresentationParams(uint32_t width, uint32_t height, bool fullscreen) {
    platform::DisplayMode mode;
    gpu::Format format = gpu::Format::X8R8G8B8;
    // A missing driver is treated like a failed query. Past the check below m_driver is therefore
    // known to be set, and the fullscreen branch uses it without testing again.
    const gpu::Result current = m_driver ? m_driver->GetCurrentDisplayMode(0, mode, format) : gpu::kNotAvailable;
    if (!gpu::Succeeded(current)) {
        LOG_WARNING << "Failed to get adapter display mode [" << gpu::ResultName(current) << "]";
        return;
    }
    m_displayMode = mode;

    gpu::PresentParams params;
    params.windowed = !fullscreen;
    params.backBufferWidth = static_cast<int32_t>(width);
    params.backBufferHeight = static_cast<int32_t>(height);
    params.backBufferFormat = m_flags.display16Bit ? gpu::Format::R5G6B5 : gpu::Format::X8R8G8B8;
    params.vsync = m_flags.verticalSync;
    if (params.windowed) {
        LOG_COMMENT << "Building presentation params for windowed mode";
        params.refreshRate = 0;
    } else {
        LOG_COMMENT << "Building presentation params for fullscreen window";
        // Only fullscreen asks the mode list for a refresh rate, matched to the size and colour
        // depth; windowed mode passes 0.
        params.refreshRate = static_cast<int32_t>(m_modes.FindRefreshRate(width, height, m_flags.display16Bit));
        // An unsupported format is only logged here. The parameters are still stored, and it is
        // the creation attempt that decides whether a device comes out.
        if (!m_driver->SupportsBackBufferFormat(params.backBufferFormat)) {
            LOG_FATAL << "Error testing device format for fullscreen!";
            LOG_FATAL << "DX Error: " << gpu::ResultName(gpu::kNotAvailable);
        }
    }
    m_presentParams = params;
    // The back buffer always comes with a 24-bit depth and 8-bit stencil buffer.
    m_hasDepthBuffer = true;
    m_hasStencilBuffer = true;
}

// Makes one attempt with the current m_presentParams, so BuildPresentationParams has to run first.
// Without a driver it returns null and sets the result itself, which gives the caller a code to
// log either way.
std::unique_ptr<gpu::Device> Dx9Graphics::TryCreateDevice(gpu::Result& result) {
    if (!m_driver) {
        result = gpu::kNotAvailable;
        return nullptr;
    }
    return m_driver->CreateDevice(m_presentParams, &result);
}

// Replaces any current device. With m_hardwareTransform set it makes up to two hardware attempts,
// then falls back to software; without it, it goes straight to software. False means that m_device
// is null, although m_windowed and the presentation parameters already describe the requested
// mode.
bool Dx9Graphics::CreateDevice(uint32_t width, uint32_t height, bool fullscreen, bool reserved) {
    if (m_device) {
        ReleaseDevice();
        Sleep(100);
    }
    // Buffers made before there was a device have nothing behind them.
    ReleaseBufferSets();
    m_windowed = !fullscreen;
    // Cleared before the attempts and set again only on the software path. The buffer sets read
    // this flag when they are built, so the outcome has to be settled before the first draw asks
    // for a buffer.
    m_flags.softwareVertexProcessing = false;
    m_inScene = false;
    BuildPresentationParams(width, height, fullscreen);

    if (m_driver) {
        m_adapter = m_driver->GetWindowAdapter();
        LOG_COMMENT << "Focus window is on adapter " << m_adapter;
    }
    LOG_COMMENT << "Creating device";

    gpu::Result result = gpu::kOk;
    if (m_hardwareTransform) {
        ReleaseShaders();
        LOG_COMMENT << "Trying to initialize full HWTL card";
        m_device = TryCreateDevice(result);
        if (m_device) {
            m_vertexProcessing = 0;
            LOG_INIT << "Initialized Pure D3D HWTL!";
        } else {
            LOG_COMMENT << "Trying to initialize mixed-mode HWTL card";
            m_device = TryCreateDevice(result);
            if (m_device) {
                m_vertexProcessing = 2;
                LOG_INIT << "Initialized Mixed D3D HWTL!";
            } else {
                LogCreationFailure(result);
            }
        }
    }
    // Reached without a device either because hardware transform is off or because both attempts
    // above failed. A fatal log line from the hardware branch therefore doesn't mean that the
    // whole call failed.
    if (!m_device) {
        LOG_COMMENT << "Trying to initialize software T&L card";
        m_device = TryCreateDevice(result);
        if (!m_device) {
            LogCreationFailure(result);
            return false;
        }
        m_vertexProcessing = 1;
        LOG_INIT << "Initialized D3D Software T&L!";
        m_flags.softwareVertexProcessing = true;
    }

    LOG_INIT << "Init successful with size " << width << " x " << height << (fullscreen ? " fullscreen!" : " windowed!");
    LogTextureMemory();
    ReloadShaders();
    return true;
}

// Sets the low-memory flag and adds the app warning for 1 to 255 MB. A reading of 0 or of 256 and
// more leaves both alone: 255 warns, 256 doesn't. The flag is never cleared here.
void Dx9Graphics::LogTextureMemory() {
    uint32_t megabytes = 0;
    if (!GetAvailableTextureMemory(megabytes)) return;
    LOG_INIT << "Available texture memory: " << megabytes << " MB";
    if (megabytes >= 1 && megabytes <= 255) {
        m_flags.lowTextureMemory = true;
        Hooks().AddAppWarning(kAppWarningLowHardwareSpec);
        LOG_WARNING << "Setting low memory flag!!";
    }
}

// Unloads the resources while the old device still exists, then lets CreateDevice replace it. If
// that fails the window is destroyed, so a false return means shutdown and not a chance to retry.
bool Dx9Graphics::RecreateDevice(uint32_t width, uint32_t height, bool fullscreen) {
    // Textures belong to the old device: every resource gives up its run-time form.
    res::ResMan::Instance().UnloadAll();
    m_inScene = false;
    TellVideoStreams(false);
    if (CreateDevice(width, height, fullscreen, false)) return true;
    LOG_FATAL << "Failed to recreate the device!! Force to shutdown";
    Handler().DestroyWindow();
    return false;
}

// Takes ownership of a ready-made device and reads the presentation state back from it instead of
// building it. Passing null just drops the current device and leaves the remembered parameters as
// they were.
void Dx9Graphics::UseDevice(std::unique_ptr<gpu::Device> device) {
    ReleaseDevice();
    m_device = std::move(device);
    if (!m_device) return;
    m_presentParams = m_device->GetPresentParams();
    m_windowed = m_presentParams.windowed;
    // One answer from the device sets both flags, and Clear uses them to drop depth and stencil
    // requests that the target can't take.
    m_hasDepthBuffer = m_hasStencilBuffer = m_device->TargetHasDepthStencil();
    m_deviceLost = false;
    m_lostWithDeviceLostCode = false;
    m_resetTrouble = false;
    m_backBufferWidth = static_cast<uint32_t>(m_presentParams.backBufferWidth);
    m_backBufferHeight = static_cast<uint32_t>(m_presentParams.backBufferHeight);
}

}  // namespace graphics
