// The pictures of the shop before the day, under ui_img/shop/, with the sprite set naming
// them (sides are powers of two):
// - tag.png: 64 x 64, the price tag the upgrade shop puts over an object an upgrade would
//   change: a golden tag hanging slant from its string, a coin mark on it;
// - ui_menu_switch.png: 64 x 64, the marker over a menu spot: a round teal badge with two
//   arrows chasing each other;
// - ui_menu_choice1_slot_selected.png, ui_menu_choice1_slot_unselected.png and the two
//   ui_menu_choice2_... pictures: 256 x 256, the cards of a menu spot's two products: warm
//   rose for the first, mint for the second; the chosen card has a thick golden frame and a
//   bright face, the other a thin grey frame and a pale face;
// - menu_lock.png: 128 x 128, a padlock over a menu spot that is not open yet;
// - shop_bar.png: 512 x 64, the wooden boards of the shop page's top bar and bottom band;
// - chapter_town.png: 256 x 128, the map region's picture on the shop page: roofs of a
//   small town under an evening sky;
// - upgrade_counter_img.png: 128 x 128, the brass counter on the upgrade's card;
// - icon_visitor.png, icon_rushed.png, icon_pair.png, icon_casuals.png: 64 x 64, the customer
//   kinds' faces in the forecast (the hurried guest's face is red, the pair are two faces, the
//   casual customers' face is grey-haired on lilac);
// - profile_pic1.png to profile_pic5.png: 128 x 128, the pictures a new player picks from:
//   a face with its own hair and background colour each;
// - profile_selector.png: 128 x 128, the golden frame that marks the chosen picture.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// A picture painted pixel by pixel: shade(x, y) gives the alpha and the colour of the pixel
// centre (x + 0.5, y + 0.5).
img::Picture PaintBy(uint32_t width, uint32_t height, const std::function<uint32_t(float, float)>& shade) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.SetArgb(x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    return picture;
}

// Signed distance to a rounded rectangle given by its centre, half sides and corner radius.
float RoundedBox(float px, float py, float cx, float cy, float hx, float hy, float radius) {
    return BoxDistance(px, py, cx, cy, hx - radius, hy - radius) - radius;
}

// ---- Upgrade tag and menu marker -------------------------------------------------------------

img::Picture Tag() {
    const Rgb gold{0.98f, 0.78f, 0.28f};
    const Rgb rim{0.50f, 0.30f, 0.08f};
    const Rgb cord{0.35f, 0.22f, 0.12f};
    const float angle = -0.35f;
    const float c = std::cos(angle), s = std::sin(angle);
    return PaintBy(64, 64, [&](float x, float y) {
        // The tag in its own frame: turned about the picture's middle.
        const float u = (x - 32.0f) * c - (y - 36.0f) * s;
        const float v = (x - 32.0f) * s + (y - 36.0f) * c;
        const float body = RoundedBox(u, v, 0.0f, 3.0f, 17.0f, 21.0f, 5.0f);
        // The pointed top: cut the corners off above the body's shoulders.
        const float point = std::max(body, (std::fabs(u) + (v + 10.0f)) * 0.7071f - 17.0f);
        const float hole = DiscDistance(u, v, 0.0f, -14.0f, 3.5f);
        const float coin = DiscDistance(u, v, 0.0f, 8.0f, 9.0f);
        const float tag = std::max(point, -hole);
        // The string from the hole up to the top of the picture.
        const float line = std::max(std::fabs(x - 30.0f + (y - 4.0f) * 0.1f) - 1.2f, y - 22.0f);
        const float inside = Coverage(tag + 2.5f);
        Rgb face = Mix(rim, gold, inside);
        face = Mix(face, Mix(gold, rim, 0.45f), Coverage(std::fabs(coin) - 1.5f));
        const float tagAlpha = Coverage(tag);
        const float lineAlpha = Coverage(line) * (1.0f - tagAlpha);
        const float alpha = std::max(tagAlpha, lineAlpha);
        return Argb(alpha, lineAlpha > tagAlpha ? cord : face);
    });
}

img::Picture MenuSwitch() {
    const Rgb teal{0.15f, 0.62f, 0.62f};
    const Rgb rim{0.05f, 0.30f, 0.32f};
    const Rgb arrow{0.98f, 0.96f, 0.88f};
    return PaintBy(64, 64, [&](float x, float y) {
        const float disc = DiscDistance(x, y, 32.0f, 32.0f, 29.0f);
        const float ring = std::fabs(DiscDistance(x, y, 32.0f, 32.0f, 15.0f)) - 3.0f;
        // Two gaps in the ring, each closed by an arrow head.
        const float angle = std::atan2(y - 32.0f, x - 32.0f);
        const float gap = std::min(std::fabs(angle - 0.3f), std::fabs(angle + kPi - 0.3f));
        const float arc = gap < 0.55f ? 1e3f : ring;
        float head = 1e3f;
        for (const float side : {1.0f, -1.0f}) {
            const float hx = 32.0f + side * 15.0f * std::cos(0.85f), hy = 32.0f + side * 15.0f * std::sin(0.85f);
            const float tx = x - hx, ty = (y - hy) * side;
            head = std::min(head, std::max({-ty - 1.0f, tx * 0.9f + ty * 0.5f - 4.0f, -tx * 0.9f + ty * 0.5f - 4.0f}));
        }
        const float mark = std::min(arc, head);
        Rgb face = Mix(rim, teal, Coverage(disc + 3.0f));
        face = Mix(face, arrow, Coverage(mark));
        return Argb(Coverage(disc), face);
    });
}

// ---- Menu cards and lock ---------------------------------------------------------------------

img::Picture ChoiceCard(const Rgb& tint, bool selected) {
    const Rgb gold{0.95f, 0.72f, 0.18f};
    const Rgb grey{0.62f, 0.58f, 0.54f};
    const Rgb face = selected ? Mix(tint, {1, 1, 1}, 0.35f) : Mix(tint, {0.92f, 0.90f, 0.88f}, 0.75f);
    const float frame = selected ? 12.0f : 5.0f;
    return PaintBy(256, 256, [&](float x, float y) {
        const float d = RoundedBox(x, y, 128.0f, 128.0f, 124.0f, 124.0f, 22.0f);
        const Rgb inner = Mix(face, Mix(face, {0, 0, 0}, 0.12f), y / 256.0f);
        return Argb(Coverage(d), Mix(selected ? gold : grey, inner, Coverage(d + frame)));
    });
}

img::Picture Lock() {
    const Rgb body{0.55f, 0.50f, 0.45f};
    const Rgb dark{0.30f, 0.26f, 0.22f};
    return PaintBy(128, 128, [&](float x, float y) {
        const float box = RoundedBox(x, y, 64.0f, 80.0f, 40.0f, 32.0f, 8.0f);
        const float shackle = std::max(std::fabs(DiscDistance(x, y, 64.0f, 48.0f, 24.0f)) - 6.0f, y - 50.0f);
        const float keyhole = std::min(DiscDistance(x, y, 64.0f, 76.0f, 7.0f), BoxDistance(x, y, 64.0f, 88.0f, 3.0f, 10.0f));
        const float shape = std::min(box, shackle);
        Rgb face = Mix(dark, body, Coverage(box + 3.0f));
        face = Mix(face, dark, Coverage(keyhole));
        if (shackle < box) face = Mix(dark, body, 0.6f);
        return Argb(Coverage(shape), face);
    });
}

// ---- Shop page ------------------------------------------------------------------------------

img::Picture ShopBar() {
    const Rgb wood{0.55f, 0.34f, 0.18f};
    const Rgb light{0.66f, 0.45f, 0.26f};
    const Rgb rim{0.30f, 0.17f, 0.08f};
    return PaintBy(512, 64, [&](float x, float y) {
        const float d = RoundedBox(x, y, 256.0f, 32.0f, 254.0f, 30.0f, 10.0f);
        // Two boards with a seam between them and a faint grain.
        const Rgb board = y < 32.0f ? light : wood;
        const float grain = 0.06f * std::sin(x * 0.09f + y * 0.8f);
        Rgb face = Mix(board, {0, 0, 0}, 0.1f + grain);
        face = Mix(face, rim, Coverage(std::fabs(y - 32.0f) - 1.0f));
        return Argb(Coverage(d), Mix(rim, face, Coverage(d + 3.0f)));
    });
}

img::Picture ChapterTown() {
    const Rgb skyTop{0.35f, 0.40f, 0.70f};
    const Rgb skyLow{0.98f, 0.70f, 0.45f};
    const Rgb frame{0.45f, 0.27f, 0.13f};
    const std::array<Rgb, 3> walls{{{0.85f, 0.75f, 0.60f}, {0.75f, 0.55f, 0.45f}, {0.80f, 0.80f, 0.72f}}};
    const Rgb roof{0.60f, 0.22f, 0.16f};
    const Rgb window{1.0f, 0.88f, 0.45f};
    return PaintBy(256, 128, [&](float x, float y) {
        const float d = RoundedBox(x, y, 128.0f, 64.0f, 126.0f, 62.0f, 10.0f);
        Rgb ink = Mix(skyTop, skyLow, y / 128.0f);
        // Five houses along the bottom, each with a gable roof and a lit window.
        for (int h = 0; h < 5; ++h) {
            const float cx = 28.0f + static_cast<float>(h) * 50.0f;
            const float top = 64.0f + static_cast<float>((h * 7) % 3) * 8.0f;
            const float house = BoxDistance(x, y, cx, (top + 128.0f) * 0.5f, 20.0f, (128.0f - top) * 0.5f);
            const float gable = std::max(y - top, std::fabs(x - cx) * 0.9f - (y - top) - 20.0f);
            const float pane = BoxDistance(x, y, cx, top + 20.0f, 5.0f, 6.0f);
            if (house < 0.0f) ink = Mix(walls[static_cast<size_t>(h) % walls.size()], window, Coverage(pane));
            if (gable < 0.0f) ink = Mix(roof, {0, 0, 0}, static_cast<float>(h % 2) * 0.15f);
        }
        return Argb(Coverage(d), Mix(frame, ink, Coverage(d + 4.0f)));
    });
}

img::Picture UpgradeCounter() {
    const Rgb brass{0.85f, 0.66f, 0.25f};
    const Rgb marble{0.93f, 0.92f, 0.90f};
    const Rgb copper{0.80f, 0.42f, 0.20f};
    const Rgb rim{0.40f, 0.26f, 0.08f};
    return PaintBy(128, 128, [&](float x, float y) {
        const float front = BoxDistance(x, y, 64.0f, 94.0f, 50.0f, 26.0f);
        const float top = BoxDistance(x, y, 64.0f, 64.0f, 56.0f, 5.0f);
        const float pot = DiscDistance(x, y, 44.0f, 44.0f, 14.0f);
        const float spout = BoxDistance(x, y, 62.0f, 40.0f, 8.0f, 2.5f);
        const float cup = BoxDistance(x, y, 88.0f, 50.0f, 8.0f, 9.0f);
        float alpha = 0.0f;
        Rgb ink = rim;
        auto layer = [&](float dist, const Rgb& colour) {
            if (dist < 0.5f) {
                ink = Mix(rim, colour, Coverage(dist + 2.0f));
                alpha = std::max(alpha, Coverage(dist));
            }
        };
        layer(front, Mix(brass, {1, 1, 1}, static_cast<int>(y / 10.0f) % 2 ? 0.2f : 0.0f));
        layer(top, marble);
        layer(std::min(pot, spout), copper);
        layer(cup, {1, 1, 1});
        return Argb(alpha, ink);
    });
}

// A round face on a disc: skin, hair over the top of the head, two eyes and a smile.
struct Face {
    float cx, cy, radius;
    Rgb skin, hair;
};

// The face's colour and coverage at a point; coverage 0 outside.
float PaintFace(const Face& f, float x, float y, Rgb& ink) {
    const float head = DiscDistance(x, y, f.cx, f.cy, f.radius);
    if (head > 0.5f) return 0.0f;
    const float r = f.radius;
    const float hair = std::max(head, (y - f.cy) + r * 0.25f - std::fabs(x - f.cx) * 0.35f);
    const float eyes = std::min(DiscDistance(x, y, f.cx - r * 0.35f, f.cy + r * 0.05f, r * 0.1f),
                                DiscDistance(x, y, f.cx + r * 0.35f, f.cy + r * 0.05f, r * 0.1f));
    const float smile = std::max(std::fabs(DiscDistance(x, y, f.cx, f.cy + r * 0.2f, r * 0.42f)) - r * 0.06f,
                                 f.cy + r * 0.35f - y);
    const Rgb dark{0.2f, 0.12f, 0.08f};
    ink = Mix(f.skin, f.hair, Coverage(hair));
    ink = Mix(ink, dark, std::max(Coverage(eyes), Coverage(smile)));
    return Coverage(head);
}

img::Picture CustomerIcon(const Rgb& ground, const Face& first, const Face* second) {
    return PaintBy(64, 64, [&](float x, float y) {
        const float disc = DiscDistance(x, y, 32.0f, 32.0f, 30.0f);
        Rgb ink = Mix(Mix(ground, {0, 0, 0}, 0.35f), ground, Coverage(disc + 2.5f));
        Rgb face{0, 0, 0};
        for (const Face* f : {second, &first}) {
            if (!f) continue;
            const float covered = PaintFace(*f, x, y, face);
            ink = Mix(ink, face, covered);
        }
        return Argb(Coverage(disc), ink);
    });
}

img::Picture ProfilePicture(const Rgb& ground, const Face& face) {
    const Rgb frame{0.45f, 0.27f, 0.13f};
    return PaintBy(128, 128, [&](float x, float y) {
        const float d = RoundedBox(x, y, 64.0f, 64.0f, 62.0f, 62.0f, 14.0f);
        Rgb ink = Mix(ground, Mix(ground, {1, 1, 1}, 0.3f), 1.0f - y / 128.0f);
        // Shoulders under the face.
        const float body = DiscDistance(x, y, 64.0f, 150.0f, 52.0f);
        ink = Mix(ink, Mix(face.hair, ground, 0.5f), Coverage(body));
        Rgb skin{0, 0, 0};
        ink = Mix(ink, skin, PaintFace(face, x, y, skin));
        return Argb(Coverage(d), Mix(frame, ink, Coverage(d + 4.0f)));
    });
}

img::Picture ProfileSelector() {
    const Rgb gold{1.0f, 0.82f, 0.25f};
    return PaintBy(128, 128, [&](float x, float y) {
        const float outer = RoundedBox(x, y, 64.0f, 64.0f, 63.0f, 63.0f, 16.0f);
        const float ring = std::max(outer, -(outer + 7.0f));
        return Argb(Coverage(ring), Mix(gold, {1, 1, 1}, Coverage(std::fabs(outer + 3.5f) - 1.0f) * 0.5f));
    });
}

std::string SpriteLine(const std::string& name) {
    return "\t{ Name = \"" + name + "\", ImageFile = \"ui_img/shop/" + name + ".png\", SpriteC = 1 },\n";
}

}  // namespace

bool WriteShopArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "shop";
    std::string sprites =
        "-- The pictures of the shop before the day (written by tools/artgen): the upgrade tag, the\n"
        "-- menu spot's marker, the menu cards and lock, the shop page's bar and region picture, the\n"
        "-- upgrade's card, the customer kinds' faces, the new player's pictures and their frame.\n"
        "Sprites =\n"
        "{\n";
    bool written = true;
    auto add = [&](const std::string& name, const img::Picture& picture) {
        written = Write(folder / (name + ".png"), picture) && written;
        sprites += SpriteLine(name);
    };
    add("tag", Tag());
    add("ui_menu_switch", MenuSwitch());
    const Rgb rose{0.92f, 0.55f, 0.62f};
    const Rgb mint{0.45f, 0.80f, 0.65f};
    add("ui_menu_choice1_slot_selected", ChoiceCard(rose, true));
    add("ui_menu_choice1_slot_unselected", ChoiceCard(rose, false));
    add("ui_menu_choice2_slot_selected", ChoiceCard(mint, true));
    add("ui_menu_choice2_slot_unselected", ChoiceCard(mint, false));
    add("menu_lock", Lock());
    add("shop_bar", ShopBar());
    add("chapter_town", ChapterTown());
    add("upgrade_counter_img", UpgradeCounter());

    const Rgb skin{0.98f, 0.82f, 0.68f};
    const Rgb flushed{0.95f, 0.55f, 0.45f};
    const Rgb brown{0.40f, 0.24f, 0.12f};
    const Rgb blond{0.95f, 0.80f, 0.40f};
    const Rgb black{0.15f, 0.12f, 0.10f};
    const Rgb red{0.75f, 0.30f, 0.12f};
    const Rgb grey{0.70f, 0.70f, 0.72f};
    add("icon_visitor", CustomerIcon({0.55f, 0.70f, 0.90f}, {32.0f, 34.0f, 20.0f, skin, brown}, nullptr));
    add("icon_rushed", CustomerIcon({0.95f, 0.75f, 0.35f}, {32.0f, 34.0f, 20.0f, flushed, black}, nullptr));
    const Face friendRight{40.0f, 30.0f, 15.0f, skin, blond};
    add("icon_pair", CustomerIcon({0.70f, 0.85f, 0.55f}, {24.0f, 38.0f, 15.0f, skin, red}, &friendRight));
    add("icon_casuals", CustomerIcon({0.72f, 0.60f, 0.88f}, {32.0f, 34.0f, 20.0f, skin, grey}, nullptr));

    const std::array<Rgb, 5> grounds{
        {{0.55f, 0.70f, 0.90f}, {0.92f, 0.62f, 0.70f}, {0.60f, 0.82f, 0.55f}, {0.95f, 0.80f, 0.40f}, {0.72f, 0.60f, 0.88f}}};
    const std::array<Rgb, 5> hairs{{brown, blond, black, red, grey}};
    for (size_t i = 0; i < grounds.size(); ++i)
        add("profile_pic" + std::to_string(i + 1), ProfilePicture(grounds[i], {64.0f, 60.0f, 34.0f, skin, hairs[i]}));
    add("profile_selector", ProfileSelector());
    sprites += "}\n";
    return WriteText(folder / "sprites.lua", sprites) && written;
}

}  // namespace artgen
