#pragma once
// cutscene::CutsceneElement: one actor's drawable in a character cutscene (a layered or biped
// character, a biped animation, a picture decal). The cutscene's tracks place, flip, sort and
// animate it and tick and draw it once a frame.
//
// Units: position and size in screen units (0 to 1 across the logical screen), seconds for
// time. The sort depth starts as the number of elements made before this one in the process,
// so later elements draw in front.
//
// "DelayAnimation": a track waits until GetAnimFrameCount() == frame + 1, where frame is what
// GetAnimFrame() answered. Every kind reports its animation's length so that this holds on
// the tick its animation reaches its end.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace cutscene {

class Cutscene;

class CutsceneElement {
public:
    enum Kind : int32_t { kCharacter = 0, kBiped = 1, kDecal = 2, kBase = 4 };

    explicit CutsceneElement(Cutscene* owner, int32_t kind = kBase);
    virtual ~CutsceneElement() = default;
    CutsceneElement(const CutsceneElement&) = delete;
    CutsceneElement& operator=(const CutsceneElement&) = delete;

    virtual void Tick(float dt) = 0;
    // Draws at (position - origin) x zoom.
    virtual void Render(const math::Vec2& origin, float zoom) = 0;
    virtual void SetCharacter(const std::string& name) = 0;
    virtual bool DebugHit(const math::Vec2& point) { (void)point; return false; }
    // A shared element is neither ticked nor deleted by its track.
    virtual bool IsShared() const { return false; }
    virtual void SetAnimation(const std::string& name) = 0;
    virtual void SetScale(float scale) { m_scale = scale; }
    virtual void SetPos(const math::Vec2& position) { m_position = position; }
    virtual void SetFlip(bool flip) { m_flip = flip; }
    virtual void SetSpeed(float speed) { m_speed = speed; }
    virtual void SetAlpha(float alpha) { m_alpha = alpha; }
    virtual void SetSort(float sort) { m_sort = sort; }
    virtual void OnAnimationFinished() {}
    virtual void SetLooping(bool looping) { m_looping = looping; }
    virtual void SetTalking(bool talking) { SetLooping(talking); }
    virtual bool HasTalk() const { return false; }
    virtual void SetLayerValue(const std::string& layerId, int32_t value) { (void)layerId; (void)value; }
    virtual int32_t GetLayerValue(const std::string& layerId) const { (void)layerId; return 1; }
    // The layer under the point; `layerOut` names it where the kind knows layer names.
    virtual bool HitTest(const math::Vec2& point, const std::string* layerId, std::string* layerOut) {
        (void)point; (void)layerId; (void)layerOut;
        return false;
    }
    virtual void UnloadImages() {}
    // The animation's position and length in frames, as "DelayAnimation" reads them.
    virtual int32_t GetAnimFrame() const { return m_currentFrame; }
    virtual int32_t GetAnimFrameCount() const { return m_frameCount; }

    Cutscene* GetOwner() const { return m_owner; }
    int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const math::Vec2& GetPos() const { return m_position; }
    const math::Vec2& GetSize() const { return m_size; }
    float GetScale() const { return m_scale; }
    float GetSpeed() const { return m_speed; }
    float GetSort() const { return m_sort; }
    float GetAlpha() const { return m_alpha; }
    bool IsFlipped() const { return m_flip; }
    bool IsLooping() const { return m_looping; }
    // The kind's own frame integer (the character's playing flag) and frame count.
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetFrameCount() const { return m_frameCount; }

    // Elements made so far in the process (the next one's sort depth).
    static int32_t GetCreatedCount();

protected:
    Cutscene* m_owner;
    int32_t m_kind;
    std::string m_name;
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_size{0.0f, 0.0f};
    float m_scale = 1.0f;
    float m_speed = 1.0f;
    float m_sort = 0.0f;
    float m_alpha = 1.0f;
    bool m_flip = false;
    int32_t m_currentFrame = 0;
    int32_t m_frameCount = 0;
    bool m_looping = false;
};

// The current voice-over's loudness (0 to 1) for lip sync; -1 when no audio manager exists.
float VoiceLevelForLipSync();
// Layer and node names compare ignoring case.
bool SameLayerId(const std::string& a, const std::string& b);

}  // namespace cutscene
