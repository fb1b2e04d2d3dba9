#include "wvh/level/path/path_solver.h"

#include <algorithm>
#include <bit>

namespace micropather {

namespace {

// Cost so far and estimate of a node that is known but not reached yet: half the largest
// float, so that their sum still fits in a float.
constexpr float kUnreached = 1.7014117e38f;
// The closest-state search starts from an estimate no real one reaches.
constexpr float kBestEstimateStart = 1e11f;

}  // namespace

// ---- OpenList ----

OpenList::OpenList() {
    m_sentinel.total = kNoEdge;
    m_sentinel.next = &m_sentinel;
    m_sentinel.prev = &m_sentinel;
}

void OpenList::Unlink(SearchNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

void OpenList::LinkBefore(SearchNode* node, SearchNode* position) {
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
}

void OpenList::Insert(SearchNode* node) {
    // The place is after the last node whose total is not greater. A* mostly inserts totals
    // at or above those already open, so the walk starts from the back.
    SearchNode* walk = &m_sentinel;
    while (walk->prev != &m_sentinel && walk->prev->total > node->total) {
        walk = walk->prev;
    }
    LinkBefore(node, walk);
    node->isOpen = true;
}

void OpenList::Reposition(SearchNode* node) {
    if (node->prev != &m_sentinel && node->prev->total > node->total) {
        Unlink(node);
        LinkBefore(node, m_sentinel.next);
    }
    if (node->next != &m_sentinel && node->next->total < node->total) {
        SearchNode* walk = node->next;
        Unlink(node);
        while (walk != &m_sentinel && walk->total < node->total) {
            walk = walk->next;
        }
        LinkBefore(node, walk);
    }
}

SearchNode* OpenList::PopFront() {
    SearchNode* node = m_sentinel.next;
    Unlink(node);
    node->isOpen = false;
    return node;
}

// ---- HeapOpenList ----

void HeapOpenList::Clear() {
    m_heap.Clear();
    m_lastBack = 0;
    m_lastFront = 0;
}

void HeapOpenList::Insert(SearchNode* node) {
    node->isOpen = true;
    m_heap.Push(Entry{node->total, ++m_lastBack, node});
}

void HeapOpenList::Reposition(SearchNode* node) {
    const size_t index = node->heapIndex;
    Entry& entry = m_heap.At(index);
    const float total = node->total;
    if (total == entry.total) {
        return;
    }
    if (total > entry.total) {
        // The sorted list walks such a node forward to the first node not smaller.
        entry.total = total;
        entry.order = --m_lastFront;
        m_heap.SiftDown(index);
        return;
    }
    // The sorted list moves a node to the front and walks it back when its predecessor's total
    // exceeds the new one: it lands before its equals. Otherwise it stays where it was, after
    // every node of its new total (they were all before it).
    entry.order = EarlierEntryAbove(index, total) ? --m_lastFront : ++m_lastBack;
    entry.total = total;
    m_heap.SiftUp(index);
}

bool HeapOpenList::EarlierEntryAbove(size_t index, float total) {
    // The heap parent is ordered before the entry and has the greatest total of its
    // ancestors: when it answers, no walk is needed (the usual case of a drop that moves up).
    if (index > 0 && m_heap.At((index - 1) / 2).total > total) {
        return true;
    }
    // A subtree whose root is not ordered before the entry holds nothing ordered before it.
    const Entry limit = m_heap.At(index);
    m_walk.clear();
    m_walk.push_back(0);
    while (!m_walk.empty()) {
        const size_t at = m_walk.back();
        m_walk.pop_back();
        if (at >= m_heap.Size() || !Less()(m_heap.At(at), limit)) {
            continue;
        }
        if (m_heap.At(at).total > total) {
            return true;
        }
        m_walk.push_back(2 * at + 1);
        m_walk.push_back(2 * at + 2);
    }
    return false;
}

SearchNode* HeapOpenList::PopFront() {
    SearchNode* node = m_heap.Pop();
    node->isOpen = false;
    return node;
}

// ---- GoalFirstOpenList ----

void GoalFirstOpenList::Clear() {
    m_heap.Clear();
    m_lastOrder = 0;
}

void GoalFirstOpenList::Insert(SearchNode* node) {
    node->isOpen = true;
    m_heap.Push(Entry{node->total, node->costFromStart, ++m_lastOrder, node});
}

void GoalFirstOpenList::Reposition(SearchNode* node) {
    const size_t index = node->heapIndex;
    Entry& entry = m_heap.At(index);
    entry.total = node->total;
    entry.costFromStart = node->costFromStart;
    m_heap.SiftUp(index);
    m_heap.SiftDown(node->heapIndex);
}

SearchNode* GoalFirstOpenList::PopFront() {
    SearchNode* node = m_heap.Pop();
    node->isOpen = false;
    return node;
}

// ---- PathSolver ----

PathSolver::PathSolver(Graph* graph, int32_t blockSize, OpenListKind openList)
    : m_graph(graph), m_blockSize(std::max(blockSize, 1)), m_openListKind(openList) {
    // Room for one block's nodes at half load, so a search over a whole grid never grows it.
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(m_blockSize)) {
        size *= 2;
    }
    m_table.assign(size, TableSlot{nullptr, nullptr, 0});
    m_tableShift = 64 - std::countr_zero(size);
}

PathSolver::~PathSolver() = default;

void PathSolver::Reset() {
    // The blocks stay allocated and are handed out again from the first one, and the table
    // keeps its size: re-solving after a graph change (every tile path does it) then costs no
    // allocation and no clearing. Every field of a node is set again when it is handed out.
    m_usedBlocks = 0;
    m_freeInBlock = 0;
    m_searchCounter = 0;
    m_tableCount = 0;
    m_poolUsed = 0;
    if (++m_generation == 0) {
        // Once in 2^32 resets the old generations come round again: empty the table for real.
        std::fill(m_table.begin(), m_table.end(), TableSlot{nullptr, nullptr, 0});
        m_generation = 1;
    }
}

size_t PathSolver::FindSlot(void* state) const {
    // Fibonacci hashing: the top bits of the product mix every bit of the pointer, so states
    // that sit a record apart spread over the whole table.
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(state));
    const size_t mask = m_table.size() - 1;
    auto slot = static_cast<size_t>((value * 0x9E3779B97F4A7C15ull) >> m_tableShift);
    while (m_table[slot].generation == m_generation && m_table[slot].state != state) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void PathSolver::GrowTable() {
    std::vector<TableSlot> old(m_table.size() * 2, TableSlot{nullptr, nullptr, 0});
    old.swap(m_table);
    --m_tableShift;
    const uint32_t generation = m_generation;
    m_generation = 1;
    for (const TableSlot& entry : old) {
        if (entry.generation == generation) {
            m_table[FindSlot(entry.state)] = TableSlot{entry.state, entry.node, m_generation};
        }
    }
}

SearchNode* PathSolver::TakeFreeNode() {
    if (m_freeInBlock == 0) {
        if (m_usedBlocks == m_blocks.size()) {
            m_blocks.push_back(std::unique_ptr<SearchNode[]>(new SearchNode[static_cast<size_t>(m_blockSize)]));
        }
        ++m_usedBlocks;
        m_freeInBlock = m_blockSize;
    }
    SearchNode* node = &m_blocks[m_usedBlocks - 1][static_cast<size_t>(m_blockSize - m_freeInBlock)];
    --m_freeInBlock;
    return node;
}

SearchNode* PathSolver::AcquireNode(void* state, float costFromStart, float estimate) {
    const size_t slot = FindSlot(state);
    if (m_table[slot].generation != m_generation) {
        return CreateNode(slot, state, costFromStart, estimate);
    }
    SearchNode* node = m_table[slot].node;
    // Re-armed for this search; its total is set before it enters the open list, and its
    // neighbour cache stays.
    Arm(node, costFromStart, estimate);
    return node;
}

SearchNode* PathSolver::NeighbourNode(void* state) {
    const size_t slot = FindSlot(state);
    if (m_table[slot].generation != m_generation) {
        return CreateNode(slot, state, kUnreached, kUnreached);
    }
    SearchNode* node = m_table[slot].node;
    if (node->searchId != m_searchCounter) {
        Arm(node, kUnreached, kUnreached);
    }
    return node;
}

SearchNode* PathSolver::CreateNode(size_t slot, void* state, float costFromStart, float estimate) {
    SearchNode* node = TakeFreeNode();
    node->state = state;
    node->total = costFromStart + estimate;
    node->neighbourCount = -1;
    node->firstNeighbour = 0;
    node->prev = nullptr;
    node->next = nullptr;
    Arm(node, costFromStart, estimate);
    m_table[slot] = TableSlot{state, node, m_generation};
    if (2 * ++m_tableCount > m_table.size()) {
        GrowTable();
    }
    return node;
}

void PathSolver::Arm(SearchNode* node, float costFromStart, float estimate) const {
    node->parent = nullptr;
    node->costFromStart = costFromStart;
    node->estimate = estimate;
    node->isOpen = false;
    node->isClosed = false;
    node->searchId = m_searchCounter;
}

const NodeCost* PathSolver::ExpandNeighbours(SearchNode* node, int32_t* count) {
    if (node->neighbourCount >= 0 && node->neighbourCount <= kCachedNeighbours) {
        NodeCost* cache = m_neighbourPool.data() + node->firstNeighbour;
        for (int32_t i = 0; i < node->neighbourCount; ++i) {
            if (cache[i].node->searchId != m_searchCounter) {
                Arm(cache[i].node, kUnreached, kUnreached);
            }
        }
        *count = node->neighbourCount;
        return cache;
    }
    m_scratchNeighbours.clear();
    m_graph->GetNeighbours(node->state, &m_scratchNeighbours);
    const auto size = static_cast<int32_t>(m_scratchNeighbours.size());
    node->neighbourCount = size;
    // Making the neighbour nodes below touches neither list, so `out` stays valid.
    NodeCost* out = nullptr;
    if (size > kCachedNeighbours) {
        m_scratchNodes.resize(m_scratchNeighbours.size());
        out = m_scratchNodes.data();
    } else {
        if (m_poolUsed + m_scratchNeighbours.size() > m_neighbourPool.size()) {
            m_neighbourPool.resize(std::max<size_t>(2 * m_neighbourPool.size(), 4 * kCachedNeighbours));
        }
        node->firstNeighbour = static_cast<uint32_t>(m_poolUsed);
        m_poolUsed += m_scratchNeighbours.size();
        out = m_neighbourPool.data() + node->firstNeighbour;
    }
    for (int32_t i = 0; i < size; ++i) {
        const Neighbour& entry = m_scratchNeighbours[static_cast<size_t>(i)];
        out[i] = NodeCost{NeighbourNode(entry.state), entry.cost};
    }
    *count = size;
    return out;
}

template <class List>
bool PathSolver::RelaxNeighbours(SearchNode* node, void* goal, List* open) {
    int32_t count = 0;
    const NodeCost* neighbours = ExpandNeighbours(node, &count);
    // The direction change made at the parent is charged here, one expansion later, and the
    // same for every neighbour of the node.
    float turnCost = 0.0f;
    if (node->parent != nullptr && node->parent->parent != nullptr) {
        turnCost = m_graph->GetTurnCost(node->state, node->parent->state, node->parent->parent->state);
    }
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        SearchNode* neighbour = neighbours[i].node;
        // A graph that lists a state as its own neighbour would make the node its own parent.
        if (neighbours[i].cost == kNoEdge || neighbour == node) {
            continue;
        }
        const float newCost = node->costFromStart + neighbours[i].cost + turnCost;
        const bool known = neighbour->isOpen || neighbour->isClosed;
        if (known && !(newCost < neighbour->costFromStart)) {
            continue;
        }
        neighbour->costFromStart = newCost;
        neighbour->parent = node;
        neighbour->estimate = m_graph->EstimateCost(neighbour->state, goal);
        neighbour->total = newCost + neighbour->estimate;
        if (neighbour->isOpen) {
            open->Reposition(neighbour);
        } else {
            neighbour->isClosed = false;
            open->Insert(neighbour);
        }
        changed = true;
    }
    return changed;
}

int32_t PathSolver::Solve(void* start, void* goal, std::vector<void*>* path, float* cost, void** closest) {
    *cost = 0.0f;
    if (start == goal) {
        return SOLVE_START_IS_GOAL;
    }
    ++m_searchCounter;
    if (m_openListKind == OpenListKind::BINARY_HEAP) {
        m_heap.Clear();
        return Search(&m_heap, start, goal, path, cost, closest);
    }
    if (m_openListKind == OpenListKind::GOAL_FIRST_HEAP) {
        m_goalFirst.Clear();
        return Search(&m_goalFirst, start, goal, path, cost, closest);
    }
    OpenList open;
    return Search(&open, start, goal, path, cost, closest);
}

template <class List>
int32_t PathSolver::Search(List* open, void* start, void* goal, std::vector<void*>* path, float* cost,
                           void** closest) {
    open->Insert(AcquireNode(start, 0.0f, m_graph->EstimateCost(start, goal)));
    m_scratchNeighbours.clear();
    m_scratchNodes.clear();
    float bestEstimate = kBestEstimateStart;
    *closest = nullptr;

    while (!open->Empty()) {
        SearchNode* node = open->PopFront();
        if (node->state == goal) {
            BuildPath(node, start, goal, path);
            *cost = node->costFromStart;
            return SOLVE_FOUND;
        }
        if (RelaxNeighbours(node, goal, open)) {
            // Every node enters the open list with its estimate to this goal already set.
            if (node->estimate < bestEstimate) {
                bestEstimate = node->estimate;
                *closest = node->state;
            }
        }
        node->isClosed = true;
    }
    return SOLVE_NO_PATH;
}

void PathSolver::BuildPath(const SearchNode* goalNode, void* start, void* goal, std::vector<void*>* path) {
    path->clear();
    size_t count = 0;
    for (const SearchNode* node = goalNode; node != nullptr; node = node->parent) {
        ++count;
    }
    if (count < 3) {
        path->push_back(start);
        path->push_back(goal);
        return;
    }
    path->resize(count);
    path->front() = start;
    path->back() = goal;
    size_t position = count - 2;
    for (const SearchNode* node = goalNode->parent; node->parent != nullptr; node = node->parent) {
        (*path)[position--] = node->state;
    }
}

}  // namespace micropather
