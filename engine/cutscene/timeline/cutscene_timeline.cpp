/*
 * Holds a set of named keyframe tracks of different value types and gives typed access to them.
 * Tracks are found by the hash of their name, and a typed call then checks the type code before it
 * reads or writes, so a wrong name or type ends in false or null and not in a wrong value. Tracks
 * must be added before Load, which fills existing ones and creates none. The first and last frame
 * of the whole timeline are cached, and UpdateRange recomputes them from the tracks.
 */
#include "engine/cutscene/timeline/cutscene_timeline.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"

namespace cutscene {

namespace {

// The track as its typed class when it carries the type code.
template <typename T>
TimelineKeyAbstract<T>* AsTyped(TimelineAbstractBase* track, int32_t typeCode) {
    // The code is compared before the cast because kTimelineVec4 and kTimelineFloat4 both use
    // math::Vec4 keys: the cast alone could not tell them apart.
    if (!track || track->GetTypeCode() != typeCode) return nullptr;
    return dynamic_cast<TimelineKeyAbstract<T>*>(track);
}

// The result says whether a key sits exactly on the frame, not whether out was filled. With keys
// at 0 and 30, asking for frame 15 writes the evaluated value to out and returns false. A missing,
// empty or differently typed track also returns false but leaves out untouched.
template <typename T>
bool GetTyped(TimelineAbstractBase* base, int32_t typeCode, int32_t frame, T& out) {
    TimelineKeyAbstract<T>* track = AsTyped<T>(base, typeCode);
    if (!track || track->IsEmpty()) return false;
    out = track->Evaluate(frame);
    return track->HasKey(frame);
}

// Writes only to an existing track of the right type, and otherwise returns what SetKey reports.
// The cached range of the timeline does not change until UpdateRange runs.
template <typename T>
bool SetTyped(TimelineAbstractBase* base, int32_t typeCode, int32_t frame, const T& value) {
    TimelineKeyAbstract<T>* track = AsTyped<T>(base, typeCode);
    return track && track->SetKey(frame, value);
}

// Calls visit with the track as its typed class, for the types whose keys carry an easing
// that shapes a curve: float, Vec2 and the four-float types. False for an empty track.
template <typename Visit>
bool VisitEasedTrack(TimelineAbstractBase* track, Visit visit) {
    // The visitor must compile for the float, Vec2 and Vec4 track classes, since each case below
    // calls it with a different one; its result is passed on.
    if (!track || track->IsEmpty()) return false;
    const int32_t code = track->GetTypeCode();
    switch (code) {
        case kTimelineFloat:
            if (auto* typed = AsTyped<float>(track, code)) return visit(*typed);
            return false;
        case kTimelineVec2:
            if (auto* typed = AsTyped<math::Vec2>(track, code)) return visit(*typed);
            return false;
        // Both codes share one key class, so one branch serves them; the track's own code is
        // passed on to satisfy the check in AsTyped.
        case kTimelineVec4:
        case kTimelineFloat4:
            if (auto* typed = AsTyped<math::Vec4>(track, code)) return visit(*typed);
            return false;
        // String tracks end here, so asking for or setting their easing gives false.
        default:
            return false;
    }
}

// The destination's keys become one linear key per source key, valued as the source's
// curve (or steps) give it at that frame.
template <typename T>
void CopyKeys(TimelineAbstractBase& destination, TimelineAbstractBase& source) {
    auto* to = AsTyped<T>(&destination, destination.GetTypeCode());
    auto* from = AsTyped<T>(&source, source.GetTypeCode());
    // Both casts are checked before the clear, so a mismatch leaves the destination's keys in
    // place.
    if (!to || !from) return;
    // The source must be another track than the destination, because the keys are cleared before
    // the source's frames are read. An empty source leaves the destination empty.
    to->ClearKeys();
    std::vector<int32_t> frames;
    from->GetKeyFrames(-1, -1, frames);
    for (int32_t frame : frames) to->SetKey(frame, from->Evaluate(frame));
    // The first and last key frames follow the new keys, for the range of the timeline.
    to->SortKeys();
}

}  // namespace

// ---- tracks ---------------------------------------------------------------------------------

TimelineAbstractBase* CutsceneTimeline::AddTimeline(const std::string& name,
                                                    std::unique_ptr<TimelineAbstractBase> track, uint32_t colour) {
    if (!track) return nullptr;
    const names::HashedName key(name);
    // Duplicates are found by hash, so a second track is refused when its name hashes like that of
    // an existing one.
    if (FindByHash(key)) {
        LOG_ERROR << "Timeline " << name << " already exists!";
        return nullptr;  // the offered track goes with the unique_ptr
    }
    track->SetName(name);
    track->SetColour(colour);
    TimelineAbstractBase* added = track.get();
    // The unique_ptr keeps ownership during the call, so a refused track is deleted on return.
    // Releasing it only after success avoids both a leak and a second owner.
    if (!m_tracks.Add(key.hash, added)) return nullptr;
    track.release();  // the set owns it now
    return added;
}

TimelineAbstractBase* CutsceneTimeline::FindByHash(const names::HashedName& name) const {
    return m_tracks.Find(name.hash);
}

TimelineAbstractBase* CutsceneTimeline::FindTrack(const std::string& name) const {
    return FindByHash(names::HashedName(name));
}

TimelineVec2Key* CutsceneTimeline::FindVec2Track(const std::string& name) const {
    TimelineAbstractBase* track = FindTrack(name);
    // Null covers both an absent track and one of another type; callers cannot tell the two apart.
    return track && track->GetTypeCode() == kTimelineVec2 ? dynamic_cast<TimelineVec2Key*>(track) : nullptr;
}

TimelineVec4Key* CutsceneTimeline::FindVec4Track(const names::HashedName& name) const {
    TimelineAbstractBase* track = FindByHash(name);
    return track && track->GetTypeCode() == kTimelineVec4 ? dynamic_cast<TimelineVec4Key*>(track) : nullptr;
}

TimelineKeyAbstract<math::Vec4>* CutsceneTimeline::FindType4Track(const names::HashedName& name) const {
    // Only the type code separates these tracks from those of FindVec4Track, so a kTimelineVec4
    // track gives null here.
    return AsTyped<math::Vec4>(FindByHash(name), kTimelineFloat4);
}

void CutsceneTimeline::UpdateRange() {
    // The bounds start at the "no key" values and stay there when there are no tracks. Tracks
    // spanning frames 10 to 40 and 0 to 25 give the range 0 to 40.
    m_firstFrame = TimelineAbstractBase::kNoFirstKeyFrame;
    m_lastFrame = TimelineAbstractBase::kNoLastKeyFrame;
    for (const auto& item : m_tracks) {
        m_firstFrame = std::min(m_firstFrame, item.value->GetFirstKeyFrame());
        m_lastFrame = std::max(m_lastFrame, item.value->GetLastKeyFrame());
    }
}

// ---- saving and loading -------------------------------------------------------------------

void CutsceneTimeline::Save(script::WriteLua& writer) const {
    for (const auto& item : m_tracks) {
        // Empty tracks leave no entry in the file, so a later Load does not touch the tracks of
        // those names.
        if (!item.value->IsEmpty()) item.value->Save(writer);
    }
}

void CutsceneTimeline::Load(const script::LuaRef& table, const TimelineNativeSize& native) {
    using namespace script::ScriptHelper;
    if (!table.IsTable()) return;
    const int32_t count = GetLength(table);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef element = GetTableElement(table, i);
        if (!element.IsTable()) continue;
        // Elements are matched by name, so their order in the file does not matter, and one that
        // names no existing track is skipped.
        TimelineAbstractBase* track = FindTrack(GetTableString(element, "Name", ""));
        if (!track) continue;
        track->Load(element, native);
        // Sorting brings the track's first and last key frames up to date, which UpdateRange reads
        // after the loop.
        track->SortKeys();
    }
    UpdateRange();
}

// ---- typed values ---------------------------------------------------------------------------

bool CutsceneTimeline::GetFloat(const names::HashedName& name, int32_t frame, float& out) const {
    return GetTyped(FindByHash(name), kTimelineFloat, frame, out);
}

bool CutsceneTimeline::GetVec2(const names::HashedName& name, int32_t frame, math::Vec2& out) const {
    return GetTyped(FindByHash(name), kTimelineVec2, frame, out);
}

bool CutsceneTimeline::GetVec4(const names::HashedName& name, int32_t frame, math::Vec4& out) const {
    return GetTyped(FindByHash(name), kTimelineVec4, frame, out);
}

bool CutsceneTimeline::GetString(const names::HashedName& name, int32_t frame, std::string& out) const {
    return GetTyped(FindByHash(name), kTimelineString, frame, out);
}

bool CutsceneTimeline::GetKeyEasing(const names::HashedName& name, int32_t frame, math::CurveShape& out) const {
    // The generic lambda lets one call serve each eased key class; the visitor picks the class
    // from the track's type code.
    return VisitEasedTrack(FindByHash(name), [&](const auto& track) { return track.GetKeyEasing(frame, out); });
}

bool CutsceneTimeline::SetKeyEasing(const names::HashedName& name, int32_t frame, const math::CurveShape& easing) {
    return VisitEasedTrack(FindByHash(name), [&](auto& track) { return track.SetKeyEasing(frame, easing); });
}

bool CutsceneTimeline::SetFloatKey(const names::HashedName& name, int32_t frame, float value) {
    return SetTyped(FindByHash(name), kTimelineFloat, frame, value);
}

bool CutsceneTimeline::SetVec2Key(const names::HashedName& name, int32_t frame, const math::Vec2& value) {
    return SetTyped(FindByHash(name), kTimelineVec2, frame, value);
}

bool CutsceneTimeline::SetVec4Key(const names::HashedName& name, int32_t frame, const math::Vec4& value) {
    return SetTyped(FindByHash(name), kTimelineVec4, frame, value);
}

bool CutsceneTimeline::SetStringKey(const names::HashedName& name, int32_t frame, const std::string& value) {
    return SetTyped(FindByHash(name), kTimelineString, frame, value);
}

// ---- editing across timelines -------------------------------------------------------------

void CutsceneTimeline::CloneTimeline(const std::string& name, TimelineAbstractBase* source) {
    if (!source) return;
    TimelineAbstractBase* track = FindTrack(name);
    if (!track) return;
    // Both name and type must agree: the name picks the destination, and CopyKeys reads both
    // tracks as the same value type.
    if (source->GetNameHash() != track->GetNameHash() || source->GetTypeCode() != track->GetTypeCode()) {
        LOG_ERROR << "Can only clone timelines that are identical";
        return;
    }
    switch (track->GetTypeCode()) {
        case kTimelineFloat:
            CopyKeys<float>(*track, *source);
            break;
        case kTimelineVec2:
            CopyKeys<math::Vec2>(*track, *source);
            break;
        case kTimelineVec4:
        case kTimelineFloat4:
            CopyKeys<math::Vec4>(*track, *source);
            break;
        case kTimelineString:
            CopyKeys<std::string>(*track, *source);
            break;
        default:
            break;  // no tracks of the other types exist
    }
}

void CutsceneTimeline::CloneAll(const CutsceneTimeline& other) {
    // Tracks are paired by name. Those found only in the other timeline are skipped, and those
    // found only here keep their keys.
    for (const auto& item : other.m_tracks) CloneTimeline(item.value->GetName(), item.value);
    UpdateRange();
}

// Returns -1 when no key qualifies. With keys at 5, 12 and 30 and frame 12, forward gives 30 and
// backward gives 5; the key on the frame itself never counts. A direction of 0 searches backward.
int32_t CutsceneTimeline::FindNearestKey(int32_t frame, int32_t direction, const names::HashedNameList& filter) {
    // Forward: the frames after this one up to the last searched; backward: the frames
    // before it down to 0 (none before frame 0).
    const int32_t low = direction > 0 ? frame + 1 : 0;
    // Searching backward from frame 0 makes this -1, below the lower bound 0, so no key can pass.
    const int32_t high = direction > 0 ? kLastSearchFrame : frame - 1;
    int32_t best = -1;
    int32_t bestDistance = kLastSearchFrame;
    std::vector<int32_t> frames;
    for (const auto& item : m_tracks) {
        TimelineAbstractBase* track = item.value;
        // An empty filter means all tracks, not none.
        if (!filter.empty() && !filter.Contains(track->GetHashedName())) continue;
        frames.clear();
        track->GetKeyFrames(-1, -1, frames);
        for (int32_t key : frames) {
            if (key < low || key > high) continue;
            const int32_t distance = std::abs(key - frame);
            // The search runs to one side only, so two keys at equal distance lie on the same
            // frame and the order of the tracks cannot change the result.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = key;
            }
        }
    }
    return best;
}

}  // namespace cutscene
