#pragma once
// Sets the process-wide screen size for one test, with no pixel offsets and snapping off,
// and puts every value the builders read back afterwards.

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"

namespace testsupport {

class ScreenStateGuard {
public:
    ScreenStateGuard(float width, float height)
        : m_screen(math::GetScreenMetrics()),
          m_offsets(graphics::GetPixelOffsets()),
          m_window(graphics::GetWindowClientMetrics()),
          m_snapping(IsPixelSnapping()) {
        math::SetScreenSize(width, height);
        graphics::SetPixelOffsets(0, 0);
        SetPixelSnapping(false);
    }
    ~ScreenStateGuard() {
        math::SetScreenSize(m_screen.width, m_screen.height);
        graphics::SetPixelOffsets(m_offsets.x, m_offsets.y);
        graphics::SetWindowClientSize(m_window.width, m_window.height);
        graphics::SetWindowScale(m_window.scale);
        SetPixelSnapping(m_snapping);
    }
    ScreenStateGuard(const ScreenStateGuard&) = delete;
    ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

private:
    math::ScreenMetrics m_screen;
    graphics::PixelOffsets m_offsets;
    graphics::WindowClientMetrics m_window;
    bool m_snapping;
};

}  // namespace testsupport
