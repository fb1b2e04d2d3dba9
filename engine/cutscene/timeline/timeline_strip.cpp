// The key strip of CutsceneTimeline: rows of key boxes, their labels, hit tests and the
// dragging and dropping of keys.

#include <algorithm>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/modifier_keys.h"

namespace cutscene {

namespace {

constexpr uint32_t kStripWhite = 0xFFFFFFFFu;
// The outline of a dragged key stands this many pixels off its box.
constexpr float kOutlinePixels = 2.0f;

bool BoxHolds(const math::Vec2& min, const math::Vec2& max, const math::Vec2& point) {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

}  // namespace

// One cell is one frame wide. The height is split over the count passed in, and KeyBox passes all
// tracks, hidden ones included, so hiding or filtering tracks leaves the row height alone: a
// height of 100 with 4 tracks gives 25 even when two are shown.
math::Vec2 TimelineView::GetCellSize(int32_t trackCount) const {
    return math::Vec2(width / static_cast<float>(frameCount),
                      singleRow ? height : height / static_cast<float>(trackCount));
}

// GetKeyRect and WalkKeyBoxes both count rows with this test, which keeps an outline on the same
// row as the drawn box. An empty track stays hidden even when the filter names it.
bool CutsceneTimeline::IsShown(const TimelineAbstractBase& track, const names::HashedNameList& filter) const {
    if (m_hideEmptyTracks && track.IsEmpty()) return false;
    return filter.empty() || filter.Contains(track.GetHashedName());
}

void CutsceneTimeline::KeyBox(int32_t frame, int32_t row, math::Vec2& min, math::Vec2& max,
                              const TimelineView& view) const {
    const math::Vec2 cell = view.GetCellSize(static_cast<int32_t>(m_tracks.Count()));
    // The box is centred on its frame's position: with cells 2 wide and a first frame of 10, frame
    // 30 spans 39 to 41 from the origin.
    min.x = static_cast<float>(frame - view.firstFrame) * cell.x + view.origin.x - cell.x * 0.5f;
    min.y = view.singleRow ? view.origin.y : view.origin.y + static_cast<float>(row) * cell.y;
    max = min + cell;
}

void CutsceneTimeline::GetKeyRect(int32_t frame, const TimelineAbstractBase* track, math::Vec2& min, math::Vec2& max,
                                  const TimelineView& view) const {
    // The row is one more than the number of shown tracks before this one. The comparison comes
    // before the IsShown test, so the track itself is never counted.
    int32_t row = 1;
    for (const auto& item : m_tracks) {
        if (item.value == track) break;
        if (IsShown(*item.value, view.filter)) ++row;
    }
    KeyBox(frame, row, min, max, view);
}

int32_t CutsceneTimeline::WalkKeyBoxes(const TimelineView& view, const KeyBoxVisitor& visitKey,
                                       const RowVisitor& endRow) const {
    int32_t row = 1;
    std::vector<int32_t> frames;
    for (const auto& item : m_tracks) {
        TimelineAbstractBase& track = *item.value;
        if (!IsShown(track, view.filter)) continue;
        // GetKeyFrames appends, so the previous track's frames must go first.
        frames.clear();
        // Both ends are inclusive, so a key on firstFrame + frameCount still gets a box, centred
        // on the right edge of the strip.
        track.GetKeyFrames(view.firstFrame, view.firstFrame + view.frameCount, frames);
        for (int32_t frame : frames) {
            math::Vec2 min, max;
            KeyBox(frame, row, min, max, view);
            if (visitKey(track, frame, min, max)) return row;
        }
        // A shown track without a key in view still ends its row here, so it gets its label and
        // takes up a row.
        if (endRow) endRow(track, row);
        ++row;
    }
    return row;
}

void CutsceneTimeline::DrawKeys(TimelineView& view) {
    const math::Vec2 cell = view.GetCellSize(static_cast<int32_t>(m_tracks.Count()));
    fonts::Font* font = fonts::FontManager::Instance().GetDefaultFont();
    if (!font) return;
    dd::Manager& debug = dd::Manager::Instance();
    const auto drawBox = [&](TimelineAbstractBase& track, int32_t, const math::Vec2& min, const math::Vec2& max) {
        debug.AddBox2D(min, max, track.GetColour(), true);
        view.boundsMinX = std::min(view.boundsMinX, min.x);
        view.boundsMinY = std::min(view.boundsMinY, min.y);
        view.boundsMaxX = std::max(view.boundsMaxX, max.x);
        view.boundsMaxY = std::max(view.boundsMaxY, max.y);
        return false;
    };
    const auto drawLabel = [&](TimelineAbstractBase& track, int32_t row) {
        if (view.singleRow) return;
        // Row 1 sits half a cell below the label origin and each further row one cell lower: with
        // cells 20 high, rows 1 and 2 are at 10 and 30.
        const math::Vec2 label(view.labelOrigin.x, view.labelOrigin.y + (static_cast<float>(row) - 0.5f) * cell.y);
        font->Draw(track.GetName(), label, math::Vec2(1.0f, 1.0f), fonts::kFontWrap, kStripWhite);
    };
    // drawBox never stops the walk, so 1 can only mean that no track was shown; a single shown
    // track already gives 2.
    if (WalkKeyBoxes(view, drawBox, drawLabel) == 1) {
        // No row: the bounds cover one empty row.
        view.boundsMinX = view.origin.x;
        view.boundsMinY = view.origin.y;
        view.boundsMaxX = view.width;
        view.boundsMaxY = view.origin.y + view.emptyRowHeight;
    }
}

bool CutsceneTimeline::HitTestKey(const math::Vec2& point, TimelineAbstractBase*& track, int32_t& frame,
                                  const TimelineView& view) const {
    bool hit = false;
    // Keys come latest first within a row, so where two boxes touch the later frame wins. In a
    // single-row view the tracks overlap and the one added first wins. On a miss the out
    // parameters keep their values.
    WalkKeyBoxes(
        view,
        [&](TimelineAbstractBase& candidate, int32_t key, const math::Vec2& min, const math::Vec2& max) {
            if (!BoxHolds(min, max, point)) return false;
            track = &candidate;
            frame = key;
            hit = true;
            return true;
        },
        nullptr);
    return hit;
}

bool CutsceneTimeline::PickKey(const math::Vec2& point, const TimelineView& view,
                               TimelineKeySelection& selection) const {
    TimelineAbstractBase* track = nullptr;
    int32_t frame = 0;
    if (!HitTestKey(point, track, frame, view)) {
        selection.Clear();
        return false;
    }
    selection.fromFrame = frame;
    selection.toFrame = frame;
    selection.active = true;
    selection.track = track;
    return true;
}

void CutsceneTimeline::OutlineKey(int32_t frame, const TimelineAbstractBase* track, const TimelineView& view) const {
    math::Vec2 min, max;
    GetKeyRect(frame, track, min, max, view);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The inverse screen size turns pixels into the units of the strip, separately for each axis,
    // so the margin is equally thick on all sides.
    const math::Vec2 margin(kOutlinePixels * screen.invWidth, kOutlinePixels * screen.invHeight);
    dd::Manager::Instance().AddBox2D(min - margin, max + margin, kStripWhite, false);
}

bool CutsceneTimeline::DragKey(const math::Vec2& point, const TimelineView& view, TimelineKeySelection& selection) {
    if (!selection.active || !selection.track) return false;
    // Inverts the mapping of KeyBox. With the origin at 0, width 1, 100 frames and a first frame
    // of 10, x = 0.257 gives 35.7, which the conversion below cuts to frame 35.
    float position = static_cast<float>(view.frameCount) * (point.x - view.origin.x) / view.width +
                     static_cast<float>(view.firstFrame);
    // Held within the visible frames before the conversion, which a view without width (no
    // number, or an infinite one) must not reach.
    const float first = static_cast<float>(view.firstFrame);
    const float last = static_cast<float>(view.firstFrame + view.frameCount);
    // The negated test is also true for NaN, which a plain position < first would let through to
    // the integer conversion.
    if (!(position >= first))
        position = first;
    else if (position > last)
        position = last;
    selection.toFrame = static_cast<int32_t>(position);
    OutlineKey(selection.toFrame, selection.track, view);

    if (input::IsCtrlDown()) {
        // Only shown: the whole track moves when the key is dropped.
        const int32_t delta = selection.toFrame - selection.fromFrame;
        std::vector<int32_t> frames;
        // Negative bounds leave both ends open, so keys outside the visible frames are collected
        // as well.
        selection.track->GetKeyFrames(-1, -1, frames);
        for (int32_t frame : frames) OutlineKey(frame + delta, selection.track, view);
    } else if (selection.track->MoveKey(selection.fromFrame, selection.toFrame)) {
        // The next call has to find the key at its new frame. MoveKey refuses an occupied frame,
        // and then fromFrame stays: a key dragged from 11 onto a key at 12 waits at 11 and moves
        // on once the point reaches 13.
        selection.fromFrame = selection.toFrame;
    }
    return true;
}

bool CutsceneTimeline::DropKey(const math::Vec2& point, const TimelineView& view, TimelineKeySelection& selection) {
    if (!selection.active) return false;
    // Brings toFrame up to the release point before the delta is taken from it.
    DragKey(point, view, selection);
    if (selection.track) {
        if (input::IsCtrlDown()) {
            const int32_t delta = selection.toFrame - selection.fromFrame;
            std::vector<int32_t> frames;
            selection.track->GetKeyFrames(-1, -1, frames);  // latest first
            // Moving earlier, the earliest key goes first; moving later, the latest: no key
            // lands on one that has yet to move.
            if (delta < 1) std::reverse(frames.begin(), frames.end());
            // With keys at 10 and 20 and a delta of 10, 20 moves to 30 first and frees its frame
            // for 10; the other way round MoveKey would refuse 10 because 20 is still taken. A
            // delta of 0 moves nothing.
            for (int32_t frame : frames) selection.track->MoveKey(frame, frame + delta);
        } else {
            // When DragKey has just moved the key, both frames are equal and MoveKey leaves it
            // alone.
            selection.track->MoveKey(selection.fromFrame, selection.toFrame);
        }
    }
    selection.Clear();
    return true;
}

}  // namespace cutscene
