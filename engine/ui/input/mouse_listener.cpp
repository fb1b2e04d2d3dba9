/*
 * Registers each listener with the mouse for its own lifetime and defines the order in which
 * listeners are called.
 */
#include "engine/ui/input/mouse_listener.h"

#include <atomic>

#include "engine/ui/input/mouse.h"

namespace input {

namespace {

std::atomic<int32_t> g_nextSerial{0};

}  // namespace

MouseListener::MouseListener() : m_mouse(&Mouse::GetInstance()), m_serial(++g_nextSerial) {
    m_mouse->AddListener(this);
}

MouseListener::~MouseListener() { m_mouse->RemoveListener(this); }

bool MouseListener::ComparePriority(MouseListener* a, MouseListener* b) {
    // A single null goes first and two nulls tie, which keeps the ordering strict for a sort.
    if (!a || !b) return !a && b;
    const int32_t priorityA = a->GetPriority();
    const int32_t priorityB = b->GetPriority();
    if (priorityA != priorityB) return priorityA > priorityB;
    return a->m_serial > b->m_serial;
}

}  // namespace input
