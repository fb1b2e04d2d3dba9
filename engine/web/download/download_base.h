#pragma once
// web::DownloadBase: fetches extra files (packages, clips, data) in the background into the
// download folder ("download/" under the per-user save folder). One record per file; a
// queue that runs up to MaxDownloads visible downloads and one hidden download at once;
// partial files resumed; every finished file proven before it is used; packages mounted
// (untrusted: their Lua loads as text only) or unpacked; five notification lists.
//
// The transfers come from a derived class (DownloadFile, RequestFileTime, CancelTransfers);
// it ends each transfer through EndTransfer. Main thread only.
//
// Proof: a file whose request carries a SHA-256 digest is checked against it and needs no
// companion. Every other file is fetched after its ".crc" companion (a hidden record
// started at once, outside the queue) and waits in the queue until that is done; a file
// without a usable companion fails. A finished file replaces its target atomically; a
// failed rename ends the record in "error".
//
// Names given to the look-ups match a record by Filename, by Path, or by Path equal to the
// name + ".new" (exact, first match in list order).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/web/download/download_data.h"

namespace util {
class AbstractFile;
}

namespace web {

class DownloadList;

class DownloadBase {
public:
    static constexpr float kListDelay = 5.0f;  // s after the last file-time answer

    // folder is the download folder (ending with "/"), made when missing; list is borrowed.
    DownloadBase(std::string folder, const DownloadList& list);
    virtual ~DownloadBase();
    DownloadBase(const DownloadBase&) = delete;
    DownloadBase& operator=(const DownloadBase&) = delete;

    // Every frame while a client waits: the first call runs Init; later ones start the listed
    // downloads once the clock is kListDelay past the last file-time answer.
    virtual void Tick(float dt);

    // The saved block (see download_state_block.h).
    virtual bool LoadCustom(util::AbstractFile& stream);
    virtual bool SaveCustom(util::AbstractFile& stream);

    virtual void ProcessQueue();
    virtual void CancelTransfers() {}
    virtual void StartDownload(const DownloadRequest& request);
    // A visible download with RetryOnError and no extraction; the name defaults to the
    // address's file name.
    void Download(const std::string& url, const std::string& fileName);
    void Download(const std::string& url);

    int32_t GetStatus(const std::string& name) const;
    bool IsDone(const std::string& name) const { return GetStatus(name) == kDownloadDone; }
    // 0 without a record, 1 when done, else the record's progress.
    float GetProgress(const std::string& name) const;
    const std::string& GetDownloadFolder() const { return m_folder; }
    int32_t CountActiveVisible() const;
    int32_t CountActiveHidden() const;

    // Removes a file of the download folder: a record's files (it becomes "deleted"), or
    // else the plain file name inside the folder. Nothing outside the folder.
    virtual void Delete(const std::string& name);
    // Mounts the package inside the folder, writes its entries into the folder's
    // subfolder named after it, and unmounts it.
    void Extract(const std::string& name);
    // Mounts every "*.arc" of the folder, untrusted.
    void MountDownloadedArchives();
    void Clear();

    void SetMaxDownloads(int32_t count) { m_maxDownloads = count; }
    int32_t GetMaxDownloads() const { return m_maxDownloads; }
    const std::string& GetLastError() const { return m_lastError; }

    DownloadData* FindEntry(const std::string& name) const;
    const std::vector<std::unique_ptr<DownloadData>>& GetDownloads() const { return m_downloads; }
    const std::vector<RemoteFileTime>& GetRemoteTimes() const { return m_remoteTimes; }

    num::NotifyEvent<DownloadData> OnDownloadStarted;
    num::NotifyEvent<DownloadData> OnDownloadRetried;
    num::NotifyEvent<DownloadData> OnDownloadError;
    num::NotifyEvent<DownloadData> OnDownloadDone;
    num::NotifyEvent<DownloadData> OnDownloadProgress;

protected:
    // Transfer results the derived class ends a transfer with.
    enum TransferResult : int32_t { kTransferOk = 0, kTransferHttpError = 1, kTransferFailed = 2 };

    virtual void DownloadFile(DownloadData& record) = 0;
    virtual void RequestFileTime(const std::string& /*url*/) {}
    // The frame clock's time in seconds.
    virtual float Now() const;
    // The application's save store saves now, when there is one.
    virtual void RequestSave();
    virtual bool CanDownload() const { return true; }

    // A transfer of the record ended (its bytes closed in TmpPath, FileTime stored): proves
    // and places the file, or records the failure; then saves and advances the queue.
    void EndTransfer(DownloadData& record, int32_t result);
    // A file-time probe answered.
    void AddRemoteTime(const std::string& url, int64_t fileTime);
    // A progress share of the record's transfer; steps under 0.01 are not reported.
    void ReportProgress(DownloadData& record, float progress);
    // A failed attempt of the record: counted in FailedAttempts, LastError, the "DOWNLOAD: "
    // log line and, unless hidden, OnDownloadError.
    void TriggerErrorEvent(DownloadData* record, const std::string& message);

    bool OnDownloadFinished(DownloadData* record);
    bool CheckFile(const DownloadData& record) const;
    void MountArchive(const std::string& name);
    void StartListedDownloads();
    void Init();
    void ApplyPendingUpdates();
    void ExtractOnRestart();
    DownloadData* FindOrCreateEntry(const std::string& fileName, const std::string& url);
    // The companion of a record proven by a ".crc" file is done (always true otherwise).
    bool IsCompanionReady(const DownloadData& record) const;

    friend class DownloadStateBlock;

private:
    void StartRecord(DownloadData& record, int32_t& visible, int32_t& hidden);
    void RecordFailure(DownloadData& record, const std::string& message);

    std::string m_folder;
    const DownloadList& m_list;
    int32_t m_maxDownloads = 1;
    std::vector<std::unique_ptr<DownloadData>> m_downloads;
    std::vector<RemoteFileTime> m_remoteTimes;
    std::string m_lastError;
    bool m_listStarted = false;
    bool m_initialised = false;
    bool m_updatesApplied = false;
    float m_timeStamp = 0.0f;
};

}  // namespace web
