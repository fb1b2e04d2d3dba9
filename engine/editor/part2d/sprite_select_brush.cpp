/*
 * Fills a sprite picker when the brush is built and gives the chosen entry to whichever group is
 * current when the choice arrives; with no live editor or no current group the choice is dropped.
 */
#include "engine/editor/part2d/sprite_select_brush.h"

#include "engine/anim/part2d/part2d_group.h"
#include "engine/editor/editor_main.h"
#include "engine/editor/part2d/part_editor.h"
#include "engine/editor/ui_sprite_set.h"

namespace part2d {

SpriteSelectBrush::SpriteSelectBrush(editor::EditorMain* owner) : EditorBrush(owner) {
    if (!owner) return;
    auto* picker = dynamic_cast<editor::UISpriteSet*>(owner->ShowSpriteSet(this, "Sprites"));
    if (picker) picker->BuildSprite(kSpriteFile, true);
}

void SpriteSelectBrush::OnPickerSelect(const std::string& entry) {
    PartEditor* editor = PartEditor::Active();
    if (Part2DGroup* group = editor ? editor->GetCurrentGroup() : nullptr) group->SetImage(entry);
}

}  // namespace part2d
