#pragma once
// vfx::VFXVertGrid: draws a texture through a regular grid of vertices that can be moved one
// by one, so that a picture can be bent, waved or twisted. Grid units run from 0 to 1 across
// and down the grid; the grid's position and size place it on the screen (screen units).
// The vertices are built into the shared scratch arrays and drawn with one indexed call, as
// a triangle strip or, for grids that fix the winding of moved cells, a triangle list.
//
// A grid has no vertices until SetGridSize; without vertices it draws, ticks and hit-tests
// as nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/vfx/sets/sfx_set.h"
#include "engine/core/math/vector.h"

namespace graphics { class ImageCache; }
namespace graphics { struct Vertex2D; }

namespace vfx {

class VFXVertGrid : public SFXSet {
public:
    struct Vertex {
        math::Vec2 position;  // current place, grid units
        math::Vec2 rest;      // place in the undistorted grid
        math::Vec2 uv;        // texture coordinate, grid units
        math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha factors
    };

    // Receives the built screen vertices just before the draw; the third argument is 0.
    using VertexHook = void (*)(graphics::Vertex2D* vertices, uint32_t count, int32_t reserved, void* userData);
    // Frees hook user data the grid owns.
    using UserDataDeleter = void (*)(void* userData);

    explicit VFXVertGrid(VFXSystem* system = nullptr);
    ~VFXVertGrid() override;

    // Draws the grid: each vertex at ((position x size + grid position) - offset) x scale,
    // snapped to whole pixels and drawn half a pixel back (texel centres on pixel centres).
    void Render(const math::Vec2& offset, float scale) override;
    // Nothing in the plain grid.
    void Tick(float dt) override;
    // Cells across and down. Nothing when either is not positive. A grid whose vertices or
    // indices would not fit the scratch arrays (or 16-bit indices) is refused with a log
    // line and left without vertices. Else every vertex is replaced and BuildGrid runs.
    virtual void SetGridSize(int32_t cellsAcross, int32_t cellsDown);
    // A small green cross on every vertex, through the debug-draw manager.
    virtual void RenderDebug(const math::Vec2& offset, float scale);
    // Whether the threshold is below the bilinear blend of the alphas of the four vertices
    // around the point (screen units). False without vertices, for a grid of no size and
    // for a point outside the grid.
    virtual bool HitTest(const math::Vec2& point, float threshold) const;
    // Puts every vertex at its rest place in a regular grid, uv alike, colour white.
    virtual void BuildGrid();

    // Binds the target's texture on stage 0 (null unbinds it) and takes the uv rectangle,
    // both corners mapped through the target's own uv mapping first.
    void SetTexture(graphics::ImageCache* target, const math::Vec2& uvMin, const math::Vec2& uvMax);
    // The hook and its user data; with a deleter the grid owns the user data and frees it
    // when it is replaced or the grid goes.
    void SetVertexHook(VertexHook hook, void* userData, UserDataDeleter deleter = nullptr);

    void SetPosition(const math::Vec2& position) { m_position = position; }
    void SetSize(const math::Vec2& size) { m_size = size; }
    // Multiplies every vertex colour.
    void SetColour(const math::Vec4& colour) { m_colour = colour; }
    const math::Vec4& GetColour() const { return m_colour; }
    const math::Vec2& GetUVMin() const { return m_uvMin; }
    const math::Vec2& GetUVMax() const { return m_uvMax; }

    // Vertex counts across and down; 0 until SetGridSize.
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    // Row after row.
    std::vector<Vertex>& GetVertices() { return m_vertices; }
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }

    // The strip indices of a grid of that many vertices: each band of rows starts by
    // repeating the last index written (0 at the very start), even bands walk right, odd
    // ones back. Writes (rows - 1) x (2 x columns + 1) indices and returns that count.
    static uint32_t BuildStripIndices(int32_t columns, int32_t rows, uint16_t* indices);

protected:
    // Called just before and just after SetTexture binds the texture; nothing here.
    virtual void BeforeBind() {}
    virtual void AfterBind() {}
    // Whether each triangle of the list is turned to face the viewer after the vertices
    // moved (forces the triangle list).
    virtual bool FixWinding() const { return false; }
    virtual bool UseStrip() const { return true; }

private:
    // The triangle list, two triangles per cell; returns the index count.
    uint32_t BuildTriangleIndices(const graphics::Vertex2D* screen, uint16_t* indices) const;
    bool DrawsStrip() const { return UseStrip() && !FixWinding(); }
    math::Vec2 ScreenPoint(const Vertex& vertex, const math::Vec2& offset, float scale) const;

    math::Vec2 m_position{0.0f, 0.0f};  // screen units
    math::Vec2 m_size{1.0f, 1.0f};      // screen units
    math::Vec2 m_uvMin{0.0f, 0.0f};
    math::Vec2 m_uvMax{1.0f, 1.0f};
    math::Vec4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Vertex> m_vertices;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    VertexHook m_hook = nullptr;
    std::unique_ptr<void, UserDataDeleter> m_hookData{nullptr, nullptr};
    void* m_hookDataView = nullptr;  // the user data whether owned or not
};

}  // namespace vfx
