#include "engine/graphics/debugdraw/line_batch.h"

#include "engine/graphics/graphics.h"

namespace dd {

LineBatch::LineBatch() = default;
LineBatch::~LineBatch() = default;

void LineBatch::Begin(graphics::Graphics* renderer, float screenWidth, float screenHeight) {
    if (!m_vertices) m_vertices = std::make_unique<graphics::Vertex2D[]>(kCapacity);
    m_renderer = renderer;
    m_count = 0;
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
}

void LineBatch::AddVertex(const math::Vec2& position, uint32_t colour) {
    if (!MakeRoom()) return;
    Write(position, colour);
}

void LineBatch::AddLine(const math::Vec2& from, const math::Vec2& to, uint32_t colour) {
    if (!MakeRoom()) return;
    Write(from, colour);
    Write(to, colour);
}

// Before the first Begin there is no array to write into: the shape is lost.
bool LineBatch::MakeRoom() {
    if (!m_vertices) return false;
    if (m_count > 0 && m_count + 2 >= kCapacity) DrawLines();
    return true;
}

// No half-pixel shift: the lines land where the shapes say, pixel offsets included.
void LineBatch::Write(const math::Vec2& position, uint32_t colour) {
    graphics::SetVertex2D(m_vertices[m_count], m_screenWidth * position.x, m_screenHeight * position.y, colour, 0.0f, 0.0f);
    ++m_count;
}

void LineBatch::Draw(graphics::PrimitiveKind kind) {
    if (m_count == 0) return;
    if (m_renderer) m_renderer->DrawVertex2D(m_vertices.get(), m_count, kind);
    m_count = 0;
}

}  // namespace dd
