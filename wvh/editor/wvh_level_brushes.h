#pragma once
// The level editor's object brushes (props on 6, actors on 7, decorations on 8) and its
// background brush (B), registered with the editor that runs them.

#include "engine/editor/editor_main.h"
#include "wvh/editor/wvh_level_brush_host.h"

namespace wvh {

void RegisterObjectBrushes(editor::EditorMain& editor, LevelBrushHost& host);

}  // namespace wvh
