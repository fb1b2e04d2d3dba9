#pragma once
// The markup characters of display texts, shared by the layout and the drawing.

#include <cmath>
#include <cstdint>

namespace markup {

constexpr char16_t kTab = 0x0009;
constexpr char16_t kLineFeed = 0x000A;
constexpr char16_t kSpace = 0x0020;
constexpr char16_t kBang = 0x0021;         // "!" opens and closes an inline tag
constexpr char16_t kColon = 0x003A;        // "!:" starts a tag
constexpr char16_t kVerticalBar = 0x007C;  // switches to the alternate texture and back
constexpr char16_t kPound = 0x00A3;        // highlight on and off
constexpr char16_t kYen = 0x00A5;          // + three digits: a colour of the Highlights list
constexpr char16_t kMiddleDot = 0x00B7;    // moves like a space, draws nothing

// Tab stops lie every 30 pixels; a pen exactly on a stop moves to the next one.
inline float NextTabStop(float x) { return (std::floor(x / 30.0f) + 1.0f) * 30.0f; }

inline bool IsTagStart(char16_t c, char16_t next) { return c == kBang && next == kColon; }

}  // namespace markup
