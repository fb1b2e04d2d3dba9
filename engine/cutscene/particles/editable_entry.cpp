/*
 * Forwards mouse events and held keys with their arguments unchanged, and drops them while
 * GetAttachedEditor returns null.
 */
#include "engine/cutscene/particles/editable_entry.h"

namespace cutscene {

void EditableEntry::OnMouseHeld(int32_t button, const math::Vec2& point) {
    // The editor is looked up again on every event and the pointer is never kept, so a kind may
    // attach or detach its editor between two events without leaving a stale pointer here.
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnMouseHeld(button, point);
}

void EditableEntry::OnMousePress(int32_t button, const math::Vec2& point) {
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnMousePress(button, point);
}

void EditableEntry::OnMouseClick(int32_t button, const math::Vec2& point) {
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnMouseClick(button, point);
}

void EditableEntry::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnMouseMove(previous, position);
}

void EditableEntry::OnMouseWheel(int32_t sign, const math::Vec2& position) {
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnMouseWheel(sign, position);
}

void EditableEntry::OnKeyHeld(uint32_t key) {
    if (EntryEditor* editor = GetAttachedEditor()) editor->OnKeyHeld(key);
}

}  // namespace cutscene
