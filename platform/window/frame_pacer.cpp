#include "platform/window/frame_pacer.h"

#include <thread>

namespace platform {

namespace {

constexpr int kUnknownRefreshHz = 60;
// Swaps watched before the driver's word that they wait is judged: a waiting driver spaces
// them at least a period apart on average; one that returns at once comes well under.
constexpr int kSwapsWatched = 30;
constexpr double kWaitingShare = 0.9;

}  // namespace

void FramePacer::SetRefreshRate(int refreshHz) {
    const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL / hz));
}

void FramePacer::SetSwapWaits(bool waits) {
    m_swapWaits = waits;
    m_swapSeenFast = false;
    m_watched = 0;
    m_watchedSpacing = Clock::duration::zero();
}

FramePacer::Clock::duration FramePacer::DelayBefore(Clock::time_point now) const {
    if (!m_swapped || !IsPacing()) return Clock::duration::zero();
    const Clock::time_point due = m_lastSwap + m_period;
    return now < due ? due - now : Clock::duration::zero();
}

void FramePacer::NoteSwap(Clock::time_point now) {
    if (m_swapped && !IsPacing()) {
        m_watchedSpacing += now - m_lastSwap;
        if (++m_watched == kSwapsWatched) {
            const double average = std::chrono::duration<double>(m_watchedSpacing).count() / kSwapsWatched;
            m_swapSeenFast = average < kWaitingShare * std::chrono::duration<double>(m_period).count();
            m_watched = 0;
            m_watchedSpacing = Clock::duration::zero();
        }
    }
    m_lastSwap = now;
    m_swapped = true;
}

void FramePacer::Sleep(Clock::duration delay) { std::this_thread::sleep_for(delay); }

}  // namespace platform
