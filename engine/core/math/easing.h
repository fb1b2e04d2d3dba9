#pragma once
// Easing codes: the low 12 bits name the kind of curve, bits 12-15 the mode. Data files
// write a code as the kind name followed by the mode name in square brackets: quad[inout]
// is 0x2007.

#include <cstdint>
#include <string>

namespace math {

// Kinds (bits 0-11).
inline constexpr uint32_t kEaseLinear = 0;
inline constexpr uint32_t kEaseBack = 1;
inline constexpr uint32_t kEaseBounce = 2;
inline constexpr uint32_t kEaseCirc = 3;
inline constexpr uint32_t kEaseCubic = 4;
inline constexpr uint32_t kEaseElastic = 5;
inline constexpr uint32_t kEaseExpo = 6;
inline constexpr uint32_t kEaseQuad = 7;
inline constexpr uint32_t kEaseQuart = 8;
inline constexpr uint32_t kEaseQuint = 9;
inline constexpr uint32_t kEaseSine = 10;
inline constexpr uint32_t kEasingKindCount = 11;
inline constexpr uint32_t kEasingKindMask = 0x0FFF;

// Modes (bits 12-15).
inline constexpr uint32_t kEaseIn = 0x0000;
inline constexpr uint32_t kEaseOut = 0x1000;
inline constexpr uint32_t kEaseInOut = 0x2000;
inline constexpr uint32_t kEaseOutIn = 0x3000;
inline constexpr uint32_t kEasingModeMask = 0xF000;

// The eased value of t (clamped to [0, 1] first); 0 at t = 0 and 1 at t = 1. p1 is the
// overshoot of back and the period of elastic (0.3 when 0); p2 is not used by any kind.
// An unknown kind counts as linear and an unknown mode as in.
float Ease(uint32_t code, float t, float p1, float p2);

// "linear" for a number outside the kinds.
std::string EasingKindName(uint32_t kind);
// "out", "inout", "outin", or "in" for any other value.
std::string EasingModeName(uint32_t mode);
// Kind name, opening text, mode name, closing text: EasingToString(0x2007, "[", "]") is
// "quad[inout]".
std::string EasingToString(uint32_t code, const std::string& open, const std::string& close);

// Names compare without regard to case; unknown or empty parts count as 0, so "foo[bar]"
// is 0 (linear in) and "Quad" is 7 (quad in).
uint32_t EasingFromString(const std::string& text);
uint32_t EasingKindFromName(const std::string& name);
uint32_t EasingModeFromName(const std::string& name);

// The kind moved by step (either sign) and wrapped into the kinds; the mode is kept.
uint32_t EasingNextKind(uint32_t code, int32_t step);
// in -> out -> inout -> outin -> in; the kind is kept.
uint32_t EasingNextMode(uint32_t code);

}  // namespace math
