/*
 * Flies numbers from a start to a target point and draws them as glyph quads gathered into shared
 * vertex batches. Load makes idle entries, Start gives one its value and path, Tick moves it and
 * Render draws it. Tick and Render return at once while the active count is zero; Start leaves
 * that count alone, and Tick lowers it as flights end.
 */
#include "engine/anim/vfx/sets/number_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/random.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"

namespace vfx {

// ---- NumberFXEntry -------------------------------------------------------------------------

void NumberFXEntry::Init(int32_t value, int32_t glyphs, const math::Vec2& start, const math::Vec2& target,
                         float duration, bool fade) {
    m_value = value;
    m_glyphs = glyphs;
    m_start = start;
    m_target = target;
    m_position = start;
    // Progress starts at 0 because all the time remains. A duration of 0 or less leaves the entry
    // idle, as Tick and Render pass over it.
    m_remaining = m_duration = duration;
    m_fade = fade;
}

void NumberFXEntry::SetMotion(float first, float angle, float third) {
    m_motion[0] = first;
    m_motion[1] = angle;
    m_motion[2] = third;
}

// A zero duration counts as finished, which avoids a division by zero. The result is not clamped:
// a 1 s flight overshot by 0.1 s gives 1.1.
float NumberFXEntry::GetProgress() const { return m_duration != 0.0f ? 1.0f - m_remaining / m_duration : 1.0f; }

bool NumberFXEntry::Update(float dt) {
    m_remaining -= dt;
    const float c = GetProgress();
    m_position = m_start + (m_target - m_start) * c;
    m_scale = std::sin(3.14f * c) + 0.5f;
    if (m_remaining > 0.0f) return false;
    OnFinish();
    return true;
}

uint32_t NumberFXEntry::GetColor() const {
    if (!m_fade) return m_colour;
    const float x = GetProgress();
    if (x < 0.3f) return m_colour;
    // Progress 0.3 to 1 maps to alpha 1 to 0: at 0.65 it is 1 - 0.35 / 0.7 = 0.5, stored as 127.
    // The clamp catches progress past 1, where a negative alpha could not be cast to unsigned.
    const float alpha = std::clamp(1.0f - (x - 0.3f) / 0.7f, 0.0f, 1.0f);
    return ColorWithAlpha(m_colour, static_cast<uint32_t>(alpha * 255.0f));
}

// ---- NumberFXSet ---------------------------------------------------------------------------

NumberFXSet::NumberFXSet(VFXSystem* system) : SFXSet(system) {}

NumberFXSet::~NumberFXSet() = default;

bool NumberFXSet::Load(const std::string& file, int32_t count) {
    m_entries.clear();
    const bool loaded = m_number.Load(file);  // logs a file that does not load
    // Entries are made even when the image fails to load; the result speaks only for the image.
    Allocate(count);
    m_activeCount = 0;
    return loaded;
}

void NumberFXSet::Allocate(int32_t count) {
    m_entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        m_entries.push_back(std::make_unique<NumberFXEntry>());
        m_entries.back()->m_owner = this;
    }
}

void NumberFXSet::Start(NumberFXEntry& entry, int32_t value, const math::Vec2& start, const math::Vec2& target) {
    // Render uses this stored glyph count to reserve vertices, so the flag here must match the one
    // it passes to BuildVertices.
    entry.Init(value, m_number.CountGlyphs(value, true), start, target, m_duration, m_fade);
    math::Random& random = math::Random::Instance();
    entry.SetMotion(random.RangeFloat(m_ranges[0].x, m_ranges[0].y), random.RangeFloat(0.0f, 6.28f),
                    random.RangeFloat(m_ranges[2].x, m_ranges[2].y));
}

void NumberFXSet::Tick(float dt) {
    if (m_entries.empty() || m_activeCount <= 0) return;
    // Testing the remaining time first keeps a finished entry from being updated again, so each
    // flight lowers the count once.
    for (const auto& entry : m_entries)
        if (entry->m_remaining > 0.0f && entry->Update(dt)) --m_activeCount;
}

void NumberFXSet::Render(const math::Vec2& offset, float scale) {
    if (m_entries.empty() || m_activeCount <= 0) return;
    if (m_vertices.empty()) m_vertices.resize(kMaxVertices);
    m_vertexCount = 0;
    const math::Vec2& glyphSize = m_number.GetSize();
    for (const auto& entry : m_entries) {
        if (entry->m_remaining <= 0.0f) continue;
        // Room is checked before building, so a number that would not fit starts a new batch
        // instead of being cut off.
        const int32_t needed = entry->m_glyphs * ui::UINumber::kVerticesPerGlyph;
        if (m_vertexCount + needed > kMaxVertices) FlushBatch();
        const float c = entry->m_owner ? entry->GetProgress() : 1.0f;
        // Growth is linear: with an end scale of 2 it is 1.5 halfway through the flight.
        const float growth = 1.0f + c * (m_endScale - 1.0f);
        const math::Vec2 topLeft = (entry->m_position - glyphSize - offset) * scale;
        const math::Vec2 size = glyphSize * (entry->m_scale * growth * scale);
        const bool onScreen =
            topLeft.x + size.x >= 0.0f && topLeft.y + size.y >= 0.0f && topLeft.x <= 1.0f && topLeft.y <= 1.0f;
        if (!onScreen) continue;
        m_vertexCount += m_number.BuildVertices(entry->m_value, topLeft, true, m_vertices.data() + m_vertexCount,
                                                kMaxVertices - m_vertexCount, entry->GetColor(), size);
    }
    FlushBatch();
}

void NumberFXSet::FlushBatch() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics && m_vertexCount > 0) {
        m_number.Bind();
        graphics->DrawVertex2D(m_vertices.data(), static_cast<uint32_t>(m_vertexCount), graphics::kPrimitiveTriangleList);
    }
    // Reset even when nothing could be drawn, so the next batch starts at the front of the buffer.
    m_vertexCount = 0;
}

}  // namespace vfx
