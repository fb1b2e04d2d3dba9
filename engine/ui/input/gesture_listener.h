#pragma once
// input::GestureListener: the interface for touch gestures. A listener registers with the
// gesture state when its base is constructed and leaves it when its base is destroyed;
// listeners are called in registration order. Nothing in the engine raises these: the
// window delivers mouse messages only, and a platform layer with touch input would feed
// the gesture state and call them. Positions are normalised window coordinates; a
// non-zero flag marks a gesture already handled.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace input {

class GestureListener {
public:
    GestureListener();
    virtual ~GestureListener();
    GestureListener(const GestureListener&) = delete;
    GestureListener& operator=(const GestureListener&) = delete;

    // A recognised gesture of the given kind at a position.
    virtual void OnGesture(int32_t gesture, const math::Vec2& position, int32_t flag) {}
    virtual void OnTouchBegan(float x, float y, int32_t flag) {}
    virtual void OnTouchEnded(float x, float y, int32_t flag) {}
    virtual void OnTouchMoved(float x, float y, int32_t flag) {}
    // Two further touch events for a platform layer to define.
    virtual void OnTouchOther(float x, float y, int32_t flag) {}
    virtual void OnTouchOther(float x, float y, float amount, int32_t flag) {}
    virtual void OnZoom(float x, float y, float amount) {}

    // An inactive listener stays registered but is skipped.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

private:
    bool m_active = true;
};

}  // namespace input
