#pragma once
// wvh::WVHFloaterBase: the floating texts over one actor, made by the framework factory's
// CreateFloater. A text comes in a colour (ARGB) with an amount shown after it (0: none); a
// deferred text waits for ShowNextDeferred.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHFloaterBase {
public:
    virtual ~WVHFloaterBase() = default;

    virtual void AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) = 0;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& position, float size) = 0;
    virtual void Clear() = 0;
    // The texts on show get 0.25 s left and the first waiting text is shown.
    virtual void ShowNextDeferred() = 0;
};

}  // namespace wvh
