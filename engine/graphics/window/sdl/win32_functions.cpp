/*
 * Answers the window handler's system requests by forwarding to the save-folder code, declining
 * wallpapers and wrapping the C library's error text, and packs colours.
 */
#include "engine/graphics/window/sdl/win32_functions.h"

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/save/save_folder.h"

namespace Win32Functions {

std::string GetSaveFolder(const std::string& company, const std::string& product) {
    return util::GetSaveFolder(company, product);
}

bool SetWallpaper(const std::string& file, std::string& shownPath) {
    shownPath.clear();
    LOG_WARNING << "Wallpaper not supported on this platform: " << file;
    return false;
}

std::string FormatError(int32_t code) {
    char buffer[256] = {};
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    // Copied into a string here because the text may lie in the local buffer, which ends with this
    // call.
    return text ? std::string(text) : std::string();
}

}  // namespace Win32Functions

namespace graphics {

// Alpha needs no mask, since the shift pushes its higher bits out: (255, 128, 0, 255) gives
// 0xFFFF8000.
uint32_t ColorFromBytes(int32_t r, int32_t g, int32_t b, int32_t a) {
    return static_cast<uint32_t>(a) << 24 | (static_cast<uint32_t>(r) & 0xFF) << 16 |
           (static_cast<uint32_t>(g) & 0xFF) << 8 | (static_cast<uint32_t>(b) & 0xFF);
}

}  // namespace graphics
