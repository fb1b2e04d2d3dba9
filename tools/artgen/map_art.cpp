// The world map's pictures:
// - img/path.png: 64 x 32, the path's strip, repeated along it: packed sand, lighter along
//   the middle, with pebbles, fading out at its two long edges.
// - map/meadow.png, map/meadow_pond.png: 512 x 512 ground tiles, grass in soft patches with
//   darker blades; the second with a pond in its middle. map/tree.png: 64 x 128, a round tree on its trunk.
// - ui_img/map/ (sprites in ui_img/map/sprites.lua):
//   node_gray.png, node_unlocked.png, node_active.png: 128 x 128, a stage's round stone: grey
//   and flat for a locked stage, green for an open one, gold with a glowing ring for the
//   newest; star_empty.png, star_bronze.png, star_silver.png, star_gold.png: 32 x 32, the
//   node's result stars; event_complete.png, event_incomplete.png: 32 x 32, the node's level
//   event badge, a green disc with a tick or a grey disc with a dot; player.png: 64 x 128, the
//   avatar, a small figure in a red coat with a hat; tab.png, tab_selected.png: 128 x 64, a
//   region's tab; counter.png: 64 x 64, the red disc behind the new-achievement count;
//   button.png, button_over.png: 256 x 64, the panel's buttons (stretched to their widgets).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

// A small repeatable noise in 0..1 from integer coordinates.
float Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Signed distance (pixels, roughly) to a five-pointed star pointing up.
float StarDistance(float px, float py, float cx, float cy, float r) {
    const float dx = px - cx;
    const float dy = py - cy;
    const float angle = std::atan2(dx, -dy);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    float a = std::fmod(angle + 3.14159265f * 2.0f, sector) / sector;  // 0..1 across one point
    a = std::fabs(a - 0.5f) * 2.0f;                                     // 1 at a point, 0 between
    const float edge = r * (0.45f + 0.55f * a * a);
    return std::hypot(dx, dy) - edge;
}

img::Picture Path() {
    img::Picture picture(64, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float across = std::fabs((static_cast<float>(y) + 0.5f) / 16.0f - 1.0f);  // 0 middle, 1 edge
            const float alpha = std::clamp((1.0f - across) * 3.0f, 0.0f, 1.0f);
            Rgb colour = Mix(Rgb{0.86f, 0.74f, 0.52f}, Rgb{0.70f, 0.56f, 0.36f}, across);
            const float pebble = Hash(static_cast<int32_t>(x) / 3, static_cast<int32_t>(y) / 3, 7u);
            if (pebble > 0.9f) colour = Mix(colour, Rgb{0.58f, 0.52f, 0.46f}, 0.6f);
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

// Value noise in 0..1 that wraps every `period` pixels: hashed corners of `cell`-pixel
// cells, blended with a smooth step, so that it has no visible blocks at any scale.
float SmoothNoise(float px, float py, int32_t cell, int32_t period, uint32_t seed) {
    const int32_t cells = period / cell;
    const float fx = px / static_cast<float>(cell);
    const float fy = py / static_cast<float>(cell);
    const int32_t x0 = static_cast<int32_t>(std::floor(fx));
    const int32_t y0 = static_cast<int32_t>(std::floor(fy));
    const auto corner = [&](int32_t x, int32_t y) { return Hash(((x % cells) + cells) % cells, ((y % cells) + cells) % cells, seed); };
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tx = smooth(fx - static_cast<float>(x0));
    const float ty = smooth(fy - static_cast<float>(y0));
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// How much of a grass blade covers the point: short, slightly slanted strokes, one in each
// 16-pixel cell at a hashed place, the cells wrapping at the tile's edges.
float Blade(float px, float py, int32_t period) {
    constexpr int32_t kCell = 16;
    const int32_t cells = period / kCell;
    float cover = 0.0f;
    const int32_t cx = static_cast<int32_t>(px) / kCell;
    const int32_t cy = static_cast<int32_t>(py) / kCell;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t gx = cx + dx;
            const int32_t gy = cy + dy;
            const int32_t wx = ((gx % cells) + cells) % cells;
            const int32_t wy = ((gy % cells) + cells) % cells;
            const float baseX = static_cast<float>(gx * kCell) + 3.0f + 10.0f * Hash(wx, wy, 11u);
            const float baseY = static_cast<float>(gy * kCell) + 8.0f + 8.0f * Hash(wx, wy, 12u);
            const float height = 6.0f + 5.0f * Hash(wx, wy, 13u);
            const float lean = (Hash(wx, wy, 14u) - 0.5f) * 0.8f;
            const float up = baseY - py;  // 0 at the blade's foot, `height` at its tip
            if (up < 0.0f || up > height) continue;
            const float along = baseX + lean * up;
            const float half = 1.1f * (1.0f - up / height) + 0.2f;
            cover = std::max(cover, Coverage(std::fabs(px - along) - half));
        }
    }
    return cover;
}

// A 512-pixel tile: about the size a tile is shown at on the largest screen, so that it is
// drawn at its own scale or smaller rather than blown up.
img::Picture Meadow(bool pond) {
    constexpr int32_t kSide = 512;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Broad patches of lighter and darker grass with finer mottling over them, the
            // noise wrapping at the tile's edges so that tiles join unseen.
            const float patches = SmoothNoise(px, py, 128, kSide, 3u);
            const float mottle = SmoothNoise(px, py, 32, kSide, 5u);
            const float shade = std::clamp(0.65f * patches + 0.35f * mottle, 0.0f, 1.0f);
            Rgb colour = Mix(Rgb{0.46f, 0.72f, 0.31f}, Rgb{0.36f, 0.60f, 0.24f}, shade);
            colour = Mix(colour, Rgb{0.27f, 0.50f, 0.19f}, 0.55f * Blade(px, py, kSide));
            if (pond) {
                const float d = std::hypot((px - 256.0f) / 180.0f, (py - 256.0f) / 120.0f) - 1.0f;
                const float shore = std::clamp(1.0f - std::fabs(d) * 14.0f, 0.0f, 1.0f);
                if (d < 0.0f) colour = Mix(Rgb{0.30f, 0.55f, 0.80f}, Rgb{0.55f, 0.75f, 0.92f}, std::clamp(-d, 0.0f, 1.0f));
                colour = Mix(colour, Rgb{0.80f, 0.72f, 0.50f}, shore);
            }
            picture.SetArgb(x, y, Argb(1.0f, colour));
        }
    }
    return picture;
}

img::Picture Tree() {
    img::Picture picture(64, 128, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float crown = DiscDistance(px, py, 32.0f, 44.0f, 28.0f);
            const float trunk = BoxDistance(px, py, 32.0f, 96.0f, 6.0f, 28.0f);
            const float lit = std::clamp((40.0f - px + 44.0f - py) / 50.0f, 0.0f, 1.0f);
            Rgb colour = Mix(Rgb{0.45f, 0.30f, 0.16f}, Rgb{0.36f, 0.22f, 0.11f}, 0.5f);
            float alpha = Coverage(trunk);
            if (crown < 0.5f) {
                colour = Mix(Rgb{0.16f, 0.42f, 0.16f}, Rgb{0.36f, 0.66f, 0.28f}, lit);
                alpha = std::max(alpha, Coverage(crown));
            }
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

// A round stone of the given face colour; a glowing ring around it when `glow`.
img::Picture Node(const Rgb& face, bool glow) {
    img::Picture picture(128, 128, img::Format::A8R8G8B8);
    const Rgb rim = Mix(face, Rgb{0.1f, 0.1f, 0.1f}, 0.5f);
    const Rgb light = Mix(face, Rgb{1.0f, 1.0f, 1.0f}, 0.45f);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 128; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = DiscDistance(px, py, 64.0f, 64.0f, 45.0f);
            const float lit = std::clamp((64.0f - px + 64.0f - py) / 80.0f + 0.5f, 0.0f, 1.0f);
            Rgb colour = Mix(rim, Mix(face, light, lit * 0.7f), Coverage(d + 5.0f));
            float alpha = Coverage(d);
            if (glow && d > 0.0f) {
                const float ring = 0.8f * std::exp(-d / 7.0f);
                if (ring > alpha) {
                    colour = Rgb{1.0f, 0.9f, 0.45f};
                    alpha = ring;
                }
            }
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

img::Picture SmallStar(const Rgb& metal, bool empty) {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    const Rgb dark = Mix(metal, Rgb{0.1f, 0.08f, 0.05f}, 0.55f);
    const Rgb light = Mix(metal, Rgb{1.0f, 1.0f, 1.0f}, 0.5f);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = StarDistance(px, py, 16.0f, 17.0f, 14.0f);
            const float lit = std::clamp((16.0f - py) / 14.0f * 0.5f + 0.5f, 0.0f, 1.0f);
            const Rgb face = empty ? Rgb{0.35f, 0.33f, 0.30f} : Mix(metal, light, lit * 0.6f);
            const Rgb colour = Mix(dark, face, Coverage(d + 2.0f));
            picture.SetArgb(x, y, Argb(Coverage(d) * (empty ? 0.75f : 1.0f), colour));
        }
    }
    return picture;
}

img::Picture Badge(bool complete) {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = DiscDistance(px, py, 16.0f, 16.0f, 14.0f);
            Rgb colour = complete ? Rgb{0.25f, 0.68f, 0.28f} : Rgb{0.55f, 0.55f, 0.55f};
            colour = Mix(Rgb{0.15f, 0.15f, 0.15f}, colour, Coverage(d + 2.0f));
            float mark;
            if (complete) {
                // A tick: two strokes meeting at the bottom.
                const float a = BoxDistance((px - py) * 0.7071f, (px + py) * 0.7071f, -3.5f, 25.5f, 2.0f, 5.0f);
                const float b = BoxDistance((px + py) * 0.7071f, (py - px) * 0.7071f, 26.0f, 2.0f, 2.0f, 9.0f);
                mark = std::min(a, b);
            } else {
                mark = DiscDistance(px, py, 16.0f, 16.0f, 4.0f);
            }
            colour = Mix(colour, Rgb{1.0f, 1.0f, 1.0f}, Coverage(mark));
            picture.SetArgb(x, y, Argb(Coverage(d), colour));
        }
    }
    return picture;
}

img::Picture Player() {
    img::Picture picture(64, 128, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f - 32.0f;  // the figure stands at the bottom
            const float shadow = std::hypot((px - 32.0f) / 22.0f, (py - 90.0f) / 5.0f) - 1.0f;
            const float coat = std::max(DiscDistance(px, py, 32.0f, 70.0f, 20.0f), 44.0f - py);
            const float head = DiscDistance(px, py, 32.0f, 34.0f, 12.0f);
            const float brim = BoxDistance(px, py, 32.0f, 23.0f, 17.0f, 2.5f);
            const float crown = BoxDistance(px, py, 32.0f, 14.0f, 10.0f, 8.0f);
            Rgb colour{0.0f, 0.0f, 0.0f};
            float alpha = shadow < 0.0f ? 0.3f : 0.0f;
            const float lit = std::clamp((40.0f - px) / 30.0f, 0.0f, 1.0f);
            auto paint = [&](float d, const Rgb& c) {
                const float cover = Coverage(d);
                if (cover <= 0.0f) return;
                colour = Mix(colour, Mix(Mix(c, Rgb{0, 0, 0}, 0.35f), Mix(c, Rgb{1, 1, 1}, lit * 0.3f), Coverage(d + 2.0f)),
                             alpha > 0.0f ? cover : 1.0f);
                alpha = std::max(alpha, cover);
            };
            paint(coat, Rgb{0.80f, 0.18f, 0.16f});
            paint(head, Rgb{0.96f, 0.80f, 0.66f});
            paint(std::min(brim, crown), Rgb{0.25f, 0.20f, 0.35f});
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

// A rounded board of the given size and colour with a darker rim.
img::Picture Board(uint32_t width, uint32_t height, const Rgb& face, float radius) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    const float hx = static_cast<float>(width) * 0.5f;
    const float hy = static_cast<float>(height) * 0.5f;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = BoxDistance(px, py, hx, hy, hx - radius - 1.0f, hy - radius - 1.0f) - radius;
            const float lit = std::clamp((hy - py) / hy * 0.5f + 0.5f, 0.0f, 1.0f);
            const Rgb colour = Mix(Mix(face, Rgb{0, 0, 0}, 0.45f), Mix(face, Rgb{1, 1, 1}, lit * 0.35f), Coverage(d + 3.0f));
            picture.SetArgb(x, y, Argb(Coverage(d), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteMapArt(const std::filesystem::path& data) {
    bool written = Write(data / "img" / "path.png", Path());
    written = Write(data / "map" / "meadow.png", Meadow(false)) && written;
    written = Write(data / "map" / "meadow_pond.png", Meadow(true)) && written;
    written = Write(data / "map" / "tree.png", Tree()) && written;
    const std::filesystem::path folder = data / "ui_img" / "map";
    written = Write(folder / "node_gray.png", Node(Rgb{0.55f, 0.55f, 0.55f}, false)) && written;
    written = Write(folder / "node_unlocked.png", Node(Rgb{0.30f, 0.70f, 0.35f}, false)) && written;
    written = Write(folder / "node_active.png", Node(Rgb{0.98f, 0.78f, 0.25f}, true)) && written;
    written = Write(folder / "star_empty.png", SmallStar(Rgb{0.5f, 0.5f, 0.5f}, true)) && written;
    written = Write(folder / "star_bronze.png", SmallStar(Rgb{0.78f, 0.48f, 0.22f}, false)) && written;
    written = Write(folder / "star_silver.png", SmallStar(Rgb{0.80f, 0.82f, 0.86f}, false)) && written;
    written = Write(folder / "star_gold.png", SmallStar(Rgb{0.98f, 0.76f, 0.20f}, false)) && written;
    written = Write(folder / "event_complete.png", Badge(true)) && written;
    written = Write(folder / "event_incomplete.png", Badge(false)) && written;
    written = Write(folder / "player.png", Player()) && written;
    written = Write(folder / "tab.png", Board(128, 64, Rgb{0.62f, 0.45f, 0.28f}, 14.0f)) && written;
    written = Write(folder / "tab_selected.png", Board(128, 64, Rgb{0.95f, 0.78f, 0.40f}, 14.0f)) && written;
    written = Write(folder / "counter.png", Board(64, 64, Rgb{0.85f, 0.15f, 0.12f}, 30.0f)) && written;
    written = Write(folder / "button.png", Board(256, 64, Rgb{0.35f, 0.55f, 0.80f}, 16.0f)) && written;
    written = Write(folder / "button_over.png", Board(256, 64, Rgb{0.45f, 0.68f, 0.95f}, 16.0f)) && written;
    return written;
}

}  // namespace artgen
