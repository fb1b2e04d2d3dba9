// Profiles that a save file with a good checksum could not give back. The backup takes the
// file's place when it holds one of them; otherwise the profiles that did load stay and the
// damaged file is kept under a second name that later saves leave alone. Either way the
// player is told which profiles were hit.
#include <algorithm>
#include <string_view>

#include "engine/core/files/file_io.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/durable_file.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/strings/unicode.h"

namespace save {

namespace {

using DamagedProfile = GameRMS::DamagedProfile;

constexpr std::u16string_view kParam = u"%PARAM%";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether `names` (a file's profiles in order) holds the damaged profile: by its name, or,
// where that was unreadable, a profile at its position that is none of those `held` already.
bool Holds(const std::vector<std::string>& names, const DamagedProfile& profile, const std::vector<std::string>& held) {
    if (!profile.name.empty()) return Contains(names, profile.name);
    const size_t position = size_t(profile.position);
    return position < names.size() && !names[position].empty() && !Contains(held, names[position]);
}

bool CopyFileBytes(const std::string& source, const std::string& target) {
    vfs::VFSFile bytes;
    if (!bytes.LoadFromDisk(source)) return false;
    util::FileIO file;
    if (!file.Open(target, util::FILE_WRITE | util::FILE_BINARY)) return false;
    const bool written = file.Write(bytes.GetData(), bytes.GetSize()) && file.Flush();
    return file.Close() && written && util::SyncFile(target);
}

std::u16string JoinNames(const std::vector<std::u16string>& items) {
    std::u16string joined;
    for (const std::u16string& item : items) joined += (joined.empty() ? u"" : u", ") + item;
    return joined;
}

std::u16string WithParam(std::u16string text, const std::u16string& value) {
    const size_t at = text.find(kParam);
    if (at != std::u16string::npos) text.replace(at, kParam.size(), value);
    return text;
}

}  // namespace

void GameRMS::OnProfilesDamaged() {
    const std::vector<DamagedProfile> damaged = m_damaged;
    for (const DamagedProfile& profile : damaged)
        LOG_ERROR << "Damaged profile " << profile.position << " (" << profile.name << ") in " << m_path;
    // Inside a restore the load that started it decides and tells the player.
    if (m_loadingBackup || m_reloadingDamaged) {
        KeepDamagedCopy();
        return;
    }
    const std::vector<std::string> held = GetLoadedProfileNames();
    bool restored = false;
    if (BackupGivesBack(damaged, held))
        restored = RestoreInPlaceOfDamaged();
    else
        KeepDamagedCopy();
    m_damaged = damaged;
    ReportDamagedProfiles(damaged, held, restored);
}

// The backup is worth restoring when it holds a damaged profile and every profile that did
// load: a restore must not cost the player a profile that was whole.
bool GameRMS::BackupGivesBack(const std::vector<DamagedProfile>& damaged, const std::vector<std::string>& held) {
    if (!UsesBackup() || !RecoversAfterLoadFailure() || !HasOwnBackupPath()) return false;
    vfs::VFSFile backup;
    std::vector<std::string> names;
    if (ReadImageFile(GetBackupPath(), backup) != ReadResult::kValid || !ReadProfileNames(backup, names)) return false;
    const auto inBackup = [&](const std::string& name) { return Contains(names, name); };
    const auto givenBack = [&](const DamagedProfile& profile) { return Holds(names, profile, held); };
    return std::all_of(held.begin(), held.end(), inBackup) && std::any_of(damaged.begin(), damaged.end(), givenBack);
}

bool GameRMS::RestoreInPlaceOfDamaged() {
    const std::string damagedFile = m_base + ".crc";
    if (!RenameOver(m_path, damagedFile)) {
        LOG_ERROR << "Unable to set the damaged save file aside; the backup is not restored";
        KeepDamagedCopy();
        return false;
    }
    if (RestoreBackup()) {
        LOG_ERROR << "Savegame with damaged profiles restored from backup";
        if (!KeepsDamagedFile()) util::RemoveFile(damagedFile);
        return true;
    }
    // The backup looked whole but did not load: the damaged file's good profiles are still
    // the best there is.
    LOG_ERROR << "Restoring savegame from backup failed; loading the damaged save file again";
    if (!RenameOver(damagedFile, m_path)) {
        LOG_ERROR << "Unable to load the damaged save file again; it stays as " << damagedFile;
        return false;
    }
    m_reloadingDamaged = true;
    Load();
    m_reloadingDamaged = false;
    return false;
}

void GameRMS::KeepDamagedCopy() {
    if (!KeepsDamagedFile()) return;
    const std::string target = GetDamagedFilePath();
    if (util::LinkFile(m_path, target) || CopyFileBytes(m_path, target)) return;
    LOG_ERROR << "Unable to keep the damaged save file as " << target;
}

std::vector<std::string> GameRMS::GetLoadedProfileNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_header.profileCount; ++i) names.push_back(GetProfileName(i));
    return names;
}

// After a restore, a damaged profile counts as given back when the restored store holds it;
// a profile that loaded from the damaged file but is not in the backup is lost as well.
void GameRMS::ReportDamagedProfiles(const std::vector<DamagedProfile>& damaged, const std::vector<std::string>& held,
                                    bool restored) {
    const std::vector<std::string> now = GetLoadedProfileNames();
    std::vector<std::u16string> regained, lost;
    for (const DamagedProfile& profile : damaged)
        (restored && Holds(now, profile, held) ? regained : lost).push_back(DamagedProfileLabel(profile));
    if (restored) {
        for (const std::string& name : held)
            if (!Contains(now, name)) lost.push_back(util::Utf8ToWide(name));
    }
    ShowDamagedProfilesMessage(regained, lost);
}

std::u16string GameRMS::DamagedProfileLabel(const DamagedProfile& profile) {
    if (!profile.name.empty()) return util::Utf8ToWide(profile.name);
    std::u16string label = m_host.GetText("DAMAGED_PROFILE_POSITION");
    if (label.empty()) label = u"player %PARAM%";
    return WithParam(label, util::Utf8ToWide(std::to_string(profile.position + 1)));
}

void GameRMS::ShowDamagedProfilesMessage(const std::vector<std::u16string>& restored,
                                         const std::vector<std::u16string>& lost) {
    std::u16string caption = m_host.GetText("DAMAGED_PROFILE_HEADER");
    if (caption.empty()) caption = u"Saved Game Damaged";
    std::u16string text;
    if (!restored.empty()) {
        std::u16string part = m_host.GetText("DAMAGED_PROFILE_RESTORED_MSG");
        if (part.empty()) part = u"The progress of %PARAM% was damaged and has been restored from the backup.";
        text = WithParam(part, JoinNames(restored));
    }
    if (!lost.empty()) {
        std::u16string part = m_host.GetText("DAMAGED_PROFILE_LOST_MSG");
        if (part.empty())
            part =
                u"The progress of %PARAM% was damaged and could not be restored. The damaged save file has been kept.";
        text += (text.empty() ? u"" : u"\n") + WithParam(part, JoinNames(lost));
    }
    m_host.ShowMessageBox(caption, text);
}

}  // namespace save
