#include "demos/wv1/devtools/wv1_input_report.h"

#include <cmath>

#include "engine/core/log/logger.h"

namespace wv1 {

void InputReport::Tick(int32_t windowWidth, int32_t windowHeight) {
    if (m_counts == m_logged) return;
    m_logged = m_counts;
    LOG_COMMENT << Describe(windowWidth, windowHeight);
}

std::string InputReport::Describe(int32_t windowWidth, int32_t windowHeight) const {
    const auto pixel = [](float at, int32_t size) {
        return std::to_string(std::lround(at * static_cast<float>(size)));
    };
    return std::string(kPrefix) + "moves=" + std::to_string(m_counts.moves) +
           " presses=" + std::to_string(m_counts.presses) + " releases=" + std::to_string(m_counts.releases) +
           " wheels=" + std::to_string(m_counts.wheels) + " keys=" + std::to_string(m_counts.keys) +
           " at=" + pixel(m_position.x, windowWidth) + "," + pixel(m_position.y, windowHeight);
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
