/*
 * Carries out the base class's downloads through the shared SocialConnection. DownloadFile opens
 * the partial file and hands it to a transfer, keeping only a borrowed pointer in the record. Tick
 * polls the connection, and the transfer callbacks use that pointer to find the record again
 * before passing results to the base. File-time probes have no record and are matched by address
 * instead.
 */
#include "engine/web/download/download_curl.h"

#include <memory>

#include "engine/core/files/file_io.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/web/download/download_check.h"
#include "engine/web/download/download_list.h"

namespace web {

namespace {

// Empty when there is no window or save folder, rather than a bare "download/" that would resolve
// against the working directory. DownloadFile refuses to run with an empty folder.
std::string DownloadFolder() {
    graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    const std::string saveFolder = window ? window->GetSaveFolder() : std::string();
    return saveFolder.empty() ? std::string() : saveFolder + DownloadCURL::kFolderName;
}

}  // namespace

// The folder is worked out on the first call only, so the window must exist by then.
DownloadCURL& DownloadCURL::Instance() {
    static DownloadCURL manager(DownloadFolder(), DownloadList::Instance());
    return manager;
}

DownloadCURL::DownloadCURL(std::string folder, const DownloadList& list) : DownloadBase(std::move(folder), list) {
    // Made first, so that it is destroyed after this manager cancels its transfers.
    SocialConnection::Instance();
}

DownloadCURL::~DownloadCURL() {
    // Must happen here: by the time the base destructor runs, a virtual call would reach only the
    // base's empty version. The flag then silences probes, which CancelTransfers does not remove.
    CancelTransfers();
    *m_alive = false;
}

void DownloadCURL::Tick(float dt) {
    DownloadBase::Tick(dt);
    SocialConnection::Instance().Update();
}

void DownloadCURL::CancelTransfers() {
    // Only this manager's transfers: the record files are the ones it handed out.
    for (const auto& record : GetDownloads()) {
        if (!record->File) continue;
        SocialConnection::Instance().RemoveTransfer(SocialConnection::Instance().FindTransferByFile(record->File));
        // The file belongs to the transfer just removed. Clearing the pointer keeps FindByFile
        // from matching a stale address.
        record->File = nullptr;
    }
}

void DownloadCURL::Delete(const std::string& name) {
    DownloadData* record = FindEntry(name);
    if (!record) return;
    // Stopped before the base deletes the files, since the transfer is still writing to TmpPath.
    SocialConnection::Instance().RemoveTransfer(SocialConnection::Instance().FindTransferByFile(record->File));
    DownloadBase::Delete(name);
}

void DownloadCURL::DownloadFile(DownloadData& record) {
    if (GetDownloadFolder().empty()) {
        record.Status = kDownloadError;
        TriggerErrorEvent(&record, "no download folder");
        return;
    }
    auto file = std::make_unique<util::FileIO>();
    // Runs before the file is opened because it may replace TmpPath with a shortened copy. The
    // append must begin exactly at the returned offset, or the resumed bytes would not join up.
    const int64_t offset = PrepareResume(record.TmpPath);
    if (offset > 0) {
        file->Open(record.TmpPath, util::FILE_APPEND | util::FILE_BINARY);
    } else {
        file->Open(record.TmpPath, util::FILE_WRITE | util::FILE_BINARY);
        record.Progress = 0.0f;
    }
    record.Status = kDownloadDownloading;
    // Taken before the move below gives the file away.
    record.File = file.get();
    // Each callback holds its own copy of the shared flag and tests it before touching this, so a
    // late answer does nothing once the manager is gone.
    const bool queued = SocialConnection::Instance().DownloadFile(
        std::move(file), record.URL,
        [this, alive = m_alive](int32_t code, SocialConnection::Transfer& t) {
            if (*alive) OnTransferDone(code, t);
        },
        [this, alive = m_alive](float progress, SocialConnection::Transfer& t) {
            if (*alive) OnTransferProgress(progress, t);
        },
        offset);
    if (queued) {
        OnDownloadStarted.Fire(&record);
        return;
    }
    // The file was moved into the refused call, so the pointer can no longer be relied on.
    record.File = nullptr;
    record.Status = kDownloadError;
    TriggerErrorEvent(&record, "SocialConnection::DownloadFile returned false");
}

void DownloadCURL::RequestFileTime(const std::string& url) {
    if (url.empty()) return;
    SocialConnection::Instance().GetFileTime(
        url, [this, alive = m_alive](int32_t code, SocialConnection::Transfer& t) {
            if (*alive) OnFileTimeAnswer(code, t);
        });
}

DownloadData* DownloadCURL::FindByFile(const util::AbstractFile* file) const {
    // Records without a transfer hold a null File, so a null argument would otherwise match the
    // first idle one.
    if (!file) return nullptr;
    for (const auto& record : GetDownloads())
        if (record->File == file) return record.get();
    return nullptr;
}

void DownloadCURL::OnTransferDone(int32_t code, SocialConnection::Transfer& transfer) {
    DownloadData* record = FindByFile(transfer.File.get());
    if (!record) return;
    if (code == kSocialSuccess) {
        // Closing writes out buffered bytes before EndTransfer has the file proven. The time is
        // stored first too, because EndTransfer also saves the records.
        transfer.File->Close();
        record->FileTime = transfer.GetFileTime();
    }
    const int32_t result = code == kSocialSuccess      ? kTransferOk
                           : code == kSocialHttpFailure ? kTransferHttpError
                                                        : kTransferFailed;
    EndTransfer(*record, result);
}

void DownloadCURL::OnTransferProgress(float progress, SocialConnection::Transfer& transfer) {
    if (DownloadData* record = FindByFile(transfer.File.get())) ReportProgress(*record, progress);
}

void DownloadCURL::OnFileTimeAnswer(int32_t code, SocialConnection::Transfer& transfer) {
    // A failed probe adds nothing, so no made-up time enters the list.
    if (code == kSocialSuccess) AddRemoteTime(transfer.URL, transfer.GetFileTime());
}

}  // namespace web
