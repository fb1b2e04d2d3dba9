/*
 * Builds a prop's animation source as Lua text in memory, then hands it to WriteText in one call
 * and returns that result. Parts that don't move get their frames from Still; each box becomes
 * four corners.
 */
#include "tools/artgen/prop_source.h"

#include <cstdio>
#include <sstream>

#include "tools/artgen/art_common.h"

namespace artgen {

namespace {

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(v));
    return text;
}

}  // namespace

// A negative count would turn into a huge size in the cast.
std::vector<PropBox> Still(const PropBox& box, int frames) {
    return std::vector<PropBox>(static_cast<size_t>(frames), box);
}

bool WritePropSource(const std::filesystem::path& path, const std::string& what,
                     const std::vector<PropObject>& objects) {
    std::ostringstream out;
    // Needs at least one object: the first one's frame count stands for all in the heading.
    out << "-- " << what << " (written by tools/artgen): " << objects.size() << " objects, "
        << objects.front().frames.size()
        << " frames; positions in pixels from the prop's feet, uv across each object's picture.\n"
           "VA1Objects = {\n";
    // Corners run top left, top right, bottom right, bottom left, so the two triangles share the
    // diagonal from corner 1 to 3.
    static const float kU[4] = {0, 1, 1, 0};
    static const float kV[4] = {0, 0, 1, 1};
    for (const PropObject& object : objects) {
        out << "  { Name = \"" << object.name << "\", IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 1, 3, 4 },\n"
            << "    Frames = {\n";
        for (const PropBox& box : object.frames) {
            // Centre to top left: {0, -28, 100, 56} gives -50, -56, its bottom at 0.
            const float left = box.x - box.width * 0.5f;
            const float top = box.y - box.height * 0.5f;
            // A hidden frame keeps its entry, so later frames don't shift.
            out << "      { Tex = \"vanim/" << object.picture << ".png\", Sort = " << object.sort
                << (box.visible ? "" : ", Visible = false") << ", Vertices = {";
            for (int c = 0; c < 4; ++c) {
                out << " { Pos = { " << Number(left + kU[c] * box.width) << ", " << Number(top + kV[c] * box.height)
                    << " }, UV = { " << kU[c] << ", " << kV[c] << " } },";
            }
            out << " } },\n";
        }
        out << "    } },\n";
    }
    out << "}\n";
    return WriteText(path, out.str());
}

}  // namespace artgen
