#pragma once
// Pieces shared by the generated figures (the plain figure, the actors, the shop cat): the
// pictures of their parts, the quads a joint chain places them on, and the animation source
// (a Lua table "VA1Objects", packed later by tools/vanimpack) the frames are written to.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/art_common.h"

namespace artgen {

struct Point {
    float x, y;
};

struct Quad {
    Point corners[4];  // top-left, top-right, bottom-right, bottom-left of the picture
};

// A picture inked where inside(u, v) > 0 (u, v from -1 to 1 across each side, at cell
// centres; the larger the deeper), with a darker rim near the edge.
img::Picture Shape(uint32_t width, uint32_t height, const Rgb& colour, float (*inside)(float, float));
float RoundedBox(float u, float v);
// A capsule along v: half circles at both ends of a 16 x 64 picture.
float Capsule(float u, float v);

// A quad from a joint along an angle (0 points down, positive turns towards the back: the
// figure faces +x), `width` across; its round ends reach half a width past both joints.
Quad Segment(const Point& joint, float degrees, float length, float width);
// A free rectangle around a centre.
Quad Box(const Point& centre, float width, float height);

// One part as the source names it: `quad` is its place in each frame's quads.
struct SourcePart {
    std::string name;
    std::string picture;  // the picture's path inside the data folder
    float sort;
    int quad;
};

// Writes the frames (each the quads of one pose) as an animation source, one object a part;
// the masks after them as objects of the type "mask" (shapes the game draws only into the
// stencil, never as pictures).
bool WriteFigureSource(const std::filesystem::path& path, const std::vector<SourcePart>& parts,
                       const std::vector<std::vector<Quad>>& frames, const std::vector<SourcePart>& masks = {});

}  // namespace artgen
