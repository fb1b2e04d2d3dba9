// The demo's shop cat, an actor figure like the heroine's (vanim/, packed by tools/vanimpack):
// the pictures cat_head.png (32 x 32, a round head with two ears), cat_body.png (64 x 32),
// cat_limb.png and cat_limb_back.png (16 x 64, the far legs darker) and cat_tail.png (16 x 64),
// and for the facings frontface, rightface and backface the animations cat_<facing>_idle1
// (30 frames: breathing and a swaying tail), cat_<facing>_walk (24 frames: a four-legged
// walk cycle in place) and cat_<facing>_work (20 frames: grooming, a front paw raised to the
// lowered head), and cat_frontface_yowl (16 frames: the head thrown back, the tail up, the
// hungry cat's loop). The cat is drawn from the side in every facing (left is right
// mirrored); it stands with its feet at the origin, about 64 pixels tall, and draws the shared
// actor shadow under it, not one of its own.
//
// The cat's two bowls are props (prop_source.h): catbowl_food (a blue dish heaped with brown
// food) and catbowl_water (the dish filled with water), from the pictures prop_catbowl.png,
// prop_catfood.png and prop_catwater.png, about 40 pixels across.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/figure_source.h"
#include "tools/artgen/prop_source.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgb kFur{0.93f, 0.55f, 0.18f};

// A head: a disc in the lower part with two pointed ears on top.
float Head(float u, float v) {
    const float disc = 1.0f - std::sqrt(u * u + (v - 0.2f) * (v - 0.2f)) / 0.8f;
    // Each ear a triangle from the disc's top up to a point at (+-0.55, -0.95).
    float ear = -1.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float across = std::fabs(u - side * 0.55f);
        const float height = (v + 0.95f) / 0.8f;  // 0 at the tip, 1 at the base
        if (height >= 0.0f && height <= 1.0f) ear = std::max(ear, (height * 0.35f - across) * 2.0f);
    }
    return std::max(disc, ear);
}

struct Part {
    const char* name;
    const char* kind;  // the picture: vanim/cat_<kind>.png
    float sort;
};

constexpr int kParts = 7;
const std::array<Part, kParts> kCatParts = {{
    {"tail", "tail", -1.5f},
    {"leg_back_far", "limb_back", -1.0f},
    {"leg_front_far", "limb_back", -1.0f},
    {"body", "body", 0.0f},
    {"head", "head", 0.8f},
    {"leg_back_near", "limb", 1.0f},
    {"leg_front_near", "limb", 1.0f},
}};

// The pose of one frame: leg angles (back far, front far, back near, front near), the tail's
// angle and the body's height offset.
struct Pose {
    float bob = 0;
    float tail = 140.0f;
    float legs[4] = {0, 0, 0, 0};
    float headDrop = 0;  // pixels the head sinks towards the raised paw
};

std::vector<Quad> Build(const Pose& pose) {
    const float hipY = -24.0f + pose.bob;
    std::vector<Quad> quads(kParts);
    quads[0] = Segment({-28.0f, hipY - 10.0f}, pose.tail, 30.0f, 7.0f);
    const Point hips[4] = {{-20.0f, hipY}, {18.0f, hipY}, {-16.0f, hipY}, {22.0f, hipY}};
    const int slots[4] = {1, 2, 5, 6};
    for (int leg = 0; leg < 4; ++leg) quads[slots[leg]] = Segment(hips[leg], pose.legs[leg], 20.0f, 8.0f);
    quads[3] = Box({0.0f, hipY - 8.0f}, 64.0f, 26.0f);
    quads[4] = Box({34.0f, hipY - 28.0f + pose.headDrop}, 30.0f, 30.0f);
    return quads;
}

Pose IdlePose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.bob = std::sin(t) * 1.0f;
    pose.tail = 140.0f + std::sin(t) * 20.0f;
    return pose;
}

// Diagonal pairs swing together: the far back leg with the near front one.
Pose WalkPose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.bob = std::fabs(std::sin(t)) * 1.5f;
    pose.tail = 130.0f + std::sin(t * 2.0f) * 10.0f;
    const float swing = std::sin(t) * 22.0f;
    pose.legs[0] = swing;
    pose.legs[3] = swing;
    pose.legs[1] = -swing;
    pose.legs[2] = -swing;
    return pose;
}

// Grooming: the near front paw comes up towards the lowered head and strokes it.
Pose GroomPose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.tail = 150.0f + std::sin(t) * 8.0f;
    pose.headDrop = 6.0f + std::sin(t) * 2.0f;
    pose.legs[3] = -110.0f + std::sin(t) * 15.0f;
    return pose;
}

// Yowling: the head thrown back and bobbing with each cry, the tail held up straight.
Pose YowlPose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.tail = 175.0f + std::sin(t * 2.0f) * 4.0f;
    pose.headDrop = -6.0f - std::fabs(std::sin(t)) * 4.0f;
    pose.bob = -std::fabs(std::sin(t)) * 1.0f;
    return pose;
}

// A flat dish: the lower half of an ellipse under a thin rim.
float Dish(float u, float v) {
    if (v < -0.2f) return -1.0f;
    return 1.0f - std::sqrt(u * u + (v + 0.2f) * (v + 0.2f) / 1.44f);
}

// A heap: the upper half of an ellipse.
float Heap(float u, float v) {
    if (v > 0.6f) return -1.0f;
    return 1.0f - std::sqrt(u * u + (v - 0.6f) * (v - 0.6f) / 2.56f);
}

// The dish with its filling on top.
std::vector<PropObject> Bowl(const char* filling, int frames) {
    return {
        {"filling", filling, 0.0f, Still({0, -16, 36, 12}, frames)},
        {"dish", "prop_catbowl", 1.0f, Still({0, -8, 44, 16}, frames)},
    };
}

bool WriteSource(const std::filesystem::path& path, const std::vector<std::vector<Quad>>& keyed) {
    std::vector<SourcePart> parts;
    for (int p = 0; p < kParts; ++p) {
        parts.push_back(
            {kCatParts[p].name, std::string("vanim/cat_") + kCatParts[p].kind + ".png", kCatParts[p].sort, p});
    }
    return WriteFigureSource(path, parts, keyed);
}

std::vector<std::vector<Quad>> Frames(int frames, Pose (*poseAt)(int, int)) {
    std::vector<std::vector<Quad>> keyed;
    for (int f = 0; f < frames; ++f) keyed.push_back(Build(poseAt(f, frames)));
    return keyed;
}

}  // namespace

bool WriteCatArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "vanim";
    bool written = Write(folder / "cat_head.png", Shape(32, 32, kFur, Head));
    written = Write(folder / "cat_body.png", Shape(64, 32, kFur, RoundedBox)) && written;
    written = Write(folder / "cat_limb.png", Shape(16, 64, kFur, Capsule)) && written;
    written = Write(folder / "cat_limb_back.png", Shape(16, 64, Mix(kFur, {0, 0, 0}, 0.35f), Capsule)) && written;
    written = Write(folder / "cat_tail.png", Shape(16, 64, Mix(kFur, {0.4f, 0.2f, 0.05f}, 0.3f), Capsule)) && written;
    for (const char* facing : {"frontface", "rightface", "backface"}) {
        const std::string prefix = std::string("cat_") + facing;
        written = WriteSource(folder / (prefix + "_idle1.va1"), Frames(30, IdlePose)) && written;
        written = WriteSource(folder / (prefix + "_walk.va1"), Frames(24, WalkPose)) && written;
        written = WriteSource(folder / (prefix + "_work.va1"), Frames(20, GroomPose)) && written;
    }
    written = WriteSource(folder / "cat_frontface_yowl.va1", Frames(16, YowlPose)) && written;

    written = Write(folder / "prop_catbowl.png", Shape(32, 16, {0.25f, 0.45f, 0.80f}, Dish)) && written;
    written = Write(folder / "prop_catfood.png", Shape(32, 16, {0.45f, 0.27f, 0.12f}, Heap)) && written;
    written = Write(folder / "prop_catwater.png", Shape(32, 16, {0.60f, 0.85f, 0.95f}, Heap)) && written;
    const char* heading = "The shop cat's bowl";
    written = WritePropSource(folder / "catbowl_food.va1", heading, Bowl("prop_catfood", 8)) && written;
    written = WritePropSource(folder / "catbowl_water.va1", heading, Bowl("prop_catwater", 8)) && written;
    return written;
}

}  // namespace artgen
