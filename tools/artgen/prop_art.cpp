// The demo's props: the pictures of their parts and the sources of their state animations, in
// vanim/ (packed into vanim/mega.p2k with the figures by tools/vanimpack), and the pictures of
// the items shown on them, in ui_img/props/ with the sprite set naming them:
// - the tea counter: counter_idle, counter_brewing (the teapot rocks, steam rises; the steam
//   is the additive object "_steam") and counter_ready;
// - the shelf: shelf_empty and shelf_stocked (three jars on its boards);
// - the cashier: cashier_idle and cashier_busy (the drawer slides out, the lamp "_lamp"
//   blinks).
// Every animation carries the object "itemplacementx1", the spot where a placed item is drawn
// (its own picture is a plate; the prop swaps in the item's picture and hides it without one). Props stand with their
// feet at the origin, about 100 pixels across; a prop's kind draws them at its Scale.

#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;
// How the animation sources name this kind of prop.
constexpr const char* kHeading = "A demo prop";

// ---- Pictures ------------------------------------------------------------------------------

// A picture filled where inside(u, v) > 0 (u, v from -1 to 1 across it), a darker rim near
// the edge, and an optional second colour on every other band of `bands` across v.
img::Picture Paint(uint32_t width, uint32_t height, const Rgb& colour, float (*inside)(float, float), int bands = 0,
                   const Rgb& band = {0, 0, 0}) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const float d = inside(u, v);
            if (d <= 0.0f) continue;
            Rgb ink = colour;
            if (bands > 0 && static_cast<int>((v + 1.0f) * 0.5f * static_cast<float>(bands)) % 2 == 1) ink = band;
            if (d < 0.12f) ink = Mix(ink, {0, 0, 0}, 0.45f);
            picture.SetArgb(x, y, Argb(1.0f, ink));
        }
    }
    return picture;
}

float Full(float u, float v) { return std::min(1.0f - std::fabs(u), 1.0f - std::fabs(v)) * 2.0f; }
float Disc(float u, float v) { return 1.0f - std::sqrt(u * u + v * v); }

// A soft additive puff: brightest in the middle, fading out to the edges.
img::Picture Glow(uint32_t width, uint32_t height, const Rgb& colour) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const float d = 1.0f - (u * u + v * v);
            if (d > 0.0f) picture.SetArgb(x, y, Argb(d, colour));
        }
    }
    return picture;
}

// A cup seen from the side: a white body with the drink showing at its rim.
img::Picture Cup(const Rgb& drink) {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 6; y < 28; ++y) {
        for (uint32_t x = 6; x < 26; ++x) {
            const Rgb ink = y < 10 ? drink : (x == 6 || x == 25 || y == 27 ? Rgb{0.6f, 0.6f, 0.6f} : Rgb{1, 1, 1});
            picture.SetArgb(x, y, Argb(1.0f, ink));
        }
    }
    return picture;
}

bool WritePictures(const std::filesystem::path& data) {
    const std::filesystem::path vanim = data / "vanim";
    const Rgb wood{0.62f, 0.40f, 0.22f};
    const Rgb darkWood{0.45f, 0.28f, 0.15f};
    bool written = Write(vanim / "prop_wood.png", Paint(64, 32, wood, Full, 4, Mix(wood, {1, 1, 1}, 0.12f)));
    written = Write(vanim / "prop_dark_wood.png", Paint(16, 64, darkWood, Full)) && written;
    written = Write(vanim / "prop_board.png", Paint(64, 8, Mix(wood, {1, 1, 1}, 0.2f), Full)) && written;
    written = Write(vanim / "prop_back.png", Paint(32, 64, Mix(darkWood, {0, 0, 0}, 0.3f), Full)) && written;
    written = Write(vanim / "prop_teapot.png", Paint(32, 32, {0.15f, 0.60f, 0.62f}, Disc)) && written;
    written = Write(vanim / "prop_steam.png", Glow(16, 32, {0.9f, 0.9f, 0.95f})) && written;
    written = Write(vanim / "prop_plate.png", Paint(32, 16, {0.92f, 0.92f, 0.88f}, Disc)) && written;
    written =
        Write(vanim / "prop_jar.png", Paint(16, 24, {0.85f, 0.55f, 0.15f}, Full, 3, {0.95f, 0.9f, 0.8f})) && written;
    written =
        Write(vanim / "prop_till.png", Paint(32, 32, {0.55f, 0.58f, 0.62f}, Full, 5, {0.35f, 0.38f, 0.42f})) && written;
    written = Write(vanim / "prop_drawer.png", Paint(32, 8, {0.30f, 0.32f, 0.36f}, Full)) && written;
    written = Write(vanim / "prop_lamp.png", Glow(16, 16, {1.0f, 0.85f, 0.2f})) && written;

    const std::filesystem::path props = data / "ui_img" / "props";
    written = Write(props / "item_tea.png", Cup({0.55f, 0.30f, 0.10f})) && written;
    written = Write(props / "item_cake.png", Paint(32, 32, {0.95f, 0.60f, 0.70f}, Disc)) && written;
    written = Write(props / "item_cake_done.png", Paint(32, 32, {0.90f, 0.35f, 0.50f}, Disc)) && written;
    written = Write(props / "item_sponge.png", Paint(32, 32, {0.95f, 0.82f, 0.40f}, Full)) && written;
    written = Write(props / "item_cream.png", Paint(32, 32, {0.98f, 0.97f, 0.92f}, Disc)) && written;
    written = Write(props / "item_receipt.png", Paint(24, 32, {1, 1, 1}, Full, 8, {0.8f, 0.8f, 0.8f})) && written;
    return WriteText(props / "sprites.lua",
                     "-- The items' pictures, shown on the props' item spots (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"item_tea\", ImageFile = \"ui_img/props/item_tea.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"item_cake\", ImageFile = \"ui_img/props/item_cake.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"item_cake_done\", ImageFile = \"ui_img/props/item_cake_done.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"item_sponge\", ImageFile = \"ui_img/props/item_sponge.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"item_cream\", ImageFile = \"ui_img/props/item_cream.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"item_receipt\", ImageFile = \"ui_img/props/item_receipt.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

// ---- Animations ----------------------------------------------------------------------------

const char* const kPlacement = "itemplacementx1";

// The tea counter: a wooden front under a worktop, the teapot at one end, the item spot at
// the other. While brewing the teapot rocks and steam rises from it.
std::vector<PropObject> Counter(int frames, bool brewing) {
    std::vector<PropObject> objects{
        {"front", "prop_wood", 0.0f, Still({0, -28, 100, 56}, frames)},
        {"worktop", "prop_board", 1.0f, Still({0, -60, 108, 10}, frames)},
        {"teapot", "prop_teapot", 2.0f, {}},
        {kPlacement, "prop_plate", 3.0f, Still({24, -76, 26, 26}, frames)},
    };
    PropObject steam{"_steam", "prop_steam", 4.0f, {}};
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        const float rock = brewing ? std::sin(t * 4.0f * kPi) * 2.0f : 0.0f;
        objects[2].frames.push_back({-22 + rock, -80, 30, 30});
        steam.frames.push_back({-22 + rock * 0.5f, -104 - t * 16.0f, 14, 28});
    }
    if (brewing) objects.push_back(steam);
    return objects;
}

// The shelf: two uprights and three boards before a dark back; stocked, jars stand on the
// boards. The item spot is on the top board.
std::vector<PropObject> Shelf(int frames, bool stocked) {
    std::vector<PropObject> objects{
        {"back", "prop_back", -1.0f, Still({0, -60, 76, 116}, frames)},
        {"upright_left", "prop_dark_wood", 0.0f, Still({-38, -60, 8, 120}, frames)},
        {"upright_right", "prop_dark_wood", 0.0f, Still({38, -60, 8, 120}, frames)},
        {"board_low", "prop_board", 1.0f, Still({0, -8, 84, 8}, frames)},
        {"board_middle", "prop_board", 1.0f, Still({0, -48, 84, 8}, frames)},
        {"board_top", "prop_board", 1.0f, Still({0, -88, 84, 8}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({0, -104, 26, 26}, frames)},
    };
    if (stocked) {
        objects.push_back({"jar_left", "prop_jar", 2.0f, Still({-20, -64, 14, 24}, frames)});
        objects.push_back({"jar_right", "prop_jar", 2.0f, Still({4, -64, 14, 24}, frames)});
        objects.push_back({"jar_low", "prop_jar", 2.0f, Still({16, -24, 14, 24}, frames)});
    }
    return objects;
}

// The cashier: a desk with the till on it and the item spot beside it. Busy, the drawer slides
// out and back and the lamp on the till blinks.
std::vector<PropObject> Cashier(int frames, bool busy) {
    std::vector<PropObject> objects{
        {"desk", "prop_wood", 0.0f, Still({0, -24, 90, 48}, frames)},
        {"till", "prop_till", 1.0f, Still({8, -64, 40, 32}, frames)},
        {"drawer", "prop_drawer", 2.0f, {}},
        {kPlacement, "prop_plate", 3.0f, Still({-26, -58, 24, 24}, frames)},
    };
    PropObject lamp{"_lamp", "prop_lamp", 4.0f, {}};
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        const float slide = busy ? std::sin(t * kPi) * 6.0f : 0.0f;
        objects[2].frames.push_back({8, -46 + slide, 36, 8});
        PropBox light{22, -86, 12, 12};
        light.visible = (f / 4) % 2 == 0;
        lamp.frames.push_back(light);
    }
    if (busy) objects.push_back(lamp);
    return objects;
}

}  // namespace

bool WritePropArt(const std::filesystem::path& data) {
    bool written = WritePictures(data);
    const std::filesystem::path vanim = data / "vanim";
    written = WritePropSource(vanim / "counter_idle.va1", kHeading, Counter(12, false)) && written;
    written = WritePropSource(vanim / "counter_brewing.va1", kHeading, Counter(24, true)) && written;
    written = WritePropSource(vanim / "counter_ready.va1", kHeading, Counter(12, false)) && written;
    written = WritePropSource(vanim / "shelf_empty.va1", kHeading, Shelf(8, false)) && written;
    written = WritePropSource(vanim / "shelf_stocked.va1", kHeading, Shelf(8, true)) && written;
    written = WritePropSource(vanim / "cashier_idle.va1", kHeading, Cashier(10, false)) && written;
    return WritePropSource(vanim / "cashier_busy.va1", kHeading, Cashier(16, true)) && written;
}

}  // namespace artgen
