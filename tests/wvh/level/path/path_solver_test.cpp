#include "wvh/level/path/path_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/wvh/grid_graph.h"

namespace {

using micropather::kNoEdge;
using micropather::Neighbour;
using micropather::PathSolver;
using wvtest::GridGraph;

// A graph of numbered states (1..n, stored as pointer values) with explicit edges, estimates
// per state (whatever the goal) and a constant turn cost; it counts the graph queries.
class ListGraph : public micropather::Graph {
public:
    explicit ListGraph(int32_t states) : m_edges(static_cast<size_t>(states + 1)), m_estimates(m_edges.size()),
                                         m_queries(m_edges.size()) {}

    static void* S(int32_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
    static int32_t Id(const void* state) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(state)); }

    void AddEdge(int32_t from, int32_t to, float cost) { m_edges[static_cast<size_t>(from)].push_back({S(to), cost}); }
    void SetEdgeCost(int32_t from, int32_t to, float cost) {
        for (Neighbour& edge : m_edges[static_cast<size_t>(from)]) {
            if (edge.state == S(to)) {
                edge.cost = cost;
            }
        }
    }
    void SetEstimate(int32_t state, float estimate) { m_estimates[static_cast<size_t>(state)] = estimate; }
    void SetTurnCost(float cost) { m_turnCost = cost; }
    int32_t Queries(int32_t state) const { return m_queries[static_cast<size_t>(state)]; }
    const std::vector<std::vector<int32_t>>& TurnCalls() const { return m_turnCalls; }

    float EstimateCost(void* stateA, void* stateB) override { return m_estimates[static_cast<size_t>(Id(stateA))]; }
    void GetNeighbours(void* state, std::vector<Neighbour>* neighbours) override {
        ++m_queries[static_cast<size_t>(Id(state))];
        const auto& edges = m_edges[static_cast<size_t>(Id(state))];
        neighbours->insert(neighbours->end(), edges.begin(), edges.end());
    }
    float GetTurnCost(void* node, void* parent, void* grandparent) override {
        m_turnCalls.push_back({Id(node), Id(parent), Id(grandparent)});
        return m_turnCost;
    }

private:
    std::vector<std::vector<Neighbour>> m_edges;
    std::vector<float> m_estimates;
    std::vector<int32_t> m_queries;
    float m_turnCost = 0.0f;
    std::vector<std::vector<int32_t>> m_turnCalls;
};

std::vector<int32_t> Ids(const std::vector<void*>& path) {
    std::vector<int32_t> ids;
    for (void* state : path) {
        ids.push_back(ListGraph::Id(state));
    }
    return ids;
}

std::vector<std::pair<int32_t, int32_t>> Cells(const std::vector<void*>& path) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (void* state : path) {
        cells.emplace_back(GridGraph::CellOf(state).column, GridGraph::CellOf(state).row);
    }
    return cells;
}

struct Outcome {
    int32_t result = -1;
    std::vector<void*> path;
    float cost = -1.0f;
    void* closest = nullptr;
};

Outcome SolveFor(PathSolver& solver, void* start, void* goal) {
    Outcome out;
    out.result = solver.Solve(start, goal, &out.path, &out.cost, &out.closest);
    return out;
}

TEST(PathSolver, StartEqualToGoalLeavesPathAndClosestAlone) {
    GridGraph graph(3, 3);
    PathSolver solver(&graph, 16);
    std::vector<void*> path = {graph.At(2, 2)};
    float cost = 5.0f;
    void* closest = graph.At(1, 1);
    EXPECT_EQ(micropather::SOLVE_START_IS_GOAL, solver.Solve(graph.At(0, 0), graph.At(0, 0), &path, &cost, &closest));
    EXPECT_EQ(0.0f, cost);
    EXPECT_EQ(std::vector<void*>{graph.At(2, 2)}, path);
    EXPECT_EQ(graph.At(1, 1), closest);
    EXPECT_EQ(0, graph.NeighbourQueries());
}

// Routes on an open 5 x 5 floor with a bend costing 2: a bend is charged when the node after
// it is expanded, so a bend just before the goal is free.
TEST(PathSolver, GridRoutesChargeBendsOneExpansionLater) {
    using Route = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        std::pair<int32_t, int32_t> from, to;
        Route route;
        float cost;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {{0, 0}, {1, 0}}, 1.0f},
        {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 4.0f},
        {{0, 0}, {1, 1}, {{0, 0}, {1, 0}, {1, 1}}, 2.0f},
        {{0, 0}, {1, 2}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, 3.0f},
        {{0, 0}, {3, 2}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}, 7.0f},
        {{3, 2}, {0, 0}, {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}, 7.0f},
    };
    for (const Case& c : cases) {
        GridGraph graph(5, 5);
        PathSolver solver(&graph, 25);
        const Outcome out = SolveFor(solver, graph.At(c.from.first, c.from.second), graph.At(c.to.first, c.to.second));
        SCOPED_TRACE(testing::Message() << "(" << c.from.first << "," << c.from.second << ") to (" << c.to.first << ","
                                        << c.to.second << ")");
        EXPECT_EQ(micropather::SOLVE_FOUND, out.result);
        EXPECT_EQ(c.route, Cells(out.path));
        EXPECT_EQ(c.cost, out.cost);
    }
}

// On a chain of states the turn at each inner state is charged only when the state after it
// is expanded; the goal is never expanded.
TEST(PathSolver, TurnCostIsChargedOncePerExpandedGrandchild) {
    for (int32_t length = 2; length <= 5; ++length) {
        ListGraph graph(length);
        for (int32_t id = 1; id < length; ++id) {
            graph.AddEdge(id, id + 1, 1.0f);
        }
        graph.SetTurnCost(2.5f);
        PathSolver solver(&graph, 8);
        const Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(length));
        SCOPED_TRACE(length);
        ASSERT_EQ(micropather::SOLVE_FOUND, out.result);
        const int32_t turns = std::max(0, length - 3);
        EXPECT_EQ(static_cast<float>(length - 1) + 2.5f * static_cast<float>(turns), out.cost);
        ASSERT_EQ(static_cast<size_t>(turns), graph.TurnCalls().size());
        if (turns > 0) {
            EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), graph.TurnCalls()[0]);
        }
        std::vector<int32_t> expected;
        for (int32_t id = 1; id <= length; ++id) {
            expected.push_back(id);
        }
        EXPECT_EQ(expected, Ids(out.path));
    }
}

// Start 1 reaches 2 and 3 at equal totals; both reach goal 4 at equal cost. The node inserted
// first is expanded first and becomes the goal's parent.
TEST(PathSolver, EqualTotalsLeaveInArrivalOrder) {
    for (const bool twoFirst : {true, false}) {
        ListGraph graph(4);
        graph.AddEdge(1, twoFirst ? 2 : 3, 1.0f);
        graph.AddEdge(1, twoFirst ? 3 : 2, 1.0f);
        graph.AddEdge(2, 4, 1.0f);
        graph.AddEdge(3, 4, 1.0f);
        PathSolver solver(&graph, 8);
        const Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(4));
        ASSERT_EQ(micropather::SOLVE_FOUND, out.result);
        EXPECT_EQ((std::vector<int32_t>{1, twoFirst ? 2 : 3, 4}), Ids(out.path));
        EXPECT_EQ(2.0f, out.cost);
    }
}

micropather::SearchNode NodeWithTotal(float total) {
    micropather::SearchNode node{};
    node.total = total;
    return node;
}

// Equal totals keep arrival order; a node whose total drops goes before the nodes of its new
// total, and ahead of everything when it becomes the smallest.
TEST(OpenList, KeepsAscendingOrderThroughInsertAndReposition) {
    micropather::SearchNode nodes[] = {NodeWithTotal(5), NodeWithTotal(3), NodeWithTotal(5), NodeWithTotal(1),
                                       NodeWithTotal(3), NodeWithTotal(9)};
    micropather::OpenList open;
    for (auto& node : nodes) {
        open.Insert(&node);
        EXPECT_TRUE(node.isOpen);
    }
    nodes[5].total = 3;  // 9 -> 3: before both 3s
    open.Reposition(&nodes[5]);
    nodes[2].total = 0;  // 5 -> 0: the new front
    open.Reposition(&nodes[2]);
    nodes[0].total = 4;  // 5 -> 4: its place does not change
    open.Reposition(&nodes[0]);
    const micropather::SearchNode* expected[] = {&nodes[2], &nodes[3], &nodes[5], &nodes[1], &nodes[4], &nodes[0]};
    for (const auto* node : expected) {
        ASSERT_FALSE(open.Empty());
        micropather::SearchNode* popped = open.PopFront();
        EXPECT_EQ(node, popped);
        EXPECT_FALSE(popped->isOpen);
    }
    EXPECT_TRUE(open.Empty());
}

TEST(PathSolver, UnreachableGoalNamesTheClosestExpandedState) {
    // A wall down column 2 of an open 5 x 5 floor: (1, 2) is the reachable cell nearest (4, 2).
    GridGraph grid(5, 5);
    for (int32_t row = 0; row < 5; ++row) {
        grid.SetWalkCost(2, row, 0.0f);
    }
    PathSolver gridSolver(&grid, 25);
    Outcome out;
    out.path = {grid.At(4, 4)};
    out.result = gridSolver.Solve(grid.At(0, 2), grid.At(4, 2), &out.path, &out.cost, &out.closest);
    EXPECT_EQ(micropather::SOLVE_NO_PATH, out.result);
    EXPECT_EQ(grid.At(1, 2), out.closest);
    EXPECT_EQ(std::vector<void*>{grid.At(4, 4)}, out.path);
    EXPECT_EQ(0.0f, out.cost);

    // Start 1 (estimate 5) reaches 2 and 3 (estimate 1 each); each reaches a dead end. Ties
    // go to the first expanded, and 6 (estimate 0) changes nothing, so it is never named.
    ListGraph graph(7);
    graph.AddEdge(1, 2, 1.0f);
    graph.AddEdge(1, 3, 1.0f);
    graph.AddEdge(2, 4, 1.0f);
    graph.AddEdge(3, 5, 1.0f);
    graph.AddEdge(4, 6, 1.0f);
    graph.AddEdge(6, 4, 1.0f);
    graph.SetEstimate(1, 5.0f);
    graph.SetEstimate(2, 1.0f);
    graph.SetEstimate(3, 1.0f);
    graph.SetEstimate(4, 2.0f);
    graph.SetEstimate(5, 2.0f);
    graph.SetEstimate(6, 0.0f);
    PathSolver solver(&graph, 8);
    out = SolveFor(solver, ListGraph::S(1), ListGraph::S(7));
    EXPECT_EQ(micropather::SOLVE_NO_PATH, out.result);
    EXPECT_EQ(ListGraph::S(2), out.closest);
    EXPECT_TRUE(out.path.empty());
}

TEST(PathSolver, StartWithoutUsableNeighbourHasNoClosestState) {
    ListGraph graph(3);
    graph.AddEdge(1, 2, kNoEdge);
    PathSolver solver(&graph, 8);
    Outcome out;
    out.closest = ListGraph::S(3);
    out.result = solver.Solve(ListGraph::S(1), ListGraph::S(2), &out.path, &out.cost, &out.closest);
    EXPECT_EQ(micropather::SOLVE_NO_PATH, out.result);
    EXPECT_EQ(nullptr, out.closest);
}

TEST(PathSolver, OnlyTheLargestFloatMeansNoEdge) {
    const float justBelow = std::nextafter(kNoEdge, 0.0f);
    struct Case {
        float cost;
        int32_t result;
    };
    for (const Case& c : {Case{kNoEdge, micropather::SOLVE_NO_PATH}, Case{justBelow, micropather::SOLVE_FOUND}}) {
        ListGraph graph(2);
        graph.AddEdge(1, 2, c.cost);
        PathSolver solver(&graph, 8);
        const Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(2));
        EXPECT_EQ(c.result, out.result);
        if (c.result == micropather::SOLVE_FOUND) {
            EXPECT_EQ((std::vector<int32_t>{1, 2}), Ids(out.path));
            EXPECT_EQ(justBelow, out.cost);
        }
    }
}

// A hub with up to 16 neighbours is asked once and then served from its cache; with 17 it
// is asked at every expansion. The route through the last neighbour proves all are used.
TEST(PathSolver, MoreThanSixteenNeighboursAreAskedAtEveryExpansion) {
    struct Case {
        int32_t spokes;
        int32_t hubQueries;
    };
    for (const Case& c : {Case{16, 1}, Case{17, 3}}) {
        const int32_t goal = c.spokes + 2;
        ListGraph graph(goal);
        for (int32_t spoke = 2; spoke <= c.spokes + 1; ++spoke) {
            graph.AddEdge(1, spoke, 1.0f);
        }
        graph.AddEdge(c.spokes + 1, goal, 1.0f);
        PathSolver solver(&graph, 4);
        for (int32_t run = 0; run < 3; ++run) {
            const Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(goal));
            ASSERT_EQ(micropather::SOLVE_FOUND, out.result);
            EXPECT_EQ((std::vector<int32_t>{1, c.spokes + 1, goal}), Ids(out.path));
            EXPECT_EQ(2.0f, out.cost);
        }
        EXPECT_EQ(c.hubQueries, graph.Queries(1)) << c.spokes << " spokes";
    }
}

TEST(PathSolver, CachedStepCostsHoldUntilReset) {
    ListGraph graph(4);
    graph.AddEdge(1, 2, 1.0f);
    graph.AddEdge(1, 3, 2.0f);
    graph.AddEdge(2, 4, 1.0f);
    graph.AddEdge(3, 4, 1.0f);
    PathSolver solver(&graph, 8);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 4}), Ids(SolveFor(solver, ListGraph::S(1), ListGraph::S(4)).path));

    graph.SetEdgeCost(2, 4, 5.0f);
    Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(4));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 4}), Ids(out.path));
    EXPECT_EQ(2.0f, out.cost);
    EXPECT_EQ(1, graph.Queries(1));

    solver.Reset();
    out = SolveFor(solver, ListGraph::S(1), ListGraph::S(4));
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4}), Ids(out.path));
    EXPECT_EQ(3.0f, out.cost);
    EXPECT_EQ(2, graph.Queries(1));
}

// A graph that lists a state among its own neighbours must not make a node its own parent
// (the route would loop for ever when it is built).
TEST(PathSolver, IgnoresAStateListedAsItsOwnNeighbour) {
    ListGraph graph(3);
    graph.AddEdge(1, 1, 0.0f);
    graph.AddEdge(1, 2, 1.0f);
    graph.AddEdge(2, 2, 0.0f);
    graph.AddEdge(2, 3, 1.0f);
    PathSolver solver(&graph, 8);
    const Outcome out = SolveFor(solver, ListGraph::S(1), ListGraph::S(3));
    ASSERT_EQ(micropather::SOLVE_FOUND, out.result);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), Ids(out.path));
    EXPECT_EQ(2.0f, out.cost);
}

// Cheapest route cost by Dijkstra over the grid, without turn costs; -1 when unreachable.
float ReferenceCost(GridGraph& graph, void* start, void* goal) {
    using Item = std::pair<float, void*>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    std::vector<float> best(static_cast<size_t>(graph.Width() * graph.Height()), -1.0f);
    auto index = [&](void* state) {
        const auto& cell = GridGraph::CellOf(state);
        return static_cast<size_t>(cell.row * graph.Width() + cell.column);
    };
    queue.push({0.0f, start});
    best[index(start)] = 0.0f;
    std::vector<Neighbour> neighbours;
    while (!queue.empty()) {
        const auto [cost, state] = queue.top();
        queue.pop();
        if (cost > best[index(state)]) {
            continue;
        }
        if (state == goal) {
            return cost;
        }
        neighbours.clear();
        graph.GetNeighbours(state, &neighbours);
        for (const Neighbour& next : neighbours) {
            float& known = best[index(next.state)];
            if (known < 0.0f || cost + next.cost < known) {
                known = cost + next.cost;
                queue.push({known, next.state});
            }
        }
    }
    return -1.0f;
}

// The same answer: result, route, cost and closest state.
void ExpectSameOutcome(const Outcome& expected, const Outcome& got) {
    EXPECT_EQ(expected.result, got.result);
    EXPECT_EQ(expected.path, got.path);
    EXPECT_EQ(expected.cost, got.cost);
    EXPECT_EQ(expected.closest, got.closest);
}

// Without turn costs: found exactly where Dijkstra reaches the goal, at its cost.
void ExpectDijkstraCost(GridGraph& graph, void* start, void* goal, const Outcome& got) {
    if (got.result == micropather::SOLVE_START_IS_GOAL) return;
    const float reference = ReferenceCost(graph, start, goal);
    EXPECT_EQ(reference < 0.0f, got.result == micropather::SOLVE_NO_PATH);
    if (reference >= 0.0f) {
        EXPECT_EQ(reference, got.cost);
    }
}

GridGraph RandomMaze(std::mt19937& random, float turnCost) {
    GridGraph graph(12, 9, turnCost);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    for (int32_t row = 0; row < graph.Height(); ++row) {
        for (int32_t column = 0; column < graph.Width(); ++column) {
            const int32_t roll = percent(random);
            graph.SetWalkCost(column, row, roll < 30 ? 0.0f : (roll < 50 ? 3.0f : 1.0f));
        }
    }
    return graph;
}

// Many searches on one solver (stale nodes, cached neighbours, blocks of one node: a block size of
// 0 is raised to 1) answer exactly as a fresh solver with one block for the whole grid does;
// without turn costs the cost is the cheapest one. A third solver is reset before every other
// search: its reused blocks, node table and neighbour caches must keep nothing of before.
TEST(PathSolver, RepeatedSearchesMatchFreshSolversOnRandomMazes) {
    std::mt19937 random(35);
    for (const float turnCost : {0.0f, 2.0f}) {
        for (int32_t maze = 0; maze < 20; ++maze) {
            GridGraph graph = RandomMaze(random, turnCost);
            PathSolver warm(&graph, 0);
            PathSolver reused(&graph, 7);
            std::uniform_int_distribution<int32_t> column(0, graph.Width() - 1);
            std::uniform_int_distribution<int32_t> row(0, graph.Height() - 1);
            for (int32_t search = 0; search < 15; ++search) {
                void* start = graph.At(column(random), row(random));
                void* goal = graph.At(column(random), row(random));
                PathSolver fresh(&graph, graph.Width() * graph.Height());
                const Outcome expected = SolveFor(fresh, start, goal);
                const Outcome got = SolveFor(warm, start, goal);
                if (search % 2 == 1) {
                    reused.Reset();
                }
                const Outcome again = SolveFor(reused, start, goal);
                SCOPED_TRACE(testing::Message() << "turn " << turnCost << " maze " << maze << " search " << search);
                ExpectSameOutcome(expected, got);
                ExpectSameOutcome(expected, again);
                if (turnCost == 0.0f) {
                    ExpectDijkstraCost(graph, start, goal, got);
                }
            }
        }
    }
}

}  // namespace

namespace {

// Random inserts, pops and total changes (drops to a value already open, below everything,
// unchanged, and rises) applied to both open lists on twin node sets: every pop must name the
// same node. Totals come from a few small values so that ties are everywhere.
TEST(HeapOpenList, PopsInTheSortedListOrder) {
    std::mt19937 random(131);
    constexpr int32_t kNodes = 60;
    for (int32_t round = 0; round < 200; ++round) {
        std::vector<micropather::SearchNode> sortedNodes(kNodes, micropather::SearchNode{});
        std::vector<micropather::SearchNode> heapNodes(kNodes, micropather::SearchNode{});
        micropather::OpenList sorted;
        micropather::HeapOpenList heap;
        heap.Clear();
        std::uniform_int_distribution<int32_t> pick(0, kNodes - 1);
        std::uniform_int_distribution<int32_t> value(0, 6);
        std::uniform_int_distribution<int32_t> action(0, 9);
        for (int32_t step = 0; step < 300; ++step) {
            const int32_t what = action(random);
            const auto index = static_cast<size_t>(pick(random));
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            if (what < 4) {
                if (!sortedNodes[index].isOpen) {
                    const auto total = static_cast<float>(value(random));
                    sortedNodes[index].total = total;
                    heapNodes[index].total = total;
                    sorted.Insert(&sortedNodes[index]);
                    heap.Insert(&heapNodes[index]);
                }
            } else if (what < 8) {
                if (sortedNodes[index].isOpen) {
                    const auto total = static_cast<float>(value(random)) - (what == 7 ? 0.5f : 0.0f);
                    sortedNodes[index].total = total;
                    heapNodes[index].total = total;
                    sorted.Reposition(&sortedNodes[index]);
                    heap.Reposition(&heapNodes[index]);
                }
            } else if (!sorted.Empty()) {
                ASSERT_FALSE(heap.Empty());
                const micropather::SearchNode* fromSorted = sorted.PopFront();
                const micropather::SearchNode* fromHeap = heap.PopFront();
                ASSERT_EQ(fromSorted - sortedNodes.data(), fromHeap - heapNodes.data());
                EXPECT_FALSE(fromHeap->isOpen);
            }
            ASSERT_EQ(sorted.Empty(), heap.Empty());
        }
        while (!sorted.Empty()) {
            ASSERT_FALSE(heap.Empty());
            ASSERT_EQ(sorted.PopFront() - sortedNodes.data(), heap.PopFront() - heapNodes.data());
        }
        EXPECT_TRUE(heap.Empty());
    }
}

// Mazes of several sizes and wall densities, with and without turn costs, some goals walled in:
// a heap solver answers every search exactly as the sorted-list solver does, warm and after a
// reset alike.
TEST(PathSolver, HeapOpenListSolvesExactlyAsTheSortedList) {
    std::mt19937 random(2848);
    struct Shape {
        int32_t width, height, wallPercent;
    };
    const Shape shapes[] = {{5, 4, 10}, {12, 9, 30}, {30, 20, 25}, {40, 30, 40}, {66, 48, 20}, {20, 20, 0}};
    for (const Shape& shape : shapes) {
        for (const float turnCost : {0.0f, 2.0f, 0.5f}) {
            for (int32_t maze = 0; maze < 6; ++maze) {
                GridGraph graph(shape.width, shape.height, turnCost);
                std::uniform_int_distribution<int32_t> percent(0, 99);
                for (int32_t row = 0; row < shape.height; ++row) {
                    for (int32_t column = 0; column < shape.width; ++column) {
                        const int32_t roll = percent(random);
                        graph.SetWalkCost(column, row,
                                          roll < shape.wallPercent ? 0.0f : (roll < shape.wallPercent + 15 ? 3.0f : 1.0f));
                    }
                }
                std::uniform_int_distribution<int32_t> column(0, shape.width - 1);
                std::uniform_int_distribution<int32_t> row(0, shape.height - 1);
                void* walledIn = nullptr;
                if (maze % 3 == 2) {
                    // A goal walled in on every side: the search exhausts its region.
                    const int32_t c = column(random), r = row(random);
                    walledIn = graph.At(c, r);
                    graph.SetWalkCost(c, r, 1.0f);
                    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        if (c + dc >= 0 && c + dc < shape.width && r + dr >= 0 && r + dr < shape.height) {
                            graph.SetWalkCost(c + dc, r + dr, 0.0f);
                        }
                    }
                }
                PathSolver sorted(&graph, 64);
                PathSolver heap(&graph, 64, micropather::OpenListKind::BINARY_HEAP);
                for (int32_t search = 0; search < 12; ++search) {
                    void* start = graph.At(column(random), row(random));
                    void* goal = graph.At(column(random), row(random));
                    if (walledIn != nullptr && search % 2 == 1) {
                        goal = walledIn;
                    }
                    if (search == 6) {
                        heap.Reset();
                    }
                    const Outcome expected = SolveFor(sorted, start, goal);
                    const Outcome got = SolveFor(heap, start, goal);
                    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " turn " << turnCost
                                                    << " maze " << maze << " search " << search);
                    ASSERT_EQ(expected.result, got.result);
                    EXPECT_EQ(expected.path, got.path);
                    EXPECT_EQ(expected.cost, got.cost);
                    EXPECT_EQ(expected.closest, got.closest);
                }
            }
        }
    }
}

}  // namespace

namespace {

// Random inserts, pops and key changes on the goal-first heap, checked against a plain scan for
// the open node of lowest total, then greatest cost from the start, then earliest insertion (a
// changed key keeps its insertion place). Small whole values make every kind of tie common.
TEST(GoalFirstOpenList, PopsTheLowestTotalThenTheFarthestThenTheFirstInserted) {
    std::mt19937 random(404);
    constexpr int32_t kNodes = 50;
    for (int32_t round = 0; round < 200; ++round) {
        std::vector<micropather::SearchNode> nodes(kNodes, micropather::SearchNode{});
        std::vector<int32_t> inserted(kNodes, 0);
        int32_t insertions = 0;
        micropather::GoalFirstOpenList open;
        open.Clear();
        std::uniform_int_distribution<int32_t> pick(0, kNodes - 1);
        std::uniform_int_distribution<int32_t> value(0, 4);
        std::uniform_int_distribution<int32_t> action(0, 9);
        auto setKey = [&](micropather::SearchNode& node) {
            node.costFromStart = static_cast<float>(value(random));
            node.total = node.costFromStart + static_cast<float>(value(random));
        };
        auto expectedFront = [&]() {
            int32_t best = -1;
            for (int32_t i = 0; i < kNodes; ++i) {
                const auto& node = nodes[static_cast<size_t>(i)];
                if (!node.isOpen) continue;
                if (best < 0) {
                    best = i;
                    continue;
                }
                const auto& front = nodes[static_cast<size_t>(best)];
                const bool before = node.total != front.total ? node.total < front.total
                                    : node.costFromStart != front.costFromStart
                                        ? node.costFromStart > front.costFromStart
                                        : inserted[static_cast<size_t>(i)] < inserted[static_cast<size_t>(best)];
                if (before) best = i;
            }
            return best;
        };
        for (int32_t step = 0; step < 300; ++step) {
            const int32_t what = action(random);
            const auto index = static_cast<size_t>(pick(random));
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            if (what < 4) {
                if (!nodes[index].isOpen) {
                    setKey(nodes[index]);
                    inserted[index] = ++insertions;
                    open.Insert(&nodes[index]);
                    EXPECT_TRUE(nodes[index].isOpen);
                }
            } else if (what < 7) {
                if (nodes[index].isOpen) {
                    setKey(nodes[index]);
                    open.Reposition(&nodes[index]);
                }
            } else if (!open.Empty()) {
                const int32_t expected = expectedFront();
                micropather::SearchNode* popped = open.PopFront();
                ASSERT_EQ(expected, popped - nodes.data());
                EXPECT_FALSE(popped->isOpen);
            }
            ASSERT_EQ(expectedFront() < 0, open.Empty());
        }
    }
}

// The level's goal-first heap on random mazes, some goals walled in: without turn costs every
// route costs what Dijkstra finds, and a solver searching warm answers exactly as one reset
// before each search (same route, cost and closest state), with turn costs too.
TEST(PathSolver, GoalFirstHeapFindsTheCheapestRouteWarmAndCold) {
    std::mt19937 random(77);
    for (const float turnCost : {0.0f, 2.0f}) {
        for (int32_t maze = 0; maze < 30; ++maze) {
            GridGraph graph = RandomMaze(random, turnCost);
            std::uniform_int_distribution<int32_t> column(0, graph.Width() - 1);
            std::uniform_int_distribution<int32_t> row(0, graph.Height() - 1);
            if (maze % 3 == 2) {
                const int32_t c = column(random), r = row(random);
                graph.SetWalkCost(c, r, 1.0f);
                for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    if (c + dc >= 0 && c + dc < graph.Width() && r + dr >= 0 && r + dr < graph.Height()) {
                        graph.SetWalkCost(c + dc, r + dr, 0.0f);
                    }
                }
            }
            PathSolver warm(&graph, 16, micropather::OpenListKind::GOAL_FIRST_HEAP);
            PathSolver cold(&graph, 16, micropather::OpenListKind::GOAL_FIRST_HEAP);
            for (int32_t search = 0; search < 15; ++search) {
                void* start = graph.At(column(random), row(random));
                void* goal = graph.At(column(random), row(random));
                cold.Reset();
                const Outcome expected = SolveFor(cold, start, goal);
                const Outcome got = SolveFor(warm, start, goal);
                SCOPED_TRACE(testing::Message() << "turn " << turnCost << " maze " << maze << " search " << search);
                ExpectSameOutcome(expected, got);
                if (turnCost == 0.0f) {
                    ExpectDijkstraCost(graph, start, goal, got);
                }
            }
        }
    }
}

}  // namespace
