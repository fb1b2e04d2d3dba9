/*
 * Hashes names one byte at a time into 32 bits, from which HashedName gets its comparison key,
 * with empty names mapped to -1 instead of a hash.
 */
#include "engine/core/names/name_hash.h"

namespace names {

uint32_t NameHash(const char* text, bool ignoreCase) {
    uint32_t h = 17;
    if (!text) return h;
    for (const char* p = text; *p; ++p) {
        // Bytes are signed: 0x80..0xFF widen to 0xFFFFFF80..0xFFFFFFFF.
        int32_t value = static_cast<signed char>(*p);
        if (ignoreCase && value >= 'a' && value <= 'z') value -= 32;
        // Unsigned arithmetic wraps at 32 bits. "A" and, ignoring case, "a" both give 1115183 ^ 65
        // = 1115246.
        h = (h * 65599u) ^ static_cast<uint32_t>(value);
    }
    return h;
}

uint32_t NameHash(const std::string& text, bool ignoreCase) {
    return NameHash(text.c_str(), ignoreCase);
}

int32_t HashedNameKey(const std::string& name) {
    return name.empty() ? -1 : static_cast<int32_t>(NameHash(name, true));
}

void HashedName::Set(const std::string& text) {
    name = text;
    hash = HashedNameKey(text);
}

}  // namespace names
