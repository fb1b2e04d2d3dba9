#pragma once
// What the figure tests share: ".va1" sources written from a compact description, and a
// fixture (the sprite tests' 1000 x 500 recording screen in an empty working folder) whose
// cache starts empty in every test.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sprites/sprite_test_support.h"

namespace vanimtest {

struct Vertex {
    float x, y;  // pixels
    float u, v;
};

struct Frame {
    std::string texture;
    float sort = 0.0f;
    bool visible = true;
    std::vector<Vertex> vertices;
};

struct Object {
    std::string name;
    std::string type;
    std::string properties;
    std::vector<int> indices;  // 1-based, as the source form has them
    std::vector<Frame> frames;
    int indexCount = -1;   // -1: the length of indices
    int vertexCount = -1;  // -1: the vertex count of the first frame
};

// A square of side 2 x half pixels centred at (x, y), uv 0..1, one frame.
Object Square(const std::string& name, const std::string& texture, float sort, float x, float y, float half);
// The same square moved by (dx, dy) pixels once per further frame.
Object MovingSquare(const std::string& name, const std::string& texture, float sort, float x, float y, float half,
                    int frames, float dx, float dy);
// The Lua source defining VA1Objects; positions are written so that they come back as
// authored (to a tenth of a pixel).
std::string ToVa1(const std::vector<Object>& objects);

class FigureTest : public spritetest::SpriteTest {
protected:
    // The cache is emptied when the fixture is destroyed, after the figures and actors a
    // derived fixture keeps as members: they give their animations back on the way.
    ~FigureTest() override;
    void SetUp() override;
    void TearDown() override;
    // Writes vanim/<name>.va1.
    void WriteSource(const std::string& name, const std::vector<Object>& objects);
    // Empties the cache and loads (building) vanim/mega.p2k.
    void LoadCache();
};

}  // namespace vanimtest
