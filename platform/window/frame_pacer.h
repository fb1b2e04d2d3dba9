#pragma once
// Keeps a window from presenting faster than its display refreshes. Where the driver waits
// for the vertical blank (swap interval 1 honoured) the swap itself paces the frames; the
// pacer watches that it really does, for a software rasteriser, a virtual X server or a
// hidden window may accept the interval and still return at once. Where the swap does not
// wait, the pacer sleeps until the next refresh is due, so an idle screen does not spin a
// core drawing frames nobody can see.

#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The refresh rate in Hz; 0 or less means unknown, taken as 60.
    void SetRefreshRate(int refreshHz);
    // Whether the driver says its swap waits for the vertical blank.
    void SetSwapWaits(bool waits);
    Clock::duration GetPeriod() const { return m_period; }
    // Whether the pacer sleeps between frames (the swap does not wait, or was seen not to).
    bool IsPacing() const { return !m_swapWaits || m_swapSeenFast; }

    // How long to wait at `now` before the next swap (zero when it is due).
    Clock::duration DelayBefore(Clock::time_point now) const;
    // A swap returned at `now`.
    void NoteSwap(Clock::time_point now);
    // Waits as DelayBefore says, then swaps through the function and notes the time.
    template <typename Swap>
    void Present(Swap swap) {
        const Clock::duration delay = DelayBefore(Clock::now());
        if (delay > Clock::duration::zero()) Sleep(delay);
        swap();
        NoteSwap(Clock::now());
    }

private:
    static void Sleep(Clock::duration delay);

    Clock::duration m_period = std::chrono::nanoseconds(1000000000 / 60);
    Clock::time_point m_lastSwap{};
    bool m_swapped = false;
    bool m_swapWaits = false;
    // The swaps watched while the driver's word is trusted, and their total spacing.
    int m_watched = 0;
    Clock::duration m_watchedSpacing{};
    bool m_swapSeenFast = false;
};

}  // namespace platform
