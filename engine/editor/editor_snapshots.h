#pragma once
// editor::EditorSnapshots: the undo history of the in-game editors. A snapshot is a file that
// the edited object writes with its own Save; undo and redo read one back with its own Load.
// The files are "autosave/<name>_<index>" (three digits) below the snapshot folder. The name,
// the index of the next snapshot and the number of snapshots are process-wide: every editor
// shares them, also editors of different kinds opened one after another.
//
// Main thread only.

#include <cstdint>
#include <string>

namespace editor {

class GameBase;

class EditorSnapshots {
public:
    static EditorSnapshots& Instance();

    // The folder that holds "autosave/"; "" is the process's current folder. Ends with "/"
    // when not empty (one is added).
    void SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return m_Folder; }

    // The base name of the snapshot files ("auto" while no editor has chosen its own).
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetIndex() const { return m_Index; }
    int32_t GetCount() const { return m_Count; }

    // "autosave/<name>_%03i" for the current index, at most 255 characters, below the folder.
    std::string GetPath() const;

    // Writes the next snapshot through the object's Save (the "autosave" folder is made when
    // missing); the index grows by one and the count becomes the index, so a new snapshot
    // drops every snapshot that a redo could still have reached. Answers Save's answer.
    bool Autosave(GameBase& game);
    // One snapshot back: at index 0 nothing happens (false); otherwise the index falls by one
    // and that snapshot is loaded (Load's answer; a missing file is the object's to report).
    bool Undo(GameBase& game);
    // One snapshot forward: only below the newest snapshot (count - 1).
    bool Redo(GameBase& game);
    // Index and count back to 0: the history is dropped (after a load from a file).
    void DropHistory();

private:
    EditorSnapshots() = default;

    std::string m_Folder;
    std::string m_Name = "auto";
    int32_t m_Index = 0;
    int32_t m_Count = 0;
};

}  // namespace editor
