/*
 * Keeps one record of the screen size and its derived ratios; callers get a reference to it, so
 * they see later size changes.
 */
#include "engine/core/math/screen_metrics.h"

namespace math {

namespace {
ScreenMetrics g_metrics;
}

const ScreenMetrics& GetScreenMetrics() { return g_metrics; }

void SetScreenSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    g_metrics.width = width;
    g_metrics.height = height;
    g_metrics.invWidth = 1.0f / width;
    g_metrics.invHeight = 1.0f / height;
    g_metrics.widthOverHeight = width / height;
    g_metrics.heightOverWidth = height / width;
}

}  // namespace math
