#pragma once
// The process-wide values that the renderer keeps for the code that builds vertices. The
// logical screen size itself (W, H, 1/W, 1/H, W/H, H/W) lives in
// math::GetScreenMetrics (engine/core/math/screen_metrics.h), which Graphics::SetResolution
// updates; the count of finished scenes, which resources read too, lives in
// res::GetFinishedSceneCount (engine/core/res/frame_stamp.h). Everything here is what only
// the rendering side needs on top of those.
// Main thread only; nothing is locked.

#include <cstdint>

namespace graphics {

// The letterbox margins in logical pixels in effect for the current scene, added to every
// position a quad builder writes. The renderer copies its letterbox offsets here at every
// scene begin; a render target sets them to 0 while it is drawn into. Both 0 at start.
struct PixelOffsets {
    int32_t x = 0;
    int32_t y = 0;
};
const PixelOffsets& GetPixelOffsets();
void SetPixelOffsets(int32_t x, int32_t y);

// Set by a render target between the begin and the end of drawing into it: the renderer
// then counts as in a scene and draws with a draw scale of at most 1.
bool IsDrawingIntoCache();
void SetDrawingIntoCache(bool on);

// The window's client size in pixels and the window scale (the renderer's draw scale, kept
// by the application whenever it recomputes the pixel offsets). Only the window quad reads
// them; the window handler sets the size when it creates the window and on every resize.
// Until then the size is 0 by 0 and the scale 1.
struct WindowClientMetrics {
    uint32_t width = 0;
    uint32_t height = 0;
    float scale = 1.0f;
};
const WindowClientMetrics& GetWindowClientMetrics();
void SetWindowClientSize(uint32_t width, uint32_t height);
// A scale that is not positive is ignored.
void SetWindowScale(float scale);

// How far the logical screen was shrunk from the size asked for, per axis: 1 by 1 unless
// the window handler had to fit a small desktop, then the logical size divided by the
// requested size. The figure players multiply stored vertex positions by it.
struct ContentScale {
    float x = 1.0f;
    float y = 1.0f;
};
const ContentScale& GetContentScale();
// Values that are not positive are ignored.
void SetContentScale(float x, float y);

}  // namespace graphics
