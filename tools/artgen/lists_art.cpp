// The Lists screen's pictures, under ui_img/lists/ (sides are powers of two; the panel
// stretches them over its widgets):
// - frame.png: 256 x 512, the parchment behind the item list, with a brown frame.
// - row.png: 256 x 64, a cell of the item list: a light band with a thin line at its foot.
// - icon_0.png to icon_5.png: 64 x 64, the items' icons: a disc, a square, a diamond, a
//   ring, a triangle and a star, each in its own colour with a dark outline, on a clear
//   ground. Item n shows icon n mod 6.
// - tile_0.png to tile_7.png: 128 x 128, the tiles of the cyclic strip: rounded plates in
//   eight colours, lighter at the top.
// - bar_track.png: 32 x 256, the scroll bar's groove; bar_knob.png: 32 x 32, its thumb.
// - arrow_up.png, arrow_down.png: 64 x 64, round golden buttons with an arrow;
//   arrow_up_disabled.png, arrow_down_disabled.png: the same greyed, for an arrow that has
//   nowhere to scroll.
// - field.png: 256 x 64, the drop-down's field; drop_bg.png: 256 x 256, its open list.
// - picture.png: 2048 x 1024, opaque: an island map in flat colour bands (sea, sand,
//   grass, forest, rock, snow) from smooth value noise, with a faint grid every 128 pixels,
//   panned and zoomed on the screen. Flat bands keep the file small.
//
// Everything is computed from fixed seeds, so the files are the same on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

// Signed distance (pixels) from the pixel centre to the edge of a rounded rectangle inset
// by `inset` pixels in a width x height picture: negative inside.
float RoundedDistance(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float radius, float inset = 0.0f) {
    const float px = static_cast<float>(x) + 0.5f - width / 2.0f;
    const float py = static_cast<float>(y) + 0.5f - height / 2.0f;
    const float qx = std::fabs(px) - (width / 2.0f - inset - radius);
    const float qy = std::fabs(py) - (height / 2.0f - inset - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

const Rgb kPaper{0.98f, 0.93f, 0.80f};
const Rgb kBrown{0.45f, 0.27f, 0.13f};
const Rgb kDark{0.20f, 0.12f, 0.06f};

// A rounded plate: `face` shaded from `top` to `bottom`, a rim of `rim` pixels.
img::Picture Plate(uint32_t width, uint32_t height, float radius, float rim, const Rgb& top, const Rgb& bottom,
                   const Rgb& rimColour) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float d = RoundedDistance(x, y, width, height, radius, 1.0f);
            const Rgb face = Mix(top, bottom, static_cast<float>(y) / height);
            picture.SetArgb(x, y, Argb(Coverage(d), Mix(rimColour, face, Coverage(d + rim))));
        }
    }
    return picture;
}

img::Picture Row() {
    constexpr uint32_t kWidth = 256, kHeight = 64;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool line = y >= kHeight - 3 && y < kHeight - 1;
            const Rgb band = Mix({1.0f, 0.97f, 0.88f}, {0.95f, 0.88f, 0.72f}, static_cast<float>(y) / kHeight);
            picture.SetArgb(x, y, Argb(line ? 0.8f : 0.55f, line ? kBrown : band));
        }
    }
    return picture;
}

// Signed distance of icon shape `shape` at a point relative to the icon's centre (pixels).
float ShapeDistance(int32_t shape, float px, float py) {
    constexpr float kR = 24.0f;
    switch (shape) {
        case 0:  // disc
            return std::hypot(px, py) - kR;
        case 1:  // square
            return std::max(std::fabs(px), std::fabs(py)) - kR * 0.85f;
        case 2:  // diamond
            return (std::fabs(px) + std::fabs(py)) / std::sqrt(2.0f) - kR * 0.8f;
        case 3:  // ring
            return std::fabs(std::hypot(px, py) - kR * 0.7f) - kR * 0.3f;
        case 4: {  // triangle, point up
            const float k = std::sqrt(3.0f);
            const float edge = (k * std::fabs(px) - py) / 2.0f;
            return std::max(edge, py - kR * 0.5f) - kR * 0.5f;
        }
        default: {  // five-pointed star from its angle
            const float angle = std::atan2(py, px) + 1.5707963f;
            const float wave = 0.5f + 0.5f * std::cos(angle * 5.0f);
            return std::hypot(px, py) - kR * (0.5f + 0.5f * wave);
        }
    }
}

img::Picture Icon(int32_t shape, const Rgb& colour) {
    constexpr uint32_t kSide = 64;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float py = static_cast<float>(y) + 0.5f - kSide / 2.0f;
            const float d = ShapeDistance(shape, px, py);
            const Rgb face = Mix(colour, {1.0f, 1.0f, 1.0f}, std::clamp(-py / 80.0f, 0.0f, 0.3f));
            picture.SetArgb(x, y, Argb(Coverage(d - 1.5f), Mix(kDark, face, Coverage(d + 1.5f))));
        }
    }
    return picture;
}

img::Picture Arrow(bool up) {
    constexpr uint32_t kSide = 64;
    const Rgb gold{0.98f, 0.80f, 0.35f};
    const Rgb amber{0.85f, 0.58f, 0.18f};
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float py = (static_cast<float>(y) + 0.5f - kSide / 2.0f) * (up ? 1.0f : -1.0f);
            const float circle = std::hypot(px, py) - (kSide / 2.0f - 2.0f);
            const Rgb face = Mix(gold, amber, static_cast<float>(y) / kSide);
            const Rgb withRim = Mix(kBrown, face, Coverage(circle + 3.0f));
            const float arrow = ShapeDistance(4, px * 1.6f, py * 1.6f + 4.0f) / 1.6f;
            picture.SetArgb(x, y, Argb(Coverage(circle), Mix(withRim, kDark, Coverage(arrow))));
        }
    }
    return picture;
}

// Smooth value noise in 0 to 1 over a lattice of `cell` pixels, from a fixed hash.
float Lattice(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
    const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = Lattice(x0, y0, seed) + (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed)) * sx;
    const float bottom = Lattice(x0, y0 + 1, seed) + (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Height 0 to 1 of the map at a pixel: three octaves, pulled down towards the edges so that
// the land forms islands in the sea.
float MapHeight(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = static_cast<float>(x), v = static_cast<float>(y);
    float h = 0.55f * ValueNoise(u / 256.0f, v / 256.0f, 1) + 0.3f * ValueNoise(u / 96.0f, v / 96.0f, 2) +
              0.15f * ValueNoise(u / 40.0f, v / 40.0f, 3);
    const float ex = std::min(u, width - u) / 200.0f, ey = std::min(v, height - v) / 200.0f;
    return h * std::clamp(std::min(ex, ey), 0.0f, 1.0f);
}

img::Picture Map() {
    constexpr uint32_t kWidth = 2048, kHeight = 1024;
    struct Band {
        float below;
        Rgb colour;
    };
    const std::array<Band, 7> bands = {{{0.30f, {0.10f, 0.28f, 0.55f}},
                                        {0.40f, {0.18f, 0.45f, 0.72f}},
                                        {0.44f, {0.93f, 0.85f, 0.58f}},
                                        {0.55f, {0.45f, 0.70f, 0.30f}},
                                        {0.64f, {0.22f, 0.50f, 0.22f}},
                                        {0.72f, {0.55f, 0.50f, 0.45f}},
                                        {2.00f, {0.96f, 0.96f, 0.98f}}}};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float h = MapHeight(x, y, kWidth, kHeight);
            Rgb colour = bands.back().colour;
            for (const Band& band : bands) {
                if (h < band.below) {
                    colour = band.colour;
                    break;
                }
            }
            if (x % 128 == 0 || y % 128 == 0) colour = Mix(colour, kDark, 0.25f);
            picture.SetArgb(x, y, Argb(1.0f, colour));
        }
    }
    return picture;
}

bool WriteShapes(const std::filesystem::path& folder) {
    const std::array<Rgb, 6> icons = {{{0.85f, 0.25f, 0.20f},
                                       {0.25f, 0.55f, 0.85f},
                                       {0.30f, 0.70f, 0.30f},
                                       {0.95f, 0.75f, 0.20f},
                                       {0.65f, 0.35f, 0.80f},
                                       {0.95f, 0.50f, 0.15f}}};
    bool written = true;
    for (int32_t i = 0; i < static_cast<int32_t>(icons.size()); ++i) {
        written = Write(folder / ("icon_" + std::to_string(i) + ".png"), Icon(i, icons[i])) && written;
    }
    const std::array<Rgb, 8> tiles = {{{0.85f, 0.25f, 0.20f},
                                       {0.95f, 0.55f, 0.15f},
                                       {0.95f, 0.80f, 0.20f},
                                       {0.35f, 0.70f, 0.30f},
                                       {0.20f, 0.65f, 0.65f},
                                       {0.25f, 0.45f, 0.85f},
                                       {0.50f, 0.30f, 0.80f},
                                       {0.85f, 0.35f, 0.65f}}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Rgb light = Mix(tiles[i], {1.0f, 1.0f, 1.0f}, 0.3f);
        written = Write(folder / ("tile_" + std::to_string(i) + ".png"),
                        Plate(128, 128, 20.0f, 4.0f, light, tiles[i], kDark)) &&
                  written;
    }
    return written;
}

}  // namespace

bool WriteListsArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "lists";
    const Rgb shade{0.90f, 0.80f, 0.62f};
    bool written = Write(folder / "frame.png", Plate(256, 512, 24.0f, 6.0f, kPaper, shade, kBrown));
    written = Write(folder / "row.png", Row()) && written;
    written = WriteShapes(folder) && written;
    written = Write(folder / "bar_track.png",
                    Plate(32, 256, 14.0f, 2.0f, {0.35f, 0.22f, 0.10f}, {0.45f, 0.30f, 0.15f}, kDark)) &&
              written;
    written = Write(folder / "bar_knob.png",
                    Plate(32, 32, 14.0f, 3.0f, {0.98f, 0.80f, 0.35f}, {0.85f, 0.58f, 0.18f}, kDark)) &&
              written;
    written = Write(folder / "arrow_up.png", Arrow(true)) && written;
    written = Write(folder / "arrow_down.png", Arrow(false)) && written;
    written = Write(folder / "arrow_up_disabled.png", Greyed(Arrow(true))) && written;
    written = Write(folder / "arrow_down_disabled.png", Greyed(Arrow(false))) && written;
    written = Write(folder / "field.png", Plate(256, 64, 12.0f, 3.0f, {1.0f, 0.97f, 0.88f}, shade, kBrown)) && written;
    written = Write(folder / "drop_bg.png", Plate(256, 256, 8.0f, 3.0f, kPaper, kPaper, kBrown)) && written;
    written = Write(folder / "picture.png", Map()) && written;
    return written;
}

}  // namespace artgen
