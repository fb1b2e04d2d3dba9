// The shop's cheat panel buttons:
// - framework/dark.png: 64 x 16, a near-black button plate with a dim grey one-pixel edge,
//   so the panel's light row texts read on it.

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

uint32_t Dark(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const bool edge = x == 0 || y == 0 || x + 1 == width || y + 1 == height;
    return edge ? Argb(1.0f, {0.38f, 0.4f, 0.45f}) : Argb(0.9f, {0.07f, 0.08f, 0.1f});
}

}  // namespace

bool WriteCheatArt(const std::filesystem::path& data) {
    img::Picture picture(64, 16, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) picture.SetArgb(x, y, Dark(x, y, 64, 16));
    }
    return Write(data / "framework" / "dark.png", picture);
}

}  // namespace artgen
