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
    m_Sentinel.total = kNoEdge;
    m_Sentinel.next = &m_Sentinel;
    m_Sentinel.prev = &m_Sentinel;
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
    SearchNode* walk = &m_Sentinel;
    while (walk->prev != &m_Sentinel && walk->prev->total > node->total) {
        walk = walk->prev;
    }
    LinkBefore(node, walk);
    node->isOpen = true;
}

void OpenList::Reposition(SearchNode* node) {
    if (node->prev != &m_Sentinel && node->prev->total > node->total) {
        Unlink(node);
        LinkBefore(node, m_Sentinel.next);
    }
    if (node->next != &m_Sentinel && node->next->total < node->total) {
        SearchNode* walk = node->next;
        Unlink(node);
        while (walk != &m_Sentinel && walk->total < node->total) {
            walk = walk->next;
        }
        LinkBefore(node, walk);
    }
}

SearchNode* OpenList::PopFront() {
    SearchNode* node = m_Sentinel.next;
    Unlink(node);
    node->isOpen = false;
    return node;
}

// ---- HeapOpenList ----

void HeapOpenList::Clear() {
    m_Heap.Clear();
    m_LastBack = 0;
    m_LastFront = 0;
}

void HeapOpenList::Insert(SearchNode* node) {
    node->isOpen = true;
    m_Heap.Push(Entry{node->total, ++m_LastBack, node});
}

void HeapOpenList::Reposition(SearchNode* node) {
    const size_t index = node->heapIndex;
    Entry& entry = m_Heap.At(index);
    const float total = node->total;
    if (total == entry.total) {
        return;
    }
    if (total > entry.total) {
        // The sorted list walks such a node forward to the first node not smaller.
        entry.total = total;
        entry.order = --m_LastFront;
        m_Heap.SiftDown(index);
        return;
    }
    // The sorted list moves a node to the front and walks it back when its predecessor's total
    // exceeds the new one: it lands before its equals. Otherwise it stays where it was, after
    // every node of its new total (they were all before it).
    entry.order = EarlierEntryAbove(index, total) ? --m_LastFront : ++m_LastBack;
    entry.total = total;
    m_Heap.SiftUp(index);
}

bool HeapOpenList::EarlierEntryAbove(size_t index, float total) {
    // The heap parent is ordered before the entry and has the greatest total of its
    // ancestors: when it answers, no walk is needed (the usual case of a drop that moves up).
    if (index > 0 && m_Heap.At((index - 1) / 2).total > total) {
        return true;
    }
    // A subtree whose root is not ordered before the entry holds nothing ordered before it.
    const Entry limit = m_Heap.At(index);
    m_Walk.clear();
    m_Walk.push_back(0);
    while (!m_Walk.empty()) {
        const size_t at = m_Walk.back();
        m_Walk.pop_back();
        if (at >= m_Heap.Size() || !Less()(m_Heap.At(at), limit)) {
            continue;
        }
        if (m_Heap.At(at).total > total) {
            return true;
        }
        m_Walk.push_back(2 * at + 1);
        m_Walk.push_back(2 * at + 2);
    }
    return false;
}

SearchNode* HeapOpenList::PopFront() {
    SearchNode* node = m_Heap.Pop();
    node->isOpen = false;
    return node;
}

// ---- GoalFirstOpenList ----

void GoalFirstOpenList::Clear() {
    m_Heap.Clear();
    m_LastOrder = 0;
}

void GoalFirstOpenList::Insert(SearchNode* node) {
    node->isOpen = true;
    m_Heap.Push(Entry{node->total, node->costFromStart, ++m_LastOrder, node});
}

void GoalFirstOpenList::Reposition(SearchNode* node) {
    const size_t index = node->heapIndex;
    Entry& entry = m_Heap.At(index);
    entry.total = node->total;
    entry.costFromStart = node->costFromStart;
    m_Heap.SiftUp(index);
    m_Heap.SiftDown(node->heapIndex);
}

SearchNode* GoalFirstOpenList::PopFront() {
    SearchNode* node = m_Heap.Pop();
    node->isOpen = false;
    return node;
}

// ---- PathSolver ----

PathSolver::PathSolver(Graph* graph, int32_t blockSize, OpenListKind openList)
    : m_Graph(graph), m_BlockSize(std::max(blockSize, 1)), m_OpenListKind(openList) {
    // Room for one block's nodes at half load, so a search over a whole grid never grows it.
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(m_BlockSize)) {
        size *= 2;
    }
    m_Table.assign(size, TableSlot{nullptr, nullptr, 0});
    m_TableShift = 64 - std::countr_zero(size);
}

PathSolver::~PathSolver() = default;

void PathSolver::Reset() {
    // The blocks stay allocated and are handed out again from the first one, and the table
    // keeps its size: re-solving after a graph change (every tile path does it) then costs no
    // allocation and no clearing. Every field of a node is set again when it is handed out.
    m_UsedBlocks = 0;
    m_FreeInBlock = 0;
    m_SearchCounter = 0;
    m_TableCount = 0;
    m_PoolUsed = 0;
    if (++m_Generation == 0) {
        // Once in 2^32 resets the old generations come round again: empty the table for real.
        std::fill(m_Table.begin(), m_Table.end(), TableSlot{nullptr, nullptr, 0});
        m_Generation = 1;
    }
}

size_t PathSolver::FindSlot(void* state) const {
    // Fibonacci hashing: the top bits of the product mix every bit of the pointer, so states
    // that sit a record apart spread over the whole table.
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(state));
    const size_t mask = m_Table.size() - 1;
    auto slot = static_cast<size_t>((value * 0x9E3779B97F4A7C15ull) >> m_TableShift);
    while (m_Table[slot].generation == m_Generation && m_Table[slot].state != state) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void PathSolver::GrowTable() {
    std::vector<TableSlot> old(m_Table.size() * 2, TableSlot{nullptr, nullptr, 0});
    old.swap(m_Table);
    --m_TableShift;
    const uint32_t generation = m_Generation;
    m_Generation = 1;
    for (const TableSlot& entry : old) {
        if (entry.generation == generation) {
            m_Table[FindSlot(entry.state)] = TableSlot{entry.state, entry.node, m_Generation};
        }
    }
}

SearchNode* PathSolver::TakeFreeNode() {
    if (m_FreeInBlock == 0) {
        if (m_UsedBlocks == m_Blocks.size()) {
            m_Blocks.push_back(std::unique_ptr<SearchNode[]>(new SearchNode[static_cast<size_t>(m_BlockSize)]));
        }
        ++m_UsedBlocks;
        m_FreeInBlock = m_BlockSize;
    }
    SearchNode* node = &m_Blocks[m_UsedBlocks - 1][static_cast<size_t>(m_BlockSize - m_FreeInBlock)];
    --m_FreeInBlock;
    return node;
}

SearchNode* PathSolver::AcquireNode(void* state, float costFromStart, float estimate) {
    const size_t slot = FindSlot(state);
    if (m_Table[slot].generation != m_Generation) {
        return CreateNode(slot, state, costFromStart, estimate);
    }
    SearchNode* node = m_Table[slot].node;
    // Re-armed for this search; its total is set before it enters the open list, and its
    // neighbour cache stays.
    Arm(node, costFromStart, estimate);
    return node;
}

SearchNode* PathSolver::NeighbourNode(void* state) {
    const size_t slot = FindSlot(state);
    if (m_Table[slot].generation != m_Generation) {
        return CreateNode(slot, state, kUnreached, kUnreached);
    }
    SearchNode* node = m_Table[slot].node;
    if (node->searchId != m_SearchCounter) {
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
    m_Table[slot] = TableSlot{state, node, m_Generation};
    if (2 * ++m_TableCount > m_Table.size()) {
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
    node->searchId = m_SearchCounter;
}

const NodeCost* PathSolver::ExpandNeighbours(SearchNode* node, int32_t* count) {
    if (node->neighbourCount >= 0 && node->neighbourCount <= kCachedNeighbours) {
        NodeCost* cache = m_NeighbourPool.data() + node->firstNeighbour;
        for (int32_t i = 0; i < node->neighbourCount; ++i) {
            if (cache[i].node->searchId != m_SearchCounter) {
                Arm(cache[i].node, kUnreached, kUnreached);
            }
        }
        *count = node->neighbourCount;
        return cache;
    }
    m_ScratchNeighbours.clear();
    m_Graph->GetNeighbours(node->state, &m_ScratchNeighbours);
    const auto size = static_cast<int32_t>(m_ScratchNeighbours.size());
    node->neighbourCount = size;
    // Making the neighbour nodes below touches neither list, so `out` stays valid.
    NodeCost* out = nullptr;
    if (size > kCachedNeighbours) {
        m_ScratchNodes.resize(m_ScratchNeighbours.size());
        out = m_ScratchNodes.data();
    } else {
        if (m_PoolUsed + m_ScratchNeighbours.size() > m_NeighbourPool.size()) {
            m_NeighbourPool.resize(std::max<size_t>(2 * m_NeighbourPool.size(), 4 * kCachedNeighbours));
        }
        node->firstNeighbour = static_cast<uint32_t>(m_PoolUsed);
        m_PoolUsed += m_ScratchNeighbours.size();
        out = m_NeighbourPool.data() + node->firstNeighbour;
    }
    for (int32_t i = 0; i < size; ++i) {
        const Neighbour& entry = m_ScratchNeighbours[static_cast<size_t>(i)];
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
        turnCost = m_Graph->GetTurnCost(node->state, node->parent->state, node->parent->parent->state);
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
        neighbour->estimate = m_Graph->EstimateCost(neighbour->state, goal);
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
    ++m_SearchCounter;
    if (m_OpenListKind == OpenListKind::BINARY_HEAP) {
        m_Heap.Clear();
        return Search(&m_Heap, start, goal, path, cost, closest);
    }
    if (m_OpenListKind == OpenListKind::GOAL_FIRST_HEAP) {
        m_GoalFirst.Clear();
        return Search(&m_GoalFirst, start, goal, path, cost, closest);
    }
    OpenList open;
    return Search(&open, start, goal, path, cost, closest);
}

template <class List>
int32_t PathSolver::Search(List* open, void* start, void* goal, std::vector<void*>* path, float* cost,
                           void** closest) {
    open->Insert(AcquireNode(start, 0.0f, m_Graph->EstimateCost(start, goal)));
    m_ScratchNeighbours.clear();
    m_ScratchNodes.clear();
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
