// The customers' thought bubble and the pictures shown in it.
// - vanim/bubble_opening_x1..x3, bubble_active_x1..x3, bubble_closing_x1..x3: the order bubble
//   for one to three items, and bubble_opening_reward, bubble_active_reward,
//   bubble_closing_reward: the payment bubble. Every one of them carries the same objects, so
//   the bubble can show, hide and dress any of them whatever its mode:
//     "cloud"            the round puff with its tail, the only body an emote keeps
//     "bubble"           the wide panel behind the items and hearts
//     "ITEM1".."ITEM3"   the ordered items' sprites (shown in the order bubbles for as many
//                        items as the name says)
//     "bubble_emote"     an emote's sprite, in the middle of the puff
//     "coin1".."coin4"   a coin at the lower right of item i (liked items); in the payment
//                        bubble coin1 is the tip coin
//     "item1".."item4"   the payment sprite (item1, payment bubble only)
//     "heart1".."heart5" the patience hearts in a row under the items
//   Objects that the bubble dresses with a sprite (items, emote, payment) carry a clear
//   picture until it does. Opening grows the bubble from its tail, active bobs it gently
//   (looping), closing shrinks it back.
// - vanim/bubble_opening_head, bubble_active_head, bubble_closing_head: the teaching bubble
//   (the "head" suffix of the tutorial's orders and of a call for help): the one-item layout
//   with a larger ITEM1, since it often shows a face, and coin1 beside it.
// - vanim/bubble_cloud.png, bubble_panel.png, bubble_heart.png, bubble_coin.png and
//   bubble_blank.png: the bubble's own pictures.
// - ui_img/customers/payment1..payment4.png: the payment sprites, one to four coins (the
//   bubble picks more coins for more hearts left); heart.png: a heart; emote_angry.png: a
//   storm cloud a customer shows when leaving unserved; emote_prompt.png: a speech balloon
//   with an exclamation mark, a customer calling for help; sprites.lua names them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr const char* kHeading = "A customer bubble";
constexpr int32_t kItemSlots = 3;
constexpr int32_t kCoinSlots = 4;
constexpr int32_t kPaymentSlots = 4;
constexpr int32_t kHearts = 5;
// The side of an item's picture in the order bubbles and in the teaching bubble.
constexpr float kItemSize = 32.0f;
constexpr float kHeadSize = 44.0f;

// ---- Pictures -----------------------------------------------------------------------------------

// The pixel's centre in -1..1 across the picture.
float Unit(uint32_t i, uint32_t size) {
    return (static_cast<float>(i) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
}

// A white puff with a dark rim and a small tail puff at its lower left.
img::Picture Cloud() {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb rim{0.35f, 0.30f, 0.30f};
    const Rgb white{1.0f, 1.0f, 1.0f};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float body = std::hypot(px - 32.0f, py - 28.0f) - 25.0f;
            const float tail = std::hypot(px - 14.0f, py - 56.0f) - 6.0f;
            const float d = std::min(body, tail);
            const float outer = Coverage(d);
            const float inner = Coverage(d + 2.5f);
            picture.SetArgb(x, y, outer <= 0.0f ? 0u : Argb(outer, Mix(rim, white, inner)));
        }
    }
    return picture;
}

// A rounded white panel with a dark rim.
img::Picture Panel() {
    constexpr uint32_t kWidth = 128, kHeight = 64;
    constexpr float kRadius = 16.0f;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    const Rgb rim{0.35f, 0.30f, 0.30f};
    const Rgb white{1.0f, 1.0f, 1.0f};
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance to a rounded box inset by one pixel.
            const float qx = std::abs(px - kWidth * 0.5f) - (kWidth * 0.5f - 1.0f - kRadius);
            const float qy = std::abs(py - kHeight * 0.5f) - (kHeight * 0.5f - 1.0f - kRadius);
            const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                            kRadius;
            const float outer = Coverage(d);
            const float inner = Coverage(d + 2.5f);
            picture.SetArgb(x, y, outer <= 0.0f ? 0u : Argb(outer, Mix(rim, white, inner)));
        }
    }
    return picture;
}

// Whether the unit point lies inside the heart curve (x² + y² - 1)³ - x² y³ <= 0, y up.
bool InsideHeart(float x, float y) {
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

// A red heart with a light spot.
img::Picture Heart(uint32_t size) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const Rgb red{0.86f, 0.12f, 0.20f};
    const Rgb dark{0.55f, 0.05f, 0.10f};
    constexpr int kSamples = 4;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Four by four samples per pixel for smooth edges.
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / size * 2.0f - 1.0f;
                    const float v = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / size * 2.0f - 1.0f;
                    const float hx = u * 1.25f, hy = -v * 1.25f + 0.15f;
                    if (!InsideHeart(hx, hy)) continue;
                    ++inside;
                }
            }
            if (inside == 0) continue;
            const float u = Unit(x, size), v = Unit(y, size);
            const float shade = std::clamp((u + v) * 0.5f + 0.3f, 0.0f, 1.0f);
            Rgb colour = Mix(red, dark, shade);
            if (std::hypot(u + 0.35f, v + 0.3f) < 0.18f) colour = Mix(colour, {1, 1, 1}, 0.7f);
            picture.SetArgb(x, y, Argb(static_cast<float>(inside) / (kSamples * kSamples), colour));
        }
    }
    return picture;
}

// A gold coin with a darker rim and an embossed ring.
img::Picture Coin(uint32_t size) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const Rgb gold{0.98f, 0.80f, 0.22f};
    const Rgb rim{0.70f, 0.48f, 0.08f};
    const float radius = size * 0.5f - 1.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - size * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - size * 0.5f;
            const float r = std::hypot(dx, dy);
            const float cover = Coverage(r - radius);
            if (cover <= 0.0f) continue;
            const bool ring = std::abs(r - radius * 0.62f) < size / 32.0f + 0.5f;
            const Rgb colour = r > radius - size / 10.0f || ring ? rim : Mix(gold, {1, 1, 1}, dy < 0 ? 0.15f : 0.0f);
            picture.SetArgb(x, y, Argb(cover, colour));
        }
    }
    return picture;
}

// Copies the picture onto the target with its top left at (left, top), blending over.
void Stamp(img::Picture& target, const img::Picture& source, int32_t left, int32_t top) {
    for (uint32_t y = 0; y < source.height; ++y) {
        for (uint32_t x = 0; x < source.width; ++x) {
            const int32_t tx = left + static_cast<int32_t>(x), ty = top + static_cast<int32_t>(y);
            if (tx < 0 || ty < 0 || tx >= static_cast<int32_t>(target.width) ||
                ty >= static_cast<int32_t>(target.height))
                continue;
            const uint32_t over = source.GetArgb(x, y);
            const float a = static_cast<float>(over >> 24) / 255.0f;
            if (a <= 0.0f) continue;
            const uint32_t under = target.GetArgb(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty));
            const float b = static_cast<float>(under >> 24) / 255.0f;
            auto channel = [](uint32_t word, int shift) { return static_cast<float>((word >> shift) & 0xFF) / 255.0f; };
            const Rgb above{channel(over, 16), channel(over, 8), channel(over, 0)};
            const Rgb below{channel(under, 16), channel(under, 8), channel(under, 0)};
            const float outA = a + b * (1.0f - a);
            target.SetArgb(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty),
                           Argb(outA, Mix(below, above, outA > 0.0f ? a / outA : 1.0f)));
        }
    }
}

// The payment sprite: a stack of `coins` coins (1 to 4), more as the customers are happier.
img::Picture Payment(int32_t coins) {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const img::Picture coin = Coin(28);
    // Coins side by side in two rows, the back row first.
    static const int32_t kPlaces[kPaymentSlots][2] = {{18, 30}, {6, 18}, {30, 18}, {18, 4}};
    for (int32_t i = coins - 1; i >= 0; --i) Stamp(picture, coin, kPlaces[i][0], kPlaces[i][1]);
    return picture;
}

// A dark storm cloud with a yellow bolt.
img::Picture AngryCloud() {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb grey{0.35f, 0.35f, 0.42f};
    const Rgb bolt{1.0f, 0.85f, 0.15f};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float d = std::min({std::hypot(px - 22.0f, py - 28.0f) - 13.0f, std::hypot(px - 38.0f, py - 24.0f) - 15.0f,
                                      std::hypot(px - 48.0f, py - 32.0f) - 10.0f});
            const float cover = Coverage(d);
            // The bolt: a zigzag band below the cloud.
            const float zig = 32.0f + (py < 46.0f ? (py - 36.0f) * -0.6f : (py - 46.0f) * 0.6f - 6.0f);
            const bool inBolt = py > 34.0f && py < 60.0f && std::abs(px - zig) < 3.0f;
            if (inBolt && d > -4.0f) {
                picture.SetArgb(x, y, Argb(1.0f, bolt));
            } else if (cover > 0.0f) {
                picture.SetArgb(x, y, Argb(cover, Mix(grey, {0, 0, 0}, py > 34.0f ? 0.25f : 0.0f)));
            }
        }
    }
    return picture;
}

// A cream speech balloon with a dark rim and its tail at the lower left, an orange
// exclamation mark in it.
img::Picture PromptBalloon() {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb rim{0.35f, 0.30f, 0.30f};
    const Rgb cream{1.0f, 0.97f, 0.85f};
    const Rgb mark{0.92f, 0.40f, 0.10f};
    // The tail: a triangle under the balloon's left part, as the distances to its three edges
    // (positive inside).
    struct Edge {
        float ax, ay, bx, by;
    };
    static const Edge kTail[] = {
        {12.0f, 40.0f, 30.0f, 40.0f}, {30.0f, 40.0f, 9.0f, 59.0f}, {9.0f, 59.0f, 12.0f, 40.0f}};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // A box with rounded corners: 52 x 38 about (32, 26), corner radius 10.
            const float box = BoxDistance(px, py, 32.0f, 26.0f, 16.0f, 9.0f) - 10.0f;
            float tail = 1e9f;
            for (const Edge& e : kTail) {
                const float ex = e.bx - e.ax, ey = e.by - e.ay;
                // The cross product over the edge's length; the edges run clockwise on screen.
                const float inside = (ex * (py - e.ay) - ey * (px - e.ax)) / std::hypot(ex, ey);
                tail = std::min(tail, inside);
            }
            const float d = std::min(box, -tail);
            const float outer = Coverage(d);
            if (outer <= 0.0f) continue;
            const float inner = Coverage(d + 2.5f);
            // The mark: a bar with round ends over a dot.
            const float barY = std::clamp(py, 15.0f, 28.0f);
            const float bar = std::hypot(px - 32.0f, py - barY) - 3.5f;
            const float dot = DiscDistance(px, py, 32.0f, 37.0f, 4.0f);
            const Rgb fill = Mix(cream, mark, Coverage(std::min(bar, dot)));
            picture.SetArgb(x, y, Argb(outer, Mix(rim, fill, inner)));
        }
    }
    return picture;
}

// ---- Animations -------------------------------------------------------------------------------

// The bubble's layout at full size, in pixels from its anchor (the point over the customers'
// heads; y grows downwards).
struct Layout {
    float centreY = -58.0f;  // the panel's and the puff's middle
    float itemY = -68.0f;
    float heartY = -32.0f;
    float itemSpacing = 36.0f;
    float panelHeight = 76.0f;
};

enum class Phase { Opening, Active, Closing };

// The bubble's size and bob at frame f of n: opening grows from the tail, closing shrinks to it.
void Pose(Phase phase, int frame, int frames, float& scale, float& bob) {
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 1.0f;
    bob = 0.0f;
    switch (phase) {
        case Phase::Opening:
            // A small overshoot before settling at full size.
            scale = 0.2f + 0.8f * t + 0.15f * std::sin(t * 3.14159265f);
            break;
        case Phase::Active:
            scale = 1.0f;
            bob = 2.0f * std::sin(static_cast<float>(frame) / static_cast<float>(frames) * 6.2831853f);
            break;
        case Phase::Closing:
            scale = 1.0f - 0.9f * t;
            break;
    }
}

// One object of the bubble: its full-size box, picture, sort and whether this animation shows it.
struct Part {
    std::string name;
    std::string picture;
    float sort;
    PropBox box;
    bool shown;
};

// The objects of the order bubble for `items` items (1 to 3), or of the payment bubble (0);
// the items' pictures are `itemSize` pixels square, their coins follow them.
std::vector<Part> Parts(int32_t items, float itemSize) {
    const Layout layout;
    const bool payment = items == 0;
    const int32_t columns = payment ? 2 : items;
    const float panelWidth = 40.0f + layout.itemSpacing * static_cast<float>(std::max(columns, 2));
    std::vector<Part> parts{
        {"cloud", "bubble_cloud", 0.0f, {-4.0f, layout.centreY + 6.0f, 80.0f, 80.0f}, true},
        {"bubble", "bubble_panel", 1.0f, {0.0f, layout.centreY, panelWidth, layout.panelHeight}, true},
    };
    for (int32_t i = 1; i <= kItemSlots; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(items) + 1.0f) * 0.5f) * layout.itemSpacing;
        parts.push_back(
            {"ITEM" + std::to_string(i), "bubble_blank", 2.0f, {x, layout.itemY, itemSize, itemSize}, i <= items});
    }
    parts.push_back({"bubble_emote", "bubble_blank", 2.0f, {0.0f, layout.itemY + 4.0f, 40.0f, 40.0f}, true});
    for (int32_t i = 1; i <= kCoinSlots; ++i) {
        // Beside item i; in the payment bubble the tip coin beside the payment sprite.
        const float itemX = payment ? -12.0f
                                    : (static_cast<float>(i) - (static_cast<float>(items) + 1.0f) * 0.5f) *
                                          layout.itemSpacing;
        const bool shown = payment ? i == 1 : i <= items;
        const float side = payment ? 18.0f : 14.0f;
        const PropBox coin{itemX + (payment ? 34.0f : 13.0f * itemSize / kItemSize),
                           layout.itemY + 12.0f * itemSize / kItemSize, side, side};
        parts.push_back({"coin" + std::to_string(i), "bubble_coin", 3.0f, coin, shown});
    }
    for (int32_t i = 1; i <= kPaymentSlots; ++i) {
        parts.push_back({"item" + std::to_string(i), "bubble_blank", 2.0f, {-12.0f, layout.itemY, 40.0f, 40.0f},
                         payment && i == 1});
    }
    for (int32_t i = 1; i <= kHearts; ++i) {
        const float x = (static_cast<float>(i) - 3.0f) * 15.0f;
        parts.push_back({"heart" + std::to_string(i), "bubble_heart", 3.0f, {x, layout.heartY, 13.0f, 13.0f}, true});
    }
    return parts;
}

// The frames of one animation: every object's box scaled about the tail point (0, 0) and
// lifted by the bob.
std::vector<PropObject> Bubble(int32_t items, float itemSize, Phase phase, int frames) {
    std::vector<PropObject> objects;
    for (const Part& part : Parts(items, itemSize)) {
        PropObject object{part.name, part.picture, part.sort, {}};
        for (int f = 0; f < frames; ++f) {
            float scale = 1.0f, bob = 0.0f;
            Pose(phase, f, frames, scale, bob);
            object.frames.push_back({part.box.x * scale, part.box.y * scale + bob, part.box.width * scale,
                                     part.box.height * scale, part.shown});
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

bool WriteBubbleSet(const std::filesystem::path& vanim, const std::string& suffix, int32_t items,
                    float itemSize = kItemSize) {
    bool written = WritePropSource(vanim / ("bubble_opening_" + suffix + ".va1"), kHeading,
                                   Bubble(items, itemSize, Phase::Opening, 8));
    written = WritePropSource(vanim / ("bubble_active_" + suffix + ".va1"), kHeading,
                              Bubble(items, itemSize, Phase::Active, 30)) &&
              written;
    return WritePropSource(vanim / ("bubble_closing_" + suffix + ".va1"), kHeading,
                           Bubble(items, itemSize, Phase::Closing, 6)) &&
           written;
}

std::string SpriteList() {
    std::string text =
        "-- The customers' pictures (written by tools/artgen): the payment sprites shown in the payment\n"
        "-- bubble (more coins for more hearts left), a heart, the emote of a customer leaving\n"
        "-- unserved and the emote of a customer calling for help.\n"
        "Sprites =\n{\n";
    for (int32_t i = 1; i <= kPaymentSlots; ++i) {
        const std::string name = "payment" + std::to_string(i);
        text += "\t{ Name = \"" + name + "\", ImageFile = \"ui_img/customers/" + name + ".png\", SpriteC = 1 },\n";
    }
    text += "\t{ Name = \"heart\", ImageFile = \"ui_img/customers/heart.png\", SpriteC = 1 },\n";
    text += "\t{ Name = \"emote_angry\", ImageFile = \"ui_img/customers/emote_angry.png\", SpriteC = 1 },\n";
    text += "\t{ Name = \"emote_prompt\", ImageFile = \"ui_img/customers/emote_prompt.png\", SpriteC = 1 },\n";
    return text + "}\n";
}

}  // namespace

bool WriteBubbleArt(const std::filesystem::path& data) {
    const std::filesystem::path vanim = data / "vanim";
    bool written = Write(vanim / "bubble_cloud.png", Cloud());
    written = Write(vanim / "bubble_panel.png", Panel()) && written;
    written = Write(vanim / "bubble_heart.png", Heart(32)) && written;
    written = Write(vanim / "bubble_coin.png", Coin(32)) && written;
    written = Write(vanim / "bubble_blank.png", img::Picture(8, 8, img::Format::A8R8G8B8)) && written;
    for (int32_t items = 1; items <= kItemSlots; ++items) {
        written = WriteBubbleSet(vanim, "x" + std::to_string(items), items) && written;
    }
    written = WriteBubbleSet(vanim, "reward", 0) && written;
    written = WriteBubbleSet(vanim, "head", 1, kHeadSize) && written;

    const std::filesystem::path customers = data / "ui_img" / "customers";
    for (int32_t i = 1; i <= kPaymentSlots; ++i) {
        written = Write(customers / ("payment" + std::to_string(i) + ".png"), Payment(i)) && written;
    }
    written = Write(customers / "heart.png", Heart(32)) && written;
    written = Write(customers / "emote_angry.png", AngryCloud()) && written;
    written = Write(customers / "emote_prompt.png", PromptBalloon()) && written;
    return WriteText(customers / "sprites.lua", SpriteList()) && written;
}

}  // namespace artgen
