#include "engine/core/math/colour.h"

#include <cmath>

namespace {

// The low 8 bits of trunc(value x 255). Products too large for an integer are multiples
// of a large power of two (low byte 0); NaN gives 0 as well.
uint32_t ChannelByte(float value) {
    const float scaled = value * 255.0f;
    // The usual channel, 0 to 1: truncation to an integer is the byte itself.
    if (scaled >= 0.0f && scaled < 256.0f) return static_cast<uint32_t>(scaled);
    const double product = std::trunc(static_cast<double>(scaled));
    if (!(std::fabs(product) < 9.0e18)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(product) & 0xFF);
}

float ChannelF(uint32_t color, int shift) {
    return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}

uint32_t ModulateChannel(uint32_t c1, uint32_t c2, int shift) {
    const float product = ChannelF(c1, shift) * ChannelF(c2, shift) * 255.0f;
    return (static_cast<uint32_t>(product) & 0xFF) << shift;
}

}  // namespace

uint32_t ColorFromFloats(float r, float g, float b, float a) {
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

float ColorRedF(uint32_t color) { return ChannelF(color, 16); }
float ColorGreenF(uint32_t color) { return ChannelF(color, 8); }
float ColorAlphaF(uint32_t color) { return ChannelF(color, 24); }

math::Vec4 ColorToVec4(uint32_t color) {
    return {ChannelF(color, 16), ChannelF(color, 8), ChannelF(color, 0), ChannelF(color, 24)};
}

uint32_t ColorWithAlpha(uint32_t color, uint32_t alpha) {
    return alpha << 24 | (color & 0x00FFFFFF);
}

uint32_t ColorModulate(uint32_t c1, uint32_t c2) {
    return (c1 & 0xFF000000) | ModulateChannel(c1, c2, 16) | ModulateChannel(c1, c2, 8) |
           ModulateChannel(c1, c2, 0);
}
