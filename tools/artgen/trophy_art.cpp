// The trophy room's pictures (img/trophies/, layers of level/achievement_scene.lua):
// - wall.png: 256 x 144, the room's back wall, striped wallpaper over a darker wooden
//   panelling, stretched over the whole scene.
// - shelf.png: 512 x 48, a wooden shelf board seen slightly from above, its front edge
//   darker.
// - cup_won.png, medal_won.png, star_won.png: 128 x 160, an earned trophy on a small
//   plinth: a gold cup with two handles, a gold medal on a red ribbon, a gold star on a
//   stand; cup_locked.png, medal_locked.png, star_locked.png: the same shapes as flat grey
//   silhouettes, half transparent, for the trophies not yet earned. Each picture keeps a
//   clear margin of a few pixels around its shape, where the outline of a new trophy shows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kTrophyWidth = 128;
constexpr uint32_t kTrophyHeight = 160;
// The picture's height, a power of two: the trophy takes its top kTrophyHeight rows.
constexpr uint32_t kTrophyPictureHeight = 256;

const Rgb kGold{0.98f, 0.78f, 0.22f};
const Rgb kGoldDark{0.70f, 0.48f, 0.10f};
const Rgb kPlinth{0.40f, 0.26f, 0.16f};
const Rgb kRibbon{0.80f, 0.16f, 0.14f};
const Rgb kGrey{0.42f, 0.42f, 0.46f};

img::Picture Wall() {
    // Drawn as 144 rows of design, stretched over a square picture (a power of two).
    img::Picture picture(256, 256, img::Format::A8R8G8B8);
    for (uint32_t row = 0; row < 256; ++row) {
        const uint32_t y = row * 144 / 256;
        for (uint32_t x = 0; x < 256; ++x) {
            Rgb colour;
            if (y < 100) {
                const bool stripe = (x / 8) % 2 == 0;
                colour = stripe ? Rgb{0.93f, 0.86f, 0.70f} : Rgb{0.88f, 0.80f, 0.62f};
                colour = Mix(colour, Rgb{0.70f, 0.60f, 0.45f}, static_cast<float>(y) / 400.0f);
            } else if (y < 104) {
                colour = Rgb{0.45f, 0.30f, 0.18f};
            } else {
                const float grain =
                    0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.35f + static_cast<float>(y) * 0.05f);
                colour = Mix(Rgb{0.55f, 0.36f, 0.22f}, Rgb{0.48f, 0.31f, 0.19f}, grain);
                if (x % 64 < 2) colour = Rgb{0.36f, 0.23f, 0.14f};
            }
            picture.SetArgb(x, row, Argb(1.0f, colour));
        }
    }
    return picture;
}

img::Picture Shelf() {
    // Drawn as 48 rows of design over 64 (a power of two).
    img::Picture picture(512, 64, img::Format::A8R8G8B8);
    for (uint32_t row = 0; row < 64; ++row) {
        const uint32_t y = row * 48 / 64;
        for (uint32_t x = 0; x < 512; ++x) {
            const float grain = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.08f + static_cast<float>(y) * 0.6f);
            Rgb colour = Mix(Rgb{0.72f, 0.50f, 0.30f}, Rgb{0.64f, 0.43f, 0.25f}, grain);
            if (y >= 30) colour = Mix(colour, Rgb{0.30f, 0.19f, 0.11f}, 0.55f);  // the front edge
            picture.SetArgb(x, row, Argb(1.0f, colour));
        }
    }
    return picture;
}

// A trophy picture from a signed distance (pixels) and a colour at each point.
using Shape = std::function<float(float px, float py)>;
using Paint = std::function<Rgb(float px, float py)>;

img::Picture Trophy(const Shape& shape, const Paint& paint, bool won) {
    img::Picture picture(kTrophyWidth, kTrophyPictureHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kTrophyHeight; ++y) {
        for (uint32_t x = 0; x < kTrophyWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float coverage = Coverage(shape(px, py));
            if (won)
                picture.SetArgb(x, y, Argb(coverage, paint(px, py)));
            else
                picture.SetArgb(x, y, Argb(coverage * 0.6f, kGrey));
        }
    }
    return picture;
}

float PlinthDistance(float px, float py) { return BoxDistance(px, py, 64.0f, 140.0f, 34.0f, 12.0f); }

Rgb PlinthOr(float px, float py, const Rgb& shape) {
    if (PlinthDistance(px, py) < 0.0f) return Mix(kPlinth, Rgb{0.25f, 0.16f, 0.10f}, (py - 128.0f) / 24.0f);
    return shape;
}

// Gold lit from the top left.
Rgb Gold(float px, float py) {
    const float light = std::clamp(1.0f - (px - 30.0f) / 90.0f - (py - 20.0f) / 220.0f, 0.0f, 1.0f);
    return Mix(kGoldDark, kGold, light);
}

float CupDistance(float px, float py) {
    // The bowl: the lower half of an ellipse; the stem; the foot; two ring handles.
    const float bowl = std::max(std::hypot((px - 64.0f) / 40.0f, (py - 30.0f) / 50.0f) - 1.0f, 30.0f - py) * 40.0f;
    const float stem = BoxDistance(px, py, 64.0f, 94.0f, 7.0f, 14.0f);
    const float foot = BoxDistance(px, py, 64.0f, 114.0f, 22.0f, 6.0f);
    const float handleL = std::fabs(DiscDistance(px, py, 24.0f, 46.0f, 13.0f)) - 4.0f;
    const float handleR = std::fabs(DiscDistance(px, py, 104.0f, 46.0f, 13.0f)) - 4.0f;
    return std::min({bowl, stem, foot, handleL, handleR, PlinthDistance(px, py)});
}

float MedalDistance(float px, float py) {
    const float ribbon = BoxDistance(px, py, 64.0f, 34.0f, 16.0f, 26.0f);
    const float disc = DiscDistance(px, py, 64.0f, 84.0f, 34.0f);
    return std::min({ribbon, disc, PlinthDistance(px, py)});
}

Rgb MedalPaint(float px, float py) {
    if (DiscDistance(px, py, 64.0f, 84.0f, 34.0f) < 0.0f) {
        const bool rim = DiscDistance(px, py, 64.0f, 84.0f, 26.0f) > 0.0f;
        return rim ? kGoldDark : Gold(px, py);
    }
    return PlinthOr(px, py, kRibbon);
}

// Distance to a five-pointed star pointing up.
float StarShape(float px, float py, float cx, float cy, float r) {
    const float dx = px - cx;
    const float dy = py - cy;
    const float angle = std::atan2(dx, -dy);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    float a = std::fmod(angle + 3.14159265f * 2.0f, sector) / sector;
    a = std::fabs(a - 0.5f) * 2.0f;
    return std::hypot(dx, dy) - r * (0.45f + 0.55f * a * a);
}

float StarDistance(float px, float py) {
    const float star = StarShape(px, py, 64.0f, 58.0f, 48.0f);
    const float stand = BoxDistance(px, py, 64.0f, 112.0f, 6.0f, 16.0f);
    return std::min({star, stand, PlinthDistance(px, py)});
}

}  // namespace

bool WriteTrophyArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "img" / "trophies";
    bool written = Write(folder / "wall.png", Wall());
    written = Write(folder / "shelf.png", Shelf()) && written;
    const Paint cupPaint = [](float px, float py) { return PlinthOr(px, py, Gold(px, py)); };
    const Paint starPaint = [](float px, float py) { return PlinthOr(px, py, Gold(px, py)); };
    for (const bool won : {true, false}) {
        const char* suffix = won ? "_won.png" : "_locked.png";
        written = Write(folder / (std::string("cup") + suffix), Trophy(CupDistance, cupPaint, won)) && written;
        written = Write(folder / (std::string("medal") + suffix), Trophy(MedalDistance, MedalPaint, won)) && written;
        written = Write(folder / (std::string("star") + suffix), Trophy(StarDistance, starPaint, won)) && written;
    }
    return written;
}

}  // namespace artgen
