// The swirl grid's timer and the places of its vertices: the turn grows with the timer (or
// unwinds when reversed), falls off to nothing at half the grid's width, leaves the border
// alone and does not touch small grids.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/vfx/grids/vfx_swirl_grid.h"
#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"

namespace {

using vfx::VFXSwirlGrid;
using vfx::VFXVertGrid;

// Where the swirl puts an inner vertex of a full grid at progress g, turning by at most
// maxAngle degrees (degrees become radians by 0.01745).
math::Vec2 Swirled(const math::Vec2& rest, float g, float maxAngle) {
    const math::Vec2 d{rest.x - 0.5f, rest.y - 0.5f};
    const float k = (0.5f - std::sqrt(d.x * d.x + d.y * d.y)) / 0.5f;
    if (k <= 0.0f) return rest;
    const float a = k * g * maxAngle * 0.01745f;
    return {0.5f + d.x * std::cos(a) - d.y * std::sin(a), 0.5f + d.x * std::sin(a) + d.y * std::cos(a)};
}

const VFXVertGrid::Vertex& At(const VFXSwirlGrid& grid, int column, int row) {
    return grid.GetVertices()[static_cast<size_t>(row * grid.GetColumns() + column)];
}

void ExpectPlace(const VFXSwirlGrid& grid, int column, int row, const math::Vec2& expected, const char* what) {
    const math::Vec2& at = At(grid, column, row).position;
    EXPECT_NEAR(at.x, expected.x, 1e-5f) << what << " vertex " << column << "," << row;
    EXPECT_NEAR(at.y, expected.y, 1e-5f) << what << " vertex " << column << "," << row;
}

struct Cell {
    int column, row;
};

TEST(SwirlGrid, TheTurnFollowsTheTimerForwardOrReversed) {
    struct Case {
        bool reverse;
        float ticked;     // seconds after the start
        float progress;   // of the swirl
    };
    const Case cases[] = {
        {false, 0.0f, 0.0f}, {false, 0.5f, 0.5f}, {false, 1.5f, 1.0f},
        // Reversed: complete at the start, back at the rest grid when the timer runs out.
        {true, 0.0f, 1.0f},  {true, 0.5f, 0.5f},  {true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        VFXSwirlGrid grid;
        grid.SetGridSize(30, 30);
        grid.SetMaxAngle(540.0f);
        grid.Start(1.0f, c.reverse, true);  // the grid takes its place at once
        if (c.ticked > 0.0f) grid.Tick(c.ticked);
        const std::string what = std::string(c.reverse ? "reversed" : "forward") + " after " + std::to_string(c.ticked);
        // Near the centre, part way out, and beyond the radius (a corner's neighbour).
        for (const Cell& cell : {Cell{15, 10}, Cell{9, 20}, Cell{1, 1}}) {
            ExpectPlace(grid, cell.column, cell.row, Swirled(At(grid, cell.column, cell.row).rest, c.progress, 540.0f),
                        what.c_str());
        }
        // The border keeps its place.
        for (const Cell& cell : {Cell{15, 0}, Cell{0, 15}, Cell{30, 30}}) {
            ExpectPlace(grid, cell.column, cell.row, At(grid, cell.column, cell.row).rest, what.c_str());
        }
    }
}

TEST(SwirlGrid, StartWithoutRestartKeepsTheRemainingTime) {
    VFXSwirlGrid grid;
    grid.SetGridSize(10, 10);
    grid.Start(1.0f, false, true);
    grid.Tick(0.75f);
    grid.Start(2.0f, true, false);
    EXPECT_FLOAT_EQ(grid.GetTimer().m_duration, 2.0f);
    EXPECT_FLOAT_EQ(grid.GetTimer().m_remaining, 0.25f);
    EXPECT_TRUE(grid.IsReverse());
    // A duration of 0 changes nothing.
    grid.Start(0.0f, false, true);
    EXPECT_FLOAT_EQ(grid.GetTimer().m_duration, 2.0f);
    EXPECT_TRUE(grid.IsReverse());
    // Without restart the vertices wait for the next tick: reversed, 1 - 0.875 of the turn.
    grid.Tick(0.0f);
    ExpectPlace(grid, 5, 3, Swirled(At(grid, 5, 3).rest, 0.125f, 180.0f), "resumed");
}

TEST(SwirlGrid, GridsUnderFourByFourVerticesDoNotMove) {
    VFXSwirlGrid grid;
    grid.SetGridSize(2, 3);  // 3 x 4 vertices
    grid.Start(1.0f, true, true);
    grid.Tick(0.1f);
    for (const VFXVertGrid::Vertex& v : grid.GetVertices()) {
        EXPECT_EQ(v.position.x, v.rest.x);
        EXPECT_EQ(v.position.y, v.rest.y);
    }
    VFXSwirlGrid empty;
    empty.Start(1.0f, true, true);
    empty.Tick(0.5f);
    EXPECT_TRUE(empty.GetVertices().empty());
}

// A grid whose rest places all collapse onto one point has no radius to swirl in.
class CollapsedSwirl : public VFXSwirlGrid {
public:
    void BuildGrid() override {
        VFXSwirlGrid::BuildGrid();
        for (Vertex& v : GetVertices()) v.rest = v.position = {0.3f, 0.3f};
    }
};

TEST(SwirlGrid, AGridWithoutRadiusIsAProgrammerErrorAndStaysPut) {
    CollapsedSwirl grid;
    grid.SetGridSize(5, 5);
    testsupport::LogCapture log;
    grid.Start(1.0f, true, true);
    bool fatal = false;
    for (const auto& entry : log.Entries()) {
        if (entry.level == util::MSG_FATAL && entry.text.find("vfx::VFXSwirlGrid::Tick") != std::string::npos)
            fatal = true;
    }
    EXPECT_TRUE(fatal) << log.Text();
    EXPECT_FLOAT_EQ(At(grid, 2, 2).position.x, 0.3f);
}

}  // namespace
