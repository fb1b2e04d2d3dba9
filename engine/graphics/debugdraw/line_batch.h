#pragma once
// dd::LineBatch: the one vertex array through which the debug-draw manager draws every
// queued shape. Shapes append lines in screen units (0 to 1 across and down); the batch
// turns them into pixels and hands them to the renderer as a line list whenever the array
// is about to fill, so a frame full of lines costs one draw call per array. Filled parts
// borrow the same array for one triangle list at a time.
//
// Main thread only; nothing is locked.

#include <cstdint>
#include <memory>

#include "engine/core/math/vector.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics_types.h"

namespace graphics { class Graphics; }

namespace dd {

class LineBatch {
public:
    static constexpr uint32_t kCapacity = 3000;

    LineBatch();
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    // Starts a flush: the batch empties and takes the renderer (null: nothing is drawn) and
    // the logical screen size in pixels. The vertex array is made, zeroed, on the first call.
    void Begin(graphics::Graphics* renderer, float screenWidth, float screenHeight);

    // Append one vertex, or the two of a line, at positions in screen units. Before
    // appending, a batch that holds vertices and would reach its capacity with two more is
    // drawn as a line list and emptied.
    void AddVertex(const math::Vec2& position, uint32_t colour);
    void AddLine(const math::Vec2& from, const math::Vec2& to, uint32_t colour);

    // Draw what the batch holds as a line list, or as a triangle list, and empty it. A
    // filled shape calls DrawLines, appends its triangles, then DrawTriangles.
    void DrawLines() { Draw(graphics::kPrimitiveLineList); }
    void DrawTriangles() { Draw(graphics::kPrimitiveTriangleList); }

    // The screen size taken at Begin, in pixels.
    float GetScreenWidth() const { return m_screenWidth; }
    float GetScreenHeight() const { return m_screenHeight; }

private:
    void Draw(graphics::PrimitiveKind kind);
    // Draws the pending lines when two more vertices would reach the capacity; false before
    // the first Begin, when there is no array yet.
    bool MakeRoom();
    void Write(const math::Vec2& position, uint32_t colour);

    graphics::Graphics* m_renderer = nullptr;
    std::unique_ptr<graphics::Vertex2D[]> m_vertices;
    uint32_t m_count = 0;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
};

}  // namespace dd
