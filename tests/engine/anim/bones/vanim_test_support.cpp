/*
 * Builds small figures as plain data, prints them as Lua source text and saves them where the
 * tests' packs are built from. A test makes an Object with Square or MovingSquare, may alter it,
 * and passes it to WriteSource, which prints it through ToVa1. The fixture also resets the content
 * scale and the shared animation cache, so that one test's state doesn't reach the next.
 */
#include "tests/engine/anim/bones/vanim_test_support.h"

#include <sstream>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/graphics/window/screen_values.h"

namespace vanimtest {

Object Square(const std::string& name, const std::string& texture, float sort, float x, float y, float half) {
    return MovingSquare(name, texture, sort, x, y, half, 1, 0.0f, 0.0f);
}

// Each frame is a square of side 2 * half around a centre that moves by (dx, dy) per frame: x =
// 12.34 with dx = 1.25 puts frame 2 at 14.84. The two triangles count vertices from 1, as the
// source format does.
Object MovingSquare(const std::string& name, const std::string& texture, float sort, float x, float y, float half,
                    int frames, float dx, float dy) {
    Object object;
    object.name = name;
    object.indices = {1, 2, 3, 1, 3, 4};
    for (int f = 0; f < frames; ++f) {
        const float cx = x + dx * static_cast<float>(f);
        const float cy = y + dy * static_cast<float>(f);
        object.frames.push_back({texture, sort, true,
                                 {{cx - half, cy - half, 0.0f, 0.0f},
                                  {cx + half, cy - half, 1.0f, 0.0f},
                                  {cx + half, cy + half, 1.0f, 1.0f},
                                  {cx - half, cy + half, 0.0f, 1.0f}}});
    }
    return object;
}

namespace {

// Positions are stored in tenths of a pixel truncated toward zero, so 10 / 0.1 = 99.99...
// would come back as 9.9: a position written a twentieth of a pixel further from zero comes
// back as authored (to a tenth).
double Nudged(float pixels) {
    // Zero is left alone, since it has no side to lean to. 10 becomes 10.05, stored as 100 tenths.
    return static_cast<double>(pixels) + (pixels < 0.0f ? -0.05 : pixels > 0.0f ? 0.05 : 0.0);
}

}  // namespace

std::string ToVa1(const std::vector<Object>& objects) {
    std::ostringstream out;
    // Nine significant digits are enough to bring a float back exactly.
    out.precision(9);
    out << "VA1Objects = {\n";
    for (const Object& object : objects) {
        // A count of zero or more is written as given, even if it contradicts the lists, which
        // lets tests write faulty sources. A negative one is derived from the data.
        const int vertexCount = object.vertexCount >= 0 ? object.vertexCount
                                : object.frames.empty() ? 0
                                                        : static_cast<int>(object.frames[0].vertices.size());
        const int indexCount = object.indexCount >= 0 ? object.indexCount : static_cast<int>(object.indices.size());
        // Strings are written unescaped, so a quote or backslash in a name would change the Lua
        // source.
        out << " { Name = \"" << object.name << "\", Type = \"" << object.type << "\", Prop = \"" << object.properties
            << "\", IndexC = " << indexCount << ", VertC = " << vertexCount << ",\n   Indices = {";
        for (int index : object.indices) out << index << ", ";
        out << "},\n   Frames = {\n";
        for (const Frame& frame : object.frames) {
            out << "    { Visible = " << (frame.visible ? "true" : "false") << ", Tex = \"" << frame.texture
                << "\", Sort = " << frame.sort << ", Vertices = {";
            for (const Vertex& v : frame.vertices)
                out << "{Pos = {" << Nudged(v.x) << ", " << Nudged(v.y) << "}, UV = {" << v.u << ", " << v.v << "}}, ";
            out << "} },\n";
        }
        out << "   } },\n";
    }
    out << "}\n";
    return out.str();
}

void FigureTest::SetUp() {
    spritetest::SpriteTest::SetUp();
    graphics::SetContentScale(1.0f, 1.0f);
    bones::VAnimCache::Instance().Clear();
}

// Runs after TearDown, so figures cached during the test are dropped last.
FigureTest::~FigureTest() { bones::VAnimCache::Instance().Clear(); }

void FigureTest::TearDown() {
    graphics::SetContentScale(1.0f, 1.0f);
    spritetest::SpriteTest::TearDown();
}

void FigureTest::WriteSource(const std::string& name, const std::vector<Object>& objects) {
    WriteFile("vanim/" + name + ".va1", ToVa1(objects));
}

void FigureTest::LoadCache() {
    // Starts from an empty cache, so entries loaded earlier in the test can't mix with the pack's.
    bones::VAnimCache::Instance().Clear();
    bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true);
}

}  // namespace vanimtest
