/*
 * Holds four process-wide values behind plain getters and setters, so that code building vertices
 * can read them without reaching the renderer. Getters return references to the live values, so a
 * kept reference sees later changes.
 */
#include "engine/graphics/window/screen_values.h"

namespace graphics {

namespace {
PixelOffsets g_pixelOffsets;
bool g_drawingIntoCache = false;
WindowClientMetrics g_windowClient;
ContentScale g_contentScale;
}  // namespace

const PixelOffsets& GetPixelOffsets() { return g_pixelOffsets; }

void SetPixelOffsets(int32_t x, int32_t y) {
    g_pixelOffsets.x = x;
    g_pixelOffsets.y = y;
}

bool IsDrawingIntoCache() { return g_drawingIntoCache; }

void SetDrawingIntoCache(bool on) { g_drawingIntoCache = on; }

const WindowClientMetrics& GetWindowClientMetrics() { return g_windowClient; }

void SetWindowClientSize(uint32_t width, uint32_t height) {
    g_windowClient.width = width;
    g_windowClient.height = height;
}

// A refused scale leaves the previous one standing, so readers never meet zero or a negative.
void SetWindowScale(float scale) {
    if (scale > 0.0f) g_windowClient.scale = scale;
}

const ContentScale& GetContentScale() { return g_contentScale; }

// Each axis is checked by itself: (0.8, 0) changes x to 0.8 and keeps the old y.
void SetContentScale(float x, float y) {
    if (x > 0.0f) g_contentScale.x = x;
    if (y > 0.0f) g_contentScale.y = y;
}

}  // namespace graphics
