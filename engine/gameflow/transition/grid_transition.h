#pragma once
// Cell transitions: the screen is a grid of 60 columns by 40 rows, and every cell that
// IsCellShown answers true for is covered (each cell one pixel larger than its share, so
// no seams show). With p the main counter's progress, out half / in half:
//   Grid:   c = integer part of p x 100; shown when column + row <= c / >= c (a diagonal
//           sweep from the top-left corner; at p = 1 every cell, the largest sum being 98).
//   Circle: shown when the distance from cell (30, 20) is <= / >= the square root of
//           1300 x p (a disc growing from the grid's centre).
//   XWipe:  b = p x 60; rows in bands of four; in even bands c = 60 - column, in odd ones
//           c = column; shown when c <= b / >= b (even bands from the right, odd from the left).

#include <cstdint>
#include <string>

#include "engine/gameflow/transition/game_transition.h"

namespace gameflow {

class GameTransitionGrid : public GameTransition {
public:
    static constexpr int32_t kColumns = 60;
    static constexpr int32_t kRows = 40;

    explicit GameTransitionGrid(const std::string& name) : GameTransition(name) {}
    void Render() override;
    virtual bool IsCellShown(int32_t column, int32_t row) const;
};

class GameTransitionCircle : public GameTransitionGrid {
public:
    explicit GameTransitionCircle(const std::string& name) : GameTransitionGrid(name) {}
    bool IsCellShown(int32_t column, int32_t row) const override;
};

class GameTransitionXWipe : public GameTransitionGrid {
public:
    explicit GameTransitionXWipe(const std::string& name) : GameTransitionGrid(name) {}
    bool IsCellShown(int32_t column, int32_t row) const override;
};

}  // namespace gameflow
