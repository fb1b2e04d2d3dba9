/*
 * Counts pointer and key events as they arrive through the listener calls and writes the totals
 * once per frame if they have changed. The counts are never reset, so a reader compares one line
 * with the next to see what was taken.
 */
#include "demos/wv1/devtools/wv1_input_report.h"

#include "engine/core/log/logger.h"

namespace wv1 {

void InputReport::Tick(const WindowMapping& window) {
    // Three moves in one frame give a single line with moves up by 3. Comparing the counts is
    // enough to catch a new position too, because OnMouseMove changes both together.
    if (m_counts == m_logged) return;
    m_logged = m_counts;
    LOG_COMMENT << Describe(window);
}

std::string InputReport::Describe(const WindowMapping& window) const {
    int32_t x = 0, y = 0;
    window.ToWindow(m_position, x, y);
    return std::string(kPrefix) + "moves=" + std::to_string(m_counts.moves) +
           " presses=" + std::to_string(m_counts.presses) + " releases=" + std::to_string(m_counts.releases) +
           " wheels=" + std::to_string(m_counts.wheels) + " keys=" + std::to_string(m_counts.keys) +
           " at=" + std::to_string(x) + "," + std::to_string(y);
}

void InputReport::OnMouseMove(const math::Vec2&, const math::Vec2& position) {
    ++m_counts.moves;
    m_position = position;
}

void InputReport::OnMouseDown(const input::MouseButtonState&, const math::Vec2&) { ++m_counts.presses; }

void InputReport::OnDoubleClick(const input::MouseButtonState&, const math::Vec2&) { ++m_counts.presses; }

void InputReport::OnMouseUp(const input::MouseButtonState&, const input::MousePointer&) { ++m_counts.releases; }

void InputReport::OnMouseWheel(int32_t, const input::MousePointer&) { ++m_counts.wheels; }

void InputReport::OnKeyDown(const input::KeyState&) { ++m_counts.keys; }

void InputReport::OnKeyUp(const input::KeyState&) { ++m_counts.keys; }

}  // namespace wv1
