#pragma once
// dd::Pool: a fixed array of one kind of debug shape, allocated in full at the first shape
// added, with the count of entries in use. Adding fills the next entry; nothing is allocated
// per shape. A game that never draws debug shapes (every player's) keeps no array: the five
// pools of the manager hold about 2.4 MB.

#include <cstdint>
#include <memory>

namespace dd {

class LineBatch;

template <typename Shape>
class Pool {
public:
    explicit Pool(uint32_t capacity) : m_capacity(capacity) {}

    bool IsFull() const { return m_count >= m_capacity; }
    // The next entry, now counted as used. Only when not full.
    Shape& Push() {
        if (!m_shapes) m_shapes = std::make_unique<Shape[]>(m_capacity);
        return m_shapes[m_count++];
    }
    // The array exists: a shape was added since the pool was made.
    bool HasStorage() const { return m_shapes != nullptr; }
    // Every entry in use, in the order of adding.
    void RenderAll(LineBatch& batch) const {
        for (uint32_t i = 0; i < m_count; ++i) m_shapes[i].Render(batch);
    }
    void Clear() { m_count = 0; }


private:
    std::unique_ptr<Shape[]> m_shapes;
    uint32_t m_capacity;
    uint32_t m_count = 0;
};

}  // namespace dd
