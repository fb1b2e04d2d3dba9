#pragma once
// What the cursor-file readers share: little-endian fields and the refusal line.

#include <cstdint>
#include <string>

#include "engine/core/log/logger.h"

namespace gameflow::cursorbytes {

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Logs why the file is refused; always false.
inline bool Refuse(const std::string& name, const char* why) {
    LOG_BADDATA << "Cursor file " << name << " refused: " << why;
    return false;
}

}  // namespace gameflow::cursorbytes
