/*
 * Collects the fullscreen modes that pass the size and refresh limits, then answers which size and
 * refresh rate to use. Enumerate runs once per pixel format and feeds three things that outlive
 * the call: the mode list, the exact match and the two choosers. The first of these calls must
 * pass startOver, which sets the choosers up. The widescreen and 4:3 questions share AnswerBest,
 * while FindRefreshRate searches the list itself.
 */
#include "engine/graphics/dx9/device/dx9_display_modes.h"

#include <algorithm>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/graphics/window/window_handler.h"

namespace graphics {

namespace {

const char* FormatName(uint32_t format) {
    switch (format) {
        case kDx9FormatA8R8G8B8: return "D3DFMT_A8R8G8B8";
        case kDx9FormatX8R8G8B8: return "D3DFMT_X8R8G8B8";
        case kDx9FormatR5G6B5: return "D3DFMT_R5G6B5";
        case kDx9FormatX1R5G5B5: return "D3DFMT_X1R5G5B5";
        case kDx9FormatA1R5G5B5: return "D3DFMT_A1R5G5B5";
        default: return "";
    }
}

// Relies on the three 16-bit formats being numbered 23 to 25 without a gap.
bool Is16BitFormat(uint32_t format) { return format >= kDx9FormatR5G6B5 && format <= kDx9FormatA1R5G5B5; }

bool IsWideDesktop(const WindowState& window) {
    // An unknown desktop size counts as not wide, which also keeps the division below away from
    // zero.
    if (window.desktopWidth == 0 || window.desktopHeight == 0) return false;
    return IsWideAspect(static_cast<float>(window.desktopWidth) / static_cast<float>(window.desktopHeight));
}

}  // namespace

uint32_t BitsPerPixelOf(uint32_t format) { return Is16BitFormat(format) ? 16 : 32; }

void Dx9DisplayModes::Clear() {
    m_modes.clear();
    m_found32Bit = false;
}

void Dx9DisplayModes::Enumerate(uint32_t format, const std::vector<platform::DisplayMode>& modes, uint32_t minWidth,
                                uint32_t minHeight, uint32_t minRefresh, bool startOver, const WindowState& window) {
    const uint32_t logicalWidth = window.logicalWidth;
    const uint32_t logicalHeight = window.logicalHeight;
    // Equal choices mean neither shape was asked for, or both were.
    const bool exactMatching = window.wideScreenChoice == window.fourThreeChoice &&
                               logicalWidth <= window.desktopWidth && logicalHeight <= window.desktopHeight;
    // Later formats skip this block, so their modes add to what earlier calls gathered.
    if (startOver) {
        m_modes.clear();
        m_exactWidth = m_exactHeight = m_exactBits = 0;
        m_chooser32.Init(logicalWidth, logicalHeight, window.desktopWidth, window.desktopHeight);
        m_chooser16.Init(logicalWidth, logicalHeight, window.desktopWidth, window.desktopHeight);
    }
    const uint32_t bits = BitsPerPixelOf(format);
    for (const platform::DisplayMode& offered : modes) {
        // Signed values are checked before the casts: a width of -1 would become 4294967295 and
        // pass the minimum.
        if (offered.width <= 0 || offered.height <= 0 || offered.refreshRate < 0) continue;
        const Dx9DisplayMode mode{static_cast<uint32_t>(offered.width), static_cast<uint32_t>(offered.height),
                                  static_cast<uint32_t>(offered.refreshRate), format};
        const bool refreshOk = mode.refreshRate == 0 || mode.refreshRate >= minRefresh;
        if (mode.height < minHeight || mode.width < minWidth || !refreshOk) continue;
        LOG_INIT << " - [" << mode.width << " x " << mode.height << " x " << bits << "] @ " << mode.refreshRate
                 << "(" << FormatName(format) << ")";
        if (bits == 32) m_found32Bit = true;
        if (exactMatching && mode.width == logicalWidth && mode.height == logicalHeight) {
            m_exactWidth = mode.width;
            m_exactHeight = mode.height;
            // Keeps the deepest match whatever the order of formats: 32 then 16 bits still leaves
            // 32.
            m_exactBits = std::max(m_exactBits, bits);
        }
        GetChooser(bits == 16).ConsiderMode(mode.width, mode.height);
        m_modes.push_back(mode);
    }
    // Runs at the end of every call, so the choosers are finished after each format and not just
    // after the last.
    m_chooser32.Finish();
    m_chooser16.Finish();
}

void Dx9DisplayModes::SetForcedRes(uint32_t width, uint32_t height) {
    m_chooser32.SetForcedRes(width, height);
    m_chooser16.SetForcedRes(width, height);
}

void Dx9DisplayModes::GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer,
                                           WindowState& window, bool display16Bit) {
    window.nativeFullscreen = true;
    AnswerBest(width, height, true, "Selecting widescreen res for ", forBackBuffer, window, display16Bit);
}

void Dx9DisplayModes::GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer,
                                         WindowState& window, bool display16Bit) {
    // Unlike the widescreen question, this one leaves window.nativeFullscreen as it is.
    AnswerBest(width, height, false, "Selecting 4:3 res for ", forBackBuffer, window, display16Bit);
}

void Dx9DisplayModes::AnswerBest(uint32_t& width, uint32_t& height, bool wide, const char* label, bool forBackBuffer,
                                 const WindowState& window, bool display16Bit) {
    // An exact mode answers both shapes and both colour depths; neither the desktop's shape nor
    // display16Bit is looked at.
    if (HasExactMode()) {
        width = m_exactWidth;
        height = m_exactHeight;
    } else {
        uint32_t bestWidth = 0, bestHeight = 0;
        // The chooser is asked only when the desktop has the wanted shape. It writes to locals, so
        // the caller's values are set only from a successful answer or from the desktop size.
        if (IsWideDesktop(window) == wide && GetChooser(display16Bit).GetRes(bestWidth, bestHeight)) {
            width = bestWidth;
            height = bestHeight;
        } else {
            width = window.desktopWidth;
            height = window.desktopHeight;
        }
    }
    // Applies to whichever answer was picked above: 1920 x 1080 becomes 1080 x 1920.
    if (window.portraitNow != window.portraitAtStart) {
        LOG_COMMENT << "Orientation changed from original startup orientation";
        std::swap(width, height);
    }
    LOG_COMMENT << label << (forBackBuffer ? "backbuffer: " : "display   : ") << width << " x " << height;
}

uint32_t Dx9DisplayModes::FindRefreshRate(uint32_t width, uint32_t height, bool display16Bit) const {
    uint32_t highest = 0;
    for (const Dx9DisplayMode& mode : m_modes) {
        if (mode.width != width || mode.height != height || Is16BitFormat(mode.format) != display16Bit) continue;
        // 60 Hz wins over higher rates: a list of 50, 75 and 60 answers 60, while 50 and 75 answer
        // 75.
        if (mode.refreshRate == 60) return 60;
        highest = std::max(highest, mode.refreshRate);
    }
    return highest;
}

}  // namespace graphics
