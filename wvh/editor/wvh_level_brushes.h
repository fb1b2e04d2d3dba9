#pragma once
// The level editor's object brushes: props (key 6), actors (7), decorations (8) and the
// background sprite (B). They live beside the editor and register themselves through this
// call, which the editor makes in its constructor.

namespace wvh {

class WVHLevelEditor;

// Registers the prop, actor, decoration and background brushes with the editor.
void RegisterObjectBrushes(WVHLevelEditor& editor);

}  // namespace wvh
