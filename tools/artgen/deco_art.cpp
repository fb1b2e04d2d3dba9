// The demo's decorations:
// - the plant: a potted plant picture (ui_img/decos/deco_plant.png, 64 x 64, its pot's foot on
//   the bottom edge) and its shadow (deco_plant_shadow.png, 64 x 64, a soft dark ellipse
//   along its bottom rows: a shadow hangs from the top of its picture);
// - the lamp: a standing lamp figure (vanim/deco_lamp.va1, packed into vanim/mega.p2k with the
//   other figures) of a stand, a shade and an additive light "_light" that breathes slowly.
// Decorations stand with their feet at the origin; the Decos table draws them at its Scale.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// The plant: a terracotta pot (its lower 24 rows, narrowing to the foot) with three round
// leaf clusters over it, 48 pixels wide in the middle of a 64 x 64 picture.
img::Picture Plant() {
    const Rgb pot{0.72f, 0.36f, 0.20f};
    const Rgb leaf{0.20f, 0.58f, 0.24f};
    const Rgb darkLeaf{0.12f, 0.42f, 0.16f};
    img::Picture picture(64, 64, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 8; x < 56; ++x) {
            const float fx = static_cast<float>(x) - 8.0f + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            if (y >= 40 && y < 63) {
                const float half = 14.0f - (fy - 40.0f) * 0.2f;
                if (std::fabs(fx - 24.0f) < half) {
                    picture.SetArgb(x, y, Argb(1.0f, y < 44 ? Mix(pot, {0, 0, 0}, 0.2f) : pot));
                }
                continue;
            }
            const float clusters[3][3] = {{24, 20, 14}, {14, 30, 10}, {34, 30, 10}};
            for (const auto& c : clusters) {
                const float d = std::hypot(fx - c[0], fy - c[1]) / c[2];
                if (d < 1.0f) picture.SetArgb(x, y, Argb(1.0f, d > 0.8f ? darkLeaf : leaf));
            }
        }
    }
    return picture;
}

// The plant's shadow, as tall as the plant (a shadow hangs from the top of its picture): a
// soft black ellipse along the bottom rows, half opaque in the middle and wider than the pot.
img::Picture Shadow() {
    img::Picture picture(64, 64, img::Format::A8R8G8B8);
    for (uint32_t y = 48; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - 32.0f) / 30.0f;
            const float v = (static_cast<float>(y) + 0.5f - 58.0f) / 6.0f;
            const float d = 1.0f - (u * u + v * v);
            if (d > 0.0f) picture.SetArgb(x, y, Argb(0.5f * std::min(1.0f, d * 2.0f), {0, 0, 0}));
        }
    }
    return picture;
}

// A filled picture with a darker rim.
img::Picture Solid(uint32_t width, uint32_t height, const Rgb& colour) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const bool rim = x == 0 || y == 0 || x + 1 == width || y + 1 == height;
            picture.SetArgb(x, y, Argb(1.0f, rim ? Mix(colour, {0, 0, 0}, 0.4f) : colour));
        }
    }
    return picture;
}

// A warm additive light: brightest in the middle.
img::Picture Light() { return SoftDisc(32, 32, {1.0f, 0.85f, 0.45f}, 1.0f); }

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(v));
    return text;
}

// One quad object centred at (x, y) pixels from the feet, its size grown by grow(t) over the
// loop (t from 0 to 1).
void WriteQuadObject(std::ostringstream& out, const std::string& name, const std::string& picture, float sort,
                     int frames, float x, float y, float width, float height, float (*grow)(float)) {
    static const float kU[4] = {0, 1, 1, 0};
    static const float kV[4] = {0, 0, 1, 1};
    out << "  { Name = \"" << name << "\", IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 1, 3, 4 },\n    Frames = {\n";
    for (int f = 0; f < frames; ++f) {
        const float k = grow(static_cast<float>(f) / static_cast<float>(frames));
        const float w = width * k;
        const float h = height * k;
        out << "      { Tex = \"vanim/" << picture << ".png\", Sort = " << sort << ", Vertices = {";
        for (int c = 0; c < 4; ++c) {
            out << " { Pos = { " << Number(x - w * 0.5f + kU[c] * w) << ", " << Number(y - h * 0.5f + kV[c] * h)
                << " }, UV = { " << kU[c] << ", " << kV[c] << " } },";
        }
        out << " } },\n";
    }
    out << "    } },\n";
}

float Steady(float) { return 1.0f; }
float Breathe(float t) { return 1.0f + 0.15f * std::sin(t * 2.0f * kPi); }

// The lamp: a thin stand 96 pixels tall, a shade at its top and the light inside the shade.
bool WriteLamp(const std::filesystem::path& path) {
    constexpr int kFrames = 16;
    std::ostringstream out;
    out << "-- A demo decoration (written by tools/artgen): 3 objects, " << kFrames
        << " frames; positions in pixels from the lamp's feet, uv across each object's picture.\n"
           "VA1Objects = {\n";
    WriteQuadObject(out, "stand", "deco_lamp_stand", 0.0f, kFrames, 0.0f, -48.0f, 8.0f, 96.0f, Steady);
    WriteQuadObject(out, "shade", "deco_lamp_shade", 1.0f, kFrames, 0.0f, -104.0f, 44.0f, 36.0f, Steady);
    WriteQuadObject(out, "_light", "deco_lamp_light", 2.0f, kFrames, 0.0f, -96.0f, 40.0f, 40.0f, Breathe);
    out << "}\n";
    return WriteText(path, out.str());
}

}  // namespace

bool WriteDecoArt(const std::filesystem::path& data) {
    const std::filesystem::path decos = data / "ui_img" / "decos";
    bool written = Write(decos / "deco_plant.png", Plant());
    written = Write(decos / "deco_plant_shadow.png", Shadow()) && written;
    const std::filesystem::path vanim = data / "vanim";
    written = Write(vanim / "deco_lamp_stand.png", Solid(8, 64, {0.25f, 0.22f, 0.20f})) && written;
    written = Write(vanim / "deco_lamp_shade.png", Solid(32, 32, {0.95f, 0.80f, 0.45f})) && written;
    written = Write(vanim / "deco_lamp_light.png", Light()) && written;
    return WriteLamp(vanim / "deco_lamp.va1") && written;
}

}  // namespace artgen
