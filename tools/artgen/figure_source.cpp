/*
 * Draws part pictures from depth functions, builds the quads that place them, and writes both
 * together as Lua text. Shape calls a function such as RoundedBox or Capsule for each pixel, while
 * Segment and Box return corners in the order WriteFigureSource pairs with its UV table. The text
 * keeps each object's opening and each frame on a line of its own, which WriteFigureSheet relies
 * on when it rewrites the sources.
 */
#include "tools/artgen/figure_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

img::Picture Shape(uint32_t width, uint32_t height, const Rgb& colour, float (*inside)(float, float)) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Sampling at pixel centres keeps the picture symmetric: at width 16, u runs from
            // -0.9375 to 0.9375.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const float d = inside(u, v);
            if (d <= 0.0f) continue;
            // Depths below 0.15 form the rim, so the scale of the inside function sets how thick
            // it is.
            const Rgb ink = d < 0.15f ? Mix(colour, {0, 0, 0}, 0.5f) : colour;
            picture.SetArgb(x, y, Argb(1.0f, ink));
        }
    }
    return picture;
}

// The depth is twice the distance to the nearest side and is positive right into the corners. The
// rim covers distances below 0.075, about 1.2 pixels on a side of 32.
float RoundedBox(float u, float v) { return std::min(1.0f - std::fabs(u), 1.0f - std::fabs(v)) * 2.0f; }

float Capsule(float u, float v) {
    // Zero along the straight middle, then 0 to 1 over the last quarter of v. In a 16 x 64 picture
    // that quarter is 8 pixels, as is half the width, which makes the ends round.
    const float along = std::max(0.0f, std::fabs(v) - 0.75f) * 4.0f;
    return 1.0f - std::sqrt(u * u + along * along);
}

Quad Segment(const Point& joint, float degrees, float length, float width) {
    const float a = degrees * kPi / 180.0f;
    const Point along{-std::sin(a), std::cos(a)};
    const Point across{along.y, -along.x};
    // The quad is length + width long. At 0 degrees from (0, 0) with length 10 and width 4, it
    // spans x from -2 to 2 and y from -2 to 12.
    const float pad = width * 0.5f;
    const Point start{joint.x - along.x * pad, joint.y - along.y * pad};
    const Point end{joint.x + along.x * (length + pad), joint.y + along.y * (length + pad)};
    const float h = width * 0.5f;
    return {{{start.x - across.x * h, start.y - across.y * h},
             {start.x + across.x * h, start.y + across.y * h},
             {end.x + across.x * h, end.y + across.y * h},
             {end.x - across.x * h, end.y - across.y * h}}};
}

Quad Box(const Point& centre, float width, float height) {
    const float w = width * 0.5f, h = height * 0.5f;
    return {{{centre.x - w, centre.y - h},
             {centre.x + w, centre.y - h},
             {centre.x + w, centre.y + h},
             {centre.x - w, centre.y + h}}};
}

bool WriteFigureSource(const std::filesystem::path& path, const std::vector<SourcePart>& parts,
                       const std::vector<std::vector<Quad>>& frames, const std::vector<SourcePart>& masks) {
    std::ostringstream out;
    out << "-- A demo figure (written by tools/artgen): " << parts.size() << " parts, " << frames.size()
        << " frames; positions in pixels from the feet, uv across each part's picture.\n"
           "VA1Objects = {\n";
    // Each object with whether it is a mask.
    std::vector<std::pair<const SourcePart*, bool>> objects;
    for (const SourcePart& part : parts) objects.emplace_back(&part, false);
    for (const SourcePart& mask : masks) objects.emplace_back(&mask, true);
    char number[64];
    // Two fixed decimals, whatever the stream's own number format.
    const auto put = [&](float v) {
        std::snprintf(number, sizeof(number), "%.2f", static_cast<double>(v));
        out << number;
    };
    // Entry c belongs to corner c of a Quad, so the two orders must change together.
    static const Point kUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& [object, mask] : objects) {
        const SourcePart& part = *object;
        out << "  { Name = \"" << part.name << "\", " << (mask ? "Type = \"mask\", " : "")
            << "IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 1, 3, 4 },\n"
            << "    Frames = {\n";
        // Each object gets one entry per pose, and part.quad must be a valid index in every pose.
        for (const std::vector<Quad>& quads : frames) {
            out << "      { Tex = \"" << part.picture << "\", Sort = " << part.sort << ", Vertices = {";
            for (int c = 0; c < 4; ++c) {
                out << " { Pos = { ";
                put(quads[static_cast<size_t>(part.quad)].corners[c].x);
                out << ", ";
                put(quads[static_cast<size_t>(part.quad)].corners[c].y);
                out << " }, UV = { " << kUV[c].x << ", " << kUV[c].y << " } },";
            }
            out << " } },\n";
        }
        out << "    } },\n";
    }
    out << "}\n";
    return WriteText(path, out.str());
}

}  // namespace artgen
