// The auto-form bubble and the mini timers.
// - vanim/bubbleform_opening, bubbleform_active, bubbleform_merging, bubbleform_closing: the
//   bubble over a prop that shows the parts of an auto-formed item. Every one carries the
//   same objects:
//     "bubble"                    the rounded panel
//     "mergeitem1".."mergeitem3"  the collected parts in a row (a clear picture until dressed)
//     "mergeitem4"                the result, right of the parts (clear until dressed)
//     "fail"                      a red cross over the parts, shown on a failed merge
//   Opening grows the panel from its lower middle, active bobs it gently (looping), merging
//   slides the parts into the result and shrinks them, closing shrinks everything away.
// - vanim/autoform_panel.png, autoform_blank.png, autoform_fail.png: the bubble's pictures. The
//   panel and the cross are painted at power-of-two sides, larger than the boxes the
//   animations stretch them into, their shapes laid out in the units of those boxes.
// - ui_img/minitimer/: the two looks of the mini timer drawn over busy props and actors.
//   "minitimer_empty" (a pale dial with hour ticks), "minitimer_full" (the face that fills,
//   green) and "minitimer_hand"; "timer2_empty" (a dial split into thirds) and "timer2_hand".
//   A hand covers its whole dial so that it turns about the dial's centre; it points up.
//   sprites.lua names them. They keep their painted sizes (40 and 48 pixels), padded to 64 x 64
//   pictures whose pad the sprite entries clip off.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr const char* kHeading = "The auto-form bubble";
constexpr float kPi = 3.14159265f;
constexpr int32_t kParts = 3;

// ---- Bubble pictures ----------------------------------------------------------------------------

// A rounded pale-yellow panel with a brown rim, shown 128 x 48 pixels.
img::Picture Panel() {
    constexpr uint32_t kWidth = 128, kHeight = 48;
    constexpr float kRadius = 14.0f;
    const uint32_t paintedHeight = img::RoundUpToPowerOfTwo(kHeight);
    img::Picture picture(kWidth, paintedHeight, img::Format::A8R8G8B8);
    const Rgb rim{0.45f, 0.32f, 0.20f};
    const Rgb fill{1.0f, 0.97f, 0.85f};
    for (uint32_t y = 0; y < paintedHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = ShownCentre(x, kWidth, kWidth), py = ShownCentre(y, paintedHeight, kHeight);
            const float qx = std::abs(px - kWidth * 0.5f) - (kWidth * 0.5f - 1.0f - kRadius);
            const float qy = std::abs(py - kHeight * 0.5f) - (kHeight * 0.5f - 1.0f - kRadius);
            const float d =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - kRadius;
            const float outer = Coverage(d);
            if (outer <= 0.0f) continue;
            picture.SetArgb(x, y, Argb(outer, Mix(rim, fill, Coverage(d + 2.5f))));
        }
    }
    return picture;
}

// A red diagonal cross with soft edges, laid out on a 48-pixel square.
img::Picture Cross() {
    constexpr uint32_t kSize = 48;
    const uint32_t painted = img::RoundUpToPowerOfTwo(kSize);
    img::Picture picture(painted, painted, img::Format::A8R8G8B8);
    const Rgb red{0.85f, 0.10f, 0.10f};
    for (uint32_t y = 0; y < painted; ++y) {
        for (uint32_t x = 0; x < painted; ++x) {
            const float px = ShownCentre(x, painted, kSize) - kSize * 0.5f,
                        py = ShownCentre(y, painted, kSize) - kSize * 0.5f;
            // Distance to the two diagonals, the bars 8 px thick and 40 px long.
            const float along = std::max(std::abs(px + py), std::abs(px - py)) / std::sqrt(2.0f);
            const float across = std::min(std::abs(px - py), std::abs(px + py)) / std::sqrt(2.0f);
            const float d = std::max(across - 4.0f, along - 20.0f);
            const float cover = Coverage(d);
            if (cover > 0.0f) picture.SetArgb(x, y, Argb(cover, red));
        }
    }
    return picture;
}

// ---- Bubble animations --------------------------------------------------------------------------

enum class Phase { Opening, Active, Merging, Closing };

// Pixels from the bubble's anchor (y grows downwards): the panel's middle, the parts' row and
// the result's place.
constexpr float kPanelY = -30.0f;
constexpr float kPartSpacing = 26.0f;
constexpr float kFirstPartX = -44.0f;
constexpr float kResultX = 44.0f;
constexpr float kPartSize = 24.0f;
constexpr float kResultSize = 30.0f;

struct Pose {
    float scale = 1.0f;  // of the whole bubble about the anchor
    float bob = 0.0f;    // pixels up and down
    float merge = 0.0f;  // 0: parts in their row, 1: parts at the result
};

Pose PoseAt(Phase phase, int frame, int frames) {
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 1.0f;
    Pose pose;
    switch (phase) {
        case Phase::Opening:
            pose.scale = 0.2f + 0.8f * t + 0.12f * std::sin(t * kPi);
            break;
        case Phase::Active:
            pose.bob = 1.5f * std::sin(static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi);
            break;
        case Phase::Merging:
            pose.merge = t * t;
            break;
        case Phase::Closing:
            pose.scale = 1.0f - 0.9f * t;
            break;
    }
    return pose;
}

std::vector<PropObject> Bubble(Phase phase, int frames) {
    std::vector<PropObject> objects{{"bubble", "autoform_panel", 0.0f, {}},
                                    {"mergeitem4", "autoform_blank", 1.0f, {}},
                                    {"fail", "autoform_fail", 3.0f, {}}};
    for (int32_t i = 1; i <= kParts; ++i)
        objects.push_back({"mergeitem" + std::to_string(i), "autoform_blank", 2.0f, {}});
    for (int f = 0; f < frames; ++f) {
        const Pose pose = PoseAt(phase, f, frames);
        auto place = [&](float x, float y, float width, float height) {
            return PropBox{x * pose.scale, (y + pose.bob) * pose.scale, width * pose.scale, height * pose.scale, true};
        };
        objects[0].frames.push_back(place(0.0f, kPanelY, 128.0f, 48.0f));
        objects[1].frames.push_back(place(kResultX, kPanelY, kResultSize, kResultSize));
        objects[2].frames.push_back(place(kFirstPartX + kPartSpacing, kPanelY, 36.0f, 36.0f));
        for (int32_t i = 1; i <= kParts; ++i) {
            const float rowX = kFirstPartX + kPartSpacing * static_cast<float>(i - 1);
            const float x = rowX + (kResultX - rowX) * pose.merge;
            const float size = kPartSize * (1.0f - 0.7f * pose.merge);
            objects[static_cast<size_t>(2 + i)].frames.push_back(place(x, kPanelY, size, size));
        }
    }
    return objects;
}

// ---- Mini timer pictures ------------------------------------------------------------------------

// The pixel's offset from the picture's centre.
void FromCentre(uint32_t x, uint32_t y, uint32_t size, float& dx, float& dy) {
    dx = static_cast<float>(x) + 0.5f - size * 0.5f;
    dy = static_cast<float>(y) + 0.5f - size * 0.5f;
}

// A round dial: a pale face with a dark rim and `ticks` ticks at the rim (the first at 12).
img::Picture Dial(uint32_t size, int32_t ticks, const Rgb& face) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const Rgb rim{0.25f, 0.22f, 0.20f};
    const float radius = size * 0.5f - 1.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = 0.0f, dy = 0.0f;
            FromCentre(x, y, size, dx, dy);
            const float r = std::hypot(dx, dy);
            const float cover = Coverage(r - radius);
            if (cover <= 0.0f) continue;
            // Heading clockwise from 12 o'clock, and the distance to the nearest tick's line.
            const float heading = std::atan2(dx, -dy);
            const float step = 2.0f * kPi / static_cast<float>(ticks);
            const float nearest = std::round(heading / step) * step;
            const float offTick = std::abs(std::sin(heading - nearest)) * r;
            const bool tick = r > radius * 0.72f && offTick < 1.2f;
            const bool rimBand = r > radius - 2.5f;
            picture.SetArgb(x, y, Argb(cover, rimBand || tick ? rim : face));
        }
    }
    return picture;
}

// The first look's face: a green disc the size of the dial inside its rim.
img::Picture Face(uint32_t size) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const Rgb green{0.35f, 0.78f, 0.35f};
    const float radius = size * 0.5f - 3.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = 0.0f, dy = 0.0f;
            FromCentre(x, y, size, dx, dy);
            const float cover = Coverage(std::hypot(dx, dy) - radius);
            if (cover > 0.0f) picture.SetArgb(x, y, Argb(cover, green));
        }
    }
    return picture;
}

// A hand over the whole dial: a tapering dark needle from the centre up, a hub at the centre.
img::Picture Hand(uint32_t size) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const Rgb dark{0.15f, 0.12f, 0.10f};
    const float length = size * 0.5f - 5.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = 0.0f, dy = 0.0f;
            FromCentre(x, y, size, dx, dy);
            const float up = -dy;
            const float halfWidth = 1.8f * (1.0f - std::clamp(up / length, 0.0f, 1.0f)) + 0.5f;
            const float needle = std::max({std::abs(dx) - halfWidth, -up, up - length});
            const float hub = std::hypot(dx, dy) - 2.5f;
            const float cover = Coverage(std::min(needle, hub));
            if (cover > 0.0f) picture.SetArgb(x, y, Argb(cover, dark));
        }
    }
    return picture;
}

// The looks' painted sides; each entry clips off the pad to the right of and below the painting.
std::string TimerSprites(uint32_t firstLook, uint32_t secondLook) {
    std::string text =
        "-- The mini timers' pictures (written by tools/artgen): the filling dial and the dial in\n"
        "-- thirds, each with its hand, padded to power-of-two sides (ClipX and ClipY cut the pad off).\n"
        "Sprites =\n{\n";
    for (const char* name : {"minitimer_empty", "minitimer_full", "minitimer_hand", "timer2_empty", "timer2_hand"}) {
        const uint32_t size = std::string(name).starts_with("timer2_") ? secondLook : firstLook;
        text += "\t{ Name = \"" + std::string(name) + "\", ImageFile = \"ui_img/minitimer/" + name +
                ".png\", SpriteC = 1" + PaddingClip(size, size) + " },\n";
    }
    return text + "}\n";
}

}  // namespace

bool WriteAutoFormArt(const std::filesystem::path& data) {
    const std::filesystem::path vanim = data / "vanim";
    bool written = Write(vanim / "autoform_panel.png", Panel());
    written = Write(vanim / "autoform_blank.png", img::Picture(8, 8, img::Format::A8R8G8B8)) && written;
    written = Write(vanim / "autoform_fail.png", Cross()) && written;
    const std::pair<const char*, std::pair<Phase, int>> animations[] = {{"bubbleform_opening", {Phase::Opening, 8}},
                                                                        {"bubbleform_active", {Phase::Active, 30}},
                                                                        {"bubbleform_merging", {Phase::Merging, 12}},
                                                                        {"bubbleform_closing", {Phase::Closing, 6}}};
    for (const auto& [name, shape] : animations) {
        written = WritePropSource(vanim / (std::string(name) + ".va1"), kHeading, Bubble(shape.first, shape.second)) &&
                  written;
    }

    constexpr uint32_t kFirstLook = 40, kSecondLook = 48;
    const std::filesystem::path timers = data / "ui_img" / "minitimer";
    const auto padded = [&](const char* file, const img::Picture& picture) {
        return Write(timers / file, PadToPowerOfTwo(picture));
    };
    written = padded("minitimer_empty.png", Dial(kFirstLook, 12, {0.96f, 0.94f, 0.88f})) && written;
    written = padded("minitimer_full.png", Face(kFirstLook)) && written;
    written = padded("minitimer_hand.png", Hand(kFirstLook)) && written;
    written = padded("timer2_empty.png", Dial(kSecondLook, 3, {0.90f, 0.92f, 0.98f})) && written;
    written = padded("timer2_hand.png", Hand(kSecondLook)) && written;
    return WriteText(timers / "sprites.lua", TimerSprites(kFirstLook, kSecondLook)) && written;
}

}  // namespace artgen
