/*
 * Fetches files into one folder, checks them and puts them to use. Tick first asks for the remote
 * file times, then, after a quiet spell, starts the listed files that have no record or look out
 * of date. StartDownload fills a record and leaves it waiting; ProcessQueue hands waiting records
 * to DownloadFile as slots come free; EndTransfer has the temporary file checked, renamed and
 * mounted or extracted, then runs the queue again. A record's Status ties these steps together.
 * Records sit behind unique_ptr, so pointers to them survive sorting and growth of the list,
 * though not Clear.
 */
#include "engine/web/download/download_base.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/time/clock.h"
#include "engine/core/vfs/vfs.h"
#include "engine/web/download/download_check.h"
#include "engine/web/download/download_list.h"
#include "engine/web/download/download_names.h"
#include "engine/web/download/download_state_block.h"

namespace web {

namespace {

// An error counts as waiting, so the next queue pass tries the record again; a record that must
// not be repeated needs Held as well.
bool IsWaiting(int32_t status) {
    return status == kDownloadRetry || status == kDownloadWait || status == kDownloadError;
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Paths are made by plain joining, m_folder + name, so a folder that is not empty has to end with
// its separator.
DownloadBase::DownloadBase(std::string folder, const DownloadList& list) : m_folder(std::move(folder)), m_list(list) {
    if (!m_folder.empty() && !util::FileExists(m_folder)) util::MakeDirectory(m_folder);
}

DownloadBase::~DownloadBase() { Clear(); }

void DownloadBase::Tick(float /*dt*/) {
    if (!m_initialised) {
        Init();
        return;
    }
    // m_timeStamp is set by Init and again by AddRemoteTime, so the delay counts from the latest
    // answer and a late one puts the start off.
    if (!m_listStarted && Now() > m_timeStamp + kListDelay) StartListedDownloads();
}

void DownloadBase::Init() {
    if (m_initialised) return;
    m_initialised = true;
    for (const DownloadFileInfo& entry : m_list.GetEntries())
        if (!entry.DownloadURL.empty()) RequestFileTime(entry.DownloadURL);
    m_timeStamp = Now();
}

void DownloadBase::StartListedDownloads() {
    if (m_listStarted) return;
    m_listStarted = true;
    for (const DownloadFileInfo& entry : m_list.GetEntries()) {
        if (entry.DownloadURL.empty()) continue;
        // A file without a record is started in any case. One with a record is started again only
        // when CheckUpdates is set and a remote time for its URL has come: a record time of 1000
        // against a remote 1000 is skipped while the file exists, against 1200 it is fetched, and
        // a remote 0 is fetched too.
        const DownloadData* record = FindEntry(entry.DownloadDest);
        bool start = record == nullptr;
        if (record && entry.CheckUpdates) {
            for (const RemoteFileTime& remote : m_remoteTimes) {
                if (remote.URL != record->URL) continue;
                if (remote.FileTime == 0 || remote.FileTime != record->FileTime || !util::FileExists(record->Path)) {
                    start = true;
                    break;
                }
            }
        }
        if (!start) continue;
        DownloadRequest request;
        request.URL = entry.DownloadURL;
        request.Filename = entry.DownloadDest;
        request.Sha256 = entry.Sha256;
        request.CheckUpdates = entry.CheckUpdates;
        request.IsHidden = entry.IsHidden;
        request.RetryOnError = false;
        request.ExtractWhenDone = entry.ExtractWhenDone;
        request.ExtractOnRestart = entry.ExtractOnRestart;
        StartDownload(request);
    }
}

void DownloadBase::StartDownload(const DownloadRequest& request) {
    if (request.URL.empty()) return;
    const std::string name = request.Filename.empty() ? FileNameOfUrl(request.URL) : request.Filename;
    DownloadData* record = FindOrCreateEntry(name, request.URL);
    if (!record) return;
    record->Path = m_folder + name;
    record->IsUpdate = false;
    if (util::FileExists(record->Path)) {
        if (!request.CheckUpdates) {
            record->Status = kDownloadDone;
            return;
        }
        // The file in place may be in use, so the new one is put beside it: for a.arc the target
        // is a.arc.new and the temporary file a.arc.new.tmp, until ApplyPendingUpdates renames it.
        record->Path += ".new";
        record->IsUpdate = true;
    }
    record->TmpPath = record->Path + ".tmp";
    record->Held = false;
    record->Sha256 = request.Sha256;
    record->IsHidden = request.IsHidden;
    record->RetryOnError = request.RetryOnError;
    record->ExtractWhenDone = request.ExtractWhenDone;
    record->ExtractOnRestart = request.ExtractOnRestart;

    // A file without a digest is proven by a fresh companion, fetched first and outside the
    // queue; the file waits in the queue until the companion is done.
    if (record->Sha256.empty()) {
        DownloadData* companion = FindOrCreateEntry(name + ".crc", request.URL + ".crc");
        if (companion && companion->Status != kDownloadDownloading) {
            companion->Path = m_folder + companion->Filename;
            companion->TmpPath = companion->Path + ".tmp";
            companion->IsUpdate = false;
            companion->Held = false;
            companion->RetryOnError = false;
            companion->IsHidden = true;
            companion->ExtractWhenDone = false;
            companion->ExtractOnRestart = false;
            companion->Status = kDownloadDownloading;
            DownloadFile(*companion);
        }
    }
    record->Status = kDownloadWait;
    ProcessQueue();
}

void DownloadBase::Download(const std::string& url, const std::string& fileName) {
    DownloadRequest request;
    request.URL = url;
    request.Filename = fileName;
    StartDownload(request);
}

void DownloadBase::Download(const std::string& url) {
    if (!url.empty()) Download(url, FileNameOfUrl(url));
}

DownloadData* DownloadBase::FindOrCreateEntry(const std::string& fileName, const std::string& url) {
    if (fileName.empty() || url.empty()) return nullptr;
    if (!IsPlainFileName(fileName)) {
        LOG_ERROR << "DOWNLOAD: refused the file name \"" << fileName << "\": only plain names inside "
                  << m_folder << " are accepted";
        return nullptr;
    }
    DownloadData* record = FindEntry(m_folder + fileName);
    if (!record) {
        auto created = std::make_unique<DownloadData>();
        created->Filename = fileName;
        created->Path = m_folder + fileName;
        created->TmpPath = created->Path + ".tmp";
        record = created.get();
        m_downloads.push_back(std::move(created));
    }
    record->URL = url;
    return record;
}

// A record answers to its Filename, its Path, and its Path without .new. So an update stored as
// m_folder + "a.arc.new" is still found by FindOrCreateEntry under m_folder + "a.arc", and no
// second record is made.
DownloadData* DownloadBase::FindEntry(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& record : m_downloads)
        if (record->Filename == name || record->Path == name || record->Path == name + ".new") return record.get();
    return nullptr;
}

bool DownloadBase::IsCompanionReady(const DownloadData& record) const {
    if (!record.Sha256.empty() || IsCheckFileName(record.Filename)) return true;
    // Without a companion record (a restored one) the check decides, and fails closed.
    const DownloadData* companion = FindEntry(record.Filename + ".crc");
    return !companion || companion->Status == kDownloadDone;
}

void DownloadBase::ProcessQueue() {
    // While downloading is not possible, waiting visible records become errors, but no event is
    // fired and no attempt counted. As an error still counts as waiting, they can start in a later
    // pass once CanDownload answers true.
    if (!CanDownload()) {
        for (const auto& record : m_downloads)
            if (!record->IsHidden && (record->Status == kDownloadRetry || record->Status == kDownloadWait))
                record->Status = kDownloadError;
        return;
    }
    int32_t visible = CountActiveVisible();
    int32_t hidden = CountActiveHidden();
    if (hidden >= 1 && visible >= m_maxDownloads) return;
    std::sort(m_downloads.begin(), m_downloads.end(), [](const auto& a, const auto& b) {
        return a->Status != b->Status ? a->Status < b->Status : a->Progress < b->Progress;
    });
    // Chosen first and started after: a transfer layer that ends a transfer at once
    // re-enters ProcessQueue, which must not find the list half walked.
    std::vector<DownloadData*> chosen;
    for (const auto& record : m_downloads) {
        if (!IsWaiting(record->Status) || record->Held || !IsCompanionReady(*record)) continue;
        // Hidden and visible files have separate slots. With m_maxDownloads at 2, one visible file
        // running and none hidden, a queue of three visible and one hidden yields one of each.
        int32_t& active = record->IsHidden ? hidden : visible;
        const int32_t limit = record->IsHidden ? 1 : m_maxDownloads;
        if (active >= limit) continue;
        ++active;
        chosen.push_back(record.get());
    }
    for (DownloadData* record : chosen) {
        if (!IsWaiting(record->Status)) continue;
        if (record->Status == kDownloadRetry) OnDownloadRetried.Fire(record);
        // The status changes before the call, so a nested pass counts the slot as taken, and an
        // end reported inside the call is not overwritten afterwards.
        record->Status = kDownloadDownloading;
        DownloadFile(*record);
    }
}

int32_t DownloadBase::GetStatus(const std::string& name) const {
    const DownloadData* record = FindEntry(name);
    return record ? record->Status : kDownloadDefault;
}

float DownloadBase::GetProgress(const std::string& name) const {
    const DownloadData* record = FindEntry(name);
    if (!record) return 0.0f;
    // Progress can stay short of 1, as ReportProgress drops steps under 0.01 and hidden files
    // altogether, so a finished file is answered from its status.
    return record->Status == kDownloadDone ? 1.0f : record->Progress;
}

int32_t DownloadBase::CountActiveVisible() const {
    return static_cast<int32_t>(std::count_if(m_downloads.begin(), m_downloads.end(), [](const auto& record) {
        return record->Status == kDownloadDownloading && !record->IsHidden;
    }));
}

int32_t DownloadBase::CountActiveHidden() const {
    return static_cast<int32_t>(std::count_if(m_downloads.begin(), m_downloads.end(), [](const auto& record) {
        return record->Status == kDownloadDownloading && record->IsHidden;
    }));
}

// The status is settled first so that it is in place when the save is requested. The queue runs
// last, when the slot is free and File has been cleared, because it may start this very record
// again.
void DownloadBase::EndTransfer(DownloadData& record, int32_t result) {
    if (result == kTransferOk) {
        OnDownloadFinished(&record);
    } else {
        util::RemoveFile(record.TmpPath);
        RecordFailure(record, result == kTransferHttpError ? "RESULT_FAILURE_GENERIC" : "RESULT_FAILURE_TRANSMISSION");
    }
    RequestSave();
    record.File = nullptr;
    ProcessQueue();
}

void DownloadBase::RecordFailure(DownloadData& record, const std::string& message) {
    record.Status = kDownloadError;
    TriggerErrorEvent(&record, message);
}

bool DownloadBase::CheckFile(const DownloadData& record) const {
    if (!record.Sha256.empty()) return CheckAgainstDigest(record.TmpPath, record.Sha256);
    // Named after Filename, not Path: an update bound for a.arc.new is checked against a.arc.crc.
    return CheckAgainstCompanion(record.TmpPath, m_folder + record.Filename + ".crc");
}

// Apart from companions, a file is checked under its temporary name and only then renamed, mounted
// or extracted, so one that fails the check does not replace the final path. False leaves the
// status at kDownloadRetry or kDownloadError; for a null record nothing is changed.
bool DownloadBase::OnDownloadFinished(DownloadData* record) {
    if (!record) return false;
    // A companion is the proof itself; every other file must pass it.
    if (!IsCheckFileName(record->Filename) && !CheckFile(*record)) {
        util::RemoveFile(record->TmpPath);
        if (record->RetryOnError) {
            ++record->FailedAttempts;
            record->Status = kDownloadRetry;
        } else {
            // Without the hold, the queue pass in EndTransfer would take the error as waiting and
            // fetch the same failing file again at once.
            record->Held = true;
            RecordFailure(*record, "check failed for " + record->Filename);
        }
        return false;
    }
    // The rename replaces the target in one step, so a reader sees the old file or the new.
    if (!util::RenameFile(record->TmpPath, record->Path)) {
        record->Held = true;
        RecordFailure(*record, "unable to move " + record->TmpPath + " to " + record->Path);
        return false;
    }
    if (record->ExtractWhenDone) {
        Extract(record->Filename);
        record->ExtractWhenDone = false;
    } else if (!record->IsHidden && !record->IsUpdate) {
        // An update waits beside the mounted package until the next start applies it.
        MountArchive(record->Filename);
    }
    record->Status = kDownloadDone;
    record->FailedAttempts = 0;
    OnDownloadDone.Fire(record);
    return true;
}

void DownloadBase::ReportProgress(DownloadData& record, float progress) {
    // With 0.50 stored, 0.505 is dropped and 0.52 goes through, so a climb from 0 to 1 fires about
    // a hundred events at most, and this method never lowers the value.
    if (record.IsHidden || record.Progress + 0.01f > progress) return;
    record.Progress = progress;
    OnDownloadProgress.Fire(&record);
}

void DownloadBase::AddRemoteTime(const std::string& url, int64_t fileTime) {
    if (url.empty()) return;
    m_remoteTimes.push_back({url, fileTime});
    m_timeStamp = Now();
}

void DownloadBase::TriggerErrorEvent(DownloadData* record, const std::string& message) {
    if (!record) return;
    // Every failed attempt of a record is reported here (the check's quiet retry aside).
    ++record->FailedAttempts;
    m_lastError = message;
    LOG_ERROR << "DOWNLOAD: " << message;
    if (!record->IsHidden) OnDownloadError.Fire(record);
}

void DownloadBase::MountArchive(const std::string& name) {
    if (!IsPackageName(name) || !IsPlainFileName(name)) return;
    vfs::VFS::Instance().AddArchive(m_folder + name, false, false);
}

// The package is mounted only for the unpacking and taken out again, also when it had been mounted
// before the call.
void DownloadBase::Extract(const std::string& name) {
    if (!IsPackageName(name) || !IsPlainFileName(name)) return;
    const std::string path = m_folder + name;
    if (vfs::Archive* archive = vfs::VFS::Instance().AddArchive(path, false, false))
        archive->ExtractAll(m_folder + util::GetFileBaseName(name));
    vfs::VFS::Instance().RemoveArchive(path);
}

void DownloadBase::MountDownloadedArchives() {
    std::error_code error;
    std::vector<std::string> names;
    // With the error_code form a folder that cannot be opened gives an empty loop instead of an
    // exception. The extension is the part from the last dot, so a.arc.new and a.arc.tmp are
    // passed over.
    for (const auto& item : std::filesystem::directory_iterator(m_folder, error))
        if (item.is_regular_file(error) && item.path().extension() == ".arc") names.push_back(item.path().filename());
    // Directory order is unspecified; sorting gives the same mount order for the same files on
    // each start.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) vfs::VFS::Instance().AddArchive(m_folder + name, false, false);
}

// A known record is kept and marked kDownloadDeleted, a status the queue does not start, so
// StartListedDownloads still finds it and does not take the file for a new one. Unmounting comes
// before the deletion, so that the VFS lets go of the package before its file disappears.
void DownloadBase::Delete(const std::string& name) {
    if (DownloadData* record = FindEntry(name)) {
        vfs::VFS::Instance().RemoveArchive(record->Path);
        util::RemoveFile(record->Path);
        util::RemoveFile(record->TmpPath);
        record->Progress = 0.0f;
        record->Status = kDownloadDeleted;
        record->File = nullptr;
        RequestSave();
        return;
    }
    if (!IsPlainFileName(name)) {
        LOG_ERROR << "DOWNLOAD: refused to delete \"" << name << "\": only files inside " << m_folder;
        return;
    }
    const std::string path = m_folder + name;
    if (!util::FileExists(path)) return;
    vfs::VFS::Instance().RemoveArchive(path);
    util::RemoveFile(path);
}

// Runs once per object and needs both the old file and its .new. The old package is unmounted
// before the rename and the new content mounted after it, so the VFS does not go on reading a file
// that has been replaced.
void DownloadBase::ApplyPendingUpdates() {
    if (m_updatesApplied) return;
    m_updatesApplied = true;
    for (const DownloadFileInfo& entry : m_list.GetEntries()) {
        if (entry.DownloadURL.empty()) continue;
        const std::string name = entry.DownloadDest.empty() ? FileNameOfUrl(entry.DownloadURL) : entry.DownloadDest;
        if (!IsPlainFileName(name)) continue;
        const std::string path = m_folder + name;
        if (!IsRegularFile(path) || !IsRegularFile(path + ".new")) continue;
        vfs::VFS::Instance().RemoveArchive(path);
        if (!util::RenameFile(path + ".new", path)) {
            LOG_ERROR << "DOWNLOAD: unable to apply the update " << path << ".new";
            continue;
        }
        MountArchive(name);
    }
}

void DownloadBase::ExtractOnRestart() {
    for (const auto& record : m_downloads) {
        if (!record->ExtractOnRestart || !IsRegularFile(record->Path)) continue;
        Extract(record->Filename);
        record->ExtractOnRestart = false;
    }
}

void DownloadBase::Clear() {
    // Transfers were started with references to the records, so they are cancelled before the
    // records are freed.
    CancelTransfers();
    m_downloads.clear();
    m_remoteTimes.clear();
}

bool DownloadBase::SaveCustom(util::AbstractFile& stream) { return DownloadStateBlock::Write(*this, stream); }

bool DownloadBase::LoadCustom(util::AbstractFile& stream) { return DownloadStateBlock::Read(*this, stream); }

float DownloadBase::Now() const { return util::Clock::Instance().GetTime(); }

void DownloadBase::RequestSave() {
    if (save::GameRMS* store = save::GameRMS::Instance()) store->Save();
}

}  // namespace web
