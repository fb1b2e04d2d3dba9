/*
 * Runs the static Install of six editor classes in turn; nothing is kept here, so what each one
 * registers, and what a repeated call does, rests with that Install.
 */
#include "engine/editor/editor_seams.h"

#include "engine/editor/bg_scene_editor.h"
#include "engine/editor/part2d/part_editor_link.h"
#include "engine/editor/particle_cutscene_editor.h"
#include "engine/editor/ui_cutscene_editor.h"
#include "engine/editor/vfx_snow_editor.h"
#include "engine/editor/video_editor.h"

namespace editor {

void ConnectSeams() {
    background::BGSceneEditor::Install();
    part2d::PartEditorLink::Install();
    cutscene::VFXSnowEditor::Install();
    cutscene::VideoEditor::Install();
    cutscene::UICutsceneEditor::Install();
    cutscene::ParticleEditor::Install();
}

}  // namespace editor
