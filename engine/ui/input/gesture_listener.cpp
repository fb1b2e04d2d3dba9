/*
 * Ties registration with the gesture singleton to the listener's lifetime, so destruction removes
 * its pointer.
 */
#include "engine/ui/input/gesture_listener.h"

#include "engine/ui/input/gestures.h"

namespace input {

GestureListener::GestureListener() { Gestures::GetInstance().AddListener(this); }

GestureListener::~GestureListener() { Gestures::GetInstance().RemoveListener(this); }

}  // namespace input
