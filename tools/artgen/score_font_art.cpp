// The score font: a bitmap font cut from one generated sheet, for score lines such as
// "SCORE 12,345".
// - fonts/score.png: 256 x 128, gold glyphs shaded from pale yellow (top) to orange
//   (bottom) with a one-pixel dark brown outline, on transparent black.
// - fonts/score_alt.png: the same layout in ice blue, for text between vertical bars.
// - fonts/score.lua: the description: the two sheets and each glyph's rectangle.
//
// Glyphs are 5 x 7 dot patterns drawn 3 pixels a dot: 23 pixels tall with the outline.
// Digits keep all five columns, so numbers line up; letters and punctuation are trimmed to
// the columns they use. The space is an empty box of three dots.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kSheetWidth = 256;
constexpr uint32_t kSheetHeight = 128;
constexpr uint32_t kDot = 3;                         // pixels per dot
constexpr uint32_t kRows = 7;                        // dots
constexpr uint32_t kGlyphHeight = kRows * kDot + 2;  // with the outline
constexpr uint32_t kSpacing = 1;                     // pixels after each glyph
constexpr uint32_t kGap = 2;                         // pixels between glyph boxes on the sheet

struct Pattern {
    char code;
    const char* rows[kRows];  // '#' a dot, '.' none; five columns each
};

// clang-format off
const Pattern kPatterns[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###..", ".#...", ".#...", ".#...", ".#...", ".#...", "###.."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'-', {".....", ".....", ".....", "####.", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'!', {"#....", "#....", "#....", "#....", "#....", ".....", "#...."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
};
// clang-format on

// One glyph's box on the sheet and the dot columns it shows.
struct Placed {
    const Pattern* pattern;
    uint32_t x, y, width;  // pixels, outline included
    uint32_t firstColumn, columns;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Dot(const Pattern& p, uint32_t column, uint32_t row) {
    const std::string line = p.rows[row];
    return column < line.size() && line[column] == '#';
}

// The columns a glyph keeps: all five for digits, every column for the space, else the
// used ones.
void UsedColumns(const Pattern& p, uint32_t& first, uint32_t& count) {
    const uint32_t width = static_cast<uint32_t>(std::string(p.rows[0]).size());
    if (IsDigit(p.code) || p.code == ' ') {
        first = 0;
        count = width;
        return;
    }
    uint32_t lo = width, hi = 0;
    for (uint32_t c = 0; c < width; ++c)
        for (uint32_t r = 0; r < kRows; ++r)
            if (Dot(p, c, r)) {
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
    first = lo;
    count = lo <= hi ? hi - lo + 1 : width;
}

// Boxes placed left to right, row after row.
std::vector<Placed> Layout() {
    std::vector<Placed> placed;
    uint32_t x = 0, y = 0;
    for (const Pattern& p : kPatterns) {
        Placed g{&p, 0, 0, 0, 0, 0};
        UsedColumns(p, g.firstColumn, g.columns);
        g.width = g.columns * kDot + 2;
        if (x + g.width > kSheetWidth) {
            x = 0;
            y += kGlyphHeight + kGap;
        }
        g.x = x;
        g.y = y;
        x += g.width + kGap;
        placed.push_back(g);
    }
    return placed;
}

// Whether the pixel (px, py) inside a glyph's box lies on one of its dots.
bool Inked(const Placed& g, int32_t px, int32_t py) {
    if (px < 1 || py < 1) return false;
    const uint32_t column = static_cast<uint32_t>(px - 1) / kDot;
    const uint32_t row = static_cast<uint32_t>(py - 1) / kDot;
    return column < g.columns && row < kRows && Dot(*g.pattern, g.firstColumn + column, row);
}

img::Picture Paint(const std::vector<Placed>& glyphs, const Rgb& top, const Rgb& bottom, const Rgb& outline) {
    img::Picture picture(kSheetWidth, kSheetHeight, img::Format::A8R8G8B8);
    for (const Placed& g : glyphs) {
        for (uint32_t py = 0; py < kGlyphHeight; ++py) {
            const float t = static_cast<float>(py) / static_cast<float>(kGlyphHeight - 1);
            for (uint32_t px = 0; px < g.width; ++px) {
                const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
                uint32_t argb = 0;
                if (Inked(g, x, y)) {
                    argb = Argb(1.0f, Mix(top, bottom, t));
                } else {
                    bool edge = false;
                    for (int32_t dy = -1; dy <= 1 && !edge; ++dy)
                        for (int32_t dx = -1; dx <= 1 && !edge; ++dx) edge = Inked(g, x + dx, y + dy);
                    if (edge) argb = Argb(1.0f, outline);
                }
                picture.SetArgb(g.x + px, g.y + py, argb);
            }
        }
    }
    return picture;
}

// The glyph's text for the description: a Lua string of its one character.
std::string LuaChar(char c) { return c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c); }

bool WriteDescription(const std::filesystem::path& path, const std::vector<Placed>& glyphs) {
    std::ostringstream out;
    out << "-- The score font: glyphs cut from fonts/score.png (written by artgen with the sheets).\n"
           "-- x, y, w, h: the glyph's box on the sheet; Offset: pixels after it.\n\n"
           "Offset = 0\nPreOffset = 0\n"
           "Img = \"fonts/score.png\"\nAltImg = \"fonts/score_alt.png\"\n\n"
           "Font =\n{\n";
    for (const Placed& g : glyphs) {
        out << "\t{ Glyph = \"" << LuaChar(g.pattern->code) << "\", x = " << g.x << ", y = " << g.y
            << ", w = " << g.width << ", h = " << kGlyphHeight << ", Offset = " << kSpacing << " },\n";
    }
    out << "}\n";
    return WriteText(path, out.str());
}

}  // namespace

bool WriteScoreFontArt(const std::filesystem::path& data) {
    const std::vector<Placed> glyphs = Layout();
    const std::filesystem::path fonts = data / "fonts";
    bool written = Write(fonts / "score.png", Paint(glyphs, {1.0f, 0.97f, 0.6f}, {1.0f, 0.55f, 0.05f},
                                                     {0.25f, 0.12f, 0.02f}));
    written = Write(fonts / "score_alt.png", Paint(glyphs, {0.9f, 1.0f, 1.0f}, {0.3f, 0.7f, 1.0f},
                                                   {0.02f, 0.1f, 0.25f})) && written;
    written = WriteDescription(fonts / "score.lua", glyphs) && written;
    return written;
}

}  // namespace artgen
