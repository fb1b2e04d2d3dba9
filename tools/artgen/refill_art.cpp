// The refill shelves' stock pictures, in ui_img/refill/ with the sprite set naming them:
// ui_refill_0 .. ui_refill_9, picture n showing a stock of n. Each is 32 x 32: a round tag
// with a dark rim and the number as a dark seven-segment figure. The tag is red when the shelf
// is empty and turns from amber to green as the stock grows.

#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kSize = 32;
constexpr int32_t kPictures = 10;
constexpr Rgb kRim{0.16f, 0.12f, 0.10f};
constexpr Rgb kInk{0.12f, 0.10f, 0.09f};

// Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left),
// g (middle), as bits 0 to 6.
constexpr uint8_t kSegments[kPictures] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The distance to the nearest lit segment of the figure centred on the tag (pixels, negative
// inside): segments are 2-pixel-thick bars of a 10 x 16 figure.
float FigureDistance(uint8_t segments, float px, float py) {
    constexpr float cx = 16.0f, cy = 16.0f, hw = 5.0f, hh = 8.0f, t = 1.1f;
    struct Bar {
        float x, y, hx, hy;
    };
    const Bar bars[7] = {{cx, cy - hh, hw, t},      {cx + hw, cy - hh / 2, t, hh / 2}, {cx + hw, cy + hh / 2, t, hh / 2},
                         {cx, cy + hh, hw, t},      {cx - hw, cy + hh / 2, t, hh / 2}, {cx - hw, cy - hh / 2, t, hh / 2},
                         {cx, cy, hw, t}};
    float nearest = 1e9f;
    for (int32_t s = 0; s < 7; ++s) {
        if (!(segments >> s & 1)) continue;
        const float d = BoxDistance(px, py, bars[s].x, bars[s].y, bars[s].hx, bars[s].hy);
        if (d < nearest) nearest = d;
    }
    return nearest;
}

// Red for an empty shelf, then from amber (1) to green (9).
Rgb TagColour(int32_t stock) {
    if (stock == 0) return {0.85f, 0.25f, 0.20f};
    return Mix({0.95f, 0.70f, 0.25f}, {0.45f, 0.80f, 0.35f}, static_cast<float>(stock - 1) / 8.0f);
}

img::Picture Tag(int32_t stock) {
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb face = TagColour(stock);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float outer = DiscDistance(px, py, 16.0f, 16.0f, 15.0f);
            const float inner = DiscDistance(px, py, 16.0f, 16.0f, 13.0f);
            const float ink = Coverage(FigureDistance(kSegments[stock], px, py));
            const Rgb inside = Mix(face, kInk, ink);
            const Rgb colour = Mix(kRim, inside, Coverage(inner));
            picture.SetArgb(x, y, Argb(Coverage(outer), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteRefillArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "refill";
    bool written = true;
    std::string sprites =
        "-- The refill shelves' stock pictures, picture n for a stock of n (written by tools/artgen).\n"
        "Sprites =\n"
        "{\n";
    for (int32_t n = 0; n < kPictures; ++n) {
        const std::string name = "ui_refill_" + std::to_string(n);
        written = Write(folder / (name + ".png"), Tag(n)) && written;
        sprites += "\t{ Name = \"" + name + "\", ImageFile = \"ui_img/refill/" + name + ".png\", SpriteC = 1 },\n";
    }
    sprites += "}\n";
    return WriteText(folder / "sprites.lua", sprites) && written;
}

}  // namespace artgen
