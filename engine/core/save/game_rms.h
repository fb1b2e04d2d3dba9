#pragma once
// GameRMS, the save store: the settings header and up to seven player profiles in memory,
// loaded from one checksummed (and usually compressed) save file in the per-user save
// folder and written back crash-safely.
//
// Files, all in the save folder (base = the save path without its extension, the file
// name lower-cased):
//   path          the save file
//   base.tmp      the next save while it is written
//   path + "_"    the backup: the previous save file
//   base.old      a legacy file, kept when a chunked store first saves over it
//   base.crc      a damaged save file, kept aside (base.crc_ for a damaged backup)
//
// A save never leaves the player without a complete file: the new file is written, synced
// and closed under base.tmp before the previous one becomes the backup and the new one
// replaces it by an atomic rename. A damaged file is kept aside and the backup restored;
// the player is told through the host's message box.
//
// A file that passes its checksum may still hold a damaged profile. Such a profile is never
// half loaded: when the backup holds it and every profile that did load, the file is kept
// aside and the backup restored; otherwise the profiles that did load stay, the file is kept
// as base.crc beside the save file, and the message box names the profile that was lost (its
// position where its name is unreadable).
//
// Derived stores choose the layout, compression, backup policy and their own extra data
// through the virtual hooks; the base store writes the legacy layout uncompressed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/memory_file.h"
#include "engine/core/save/game_rms_chunk.h"
#include "engine/core/save/save_format.h"
#include "engine/core/save/save_host.h"
#include "engine/core/vfs/vfs_file.h"

namespace save {

class ChunkReader;

class GameRMS {
public:
    // Codes given to SetError.
    enum Error : int32_t {
        kErrorImageTooShort = 4,
        kErrorBadData = 5,        // layout, magic, version, records, blocks or custom data
        kErrorDamagedFile = 6,    // the file read but failed validation
        kErrorShortRead = 9,
        kErrorCannotOpen = 10,    // the temporary file
        kErrorCannotWrite = 11,   // serialising, writing, syncing or closing failed
        kErrorNameEmpty = 12,
        kErrorNameTooLong = 13,
        kErrorNameBlank = 14,
        kErrorNameUsed = 15,
    };

    static constexpr size_t kMaxNameLength = 249;
    static constexpr size_t kMaxText2Length = 249;
    static constexpr size_t kMaxText3Length = 250;
    static constexpr size_t kMaxLanguageLength = 249;

    // Asks the host for the folder and the file name; nothing is read yet.
    // A profile of a loaded file that could not be read: where it stood in the file (from 0)
    // and its name, empty where the damaged record held no valid one.
    struct DamagedProfile {
        int32_t position = 0;
        std::string name;
    };

    explicit GameRMS(SaveHost& host);
    virtual ~GameRMS();
    GameRMS(const GameRMS&) = delete;
    GameRMS& operator=(const GameRMS&) = delete;

    // The application's store; null while there is none.
    static GameRMS* Instance();
    static void SetInstance(GameRMS* store);

    // ---- Life cycle --------------------------------------------------------------------
    // Called once by the owner before the first Load.
    virtual void Init() {}
    // Settings and all seven records back to their defaults; chunk objects reset.
    void Reset();
    // From the save file, else from the backup, else fresh (WasRecreated). Never fails.
    virtual void Load();
    // Writes the store to disk; does nothing (false) before a Load. On failure the files
    // on disk keep the previous save.
    virtual bool Save();
    // Moves the backup over the save file and loads it; tells the player how that went.
    bool RecoverFromBackup();
    // Releases the chunk objects and clears loaded.
    virtual void ClearChunks();

    bool IsLoaded() const { return m_loaded; }
    // True when the last Load started afresh.
    bool WasRecreated() const { return m_recreated; }
    // True until a chunked file was loaded or saved: the loaded file had the legacy layout.
    bool IsConverting() const { return m_convert; }
    bool IsRecovering() const { return m_recovering; }
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetPath() const { return m_path; }
    // The save path without its extension; the companion files add theirs.
    const std::string& GetCompanionBase() const { return m_base; }
    // The profiles of the file the last Load read that could not be loaded from it, whether
    // the backup gave them back or not; empty after a clean load.
    const std::vector<DamagedProfile>& GetDamagedProfiles() const { return m_damaged; }

    // ---- Settings (the header) -----------------------------------------------------------
    // Read and written directly by the settings screens (volumes, flag bits).
    GameRMSHeader& GetHeader() { return m_header; }
    const GameRMSHeader& GetHeader() const { return m_header; }
    std::string GetLanguage() const;
    // Keeps the first 249 characters; the host's line breaking follows the full name.
    void SetLanguage(const std::string& name);
    bool GetFullscreen() const;
    void SetFullscreen(bool on);
    bool GetHints() const;
    void SetHints(bool on);

    // ---- Profiles ------------------------------------------------------------------------
    int32_t GetProfileCount() const { return m_header.profileCount; }
    int32_t GetCurrentProfileIndex() const { return m_header.currentProfile; }
    // Null unless loaded and a profile is selected.
    GameRMSProfile* GetCurrentProfile();
    // Empty for an index out of range.
    std::string GetProfileName(int32_t index) const;
    // Ignoring case.
    bool HasProfileNamed(const std::u16string& name) const;
    // Adds a profile at the end and makes it current. Refused, changing nothing, with seven
    // profiles already or a text longer than its field (249, 249, 250 characters).
    virtual bool AddProfile(const std::string& name, const std::string& text2, const std::string& text3);
    // Refuses through SetError: empty (12), 249 characters or more (13), only blanks (14),
    // used already, ignoring case and surrounding blanks (15).
    virtual bool IsProfileNameValid(const std::string& name);
    // The rules a name meets on entry and on load, without the check for a name in use: 0,
    // or the code IsProfileNameValid would report (12, 13 or 14).
    static int32_t CheckProfileName(const std::string& name);
    virtual bool IsProfileNameValidW(const std::u16string& name);
    // An invalid index is logged and changes nothing.
    void SetProfile(int32_t index);
    // Later profiles move down one slot; the current index follows its profile.
    void DeleteProfile(int32_t index);
    // Sets or clears the current profile's cheat flag; false when cheats are not allowed
    // or no profile is current.
    virtual bool SetCheater(bool on);
    virtual bool AreCheatsAllowed() const { return false; }

    // ---- Serialisation steps -------------------------------------------------------------
    // The store into an uncompressed image (checksum word not yet set).
    bool SaveData(util::MemoryFile& image);
    // An uncompressed image into the store; reports its failure through SetError.
    bool LoadData(vfs::VFSFile& image);
    bool UpdateChecksum(util::MemoryFile& image);
    // Replaces the image with its compressed container.
    bool CompressFile(util::MemoryFile& image);
    // Replaces a compressed container with the image it holds; unchanged on failure.
    bool DecompressFile(vfs::VFSFile& image);
    // The names of the profiles a valid image holds, in file order, read from their records
    // without loading anything; an unreadable or invalid name is empty. False for an image
    // of no layout this store reads.
    bool ReadProfileNames(vfs::VFSFile& image, std::vector<std::string>& names);
    // True for an uncompressed image of a known layout whose checksum matches.
    bool IsImageValid(const vfs::VFSFile& image) const;
    // The listed chunk object of that id, else a new one from GameRMSChunkFactory (which
    // then joins the list), else null with a log line.
    GameRMSChunk* FindChunk(uint32_t id);

    // ---- Hooks of derived stores ---------------------------------------------------------
    // A save that was not written (codes 10 and 11) goes to the host's OnSaveFailed; the
    // base store ignores the other codes. Derived stores pass the codes they do not handle
    // on to this one.
    virtual void SetError(int32_t code) {
        if (code == kErrorCannotOpen || code == kErrorCannotWrite) m_host.OnSaveFailed(code);
    }
    virtual bool UsesProfileSettings() const { return false; }
    virtual bool UsesChunkedLayout() const { return false; }
    virtual bool UsesCompression() const { return false; }
    virtual uint32_t GetCompressionMethod() const { return savefmt::kCompressionZlib; }
    virtual uint32_t GetLegacyMagic() const { return savefmt::kMagicLegacy; }
    virtual uint32_t GetLegacyVersion() const { return savefmt::kVersionLegacy; }
    virtual bool UsesBackup() const { return true; }
    // A damaged file is moved aside rather than deleted.
    virtual bool KeepsDamagedFile() const { return true; }
    // Whether a file that passes its checksum but cannot be parsed is replaced by the backup
    // (else the store starts afresh and tells the player).
    virtual bool RecoversAfterLoadFailure() const { return true; }
    virtual std::string GetBackupPath() const { return m_path + "_"; }
    // Where the next save is written before it replaces the save file.
    virtual std::string GetTemporaryPath() const { return m_base + ".tmp"; }
    // Whether the first chunked save over a legacy file keeps that file as base.old (and
    // only then stops converting) instead of making it the backup.
    virtual bool KeepsLegacyFile() const { return true; }
    virtual float GetDefaultMusicVolume() const { return 100.0f; }
    virtual float GetDefaultSoundVolume() const { return 100.0f; }
    virtual float GetDefaultVoiceVolume() const { return 100.0f; }

protected:
    virtual bool OnProfileAdded(int32_t index) { return true; }
    virtual void OnProfileSelected(int32_t index) {}
    virtual void OnProfileDeleted(int32_t index) {}
    // Called for a freshly cleared record before its texts are set.
    virtual void InitProfile(int32_t index) {}
    // Called at the end of Reset.
    virtual void OnReset() {}
    // Extra bytes after the global block and after each profile's block.
    virtual bool LoadCustom(vfs::VFSFile& image) { return true; }
    virtual bool SaveCustom(util::AbstractFile& image) { return true; }
    virtual bool LoadProfileCustom(vfs::VFSFile& image, int32_t index) { return true; }
    virtual bool SaveProfileCustom(util::AbstractFile& image, int32_t index) { return true; }
    // Replaces target (atomically); false when the rename failed.
    virtual bool RenameOver(const std::string& source, const std::string& target);
    virtual bool FileExists(const std::string& path);
    // The payload of the image; sets the header's compressedLength and payloadHash.
    virtual bool Compress(const util::MemoryFile& image, GameRMSCompressedHeader& header,
                          std::vector<uint8_t>& payload);
    // Inflates the payload into `out`, which holds header.uncompressedLength bytes; false
    // unless it yields exactly that many.
    virtual bool Uncompress(const GameRMSCompressedHeader& header, const uint8_t* payload, uint8_t* out);
    virtual void ShowCorruptMessage(bool restored);
    // A file that passed its checksum could not be parsed.
    virtual void OnLoadDataFailed();

    SaveHost& GetHost() { return m_host; }

private:
    enum class ReadResult { kMissing, kDamaged, kValid };

    // A file from disk, inflated and validated.
    ReadResult ReadImageFile(const std::string& path, vfs::VFSFile& image);
    void StartFresh();
    // Moves (or deletes) a damaged save file so that no later save replaces it unseen.
    void SetDamagedFileAside();
    // base.crc, or base.crc_ while the backup is loaded.
    std::string GetDamagedFilePath() const;
    // Moves the backup over the save file and loads it; true when that load kept its data.
    bool RestoreBackup();
    // A backup path that is neither empty nor the save path.
    bool HasOwnBackupPath() const;
    bool WriteTemporaryFile(util::MemoryFile& image, const std::string& temporary);
    void KeepPreviousFile();

    // ---- Damaged profiles (game_rms_damaged.cpp) ----
    // Called by Load after a file loaded with damaged profiles.
    void OnProfilesDamaged();
    bool BackupGivesBack(const std::vector<DamagedProfile>& damaged, const std::vector<std::string>& held);
    // Sets the damaged file aside and restores the backup; when the backup does not load
    // after all, the damaged file is loaded again. Either way the damaged file is kept.
    // True when the backup was restored.
    bool RestoreInPlaceOfDamaged();
    // A second name for the damaged save file that later saves leave alone.
    void KeepDamagedCopy();
    void ReportDamagedProfiles(const std::vector<DamagedProfile>& damaged, const std::vector<std::string>& held,
                               bool restored);
    void ShowDamagedProfilesMessage(const std::vector<std::u16string>& restored,
                                    const std::vector<std::u16string>& lost);
    std::u16string DamagedProfileLabel(const DamagedProfile& profile);
    std::vector<std::string> GetLoadedProfileNames() const;

    // ---- Images (game_rms_image.cpp) ----
    bool SaveProfile(util::MemoryFile& image, int32_t index);
    bool LoadProfile(vfs::VFSFile& image, int32_t slot, uint32_t storedSize);
    bool LoadProfileInChunk(vfs::VFSFile& image, const ChunkReader& chunk, int32_t slot, uint32_t storedSize);
    bool LoadProfiles(vfs::VFSFile& image, uint32_t storedRecordSize);
    // Profile chunks the header's count left out, from position `first`, noted as damaged.
    void NoteUncountedProfiles(vfs::VFSFile& image, int32_t first);
    bool SaveChunks(util::MemoryFile& image, int32_t profile);
    bool LoadChunk(vfs::VFSFile& image, int32_t profile);
    bool LoadLegacy(vfs::VFSFile& image);
    bool LoadChunked(vfs::VFSFile& image, uint32_t storedHeaderSize, uint32_t storedRecordSize);
    bool Fail(int32_t code);
    // Volumes into 0..100 (NaN: the default), unknown flag bits cleared.
    void SanitiseHeader();
    void ResetRecord(GameRMSProfile& record);
    bool IsProfileIndex(int32_t index) const { return index >= 0 && index < m_header.profileCount; }
    bool HasCurrentProfile() const { return m_loaded && IsProfileIndex(m_header.currentProfile); }

    SaveHost& m_host;
    GameRMSHeader m_header{};
    std::unique_ptr<GameRMSProfile[]> m_records;  // savefmt::kMaxProfiles of them
    std::vector<std::unique_ptr<GameRMSChunk>> m_chunks;
    std::vector<std::unique_ptr<GameRMSChunk>> m_keptChunks;  // KeepOnClear objects after a clear
    std::string m_folder;
    std::string m_path;
    std::string m_base;
    bool m_loaded = false;
    bool m_recreated = false;
    bool m_convert = true;
    bool m_recovering = false;
    bool m_loadingBackup = false;  // inside the Load that RecoverFromBackup runs
    bool m_reloadingDamaged = false;  // inside the Load of a damaged file after a failed restore
    std::vector<DamagedProfile> m_damaged;
};

}  // namespace save
