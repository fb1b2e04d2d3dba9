#pragma once
// web::DownloadCURL: the download manager whose transfers run through the process's
// connection manager (SocialConnection), polled from Tick. One exists per process, built on
// first use by Instance with the window's save folder + "download/" and the listed files of
// DownloadList, and destroyed at process exit after its transfers are cancelled.
//
// Each record's bytes go to its TmpPath, appended from PrepareResume's offset or written
// afresh; the transfer's end goes to the base's EndTransfer (an HTTP status of 400 or more
// and a failed transfer both end in "error"). A probe's file time is kept for the listed
// downloads' update check.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/connection/social_connection.h"
#include "engine/web/download/download_base.h"

namespace web {

class DownloadCURL : public DownloadBase {
public:
    static constexpr const char* kFolderName = "download/";

    static DownloadCURL& Instance();

    DownloadCURL(std::string folder, const DownloadList& list);
    ~DownloadCURL() override;

    // The base's tick, then one poll of the connection manager.
    void Tick(float dt) override;
    void CancelTransfers() override;
    // Stops the record's transfer without its callback, then deletes as the base does;
    // nothing without a record.
    void Delete(const std::string& name) override;

protected:
    void DownloadFile(DownloadData& record) override;
    void RequestFileTime(const std::string& url) override;

private:
    DownloadData* FindByFile(const util::AbstractFile* file) const;
    void OnTransferDone(int32_t code, SocialConnection::Transfer& transfer);
    void OnTransferProgress(float progress, SocialConnection::Transfer& transfer);
    void OnFileTimeAnswer(int32_t code, SocialConnection::Transfer& transfer);

    // False once this manager is gone: a file-time probe it asked for may still answer.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace web
