#pragma once

// A tile grid seen as a path graph, for the solver's tests and benchmark: each cell is a state
// (a pointer to its record), the four orthogonal cells with a walk cost above 0 are its edges
// (up, left, right, down, each at the walk cost of the cell entered), the estimate is the
// Manhattan distance and a bend costs `turnCost`.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "wvh/level/path/path_solver.h"

namespace wvtest {

class GridGraph : public micropather::Graph {
public:
    struct Cell {
        int32_t column = 0;
        int32_t row = 0;
        float walkCost = 1.0f;  // 0: a wall
    };

    GridGraph(int32_t width, int32_t height, float turnCost = 2.0f)
        : m_width(width), m_height(height), m_turnCost(turnCost), m_cells(static_cast<size_t>(width * height)) {
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                Cell& cell = m_cells[Index(column, row)];
                cell.column = column;
                cell.row = row;
            }
        }
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void* At(int32_t column, int32_t row) { return &m_cells[Index(column, row)]; }
    void SetWalkCost(int32_t column, int32_t row, float cost) { m_cells[Index(column, row)].walkCost = cost; }
    float WalkCost(int32_t column, int32_t row) const { return m_cells[Index(column, row)].walkCost; }
    static const Cell& CellOf(const void* state) { return *static_cast<const Cell*>(state); }
    int32_t NeighbourQueries() const { return m_neighbourQueries; }

    float EstimateCost(void* stateA, void* stateB) override {
        const Cell& a = CellOf(stateA);
        const Cell& b = CellOf(stateB);
        return static_cast<float>(std::abs(a.column - b.column) + std::abs(a.row - b.row));
    }

    void GetNeighbours(void* state, std::vector<micropather::Neighbour>* neighbours) override {
        ++m_neighbourQueries;
        const Cell& cell = CellOf(state);
        const int32_t steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        for (const auto& step : steps) {
            const int32_t column = cell.column + step[0];
            const int32_t row = cell.row + step[1];
            if (column < 0 || row < 0 || column >= m_width || row >= m_height) {
                continue;
            }
            Cell& next = m_cells[Index(column, row)];
            if (next.walkCost > 0.0f) {
                neighbours->push_back({&next, next.walkCost});
            }
        }
    }

    float GetTurnCost(void* node, void* parent, void* grandparent) override {
        const Cell& a = CellOf(node);
        const Cell& c = CellOf(grandparent);
        return (a.column == c.column || a.row == c.row) ? 0.0f : m_turnCost;
    }

private:
    size_t Index(int32_t column, int32_t row) const { return static_cast<size_t>(row * m_width + column); }

    int32_t m_width;
    int32_t m_height;
    float m_turnCost;
    std::vector<Cell> m_cells;
    int32_t m_neighbourQueries = 0;
};

}  // namespace wvtest
