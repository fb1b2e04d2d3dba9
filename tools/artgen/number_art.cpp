// The number strip that counters and clocks draw from, and its number ini file:
// - ui_img/numbers/digits.png: 256 x 32, white glyphs on transparency, side by side from
//   the left: the digits 0 to 9 as seven-segment figures (20 pixels each), the group
//   separator and the colon (8 pixels each), the minus sign (20 pixels); the last 20
//   pixels are empty.
// - ui_img/numbers/digits.ini: the Lua file naming the strip, the cell size in the 1366 x
//   768 design and the 14 glyph boundaries as fractions of the strip's width.

#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kStripWidth = 256;
constexpr uint32_t kStripHeight = 32;
constexpr uint32_t kDigitWidth = 20;
constexpr uint32_t kNarrowWidth = 8;
constexpr int32_t kGlyphCount = 13;
constexpr int32_t kSeparator = 10;
constexpr int32_t kColon = 11;
constexpr float kDesignWidth = 1366.0f;
constexpr float kDesignHeight = 768.0f;

// Glyph boundaries in pixels: glyph g spans [Boundary(g), Boundary(g + 1)).
uint32_t Boundary(int32_t g) {
    if (g <= 10) return static_cast<uint32_t>(g) * kDigitWidth;
    if (g <= 12) return 10 * kDigitWidth + static_cast<uint32_t>(g - 10) * kNarrowWidth;
    return 10 * kDigitWidth + 2 * kNarrowWidth + kDigitWidth;
}

// Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top
// left), g (middle), as bits 0 to 6.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool Between(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high; }

// Whether the cell pixel (x, y) of a seven-segment figure is lit.
bool SegmentInk(uint8_t segments, uint32_t x, uint32_t y) {
    constexpr uint32_t kLeft = 4, kRight = 15, kTop = 3, kMiddle = 15, kBottom = 28;
    const bool across = Between(x, kLeft, kRight);
    const bool leftBar = Between(x, kLeft, kLeft + 2);
    const bool rightBar = Between(x, kRight - 2, kRight);
    const bool upper = Between(y, kTop, kMiddle);
    const bool lower = Between(y, kMiddle, kBottom);
    const bool lit[7] = {across && Between(y, kTop, kTop + 2), rightBar && upper, rightBar && lower,
                         across && Between(y, kBottom - 2, kBottom), leftBar && lower, leftBar && upper,
                         across && Between(y, kMiddle - 1, kMiddle + 1)};
    for (int32_t s = 0; s < 7; ++s)
        if ((segments >> s & 1) && lit[s]) return true;
    return false;
}

// Whether the cell pixel (x, y) of glyph g is lit.
bool GlyphInk(int32_t g, uint32_t x, uint32_t y) {
    if (g < 10) return SegmentInk(kSegments[g], x, y);
    if (g == kSeparator) return Between(x, 3, 5) && Between(y, 24, 29);
    if (g == kColon) return Between(x, 3, 5) && (Between(y, 9, 12) || Between(y, 20, 23));
    return Between(x, 4, 15) && Between(y, 14, 16);  // the minus sign
}

img::Picture Strip() {
    img::Picture picture(kStripWidth, kStripHeight, img::Format::A8R8G8B8);
    for (int32_t g = 0; g < kGlyphCount; ++g) {
        for (uint32_t x = Boundary(g); x < Boundary(g + 1); ++x)
            for (uint32_t y = 0; y < kStripHeight; ++y)
                if (GlyphInk(g, x - Boundary(g), y)) picture.SetArgb(x, y, Argb(1.0f, {1.0f, 1.0f, 1.0f}));
    }
    return picture;
}

bool WriteIni(const std::filesystem::path& path) {
    std::ostringstream out;
    out << "-- The number strip of counters and clocks (written by tools/artgen): digits 0 to 9, group\n"
           "-- separator, colon and minus sign side by side. Size is one cell of the strip in the\n"
           "-- design resolution; Coords are the glyph boundaries across the strip.\n"
        << std::fixed << std::setprecision(6) << "System = { BaseWidth = " << static_cast<int32_t>(kDesignWidth)
        << ", BaseHeight = " << static_cast<int32_t>(kDesignHeight) << " }\n"
        << "Number = {\n"
        << "\tImage = \"ui_img/numbers/digits.png\",\n"
        << "\tSize = { " << static_cast<float>(kDigitWidth) / kDesignWidth << ", "
        << static_cast<float>(kStripHeight) / kDesignHeight << " },\n"
        << "\tCoords = {";
    for (int32_t g = 0; g <= kGlyphCount; ++g)
        out << (g ? ", " : " ") << static_cast<float>(Boundary(g)) / static_cast<float>(kStripWidth);
    out << " },\n}\n";
    return WriteText(path, out.str());
}

}  // namespace

bool WriteNumberArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "numbers";
    // Write makes the folder the ini file goes into as well.
    bool written = Write(folder / "digits.png", Strip());
    written = WriteIni(folder / "digits.ini") && written;
    return written;
}

}  // namespace artgen
