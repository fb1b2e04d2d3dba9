// The demo's props: the pictures of their parts and the sources of their state animations, in
// vanim/ (packed into vanim/mega.p2k with the figures by tools/vanimpack), and the pictures of
// the items shown on them, in ui_img/props/ with the sprite set naming them:
// - the tea counter: counter_idle, counter_brewing (the teapot rocks, steam rises; the steam
//   is the additive object "_steam") and counter_ready;
// - the shelf: shelf_empty and shelf_stocked (three jars on its boards);
// - the cashier: cashier_idle and cashier_busy (the drawer slides out, the lamp "_lamp"
//   blinks);
// - the brass counter that the shop's counter upgrade puts in the tea counter's place:
//   counter_deluxe_idle, counter_deluxe_brewing and counter_deluxe_ready (the tea counter's
//   shape in brass under a marble top, with a copper teapot);
// - the menu's cake stand and scone basket (cakestand_stocked, sconebasket_stocked), the two
//   products that share the shop's menu spot, and the gift box that marks the spot while the
//   choice is open (giftbox_idle: the box bobs a little, its bow sparkles).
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
    // The shelf stretches its jars into 14 x 24 boxes: a jar is painted taller, to a power of two.
    written =
        Write(vanim / "prop_jar.png", Paint(16, 32, {0.85f, 0.55f, 0.15f}, Full, 3, {0.95f, 0.9f, 0.8f})) && written;
    written =
        Write(vanim / "prop_till.png", Paint(32, 32, {0.55f, 0.58f, 0.62f}, Full, 5, {0.35f, 0.38f, 0.42f})) && written;
    written = Write(vanim / "prop_drawer.png", Paint(32, 8, {0.30f, 0.32f, 0.36f}, Full)) && written;
    written = Write(vanim / "prop_lamp.png", Glow(16, 16, {1.0f, 0.85f, 0.2f})) && written;
    // ---- the shop before the day ----
    const Rgb brass{0.85f, 0.66f, 0.25f};
    written = Write(vanim / "prop_brass.png", Paint(64, 32, brass, Full, 4, Mix(brass, {1, 1, 1}, 0.25f))) && written;
    written = Write(vanim / "prop_marble.png", Paint(64, 8, {0.93f, 0.92f, 0.90f}, Full)) && written;
    written = Write(vanim / "prop_copper_pot.png", Paint(32, 32, {0.80f, 0.42f, 0.20f}, Disc)) && written;
    written = Write(vanim / "prop_gift.png", Paint(32, 32, {0.80f, 0.20f, 0.30f}, Full, 0)) && written;
    written = Write(vanim / "prop_ribbon.png", Paint(8, 32, {0.98f, 0.85f, 0.30f}, Full)) && written;
    written = Write(vanim / "prop_bow.png", Paint(32, 16, {0.98f, 0.85f, 0.30f}, Disc)) && written;
    written = Write(vanim / "prop_sparkle.png", Glow(16, 16, {1.0f, 0.95f, 0.7f})) && written;
    written = Write(vanim / "prop_cake_tier.png", Paint(64, 16, {0.95f, 0.60f, 0.70f}, Full, 2, {0.98f, 0.95f, 0.92f})) &&
              written;
    written = Write(vanim / "prop_basket.png", Paint(64, 32, {0.70f, 0.50f, 0.25f}, Full, 6, {0.55f, 0.36f, 0.16f})) &&
              written;
    written = Write(vanim / "prop_scone.png", Paint(16, 16, {0.90f, 0.72f, 0.42f}, Disc)) && written;

    const std::filesystem::path props = data / "ui_img" / "props";
    written = Write(props / "item_tea.png", Cup({0.55f, 0.30f, 0.10f})) && written;
    written = Write(props / "item_cake.png", Paint(32, 32, {0.95f, 0.60f, 0.70f}, Disc)) && written;
    written = Write(props / "item_cake_done.png", Paint(32, 32, {0.90f, 0.35f, 0.50f}, Disc)) && written;
    written = Write(props / "item_sponge.png", Paint(32, 32, {0.95f, 0.82f, 0.40f}, Full)) && written;
    written = Write(props / "item_cream.png", Paint(32, 32, {0.98f, 0.97f, 0.92f}, Disc)) && written;
    // The item spots and slots stretch an item's picture into their boxes: the receipt, as
    // tall as the others, is painted square like them.
    written = Write(props / "item_receipt.png", Paint(32, 32, {1, 1, 1}, Full, 8, {0.8f, 0.8f, 0.8f})) && written;
    written = Write(props / "item_scone.png", Paint(32, 32, {0.90f, 0.72f, 0.42f}, Disc)) && written;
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
                     "\t{ Name = \"item_scone\", ImageFile = \"ui_img/props/item_scone.png\", SpriteC = 1 },\n"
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

// ---- the shop before the day ----

// The brass counter: the tea counter's shape in brass under a marble top, a copper teapot at
// one end and the item spot at the other. Brewing, the pot rocks faster and the steam rises
// higher than at the plain counter.
std::vector<PropObject> DeluxeCounter(int frames, bool brewing) {
    std::vector<PropObject> objects{
        {"front", "prop_brass", 0.0f, Still({0, -28, 104, 56}, frames)},
        {"worktop", "prop_marble", 1.0f, Still({0, -60, 112, 10}, frames)},
        {"teapot", "prop_copper_pot", 2.0f, {}},
        {kPlacement, "prop_plate", 3.0f, Still({26, -76, 26, 26}, frames)},
    };
    PropObject steam{"_steam", "prop_steam", 4.0f, {}};
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        const float rock = brewing ? std::sin(t * 6.0f * kPi) * 2.0f : 0.0f;
        objects[2].frames.push_back({-24 + rock, -80, 32, 32});
        steam.frames.push_back({-24 + rock * 0.5f, -106 - t * 22.0f, 16, 30});
    }
    if (brewing) objects.push_back(steam);
    return objects;
}

// The gift box on the menu's spot: a red box with a golden ribbon and bow, bobbing gently;
// a sparkle blinks on the bow.
std::vector<PropObject> GiftBox(int frames) {
    std::vector<PropObject> objects{
        {"box", "prop_gift", 0.0f, {}},
        {"ribbon", "prop_ribbon", 1.0f, {}},
        {"bow", "prop_bow", 2.0f, {}},
    };
    PropObject sparkle{"_sparkle", "prop_sparkle", 3.0f, {}};
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        const float bob = std::sin(t * 2.0f * kPi) * 2.0f;
        objects[0].frames.push_back({0, -24 + bob, 48, 48});
        objects[1].frames.push_back({0, -24 + bob, 10, 48});
        objects[2].frames.push_back({0, -52 + bob, 34, 16});
        PropBox light{12, -58 + bob, 14, 14};
        light.visible = (f / 3) % 2 == 0;
        sparkle.frames.push_back(light);
    }
    objects.push_back(sparkle);
    return objects;
}

// The cake stand: a small table holding two tiers of cake; the item spot is on its top.
std::vector<PropObject> CakeStand(int frames) {
    return {
        {"table", "prop_wood", 0.0f, Still({0, -20, 80, 40}, frames)},
        {"tier_low", "prop_cake_tier", 1.0f, Still({0, -48, 64, 16}, frames)},
        {"tier_high", "prop_cake_tier", 2.0f, Still({0, -62, 44, 14}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({0, -80, 26, 26}, frames)},
    };
}

// The scone basket: a small table with a wicker basket of scones; the item spot beside it.
std::vector<PropObject> SconeBasket(int frames) {
    return {
        {"table", "prop_wood", 0.0f, Still({0, -20, 80, 40}, frames)},
        {"basket", "prop_basket", 1.0f, Still({-8, -50, 52, 24}, frames)},
        {"scone_left", "prop_scone", 2.0f, Still({-18, -62, 16, 14}, frames)},
        {"scone_right", "prop_scone", 2.0f, Still({0, -64, 16, 14}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({28, -52, 22, 22}, frames)},
    };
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
    written = WritePropSource(vanim / "cashier_busy.va1", kHeading, Cashier(16, true)) && written;
    // ---- the shop before the day ----
    written = WritePropSource(vanim / "counter_deluxe_idle.va1", kHeading, DeluxeCounter(12, false)) && written;
    written = WritePropSource(vanim / "counter_deluxe_brewing.va1", kHeading, DeluxeCounter(24, true)) && written;
    written = WritePropSource(vanim / "counter_deluxe_ready.va1", kHeading, DeluxeCounter(12, false)) && written;
    written = WritePropSource(vanim / "giftbox_idle.va1", kHeading, GiftBox(24)) && written;
    written = WritePropSource(vanim / "cakestand_stocked.va1", kHeading, CakeStand(8)) && written;
    return WritePropSource(vanim / "sconebasket_stocked.va1", kHeading, SconeBasket(8)) && written;
}

}  // namespace artgen
