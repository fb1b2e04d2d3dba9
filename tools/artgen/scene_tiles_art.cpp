// The background scene editor's sample tiles, picked in its "Backgrounds" list:
// - backgrounds/stone.png: 32 x 32, grey flagstones, two to a side, with dark joints.
// - backgrounds/grass.png: 32 x 32, green with a scatter of lighter blades.
// - backgrounds/sprites.lua: the two as sprites "bg_stone" and "bg_grass", after the demo
//   shop's picture "bg_demo_shop" (the level backgrounds the level editor offers).

#include <cstdint>
#include <fstream>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kTile = 32;

img::Picture Stone() {
    img::Picture picture(kTile, kTile, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kTile; ++y) {
        for (uint32_t x = 0; x < kTile; ++x) {
            const bool joint = x % 16 == 0 || y % 16 == 0;
            // A little grain from the position, the same on every run.
            const float grain = static_cast<float>((x * 7 + y * 13) % 5) * 0.02f;
            picture.SetArgb(x, y, joint ? Argb(1.0f, {0.25f, 0.25f, 0.27f})
                                        : Argb(1.0f, {0.55f + grain, 0.55f + grain, 0.58f + grain}));
        }
    }
    return picture;
}

img::Picture Grass() {
    img::Picture picture(kTile, kTile, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kTile; ++y) {
        for (uint32_t x = 0; x < kTile; ++x) {
            const bool blade = (x * 5 + y * 3) % 11 == 0;
            picture.SetArgb(x, y, blade ? Argb(1.0f, {0.45f, 0.75f, 0.30f}) : Argb(1.0f, {0.20f, 0.50f, 0.18f}));
        }
    }
    return picture;
}

}  // namespace

bool WriteSceneTilesArt(const std::filesystem::path& data) {
    bool written = Write(data / "backgrounds" / "stone.png", Stone());
    written = Write(data / "backgrounds" / "grass.png", Grass()) && written;
    std::ofstream list(data / "backgrounds" / "sprites.lua", std::ios::binary | std::ios::trunc);
    list << "-- The level backgrounds the level editor's background brush (key B) offers: a chosen one\n"
            "-- becomes the level file's BG entry when the level is saved. Then the background scene\n"
            "-- editor's sample tiles (drawn by tools/artgen, scene_tiles_art.cpp).\n"
            "Sprites =\n{\n"
            "\t{ Name = \"bg_demo_shop\", ImageFile = \"ui_img/level/demo_01_bg.png\", SpriteC = 1 },\n"
            "\t{ Name = \"bg_stone\", ImageFile = \"backgrounds/stone.png\", SpriteC = 1, Width = 32, Height = 32 },\n"
            "\t{ Name = \"bg_grass\", ImageFile = \"backgrounds/grass.png\", SpriteC = 1, Width = 32, Height = 32 },\n"
            "}\n";
    return written && static_cast<bool>(list);
}

}  // namespace artgen
