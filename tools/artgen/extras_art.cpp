// The pictures of the main menu's who's-who and our-stories pages:
// - ui_img/extras/char_01.png to char_11.png: 128 x 128 (a 96 x 128 card squeezed across),
//   one shop character each, head and shoulders on a rounded card: the card's tint, skin, hair (with its length) and clothes
//   differ per character, so the eleven tell apart at a glance.
// - ui_img/extras/story_orchard.png, story_harbour.png, story_mill.png: 64 x 64, the icons of
//   the maker's other stories: a tree, a sail boat and a windmill on a rounded tile.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

struct Character {
    Rgb card;
    Rgb skin;
    Rgb hair;
    Rgb clothes;
    float hairLength;  // 0 short, 1 down to the shoulders
};

constexpr Character kCharacters[] = {
    {{0.96f, 0.86f, 0.70f}, {0.96f, 0.80f, 0.66f}, {0.55f, 0.30f, 0.12f}, {0.80f, 0.25f, 0.25f}, 1.0f},
    {{0.78f, 0.88f, 0.96f}, {0.87f, 0.68f, 0.52f}, {0.15f, 0.12f, 0.10f}, {0.25f, 0.42f, 0.75f}, 0.1f},
    {{0.88f, 0.95f, 0.80f}, {0.98f, 0.84f, 0.72f}, {0.92f, 0.78f, 0.38f}, {0.35f, 0.62f, 0.30f}, 0.8f},
    {{0.95f, 0.82f, 0.88f}, {0.62f, 0.42f, 0.30f}, {0.10f, 0.08f, 0.08f}, {0.85f, 0.55f, 0.15f}, 0.5f},
    {{0.90f, 0.90f, 0.90f}, {0.96f, 0.80f, 0.66f}, {0.75f, 0.75f, 0.78f}, {0.45f, 0.35f, 0.55f}, 0.0f},
    {{0.99f, 0.93f, 0.75f}, {0.90f, 0.72f, 0.56f}, {0.70f, 0.25f, 0.10f}, {0.20f, 0.55f, 0.60f}, 0.9f},
    {{0.82f, 0.80f, 0.95f}, {0.45f, 0.30f, 0.22f}, {0.12f, 0.10f, 0.10f}, {0.90f, 0.85f, 0.30f}, 0.2f},
    {{0.85f, 0.95f, 0.92f}, {0.98f, 0.86f, 0.76f}, {0.40f, 0.24f, 0.12f}, {0.60f, 0.20f, 0.45f}, 0.6f},
    {{0.97f, 0.85f, 0.78f}, {0.80f, 0.60f, 0.45f}, {0.30f, 0.18f, 0.10f}, {0.30f, 0.30f, 0.35f}, 0.3f},
    {{0.92f, 0.92f, 0.80f}, {0.96f, 0.82f, 0.70f}, {0.85f, 0.45f, 0.15f}, {0.20f, 0.65f, 0.40f}, 0.0f},
    {{0.80f, 0.90f, 0.85f}, {0.70f, 0.50f, 0.38f}, {0.05f, 0.05f, 0.05f}, {0.95f, 0.45f, 0.50f}, 1.0f},
};

constexpr uint32_t kCardWidth = 96;
constexpr uint32_t kCardHeight = 128;

// The picture is square (a power of two); the card is drawn in its 96 x 128 design and
// squeezed across, and the character widget's 3:4 box stretches it back.
constexpr uint32_t kPictureSize = 128;

img::Picture Portrait(const Character& c) {
    img::Picture picture(kPictureSize, kPictureSize, img::Format::A8R8G8B8);
    const float cx = kCardWidth * 0.5f;
    const float headY = 54.0f;
    const float headR = 20.0f;
    const Rgb edge = Mix(c.card, {0.2f, 0.15f, 0.1f}, 0.5f);
    for (uint32_t y = 0; y < kCardHeight; ++y) {
        for (uint32_t x = 0; x < kPictureSize; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) * kCardWidth / kPictureSize;
            const float py = static_cast<float>(y) + 0.5f;
            // The card: a box with rounded corners and a darker rim.
            const float card = BoxDistance(px, py, cx, kCardHeight * 0.5f, cx - 8.0f, kCardHeight * 0.5f - 8.0f) - 6.0f;
            float alpha = Coverage(card);
            Rgb colour = Mix(c.card, edge, 1.0f - Coverage(card + 3.0f));
            // Hair behind the head, down to the shoulders by its length.
            const float hairBack =
                BoxDistance(px, py, cx, headY + 10.0f * c.hairLength, headR + 3.0f, 6.0f + 14.0f * c.hairLength) - 4.0f;
            colour = Mix(colour, c.hair, Coverage(std::max(hairBack, card)) * (c.hairLength > 0.05f ? 1.0f : 0.0f));
            // Shoulders: a wide rounded box cut by the card.
            const float body = BoxDistance(px, py, cx, 110.0f, 30.0f, 22.0f) - 10.0f;
            colour = Mix(colour, c.clothes, Coverage(std::max(body, card)));
            // Neck and head.
            const float neck = BoxDistance(px, py, cx, headY + 22.0f, 7.0f, 8.0f);
            colour = Mix(colour, Mix(c.skin, {0.0f, 0.0f, 0.0f}, 0.12f), Coverage(neck));
            const float head = DiscDistance(px, py, cx, headY, headR);
            const float light = std::clamp((cx + headR - px) / (2.0f * headR), 0.0f, 1.0f);
            colour = Mix(colour, Mix(Mix(c.skin, {0.0f, 0.0f, 0.0f}, 0.1f), c.skin, light), Coverage(head));
            // Hair on top: the head's upper part.
            const float cap = std::max(DiscDistance(px, py, cx, headY - 4.0f, headR + 2.0f), py - (headY - 8.0f));
            colour = Mix(colour, c.hair, Coverage(cap));
            // Eyes and a smile.
            const float eyes = std::min(DiscDistance(px, py, cx - 7.0f, headY + 2.0f, 2.2f),
                                        DiscDistance(px, py, cx + 7.0f, headY + 2.0f, 2.2f));
            colour = Mix(colour, {0.12f, 0.08f, 0.06f}, Coverage(eyes));
            const float mouth =
                std::max(std::fabs(DiscDistance(px, py, cx, headY + 6.0f, 7.0f)) - 1.0f, headY + 9.0f - py);
            colour = Mix(colour, {0.55f, 0.20f, 0.18f}, Coverage(mouth));
            alpha = std::clamp(alpha, 0.0f, 1.0f);
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

// A rounded tile of the tint with the symbol's distance function drawn in the ink.
template <typename Shape>
img::Picture Tile(const Rgb& tint, const Rgb& ink, Shape shape) {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float tile = BoxDistance(px, py, 32.0f, 32.0f, 24.0f, 24.0f) - 6.0f;
            const Rgb colour = Mix(tint, ink, Coverage(shape(px, py)));
            picture.SetArgb(x, y, Argb(Coverage(tile), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteExtrasArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "extras";
    bool written = true;
    for (size_t i = 0; i < std::size(kCharacters); ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "char_%02zu.png", i + 1);
        written = Write(folder / name, Portrait(kCharacters[i])) && written;
    }
    // A round crown on a trunk.
    written =
        Write(folder / "story_orchard.png", Tile({0.85f, 0.95f, 0.80f}, {0.25f, 0.55f, 0.20f},
                                                 [](float px, float py) {
                                                     return std::min(DiscDistance(px, py, 32.0f, 26.0f, 14.0f),
                                                                     BoxDistance(px, py, 32.0f, 44.0f, 3.0f, 10.0f));
                                                 })) &&
        written;
    // A hull under a triangular sail.
    written = Write(folder / "story_harbour.png",
                    Tile({0.80f, 0.90f, 0.98f}, {0.15f, 0.30f, 0.60f},
                         [](float px, float py) {
                             const float hull = BoxDistance(px, py, 32.0f, 46.0f, 16.0f, 4.0f);
                             // The triangle (30, 14), (30, 40), (46, 40).
                             const float slope = ((px - 30.0f) * 26.0f - (py - 14.0f) * 16.0f) / 30.53f;
                             const float sail = std::max({30.0f - px, py - 40.0f, slope});
                             return std::min(hull, sail);
                         })) &&
              written;
    // A tower with two crossed blades.
    written = Write(folder / "story_mill.png",
                    Tile({0.98f, 0.92f, 0.80f}, {0.55f, 0.30f, 0.15f},
                         [](float px, float py) {
                             const float tower = BoxDistance(px, py, 32.0f, 42.0f, 6.0f, 12.0f);
                             const float u = (px - 32.0f + py - 26.0f) * 0.7071f;
                             const float v = (px - 32.0f - py + 26.0f) * 0.7071f;
                             const float blades = std::min(BoxDistance(u, v, 0.0f, 0.0f, 16.0f, 2.5f),
                                                           BoxDistance(u, v, 0.0f, 0.0f, 2.5f, 16.0f));
                             return std::min(tower, blades);
                         })) &&
              written;
    return written;
}

}  // namespace artgen
