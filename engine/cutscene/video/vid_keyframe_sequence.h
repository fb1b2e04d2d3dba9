#pragma once
// cutscene::VidKeyframeSequence: the keyframes of one video object and nine curves baked
// from them (position x, y; scale x, y; colour r, g, b, a; rotation). Each tick it answers
// two questions for its object: the interpolated pose at a time, and which key has just
// become current (so that the object switches image and flags and fires the key's sound and
// event once).
//
// Times are seconds of the scene; keys count frames of kFrameTime. The curves are indexed by
// the normalised time u = (time - start) / duration, read in 256 cells held at both ends, so
// before the first key every value is the first key's and after the last key the last's.
// Positions follow the curves, or in spline mode a uniform Catmull-Rom curve through the
// keys, which are then spread evenly over the duration (their frames only set start and
// duration).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/curve_table.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/cutscene/video/vid_keyframe.h"

namespace script {
class WriteLua;
}

namespace cutscene {

// What a sequence needs from the scene its object belongs to.
class KeyframeScene {
public:
    virtual ~KeyframeScene() = default;
    // The whole scene is shown flipped: x becomes 1 - x.
    virtual bool IsSceneMirrored() const = 0;
    // Multiplies every key colour.
    virtual math::Vec4 GetSceneColor() const = 0;
    // A position as the file gives it, in the scene's units.
    virtual math::Vec2 ConvertPos(const math::Vec2& filePosition) const = 0;
};

// The interpolated values Evaluate writes into the object.
struct KeyframePose {
    uint32_t color = 0xFFFFFFFFu;  // ARGB
    math::Vec2 position{0.0f, 0.0f};
    float rotation = 0.0f;
    math::Vec2 scale{1.0f, 1.0f};
};

class VidKeyframeSequence {
public:
    static constexpr float kFrameTime = 0.033333335f;

    enum SplineMode { kCurves = 0, kOpenSpline = 1, kClosedSpline = 2 };

    // The scene is borrowed and may be null (no mirroring, white, positions as read).
    explicit VidKeyframeSequence(const KeyframeScene* scene = nullptr);
    virtual ~VidKeyframeSequence();
    VidKeyframeSequence(const VidKeyframeSequence&) = delete;
    VidKeyframeSequence& operator=(const VidKeyframeSequence&) = delete;

    // Writes "Timeline" with one table per key, in key order.
    virtual void Save(script::WriteLua& writer) const;
    // Replaces the keys with the object table's "Timeline" (none when absent).
    virtual void Load(const script::LuaRef& objectTable);

    // Appends the key, taking it over, and rebuilds.
    void AddKey(std::unique_ptr<VidKeyframe> key);
    // Deletes the key when it is in the list and rebuilds; false otherwise.
    bool RemoveKey(const VidKeyframe* key);
    // The last key whose frame is not above the frame; null before the first key.
    VidKeyframe* FindKeyAtOrBefore(int32_t frame) const;
    // The first key whose frame is above the frame.
    VidKeyframe* FindKeyAfter(int32_t frame) const;
    // Copies of every key of the other sequence, and its spline mode.
    void CopyFrom(const VidKeyframeSequence& other);
    // Sorts the keys by frame (stably) and bakes the curves.
    void Rebuild();

    // Moves the clock from previousTime to time: writes the pose at time into the object
    // (when given) and returns the key that has just become current, or null when it is
    // the one that was. crossed (when given) tells whether the clock is past the key's own
    // frame: only then should its trigger fire.
    VidKeyframe* Evaluate(float previousTime, float time, KeyframePose* pose, bool* crossed);

    math::Vec2 GetPosition(float time) const;
    math::Vec2 GetScale(float time) const;
    float GetRotation(float time) const;
    // The key colours times the scene colour, ARGB.
    uint32_t GetColor(float time) const;

    const std::vector<std::unique_ptr<VidKeyframe>>& GetKeys() const { return m_keys; }
    int32_t GetSplineMode() const { return m_splineMode; }
    void SetSplineMode(int32_t mode) { m_splineMode = mode; }
    // The next Evaluate reports the current key even when it did not change.
    void SetReportCurrent() { m_reportCurrent = true; }
    float GetStart() const { return m_start; }
    float GetEnd() const { return m_end; }
    float GetDuration() const { return m_duration; }

private:
    float Normalise(float time) const;
    math::Vec2 GetSplinePosition(float u) const;
    // The key a frame falls in; pastFirst is false while the frame is at or before the
    // first key.
    VidKeyframe* LookUp(int32_t frame, bool& pastFirst) const;

    std::vector<std::unique_ptr<VidKeyframe>> m_keys;
    const KeyframeScene* m_scene;
    std::array<math::CurveTable, 2> m_positionCurves;
    std::array<math::CurveTable, 2> m_scaleCurves;
    std::array<math::CurveTable, 4> m_colorCurves;
    math::CurveTable m_rotationCurve;
    float m_start = 0.0f;
    float m_end = 0.0f;
    float m_duration = 1.0f;
    int32_t m_splineMode = kCurves;
    bool m_reportCurrent = false;
};

}  // namespace cutscene
