#pragma once
// The animation source of a generated prop: each object an axis-aligned quad per frame,
// written as the Lua table "VA1Objects" that tools/vanimpack packs.

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// An axis-aligned quad of one object in one frame, in pixels from the prop's feet; hidden
// frames draw nothing.
struct PropBox {
    float x, y;  // centre
    float width, height;
    bool visible = true;
};

struct PropObject {
    std::string name;
    std::string picture;  // vanim/<picture>.png
    float sort;
    std::vector<PropBox> frames;
};

// The same box in every one of `frames` frames.
std::vector<PropBox> Still(const PropBox& box, int frames);

// Writes the objects (all with the same number of frames) as an animation source; `what`
// names the prop in the file's heading comment ("A demo prop").
bool WritePropSource(const std::filesystem::path& path, const std::string& what,
                     const std::vector<PropObject>& objects);

}  // namespace artgen
