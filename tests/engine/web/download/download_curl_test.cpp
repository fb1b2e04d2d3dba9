// The download manager over real transfers from a server this test starts on 127.0.0.1:
// a file proven by its companion, a partial file resumed, a companion the server does not
// have (the file is never accepted), an error status, Delete while bytes arrive, and the
// listed downloads started after the file-time answers. Every wait ticks the manager, as a
// frame would, until the outcome arrives or a deadline passes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/web/download/download_curl.h"
#include "engine/web/download/download_list.h"
#include "tests/engine/web/connection/local_server.h"
#include "tests/engine/web/download/download_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace downloadtransfers {

using websupport::LocalServer;

constexpr std::chrono::seconds kPatience{30};
constexpr std::chrono::milliseconds kFrame{5};
constexpr int64_t kServerFileTime = 1700000000;

LocalServer& Server() {
    static LocalServer server;
    return server;
}

// The real manager with the test's clock.
class ClockedDownloads : public web::DownloadCURL {
public:
    using DownloadCURL::DownloadCURL;
    float now = 0.0f;

protected:
    float Now() const override { return now; }
    void RequestSave() override {}
};

class DownloadTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server().IsRunning());
        m_manager = std::make_unique<ClockedDownloads>(Folder(), m_list);
    }
    void TearDown() override {
        m_manager.reset();
        vfs::VFS::Instance().UnmountAll();
    }
    std::string Folder() const { return m_dir.Path() + "/download/"; }

    bool TickUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                m_manager->Tick(0.0f);
                return done();
            },
            kPatience, kFrame);
    }

    testsupport::TempDir m_dir;
    web::DownloadList m_list;
    std::unique_ptr<ClockedDownloads> m_manager;
};

// Counts the notifications of one list.
struct Seen {
    int started = 0;
    static void On(web::DownloadData*, void* self, uint32_t) { ++static_cast<Seen*>(self)->started; }
};

TEST_F(DownloadTransfers, AFileArrivesProvenByItsCompanion) {
    Seen seen;
    m_manager->OnDownloadStarted.Subscribe(&seen, &Seen::On, 0);
    m_manager->Download(Server().Url("/pattern/300000/clip.dat"));
    ASSERT_TRUE(TickUntil([&] { return m_manager->IsDone("clip.dat"); }));
    EXPECT_EQ(testsupport::TempDir::Read(Folder() + "clip.dat"), websupport::FilePattern(300000));
    EXPECT_EQ(m_manager->FindEntry("clip.dat")->FileTime, kServerFileTime);
    EXPECT_EQ(seen.started, 2);  // the companion, then the file
    m_manager->OnDownloadStarted.Unsubscribe(&seen);
}

TEST_F(DownloadTransfers, APartialFileIsCutBackAndResumed) {
    std::filesystem::create_directories(Folder());
    downloadtest::WriteBytes(Folder() + "big.dat.tmp", websupport::FilePattern(200000));
    m_manager->Download(Server().Url("/pattern/400000/big.dat"));
    ASSERT_TRUE(TickUntil([&] { return m_manager->GetStatus("big.dat") == web::kDownloadDownloading; }));
    // The transfer appends after the 131,072 bytes kept: the whole file still matches.
    ASSERT_TRUE(TickUntil([&] { return m_manager->IsDone("big.dat"); }));
    EXPECT_EQ(testsupport::TempDir::Read(Folder() + "big.dat"), websupport::FilePattern(400000));
}

TEST_F(DownloadTransfers, NoCompanionNoFileAndErrorStatusesEndInError) {
    // The server has neither the file nor its companion: the companion keeps failing and
    // the file is never fetched or accepted.
    m_manager->Download(Server().Url("/missing/lost.dat"));
    ASSERT_TRUE(TickUntil([&] { return m_manager->GetLastError() == "RESULT_FAILURE_GENERIC"; }));
    EXPECT_EQ(m_manager->GetStatus("lost.dat"), web::kDownloadWait);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "lost.dat"));

    // A digest needs no companion; the error page is not kept.
    Seen errors;
    m_manager->OnDownloadError.Subscribe(&errors, &Seen::On, 0);
    web::DownloadRequest request = downloadtest::Request(Server().Url("/status/500"), "page.dat", std::string(64, 'c'));
    m_manager->StartDownload(request);
    ASSERT_TRUE(TickUntil([&] { return errors.started > 0; }));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "page.dat"));
    m_manager->OnDownloadError.Unsubscribe(&errors);
}

TEST_F(DownloadTransfers, DeleteStopsARunningTransferWithoutItsCallback) {
    web::DownloadRequest request =
        downloadtest::Request(Server().Url("/slow?size=1000000"), "slow.dat", std::string(64, 'd'));
    m_manager->StartDownload(request);
    ASSERT_TRUE(TickUntil([&] { return std::filesystem::exists(Folder() + "slow.dat.tmp") &&
                                       std::filesystem::file_size(Folder() + "slow.dat.tmp") > 0; }));
    // A name without a record, and a record without a transfer, stop no other transfer.
    m_manager->Delete("unknown.dat");
    downloadtest::WriteBytes(Folder() + "still.dat", "here");
    m_manager->Download(Server().Url("/pattern/10/still.dat"));
    ASSERT_TRUE(m_manager->IsDone("still.dat"));
    m_manager->Delete("still.dat");
    EXPECT_EQ(m_manager->GetStatus("still.dat"), web::kDownloadDeleted);
    EXPECT_NE(SocialConnection::Instance().FindTransfer(request.URL), nullptr);
    m_manager->Delete("slow.dat");
    EXPECT_EQ(SocialConnection::Instance().FindTransfer(request.URL), nullptr);
    for (int i = 0; i < 20; ++i) m_manager->Tick(0.0f);
    EXPECT_EQ(m_manager->GetStatus("slow.dat"), web::kDownloadDeleted);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "slow.dat.tmp"));
}

TEST_F(DownloadTransfers, ListedDownloadsStartAfterTheFileTimeAnswers) {
    ASSERT_TRUE(m_list.LoadText("Downloads = { { Name = 'listed', DownloadURL = '" +
                                Server().Url("/pattern/2000/listed.dat") + "' } }"));
    m_manager->Tick(0.0f);
    ASSERT_TRUE(TickUntil([&] { return !m_manager->GetRemoteTimes().empty(); }));
    EXPECT_EQ(m_manager->GetRemoteTimes()[0].FileTime, kServerFileTime);
    EXPECT_EQ(m_manager->GetStatus("listed.dat"), web::kDownloadDefault);
    m_manager->now = web::DownloadBase::kListDelay + 1.0f;
    ASSERT_TRUE(TickUntil([&] { return m_manager->IsDone("listed.dat"); }));
}

TEST_F(DownloadTransfers, AProbeAnsweringAfterItsManagerIsGoneIsIgnored) {
    ASSERT_TRUE(m_list.LoadText("Downloads = { { Name = 'gone', DownloadURL = '" +
                                Server().Url("/pattern/100/gone.dat") + "' } }"));
    {
        ClockedDownloads shortLived(Folder(), m_list);
        shortLived.Tick(0.0f);  // the probe is asked for
    }
    ASSERT_TRUE(testsupport::WaitUntil(
        [] {
            SocialConnection::Instance().Update();
            return SocialConnection::Instance().GetTransferCount() == 0;
        },
        kPatience, kFrame));
}

}  // namespace downloadtransfers
