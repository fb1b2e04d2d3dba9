#pragma once
// A sound file for tests that only need something to play for a known time: mono 16-bit PCM
// WAV bytes of a quiet constant level at 22050 Hz. Header-only, so any suite may use it.

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string QuietWav(float seconds) {
    constexpr uint32_t kRate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::string bytes;
    const auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&bytes](uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    put32(36 + frames * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) put16(1000);
    return bytes;
}

}  // namespace testsupport
