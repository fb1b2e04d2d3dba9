/*
 * Keeps an undo history as numbered files, with only two counters in memory. Autosave writes at
 * the index and steps past it; Undo and Redo move the index and load the file it then names, all
 * through GetPath. The edited object is passed in on each call and never held, so any editor can
 * use the one shared instance.
 */
#include "engine/editor/editor_snapshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log/logger.h"
#include "engine/editor/game_base.h"

namespace editor {

namespace {
// The longest snapshot name the path may hold, as the old fixed buffer did.
constexpr size_t kMaxPathLength = 255;
}  // namespace

EditorSnapshots& EditorSnapshots::Instance() {
    static EditorSnapshots snapshots;
    return snapshots;
}

void EditorSnapshots::SetFolder(const std::string& folder) {
    m_Folder = folder;
    if (!m_Folder.empty() && m_Folder.back() != '/' && m_Folder.back() != '\\') m_Folder += '/';
}

std::string EditorSnapshots::GetPath() const {
    char buffer[kMaxPathLength + 1];
    std::snprintf(buffer, sizeof(buffer), "autosave/%s_%03i", m_Name.c_str(), static_cast<int>(m_Index));
    return m_Folder + buffer;
}

bool EditorSnapshots::Autosave(GameBase& game) {
    std::error_code error;
    std::filesystem::create_directories(m_Folder + "autosave", error);
    if (error) LOG_ERROR << "Cannot create the snapshot folder " << m_Folder << "autosave: " << error.message();
    const bool saved = game.Save(GetPath());
    ++m_Index;
    m_Count = m_Index;
    return saved;
}

bool EditorSnapshots::Undo(GameBase& game) {
    if (m_Index <= 0) return false;
    --m_Index;
    return game.Load(GetPath());
}

bool EditorSnapshots::Redo(GameBase& game) {
    // After three autosaves index and count are 3; one undo loads _002, the newest, and a redo
    // then stops here at 2 >= 2.
    if (m_Index >= m_Count - 1) return false;
    ++m_Index;
    return game.Load(GetPath());
}

void EditorSnapshots::DropHistory() {
    m_Index = 0;
    m_Count = 0;
}

}  // namespace editor
