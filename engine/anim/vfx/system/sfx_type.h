#pragma once
// vfx::SFXType: one running named effect. The effect system creates it by the row's kind
// keyword, starts it at once or after a delay, advances it every frame, draws it in the pass
// of the row's layer and deletes it once IsDone answers true. Callers may hold the pointer
// until the system's IsDone answers true for it.
//
// The base plays the row's sound on Start and otherwise does nothing; the kinds (sfx_kinds.h,
// sfx_video.h) add what they show. An effect made without a row is done at once.

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace vfx {

struct VFXSystemInfo;
class VFXSystem;

class SFXType {
public:
    SFXType(const VFXSystemInfo* info, float scale);
    virtual ~SFXType() = default;
    SFXType(const SFXType&) = delete;
    SFXType& operator=(const SFXType&) = delete;

    // Marks the effect started and plays the row's "Sound" (a name the sound map lacks plays
    // nothing).
    virtual void Start();
    // The anchor is a second position kept for callers; no kind reads it.
    virtual void SetPosition(const math::Vec2& position, const math::Vec2& anchor);
    // Seconds until the start; 0 means no delay.
    virtual void SetDelay(float seconds);
    // Counts the delay down by dt; true once it has run out.
    virtual bool TickDelay(float dt);
    virtual void Update(float dt) {}
    // Gives back what the effect borrowed; the system calls it just before deleting it.
    virtual void Release() {}
    virtual bool IsDone() const { return m_done; }
    virtual void Finish() { m_done = true; }
    // Offset in screen units; scale as the level's zoom.
    virtual void Render(const math::Vec2& offset, float scale) {}
    const VFXSystemInfo* GetInfo() const { return m_info; }
    virtual void SetColor(const math::Vec4& colour) { m_colour = colour; }

    // One frame: Update once started (or without a delay running), else count the delay
    // down and Start when it runs out.
    void Advance(float dt);

    // The row's layer; all false without a row. Layer names ignore case.
    bool IsBGLayer() const;
    bool IsBackLayer() const;
    bool IsUILayer() const;
    // "CUSTOM", "CUSTOM_ABOVE" or "CUSTOM_BELOW": drawn by the caller itself.
    bool IsCustomLayer() const;

    bool IsStarted() const { return m_started; }
    bool IsFlipped() const { return m_flipped; }
    void SetFlipped(bool flipped) { m_flipped = flipped; }
    float GetScale() const { return m_scale; }
    // Kinds that read the scale when they draw (particles) follow it from the next draw; a
    // sprite already handed to the pool keeps the scale it started with.
    void SetScale(float scale) { m_scale = scale; }
    const math::Vec2& GetPosition() const { return m_position; }
    const math::Vec2& GetAnchor() const { return m_anchor; }
    const math::Vec4& GetColor() const { return m_colour; }
    const math::Counter& GetDelay() const { return m_delay; }

    // The system that plays the effect (the sprite kind takes its pooled sprite there).
    VFXSystem* GetSystem() const { return m_system; }
    void SetSystem(VFXSystem* system) { m_system = system; }

protected:
    const VFXSystemInfo* m_info;  // not owned; may be null
    bool m_done = false;
    bool m_started = false;
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_anchor{0.0f, 0.0f};
    math::Counter m_delay;  // remaining -1: no delay
    bool m_flipped = false;
    float m_scale;
    math::Vec4 m_colour{0.0f, 0.0f, 0.0f, 0.0f};
    VFXSystem* m_system = nullptr;
};

}  // namespace vfx
