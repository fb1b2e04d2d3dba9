// The demo shop ("level/demo_01.lua"): its background picture and the figures of the
// furniture that stands in it.
// - ui_img/level/demo_01_bg.png: the level's grid of 42 x 24 tiles of 32 pixels seen from
//   above, 1344 x 768 pixels in the top left of the picture. The top four rows are the papered back wall with a
//   skirting board, the outer columns the side walls, the bottom row the low front wall with a door mat in its gap
//   (columns 19 to 22); the rest is a plank floor. The wall tiles of the level file lie exactly where the picture shows
//   walls.
// - vanim/table_table_free and table_table_taken (the table with a cloth, taken: a cup on it),
//   seat_seat (a chair seen from the front) and takeout_free (the take-out table with its
//   sign). Each carries the item spot "itemplacementx1" where a placed item is drawn; they
//   stand with their feet at the origin, like the other demo props (prop_art.cpp), and use
//   that file's pictures of wood, boards and plates.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr const char* kHeading = "A demo prop";
constexpr const char* kPlacement = "itemplacementx1";

// The grid the picture covers, in tiles of kTile pixels.
constexpr uint32_t kTile = 32;
constexpr uint32_t kColumns = 42;
constexpr uint32_t kRows = 24;
constexpr uint32_t kBackWallRows = 4;
constexpr uint32_t kDoorFirst = 19;
constexpr uint32_t kDoorLast = 22;

enum class Cell { Floor, BackWall, SideWall, FrontWall, Door };

Cell CellAt(uint32_t column, uint32_t row) {
    if (row < kBackWallRows) return Cell::BackWall;
    if (column == 0 || column == kColumns - 1) return Cell::SideWall;
    if (row == kRows - 1) return column >= kDoorFirst && column <= kDoorLast ? Cell::Door : Cell::FrontWall;
    return Cell::Floor;
}

// The colour of one pixel; (x, y) in pixels, (u, v) the place inside its tile.
Rgb BackgroundAt(uint32_t x, uint32_t y) {
    const uint32_t u = x % kTile;
    const uint32_t v = y % kTile;
    const Rgb paper{0.86f, 0.78f, 0.62f};
    const Rgb stripe{0.80f, 0.66f, 0.52f};
    const Rgb skirting{0.42f, 0.26f, 0.14f};
    const Rgb stone{0.55f, 0.50f, 0.46f};
    const Rgb plank{0.70f, 0.52f, 0.32f};
    switch (CellAt(x / kTile, y / kTile)) {
        case Cell::BackWall:
            // Skirting board along the wall's foot, a picture rail near its top, stripes between.
            if (y >= kBackWallRows * kTile - 12) return skirting;
            if (y >= 14 && y < 18) return Mix(skirting, paper, 0.4f);
            return (x / 24) % 2 == 0 ? paper : stripe;
        case Cell::SideWall:
        case Cell::FrontWall: {
            // Stone blocks with dark joints, every other course shifted by half a block.
            const bool joint = v == 0 || v == 16 || ((y / 16) % 2 == 0 ? u == 0 : u == 16);
            return joint ? Mix(stone, {0, 0, 0}, 0.35f) : stone;
        }
        case Cell::Door:
            return (u + v) % 8 < 4 ? Rgb{0.55f, 0.18f, 0.16f} : Rgb{0.62f, 0.24f, 0.18f};
        case Cell::Floor:
            break;
    }
    // Planks running across, 16 pixels wide, their joints staggered from plank to plank.
    const uint32_t plankRow = y / 16;
    const bool seam = y % 16 == 0 || (x + plankRow * 72) % 144 == 0;
    if (seam) return Mix(plank, {0, 0, 0}, 0.4f);
    if (plankRow % 3 == 0) return Mix(plank, {1, 1, 1}, 0.08f);
    return plankRow % 3 == 1 ? plank : Mix(plank, {0, 0, 0}, 0.06f);
}

// The renderer takes only pictures with power-of-two sides: the grid fills the top left of
// a 2048 x 1024 picture whose rest stays clear (it lies beyond the screen's edges).
img::Picture Background() {
    img::Picture picture(2048, 1024, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kRows * kTile; ++y) {
        for (uint32_t x = 0; x < kColumns * kTile; ++x) picture.SetArgb(x, y, Argb(1.0f, BackgroundAt(x, y)));
    }
    return picture;
}

// ---- Furniture figures -------------------------------------------------------------------------

// The table: a top with a cloth on four legs; taken, a cup stands on it.
std::vector<PropObject> Table(int frames, bool taken) {
    std::vector<PropObject> objects{
        {"leg_left", "prop_dark_wood", 0.0f, Still({-34, -20, 8, 40}, frames)},
        {"leg_right", "prop_dark_wood", 0.0f, Still({34, -20, 8, 40}, frames)},
        {"top", "prop_wood", 1.0f, Still({0, -44, 88, 16}, frames)},
        {"cloth", "prop_board", 2.0f, Still({0, -52, 72, 6}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({0, -60, 24, 12}, frames)},
    };
    if (taken) objects.push_back({"cup", "prop_teapot", 4.0f, Still({-18, -64, 14, 14}, frames)});
    return objects;
}

// The chair: a back above a seat on two legs.
std::vector<PropObject> Seat(int frames) {
    return {
        {"legs", "prop_dark_wood", 0.0f, Still({0, -12, 28, 24}, frames)},
        {"seat", "prop_board", 1.0f, Still({0, -26, 40, 8}, frames)},
        {"back", "prop_wood", 2.0f, Still({0, -46, 36, 32}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({0, -34, 16, 8}, frames)},
    };
}

// The take-out table: a high narrow counter with a board on a post above it (its sign).
std::vector<PropObject> Takeout(int frames) {
    return {
        {"front", "prop_wood", 0.0f, Still({0, -30, 64, 60}, frames)},
        {"top", "prop_board", 1.0f, Still({0, -62, 72, 8}, frames)},
        {"post", "prop_dark_wood", 1.0f, Still({28, -84, 6, 40}, frames)},
        {"sign", "prop_back", 2.0f, Still({28, -108, 30, 20}, frames)},
        {kPlacement, "prop_plate", 3.0f, Still({-12, -72, 24, 12}, frames)},
    };
}

}  // namespace

bool WriteLevelArt(const std::filesystem::path& data) {
    bool written = Write(data / "ui_img" / "level" / "demo_01_bg.png", Background());
    const std::filesystem::path vanim = data / "vanim";
    written = WritePropSource(vanim / "table_table_free.va1", kHeading, Table(4, false)) && written;
    written = WritePropSource(vanim / "table_table_taken.va1", kHeading, Table(4, true)) && written;
    written = WritePropSource(vanim / "seat_seat.va1", kHeading, Seat(4)) && written;
    return WritePropSource(vanim / "takeout_free.va1", kHeading, Takeout(4)) && written;
}

}  // namespace artgen
