/*
 * Keeps one creator function, shared by all scenes, and calls it to make a scene's editor.
 */
#include "engine/anim/background/bg_editor.h"

namespace background {

namespace {

BGEditor::Creator g_creator = nullptr;

}  // namespace

void BGEditor::SetCreator(Creator creator) { g_creator = creator; }

std::unique_ptr<BGEditor> BGEditor::Create(BGScene& scene) { return g_creator ? g_creator(scene) : nullptr; }

}  // namespace background
