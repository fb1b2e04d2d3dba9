#pragma once

// A* shortest paths over an abstract graph, with two additions the tile paths rely on: the
// graph may charge a turn cost for a change of direction, and a failed search names the best
// place it reached. Search nodes and each node's neighbour list are kept between searches, so
// repeated searches on one graph are cheap; `Reset` drops them (needed after the graph changes).

#include <cstdint>
#include <memory>
#include <vector>

namespace micropather {

// One edge reported by the graph: the state it leads to and its step cost.
struct Neighbour {
    void* state = nullptr;
    float cost = 0.0f;
};

// The graph searched. States are opaque pointer-sized values, compared for identity only.
class Graph {
public:
    virtual ~Graph() = default;
    // Lower bound of the cost from a to b; it must not overestimate for shortest paths.
    virtual float EstimateCost(void* stateA, void* stateB) = 0;
    // Appends one entry per neighbour of the state, in the graph's own order (the order breaks
    // ties between equally good routes). A cost of `kNoEdge` means no edge.
    virtual void GetNeighbours(void* state, std::vector<Neighbour>* neighbours) = 0;
    // Debug hook; the solver never calls it.
    virtual void DescribeState(void* state) {}
    // Extra cost for the direction change made at `parent` on the way grandparent, parent, node.
    virtual float GetTurnCost(void* node, void* parent, void* grandparent) { return 0.0f; }
};

// A step cost of exactly this value (the largest float) is no edge.
inline constexpr float kNoEdge = 3.4028235e38f;

enum SolveResult : int32_t {
    SOLVE_FOUND = 0,
    SOLVE_NO_PATH = 1,
    SOLVE_START_IS_GOAL = 2,
};

struct SearchNode;

// A neighbour node with the step cost that leads to it. No initialisers: the cache entries of
// a node are written in full when the graph is asked.
struct NodeCost {
    SearchNode* node;
    float cost;
};

inline constexpr int32_t kCachedNeighbours = 16;

// One state a search has touched. Lives in the solver's blocks until `Reset`. A node whose
// search id is not the solver's current counter is stale: its costs, parent and flags are
// left over from an earlier search. No initialisers: the solver sets every field when it
// hands a node out, so a new block costs no more than its allocation.
struct SearchNode {
    // One cache line: the neighbour cache lives in the solver, next to the caches of the
    // nodes made just before and after.
    void* state;
    SearchNode* parent;
    SearchNode* prev;  // open-list links
    SearchNode* next;
    float costFromStart;
    float estimate;  // to the goal of the search that last set it
    float total;     // costFromStart + estimate: the open list's key
    uint32_t searchId;
    // -1: the graph was not asked yet; 0..16: the cache at `firstNeighbour` is valid; above
    // 16: too many to cache, the graph is asked at every expansion.
    int32_t neighbourCount;
    uint32_t firstNeighbour;  // index of the node's first cache entry in the solver's pool
    uint32_t heapIndex;       // the node's entry in a `HeapOpenList` while it is open there
    bool isOpen;
    bool isClosed;
};

// The open list: nodes in ascending order of total, circular around a sentinel whose total
// is the largest float. Nodes of equal total leave in the order they were inserted.
class OpenList {
public:
    OpenList();
    OpenList(const OpenList&) = delete;
    OpenList& operator=(const OpenList&) = delete;

    bool Empty() const { return m_Sentinel.next == &m_Sentinel; }
    // Inserts before the first node whose total is strictly greater (after every node of
    // equal total); sets is-open.
    void Insert(SearchNode* node);
    // Moves a node whose total has just decreased back into order.
    void Reposition(SearchNode* node);
    // Unlinks and returns the node of lowest total; clears its is-open flag.
    SearchNode* PopFront();

private:
    static void Unlink(SearchNode* node);
    static void LinkBefore(SearchNode* node, SearchNode* position);

    SearchNode m_Sentinel{};
};

// A binary heap of open-list entries, each naming its node; `Less` orders the entries. The heap
// keeps every node's `heapIndex` on its entry, so a node can be moved when its key changes.
template <class Entry, class Less>
class NodeHeap {
public:
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }
    size_t Size() const { return m_Entries.size(); }
    Entry& At(size_t index) { return m_Entries[index]; }
    const Entry& At(size_t index) const { return m_Entries[index]; }
    // The entry being placed travels in registers: read back from the slot just written, a
    // store made in parts would stall the load that follows it.
    void Push(const Entry& entry) {
        m_Entries.emplace_back();
        SiftUp(m_Entries.size() - 1, entry);
    }
    // Removes and returns the first entry's node.
    SearchNode* Pop() {
        SearchNode* node = m_Entries.front().node;
        const Entry last = m_Entries.back();
        m_Entries.pop_back();
        if (!m_Entries.empty()) {
            SiftDown(0, last);
        }
        return node;
    }
    void SiftUp(size_t index) { SiftUp(index, m_Entries[index]); }
    void SiftDown(size_t index) { SiftDown(index, m_Entries[index]); }

private:
    // Moves `entry`, meant for the slot at `index`, up or down to its place.
    void SiftUp(size_t index, const Entry entry) {
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!Less()(entry, m_Entries[parent])) break;
            Place(index, m_Entries[parent]);
            index = parent;
        }
        Place(index, entry);
    }
    void SiftDown(size_t index, const Entry entry) {
        const size_t size = m_Entries.size();
        while (true) {
            size_t child = 2 * index + 1;
            if (child >= size) break;
            if (child + 1 < size && Less()(m_Entries[child + 1], m_Entries[child])) ++child;
            if (!Less()(m_Entries[child], entry)) break;
            Place(index, m_Entries[child]);
            index = child;
        }
        Place(index, entry);
    }
    void Place(size_t index, const Entry& entry) {
        m_Entries[index] = entry;
        entry.node->heapIndex = static_cast<uint32_t>(index);
    }

    std::vector<Entry> m_Entries;
};

// The open list as a binary heap, popping nodes in exactly the order `OpenList` gives them. Its
// key is the total, then an order number: an insertion takes a number above all before it
// (after every node of equal total). A node whose total changes goes where the sorted list's
// reposition puts it: before every node of its new total when some earlier node had a greater
// total than the new one (or when the total grew), otherwise after them (a number above all);
// an unchanged total keeps the node's place. Positions in O(log n), except that a drop asks
// which of the two it is by walking the heap's entries ordered before the node.
class HeapOpenList {
public:
    bool Empty() const { return m_Heap.Empty(); }
    // Empties the list for a new search; its storage is kept.
    void Clear();
    // Sets is-open.
    void Insert(SearchNode* node);
    // Moves a node whose total has just changed (the heap still holds the old one).
    void Reposition(SearchNode* node);
    // Removes and returns the first node; clears its is-open flag.
    SearchNode* PopFront();

private:
    struct Entry {
        float total;
        int64_t order;
        SearchNode* node;
    };
    struct Less {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.total < b.total || (a.total == b.total && a.order < b.order);
        }
    };

    // True when an entry ordered before the one at `index` has a total above `total`.
    bool EarlierEntryAbove(size_t index, float total);

    NodeHeap<Entry, Less> m_Heap;
    std::vector<size_t> m_Walk;  // scratch stack of `EarlierEntryAbove`
    int64_t m_LastBack = 0;      // last order number handed out above all others
    int64_t m_LastFront = 0;     // last one handed out below all others
};

// The open list as a binary heap that breaks ties toward the goal: of equal totals, the node
// with the greater cost from the start (so the smaller estimate) leaves first, then the one
// inserted first. On an open floor, where every node of the start-goal rectangle has the same
// total under a distance estimate, a search then runs straight to the goal instead of filling
// the rectangle. The route found has the same cost as with the other lists; among equally
// cheap routes it may choose another.
class GoalFirstOpenList {
public:
    bool Empty() const { return m_Heap.Empty(); }
    void Clear();
    // Sets is-open.
    void Insert(SearchNode* node);
    // Moves a node whose total and cost from the start have just changed.
    void Reposition(SearchNode* node);
    // Removes and returns the first node; clears its is-open flag.
    SearchNode* PopFront();

private:
    struct Entry {
        float total;
        float costFromStart;
        uint32_t order;
        SearchNode* node;
    };
    struct Less {
        bool operator()(const Entry& a, const Entry& b) const {
            if (a.total != b.total) return a.total < b.total;
            if (a.costFromStart != b.costFromStart) return a.costFromStart > b.costFromStart;
            return a.order < b.order;
        }
    };

    NodeHeap<Entry, Less> m_Heap;
    uint32_t m_LastOrder = 0;
};

// Which open list a solver keeps. The sorted list and the heap give identical searches (the
// sorted list walks to each insertion place, the heap does not); the goal-first heap breaks ties
// toward the goal and expands far fewer nodes where many routes cost the same.
enum class OpenListKind : uint8_t { SORTED_LIST, BINARY_HEAP, GOAL_FIRST_HEAP };

class PathSolver {
public:
    // `blockSize` nodes are allocated at a time (at least one).
    PathSolver(Graph* graph, int32_t blockSize, OpenListKind openList = OpenListKind::SORTED_LIST);
    PathSolver(const PathSolver&) = delete;
    PathSolver& operator=(const PathSolver&) = delete;
    ~PathSolver();

    // Searches from start to goal. `cost` is set to 0, then to the route's cost when found.
    // `path` is written only on SOLVE_FOUND (start first, goal last); callers clear it first.
    // `closest` is left alone when start equals goal; otherwise it names the expanded state
    // nearest the goal by estimate (none when no expansion reached anything new).
    int32_t Solve(void* start, void* goal, std::vector<void*>* path, float* cost, void** closest);

    // Forgets every node and its neighbour cache; the next search asks the graph afresh. The
    // node blocks are kept for reuse and freed with the solver.
    void Reset();

private:
    // A slot of the node table: the node of a state. Slots of another generation are empty,
    // so `Reset` empties the table by counting up instead of clearing it.
    struct TableSlot {
        void* state;
        SearchNode* node;
        uint32_t generation;
    };

    // The slot holding the state's node, or the empty slot where it goes.
    size_t FindSlot(void* state) const;
    // Doubles the node table and places its nodes again.
    void GrowTable();
    SearchNode* TakeFreeNode();
    // The node of a state, re-armed for this search with the given costs (made when new).
    SearchNode* AcquireNode(void* state, float costFromStart, float estimate);
    // The node of a neighbour state: as it is when this search already armed it, otherwise
    // armed as unreached (made when new).
    SearchNode* NeighbourNode(void* state);
    // A new node entered in the table at `slot` (the empty slot `FindSlot` gave for it).
    SearchNode* CreateNode(size_t slot, void* state, float costFromStart, float estimate);
    // The node's neighbours with their step costs; `count` receives their number.
    const NodeCost* ExpandNeighbours(SearchNode* node, int32_t* count);
    // Clears parent and flags, sets the costs and marks the node as part of this search.
    void Arm(SearchNode* node, float costFromStart, float estimate) const;
    // The search proper, on an empty open list of either kind.
    template <class List>
    int32_t Search(List* open, void* start, void* goal, std::vector<void*>* path, float* cost, void** closest);
    // Relaxes the neighbours of an expanded node; true when at least one of them changed.
    template <class List>
    bool RelaxNeighbours(SearchNode* node, void* goal, List* open);
    static void BuildPath(const SearchNode* goalNode, void* start, void* goal, std::vector<void*>* path);

    Graph* m_Graph;
    int32_t m_BlockSize;
    OpenListKind m_OpenListKind;
    HeapOpenList m_Heap;  // the open list when it is a heap; kept for its storage
    GoalFirstOpenList m_GoalFirst;  // the same for the goal-first heap
    // The node of each state the solver has made since construction or `Reset`: open
    // addressing with linear probing, at most half full, its size a power of two.
    std::vector<TableSlot> m_Table;
    int32_t m_TableShift = 0;  // 64 minus the table's size in bits
    size_t m_TableCount = 0;
    uint32_t m_Generation = 1;
    std::vector<std::unique_ptr<SearchNode[]>> m_Blocks;
    size_t m_UsedBlocks = 0;  // blocks handed out since construction or `Reset`; the rest wait
    int32_t m_FreeInBlock = 0;
    uint32_t m_SearchCounter = 0;
    std::vector<Neighbour> m_ScratchNeighbours;
    std::vector<NodeCost> m_ScratchNodes;
    // The neighbour caches of all nodes, each a run of its node's neighbour count, in the
    // first `m_PoolUsed` entries; `Reset` empties it and keeps its size.
    std::vector<NodeCost> m_NeighbourPool;
    size_t m_PoolUsed = 0;
};

}  // namespace micropather
