#pragma once
// WritableTexture: a 32-bit texture (bytes B, G, R, A a texel) that the CPU fills one
// rectangle at a time and that draws bind on a stage; a font's glyph cache is one. The
// renderer makes it (Graphics::CreateWritableTexture) without filling it: a texel is
// undefined until a rectangle that holds it is written. Nothing is kept in memory: a lock
// gives fresh memory for its rectangle, which the caller fills whole, and only the
// rectangles written are uploaded (the texture is never read back).
//
// Main thread only.

#include <cstdint>

namespace graphics {

class WritableTexture {
public:
    // Locked memory: bits points at the rectangle's top-left texel; rows are pitch bytes
    // apart.
    struct LockedArea {
        uint8_t* bits = nullptr;
        int32_t pitch = 0;
    };

    virtual ~WritableTexture() = default;

    // Texels.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Locks the rectangle (texels) for writing its every texel; false when the lock fails. Every successful
    // Lock is followed by one Unlock, which uploads the rectangle.
    virtual bool Lock(int32_t x, int32_t y, int32_t width, int32_t height, LockedArea& out) = 0;
    virtual void Unlock() = 0;
    // Puts the texture on the stage through the renderer's own binding, so that its pending
    // draws keep the texture they were gathered with.
    virtual void Bind(uint32_t stage) = 0;
};

}  // namespace graphics
