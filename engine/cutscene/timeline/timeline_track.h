#pragma once
// cutscene::TimelineAbstractBase: one named, typed property animated over integer frames (a
// key track). The base holds what every track has: its name, colour, dirty flag, type code
// and the frames of its first and last keys; the keys themselves and their value type live
// in TimelineKeyAbstract<T> (timeline_key_abstract.h), the evaluation in the track kinds
// (timeline_key_tracks.h). A CutsceneTimeline (cutscene_timeline.h) owns the tracks.
//
// Frames are 1/30 s. At most one key sits on a frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace cutscene {

// The value type of a track, as the track table's "Type" writes it. Only the float, Vec2,
// Vec4 and string kinds have tracks here; the other codes are known to the timeline's type
// switches and never met.
enum TimelineType : int32_t {
    kTimelineFloat = 0,
    kTimelineVec2 = 1,
    kTimelineFloat3 = 2,
    kTimelineVec4 = 3,
    kTimelineFloat4 = 4,
    kTimelineByte = 5,
    kTimelineString = 6,
    kTimelineValue32 = 7,
};

// The logical screen size, in pixels, that a cutscene file was authored for. Vec2 key values
// are stored as fractions of that screen and used as fractions of the current logical
// screen, so loading scales them by native / logical on each axis. A component that is 0 or
// less is unset and scales by 1.
struct TimelineNativeSize {
    int32_t width = 0;
    int32_t height = 0;

    // The factors a loaded Vec2 value is multiplied by, against the current logical screen
    // (math::GetScreenMetrics).
    math::Vec2 LoadScale() const;
};

class TimelineAbstractBase {
public:
    // The first and last key frames while a track has no key, after SortKeys.
    static constexpr int32_t kNoFirstKeyFrame = 10000;
    static constexpr int32_t kNoLastKeyFrame = 0;

    explicit TimelineAbstractBase(int32_t typeCode) : m_typeCode(typeCode) {}
    TimelineAbstractBase(const TimelineAbstractBase&) = delete;
    TimelineAbstractBase& operator=(const TimelineAbstractBase&) = delete;

    // --- Virtual operations, in slot order. ---
    virtual ~TimelineAbstractBase() = default;
    // Appends the frame of every key with frame >= from (or from < 0) and frame <= to (or
    // to < 0), latest first; rebuilds a dirty track first. (-1, -1) lists every key.
    virtual void GetKeyFrames(int32_t from, int32_t to, std::vector<int32_t>& out) = 0;
    // False when from == to or a key sits on `to`. Otherwise the key on `from`, if any, takes
    // the frame `to`, and the answer is true (also when no key sat on `from`).
    virtual bool MoveKey(int32_t from, int32_t to) = 0;
    // Moves every key by delta, never below frame 0, latest key first: a key whose target is
    // taken at that moment stays where it is.
    virtual void ShiftKeys(int32_t delta);
    // An index from 1 to count - 1 removes that key; any other index (0 too) removes the last
    // key of the array, if there is one.
    virtual void RemoveKeyAt(int32_t index) = 0;
    // Removes the key on the frame: -1 when none sat there, else a value of 0 or more.
    virtual int32_t RemoveKey(int32_t frame) = 0;
    // The track table: { Name, Type, Default, Values = { { Frame, Value [, Easing,
    // EasingParam1, EasingParam2] }, ... } } as one unnamed table (a field of the array the
    // caller has open). The easing keys are written only for an easing code above 0.
    virtual void Save(script::WriteLua& writer) const = 0;
    // Reads "Name" and adds the keys of "Values" to those already held: a loaded key replaces
    // the value and easing of a key on its frame. Non-table elements are skipped. Vec2 values
    // are scaled by the native size (TimelineNativeSize).
    virtual void Load(const script::LuaRef& table, const TimelineNativeSize& native) = 0;
    // Sorts the keys and bakes the evaluation; clears the dirty flag.
    virtual void Rebuild() = 0;
    virtual int32_t GetKeyCount() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void ClearKeys() = 0;
    // Stable sort by ascending frame; then sets the first and last key frames (10000 and 0
    // without keys). Leaves the dirty flag alone.
    virtual void SortKeys() = 0;
    // (Evaluate and LoadKey follow in TimelineKeyAbstract<T>.)

    // --- Fields. ---

    const std::string& GetName() const { return m_name.name; }
    // The name's case-insensitive hash; -1 for an empty name.
    int32_t GetNameHash() const { return m_name.hash; }
    const names::HashedName& GetHashedName() const { return m_name; }
    void SetName(const std::string& name) { m_name.Set(name); }

    int32_t GetTypeCode() const { return m_typeCode; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }

    // ARGB colour of the track's key boxes in the key strip.
    uint32_t GetColour() const { return m_colour; }
    void SetColour(uint32_t colour) { m_colour = colour; }

    // As the last SortKeys left them (100000 and 0 before any).
    int32_t GetFirstKeyFrame() const { return m_firstKeyFrame; }
    // The time base L of the numeric kinds' evaluation.
    int32_t GetLastKeyFrame() const { return m_lastKeyFrame; }

protected:
    names::HashedName m_name;
    bool m_dirty = false;
    uint32_t m_colour = 0xFFFFFFFFu;
    int32_t m_firstKeyFrame = 100000;
    int32_t m_lastKeyFrame = 0;
    int32_t m_typeCode;
};

}  // namespace cutscene
