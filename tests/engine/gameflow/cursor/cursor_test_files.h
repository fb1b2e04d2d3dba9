#pragma once
// Builders of cursor files for the cursor tests: static cursors with bitmap or PNG
// pictures, and animated cursors around them, as byte strings.

#include <cstdint>
#include <string>
#include <vector>

namespace cursortest {

// A bitmap picture. `colours` holds width x height ARGB words, top row first; pixels with
// a set bit in `clear` (same layout) are see-through through the mask. Depths 1 and 8 use
// a two-colour palette: black and white (ARGB 0xFF000000 / 0xFFFFFFFF).
struct BitmapSpec {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 32;
    std::vector<uint32_t> colours;
    std::vector<bool> clear;
};

struct CurPicture {
    std::string bytes;  // bitmap (header + palette + rows + mask) or PNG file
    int32_t width = 0;
    int32_t height = 0;
    uint16_t hotX = 0;
    uint16_t hotY = 0;
};

std::string Bitmap(const BitmapSpec& spec);
// A PNG file of solid ARGB colour.
std::string Png(int32_t width, int32_t height, uint32_t argb);
// A ".cur" file holding the pictures in order.
std::string Cur(const std::vector<CurPicture>& pictures);
// A ".ani" file whose "fram" list holds the frames (".cur" files) in order.
std::string Ani(const std::vector<std::string>& frames);

// A cursor of side x side opaque white pixels with the hotspot in its middle.
std::string SolidCur(int32_t side);
std::string SolidAni(int32_t side);

void PutU16(std::string& bytes, size_t at, uint16_t value);
void PutU32(std::string& bytes, size_t at, uint32_t value);

}  // namespace cursortest
