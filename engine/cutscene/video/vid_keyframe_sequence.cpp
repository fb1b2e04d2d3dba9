/*
 * Holds an object's keys sorted by frame, bakes them into curves and samples those curves at a
 * given time. Load, AddKey, RemoveKey and CopyFrom change the list and then call Rebuild, which
 * sorts it and sets the start and duration that Normalise works with; code that edits a key in
 * place must call Rebuild itself. Evaluate fills the pose from the curves, then looks up the keys
 * at the old and the new frame to tell whether the current one has changed.
 */
#include "engine/cutscene/video/vid_keyframe_sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/easing.h"
#include "engine/core/math/spline_2d.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace cutscene {

namespace {

math::CurveShape ShapeOf(const VidKeyframe& key, int slot) {
    const KeyEasing& easing = key.easings[static_cast<size_t>(slot)];
    return {easing.code, easing.param1, easing.param2};
}

// The cast drops the fraction: 0.05 s is about 1.5 frames and gives frame 1.
int32_t FrameOf(float seconds) { return static_cast<int32_t>(seconds / VidKeyframeSequence::kFrameTime); }

}  // namespace

VidKeyframeSequence::VidKeyframeSequence(const KeyframeScene* scene) : m_scene(scene) {}

VidKeyframeSequence::~VidKeyframeSequence() = default;

void VidKeyframeSequence::Save(script::WriteLua& writer) const {
    writer.BeginTable("Timeline");
    for (const auto& key : m_keys) key->Save(writer);
    writer.EndTable(true);
}

void VidKeyframeSequence::Load(const script::LuaRef& objectTable) {
    m_keys.clear();
    const script::LuaRef timeline = script::ScriptHelper::GetSubTable(objectTable, "Timeline");
    const int32_t count = script::ScriptHelper::GetLength(timeline);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef element = script::ScriptHelper::GetTableElement(timeline, i);
        if (!element.IsTable()) continue;
        auto key = std::make_unique<VidKeyframe>();
        key->Load(element);
        if (m_scene) key->position = m_scene->ConvertPos(key->position);
        m_keys.push_back(std::move(key));
    }
    // Makes the next Evaluate report a key even if the clock stays within the same one, so the new
    // image and flags reach the object.
    m_reportCurrent = true;
    Rebuild();
}

void VidKeyframeSequence::AddKey(std::unique_ptr<VidKeyframe> key) {
    if (!key) return;
    m_keys.push_back(std::move(key));
    Rebuild();
}

bool VidKeyframeSequence::RemoveKey(const VidKeyframe* key) {
    const auto found = std::find_if(m_keys.begin(), m_keys.end(), [key](const auto& held) { return held.get() == key; });
    if (found == m_keys.end()) return false;
    m_keys.erase(found);
    Rebuild();
    return true;
}

VidKeyframe* VidKeyframeSequence::FindKeyAtOrBefore(int32_t frame) const {
    VidKeyframe* last = nullptr;
    for (const auto& key : m_keys) {
        // Relies on the order Rebuild keeps; among keys that share a frame the last one wins.
        if (key->frame > frame) break;
        last = key.get();
    }
    return last;
}

VidKeyframe* VidKeyframeSequence::FindKeyAfter(int32_t frame) const {
    for (const auto& key : m_keys)
        if (key->frame > frame) return key.get();
    return nullptr;
}

void VidKeyframeSequence::CopyFrom(const VidKeyframeSequence& other) {
    // Clearing the list below would otherwise destroy the keys about to be copied.
    if (&other == this) return;
    m_keys.clear();
    for (const auto& key : other.m_keys) m_keys.push_back(std::make_unique<VidKeyframe>(*key));
    m_splineMode = other.m_splineMode;
    Rebuild();
    m_reportCurrent = true;
}

void VidKeyframeSequence::Rebuild() {
    // Stable, so keys on the same frame keep their order and one just added goes after those
    // already there.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const auto& a, const auto& b) { return a->frame < b->frame; });
    m_duration = 1.0f;
    if (m_keys.empty()) return;

    for (auto& curve : m_positionCurves) curve.Clear();
    for (auto& curve : m_scaleCurves) curve.Clear();
    for (auto& curve : m_colorCurves) curve.Clear();
    m_rotationCurve.Clear();

    m_start = static_cast<float>(m_keys.front()->frame) * kFrameTime;
    m_end = static_cast<float>(m_keys.back()->frame) * kFrameTime;
    if (m_keys.size() >= 2) m_duration = m_end - m_start;
    // Keys that all share one frame span no time: they are spread as over one second.
    if (m_duration <= 0.0f) m_duration = 1.0f;

    for (const auto& key : m_keys) {
        // Keys at frames 30, 60 and 120 start at 1 s and span 3 s, which puts them at t = 0, 1/3
        // and 1.
        const float t = m_keys.size() < 2 ? 0.0f : (static_cast<float>(key->frame) * kFrameTime - m_start) / m_duration;
        const math::CurveShape position = ShapeOf(*key, VidKeyframe::kPositionEasing);
        const math::CurveShape scale = ShapeOf(*key, VidKeyframe::kScaleEasing);
        const math::CurveShape rotation = ShapeOf(*key, VidKeyframe::kRotationEasing);
        const math::CurveShape colour = ShapeOf(*key, VidKeyframe::kColorEasing);
        m_positionCurves[0].AddKey(key->position.x, t, &position);
        m_positionCurves[1].AddKey(key->position.y, t, &position);
        m_scaleCurves[0].AddKey(key->scale.x, t, &scale);
        m_scaleCurves[1].AddKey(key->scale.y, t, &scale);
        m_rotationCurve.AddKey(key->rotation, t, &rotation);
        const float channels[4] = {key->color.x, key->color.y, key->color.z, key->color.w};
        for (size_t c = 0; c < 4; ++c) m_colorCurves[c].AddKey(channels[c], t, &colour);
    }
    for (auto& curve : m_positionCurves) curve.Bake(false);
    for (auto& curve : m_scaleCurves) curve.Bake(false);
    for (auto& curve : m_colorCurves) curve.Bake(false);
    m_rotationCurve.Bake(false);
}

float VidKeyframeSequence::Normalise(float time) const { return (time - m_start) / m_duration; }

math::Vec2 VidKeyframeSequence::GetPosition(float time) const {
    const float u = Normalise(time);
    math::Vec2 result;
    // With fewer than three keys the curves are used whatever the spline mode.
    if (m_splineMode == kCurves || m_keys.size() < 3)
        result = math::Vec2(m_positionCurves[0].Evaluate(u), m_positionCurves[1].Evaluate(u));
    else
        result = GetSplinePosition(u);
    // Mirroring is applied on reading, not baked, so the scene can switch it without a Rebuild: x
    // = 0.25 is returned as 0.75.
    if (m_scene && m_scene->IsSceneMirrored()) result.x = 1.0f - result.x;
    return result;
}

math::Vec2 VidKeyframeSequence::GetSplinePosition(float u) const {
    const int32_t n = static_cast<int32_t>(m_keys.size());
    const bool closed = m_splineMode == kClosedSpline;
    // Each key gets an equal 1/n share of the duration. With 4 keys u = 0.625 gives v = 2.5:
    // segment 2, halfway. At u = 1 the index is n, which a closed path wraps to the first key and
    // an open one holds at the last.
    const float v = static_cast<float>(n) * u;
    const int32_t i = static_cast<int32_t>(v);
    float f = v - static_cast<float>(i);
    if (i >= 0 && i < n) {
        const KeyEasing& easing = m_keys[static_cast<size_t>(i)]->easings[VidKeyframe::kPositionEasing];
        if (easing.code != 0) f = math::Ease(static_cast<uint32_t>(easing.code), f, easing.param1, easing.param2);
    }
    // Neighbours past either end wrap round a closed path and stop at the end key of an
    // open one.
    const auto at = [&](int32_t j) -> const math::Vec2& {
        // With 4 keys, index -1 is key 3 on a closed path and key 0 on an open one; index 5 is key
        // 1 or key 3.
        if (j < 0) j = closed && j + n >= 0 ? j + n : 0;
        else if (j >= n) j = closed ? j % n : n - 1;
        return m_keys[static_cast<size_t>(j)]->position;
    };
    return math::InterpolateSegment(at(i - 1), at(i), at(i + 1), at(i + 2), f);
}

math::Vec2 VidKeyframeSequence::GetScale(float time) const {
    const float u = Normalise(time);
    return math::Vec2(m_scaleCurves[0].Evaluate(u), m_scaleCurves[1].Evaluate(u));
}

float VidKeyframeSequence::GetRotation(float time) const { return m_rotationCurve.Evaluate(Normalise(time)); }

uint32_t VidKeyframeSequence::GetColor(float time) const {
    const float u = Normalise(time);
    const math::Vec4 scene = m_scene ? m_scene->GetSceneColor() : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    return ColorFromFloats(m_colorCurves[0].Evaluate(u) * scene.x, m_colorCurves[1].Evaluate(u) * scene.y,
                           m_colorCurves[2].Evaluate(u) * scene.z, m_colorCurves[3].Evaluate(u) * scene.w);
}

VidKeyframe* VidKeyframeSequence::LookUp(int32_t frame, bool& pastFirst) const {
    pastFirst = true;
    // The list must not be empty. A frame at or before the first key still yields that key, but
    // with pastFirst false.
    if (m_keys.front()->frame >= frame) {
        pastFirst = false;
        return m_keys.front().get();
    }
    if (frame != m_keys.back()->frame) {
        for (size_t i = 0; i + 1 < m_keys.size(); ++i)
            if (frame < m_keys[i + 1]->frame) return m_keys[i].get();
    }
    return m_keys.back().get();
}

VidKeyframe* VidKeyframeSequence::Evaluate(float previousTime, float time, KeyframePose* pose, bool* crossed) {
    if (m_keys.empty()) return nullptr;
    if (pose) {
        pose->color = GetColor(time);
        pose->position = GetPosition(time);
        pose->rotation = GetRotation(time);
        pose->scale = GetScale(time);
    }
    bool pastPrevious = false;
    bool pastNow = false;
    VidKeyframe* previous = LookUp(FrameOf(previousTime), pastPrevious);
    VidKeyframe* now = LookUp(FrameOf(time), pastNow);
    if (crossed) *crossed = pastNow;
    // The request is used up by one report; it stays pending while there are no keys, as the
    // return at the top comes first.
    if (m_reportCurrent) {
        m_reportCurrent = false;
        return now;
    }
    // The first key is found both before and after its own frame, so a change of pastFirst also
    // counts. With that key at 30, going from frame 30 to 31 returns it, now crossed, and its
    // trigger can fire; going from 29 to 30 returns null.
    if (previous == now && (pastPrevious || !pastNow)) return nullptr;
    return now;
}

}  // namespace cutscene
