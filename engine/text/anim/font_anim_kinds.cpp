/*
 * Turns a record's progress into vertex changes for each kind of glyph animation. The methods work
 * on the last six vertices of the batch, which the font has just written in their final place, so
 * the changes do not add up from frame to frame.
 */
#include "engine/text/anim/font_anim_kinds.h"

#include <cmath>

#include "engine/core/params/param_set.h"

namespace fonts {

namespace {

constexpr float kPi = 3.14159f;

// The glyph's quad: the last six vertices of the batch.
graphics::Vertex2D* Quad(graphics::Vertex2D* vertices, uint32_t vertexCount) { return vertices + vertexCount - 6; }

}  // namespace

void FontAnimBounce::ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    // Half a sine wave: no lift at progress 0 and 1, and the full height (8 pixels by default) at
    // 0.5. Subtracting moves up because y grows downwards.
    const float lift = std::sin(Progress(record) * kPi) * m_height;
    graphics::Vertex2D* quad = Quad(vertices, vertexCount);
    for (int32_t i = 0; i < 6; ++i) quad[i].y -= lift;
}

void FontAnimBounce::ParseExtra(const num::ParamSet& params) { m_height = params.GetFloat("height", 8.0f); }

void FontAnimHidesWaiting::PrepareGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    // A reversed glyph starts from its final place, so it stays visible while waiting. During the
    // pause between rounds the finished text stays on screen too.
    if (record.reversed || record.wait.m_remaining < 0.0f || IsRepeatPauseRunning()) return;
    graphics::Vertex2D* quad = Quad(vertices, vertexCount);
    for (int32_t i = 0; i < 6; ++i) quad[i].colour = 0;
}

void FontAnimDrop::ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    const float q = Progress(record);
    graphics::Vertex2D* quad = Quad(vertices, vertexCount);
    // Scaling y towards 0 also squeezes the glyph: at progress 0.5 one spanning 300 to 320 is
    // drawn from 150 to 160.
    for (int32_t i = 0; i < 6; ++i) quad[i].y *= q;
}

void FontAnimScale::ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    // At the default 1.2 the glyph passes its normal size at progress 0.83 and ends a fifth
    // larger.
    const float f = Progress(record) * m_scale;
    const float cx = (record.minX + record.maxX) * 0.5f;
    const float cy = (record.minY + record.maxY) * 0.5f;
    graphics::Vertex2D* quad = Quad(vertices, vertexCount);
    for (int32_t i = 0; i < 6; ++i) {
        quad[i].x = cx + (quad[i].x - cx) * f;
        quad[i].y = cy + (quad[i].y - cy) * f;
    }
}

void FontAnimScale::ParseExtra(const num::ParamSet& params) { m_scale = params.GetFloat("scale", 1.2f); }

void FontAnimFlip::ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    const float q = Progress(record);
    graphics::Vertex2D* quad = Quad(vertices, vertexCount);
    if (m_horizontal) {
        // The middle between the quad's left and right edges (its first and third vertices).
        const float pivot = (quad[0].x + quad[2].x) * 0.5f;
        // For edges at 100 and 120 the pivot is 110, and at progress 0.25 they lie at 107.5 and
        // 112.5. The pivot is computed beforehand because the loop overwrites the vertices it
        // comes from.
        for (int32_t i = 0; i < 6; ++i) quad[i].x = pivot + q * (quad[i].x - pivot);
    } else {
        // The quad's bottom edge: the glyph opens upwards from it.
        const float pivot = quad[0].y;
        for (int32_t i = 0; i < 6; ++i) quad[i].y = pivot + q * (quad[i].y - pivot);
    }
}

}  // namespace fonts
