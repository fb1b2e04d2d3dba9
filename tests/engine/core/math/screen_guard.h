#pragma once
// Sets the process-wide screen size for one test and puts the default back afterwards.

#include "engine/core/math/screen_metrics.h"

namespace testsupport {

class ScreenGuard {
public:
    ScreenGuard(float width, float height) { math::SetScreenSize(width, height); }
    ~ScreenGuard() {
        const math::ScreenMetrics defaults;
        math::SetScreenSize(defaults.width, defaults.height);
    }
    ScreenGuard(const ScreenGuard&) = delete;
    ScreenGuard& operator=(const ScreenGuard&) = delete;
};

}  // namespace testsupport
