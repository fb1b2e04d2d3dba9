// The demo's figure: the pictures of its parts and the sources of its two animations, in
// vanim/ (the pack vanim/mega.p2k is built from them by tools/vanimpack):
// - figure_head.png (32 x 32), figure_body.png (32 x 64), figure_limb.png and
//   figure_limb_back.png (16 x 64, the far-side limbs darker), figure_shadow.png (64 x 16);
// - idle.va1 (30 frames: breathing and a slight arm sway) and walk.va1 (24 frames: a walk
//   cycle in place), Lua tables "VA1Objects" of the 12 parts, each a quad per frame.
// The figure stands with its feet at the origin, 120 pixels tall, facing right; its frames
// are computed here from a small joint chain, so nothing is typed by hand.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

struct Point {
    float x, y;
};

// The ink of a picture cell: 0 outside, 1 inside, with a darker rim near the edge.
img::Picture Shape(uint32_t width, uint32_t height, const Rgb& colour, float (*inside)(float, float)) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Cell centre in -1..1 across each side.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const float d = inside(u, v);  // > 0 inside, the larger the deeper
            if (d <= 0.0f) continue;
            const Rgb ink = d < 0.15f ? Mix(colour, {0, 0, 0}, 0.5f) : colour;
            picture.SetArgb(x, y, Argb(1.0f, ink));
        }
    }
    return picture;
}

float Disc(float u, float v) { return 1.0f - std::sqrt(u * u + v * v); }
float RoundedBox(float u, float v) { return std::min(1.0f - std::fabs(u), 1.0f - std::fabs(v)) * 2.0f; }
// A capsule along v: half circles at both ends of a 16 x 64 picture.
float Capsule(float u, float v) {
    const float along = std::max(0.0f, std::fabs(v) - 0.75f) * 4.0f;
    return 1.0f - std::sqrt(u * u + along * along);
}

img::Picture Shadow() {
    img::Picture picture(64, 16, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / 8.0f - 1.0f;
            const float d = 1.0f - (u * u + v * v);
            if (d > 0.0f) picture.SetArgb(x, y, Argb(0.5f * d, {0, 0, 0}));
        }
    }
    return picture;
}

// One part of the figure in one frame: a quad from a joint along an angle (0 points down,
// positive turns towards the back: the figure faces +x), or a free rectangle around a centre.
struct Part {
    std::string name;
    std::string texture;
    float sort;
};

struct Quad {
    Point corners[4];  // top-left, top-right, bottom-right, bottom-left of the picture
};

Quad Segment(const Point& joint, float degrees, float length, float width) {
    const float a = degrees * kPi / 180.0f;
    const Point along{-std::sin(a), std::cos(a)};
    const Point across{along.y, -along.x};
    // The picture's round ends reach a little past both joints.
    const float pad = width * 0.5f;
    const Point start{joint.x - along.x * pad, joint.y - along.y * pad};
    const Point end{joint.x + along.x * (length + pad), joint.y + along.y * (length + pad)};
    const float h = width * 0.5f;
    return {{{start.x - across.x * h, start.y - across.y * h},
             {start.x + across.x * h, start.y + across.y * h},
             {end.x + across.x * h, end.y + across.y * h},
             {end.x - across.x * h, end.y - across.y * h}}};
}

Point End(const Point& joint, float degrees, float length) {
    const float a = degrees * kPi / 180.0f;
    return {joint.x - std::sin(a) * length, joint.y + std::cos(a) * length};
}

Quad Box(const Point& centre, float width, float height) {
    const float w = width * 0.5f, h = height * 0.5f;
    return {{{centre.x - w, centre.y - h}, {centre.x + w, centre.y - h}, {centre.x + w, centre.y + h},
             {centre.x - w, centre.y + h}}};
}

// The pose of one frame: joint angles in degrees and the body's height offset. Elbows bend
// the forearm forwards, knees the shin backwards.
struct Pose {
    float bob = 0;
    float lean = 0;
    float shoulder[2] = {0, 0};  // far, near
    float elbow[2] = {0, 0};
    float hip[2] = {0, 0};
    float knee[2] = {0, 0};
};

constexpr int kParts = 12;
const Part kFigure[kParts] = {
    {"shadow", "vanim/figure_shadow.png", -5.0f},  {"arm_upper_far", "vanim/figure_limb_back.png", -2.0f},
    {"arm_lower_far", "vanim/figure_limb_back.png", -2.1f}, {"leg_upper_far", "vanim/figure_limb_back.png", -1.0f},
    {"leg_lower_far", "vanim/figure_limb_back.png", -1.1f}, {"pelvis", "vanim/figure_body.png", 0.0f},
    {"body", "vanim/figure_body.png", 0.5f},        {"head", "vanim/figure_head.png", 0.8f},
    {"leg_upper_near", "vanim/figure_limb.png", 1.0f},   {"leg_lower_near", "vanim/figure_limb.png", 1.1f},
    {"arm_upper_near", "vanim/figure_limb.png", 2.0f},   {"arm_lower_near", "vanim/figure_limb.png", 2.1f},
};

// The 12 quads of a pose, in kFigure's order.
std::vector<Quad> Build(const Pose& pose) {
    const Point hip{0.0f, -62.0f + pose.bob};
    const Point neck = End(hip, 180.0f + pose.lean, 40.0f);
    std::vector<Quad> quads(kParts);
    quads[0] = Box({0.0f, 0.0f}, 56.0f, 12.0f);
    for (int side = 0; side < 2; ++side) {
        const Point shoulder = End(hip, 180.0f + pose.lean, 36.0f);
        const Point elbow = End(shoulder, pose.shoulder[side], 18.0f);
        const Point knee = End(hip, pose.hip[side], 30.0f);
        const int arm = side == 0 ? 1 : 10;
        const int leg = side == 0 ? 3 : 8;
        quads[arm] = Segment(shoulder, pose.shoulder[side], 18.0f, 9.0f);
        quads[arm + 1] = Segment(elbow, pose.shoulder[side] - pose.elbow[side], 17.0f, 8.0f);
        quads[leg] = Segment(hip, pose.hip[side], 30.0f, 11.0f);
        quads[leg + 1] = Segment(knee, pose.hip[side] + pose.knee[side], 28.0f, 10.0f);
    }
    quads[5] = Box({hip.x, hip.y + 2.0f}, 24.0f, 14.0f);
    quads[6] = Segment(hip, 180.0f + pose.lean, 40.0f, 24.0f);
    // Segment runs from the joint along the angle: the body's picture is upside down, which
    // a symmetric picture does not show.
    quads[7] = Box({neck.x + 2.0f, neck.y - 13.0f}, 26.0f, 26.0f);
    return quads;
}

Pose IdlePose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.bob = std::sin(t) * 1.5f;
    pose.lean = std::sin(t) * 1.0f;
    pose.shoulder[0] = 6.0f + std::sin(t) * 4.0f;
    pose.shoulder[1] = -6.0f - std::sin(t) * 4.0f;
    pose.elbow[0] = pose.elbow[1] = 12.0f;
    pose.hip[0] = -4.0f;
    pose.hip[1] = 4.0f;
    return pose;
}

Pose WalkPose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.bob = std::fabs(std::sin(t)) * 3.0f;  // lowest with the legs apart
    pose.lean = 4.0f;
    for (int side = 0; side < 2; ++side) {
        const float phase = side == 0 ? t : t + kPi;
        pose.hip[side] = std::sin(phase) * 25.0f;
        // The knee bends while the leg swings forwards (the hip angle falling).
        pose.knee[side] = std::max(0.0f, -std::cos(phase)) * 35.0f;
        pose.shoulder[side] = -std::sin(phase) * 22.0f;
        pose.elbow[side] = 20.0f;
    }
    return pose;
}

bool WriteSource(const std::filesystem::path& path, int frames, Pose (*poseAt)(int, int)) {
    std::vector<std::vector<Quad>> keyed;
    for (int f = 0; f < frames; ++f) keyed.push_back(Build(poseAt(f, frames)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "-- The demo figure (written by tools/artgen): " << kParts << " parts, " << frames
        << " frames; positions in pixels from the feet, uv across each part's picture.\n"
           "VA1Objects = {\n";
    char number[64];
    const auto put = [&](float v) {
        std::snprintf(number, sizeof(number), "%.2f", static_cast<double>(v));
        out << number;
    };
    static const Point kUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int p = 0; p < kParts; ++p) {
        out << "  { Name = \"" << kFigure[p].name << "\", IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 1, 3, 4 },\n"
            << "    Frames = {\n";
        for (int f = 0; f < frames; ++f) {
            out << "      { Tex = \"" << kFigure[p].texture << "\", Sort = " << kFigure[p].sort << ", Vertices = {";
            for (int c = 0; c < 4; ++c) {
                out << " { Pos = { ";
                put(keyed[f][p].corners[c].x);
                out << ", ";
                put(keyed[f][p].corners[c].y);
                out << " }, UV = { " << kUV[c].x << ", " << kUV[c].y << " } },";
            }
            out << " } },\n";
        }
        out << "    } },\n";
    }
    out << "}\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("artgen: %s\n", path.string().c_str());
    return true;
}

}  // namespace

bool WriteFigureArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "vanim";
    bool written = Write(folder / "figure_head.png", Shape(32, 32, {0.96f, 0.78f, 0.58f}, Disc));
    written = Write(folder / "figure_body.png", Shape(32, 64, {0.20f, 0.45f, 0.85f}, RoundedBox)) && written;
    written = Write(folder / "figure_limb.png", Shape(16, 64, {0.90f, 0.55f, 0.20f}, Capsule)) && written;
    written = Write(folder / "figure_limb_back.png", Shape(16, 64, {0.60f, 0.35f, 0.12f}, Capsule)) && written;
    written = Write(folder / "figure_shadow.png", Shadow()) && written;
    written = WriteSource(folder / "idle.va1", 30, IdlePose) && written;
    written = WriteSource(folder / "walk.va1", 24, WalkPose) && written;
    return written;
}

}  // namespace artgen
