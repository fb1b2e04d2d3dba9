#pragma once
// WindowResolution: picks the best fullscreen mode for a wanted (logical) size among the
// modes offered one by one, never larger than the desktop and of the desktop's aspect
// class. The renderer's variant (Dx9WindowResolution) keeps the aspect when scoring and
// refuses small portrait modes.
//
// The rule: a mode lower than the wanted height, larger than the desktop, of another
// aspect class or orientation than the desktop's, or refused by AcceptsMode is no
// candidate. A mode of exactly the wanted size wins at once and ends the search. Any
// other candidate is scored by its slacks (how much it exceeds the wanted size; with
// KeepsAspect the wanted size is first scaled by mode height / wanted height, as a 32-bit
// float, capped at 1 on a portrait desktop, and truncated) and replaces the best so far
// unless its height slack is larger, or the height slacks tie and its absolute width slack
// is larger, or both slacks tie (the width one with its sign), KeepsAspect holds and it is
// taller. So of two fully tied modes the later one wins.

#include <cstdint>

namespace graphics {

// Width-to-height ratios above 1.5 or below 0.7 count as wide (1.5 itself does not).
bool IsWideAspect(float ratio);

class WindowResolution {
public:
    WindowResolution() = default;
    // Runs Init when all four sizes are non-zero.
    WindowResolution(uint32_t wantedWidth, uint32_t wantedHeight, uint32_t nativeWidth,
                     uint32_t nativeHeight);
    // Virtual operations in table order.
    virtual ~WindowResolution() = default;
    // Called once every mode has been offered; nothing here.
    virtual void Finish() {}
    // The forced size when one is set (warning when it does not suit the desktop), else the
    // best mode; false when there is neither.
    virtual bool GetRes(uint32_t& width, uint32_t& height);
    // Whether slacks are measured against the wanted size scaled to the mode's height.
    virtual bool KeepsAspect() const { return false; }
    // Called by Init to offer the modes; nothing here (the renderer offers them itself).
    virtual void EnumerateModes() {}
    virtual bool AcceptsMode(uint32_t width, uint32_t height) const { return true; }

    // Starts over with a new wanted and native size (the forced size stays). False, and no
    // mode is taken, unless all four are non-zero.
    bool Init(uint32_t wantedWidth, uint32_t wantedHeight, uint32_t nativeWidth,
              uint32_t nativeHeight);
    // Offers one mode; true when it became the best.
    bool ConsiderMode(uint32_t width, uint32_t height);
    // A size GetRes answers instead of the best; 0 x 0 clears it.
    void SetForcedRes(uint32_t width, uint32_t height);

    bool IsValid() const { return m_valid; }
    bool HasExact() const { return m_exact; }
    bool IsExactNative() const { return m_exactNative; }
    bool IsNativeWide() const { return m_nativeWide; }
    bool IsNativePortrait() const { return m_nativePortrait; }
    uint32_t GetBestWidth() const { return m_bestWidth; }
    uint32_t GetBestHeight() const { return m_bestHeight; }
    int32_t GetWidthSlack() const { return m_widthSlack; }
    int32_t GetHeightSlack() const { return m_heightSlack; }

private:
    void Clear();

    uint32_t m_bestWidth = 0;
    uint32_t m_bestHeight = 0;
    uint32_t m_nativeWidth = 0;
    uint32_t m_nativeHeight = 0;
    uint32_t m_forcedWidth = 0;
    uint32_t m_forcedHeight = 0;
    int32_t m_widthSlack = 0;
    int32_t m_heightSlack = 0;
    bool m_exact = false;
    bool m_exactNative = false;
    bool m_nativeWide = false;
    bool m_nativePortrait = false;
    uint32_t m_wantedWidth = 0;
    uint32_t m_wantedHeight = 0;
    bool m_valid = false;
};

}  // namespace graphics
