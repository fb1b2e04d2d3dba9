#pragma once
// Win32Functions: the window handler's system helpers for the per-user save folder, the
// desktop wallpaper and the text of a system error code; and the shell's colour packing.

#include <cstdint>
#include <string>

namespace Win32Functions {

// The per-user save folder <data home>/<company>/<product levels>/, every missing level
// created (the product may name several levels separated by "/" or "\"); ends in "/".
// Empty, with a FATAL log line, when a level cannot be created.
std::string GetSaveFolder(const std::string& company, const std::string& product);

// Not available on this platform: logs, leaves `shownPath` empty and answers false.
bool SetWallpaper(const std::string& file, std::string& shownPath);

// The system's text for an error number (errno); empty when the system has none.
std::string FormatError(int32_t code);

}  // namespace Win32Functions

namespace graphics {

// a << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF): ARGB, where the bits of r, g
// and b above their low byte are cut.
uint32_t ColorFromBytes(int32_t r, int32_t g, int32_t b, int32_t a);

}  // namespace graphics
