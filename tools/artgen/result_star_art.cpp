// The stars of the start, replay and end-of-level boxes, under ui_img/popup/:
// - star_lit.png, star_unlit.png: 64 x 64, a five-pointed star: lit, gold with a bright upper
//   left, a dark gold rim and a soft glow around it; unlit, an empty slot in the same shape, a
//   greyish brown face sunk under a darker rim, no glow.
// - result_stars0.png .. result_stars3.png: 256 x 128, the result of a day, three stars in a
//   row (the middle one larger and higher), as many lit from the left as the picture's number.
// - result_lost.png: 256 x 128, the three stars unlit and faded: a day short of its first goal.
// - result_glow.png: 256 x 128, a soft golden glow behind the stars of a won day.
// - trophy_bronze.png, trophy_silver.png, trophy_gold.png: 64 x 64, the replay box's trophy
//   of the difficulty a day was played at (easy, normal, hard): a two-handled cup on a stem
//   and a foot, lit from the left, in the metal's colour (sprites "ui_trophy_bronze",
//   "ui_trophy_silver" and "ui_trophy_gold" of ui_img/popup/sprites.lua).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance (pixels) to a five-pointed star pointing up, of outer radius r, the inner
// corners at rf x r.
float StarDistance(float px, float py, float cx, float cy, float r, float rf) {
    const float k1x = 0.809016994f;
    const float k1y = -0.587785252f;
    const float k2x = -k1x;
    const float k2y = k1y;
    float x = std::fabs(px - cx);
    float y = cy - py;  // upwards
    float d = std::max(k1x * x + k1y * y, 0.0f);
    x -= 2.0f * d * k1x;
    y -= 2.0f * d * k1y;
    d = std::max(k2x * x + k2y * y, 0.0f);
    x -= 2.0f * d * k2x;
    y -= 2.0f * d * k2y;
    x = std::fabs(x);
    y -= r;
    const float bax = rf * -k1y;
    const float bay = rf * k1x - 1.0f;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float length = std::hypot(x - bax * h, y - bay * h);
    return (y * bax - x * bay) < 0.0f ? -length : length;
}

struct Star {
    float cx, cy, r;
    bool lit;
};

// Colour and coverage of one star at a pixel, over what lies below it.
void PaintStar(const Star& star, float px, float py, float fade, Rgb& colour, float& alpha) {
    const float d = StarDistance(px, py, star.cx, star.cy, star.r, 0.48f);
    const float rim = std::max(2.0f, star.r * 0.08f);
    if (star.lit) {
        // The glow outside the star, then the star.
        const float glow = d > 0.0f ? 0.45f * std::exp(-d / (star.r * 0.18f)) : 0.0f;
        if (glow > alpha) {
            colour = Mix(colour, Rgb{1.0f, 0.86f, 0.35f}, alpha > 0.0f ? 0.5f : 1.0f);
            alpha = glow;
        }
        const float up = std::clamp((star.cy - py) / star.r * 0.5f + 0.5f, 0.0f, 1.0f);
        const float left = std::clamp((star.cx - px) / star.r * 0.5f + 0.5f, 0.0f, 1.0f);
        Rgb face = Mix(Rgb{0.93f, 0.55f, 0.08f}, Rgb{1.0f, 0.84f, 0.22f}, up);
        face = Mix(face, Rgb{1.0f, 0.97f, 0.75f}, std::clamp(up * left - 0.35f, 0.0f, 0.6f));
        const Rgb edge{0.55f, 0.32f, 0.05f};
        const float cover = Coverage(d);
        colour = Mix(colour, Mix(edge, face, Coverage(d + rim)), cover);
        alpha = std::max(alpha, cover);
    } else {
        const Rgb face = Mix(Rgb{0.50f, 0.44f, 0.38f}, Rgb{0.66f, 0.60f, 0.53f}, Coverage(d + rim * 2.5f));
        const Rgb edge{0.33f, 0.27f, 0.22f};
        const float cover = Coverage(d) * fade;
        colour = Mix(colour, Mix(edge, face, Coverage(d + rim)), Coverage(d));
        alpha = std::max(alpha, cover);
    }
}

img::Picture Paint(uint32_t width, uint32_t height, const Star* stars, int count, float fade) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            Rgb colour{0.0f, 0.0f, 0.0f};
            float alpha = 0.0f;
            for (int i = 0; i < count; ++i) PaintStar(stars[i], px, py, fade, colour, alpha);
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

img::Picture Result(int lit, float fade) {
    const Star stars[3] = {{50.0f, 74.0f, 38.0f, lit >= 1}, {128.0f, 60.0f, 50.0f, lit >= 2},
                           {206.0f, 74.0f, 38.0f, lit >= 3}};
    return Paint(256, 128, stars, 3, fade);
}

float BoxDistance(float px, float py, float cx, float cy, float hx, float hy) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

float DiscDistance(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

img::Picture Trophy(const Rgb& metal) {
    constexpr uint32_t kSide = 64;
    const Rgb dark = Mix(metal, Rgb{0.15f, 0.10f, 0.05f}, 0.55f);
    const Rgb light = Mix(metal, Rgb{1.0f, 1.0f, 1.0f}, 0.55f);
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The bowl: the lower part of a disc under a flat rim; the handles: two rings.
            const float bowl = std::max(DiscDistance(px, py, 32.0f, 22.0f, 19.0f), 8.0f - py);
            const float handles = std::min(std::fabs(DiscDistance(px, py, 13.0f, 20.0f, 7.0f)) - 2.5f,
                                           std::fabs(DiscDistance(px, py, 51.0f, 20.0f, 7.0f)) - 2.5f);
            const float stem = BoxDistance(px, py, 32.0f, 46.0f, 4.0f, 6.0f);
            const float foot = BoxDistance(px, py, 32.0f, 56.0f, 14.0f, 4.0f);
            const float shape = std::min({bowl, handles, stem, foot});
            const float lit = std::clamp((40.0f - px) / 30.0f, 0.0f, 1.0f);
            const Rgb face = Mix(metal, light, lit * 0.8f);
            const Rgb colour = Mix(dark, face, Coverage(shape + 2.0f));
            picture.SetArgb(x, y, Argb(Coverage(shape), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteResultStarArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "popup";
    const Star lit{32.0f, 33.0f, 27.0f, true};
    const Star unlit{32.0f, 33.0f, 27.0f, false};
    bool written = Write(folder / "star_lit.png", Paint(64, 64, &lit, 1, 1.0f));
    written = Write(folder / "star_unlit.png", Paint(64, 64, &unlit, 1, 1.0f)) && written;
    for (int stars = 0; stars <= 3; ++stars) {
        written = Write(folder / ("result_stars" + std::to_string(stars) + ".png"), Result(stars, 1.0f)) && written;
    }
    written = Write(folder / "result_lost.png", Result(0, 0.55f)) && written;
    written = Write(folder / "result_glow.png", SoftDisc(256, 128, Rgb{1.0f, 0.85f, 0.40f}, 0.7f)) && written;
    written = Write(folder / "trophy_bronze.png", Trophy(Rgb{0.78f, 0.48f, 0.22f})) && written;
    written = Write(folder / "trophy_silver.png", Trophy(Rgb{0.74f, 0.76f, 0.80f})) && written;
    written = Write(folder / "trophy_gold.png", Trophy(Rgb{0.98f, 0.76f, 0.20f})) && written;
    return written;
}

}  // namespace artgen
