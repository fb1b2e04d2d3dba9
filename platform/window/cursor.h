#pragma once
// The system's mouse cursor: colour cursors made from pixels, the one shown over the game
// window, and the show/hide counter. The engine's cursor set is the only user; it reads
// the cursor files itself and hands over finished pixels.
//
// The counter behaves as the desktop the game was made for: every show adds one, every
// hide takes one away, and the cursor is visible while the count is 0 or more. It starts
// at 0. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Cursor;

namespace platform {

// One cursor picture. Rows top first, 4 bytes per pixel in the order B, G, R, A (the
// engine's A8R8G8B8 memory order). The hotspot is in pixels from the top-left corner.
struct CursorPixels {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint8_t> bgra;
};

// A cursor made by CreateColorCursor; opaque outside this layer.
using SystemCursor = SDL_Cursor;

// Null, with the window system's reason, when it cannot make cursors (headless drivers,
// no video system) or the pixels do not fit their size.
SystemCursor* CreateColorCursor(const CursorPixels& pixels, std::string* reason);
// A null cursor is ignored. The cursor must not be the one shown (SetCursor another first).
void DestroyCursor(SystemCursor* cursor);
// Shows the cursor over the window; null is ignored.
void SetCursor(SystemCursor* cursor);
// The cursor shown; null when the window system has none (no video system, headless).
SystemCursor* GetCursor();
// The window system's own arrow; null where there is none.
SystemCursor* GetArrowCursor();

// Adds one to the counter (show) or takes one away, applies the visibility and answers
// the new count.
int32_t ShowCursor(bool show);
// The counter as it stands.
int32_t GetCursorDisplayCount();

// Whether the desktop draws large cursor variants ("_xl" files); true here.
bool PrefersLargeCursors();
// The desktop's mouse-trails length: 0 or 1 means no trails. This platform has none: 0.
int32_t GetMouseTrails();

}  // namespace platform
