/*
 * Looks up the live editor on every call, so nothing here can outlive it; neither method passes on
 * the editor's own result.
 */
#include "engine/editor/part2d/part_scene.h"

#include "engine/editor/part2d/part_editor.h"

namespace part2d {

bool PartScene::Save(const std::string& file) {
    PartEditor* editor = PartEditor::Active();
    if (!editor) return false;
    editor->SaveSystem(file);
    return true;
}

bool PartScene::Load(const std::string& file) {
    if (PartEditor* editor = PartEditor::Active()) editor->LoadSystem(file);
    return false;
}

}  // namespace part2d
