#pragma once
// The key strip of the cutscene editors: the view of a timeline's keys the editor fills
// before each drawing or hit test, and the editor's grab of one key.
//
// Units: screen units (0 to 1 across and down the logical screen) for positions and sizes,
// frames for the visible range. Each visible track is a row of key boxes one cell wide
// centred on their frames; rows count from 1, so the first row sits one cell below the
// origin.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"

namespace cutscene {

class TimelineAbstractBase;

struct TimelineView {
    // Top-left corner of the key area.
    math::Vec2 origin{0.0f, 0.0f};
    // The key area; the height covers every row, or is the one row's height in single-row
    // mode.
    float width = 0.0f;
    float height = 0.0f;
    // The height of the bounds reported when no row is drawn.
    float emptyRowHeight = 0.0f;
    // Grown by DrawKeys to enclose every key box drawn.
    float boundsMinX = 0.0f;
    float boundsMinY = 0.0f;
    float boundsMaxX = 0.0f;
    float boundsMaxY = 0.0f;
    // Where the track names are drawn (row r's label at r - 0.5 cells below it).
    math::Vec2 labelOrigin{0.0f, 0.0f};
    int32_t firstFrame = 0;
    int32_t frameCount = 0;
    // Every track on one row of the full height, without labels.
    bool singleRow = false;
    // The names of the tracks to show; empty shows all.
    names::HashedNameList filter;

    // One key box: width / frame count across; height (single row) or height / track count
    // down.
    math::Vec2 GetCellSize(int32_t trackCount) const;
};

struct TimelineKeySelection {
    int32_t fromFrame = 0;
    int32_t toFrame = 0;
    bool active = false;
    TimelineAbstractBase* track = nullptr;  // not owned

    void Clear() { *this = TimelineKeySelection(); }
};

}  // namespace cutscene
