#pragma once
// wvh::WVHTipPopup: the level's tip window as the level drives it: ticked and drawn every
// frame, asked whether it is open, closed when the level moves on to another mode or
// resumes. The framework factory makes it (CreateTipPopup); the level owns it.

#include "engine/core/math/vector.h"

namespace wvh {

class WVHTipPopup {
public:
    virtual ~WVHTipPopup() = default;

    // ---- level ----
    virtual void Tick(float dt) {}
    virtual void Render(const math::Vec2& camera, float zoom) {}
    virtual bool IsOpen() const { return false; }
    // Closes the tip when it is open.
    virtual void Close() {}
};

}  // namespace wvh
