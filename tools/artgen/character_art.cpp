// The sample character cutscene's layered characters (character/), on a clear background,
// each layer a picture of its own so that the character files stack them:
// - baker_body.png, visitor_body.png: 64 x 128, a trunk with arms at its sides (the baker's
//   white shirt under a brown apron, the visitor's blue coat with buttons);
// - baker_head.png, visitor_head.png: 64 x 64, a round face with two eyes and hair (the
//   baker's under a white cap); the mouth is left off, it is a layer of its own;
// - mouth1.png .. mouth4.png: 32 x 16, the shared lip-sync frames, from a closed line (1) to
//   a wide open mouth (4);
// - baker_arm1.png, baker_arm2.png: 32 x 64, a waving forearm: lowered, then raised;
// - visitor_legs1.png, visitor_legs2.png: 64 x 64, two walking legs: apart, then together.
// Edges are smoothed by Coverage's one-pixel ramp; everything is computed, so the output repeats.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr Rgb kSkin{0.96f, 0.78f, 0.62f};
constexpr Rgb kInk{0.18f, 0.13f, 0.12f};
constexpr Rgb kLips{0.55f, 0.16f, 0.18f};
constexpr Rgb kTrousers{0.28f, 0.26f, 0.30f};

// Distance to the segment from (ax, ay) to (bx, by) thickened by `radius` (a capsule).
float CapsuleDistance(float px, float py, float ax, float ay, float bx, float by, float radius) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - radius;
}

struct Outfit {
    Rgb shirt;
    Rgb apron;  // painted over the shirt's front when `hasApron`
    bool hasApron;
};

img::Picture Body(const Outfit& outfit) {
    img::Picture picture(64, 128, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        // Arms hang at the sides, hands showing below the sleeves.
        for (float side : {-1.0f, 1.0f}) {
            const float cx = 32.0f + side * 25.0f;
            Blend(picture, x, y, kSkin, Coverage(DiscDistance(px, py, cx, 92.0f, 5.0f)));
            Blend(picture, x, y, outfit.shirt, Coverage(CapsuleDistance(px, py, cx - side * 2.0f, 14.0f, cx, 84.0f, 5.0f)));
        }
        Blend(picture, x, y, outfit.shirt, Coverage(BoxDistance(px, py, 32.0f, 52.0f, 18.0f, 44.0f) - 2.0f));
        if (outfit.hasApron) {
            Blend(picture, x, y, outfit.apron, Coverage(BoxDistance(px, py, 32.0f, 68.0f, 14.0f, 30.0f)));
            Blend(picture, x, y, outfit.apron, Coverage(BoxDistance(px, py, 32.0f, 30.0f, 8.0f, 10.0f)));
        } else {
            for (float by : {30.0f, 50.0f, 70.0f}) Blend(picture, x, y, kInk, Coverage(DiscDistance(px, py, 32.0f, by, 2.0f)));
        }
        // The trousers below the trunk.
        Blend(picture, x, y, kTrousers, Coverage(BoxDistance(px, py, 32.0f, 114.0f, 16.0f, 14.0f)));
    });
    return picture;
}

img::Picture Head(const Rgb& hair, bool cap) {
    img::Picture picture(64, 64, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float face = DiscDistance(px, py, 32.0f, 36.0f, 24.0f);
        Blend(picture, x, y, hair, Coverage(std::max(DiscDistance(px, py, 32.0f, 32.0f, 26.0f), py - 30.0f)));
        Blend(picture, x, y, kSkin, Coverage(std::max(face, 20.0f - py)));
        if (cap) Blend(picture, x, y, {0.97f, 0.97f, 0.95f}, Coverage(BoxDistance(px, py, 32.0f, 10.0f, 22.0f, 9.0f) - 2.0f));
        for (float side : {-1.0f, 1.0f}) {
            Blend(picture, x, y, kInk, Coverage(DiscDistance(px, py, 32.0f + side * 9.0f, 34.0f, 3.0f)));
        }
    });
    return picture;
}

// Frame `open` of four: 1 a closed line, 4 wide open with the dark inside showing.
img::Picture Mouth(int open) {
    img::Picture picture(32, 16, img::Format::A8R8G8B8);
    const float halfHeight = 1.2f + 1.6f * static_cast<float>(open - 1);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float nx = (px - 16.0f) / 11.0f;
        const float ny = (py - 8.0f) / halfHeight;
        const float lips = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(11.0f, halfHeight);
        Blend(picture, x, y, kLips, Coverage(lips));
        if (open > 1) Blend(picture, x, y, kInk, Coverage(lips + 1.5f));
    });
    return picture;
}

// The baker's waving forearm from the elbow (the picture's bottom middle) to the hand.
img::Picture Arm(float degrees) {
    img::Picture picture(32, 64, img::Format::A8R8G8B8);
    const float angle = degrees * 3.14159265f / 180.0f;
    const float hx = 16.0f + 28.0f * std::sin(angle);
    const float hy = 58.0f - 40.0f * std::cos(angle);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        Blend(picture, x, y, {0.97f, 0.97f, 0.95f}, Coverage(CapsuleDistance(px, py, 16.0f, 58.0f, hx, hy, 5.0f)));
        Blend(picture, x, y, kSkin, Coverage(DiscDistance(px, py, hx, hy, 6.0f)));
    });
    return picture;
}

// Two legs from the hips (top middle) to the shoes, `spread` pixels apart at the feet.
img::Picture Legs(float spread) {
    img::Picture picture(64, 64, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        for (float side : {-1.0f, 1.0f}) {
            const float foot = 32.0f + side * spread * 0.5f;
            Blend(picture, x, y, kTrousers, Coverage(CapsuleDistance(px, py, 32.0f + side * 8.0f, 4.0f, foot, 54.0f, 6.0f)));
            Blend(picture, x, y, kInk, Coverage(BoxDistance(px, py, foot + side * 3.0f, 58.0f, 8.0f, 4.0f)));
        }
    });
    return picture;
}

}  // namespace

bool WriteCharacterArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "character";
    bool written = Write(folder / "baker_body.png", Body({{0.97f, 0.97f, 0.95f}, {0.55f, 0.36f, 0.22f}, true}));
    written = Write(folder / "visitor_body.png", Body({{0.25f, 0.42f, 0.72f}, {0, 0, 0}, false})) && written;
    written = Write(folder / "baker_head.png", Head({0.45f, 0.30f, 0.18f}, true)) && written;
    written = Write(folder / "visitor_head.png", Head({0.15f, 0.12f, 0.10f}, false)) && written;
    for (int open = 1; open <= 4; ++open) {
        written = Write(folder / ("mouth" + std::to_string(open) + ".png"), Mouth(open)) && written;
    }
    written = Write(folder / "baker_arm1.png", Arm(20.0f)) && written;
    written = Write(folder / "baker_arm2.png", Arm(-10.0f)) && written;
    written = Write(folder / "visitor_legs1.png", Legs(28.0f)) && written;
    written = Write(folder / "visitor_legs2.png", Legs(6.0f)) && written;
    return written;
}

}  // namespace artgen
