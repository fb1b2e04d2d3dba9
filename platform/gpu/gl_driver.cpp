// The driver: what the GL implementation offers, per display, and device creation.
#include <malloc.h>

#include <cstdio>
#include <mutex>

#include "platform/base/report.h"
#include "platform/gpu/gl_device.h"

namespace gpu {

namespace {

std::string GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::unique_ptr<Driver> Refuse(const std::string& text, std::string* reason) {
    base::Report(base::Level::Error) << text;
    if (reason) {
        *reason = text;
    }
    return nullptr;
}

// Software GL allocates and frees many megabytes a frame while it draws (scene bins on
// every texture change, blits). With the C allocator's dynamic thresholds, freed blocks went
// back to the system and the next frame faulted their pages in again, which made
// texture-switching frames several times slower at random. Blocks under 32 MB stay in the
// heap, and up to 128 MB of free heap top is kept: a frame that changes texture a thousand
// times frees more than 48 MB at the top, and with 48 MB kept every such frame gave it back
// and faulted it in again (about 20 instead of 4 microseconds a sprite). The game gives the
// free heap back itself where a scene has been dropped (res::ReleaseFreeHeap), so the idle
// menu and the days do not keep it. The price is paid while loading: decoded pictures come
// from the heap too, and the start-up peak is about 8 MB higher than with the dynamic
// thresholds (the memory soak, tools/soak, shows it).
void KeepFreedMemoryForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
    });
}

}  // namespace

std::unique_ptr<Driver> Driver::Open(platform::Window& window, std::string* reason) {
    if (!window.MakeContextCurrent()) {
        return Refuse("The window's OpenGL context cannot be made current", reason);
    }
    const std::string version = GLText(GL_VERSION);
    int major = 0, minor = 0;
    if (version.empty() || std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) {
        return Refuse("The OpenGL driver does not tell its version", reason);
    }
    if (major < 3 || (major == 3 && minor < 3)) {
        return Refuse("OpenGL 3.3 is needed; the driver offers " + version, reason);
    }

    KeepFreedMemoryForReuse();
    std::unique_ptr<Driver> driver(new Driver(window, std::make_shared<Shared>()));
    const std::string renderer = GLText(GL_RENDERER);
    const std::string vendor = GLText(GL_VENDOR);
    const int32_t displays = window.GetDisplayCount() > 0 ? window.GetDisplayCount() : 1;
    for (int32_t display = 0; display < displays; ++display) {
        driver->m_adapters.push_back(
            AdapterInfo{display, window.GetDisplayName(display), renderer, vendor, version, major, minor});
    }
    GLint textureSize = 0, renderbufferSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    const int32_t size = textureSize < renderbufferSize ? textureSize : renderbufferSize;
    driver->m_caps.maxTextureWidth = size;
    driver->m_caps.maxTextureHeight = size;
    driver->m_caps.maxTextureAspect = size;
    driver->m_caps.maxTextureStages = kMaxStages;
    return driver;
}

Driver::Driver(platform::Window& window, std::shared_ptr<Shared> shared)
    : m_window(window), m_shared(std::move(shared)) {}

Driver::~Driver() = default;

int32_t Driver::GetAdapterCount() const { return static_cast<int32_t>(m_adapters.size()); }

const AdapterInfo* Driver::GetAdapter(int32_t adapter) const {
    if (adapter < 0 || adapter >= GetAdapterCount()) {
        return nullptr;
    }
    return &m_adapters[static_cast<size_t>(adapter)];
}

int32_t Driver::GetWindowAdapter() const {
    const int32_t display = m_window.GetDisplayIndex();
    return display >= 0 && display < GetAdapterCount() ? display : 0;
}

const Caps& Driver::GetCaps() const { return m_caps; }

std::vector<platform::DisplayMode> Driver::GetDisplayModes(int32_t adapter, Format format) const {
    const AdapterInfo* info = GetAdapter(adapter);
    if (!info || format != Format::X8R8G8B8) {
        return {};
    }
    return m_window.GetDisplayModes(info->display);
}

Result Driver::GetCurrentDisplayMode(int32_t adapter, platform::DisplayMode& mode, Format& format) const {
    const AdapterInfo* info = GetAdapter(adapter);
    if (!info || !m_window.GetDesktopMode(info->display, mode)) {
        return kInvalidCall;
    }
    format = mode.bitsPerPixel == 16 ? Format::R5G6B5 : Format::X8R8G8B8;
    return kOk;
}

bool Driver::SupportsBackBufferFormat(Format format) const {
    return format == Format::X8R8G8B8 || format == Format::A8R8G8B8 || format == Format::R5G6B5;
}

std::unique_ptr<Device> Driver::CreateDevice(const PresentParams& params, Result* result) {
    Result outcome = kOk;
    std::unique_ptr<Device> device;
    if (m_shared->deviceAlive) {
        base::Report(base::Level::Error) << "The window already has a device";
        outcome = kInvalidCall;
    } else if (m_createFailures > 0) {
        --m_createFailures;
        outcome = m_createFailureCode;
    } else {
        device = GLDevice::Create(m_window, m_shared, m_caps, params, outcome);
    }
    if (result) {
        *result = outcome;
    }
    return device;
}

void Driver::SetReportedTextureMemory(std::optional<uint64_t> bytes) { m_shared->reportedTextureMemory = bytes; }

void Driver::SimulateCreateFailures(int32_t count, Result code) {
    m_createFailures = count > 0 ? count : 0;
    m_createFailureCode = code;
}

}  // namespace gpu
