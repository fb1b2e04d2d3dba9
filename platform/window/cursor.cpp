/*
 * Wraps SDL's cursor calls so that each one is skipped, or answers null, while SDL's video
 * subsystem is down. The show/hide count is kept here rather than in SDL, which only knows shown
 * or hidden.
 */
#include "platform/window/cursor.h"

#include <SDL.h>

namespace platform {

namespace {

int32_t s_displayCount = 0;

bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

SystemCursor* CreateColorCursor(const CursorPixels& pixels, std::string* reason) {
    const auto fail = [reason](const std::string& why) -> SystemCursor* {
        if (reason) *reason = why;
        return nullptr;
    };
    // SDL will read rows straight from the vector, so its size must match exactly: 32 x 32 needs
    // 4096 bytes. Widening before multiplying keeps large sizes from overflowing.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.bgra.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4u) {
        return fail("the pixels do not fit the cursor's size");
    }
    if (pixels.hotX < 0 || pixels.hotY < 0 || pixels.hotX >= pixels.width || pixels.hotY >= pixels.height) {
        return fail("the hotspot lies outside the cursor");
    }
    if (!VideoIsUp()) return fail("the video system is not running");
    // SDL copies the pixels into a cursor of its own; the surface only borrows them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.bgra.data()), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(SDL_GetError());
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, pixels.hotX, pixels.hotY);
    // Freed before the result is tested, so the failure path does not leak the surface.
    SDL_FreeSurface(surface);
    if (!cursor) return fail(SDL_GetError());
    return cursor;
}

void DestroyCursor(SystemCursor* cursor) {
    if (cursor && VideoIsUp()) SDL_FreeCursor(cursor);
}

void SetCursor(SystemCursor* cursor) {
    if (cursor && VideoIsUp()) SDL_SetCursor(cursor);
}

SystemCursor* GetCursor() { return VideoIsUp() ? SDL_GetCursor() : nullptr; }

SystemCursor* GetArrowCursor() { return VideoIsUp() ? SDL_GetDefaultCursor() : nullptr; }

int32_t ShowCursor(bool show) {
    // Counted even without video. Two hides from 0 give -2, and it takes two shows to make the
    // cursor visible again.
    s_displayCount += show ? 1 : -1;
    if (VideoIsUp()) SDL_ShowCursor(s_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_displayCount;
}

int32_t GetCursorDisplayCount() { return s_displayCount; }

bool PrefersLargeCursors() { return true; }

int32_t GetMouseTrails() { return 0; }

}  // namespace platform
