#pragma once
// dd::Pool: a fixed array of one kind of debug shape, allocated in full once, with the
// count of entries in use. Adding fills the next entry; nothing is allocated per shape.

#include <cstdint>
#include <memory>

namespace dd {

class LineBatch;

template <typename Shape>
class Pool {
public:
    explicit Pool(uint32_t capacity) : m_shapes(std::make_unique<Shape[]>(capacity)), m_capacity(capacity) {}

    bool IsFull() const { return m_count >= m_capacity; }
    // The next entry, now counted as used. Only when not full.
    Shape& Push() { return m_shapes[m_count++]; }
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
