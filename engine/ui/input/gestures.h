#pragma once
// input::Gestures: the process-wide touch record with its gesture listeners. The window
// never writes it (it delivers mouse messages only), so its touch records stay at rest
// unless a platform layer with touch input fills them.

#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/input/mouse_state.h"

namespace input {

class GestureListener;

struct TouchRecord {
    bool down = false;
    bool changed = false;
    int32_t id = 0;
    math::Vec2 position;
    float time = 0.0f;
};

class Gestures {
public:
    static constexpr int32_t kTouchCount = 10;

    // The one gesture state, built by Init on the first call.
    static Gestures& GetInstance();

    // Every touch at rest and an empty listener list; listeners still alive are forgotten.
    void Init();

    // Fills a button record from touch `index`: button 1 for touch 1, 2 for touch 2, else
    // 0; the touch's down flag and its position as the press position. An index outside
    // the records leaves `button` unchanged and answers false.
    bool GetTouch(int32_t index, MouseButtonState& button) const;
    // The record a touch layer writes; null outside 0 to 9.
    TouchRecord* GetTouchRecord(int32_t index);

    // Appends a listener not yet present; removing closes the gap.
    void AddListener(GestureListener* listener);
    void RemoveListener(GestureListener* listener);
    const std::vector<GestureListener*>& GetListeners() const { return m_listeners; }

private:
    Gestures();
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    TouchRecord m_touches[kTouchCount];
    std::vector<GestureListener*> m_listeners;
};

}  // namespace input
