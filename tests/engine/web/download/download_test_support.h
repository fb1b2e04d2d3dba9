#pragma once
// A download manager whose transfer layer is the test: DownloadFile only notes the record,
// and Deliver plays the server's answer (the bytes land in the temporary file and the
// transfer ends as the connection layer would end it). The clock and the save request are
// the test's too. Everything else is the real manager over real files in a temporary folder.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/byte_hash.h"
#include "engine/core/vfs/vfs.h"
#include "engine/web/download/download_base.h"
#include "engine/web/download/download_list.h"
#include "tests/support/temp_dir.h"

namespace downloadtest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TestDownloads : public web::DownloadBase {
public:
    TestDownloads(const std::string& folder, const web::DownloadList& list) : DownloadBase(folder, list) {}

    // The bytes arrive in the record's temporary file and the transfer ends with result.
    void Deliver(const std::string& name, const std::string& bytes, int32_t result = kTransferOk) {
        web::DownloadData* record = FindEntry(name);
        ASSERT_NE(record, nullptr) << name;
        ASSERT_EQ(record->Status, web::kDownloadDownloading) << name;
        WriteBytes(record->TmpPath, bytes);
        EndTransfer(*record, result);
    }
    void Fail(const std::string& name, int32_t result) { Deliver(name, "", result); }
    void Answer(const std::string& url, int64_t fileTime) { AddRemoteTime(url, fileTime); }
    void Progress(const std::string& name, float share) { ReportProgress(*FindEntry(name), share); }

    std::vector<std::string> started;  // file names in the order their transfers started
    std::vector<std::string> probes;   // addresses asked for their file time
    float now = 0.0f;
    int saves = 0;

protected:
    void DownloadFile(web::DownloadData& record) override { started.push_back(record.Filename); }
    void RequestFileTime(const std::string& url) override { probes.push_back(url); }
    float Now() const override { return now; }
    void RequestSave() override { ++saves; }
};

inline web::DownloadRequest Request(const std::string& url, const std::string& name, const std::string& sha256 = "") {
    web::DownloadRequest request;
    request.URL = url;
    request.Filename = name;
    request.Sha256 = sha256;
    return request;
}

// The text of a ".crc" companion for bytes.
inline std::string CheckText(const std::string& bytes) { return std::to_string(ByteHash(bytes.data(), bytes.size())); }

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { m_manager = std::make_unique<TestDownloads>(Folder(), m_list); }
    void TearDown() override {
        m_manager.reset();
        vfs::VFS::Instance().UnmountAll();
    }
    std::string Folder() const { return m_dir.Path() + "/download/"; }
    std::string InFolder(const std::string& name) const { return Folder() + name; }

    // Starts name from a ".crc"-proven address and delivers its companion for bytes.
    void StartProven(const std::string& name, const std::string& bytes, bool hidden = false) {
        web::DownloadRequest request;
        request.URL = "https://example.test/" + name;
        request.Filename = name;
        request.IsHidden = hidden;
        m_manager->StartDownload(request);
        m_manager->Deliver(name + ".crc", CheckText(bytes));
    }

    testsupport::TempDir m_dir;
    web::DownloadList m_list;
    std::unique_ptr<TestDownloads> m_manager;
};

}  // namespace downloadtest
