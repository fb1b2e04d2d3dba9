#pragma once
// Connects the in-game editors to the layers below them, which cannot include them: the
// background scenes open background::BGSceneEditor on their editor key (developer mode), and
// the particle-file and snow-layer cutscene entries their editors when asked for one.
// The program calls ConnectSeams once at start-up; a second call changes nothing.

namespace editor {

void ConnectSeams();

}  // namespace editor
