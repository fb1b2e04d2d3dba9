#pragma once
// Floating numbers: entries that fly from a start to a target point in a set time while they
// pop in size (0.5 at both ends, 1.5 halfway), drawn with the glyph strip of a number image
// (ui::UINumber). The set ticks and draws its active entries; choosing a free entry and
// counting it active is left to whoever adds numbers (the effect system adds none).
//
// Positions are screen units; times are seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/sfx_set.h"
#include "engine/ui/number/ui_number.h"

namespace graphics { struct Vertex2D; }

namespace vfx {

class NumberFXSet;

class NumberFXEntry {
public:
    virtual ~NumberFXEntry() = default;

    // Stores the value and its glyph count, sets off from start and runs for duration.
    virtual void Init(int32_t value, int32_t glyphs, const math::Vec2& start, const math::Vec2& target, float duration,
                      bool fade);
    // Three random values a set draws for its numbers; the flight does not use them.
    virtual void SetMotion(float first, float angle, float third);
    // Runs when the flight has ended; nothing here.
    virtual void OnFinish() {}
    // Moves the number along; true (after OnFinish) once the time has run out.
    virtual bool Update(float dt);

    // The colour to draw with (ARGB): with fade, full alpha for the first 30 % of the flight,
    // then fading to transparent at the end.
    uint32_t GetColor() const;
    // 0 at the start of the flight, 1 at its end.
    float GetProgress() const;
    bool IsActive() const { return m_remaining > 0.0f; }

    NumberFXSet* m_owner = nullptr;
    int32_t m_value = 0;
    int32_t m_glyphs = 0;  // digits, group separators and sign
    math::Vec2 m_start{0.0f, 0.0f};
    math::Vec2 m_target{0.0f, 0.0f};
    math::Vec2 m_position{0.0f, 0.0f};
    float m_remaining = -1.0f;
    float m_duration = -1.0f;
    float m_scale = 0.5f;
    uint32_t m_colour = 0xFFFFFFFFu;
    bool m_fade = false;
    float m_motion[3] = {0.0f, 0.0f, 0.0f};
};

class NumberFXSet : public SFXSet {
public:
    // A batch is drawn before it would pass this many vertices.
    static constexpr int32_t kMaxVertices = 19999;

    explicit NumberFXSet(VFXSystem* system);
    ~NumberFXSet() override;

    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;

    // Loads the number image from its file ("Unable to load UINumber ini file <name>!" when it
    // does not load) and makes `count` fresh entries; none is active afterwards.
    virtual bool Load(const std::string& file, int32_t count);
    // Sets the entry off with the set's duration and fade; it neither picks the entry nor
    // counts it active.
    virtual void Start(NumberFXEntry& entry, int32_t value, const math::Vec2& start, const math::Vec2& target);
    // Replaces the entries by `count` new ones owned by the set.
    virtual void Allocate(int32_t count);

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    NumberFXEntry& GetEntry(int32_t i) { return *m_entries[static_cast<size_t>(i)]; }
    int32_t GetActiveCount() const { return m_activeCount; }
    float GetEndScale() const { return m_endScale; }
    bool GetFade() const { return m_fade; }
    ui::UINumber& GetNumber() { return m_number; }

protected:
    // Draws the vertices gathered so far with the strip bound.
    void FlushBatch();

    ui::UINumber m_number;
    std::vector<std::unique_ptr<NumberFXEntry>> m_entries;
    int32_t m_activeCount = 0;
    float m_duration = 1.0f;
    math::Vec2 m_ranges[3] = {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    // Growth towards the end of the flight, and whether entries fade: the system starts
    // them at no growth and no fade.
    float m_endScale = 1.0f;
    bool m_fade = false;
    std::vector<graphics::Vertex2D> m_vertices;  // the batch being drawn
    int32_t m_vertexCount = 0;
};

}  // namespace vfx
