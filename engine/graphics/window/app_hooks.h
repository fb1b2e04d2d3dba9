#pragma once
// GraphicsAppHooks: what the renderer asks of the application object above it. The
// application registers its own with SetInstance; until then the defaults below answer
// (nothing is done, the configuration answers its fallbacks). Main thread only.

#include <cstdint>
#include <string>

namespace graphics {

class Graphics;

// Application warnings, queued once each by the application.
enum AppWarning : int32_t {
    kAppWarningResolutionTooSmall = 0,
    kAppWarningPortraitNotSupported = 1,
    kAppWarningNoSound = 2,
    kAppWarningLowHardwareSpec = 3,
};

class GraphicsAppHooks {
public:
    // The registered hooks, or a process-wide default set.
    static GraphicsAppHooks& Get();
    // Null goes back to the default set. Hooks unregister themselves when destroyed.
    static void SetInstance(GraphicsAppHooks* hooks);

    GraphicsAppHooks() = default;
    virtual ~GraphicsAppHooks();
    GraphicsAppHooks(const GraphicsAppHooks&) = delete;
    GraphicsAppHooks& operator=(const GraphicsAppHooks&) = delete;

    // Called at the end of every window reset, after the device was reset or recreated.
    virtual void OnDeviceRecreated() {}
    // The slowest acceptable processor figure; 0 skips the check.
    virtual uint32_t GetMinimumProcessor() { return 0; }
    virtual void AddAppWarning(int32_t code) {}
    // An integer of the configuration, or the fallback when it is not set.
    virtual int32_t GetConfigInt(const std::string& key, int32_t fallback) { return fallback; }

    // Recomputes the letterbox margins (logical pixels) after the window or the draw scale
    // changed, from the renderer's draw scale and screen size and the window handler's
    // back-buffer size: each margin is half the unused back-buffer width (height), an
    // integer division, divided by the scale. They go into the process-wide pixel offsets
    // and the renderer's letterbox offsets, and the scale becomes the window scale. The first
    // negative vertical margin is logged as a small screen.
    virtual void RefreshPixelOffsets(Graphics& renderer, bool fullscreen);

    // Ends the process with the code. Tests replace it to observe the exit.
    virtual void ExitProcess(int32_t code);

private:
    bool m_smallScreenLogged = false;
};

}  // namespace graphics
