#pragma once
// Packed colours: 32-bit ARGB with alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
// (the vertex colour). White is 0xFFFFFFFF.

#include <cstdint>

#include "engine/core/math/vector.h"

// Each channel byte is the float x 255 truncated toward zero, of which only the low 8 bits
// are kept. Nothing is clamped: 1.0 gives 255, 0.999 gives 254, 1.5 wraps to 0x7E and -0.1
// to 0xE7, so callers keep the floats within 0 to 1.
uint32_t ColorFromFloats(float r, float g, float b, float a);

// A channel's byte divided by 255.
float ColorRedF(uint32_t color);
float ColorGreenF(uint32_t color);
float ColorAlphaF(uint32_t color);
// Red, green, blue and alpha as fractions in x, y, z and w (the form panel files write).
math::Vec4 ColorToVec4(uint32_t color);

// The colour with its alpha byte replaced; alpha is 0 to 255.
uint32_t ColorWithAlpha(uint32_t color, uint32_t alpha);

// Red, green and blue multiplied as fractions of 255 (each product truncated back to a
// byte); the alpha of c1 is kept and the alpha of c2 ignored.
uint32_t ColorModulate(uint32_t c1, uint32_t c2);
