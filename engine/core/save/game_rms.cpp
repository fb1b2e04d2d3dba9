// The store's life cycle: construction, reset, loading with recovery, crash-safe saving.
#include "engine/core/save/game_rms.h"

#include <cstring>

#include "engine/core/files/file_io.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/durable_file.h"
#include "engine/core/strings/string_util.h"

namespace save {

namespace {

GameRMS* s_instance = nullptr;

// The path without its extension. Only the file name follows the lower-case rule of file
// names: the folder is kept as it is, or the companions would land in another folder on a
// case-sensitive file system.
std::string CompanionBase(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    std::string name = path.substr(nameStart);
    std::string stem = util::StripFileExtension(name);
    return path.substr(0, nameStart) + (stem.empty() ? util::ToLower(name) : stem);
}

}  // namespace

GameRMS::GameRMS(SaveHost& host)
    : m_host(host), m_records(new GameRMSProfile[savefmt::kMaxProfiles]()) {
    m_folder = m_host.GetSaveFolder();
    m_path = m_folder + m_host.GetSaveFileName();
    m_base = CompanionBase(m_path);
}

GameRMS::~GameRMS() {
    if (s_instance == this) s_instance = nullptr;
}

GameRMS* GameRMS::Instance() { return s_instance; }

void GameRMS::SetInstance(GameRMS* store) { s_instance = store; }

void GameRMS::Reset() {
    std::memset(&m_header, 0, sizeof(m_header));
    if (UsesChunkedLayout()) {
        m_header.magic = savefmt::kMagicChunked;
        m_header.version = savefmt::kVersionChunked;
    } else {
        m_header.magic = GetLegacyMagic();
        m_header.version = GetLegacyVersion();
    }
    m_header.flags |= savefmt::kFlagsAfterReset;
    m_header.musicVolume = GetDefaultMusicVolume();
    m_header.soundVolume = GetDefaultSoundVolume();
    m_header.voiceVolume = GetDefaultVoiceVolume();
    for (int32_t i = 0; i < savefmt::kMaxProfiles; ++i) ResetRecord(m_records[i]);
    for (auto& chunk : m_chunks) chunk->Reset();
    OnReset();
}

void GameRMS::ResetRecord(GameRMSProfile& record) {
    std::memset(&record, 0, sizeof(record));
    for (auto& entry : record.entries) entry[2] = savefmt::kEntryResetValue;
}

// ---- Loading ---------------------------------------------------------------------------

void GameRMS::Load() {
    Reset();
    m_damaged.clear();
    vfs::VFSFile image;
    switch (ReadImageFile(m_path, image)) {
        case ReadResult::kValid:
            m_loaded = true;
            m_recreated = !LoadData(image);
            if (m_recreated)
                OnLoadDataFailed();
            else if (!m_damaged.empty())
                OnProfilesDamaged();
            return;
        case ReadResult::kDamaged:
            SetError(kErrorDamagedFile);
            LOG_ERROR << "Invalid CRC32! Trying to restore from backup";
            SetDamagedFileAside();
            if (UsesBackup() && RecoverFromBackup()) return;
            break;
        case ReadResult::kMissing:
            // A save cut off between keeping the previous file and moving the new one in
            // leaves only the backup: that is the player's progress, not a first start.
            if (!m_loadingBackup && UsesBackup() && FileExists(GetBackupPath())) {
                LOG_ERROR << "Save file missing; restoring from backup";
                if (RecoverFromBackup()) return;
            }
            break;
    }
    StartFresh();
}

GameRMS::ReadResult GameRMS::ReadImageFile(const std::string& path, vfs::VFSFile& image) {
    if (!image.LoadFromDisk(path))
        return FileExists(path) ? ReadResult::kDamaged : ReadResult::kMissing;
    uint32_t magic = 0;
    if (image.GetSize() > 4) std::memcpy(&magic, image.GetData(), 4);
    // A container that does not inflate is as damaged as a bad checksum.
    if (magic == savefmt::kContainerMagic && !DecompressFile(image)) return ReadResult::kDamaged;
    return IsImageValid(image) ? ReadResult::kValid : ReadResult::kDamaged;
}

// The next save appears only once the store was loaded before, so the very first start
// writes nothing until the game saves.
void GameRMS::StartFresh() {
    Reset();
    Save();
    m_loaded = true;
    m_recreated = true;
}

void GameRMS::SetDamagedFileAside() {
    if (!KeepsDamagedFile()) {
        util::RemoveFile(m_path);
        return;
    }
    std::string target = GetDamagedFilePath();
    if (!RenameOver(m_path, target)) LOG_ERROR << "Unable to keep the damaged save file as " << target;
}

std::string GameRMS::GetDamagedFilePath() const { return m_base + (m_loadingBackup ? ".crc_" : ".crc"); }

bool GameRMS::HasOwnBackupPath() const {
    const std::string backup = GetBackupPath();
    return !backup.empty() && util::ToLower(backup) != util::ToLower(m_path);
}

bool GameRMS::RecoverFromBackup() {
    if (!HasOwnBackupPath()) return false;
    std::string backup = GetBackupPath();
    if (!FileExists(backup)) {
        LOG_ERROR << "Cannot find backup file";
        if (!m_recovering) ShowCorruptMessage(false);
        return false;
    }
    if (!RestoreBackup()) {
        LOG_ERROR << "Restoring savegame from backup failed";
        ShowCorruptMessage(false);
        return false;
    }
    LOG_ERROR << "Savegame successfully restored from backup";
    ShowCorruptMessage(true);
    m_recreated = false;
    return true;
}

bool GameRMS::RestoreBackup() {
    if (!RenameOver(GetBackupPath(), m_path)) return false;
    m_recovering = true;
    bool outer = m_loadingBackup;
    m_loadingBackup = true;
    Load();
    m_loadingBackup = outer;
    return !m_recreated;
}

// As damaged as a bad checksum: the file is set aside at once, so that no later save makes
// it (or the empty store that replaces it) the backup, and the backup is restored.
void GameRMS::OnLoadDataFailed() {
    LOG_ERROR << "The save file passed its checksum but could not be read";
    Reset();
    SetDamagedFileAside();
    if (m_recovering) return;
    if (RecoversAfterLoadFailure() && UsesBackup()) {
        if (RecoverFromBackup()) m_recreated = false;
        return;
    }
    ShowCorruptMessage(false);
}

void GameRMS::ShowCorruptMessage(bool restored) {
    std::u16string caption, text;
    if (restored) {
        caption = m_host.GetText("CORRUPT_SAVE_RECOVERED_HEADER");
        text = m_host.GetText("CORRUPT_SAVE_RECOVERED_MSG");
    }
    if (caption.empty()) caption = m_host.GetText("CORRUPT_SAVE_HEADER");
    if (text.empty()) text = m_host.GetText("CORRUPT_SAVE_MSG");
    if (caption.empty()) caption = u"Saved Game Corrupted";
    if (text.empty()) {
        text = restored ? u"Your profile has been corrupted and successfully restored from backup."
                        : u"Your profile has been corrupted, and is being reset.";
    }
    m_host.ShowMessageBox(caption, text);
}

// ---- Saving ----------------------------------------------------------------------------

bool GameRMS::Save() {
    if (!m_loaded) return false;
    // Without a usable save folder the path would be relative to the working folder, which
    // is the game's data: keep the progress in memory instead of writing it there.
    if (m_folder.empty()) {
        SetError(kErrorCannotWrite);
        LOG_ERROR << "No save folder: the save file is not written";
        return false;
    }
    util::MemoryFile image;
    image.Open();
    if (!SaveData(image)) {
        SetError(kErrorCannotWrite);
        LOG_ERROR << "Unable to serialise the save data";
        return false;
    }
    UpdateChecksum(image);
    if (UsesCompression() && !CompressFile(image)) return false;

    // The previous file is replaced only once the new one is complete on disk.
    std::string temporary = GetTemporaryPath();
    if (!WriteTemporaryFile(image, temporary)) return false;
    KeepPreviousFile();
    if (!RenameOver(temporary, m_path)) {
        SetError(kErrorCannotWrite);
        LOG_ERROR << "Unable to move the new save file into place: " << m_path;
        return false;
    }
    util::SyncFolder(m_folder);
    if (UsesChunkedLayout() && KeepsLegacyFile()) m_convert = false;
    return true;
}

bool GameRMS::WriteTemporaryFile(util::MemoryFile& image, const std::string& temporary) {
    util::FileIO file;
    if (!file.Open(temporary, util::FILE_WRITE | util::FILE_BINARY)) {
        SetError(kErrorCannotOpen);
        return false;
    }
    bool written = file.Write(image.GetData(), image.GetSize()) && file.Flush();
    bool closed = file.Close();
    if (written && closed && util::SyncFile(temporary)) return true;
    SetError(kErrorCannotWrite);
    LOG_ERROR << "Unable to write the save file: " << temporary;
    util::RemoveFile(temporary);
    return false;
}

// The previous save becomes the backup (or, the first time a chunked store saves over a
// legacy file, base.old). A second name keeps it readable under the save path until the
// rename replaces it; without hard links it is moved, and Load covers the moment in which
// only the backup exists.
void GameRMS::KeepPreviousFile() {
    if (!FileExists(m_path)) return;
    std::string target;
    if (m_convert && UsesChunkedLayout() && KeepsLegacyFile())
        target = m_base + ".old";
    else if (UsesBackup())
        target = GetBackupPath();
    else
        return;
    if (util::LinkFile(m_path, target)) return;
    if (!RenameOver(m_path, target)) LOG_ERROR << "Unable to keep the previous save file as " << target;
}

bool GameRMS::RenameOver(const std::string& source, const std::string& target) {
    return util::RenameFile(source, target);
}

bool GameRMS::FileExists(const std::string& path) { return util::FileExists(path); }

// ---- Chunk objects ---------------------------------------------------------------------

void GameRMS::ClearChunks() {
    for (auto& chunk : m_chunks) {
        chunk->Release();
        if (chunk->KeepOnClear()) m_keptChunks.push_back(std::move(chunk));
    }
    m_chunks.clear();
    m_loaded = false;
}

GameRMSChunk* GameRMS::FindChunk(uint32_t id) {
    for (auto& chunk : m_chunks)
        if (chunk->GetID() == id) return chunk.get();
    for (auto kept = m_keptChunks.begin(); kept != m_keptChunks.end(); ++kept) {
        if ((*kept)->GetID() != id) continue;
        m_chunks.push_back(std::move(*kept));
        m_keptChunks.erase(kept);
        return m_chunks.back().get();
    }
    if (std::unique_ptr<GameRMSChunk> made = GameRMSChunkFactory::Instance().Create(id)) {
        made->OnCreated();
        m_chunks.push_back(std::move(made));
        return m_chunks.back().get();
    }
    LOG_ERROR << "Unknown data chunk ID detected: " << id;
    return nullptr;
}

}  // namespace save
