#pragma once
// The renderer's list of fullscreen display modes and its choice of the best widescreen and
// 4:3 sizes. Filled once at start-up, one pixel format at a time, from what the device layer
// reports; every kept mode is also offered to the chooser of its colour depth.

#include <cstdint>
#include <vector>

#include "engine/graphics/dx9/device/dx9_window_resolution.h"
#include "platform/window/window.h"

namespace graphics {

struct WindowState;

// Pixel formats of display modes, by their Direct3D 9 numbers.
enum Dx9Format : uint32_t {
    kDx9FormatR8G8B8 = 20,
    kDx9FormatA8R8G8B8 = 21,
    kDx9FormatX8R8G8B8 = 22,
    kDx9FormatR5G6B5 = 23,
    kDx9FormatX1R5G5B5 = 24,
    kDx9FormatA1R5G5B5 = 25,
};

// 32 for every format but the three 16-bit ones.
uint32_t BitsPerPixelOf(uint32_t format);

struct Dx9DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;  // Hz; 0 when the display does not say
    uint32_t format = 0;       // Dx9Format
};

class Dx9DisplayModes {
public:
    // Empties the list and forgets that a 32-bit mode was seen.
    void Clear();

    // Keeps the modes of one format that are at least the minimum size and refresh rate (an
    // unknown refresh rate passes), logging each, and offers them to the chooser of their
    // depth. startOver first empties the list and restarts both choosers with the logical
    // size of `window` against its desktop. While the window asks for neither the widescreen
    // nor the 4:3 choice (or for both) and the logical size fits the desktop, a mode of
    // exactly the logical size is remembered as the exact mode.
    void Enumerate(uint32_t format, const std::vector<platform::DisplayMode>& modes, uint32_t minWidth,
                   uint32_t minHeight, uint32_t minRefresh, bool startOver, const WindowState& window);

    // Both choosers answer this size instead of their best one.
    void SetForcedRes(uint32_t width, uint32_t height);

    // The widescreen size for the display or the back buffer: the exact mode when there is
    // one, else on a wide desktop the chooser's best, else the desktop size; exchanged when
    // the desktop turned since start-up. Marks the window's fullscreen as native.
    void GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer, WindowState& window,
                              bool display16Bit);
    // The same for 4:3: the chooser's best only on a desktop that is not wide.
    void GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer, WindowState& window,
                            bool display16Bit);

    // The refresh rate for a fullscreen back buffer of that size: 60 when the list holds the
    // size at 60 Hz in the wanted depth, else the highest listed rate for it, else 0.
    uint32_t FindRefreshRate(uint32_t width, uint32_t height, bool display16Bit) const;

    const std::vector<Dx9DisplayMode>& GetModes() const { return m_modes; }
    bool Has32BitMode() const { return m_found32Bit; }
    bool HasExactMode() const { return m_exactWidth && m_exactHeight && m_exactBits; }
    uint32_t GetExactWidth() const { return m_exactWidth; }
    uint32_t GetExactHeight() const { return m_exactHeight; }
    Dx9WindowResolution& GetChooser(bool sixteenBit) { return sixteenBit ? m_chooser16 : m_chooser32; }

private:
    void AnswerBest(uint32_t& width, uint32_t& height, bool wide, const char* label, bool forBackBuffer,
                    const WindowState& window, bool display16Bit);

    std::vector<Dx9DisplayMode> m_modes;
    bool m_found32Bit = false;
    uint32_t m_exactWidth = 0;
    uint32_t m_exactHeight = 0;
    uint32_t m_exactBits = 0;
    Dx9WindowResolution m_chooser32;
    Dx9WindowResolution m_chooser16;
};

}  // namespace graphics
