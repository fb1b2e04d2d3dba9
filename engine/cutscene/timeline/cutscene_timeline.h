#pragma once
// cutscene::CutsceneTimeline: the key tracks that animate one thing (a particle group, an
// element of a UI cutscene). The owner adds every track in its constructor under a fixed
// name, reads and writes the timeline as its "Timeline" array, and each frame reads values
// through the typed getters by precomputed name hashes. The cutscene editors draw the keys
// as rows of boxes, pick, drag and drop keys, clone tracks between owners and step from key
// to key (the strip operations share the rows and cells of the drawing; timeline_view.h).
//
// Names compare without case. The typed getters answer whether a key sits exactly on the
// frame asked; they write a value only for a track of their type that has keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/curve_table.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/cutscene/timeline/timeline_key_tracks.h"
#include "engine/cutscene/timeline/timeline_view.h"

namespace cutscene {

class CutsceneTimeline {
public:
    // The frame range while there are no tracks, and the end of a forward key search.
    static constexpr int32_t kLastSearchFrame = 10000;

    CutsceneTimeline() = default;
    CutsceneTimeline(const CutsceneTimeline&) = delete;
    CutsceneTimeline& operator=(const CutsceneTimeline&) = delete;
    virtual ~CutsceneTimeline() = default;

    // --- Virtual operations, in slot order. ---

    // One unnamed table (the track's table) per track that has keys, in set order. The
    // owner opens and closes the enclosing "Timeline" table.
    virtual void Save(script::WriteLua& writer) const;
    // For each element of the array, the track of its "Name" loads it (keys already held
    // stay) and sorts its keys; elements naming no track are skipped, and loading never
    // creates a track. Then UpdateRange. Nothing unless the value is a table. Vec2 values
    // scale by the native size of the file being loaded.
    virtual void Load(const script::LuaRef& table, const TimelineNativeSize& native);
    // Draws a filled box of the track's colour for every visible key (dd::Manager) and,
    // unless the view is single-row, each visible track's name in the default font; grows
    // the view's bounds. Nothing without a default font.
    virtual void DrawKeys(TimelineView& view);

    // --- Tracks. ---

    // Takes the track under the name with its key-box colour and returns it. When the name
    // is taken, logs "Timeline <name> already exists!", deletes the track offered and
    // returns null.
    TimelineAbstractBase* AddTimeline(const std::string& name, std::unique_ptr<TimelineAbstractBase> track,
                                      uint32_t colour);
    TimelineAbstractBase* FindTrack(const std::string& name) const;
    // The track only when it has the finder's type.
    TimelineVec2Key* FindVec2Track(const std::string& name) const;
    TimelineVec4Key* FindVec4Track(const names::HashedName& name) const;
    // A track of type 4 is kept with the four-float keys of type 3; none exists in this
    // system, so this answers null unless a caller adds one.
    TimelineKeyAbstract<math::Vec4>* FindType4Track(const names::HashedName& name) const;
    size_t GetTrackCount() const { return m_tracks.Count(); }
    // In set order (the order of adding); null past the end.
    TimelineAbstractBase* GetTrackAt(size_t i) const { return m_tracks.At(i); }

    // First frame = the smallest first key frame of the tracks (10000 without tracks), last
    // frame = the largest last key frame (0): as the tracks' last SortKeys left them.
    void UpdateRange();
    int32_t GetFirstFrame() const { return m_firstFrame; }
    // The owners' length of the timeline.
    int32_t GetLastFrame() const { return m_lastFrame; }

    // Drawing, hit tests and row counting skip tracks without keys while this is on (the
    // default).
    bool GetHideEmptyTracks() const { return m_hideEmptyTracks; }
    void SetHideEmptyTracks(bool on) { m_hideEmptyTracks = on; }

    // --- Typed values by name. ---

    bool GetFloat(const names::HashedName& name, int32_t frame, float& out) const;
    bool GetVec2(const names::HashedName& name, int32_t frame, math::Vec2& out) const;
    bool GetVec4(const names::HashedName& name, int32_t frame, math::Vec4& out) const;
    bool GetString(const names::HashedName& name, int32_t frame, std::string& out) const;
    // The easing of the key on the frame of a float, Vec2 or four-float track; false for
    // other types, an empty track or no key there.
    bool GetKeyEasing(const names::HashedName& name, int32_t frame, math::CurveShape& out) const;
    bool SetKeyEasing(const names::HashedName& name, int32_t frame, const math::CurveShape& easing);
    // SetKey on a track of the setter's type (a replaced key keeps its easing); else false.
    bool SetFloatKey(const names::HashedName& name, int32_t frame, float value);
    bool SetVec2Key(const names::HashedName& name, int32_t frame, const math::Vec2& value);
    bool SetVec4Key(const names::HashedName& name, int32_t frame, const math::Vec4& value);
    bool SetStringKey(const names::HashedName& name, int32_t frame, const std::string& value);

    // --- Editing across timelines. ---

    // Replaces the keys of the track of that name with a copy of the source track's keys:
    // one linear key per source key, valued as the source evaluates at that frame. Logs
    // "Can only clone timelines that are identical" and changes nothing when the source's
    // name or type differs; nothing without a source or a track of the name.
    void CloneTimeline(const std::string& name, TimelineAbstractBase* source);
    // CloneTimeline for every track of the other timeline, then UpdateRange.
    void CloneAll(const CutsceneTimeline& other);
    // The key frame nearest to the frame after it (direction > 0, up to frame 10000) or
    // before it (down to frame 0), over the tracks in the filter (all when it is empty,
    // empty tracks included); the first found wins a tie. -1 when there is none.
    int32_t FindNearestKey(int32_t frame, int32_t direction, const names::HashedNameList& filter);

    // --- The key strip (timeline_strip.cpp). ---

    // The box of a key on a row (rows count from 1).
    void KeyBox(int32_t frame, int32_t row, math::Vec2& min, math::Vec2& max, const TimelineView& view) const;
    // The box of a key of the track on the row the drawing gives the track.
    void GetKeyRect(int32_t frame, const TimelineAbstractBase* track, math::Vec2& min, math::Vec2& max,
                    const TimelineView& view) const;
    // The first visible key whose box holds the point (edges included).
    bool HitTestKey(const math::Vec2& point, TimelineAbstractBase*& track, int32_t& frame,
                    const TimelineView& view) const;
    // Grabs the key under the point; clears the selection on a miss.
    bool PickKey(const math::Vec2& point, const TimelineView& view, TimelineKeySelection& selection) const;
    // While the button is held: the grabbed key's target frame follows the point and is
    // outlined. With Ctrl held every key of the track is outlined at its shifted frame and
    // nothing moves yet; without it the one key moves along.
    bool DragKey(const math::Vec2& point, const TimelineView& view, TimelineKeySelection& selection);
    // On release: DragKey, then with Ctrl held every key of the track moves by the same
    // delta (in an order that never lands a key on one yet to move; frames may pass below
    // 0), without it the grabbed key moves. The selection is cleared.
    bool DropKey(const math::Vec2& point, const TimelineView& view, TimelineKeySelection& selection);

private:
    // Answers true to stop the walk.
    using KeyBoxVisitor = std::function<bool(TimelineAbstractBase& track, int32_t frame, const math::Vec2& min,
                                             const math::Vec2& max)>;
    using RowVisitor = std::function<void(TimelineAbstractBase& track, int32_t row)>;

    // Walks the key boxes of the visible frames of the shown tracks, row by row from row 1,
    // calling endRow (when set) after each row; answers the row reached (1 when none was).
    int32_t WalkKeyBoxes(const TimelineView& view, const KeyBoxVisitor& visitKey, const RowVisitor& endRow) const;
    TimelineAbstractBase* FindByHash(const names::HashedName& name) const;
    // Not hidden for being empty, and in the filter when it has names.
    bool IsShown(const TimelineAbstractBase& track, const names::HashedNameList& filter) const;
    // Outlines a key's box two pixels larger on every side.
    void OutlineKey(int32_t frame, const TimelineAbstractBase* track, const TimelineView& view) const;

    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    bool m_hideEmptyTracks = true;
    num::NamedSet<TimelineAbstractBase> m_tracks{true, true};
};

}  // namespace cutscene
