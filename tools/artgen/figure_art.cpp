// The demo's figures: the pictures of their parts and the sources of their animations, in
// vanim/ (the pack vanim/mega.p2k is built from them by tools/vanimpack):
// - the plain figure: figure_head.png (32 x 32), figure_body.png (32 x 64), figure_limb.png and
//   figure_limb_back.png (16 x 64, the far-side limbs darker), figure_shadow.png (64 x 16);
//   idle.va1 (30 frames: breathing and a slight arm sway) and walk.va1 (24 frames: a walk
//   cycle in place), Lua tables "VA1Objects" of the 12 parts, each a quad per frame;
// - the actors, the heroine and a customer: <actor>_head.png, _head_back.png (the hair seen
//   from behind), _body.png, _limb.png, _limb_back.png, and for the facings frontface,
//   rightface and backface the animations <actor>_<facing>_idle1, _walk (24 frames) and
//   _work (20 frames), 11 parts each: actors draw the shared ui_img/actors/shadow.png instead;
//   the customer also has each of them with the suffix "_agitated" and "_angry", its moods,
//   and, seated on a chair (seen from the side only: the chairs stand beside their tables),
//   "customer_rightface_idle1_sitting" and "_work_sitting", each also in its moods
//   ("customer_rightface_idle1_agitated_sitting"): the thighs forward on the seat, the shins
//   down, and a "mask" part over the body above the lap, where the figure shows over a table.
// The figures stand with their feet at the origin, 120 pixels tall; their frames are computed
// here from a small joint chain, so nothing is typed by hand.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/figure_source.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

float Disc(float u, float v) { return 1.0f - std::sqrt(u * u + v * v); }

// The figures' shadow: a half-opaque black ellipse, 64 x 16.
img::Picture Shadow() { return SoftDisc(64, 16, {0, 0, 0}, 0.5f); }

// One part of the figure: its name, its picture and where it sorts. Its quad in a frame comes
// from a joint along an angle (Segment) or is a free rectangle around a centre (Box).
struct Part {
    std::string name;
    std::string kind;  // the picture: vanim/<look>_<kind>.png
    float sort;
};

Point End(const Point& joint, float degrees, float length) {
    const float a = degrees * kPi / 180.0f;
    return {joint.x - std::sin(a) * length, joint.y + std::cos(a) * length};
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
using PartTable = std::array<Part, kParts>;
// Seen from the side (facing right): the far limbs behind the body, the near ones before it.
const PartTable kSideParts = {{
    {"shadow", "shadow", -5.0f},
    {"arm_upper_far", "limb_back", -2.0f},
    {"arm_lower_far", "limb_back", -2.1f},
    {"leg_upper_far", "limb_back", -1.0f},
    {"leg_lower_far", "limb_back", -1.1f},
    {"pelvis", "body", 0.0f},
    {"body", "body", 0.5f},
    {"head", "head", 0.8f},
    {"leg_upper_near", "limb", 1.0f},
    {"leg_lower_near", "limb", 1.1f},
    {"arm_upper_near", "limb", 2.0f},
    {"arm_lower_near", "limb", 2.1f},
}};
// Seen from the front or the back: "far" is the figure's left side of the picture, both
// sides in full view; the legs under the pelvis, the arms over the body. From the back the
// head shows its hair.
const PartTable kFrontParts = {{
    {"shadow", "shadow", -5.0f},
    {"arm_upper_far", "limb", 0.6f},
    {"arm_lower_far", "limb", 0.7f},
    {"leg_upper_far", "limb", -1.0f},
    {"leg_lower_far", "limb", -1.1f},
    {"pelvis", "body", 0.0f},
    {"body", "body", 0.5f},
    {"head", "head", 0.8f},
    {"leg_upper_near", "limb", -1.0f},
    {"leg_lower_near", "limb", -1.1f},
    {"arm_upper_near", "limb", 0.6f},
    {"arm_lower_near", "limb", 0.7f},
}};

// The 12 quads of a pose seen from the side, in the part tables' order.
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

// The 12 quads of a pose seen from the front (or the back: the same outline). Hip angles
// lift a leg (its thigh foreshortened), shoulder angles swing an arm out from the body.
std::vector<Quad> BuildFront(const Pose& pose) {
    const Point hip{0.0f, -62.0f + pose.bob};
    const Point neck{hip.x, hip.y - 40.0f};
    std::vector<Quad> quads(kParts);
    quads[0] = Box({0.0f, 0.0f}, 56.0f, 12.0f);
    for (int side = 0; side < 2; ++side) {
        const float outwards = side == 0 ? 1.0f : -1.0f;  // positive angles turn towards -x
        const Point shoulder{-outwards * 15.0f, hip.y - 36.0f};
        const float upper = 18.0f * std::cos(pose.elbow[side] * kPi / 180.0f * 0.5f);
        const float armAngle = outwards * (4.0f + std::fabs(pose.shoulder[side]) * 0.3f);
        const Point elbow = End(shoulder, armAngle, upper);
        const int arm = side == 0 ? 1 : 10;
        const int leg = side == 0 ? 3 : 8;
        quads[arm] = Segment(shoulder, armAngle, upper, 9.0f);
        quads[arm + 1] = Segment(elbow, armAngle - outwards * pose.elbow[side], 17.0f, 8.0f);
        const Point legTop{-outwards * 7.0f, hip.y};
        const float thigh = 30.0f * std::cos(pose.hip[side] * kPi / 180.0f);
        const Point knee = End(legTop, 0.0f, thigh);
        quads[leg] = Segment(legTop, 0.0f, thigh, 11.0f);
        quads[leg + 1] = Segment(knee, 0.0f, 28.0f, 10.0f);
    }
    quads[5] = Box({hip.x, hip.y + 2.0f}, 26.0f, 14.0f);
    quads[6] = Segment(hip, 180.0f, 40.0f, 26.0f);
    quads[7] = Box({neck.x, neck.y - 13.0f}, 26.0f, 26.0f);
    return quads;
}

// Working at a counter: both arms reach forwards and stir.
Pose WorkPose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose;
    pose.bob = std::sin(t) * 1.0f;
    pose.lean = 6.0f;
    for (int side = 0; side < 2; ++side) {
        const float phase = side == 0 ? t : t + kPi * 0.5f;
        pose.shoulder[side] = -50.0f + std::sin(phase) * 12.0f;
        pose.elbow[side] = 40.0f + std::cos(phase) * 15.0f;
    }
    pose.hip[0] = -4.0f;
    pose.hip[1] = 4.0f;
    return pose;
}

// A customer's moods (the actor state its group sets as its patience runs low): agitated,
// hands on the hips and a foot tapping; angry, fists shaking over a forward lean. Walking and
// working keep their motion, leaning into it.
Pose AgitatedIdlePose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose = IdlePose(frame, frames);
    pose.shoulder[0] = 35.0f;
    pose.shoulder[1] = -35.0f;
    pose.elbow[0] = pose.elbow[1] = 95.0f;
    pose.knee[1] = std::max(0.0f, std::sin(t * 3.0f)) * 20.0f;
    return pose;
}

Pose AngryIdlePose(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames) * 2.0f * kPi;
    Pose pose = IdlePose(frame, frames);
    pose.lean = 8.0f;
    pose.shoulder[0] = -120.0f + std::sin(t * 4.0f) * 15.0f;
    pose.shoulder[1] = -120.0f - std::sin(t * 4.0f) * 15.0f;
    pose.elbow[0] = pose.elbow[1] = 30.0f;
    return pose;
}

Pose AgitatedWalkPose(int frame, int frames) {
    Pose pose = WalkPose(frame, frames);
    pose.lean += 4.0f;
    return pose;
}

Pose AngryWalkPose(int frame, int frames) {
    Pose pose = WalkPose(frame, frames);
    pose.lean += 10.0f;
    pose.bob *= 1.5f;
    return pose;
}

Pose AngryWorkPose(int frame, int frames) {
    Pose pose = WorkPose(frame, frames);
    pose.lean += 6.0f;
    return pose;
}

// Seated on a chair whose seat is 30 pixels high: the hip lowered by 24, the thighs forward
// along the seat, the shins hanging down in front of it. Idle, the hands rest on the lap;
// working, they reach forwards to the table; the moods keep their arms and lean over the lap.
Pose Seated(Pose pose) {
    pose.bob += 24.0f;
    pose.hip[0] = -86.0f;
    pose.hip[1] = -94.0f;
    pose.knee[0] = pose.knee[1] = 90.0f;
    return pose;
}

Pose SittingIdlePose(int frame, int frames) {
    Pose pose = Seated(IdlePose(frame, frames));
    pose.shoulder[0] = -20.0f + pose.shoulder[0] * 0.5f;
    pose.shoulder[1] = -26.0f + pose.shoulder[1] * 0.5f;
    pose.elbow[0] = pose.elbow[1] = 60.0f;
    return pose;
}

Pose SittingWorkPose(int frame, int frames) { return Seated(WorkPose(frame, frames)); }

Pose SittingAgitatedPose(int frame, int frames) {
    const Pose standing = AgitatedIdlePose(frame, frames);
    Pose pose = Seated(standing);
    // The foot taps, swinging forwards from the knee.
    pose.knee[1] -= standing.knee[1];
    return pose;
}

Pose SittingAngryPose(int frame, int frames) { return Seated(AngryIdlePose(frame, frames)); }

Pose SittingAngryWorkPose(int frame, int frames) { return Seated(AngryWorkPose(frame, frames)); }

// How a figure looks: its pictures' prefix and whether the figure carries its own shadow
// (an actor draws a shared "shadow" picture under its figure instead).
struct Look {
    std::string prefix;
    bool shadow;
};

bool WriteSource(const std::filesystem::path& path, const Look& look, const PartTable& parts,
                 const std::vector<std::vector<Quad>>& keyed) {
    std::vector<SourcePart> written;
    for (int p = look.shadow ? 0 : 1; p < kParts; ++p) {
        written.push_back({parts[p].name, "vanim/" + look.prefix + "_" + parts[p].kind + ".png", parts[p].sort, p});
    }
    return WriteFigureSource(path, written, keyed);
}

// The engine draws a figure's frames mirrored unless it is told the figure faces along x, so
// an actor's "rightface" frames are written facing -x: the poses above face +x.
std::vector<std::vector<Quad>> ForRightFace(std::vector<std::vector<Quad>> frames) {
    for (std::vector<Quad>& quads : frames)
        for (Quad& quad : quads)
            for (Point& corner : quad.corners) corner.x = -corner.x;
    return frames;
}

// The seated figure's frames seen from the side, each with one more quad: the mask over the
// body from the lap up to the shoulders, hands reaching forwards included (above it nothing of
// the figure can meet a table).
std::vector<std::vector<Quad>> SittingFrames(int frames, Pose (*poseAt)(int, int)) {
    std::vector<std::vector<Quad>> keyed;
    for (int f = 0; f < frames; ++f) {
        std::vector<Quad> quads = Build(poseAt(f, frames));
        quads.push_back(Box({10.0f, -72.0f}, 84.0f, 56.0f));
        keyed.push_back(quads);
    }
    return keyed;
}

// A customer's seated animations, "<prefix>_rightface_<motion>[_<mood>]_sitting" (left is
// right mirrored; the chairs turn their customers towards tables beside them).
bool WriteSittingFigure(const std::filesystem::path& folder, const std::string& prefix) {
    struct Motion {
        const char* name;  // motion and mood, as the actor's animation names have them
        int frames;
        Pose (*poseAt)(int, int);
    };
    const Motion motions[] = {{"idle1", 30, SittingIdlePose},          {"work", 20, SittingWorkPose},
                              {"idle1_agitated", 30, SittingAgitatedPose}, {"work_agitated", 20, SittingWorkPose},
                              {"idle1_angry", 30, SittingAngryPose},      {"work_angry", 20, SittingAngryWorkPose}};
    std::vector<SourcePart> parts;
    for (int p = 1; p < kParts; ++p) {
        parts.push_back({kSideParts[p].name, "vanim/" + prefix + "_" + kSideParts[p].kind + ".png", kSideParts[p].sort, p});
    }
    const std::vector<SourcePart> masks = {{"mask", "vanim/" + prefix + "_body.png", 3.0f, kParts}};
    bool written = true;
    for (const Motion& motion : motions) {
        const std::string name = prefix + "_rightface_" + motion.name + "_sitting.va1";
        written =
            WriteFigureSource(folder / name, parts, ForRightFace(SittingFrames(motion.frames, motion.poseAt)), masks) &&
            written;
    }
    return written;
}

enum class View { Side, Front, Back };

std::vector<std::vector<Quad>> Frames(View view, int frames, Pose (*poseAt)(int, int)) {
    std::vector<std::vector<Quad>> keyed;
    for (int f = 0; f < frames; ++f) {
        const Pose pose = poseAt(f, frames);
        keyed.push_back(view == View::Side ? Build(pose) : BuildFront(pose));
    }
    return keyed;
}

// The colours of an actor's pictures.
struct Palette {
    Rgb skin, top, limbs, hair;
};

bool WritePictures(const std::filesystem::path& folder, const std::string& prefix, const Palette& colours) {
    bool written = Write(folder / (prefix + "_head.png"), Shape(32, 32, colours.skin, Disc));
    written = Write(folder / (prefix + "_head_back.png"), Shape(32, 32, colours.hair, Disc)) && written;
    written = Write(folder / (prefix + "_body.png"), Shape(32, 64, colours.top, RoundedBox)) && written;
    written = Write(folder / (prefix + "_limb.png"), Shape(16, 64, colours.limbs, Capsule)) && written;
    return Write(folder / (prefix + "_limb_back.png"), Shape(16, 64, Mix(colours.limbs, {0, 0, 0}, 0.35f), Capsule)) &&
           written;
}

// An actor's figure: its pictures and, for each facing the figures are drawn in (left is
// right mirrored), the animations "<prefix>_<facing>_idle1", "_walk" and "_work".
// With moods, also the customer's agitated and angry variants of each.
bool WriteActorFigure(const std::filesystem::path& folder, const std::string& prefix, const Palette& colours,
                      bool moods) {
    bool written = WritePictures(folder, prefix, colours);
    PartTable back = kFrontParts;
    back[7].kind = "head_back";
    struct Facing {
        const char* name;
        View view;
        const PartTable* parts;
    };
    const Facing facings[] = {{"frontface", View::Front, &kFrontParts},
                              {"rightface", View::Side, &kSideParts},
                              {"backface", View::Back, &back}};
    struct Motion {
        const char* name;
        int frames;
        Pose (*poseAt)(int, int);
    };
    const Motion motions[] = {{"idle1", 30, IdlePose}, {"walk", 24, WalkPose}, {"work", 20, WorkPose}};
    const auto ActorFrames = [](View view, const Motion& motion) {
        std::vector<std::vector<Quad>> frames = Frames(view, motion.frames, motion.poseAt);
        return view == View::Side ? ForRightFace(std::move(frames)) : frames;
    };
    const Look look{prefix, false};
    for (const Facing& facing : facings) {
        for (const Motion& motion : motions) {
            const std::string name = prefix + "_" + facing.name + "_" + motion.name + ".va1";
            written = WriteSource(folder / name, look, *facing.parts, ActorFrames(facing.view, motion)) && written;
        }
    }
    if (!moods) return written;
    // The moods: "<prefix>_<facing>_<motion>_agitated" and "_angry". An actor in a state
    // plays the state's animation and shows nothing when the figure lacks it.
    struct Mood {
        const char* name;
        Motion motions[3];
    };
    const Mood moodList[] = {
        {"agitated", {{"idle1", 30, AgitatedIdlePose}, {"walk", 24, AgitatedWalkPose}, {"work", 20, WorkPose}}},
        {"angry", {{"idle1", 30, AngryIdlePose}, {"walk", 24, AngryWalkPose}, {"work", 20, AngryWorkPose}}},
    };
    for (const Mood& mood : moodList) {
        for (const Facing& facing : facings) {
            for (const Motion& motion : mood.motions) {
                const std::string name =
                    prefix + "_" + facing.name + "_" + motion.name + "_" + mood.name + ".va1";
                written = WriteSource(folder / name, look, *facing.parts, ActorFrames(facing.view, motion)) && written;
            }
        }
    }
    return written;
}

}  // namespace

bool WriteFigureArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "vanim";
    bool written = Write(folder / "figure_head.png", Shape(32, 32, {0.96f, 0.78f, 0.58f}, Disc));
    written = Write(folder / "figure_body.png", Shape(32, 64, {0.20f, 0.45f, 0.85f}, RoundedBox)) && written;
    written = Write(folder / "figure_limb.png", Shape(16, 64, {0.90f, 0.55f, 0.20f}, Capsule)) && written;
    written = Write(folder / "figure_limb_back.png", Shape(16, 64, {0.60f, 0.35f, 0.12f}, Capsule)) && written;
    written = Write(folder / "figure_shadow.png", Shadow()) && written;
    const Look figure{"figure", true};
    written = WriteSource(folder / "idle.va1", figure, kSideParts, Frames(View::Side, 30, IdlePose)) && written;
    written = WriteSource(folder / "walk.va1", figure, kSideParts, Frames(View::Side, 24, WalkPose)) && written;

    // The actors' figures: the heroine in a red dress, a customer in green and grey.
    written = WriteActorFigure(
                  folder, "heroine",
                  {{0.96f, 0.78f, 0.58f}, {0.85f, 0.22f, 0.30f}, {0.96f, 0.78f, 0.58f}, {0.45f, 0.25f, 0.10f}},
                  false) &&
              written;
    written = WriteActorFigure(
                  folder, "customer",
                  {{0.80f, 0.60f, 0.42f}, {0.25f, 0.65f, 0.35f}, {0.40f, 0.42f, 0.50f}, {0.10f, 0.08f, 0.06f}},
                  true) &&
              written;
    written = WriteSittingFigure(folder, "customer") && written;
    // The shadow every actor draws under its feet.
    return Write(data / "ui_img" / "actors" / "shadow.png", Shadow()) && written;
}

}  // namespace artgen
