// The demo's props that run a logic: the pictures of their parts and the sources of their
// state animations, in vanim/ (packed into vanim/mega.p2k with the other figures), and the
// kiln's progress bar pictures, in ui_img/logic_props/ with the sprite set naming them:
// - the tea shelf (teashelf_stocked): a low rack with rows of green tea packets; the number
//   of packets left is drawn over it by its logic;
// - the refiller crate (teacrate_idle): a wooden crate with packets sticking out;
// - the kiln: kiln_cold (a brick dome, its door dark), kiln_warm (the door glowing),
//   kiln_firing (the door flickering, the additive "_fire" object over it) and kiln_done (a
//   fired pot on top);
// - the progress bar: psc_progress_empty (a dark trough) and psc_progress_full (orange).
// Props stand with their feet at the origin, about 100 pixels across. Every picture's sides
// are powers of two.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;
// How the animation sources name this kind of prop.
constexpr const char* kHeading = "A demo prop with a logic";

// ---- Pictures ------------------------------------------------------------------------------

// A picture filled where inside(u, v) > 0 (u, v from -1 to 1), with a darker rim; the last
// row and column stay clear (figures sample their pictures with wrapping).
img::Picture Paint(uint32_t width, uint32_t height, const Rgb& colour, float (*inside)(float, float)) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y + 1 < height; ++y) {
        for (uint32_t x = 0; x + 1 < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width - 1) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height - 1) * 2.0f - 1.0f;
            const float d = inside(u, v);
            if (d <= 0.0f) continue;
            picture.SetArgb(x, y, Argb(1.0f, d < 0.12f ? Mix(colour, {0, 0, 0}, 0.45f) : colour));
        }
    }
    return picture;
}

float Full(float u, float v) { return std::min(1.0f - std::fabs(u), 1.0f - std::fabs(v)) * 2.0f; }
// A dome: a half disc standing on a block.
float Dome(float u, float v) { return v > 0.0f ? Full(u, v) : 1.0f - std::sqrt(u * u + v * v); }

// Bricks: rows of a brick colour with mortar lines.
img::Picture Bricks(uint32_t width, uint32_t height) {
    img::Picture picture = Paint(width, height, {0.66f, 0.30f, 0.20f}, Dome);
    for (uint32_t y = 0; y + 1 < height; ++y) {
        for (uint32_t x = 0; x + 1 < width; ++x) {
            if ((picture.GetArgb(x, y) >> 24) == 0) continue;
            const bool mortar = y % 8 == 7 || (x + (y / 8 % 2) * 6) % 12 == 11;
            if (mortar) picture.SetArgb(x, y, Argb(1.0f, {0.55f, 0.50f, 0.45f}));
        }
    }
    return picture;
}

// A soft additive glow, brightest in the middle.
img::Picture Glow(uint32_t width, uint32_t height, const Rgb& colour) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y + 1 < height; ++y) {
        for (uint32_t x = 0; x + 1 < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width - 1) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height - 1) * 2.0f - 1.0f;
            const float d = 1.0f - (u * u + v * v);
            if (d > 0.0f) picture.SetArgb(x, y, Argb(d, colour));
        }
    }
    return picture;
}

// A bar picture, 64 x 16 (sides of powers of two, as every picture the renderer loads): a
// one-pixel dark frame around the fill colour.
img::Picture Bar(const Rgb& fill) {
    img::Picture picture(64, 16, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const bool frame = x == 0 || y == 0 || x == 63 || y == 15;
            picture.SetArgb(x, y, Argb(1.0f, frame ? Rgb{0.1f, 0.08f, 0.06f} : fill));
        }
    }
    return picture;
}

bool WritePictures(const std::filesystem::path& data) {
    const std::filesystem::path vanim = data / "vanim";
    const Rgb wood{0.62f, 0.40f, 0.22f};
    bool written = Write(vanim / "prop_tea_packet.png", Paint(16, 32, {0.20f, 0.55f, 0.25f}, Full));
    written = Write(vanim / "prop_rack.png", Paint(64, 16, Mix(wood, {0, 0, 0}, 0.2f), Full)) && written;
    written = Write(vanim / "prop_crate.png", Paint(64, 64, wood, Full)) && written;
    written = Write(vanim / "prop_kiln.png", Bricks(64, 64)) && written;
    written = Write(vanim / "prop_kiln_door.png", Paint(32, 32, {0.10f, 0.08f, 0.08f}, Dome)) && written;
    written = Write(vanim / "prop_kiln_hot.png", Paint(32, 32, {0.95f, 0.55f, 0.15f}, Dome)) && written;
    written = Write(vanim / "prop_fire.png", Glow(32, 32, {1.0f, 0.6f, 0.1f})) && written;
    written = Write(vanim / "prop_pot.png", Paint(32, 32, {0.80f, 0.45f, 0.30f}, Dome)) && written;

    const std::filesystem::path bars = data / "ui_img" / "logic_props";
    written = Write(bars / "psc_progress_empty.png", Bar({0.25f, 0.22f, 0.20f})) && written;
    written = Write(bars / "psc_progress_full.png", Bar({1.0f, 0.55f, 0.10f})) && written;
    return WriteText(bars / "sprites.lua",
                     "-- The progress bar of the props that change state step by step (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"psc_progress_empty\", ImageFile = \"ui_img/logic_props/psc_progress_empty.png\","
                     " SpriteC = 1 },\n"
                     "\t{ Name = \"psc_progress_full\", ImageFile = \"ui_img/logic_props/psc_progress_full.png\","
                     " SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

// ---- Animations ----------------------------------------------------------------------------

// The tea shelf: a rack with two rows of packets.
std::vector<PropObject> TeaShelf(int frames) {
    std::vector<PropObject> parts{
        {"rack_low", "prop_rack", 0.0f, Still({0, -8, 96, 16}, frames)},
        {"rack_high", "prop_rack", 0.0f, Still({0, -44, 96, 16}, frames)},
    };
    for (int i = 0; i < 4; ++i) {
        const float x = -33.0f + 22.0f * static_cast<float>(i);
        parts.push_back({"packet_low" + std::to_string(i), "prop_tea_packet", 1.0f, Still({x, -28, 16, 24}, frames)});
        parts.push_back({"packet_high" + std::to_string(i), "prop_tea_packet", 1.0f, Still({x, -64, 16, 24}, frames)});
    }
    return parts;
}

// The crate, three packets sticking out of it.
std::vector<PropObject> TeaCrate(int frames) {
    std::vector<PropObject> parts{{"crate", "prop_crate", 1.0f, Still({0, -24, 80, 48}, frames)}};
    for (int i = 0; i < 3; ++i) {
        const float x = -20.0f + 20.0f * static_cast<float>(i);
        parts.push_back({"packet" + std::to_string(i), "prop_tea_packet", 0.0f, Still({x, -52, 16, 24}, frames)});
    }
    return parts;
}

enum class KilnLook { Cold, Warm, Firing, Done };

// The kiln: the brick dome with its door; warm the door glows, firing it flickers under the
// fire, done a pot stands on top.
std::vector<PropObject> Kiln(int frames, KilnLook look) {
    const char* door = look == KilnLook::Cold || look == KilnLook::Done ? "prop_kiln_door" : "prop_kiln_hot";
    std::vector<PropObject> parts{
        {"dome", "prop_kiln", 0.0f, Still({0, -44, 88, 88}, frames)},
        {"door", door, 1.0f, Still({0, -20, 32, 32}, frames)},
    };
    if (look == KilnLook::Firing) {
        PropObject fire{"_fire", "prop_fire", 2.0f, {}};
        for (int f = 0; f < frames; ++f) {
            const float flicker = 1.0f + 0.15f * std::sin(static_cast<float>(f) / static_cast<float>(frames) * 4 * kPi);
            fire.frames.push_back({0, -26, 44 * flicker, 44 * flicker});
        }
        parts.push_back(fire);
    }
    if (look == KilnLook::Done) parts.push_back({"pot", "prop_pot", 2.0f, Still({0, -96, 28, 28}, frames)});
    return parts;
}

}  // namespace

bool WriteLogicPropArt(const std::filesystem::path& data) {
    bool written = WritePictures(data);
    const std::filesystem::path vanim = data / "vanim";
    written = WritePropSource(vanim / "teashelf_stocked.va1", kHeading, TeaShelf(8)) && written;
    written = WritePropSource(vanim / "teacrate_idle.va1", kHeading, TeaCrate(8)) && written;
    written = WritePropSource(vanim / "kiln_cold.va1", kHeading, Kiln(8, KilnLook::Cold)) && written;
    written = WritePropSource(vanim / "kiln_warm.va1", kHeading, Kiln(8, KilnLook::Warm)) && written;
    written = WritePropSource(vanim / "kiln_firing.va1", kHeading, Kiln(16, KilnLook::Firing)) && written;
    return WritePropSource(vanim / "kiln_done.va1", kHeading, Kiln(8, KilnLook::Done)) && written;
}

}  // namespace artgen
