#pragma once
// gameflow::ScreenSnapshot: a picture of the game-flow manager's current state, drawn into
// a render target of the renderer's pool (the screen size raised to powers of two, 32
// bits, cleared to opaque black first). The target goes back to the pool on Release or
// destruction. Main thread only.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace graphics { class ImageCache; }

namespace gameflow {

class ScreenSnapshot {
public:
    ScreenSnapshot() = default;
    ~ScreenSnapshot();
    ScreenSnapshot(const ScreenSnapshot&) = delete;
    ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

    // Draws the current state (its UI when asked) into a fresh target. False, holding no
    // target, when the pool has none or drawing into it cannot begin.
    bool Capture(bool includeUI);
    void Release();

    bool IsValid() const { return m_target != nullptr; }
    // Binds the picture as texture stage 0.
    void Bind() const;
    // The render target holding the picture; null when not valid.
    graphics::ImageCache* GetTarget() const { return m_target; }
    // The texture coordinate of the screen's bottom-right corner in the picture.
    const math::Vec2& GetUVScale() const { return m_uvScale; }

private:
    graphics::ImageCache* m_target = nullptr;
    math::Vec2 m_uvScale{1.0f, 1.0f};
};

}  // namespace gameflow
