/*
 * Edits groups through the active PartEditor, which it looks up on every call instead of keeping a
 * pointer. Clicks choose or create the current group and load m_Count from its capacity; Tick then
 * applies held keys to that group each frame. Cursor positions are world coordinates, turned into
 * offsets from the system's origin or the group's centre.
 */
#include "engine/editor/part2d/group_brush.h"

#include <algorithm>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/editor/part2d/part_editor.h"
#include "engine/ui/input/keyboard.h"

namespace part2d {

GroupBrush::GroupBrush(editor::EditorMain* owner) : EditorBrush(owner) { m_HelpText = kHelp; }

void GroupBrush::Tick(float dt) {
    PartEditor* editor = PartEditor::Active();
    Part2DGroup* group = editor ? editor->GetCurrentGroup() : nullptr;
    if (!group || !editor->GetSystem()) return;
    const math::Vec2 cursor = ScreenToWorld();
    if (editor::IsShiftDown()) {
        group->m_offset = cursor - editor->GetSystem()->GetOrigin();
    } else if (editor::IsAltDown()) {
        group->m_fuzzyBirth = cursor - editor->GetGroupCentre(*group);
    }
    const input::Keyboard& keys = input::Keyboard::GetInstance();
    if (keys.IsKeyDown(editor::EditorMain::kKeyUp)) {
        // The count is a float so that parts of a step add up: a frame of 0.016 s adds 1.6, and
        // SetCapacity gets the whole part.
        m_Count += kCountPerSecond * dt;
    } else if (keys.IsKeyDown(editor::EditorMain::kKeyDown)) {
        m_Count -= kCountPerSecond * dt;
    } else {
        return;
    }
    m_Count = std::clamp(m_Count, kMinCount, kMaxCount);
    group->SetCapacity(static_cast<int32_t>(m_Count));
}

void GroupBrush::OnLeftClick() {
    PartEditor* editor = PartEditor::Active();
    Part2D* system = editor ? editor->GetSystem() : nullptr;
    if (!system) return;
    const math::Vec2 cursor = ScreenToWorld();
    Part2DGroup* group = nullptr;
    if (editor::IsCtrlDown()) {
        group = system->CreateGroup();
        group->m_offset = cursor - system->GetOrigin();
        group->Setup(kNewGroupCapacity, kDefaultImage);
    } else {
        group = editor->FindGroupAt(cursor);
        if (!group) return;
    }
    m_Count = static_cast<float>(group->GetCapacity());
    editor->SetCurrentGroup(group);
}

bool GroupBrush::OnRightClick(const math::Vec2&) {
    PartEditor* editor = PartEditor::Active();
    if (!editor || !editor->GetSystem()) return false;
    Part2DGroup* group = editor->FindGroupAt(ScreenToWorld());
    if (!group) return false;
    // The editor's pointer to the group is dropped before the group is deleted, or it would
    // dangle.
    if (editor->GetCurrentGroup() == group) editor->SetCurrentGroup(nullptr);
    editor->GetSystem()->DeleteGroup(group);
    return true;
}

}  // namespace part2d
