#pragma once
// cutscene::TimelineKeyAbstract<T>: a key track of values of type T. It holds the keys (in
// insertion order until the next sort) and the default value, and implements every
// operation of TimelineAbstractBase but Rebuild; the track kinds (timeline_key_tracks.h)
// add Rebuild, Evaluate and LoadKey.
//
// A key's easing is the easing code of math/easing.h (kind in bits 0-11, mode in bits
// 12-15; 0 is linear) with its two parameters, kept as a math::CurveShape. It shapes the
// segment that starts at the key.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/curve_table.h"
#include "engine/core/math/easing.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/timeline/timeline_track.h"
#include "engine/cutscene/timeline/timeline_values.h"

namespace cutscene {

template <typename T>
struct TimelineKey {
    int32_t frame = 0;
    T value{};
    math::CurveShape easing;
};

template <typename T>
class TimelineKeyAbstract : public TimelineAbstractBase {
public:
    using Key = TimelineKey<T>;

    TimelineKeyAbstract(int32_t typeCode, const T& defaultValue)
        : TimelineAbstractBase(typeCode), m_default(defaultValue) {}

    // --- Virtual operations (slot order continues from TimelineAbstractBase). ---

    void GetKeyFrames(int32_t from, int32_t to, std::vector<int32_t>& out) override {
        if (m_dirty) Rebuild();
        for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it) {
            if ((it->frame >= from || from < 0) && (it->frame <= to || to < 0)) out.push_back(it->frame);
        }
    }

    bool MoveKey(int32_t from, int32_t to) override {
        if (from == to || HasKey(to)) return false;
        const int32_t index = FindKeyIndex(from);
        if (index >= 0) m_keys[static_cast<size_t>(index)].frame = to;
        m_dirty = true;
        return true;
    }

    void RemoveKeyAt(int32_t index) override {
        if (index >= 1 && index < GetKeyCount())
            m_keys.erase(m_keys.begin() + index);
        else if (!m_keys.empty())
            m_keys.pop_back();
        m_dirty = true;
    }

    int32_t RemoveKey(int32_t frame) override {
        const int32_t index = FindKeyIndex(frame);
        if (index >= 0) m_keys.erase(m_keys.begin() + index);
        m_dirty = true;
        return index;
    }

    void Save(script::WriteLua& writer) const override {
        writer.BeginTable(nullptr);
        writer.WriteString("Name", GetName());
        writer.WriteInt("Type", m_typeCode);
        WriteTimelineValue(writer, "Default", m_default);
        writer.BeginTable("Values");
        for (const Key& key : m_keys) {
            writer.BeginTable(nullptr);
            writer.WriteInt("Frame", key.frame);
            WriteTimelineValue(writer, "Value", key.value);
            const std::string easing =
                key.easing.easing > 0 ? math::EasingToString(static_cast<uint32_t>(key.easing.easing), "[", "]")
                                      : std::string();
            if (!easing.empty()) {
                writer.WriteString("Easing", easing);
                writer.WriteFloat("EasingParam1", key.easing.p1);
                writer.WriteFloat("EasingParam2", key.easing.p2);
            }
            writer.EndTable(true);
        }
        writer.EndTable(true);
        writer.EndTable(true);
    }

    void Load(const script::LuaRef& table, const TimelineNativeSize& native) override {
        using namespace script::ScriptHelper;
        SetName(GetTableString(table, "Name", ""));
        const script::LuaRef values = GetSubTable(table, "Values");
        const int32_t count = GetLength(values);
        for (int32_t i = 1; i <= count; ++i) {
            const script::LuaRef element = GetTableElement(values, i);
            if (element.IsTable()) LoadKey(element, native);
        }
    }

    int32_t GetKeyCount() const override { return static_cast<int32_t>(m_keys.size()); }
    bool IsEmpty() const override { return m_keys.empty(); }
    void ClearKeys() override {
        m_keys.clear();
        m_dirty = true;
    }

    void SortKeys() override {
        std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
        m_firstKeyFrame = m_keys.empty() ? kNoFirstKeyFrame : m_keys.front().frame;
        m_lastKeyFrame = m_keys.empty() ? kNoLastKeyFrame : m_keys.back().frame;
    }

    // The value at the frame; rebuilds a dirty track first.
    virtual T Evaluate(int32_t frame) = 0;
    // Reads one element of "Values" and sets its key.
    virtual void LoadKey(const script::LuaRef& key, const TimelineNativeSize& native) = 0;

    // --- Keys. ---

    // Replaces the value of the key on the frame (its easing stays) or appends a linear key.
    bool SetKey(int32_t frame, const T& value) {
        const int32_t index = FindKeyIndex(frame);
        if (index >= 0) {
            m_keys[static_cast<size_t>(index)].value = value;
        } else {
            Key key;
            key.frame = frame;
            key.value = value;
            m_keys.push_back(key);
        }
        m_dirty = true;
        return true;
    }

    // The index of the key on the frame, searched from the back, or -1.
    int32_t FindKeyIndex(int32_t frame) const {
        for (int32_t i = GetKeyCount() - 1; i >= 0; --i) {
            if (m_keys[static_cast<size_t>(i)].frame == frame) return i;
        }
        return -1;
    }
    bool HasKey(int32_t frame) const { return FindKeyIndex(frame) >= 0; }

    // False when no key sits on the frame.
    bool GetKeyEasing(int32_t frame, math::CurveShape& easing) const {
        const int32_t index = FindKeyIndex(frame);
        if (index < 0) return false;
        easing = m_keys[static_cast<size_t>(index)].easing;
        return true;
    }
    bool SetKeyEasing(int32_t frame, const math::CurveShape& easing) {
        const int32_t index = FindKeyIndex(frame);
        if (index < 0) return false;
        m_keys[static_cast<size_t>(index)].easing = easing;
        m_dirty = true;
        return true;
    }

    // In the order of the array: insertion order, or ascending frames after a sort.
    const std::vector<Key>& GetKeys() const { return m_keys; }
    const T& GetDefault() const { return m_default; }

protected:
    std::vector<Key> m_keys;
    T m_default;
};

}  // namespace cutscene
