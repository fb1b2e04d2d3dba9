#pragma once
// ScopedValueOverride: for the lifetime of the guard, a pair of 32-bit values (such as the
// two pixel offsets while drawing into an off-screen cache) holds other values; the old
// pair comes back when the guard goes out of scope.
//
//   ScopedValueOverride noOffsets(offsets, 0, 0);   // offsets: int32_t[2]

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace num {

class ScopedValueOverride {
public:
    // location points at two consecutive words of type W (any 4-byte type). A null
    // location makes the guard do nothing.
    template <typename W>
    ScopedValueOverride(W* location, std::type_identity_t<W> first,
                        std::type_identity_t<W> second)
        : m_location(location) {
        static_assert(sizeof(W) == 4, "ScopedValueOverride holds two 32-bit words");
        if (!m_location) return;
        std::memcpy(m_saved, location, sizeof(m_saved));
        W replacement[2] = {first, second};
        std::memcpy(location, replacement, sizeof(replacement));
    }
    ~ScopedValueOverride() {
        if (m_location) std::memcpy(m_location, m_saved, sizeof(m_saved));
    }
    ScopedValueOverride(const ScopedValueOverride&) = delete;
    ScopedValueOverride& operator=(const ScopedValueOverride&) = delete;

private:
    void* m_location;
    uint32_t m_saved[2];
};

}  // namespace num
