/*
 * Searches the offered display modes for the one that fits a wanted size best. Init drops the
 * previous search, stores the sizes, classifies the desktop and then lets EnumerateModes offer
 * modes; ConsiderMode filters and scores them one at a time, and GetRes hands out the result.
 * Until Init has succeeded, ConsiderMode refuses what it is offered. The forced size is outside
 * the search: Clear leaves it alone and GetRes prefers it.
 */
#include "engine/graphics/window/window_resolution.h"

#include <cstdlib>

#include "engine/core/log/logger.h"

namespace graphics {

namespace {

float Ratio(uint32_t width, uint32_t height) {
    return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

// 1920x1080 (1.78) and 1080x1920 (0.56) are wide, 1280x1024 (1.25) is not.
bool IsWideAspect(float ratio) { return ratio > 1.5f || ratio < 0.7f; }

WindowResolution::WindowResolution(uint32_t wantedWidth, uint32_t wantedHeight,
                                   uint32_t nativeWidth, uint32_t nativeHeight) {
    if (wantedWidth && wantedHeight && nativeWidth && nativeHeight) {
        // During construction virtual calls reach this class's own EnumerateModes, not an
        // override. A derived class that enumerates modes there must call Init once it is built.
        Init(wantedWidth, wantedHeight, nativeWidth, nativeHeight);
    }
}

void WindowResolution::Clear() {
    m_bestWidth = m_bestHeight = 0;
    m_nativeWidth = m_nativeHeight = 0;
    m_widthSlack = m_heightSlack = 0;
    m_wantedWidth = m_wantedHeight = 0;
    m_exact = m_exactNative = m_nativeWide = m_nativePortrait = false;
    m_valid = false;
}

bool WindowResolution::Init(uint32_t wantedWidth, uint32_t wantedHeight, uint32_t nativeWidth,
                            uint32_t nativeHeight) {
    Clear();
    m_wantedWidth = wantedWidth;
    m_wantedHeight = wantedHeight;
    m_nativeWidth = nativeWidth;
    m_nativeHeight = nativeHeight;
    m_valid = wantedWidth && wantedHeight && nativeWidth && nativeHeight;
    if (!m_valid) return false;
    const float ratio = Ratio(nativeWidth, nativeHeight);
    m_nativeWide = IsWideAspect(ratio);
    m_nativePortrait = ratio < 1.0f;
    // Comes last because ConsiderMode needs m_valid and both desktop flags.
    EnumerateModes();
    return true;
}

bool WindowResolution::ConsiderMode(uint32_t width, uint32_t height) {
    if (!m_valid || m_exact) return false;
    // Width has no lower limit, so a narrower mode can pass and get a negative width slack. The
    // height test also keeps zero out of the division below.
    if (height < m_wantedHeight || width > m_nativeWidth || height > m_nativeHeight) return false;
    const float ratio = Ratio(width, height);
    if (IsWideAspect(ratio) != m_nativeWide || (ratio < 1.0f) != m_nativePortrait) return false;
    if (!AcceptsMode(width, height)) return false;

    if (width == m_wantedWidth && height == m_wantedHeight) {
        m_bestWidth = width;
        m_bestHeight = height;
        m_widthSlack = m_heightSlack = 0;
        m_exact = true;
        m_exactNative = width == m_nativeWidth && height == m_nativeHeight;
        return true;
    }

    int32_t widthSlack = 0;
    int32_t heightSlack = 0;
    if (KeepsAspect()) {
        // The factor is held as a 32-bit float and the products are taken at double
        // precision: 800 / 768 times 768 truncates to 799, a slack of 1.
        float m = static_cast<float>(height) / static_cast<float>(m_wantedHeight);
        // The height is at least the wanted one, so m is 1 or more and the cap makes it exactly 1:
        // portrait slacks are plain differences. On a landscape desktop, wanted 800x600 against
        // 1600x1200 gives factor 2 and both slacks 0.
        if (m_nativePortrait && m > 1.0f) m = 1.0f;
        const double factor = m;
        heightSlack = static_cast<int32_t>(height) - static_cast<int32_t>(m_wantedHeight * factor);
        widthSlack = static_cast<int32_t>(width) - static_cast<int32_t>(m_wantedWidth * factor);
    } else {
        heightSlack = static_cast<int32_t>(height) - static_cast<int32_t>(m_wantedHeight);
        widthSlack = static_cast<int32_t>(width) - static_cast<int32_t>(m_wantedWidth);
    }

    // A best size of 0 means no candidate yet, so the first one is taken whatever its slacks.
    if (m_bestWidth != 0 && m_bestHeight != 0) {
        if (m_heightSlack < heightSlack) return false;
        if (m_heightSlack == heightSlack) {
            // Without KeepsAspect and with 1300x720 wanted, 1280x720 (slack -20) holds against
            // 1360x720 (slack 60).
            if (std::abs(m_widthSlack) < std::abs(widthSlack)) return false;
            // With KeepsAspect and 800x600 wanted, 1600x1200 and 2400x1800 both have zero slacks,
            // and the smaller stays.
            if (m_widthSlack == widthSlack && KeepsAspect() && m_bestHeight < height) return false;
        }
    }
    m_bestWidth = width;
    m_bestHeight = height;
    m_widthSlack = widthSlack;
    m_heightSlack = heightSlack;
    return true;
}

bool WindowResolution::GetRes(uint32_t& width, uint32_t& height) {
    if (m_forcedWidth && m_forcedHeight) {
        width = m_forcedWidth;
        height = m_forcedHeight;
        // Without a valid Init there is no desktop size to compare with. The warnings do not
        // change the answer.
        if (m_valid) {
            if (width > m_nativeWidth || height > m_nativeHeight) {
                LOG_WARNING << "Forced res " << width << "x" << height << " is larger than native desktop res "
                            << m_nativeWidth << "x" << m_nativeHeight;
            }
            // A square size counts as landscape, as it does in Init.
            if ((width < height) != m_nativePortrait) {
                LOG_WARNING << "Forced res " << width << "x" << height
                            << " is a different orientation from native desktop res " << m_nativeWidth << "x"
                            << m_nativeHeight;
            }
        }
        return true;
    }
    if (!m_valid || m_bestWidth == 0 || m_bestHeight == 0) return false;
    width = m_bestWidth;
    height = m_bestHeight;
    return true;
}

void WindowResolution::SetForcedRes(uint32_t width, uint32_t height) {
    m_forcedWidth = width;
    m_forcedHeight = height;
}

}  // namespace graphics
