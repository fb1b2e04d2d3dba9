#pragma once
// Ogg pages edited in tests and fuzz targets: a page's length and its checksum, so a changed
// page can be signed again and reach the code behind the container's check. Header-only and
// free of the engine and of libogg.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

// The length of the page at `at` (header, segment table and body); 0 when the bytes end
// before its segment table does.
inline size_t OggPageLength(const std::string& bytes, size_t at) {
    if (at + 27 > bytes.size()) return 0;
    size_t segments = static_cast<unsigned char>(bytes[at + 26]);
    if (at + 27 + segments > bytes.size()) return 0;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[at + 27 + i]);
    return length;
}

// Recomputes the checksum of the whole page at `at` (CRC-32, polynomial 0x04c11db7, no
// reflection, over the page with its checksum field zeroed).
inline void SignOggPage(std::string& bytes, size_t at) {
    size_t length = OggPageLength(bytes, at);
    if (length == 0 || at + length > bytes.size()) return;
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = '\0';
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// Signs every whole page found from the start ("OggS" and a length that fits); stops at the
// first page cut short.
inline void SignOggPages(std::string& bytes) {
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (bytes.compare(at, 4, "OggS") != 0) {
            ++at;
            continue;
        }
        size_t length = OggPageLength(bytes, at);
        if (length == 0 || at + length > bytes.size()) break;
        SignOggPage(bytes, at);
        at += length;
    }
}

}  // namespace testsupport
