// The option dialogs' and the achievements' pictures (sides are powers of two; the panels
// stretch them over their widgets). The dialogs also reuse the popup buttons, the menu's
// check boxes and slider, the Lists screen's arrows and field and the loading bar.
// Under ui_img/options/:
// - panel.png: 512 x 512, a tall parchment box with a brown frame, behind the settings,
//   language, profile and achievement-list dialogs.
// - row.png: 256 x 64, a dark brown rounded plate behind a profile or language row, whose
//   light texts (white for the current entry, grey for the others) read well on it.
// - flag_english.png, flag_french.png: 64 x 32, the language rows' flags: a red cross on
//   white, and blue, white and red upright stripes.
// Under ui_img/achievements/ (64 x 64, a round medal with a cream sign on a clear ground):
// - ach_play_*: a play triangle; ach_lists_*: three bars; ach_settings*: a cog wheel;
//   ach_star_*: a star; ach_globe*: a globe. The "_locked" pictures are grey, the others
//   coloured; ach_lists_2_unlocked (the second level) is gold with a double rim.
//
// Everything is computed without randomness, so the files are the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

const Rgb kPaper{0.98f, 0.93f, 0.80f};
const Rgb kShade{0.90f, 0.80f, 0.62f};
const Rgb kBrown{0.45f, 0.27f, 0.13f};
const Rgb kCream{0.99f, 0.95f, 0.84f};

// Signed distance (pixels) from the pixel centre to the edge of a rounded rectangle
// filling the picture: negative inside.
float RoundedDistance(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float radius) {
    const float px = static_cast<float>(x) + 0.5f - width / 2.0f;
    const float py = static_cast<float>(y) + 0.5f - height / 2.0f;
    const float qx = std::fabs(px) - (width / 2.0f - radius);
    const float qy = std::fabs(py) - (height / 2.0f - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded plate shaded from `top` to `bottom` with a rim of `rim` pixels.
img::Picture Plate(uint32_t width, uint32_t height, float radius, float rim, const Rgb& top, const Rgb& bottom,
                   const Rgb& rimColour) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float d = RoundedDistance(x, y, width, height, radius);
            const Rgb face = Mix(top, bottom, static_cast<float>(y) / height);
            picture.SetArgb(x, y, Argb(Coverage(d), Mix(rimColour, face, Coverage(d + rim))));
        }
    }
    return picture;
}

img::Picture Flag(bool french) {
    constexpr uint32_t kWidth = 64, kHeight = 32;
    const Rgb white{0.97f, 0.97f, 0.97f};
    const Rgb red{0.80f, 0.12f, 0.18f};
    const Rgb blue{0.10f, 0.22f, 0.58f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            Rgb colour = white;
            if (french) {
                colour = x < kWidth / 3 ? blue : (x < kWidth * 2 / 3 ? white : red);
            } else {
                const bool cross = (x >= 27 && x < 37) || (y >= 11 && y < 21);
                colour = cross ? red : white;
            }
            // A thin dark edge keeps the white parts apart from a light ground.
            const bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
            picture.SetArgb(x, y, Argb(1.0f, edge ? Mix(colour, {0, 0, 0}, 0.5f) : colour));
        }
    }
    return picture;
}

enum class Sign { kPlay, kLists, kCog, kStar, kGlobe };

// Signed distance of a medal's sign at a point relative to the medal's centre (pixels).
float SignDistance(Sign sign, float px, float py) {
    const float r = std::hypot(px, py);
    switch (sign) {
        case Sign::kPlay:  // a triangle pointing right, corners (-9, -14), (-9, 14), (13, 0)
            return std::max(-px - 9.0f, (14.0f * px + 22.0f * std::fabs(py) - 182.0f) / 26.08f);
        case Sign::kLists: {  // three bars
            const float nearest = std::clamp(std::round(py / 9.0f), -1.0f, 1.0f) * 9.0f;
            return std::max(std::fabs(px) - 12.0f, std::fabs(py - nearest) - 2.5f);
        }
        case Sign::kCog: {  // a ring with eight teeth
            const float angle = std::atan2(py, px);
            const float teeth = std::clamp(std::cos(angle * 8.0f) * 3.0f, 0.0f, 1.0f);
            return std::max(r - (11.0f + 4.0f * teeth), 5.0f - r);
        }
        case Sign::kStar: {  // five points, one up
            const float angle = std::atan2(py, px) + 1.5707963f;
            const float wave = 0.5f + 0.5f * std::cos(angle * 5.0f);
            return r - 16.0f * (0.45f + 0.55f * wave);
        }
        case Sign::kGlobe: {  // an outline, the equator and one meridian
            const float outline = std::fabs(r - 14.0f) - 1.5f;
            const float equator = std::max(std::fabs(py) - 1.5f, r - 14.0f);
            const float meridian = std::fabs(std::hypot(px * 2.2f, py) - 14.0f) / 2.2f - 1.2f;
            return std::min({outline, equator, std::max(meridian, r - 14.0f)});
        }
    }
    return 1.0f;
}

struct MedalLook {
    Rgb face;
    bool doubleRim = false;
};

img::Picture Medal(Sign sign, const MedalLook& look, bool locked) {
    constexpr uint32_t kSide = 64;
    const Rgb grey{0.55f, 0.53f, 0.50f};
    const Rgb face = locked ? grey : look.face;
    const Rgb rim = locked ? Rgb{0.30f, 0.29f, 0.28f} : kBrown;
    const Rgb mark = locked ? Rgb{0.78f, 0.77f, 0.75f} : kCream;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float py = static_cast<float>(y) + 0.5f - kSide / 2.0f;
            const float disc = std::hypot(px, py) - 30.0f;
            // Lighter towards the top-left, as if lit from there.
            const Rgb lit = Mix(face, {1.0f, 1.0f, 1.0f}, std::clamp(-(px + py) / 120.0f, 0.0f, 0.3f));
            Rgb colour = Mix(rim, lit, Coverage(disc + 3.0f));
            if (look.doubleRim) colour = Mix(colour, rim, Coverage(std::fabs(disc + 6.5f) - 1.0f));
            colour = Mix(colour, mark, Coverage(SignDistance(sign, px, py)));
            picture.SetArgb(x, y, Argb(Coverage(disc), colour));
        }
    }
    return picture;
}

bool WriteMedals(const std::filesystem::path& folder) {
    struct Picture {
        const char* name;
        Sign sign;
        MedalLook look;
        bool locked;
    };
    const MedalLook green{{0.25f, 0.60f, 0.30f}};
    const MedalLook blue{{0.22f, 0.45f, 0.78f}};
    const MedalLook gold{{0.88f, 0.66f, 0.16f}, true};
    const MedalLook copper{{0.78f, 0.45f, 0.18f}};
    const MedalLook red{{0.80f, 0.22f, 0.20f}};
    const MedalLook teal{{0.15f, 0.58f, 0.60f}};
    const Picture pictures[] = {
        {"ach_play_locked", Sign::kPlay, green, true},      {"ach_play_unlocked", Sign::kPlay, green, false},
        {"ach_lists_locked", Sign::kLists, blue, true},     {"ach_lists_unlocked", Sign::kLists, blue, false},
        {"ach_lists_2_unlocked", Sign::kLists, gold, false}, {"ach_settings_locked", Sign::kCog, copper, true},
        {"ach_settings", Sign::kCog, copper, false},         {"ach_star_locked", Sign::kStar, red, true},
        {"ach_star_unlocked", Sign::kStar, red, false},      {"ach_globe_locked", Sign::kGlobe, teal, true},
        {"ach_globe", Sign::kGlobe, teal, false},
    };
    bool written = true;
    for (const Picture& p : pictures)
        written = Write(folder / (std::string(p.name) + ".png"), Medal(p.sign, p.look, p.locked)) && written;
    return written;
}

}  // namespace

bool WriteOptionsArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "options";
    bool written = Write(folder / "panel.png", Plate(512, 512, 28.0f, 7.0f, kPaper, kShade, kBrown));
    written = Write(folder / "row.png", Plate(256, 64, 14.0f, 3.0f, {0.42f, 0.27f, 0.15f}, {0.30f, 0.18f, 0.09f},
                                              {0.18f, 0.10f, 0.05f})) &&
              written;
    written = Write(folder / "flag_english.png", Flag(false)) && written;
    written = Write(folder / "flag_french.png", Flag(true)) && written;
    written = WriteMedals(data / "ui_img" / "achievements") && written;
    return written;
}

}  // namespace artgen
