#include "wvh/level/path/path_solver.h"

#include <algorithm>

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

// ---- PathSolver ----

PathSolver::PathSolver(Graph* graph, int32_t blockSize) : m_graph(graph), m_blockSize(std::max(blockSize, 1)) {}

PathSolver::~PathSolver() = default;

void PathSolver::Reset() {
    m_blocks.clear();
    for (auto& bucket : m_buckets) {
        bucket.clear();  // keeps its capacity: the next searches do not allocate again
    }
    m_freeInBlock = 0;
    m_searchCounter = 0;
}

uint32_t PathSolver::BucketOf(void* state) {
    const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(state));
    return ((value & 0xFFu) + ((value >> 8) & 0xFFu) + ((value >> 16) & 0xFFu) + (value >> 24)) % kBuckets;
}

SearchNode* PathSolver::TakeFreeNode() {
    if (m_freeInBlock == 0) {
        m_blocks.push_back(std::unique_ptr<SearchNode[]>(new SearchNode[static_cast<size_t>(m_blockSize)]));
        m_freeInBlock = m_blockSize;
    }
    SearchNode* node = &m_blocks.back()[static_cast<size_t>(m_blockSize - m_freeInBlock)];
    --m_freeInBlock;
    return node;
}

SearchNode* PathSolver::FindNode(uint32_t bucket, void* state) const {
    for (const BucketEntry& entry : m_buckets[bucket]) {
        if (entry.state == state) {
            return entry.node;
        }
    }
    return nullptr;
}

SearchNode* PathSolver::AcquireNode(void* state, float costFromStart, float estimate) {
    const uint32_t bucket = BucketOf(state);
    SearchNode* node = FindNode(bucket, state);
    if (node == nullptr) {
        return CreateNode(bucket, state, costFromStart, estimate);
    }
    // Re-armed for this search; its total is set before it enters the open list, and its
    // neighbour cache stays.
    Arm(node, costFromStart, estimate);
    return node;
}

SearchNode* PathSolver::NeighbourNode(void* state) {
    const uint32_t bucket = BucketOf(state);
    SearchNode* node = FindNode(bucket, state);
    if (node == nullptr) {
        return CreateNode(bucket, state, kUnreached, kUnreached);
    }
    if (node->searchId != m_searchCounter) {
        Arm(node, kUnreached, kUnreached);
    }
    return node;
}

SearchNode* PathSolver::CreateNode(uint32_t bucket, void* state, float costFromStart, float estimate) {
    SearchNode* node = TakeFreeNode();
    node->state = state;
    node->total = costFromStart + estimate;
    node->neighbourCount = -1;
    node->prev = nullptr;
    node->next = nullptr;
    Arm(node, costFromStart, estimate);
    m_buckets[bucket].push_back(BucketEntry{state, node});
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
        for (int32_t i = 0; i < node->neighbourCount; ++i) {
            if (node->neighbours[i].node->searchId != m_searchCounter) {
                Arm(node->neighbours[i].node, kUnreached, kUnreached);
            }
        }
        *count = node->neighbourCount;
        return node->neighbours;
    }
    m_scratchNeighbours.clear();
    m_graph->GetNeighbours(node->state, &m_scratchNeighbours);
    const auto size = static_cast<int32_t>(m_scratchNeighbours.size());
    node->neighbourCount = size;
    NodeCost* out = node->neighbours;
    if (size > kCachedNeighbours) {
        m_scratchNodes.resize(m_scratchNeighbours.size());
        out = m_scratchNodes.data();
    }
    for (int32_t i = 0; i < size; ++i) {
        const Neighbour& entry = m_scratchNeighbours[static_cast<size_t>(i)];
        out[i] = NodeCost{NeighbourNode(entry.state), entry.cost};
    }
    *count = size;
    return out;
}

bool PathSolver::RelaxNeighbours(SearchNode* node, void* goal, OpenList* open) {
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
    OpenList open;
    open.Insert(AcquireNode(start, 0.0f, m_graph->EstimateCost(start, goal)));
    m_scratchNeighbours.clear();
    m_scratchNodes.clear();
    float bestEstimate = kBestEstimateStart;
    *closest = nullptr;

    while (!open.Empty()) {
        SearchNode* node = open.PopFront();
        if (node->state == goal) {
            BuildPath(node, start, goal, path);
            *cost = node->costFromStart;
            return SOLVE_FOUND;
        }
        if (RelaxNeighbours(node, goal, &open)) {
            const float estimate = m_graph->EstimateCost(node->state, goal);
            if (estimate < bestEstimate) {
                bestEstimate = estimate;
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
