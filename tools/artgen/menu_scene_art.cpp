// The pictures of the main menu's background scene (ui/main_menu.lua), under
// ui/main_menu/scene/ (sides are powers of two; the scene stretches them to its elements):
// - sky.png, meadow.png: 256 x 256, opaque, the two rows of the scene's tile grid. The sky
//   lightens downwards into the meadow's top row; the meadow's rolling hills repeat every
//   256 pixels, so tiles side by side join without a seam.
// - cloud.png: 128 x 64, a white heap of puffs, greyer at its flat bottom, soft-edged.
// - sun.png: 128 x 128, a pale yellow disc in a glow that fades out to the picture's edge
//   (the scene draws it additively).
// - balloon.png: 64 x 128, a red-orange balloon with darker gores and a basket on ropes.
// - stream.png: 512 x 32, blue water with light wave crests that repeat every 64 pixels
//   across, so the picture scrolls sideways without a seam; its top and bottom rows fade.
// - pole.png: 16 x 256, the banner's wooden pole with a gold knob on top.
//
// Edges are smoothed from 4 x 4 samples per pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kTwoPi = 6.2831853f;

// A shape test in picture pixels (x right, y down; pixel (i, j) spans i .. i + 1).
using Inside = std::function<bool(float x, float y)>;

// The share of the pixel's 16 samples inside the shape, 0 to 1.
float Coverage(const Inside& inside, uint32_t x, uint32_t y) {
    int32_t count = 0;
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            if (inside(static_cast<float>(x) + 0.125f + 0.25f * static_cast<float>(i),
                       static_cast<float>(y) + 0.125f + 0.25f * static_cast<float>(j)))
                ++count;
        }
    }
    return static_cast<float>(count) / 16.0f;
}

float Centre(uint32_t v) { return static_cast<float>(v) + 0.5f; }

bool InDisc(float x, float y, float cx, float cy, float radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

constexpr Rgb kSkyTop{0.22f, 0.42f, 0.75f};
constexpr Rgb kSkyLow{0.60f, 0.78f, 0.94f};  // the sky's bottom row is the meadow's top row
constexpr Rgb kHorizon{0.80f, 0.89f, 0.96f};

img::Picture Sky() {
    img::Picture picture(256, 256, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 256; ++y) {
        const uint32_t argb = Argb(1.0f, Mix(kSkyTop, kSkyLow, static_cast<float>(y) / 255.0f));
        for (uint32_t x = 0; x < 256; ++x) picture.SetArgb(x, y, argb);
    }
    return picture;
}

// Hill lines in pixels from the top, periodic over the picture's 256 columns.
float FarHill(float x) {
    return 72.0f + 14.0f * std::sin(kTwoPi * x / 256.0f) + 6.0f * std::sin(kTwoPi * 3.0f * x / 256.0f + 0.7f);
}
float NearHill(float x) { return 124.0f + 12.0f * std::sin(kTwoPi * 2.0f * x / 256.0f + 1.3f); }

img::Picture Meadow() {
    constexpr Rgb kFar{0.46f, 0.66f, 0.50f};
    constexpr Rgb kNear{0.36f, 0.62f, 0.28f};
    constexpr Rgb kGround{0.18f, 0.40f, 0.14f};
    img::Picture picture(256, 256, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 256; ++y) {
        const Rgb sky = Mix(kSkyLow, kHorizon, std::min(1.0f, static_cast<float>(y) / 90.0f));
        const Rgb front = Mix(kNear, kGround, static_cast<float>(y) / 255.0f);
        for (uint32_t x = 0; x < 256; ++x) {
            const float behind = Coverage([](float px, float py) { return py >= FarHill(px); }, x, y);
            const float ahead = Coverage([](float px, float py) { return py >= NearHill(px); }, x, y);
            picture.SetArgb(x, y, Argb(1.0f, Mix(Mix(sky, kFar, behind), front, ahead)));
        }
    }
    return picture;
}

img::Picture Cloud() {
    const Inside puffs = [](float x, float y) {
        return InDisc(x, y, 40.0f, 38.0f, 20.0f) || InDisc(x, y, 64.0f, 28.0f, 24.0f) ||
               InDisc(x, y, 90.0f, 36.0f, 19.0f) ||
               (x >= 26.0f && x <= 104.0f && y >= 34.0f && y <= 54.0f &&
                (InDisc(x, y, 36.0f, 44.0f, 10.0f) || x >= 36.0f) && (InDisc(x, y, 94.0f, 44.0f, 10.0f) || x <= 94.0f));
    };
    constexpr Rgb kTop{1.0f, 1.0f, 1.0f};
    constexpr Rgb kBottom{0.84f, 0.88f, 0.95f};
    img::Picture picture(128, 64, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 64; ++y) {
        const Rgb colour = Mix(kTop, kBottom, std::clamp((Centre(y) - 20.0f) / 34.0f, 0.0f, 1.0f));
        for (uint32_t x = 0; x < 128; ++x) picture.SetArgb(x, y, Argb(Coverage(puffs, x, y), colour));
    }
    return picture;
}

img::Picture Sun() {
    constexpr Rgb kCore{1.0f, 0.93f, 0.55f};
    constexpr Rgb kGlow{1.0f, 0.80f, 0.35f};
    img::Picture picture(128, 128, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 128; ++x) {
            const float dx = Centre(x) - 64.0f;
            const float dy = Centre(y) - 64.0f;
            const float r = std::sqrt(dx * dx + dy * dy) / 64.0f;
            const float core = Coverage([](float px, float py) { return InDisc(px, py, 64.0f, 64.0f, 28.0f); }, x, y);
            const float fade = std::clamp(1.0f - (r - 0.44f) / 0.56f, 0.0f, 1.0f);
            const float glow = 0.8f * fade * fade;
            picture.SetArgb(x, y, Argb(std::max(core, glow), Mix(kGlow, kCore, core)));
        }
    }
    return picture;
}

// The distance from the point to the segment (a, b).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

img::Picture Balloon() {
    constexpr Rgb kFabric{0.93f, 0.36f, 0.16f};
    constexpr Rgb kGore{0.76f, 0.23f, 0.10f};
    constexpr Rgb kBasket{0.50f, 0.32f, 0.16f};
    constexpr Rgb kRope{0.30f, 0.22f, 0.14f};
    const Inside envelope = [](float x, float y) {
        const float dx = (x - 32.0f) / 28.0f, dy = (y - 44.0f) / 40.0f;
        // Narrowing towards the mouth below the middle.
        const float squeeze = dy > 0.0f ? 1.0f - 0.45f * dy : 1.0f;
        return dy <= 1.0f && dx * dx / (squeeze * squeeze) + dy * dy <= 1.0f;
    };
    const Inside basket = [](float x, float y) { return x >= 25.0f && x <= 39.0f && y >= 104.0f && y <= 120.0f; };
    const Inside ropes = [](float x, float y) {
        return SegmentDistance(x, y, 20.0f, 78.0f, 26.0f, 104.0f) < 0.8f ||
               SegmentDistance(x, y, 44.0f, 78.0f, 38.0f, 104.0f) < 0.8f;
    };
    img::Picture picture(64, 128, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float across = std::fabs(Centre(x) - 32.0f) / 28.0f;
            const Rgb fabric = (across > 0.30f && across < 0.48f) || across > 0.82f ? kGore : kFabric;
            const float shade = 0.18f * std::clamp((Centre(y) - 20.0f) / 70.0f, 0.0f, 1.0f);
            const float e = Coverage(envelope, x, y);
            const float b = Coverage(basket, x, y);
            const float r = Coverage(ropes, x, y);
            Rgb colour = Mix(fabric, Rgb{0.0f, 0.0f, 0.0f}, shade);
            if (b > 0.0f) colour = kBasket;
            if (r > 0.0f && e == 0.0f) colour = kRope;
            picture.SetArgb(x, y, Argb(std::max({e, b, r}), colour));
        }
    }
    return picture;
}

img::Picture Stream() {
    constexpr Rgb kWater{0.22f, 0.50f, 0.78f};
    constexpr Rgb kCrest{0.72f, 0.87f, 0.97f};
    img::Picture picture(512, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        const float edge = std::min(Centre(y), 32.0f - Centre(y)) / 4.0f;
        for (uint32_t x = 0; x < 512; ++x) {
            const float wave = std::sin(kTwoPi * (Centre(x) / 64.0f + Centre(y) / 16.0f));
            const float crest = std::clamp((wave - 0.7f) / 0.3f, 0.0f, 1.0f);
            picture.SetArgb(x, y, Argb(std::min(1.0f, edge), Mix(kWater, kCrest, crest)));
        }
    }
    return picture;
}

img::Picture Pole() {
    constexpr Rgb kWood{0.45f, 0.30f, 0.16f};
    constexpr Rgb kWoodLight{0.60f, 0.42f, 0.24f};
    constexpr Rgb kKnob{0.93f, 0.74f, 0.22f};
    const Inside knob = [](float x, float y) { return InDisc(x, y, 8.0f, 8.0f, 7.0f); };
    img::Picture picture(16, 256, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const float k = Coverage(knob, x, y);
            const bool wood = x >= 5 && x < 11 && y >= 12;
            if (k > 0.0f) {
                picture.SetArgb(x, y, Argb(wood ? 1.0f : k, kKnob));
            } else if (wood) {
                picture.SetArgb(x, y, Argb(1.0f, x == 6 ? kWoodLight : kWood));
            }
        }
    }
    return picture;
}

}  // namespace

bool WriteMenuSceneArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui" / "main_menu" / "scene";
    bool written = Write(folder / "sky.png", Sky());
    written = Write(folder / "meadow.png", Meadow()) && written;
    written = Write(folder / "cloud.png", Cloud()) && written;
    written = Write(folder / "sun.png", Sun()) && written;
    written = Write(folder / "balloon.png", Balloon()) && written;
    written = Write(folder / "stream.png", Stream()) && written;
    written = Write(folder / "pole.png", Pole()) && written;
    return written;
}

}  // namespace artgen
