#pragma once
// AlphaMask: a 1-bit-per-pixel hit map of a picture, a bit set where the picture is opaque
// enough to be clicked. Masks are handed out and taken back by AlphaMaskCache
// (alpha_mask_cache.h); the bit layout is in alpha_mask_layout.h.
//
// The dirty flag is set on every mask in use when the device is lost; its users rebuild a
// dirty mask once the renderer is ready again. Main thread only.

#include <cstdint>
#include <memory>

namespace graphics {

class AlphaMaskCache;

class AlphaMask {
public:
    // `owner` is the cache that made the mask, null for one made elsewhere.
    explicit AlphaMask(AlphaMaskCache* owner = nullptr) : m_owner(owner) {}
    AlphaMask(const AlphaMask&) = delete;
    AlphaMask& operator=(const AlphaMask&) = delete;

    // Drops the old bits and makes width x height clear bits; clears the dirty flag. A size
    // below 1 leaves the mask without bits.
    void Init(int32_t width, int32_t height);
    // Every bit to the value; clears the dirty flag.
    void Clear(bool value);
    // One bit; ignored without bits and outside the mask.
    void SetBit(int32_t x, int32_t y, bool value);
    // The bit of pixel (x, y); false without bits and outside the mask.
    bool Test(int32_t x, int32_t y) const;
    // Copies mask bytes in the layout of alpha_mask_layout.h: the smaller of `size` and the
    // byte size. A size that differs from the byte size is logged as a warning.
    void SetMask(int32_t size, const uint8_t* bytes);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetByteSize() const { return m_byteSize; }
    // Null without bits.
    const uint8_t* GetBits() const { return m_bits.get(); }
    uint8_t* GetBits() { return m_bits.get(); }

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    AlphaMaskCache* GetOwner() const { return m_owner; }

private:
    bool Inside(int32_t x, int32_t y) const;

    AlphaMaskCache* m_owner;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_byteSize = 0;
    std::unique_ptr<uint8_t[]> m_bits;
    bool m_dirty = false;
};

}  // namespace graphics
