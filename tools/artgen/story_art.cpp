// The story strip shown along the bottom of the screen while a cutscene plays, under
// ui_img/story/ (sides are powers of two):
// - strip.png: 1024 x 64, a translucent night-blue band with a thin gold rule along its top
//   and bottom edges; stretched over the whole "story" panel, behind its two buttons. The
//   outermost rows stay clear, so the stretched picture shows no stray line at its edges.

#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

img::Picture Strip() {
    constexpr uint32_t kWidth = 1024;
    constexpr uint32_t kHeight = 64;
    const Rgb top{0.10f, 0.12f, 0.22f};
    const Rgb bottom{0.05f, 0.06f, 0.12f};
    const Rgb gold{0.95f, 0.78f, 0.36f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / (kHeight - 1);
        // The gold rules: two pixels wide, three rows in from each edge.
        const bool rule = (y >= 3 && y <= 4) || (y >= kHeight - 5 && y <= kHeight - 4);
        const bool clear = y == 0 || y == kHeight - 1;
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t argb = clear ? 0u : rule ? Argb(0.9f, gold) : Argb(0.78f, Mix(top, bottom, t));
            picture.SetArgb(x, y, argb);
        }
    }
    return picture;
}

}  // namespace

bool WriteStoryArt(const std::filesystem::path& data) {
    return Write(data / "ui_img" / "story" / "strip.png", Strip());
}

}  // namespace artgen
