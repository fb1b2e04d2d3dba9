#include "engine/editor/editor_seams.h"

#include "engine/editor/bg_scene_editor.h"

namespace editor {

void ConnectSeams() { background::BGSceneEditor::Install(); }

}  // namespace editor
