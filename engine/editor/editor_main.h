#pragma once
// editor::EditorMain: what an edited object asks of the editor that is open on it: whether
// it is active, and to drop its current brush (before a save, say).

namespace editor {

class EditorBrush;

class EditorMain {
public:
    EditorMain() = default;
    virtual ~EditorMain() = default;
    EditorMain(const EditorMain&) = delete;
    EditorMain& operator=(const EditorMain&) = delete;

    virtual bool IsActive() const = 0;
    // The brush becomes the current one; null drops the current brush.
    virtual void SetBrush(EditorBrush* brush) = 0;
    // ---- level editor seam ----
    // False while one of the editor's pickers is open (the editor then draws alone).
    virtual bool IsSelectionClosed() const { return true; }
};

}  // namespace editor
