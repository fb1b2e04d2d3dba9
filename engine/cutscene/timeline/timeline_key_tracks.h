#pragma once
// The four kinds of key track: float, math::Vec2, math::Vec4 and string.
//
// The numeric kinds bake their keys into one 256-cell curve table per component
// (math::CurveTable) at the times frame / L, where L is the last key's frame, and read cell
// trunc(256 x frame / L), held within 0..255, back (cell 0 when L is 0). So:
//   - without keys every frame gives 0 (the zero vector), not the default;
//   - one key gives its value at every frame;
//   - between two keys the value blends along the starting key's easing, in steps of
//     1/256 of L; at and after the last key it is the last value, before frame 0 the first;
//   - when the first key sits after frame 0 the curve still runs from the first key to the
//     last, read at the fraction frame / L of that span.
// The string kind steps: before the first key (or without keys) the default, otherwise the
// value of the first key at or after the frame, and past the last key the last value.

#include <array>
#include <cstdint>
#include <string>

#include "engine/cutscene/timeline/timeline_key_abstract.h"

namespace cutscene {

// How a numeric value splits into the components the curve tables bake.
template <typename T>
struct TimelineComponents;

template <>
struct TimelineComponents<float> {
    static constexpr size_t kCount = 1;
    static float Get(const float& value, size_t) { return value; }
    static void Set(float& value, size_t, float component) { value = component; }
};

template <>
struct TimelineComponents<math::Vec2> {
    static constexpr size_t kCount = 2;
    static float Get(const math::Vec2& value, size_t i) { return i == 0 ? value.x : value.y; }
    static void Set(math::Vec2& value, size_t i, float component) { (i == 0 ? value.x : value.y) = component; }
};

template <>
struct TimelineComponents<math::Vec4> {
    static constexpr size_t kCount = 4;
    static float Get(const math::Vec4& value, size_t i) {
        const float parts[4] = {value.x, value.y, value.z, value.w};
        return parts[i];
    }
    static void Set(math::Vec4& value, size_t i, float component) {
        float* parts[4] = {&value.x, &value.y, &value.z, &value.w};
        *parts[i] = component;
    }
};

// The time of a frame on the curve tables of a track whose last key sits on lastFrame.
float TimelineCurveTime(int32_t frame, int32_t lastFrame);

// A numeric track: one curve table per component of T.
template <typename T>
class TimelineCurveKey : public TimelineKeyAbstract<T> {
public:
    using Components = TimelineComponents<T>;
    using Base = TimelineKeyAbstract<T>;

    TimelineCurveKey(int32_t typeCode, const T& defaultValue) : Base(typeCode, defaultValue) {}

    void Rebuild() override {
        this->SortKeys();
        for (size_t c = 0; c < Components::kCount; ++c) {
            math::CurveTable& curve = m_curves[c];
            curve.Clear();
            for (const auto& key : this->m_keys) {
                curve.AddKey(Components::Get(key.value, c), TimelineCurveTime(key.frame, this->m_lastKeyFrame),
                             &key.easing);
            }
            curve.Bake(false);
        }
        this->m_dirty = false;
    }

    T Evaluate(int32_t frame) override {
        if (this->m_dirty) Rebuild();
        const float time = TimelineCurveTime(frame, this->m_lastKeyFrame);
        T value{};
        for (size_t c = 0; c < Components::kCount; ++c) Components::Set(value, c, m_curves[c].Evaluate(time));
        return value;
    }

    // "Value" (the default when missing; Vec2 values scaled by the native size) and "Frame"
    // (0) set the key, then "Easing" (a name such as "quad[inout]", linear when missing) and
    // "EasingParam1" and "EasingParam2" (0) become its easing.
    void LoadKey(const script::LuaRef& key, const TimelineNativeSize& native) override {
        using namespace script::ScriptHelper;
        const T value = ScaleLoadedValue(ReadTimelineValue(key, "Value", this->m_default), native);
        const int32_t frame = GetTableInt(key, "Frame", 0);
        this->SetKey(frame, value);
        math::CurveShape easing;
        easing.easing = static_cast<int32_t>(math::EasingFromString(GetTableString(key, "Easing", "")));
        easing.p1 = GetTableFloat(key, "EasingParam1", 0.0f);
        easing.p2 = GetTableFloat(key, "EasingParam2", 0.0f);
        this->SetKeyEasing(frame, easing);
    }

private:
    std::array<math::CurveTable, Components::kCount> m_curves;
};

class TimelineFloatKey final : public TimelineCurveKey<float> {
public:
    TimelineFloatKey() : TimelineCurveKey(kTimelineFloat, 0.0f) {}
};

class TimelineVec2Key final : public TimelineCurveKey<math::Vec2> {
public:
    TimelineVec2Key() : TimelineCurveKey(kTimelineVec2, math::Vec2(0.0f, 0.0f)) {}
};

class TimelineVec4Key final : public TimelineCurveKey<math::Vec4> {
public:
    TimelineVec4Key() : TimelineCurveKey(kTimelineVec4, math::Vec4(0.0f, 0.0f, 0.0f, 0.0f)) {}

    // SetKey, then the easing on that key.
    bool SetKeyWithEasing(int32_t frame, const math::Vec4& value, const math::CurveShape& easing) {
        SetKey(frame, value);
        return SetKeyEasing(frame, easing);
    }
};

class TimelineStringKey final : public TimelineKeyAbstract<std::string> {
public:
    explicit TimelineStringKey(const std::string& defaultValue) : TimelineKeyAbstract(kTimelineString, defaultValue) {}

    void Rebuild() override;
    std::string Evaluate(int32_t frame) override;
    // Reads "Value" (the default when missing) and "Frame" (0); never an easing.
    void LoadKey(const script::LuaRef& key, const TimelineNativeSize& native) override;
};

}  // namespace cutscene
