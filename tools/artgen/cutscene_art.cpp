// The keyframed scenes' pictures (ui_img/cutscenes/), all on a clear background:
// - sign_board.png: 128 x 64, a wooden shop sign hanging from two cords, a white teacup on it;
// - butterfly.png: 32 x 32, a coral butterfly seen from above, wings open;
// - sparkle.png: 32 x 32, a soft four-pointed white star (drawn additive);
// - logo_disc_teal.png, logo_disc_amber.png, logo_disc_coral.png: 64 x 64, the studio emblem's
//   three discs, one picture each so that the logo scene can fly them in apart;
// - logo_bar.png: 256 x 64, the emblem's rounded white bar (painted 256 x 48 in the middle).
// Edges are smoothed by Coverage's one-pixel ramp; everything is computed, so the output repeats.

#include <algorithm>
#include <cmath>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

img::Picture SignBoard() {
    const Rgb cord{0.30f, 0.22f, 0.16f};
    const Rgb wood{0.62f, 0.42f, 0.24f};
    const Rgb grain{0.52f, 0.34f, 0.18f};
    const Rgb rim{0.40f, 0.26f, 0.14f};
    const Rgb cup{0.98f, 0.97f, 0.94f};
    img::Picture picture(128, 64, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        // Two cords from the top edge to the board.
        for (float cx : {32.0f, 96.0f}) Blend(picture, x, y, cord, Coverage(BoxDistance(px, py, cx, 8.0f, 1.5f, 8.0f)));
        // The board: a rim and a grained face.
        const float board = BoxDistance(px, py, 64.0f, 38.0f, 60.0f, 24.0f);
        Blend(picture, x, y, rim, Coverage(board));
        const float face = BoxDistance(px, py, 64.0f, 38.0f, 57.0f, 21.0f);
        const bool grainRow = static_cast<int>(py) % 6 == 0;
        Blend(picture, x, y, grainRow ? grain : wood, Coverage(face));
        // The teacup: a bowl, its handle and a saucer.
        const float bowl = std::max(DiscDistance(px, py, 64.0f, 34.0f, 12.0f), 34.0f - py);
        const float handleOuter = DiscDistance(px, py, 77.0f, 39.0f, 5.0f);
        const float handle = std::max(handleOuter, -DiscDistance(px, py, 77.0f, 39.0f, 2.5f));
        const float saucer = BoxDistance(px, py, 64.0f, 48.0f, 16.0f, 1.5f);
        Blend(picture, x, y, cup, Coverage(std::min({bowl, handle, saucer})));
    });
    return picture;
}

img::Picture Butterfly() {
    const Rgb wing{0.91f, 0.40f, 0.31f};
    const Rgb spot{0.98f, 0.85f, 0.55f};
    const Rgb body{0.20f, 0.16f, 0.14f};
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        for (float side : {-1.0f, 1.0f}) {
            const float upper = DiscDistance(px, py, 16.0f + side * 8.0f, 11.0f, 7.0f);
            const float lower = DiscDistance(px, py, 16.0f + side * 6.0f, 22.0f, 5.0f);
            Blend(picture, x, y, wing, Coverage(std::min(upper, lower)));
            Blend(picture, x, y, spot, Coverage(DiscDistance(px, py, 16.0f + side * 9.0f, 10.0f, 2.5f)));
        }
        Blend(picture, x, y, body, Coverage(BoxDistance(px, py, 16.0f, 16.0f, 1.5f, 10.0f)));
    });
    return picture;
}

img::Picture Sparkle() {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float dx = std::fabs(px - 16.0f) / 15.0f;
        const float dy = std::fabs(py - 16.0f) / 15.0f;
        // A star of two thin diamonds over a soft core.
        const float ray = std::max(1.0f - dx - 6.0f * dy, 1.0f - dy - 6.0f * dx);
        const float core = 1.0f - std::sqrt(dx * dx + dy * dy) * 2.5f;
        const float alpha = std::clamp(std::max(ray, core), 0.0f, 1.0f);
        Blend(picture, x, y, {1.0f, 1.0f, 0.95f}, alpha);
    });
    return picture;
}

img::Picture Disc(const Rgb& colour) {
    img::Picture picture(64, 64, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        Blend(picture, x, y, colour, Coverage(DiscDistance(px, py, 32.0f, 32.0f, 30.0f)));
    });
    return picture;
}

img::Picture Bar() {
    img::Picture picture(256, 64, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float box = BoxDistance(px, py, 128.0f, 32.0f, 104.0f, 24.0f);
        const float left = DiscDistance(px, py, 24.0f, 32.0f, 24.0f);
        const float right = DiscDistance(px, py, 232.0f, 32.0f, 24.0f);
        Blend(picture, x, y, {0.957f, 0.945f, 0.918f}, Coverage(std::min({box, left, right})));
    });
    return picture;
}

}  // namespace

bool WriteCutsceneArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "cutscenes";
    bool written = Write(folder / "sign_board.png", SignBoard());
    written = Write(folder / "butterfly.png", Butterfly()) && written;
    written = Write(folder / "sparkle.png", Sparkle()) && written;
    written = Write(folder / "logo_disc_teal.png", Disc({0.169f, 0.702f, 0.639f})) && written;
    written = Write(folder / "logo_disc_amber.png", Disc({0.949f, 0.702f, 0.239f})) && written;
    written = Write(folder / "logo_disc_coral.png", Disc({0.910f, 0.396f, 0.310f})) && written;
    return Write(folder / "logo_bar.png", Bar()) && written;
}

}  // namespace artgen
