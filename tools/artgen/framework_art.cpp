// The framework pictures:
// - framework/error.png: 32 x 32, opaque magenta and black squares of 8 pixels with a white
//   diagonal cross; the renderer shows it in place of a picture whose sides are not powers
//   of two. Its sides must stay powers of two.
// - cursors/arrow.png: 32 x 32, a white arrow with a black outline on a clear ground, its
//   tip (the hotspot) at the top-left pixel.
// - ui_img/fade_bg.png: 8 x 8 opaque black, the screens' fade sprite (stretched over the
//   whole screen and tinted).

#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

img::Picture ErrorPicture() {
    constexpr uint32_t kSide = 32;
    constexpr uint32_t kSquare = 8;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            const bool cross = x == y || x + y == kSide - 1;
            picture.SetArgb(x, y, cross ? kWhite : (magenta ? kMagenta : kBlack));
        }
    }
    return picture;
}

// The arrow: a right triangle along the left edge with a stem below, outlined in black.
img::Picture ArrowPicture() {
    constexpr int32_t kSide = 32;
    const auto inside = [](int32_t x, int32_t y) {
        const bool head = y < 20 && x <= y * 3 / 4;
        const bool stem = y >= 16 && y < 28 && x >= 5 && x < 10 && x <= y - 12;
        return head || stem;
    };
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            picture.SetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), edge ? kBlack : kWhite);
        }
    }
    return picture;
}

img::Picture FadePicture() {
    constexpr uint32_t kSide = 8;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) picture.SetArgb(x, y, kBlack);
    }
    return picture;
}

}  // namespace

bool WriteFrameworkArt(const std::filesystem::path& data) {
    bool written = Write(data / "framework" / "error.png", ErrorPicture());
    written = Write(data / "cursors" / "arrow.png", ArrowPicture()) && written;
    written = Write(data / "ui_img" / "fade_bg.png", FadePicture()) && written;
    return written;
}

}  // namespace artgen
