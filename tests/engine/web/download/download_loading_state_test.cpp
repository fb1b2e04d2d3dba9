// The download loading state's third stage. With downloads off it hides the download text,
// ends on its first tick and never asks for the download manager. With them on it looks at
// the package's status at the entry (done, failed or deleted: over at once), otherwise shows
// the text, moves the bar with the package's progress and waits for the manager's done
// notification, which matches the package without regard to case; a package that keeps
// failing is given up after three failed attempts in a row. The stage runs over a manager
// whose transfers the test plays, and over the real manager fetching from a server the
// test starts on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/widget/widget.h"
#include "engine/web/download/download_curl.h"
#include "engine/web/download/download_loading_state.h"
#include "tests/engine/web/connection/local_server.h"
#include "tests/engine/web/download/download_test_support.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace downloadloading {

using gameflow::LoadingState;
using web::DownloadLoadingState;

constexpr const char* kPackage = "default_download.arc";
constexpr std::chrono::seconds kPatience{30};
constexpr std::chrono::milliseconds kFrame{5};

// Without boot pages or assets; downloads as the test says, over the test's manager, and
// counting how often the stage asks for it.
class TestDownloadState : public DownloadLoadingState {
public:
    TestDownloadState(bool downloads, web::DownloadBase& manager)
        : DownloadLoadingState(nullptr), m_downloads(downloads), m_manager(manager) {}
    bool HasSplashPages() const override { return false; }
    bool UsesWorkerThread() const override { return false; }
    bool UseDownloads() const override { return m_downloads; }

    int managerCalls = 0;

protected:
    web::DownloadBase& GetDownloadManager() override {
        ++managerCalls;
        return m_manager;
    }

private:
    bool m_downloads;
    web::DownloadBase& m_manager;
};

class DownloadLoadingStates : public loadingtest::LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // The loading panel with the bar and the download text, shown as the panel file has it.
        WriteFile("ui/loading.ui", R"(Panel = { Type = "Panel", Name = "Loading", Size = { 1, 1 }, Children = {
            { Type = "Progress", Name = "LoadingProgress", Pos = { 0.3, 0.7 }, Size = { 0.4, 0.05 } },
            { Name = "Google_Download_Text", Pos = { 0.1, 0.8 }, Size = { 0.8, 0.05 } },
        } })");
        WriteFile("infos/spritelist.lua", "-- nothing to load");
        m_downloads = std::make_unique<downloadtest::TestDownloads>(Folder(), m_list);
    }
    void TearDown() override {
        m_downloads.reset();
        vfs::VFS::Instance().UnmountAll();
        LoadingTest::TearDown();
    }

    std::string Folder() const { return m_dir.Path() + "/download/"; }

    static ui::UIWidget* Text(DownloadLoadingState& state) {
        return state.GetLoadingPanel() ? state.GetLoadingPanel()->FindChild("google_download_text") : nullptr;
    }

    // Enters the state and ticks until it reaches the third stage, the text hidden first so
    // that only the stage can show it.
    void TickToStage3(DownloadLoadingState& state) {
        ASSERT_TRUE(state.OnEnter());
        ASSERT_NE(Text(state), nullptr);
        Text(state)->SetVisible(false);
        for (int frame = 0; frame < 20 && state.GetStage() < LoadingState::kStage3; ++frame) state.Tick(0.05f);
        ASSERT_EQ(state.GetStage(), LoadingState::kStage3);
    }

    // Starts name through the played transfers and delivers its companion for bytes.
    void StartPackage(const std::string& name, const std::string& bytes) {
        m_downloads->StartDownload(downloadtest::Request("https://example.test/" + name, name));
        m_downloads->Deliver(name + ".crc", downloadtest::CheckText(bytes));
    }

    testsupport::TempDir m_dir;
    web::DownloadList m_list;
    std::unique_ptr<downloadtest::TestDownloads> m_downloads;
};

TEST_F(DownloadLoadingStates, StartsWithTheDefaultPackageAndTextWidget) {
    TestDownloadState state(false, *m_downloads);
    EXPECT_EQ(state.GetArchiveName(), kPackage);
    EXPECT_EQ(state.GetTextWidgetName(), "google_download_text");
    EXPECT_FALSE(state.HasWaited());
    EXPECT_FALSE(state.IsDownloadFinished());
    EXPECT_FALSE(state.HasGivenUp());
    // The base's query: a state that does not say otherwise downloads nothing.
    const DownloadLoadingState base(nullptr);
    EXPECT_FALSE(base.UseDownloads());
}

TEST_F(DownloadLoadingStates, WithoutDownloadsTheStageHidesTheTextEndsOnItsFirstTickAndBuildsNoManager) {
    TestDownloadState state(false, *m_downloads);
    ASSERT_TRUE(state.OnEnter());
    ASSERT_NE(Text(state), nullptr);
    EXPECT_TRUE(Text(state)->IsVisible());  // as the panel file has it
    for (int frame = 0; frame < 20 && state.GetStage() < LoadingState::kStage3; ++frame) state.Tick(0.05f);
    ASSERT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(Text(state)->IsVisible());
    state.Tick(0.05f);
    EXPECT_GT(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(state.HasWaited());
    EXPECT_FALSE(state.IsDownloadFinished());
    RunUntilDone(state);
    EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
    EXPECT_EQ(state.managerCalls, 0);
    EXPECT_TRUE(m_downloads->probes.empty());
}

// The package's status at the entry decides whether the stage waits at all.
TEST_F(DownloadLoadingStates, APackageDoneFailedOrDeletedAtTheEntryEndsTheStageOnItsFirstTick) {
    struct Case {
        const char* label;
        int32_t status;  // -1: no record
        bool waits;
    };
    const Case cases[] = {
        {"done", web::kDownloadDone, false},         {"error", web::kDownloadError, false},
        {"deleted", web::kDownloadDeleted, false},   {"no record", -1, true},
        {"wait", web::kDownloadWait, true},          {"downloading", web::kDownloadDownloading, true},
        {"retry", web::kDownloadRetry, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_downloads = std::make_unique<downloadtest::TestDownloads>(Folder(), m_list);
        if (c.status >= 0) {
            StartPackage(kPackage, "bytes");
            m_downloads->FindEntry(kPackage)->Status = c.status;
        }
        {
            TestDownloadState state(true, *m_downloads);
            TickToStage3(state);
            EXPECT_EQ(Text(state)->IsVisible(), c.waits);
            EXPECT_EQ(m_downloads->OnDownloadDone.IsSubscribed(&state), c.waits);
            EXPECT_GE(state.managerCalls, 1);  // the entry polls the manager once
            state.Tick(0.05f);
            EXPECT_EQ(state.GetStage() > LoadingState::kStage3, !c.waits);
            EXPECT_EQ(state.HasWaited(), c.waits);
            EXPECT_EQ(Text(state)->IsVisible(), c.waits);
        }
        // A state that goes leaves the notification.
        EXPECT_EQ(m_downloads->OnDownloadDone.Count(), 0u);
    }
}

TEST_F(DownloadLoadingStates, TheStageShowsTheTextMovesTheBarAndWaitsForThePackage) {
    TestDownloadState state(true, *m_downloads);
    StartPackage(kPackage, "package bytes");
    TickToStage3(state);
    EXPECT_TRUE(Text(state)->IsVisible());
    ASSERT_NE(state.GetProgressBar(), nullptr);

    m_downloads->Progress(kPackage, 0.4f);
    state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_TRUE(state.HasWaited());
    EXPECT_FLOAT_EQ(state.GetProgressBar()->GetTarget(), 0.4f);

    // Another record's completion (here a companion) ends nothing.
    StartPackage("other.arc", "other");
    state.Tick(0.05f);
    EXPECT_FALSE(state.IsDownloadFinished());
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);

    m_downloads->Deliver(kPackage, "package bytes");
    EXPECT_TRUE(state.IsDownloadFinished());
    state.Tick(0.05f);
    EXPECT_GT(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(Text(state)->IsVisible());
    EXPECT_FLOAT_EQ(state.GetProgressBar()->GetTarget(), 1.0f);
    EXPECT_FALSE(state.HasGivenUp());
}

TEST_F(DownloadLoadingStates, AnotherPackageOrACallMissingAPartDoesNotEndTheWait) {
    TestDownloadState state(true, *m_downloads);
    TickToStage3(state);
    StartPackage("other.arc", "other");
    m_downloads->Deliver("other.arc", "other");
    web::DownloadData record;
    record.Filename = kPackage;
    DownloadLoadingState::OnArchiveDone(nullptr, &state, 0);
    DownloadLoadingState::OnArchiveDone(&record, nullptr, 0);
    for (int frame = 0; frame < 5; ++frame) state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(state.IsDownloadFinished());
    EXPECT_TRUE(Text(state)->IsVisible());
}

// The status look-up at the entry compares exactly and misses the record; its completion
// still ends the wait.
TEST_F(DownloadLoadingStates, ARecordDifferingOnlyInCaseIsMissedAtTheEntryButEndsTheWait) {
    StartPackage("Default_Download.ARC", "cased");
    m_downloads->FindEntry("Default_Download.ARC")->Status = web::kDownloadError;
    TestDownloadState state(true, *m_downloads);
    TickToStage3(state);
    EXPECT_TRUE(Text(state)->IsVisible());  // "error" of the cased record is not seen
    m_downloads->FindEntry("Default_Download.ARC")->Status = web::kDownloadDownloading;
    state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
    m_downloads->Deliver("Default_Download.ARC", "cased");
    state.Tick(0.05f);
    EXPECT_GT(state.GetStage(), LoadingState::kStage3);
    EXPECT_TRUE(state.IsDownloadFinished());
    EXPECT_FALSE(state.HasGivenUp());
}

// Failures of the package or of its companion: the stage waits through two in a row and
// goes on without the package at the third; a failure the manager will not try again ends
// the wait at once.
TEST_F(DownloadLoadingStates, APackageThatKeepsFailingIsGivenUpAfterThreeAttemptsInARow) {
    struct Case {
        const char* label;
        std::function<void(downloadtest::TestDownloads&)> start;
        std::function<void(downloadtest::TestDownloads&)> fail;  // one failed attempt
        int attemptsToGiveUp;
    };
    const Case cases[] = {
        {"the transfer fails",
         [](downloadtest::TestDownloads& m) {
             m.StartDownload(downloadtest::Request("https://example.test/p", kPackage, std::string(64, 'a')));
         },
         [](downloadtest::TestDownloads& m) { m.Fail(kPackage, 2); }, 3},
        {"the proof fails and the record retries",
         [](downloadtest::TestDownloads& m) {
             m.StartDownload(downloadtest::Request("https://example.test/p", kPackage, std::string(64, 'a')));
         },
         [](downloadtest::TestDownloads& m) { m.Deliver(kPackage, "not the digest's bytes"); }, 3},
        {"the companion fails",
         [](downloadtest::TestDownloads& m) { m.StartDownload(downloadtest::Request("https://example.test/p", kPackage)); },
         [](downloadtest::TestDownloads& m) { m.Fail(std::string(kPackage) + ".crc", 1); }, 3},
        {"the proof fails without retries",
         [](downloadtest::TestDownloads& m) {
             web::DownloadRequest request = downloadtest::Request("https://example.test/p", kPackage, std::string(64, 'a'));
             request.RetryOnError = false;
             m.StartDownload(request);
         },
         [](downloadtest::TestDownloads& m) { m.Deliver(kPackage, "not the digest's bytes"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_downloads = std::make_unique<downloadtest::TestDownloads>(Folder(), m_list);
        c.start(*m_downloads);
        TestDownloadState state(true, *m_downloads);
        TickToStage3(state);
        testsupport::LogCapture log;
        for (int attempt = 1; attempt < c.attemptsToGiveUp; ++attempt) {
            c.fail(*m_downloads);
            state.Tick(0.05f);
            ASSERT_EQ(state.GetStage(), LoadingState::kStage3) << attempt;
        }
        c.fail(*m_downloads);
        state.Tick(0.05f);
        EXPECT_GT(state.GetStage(), LoadingState::kStage3);
        EXPECT_TRUE(state.HasGivenUp());
        EXPECT_FALSE(Text(state)->IsVisible());
        EXPECT_TRUE(log.Contains("loading goes on without default_download.arc")) << log.Text();
    }
}

TEST_F(DownloadLoadingStates, ASuccessStartsTheCountOfFailuresInARowAgain) {
    StartPackage("proven.dat", "bytes");
    m_downloads->Fail("proven.dat", 2);
    m_downloads->Fail("proven.dat", 1);
    EXPECT_EQ(m_downloads->FindEntry("proven.dat")->FailedAttempts, 2);
    m_downloads->Deliver("proven.dat", "bytes");
    EXPECT_TRUE(m_downloads->IsDone("proven.dat"));
    EXPECT_EQ(m_downloads->FindEntry("proven.dat")->FailedAttempts, 0);
}

// ---- over real transfers -----------------------------------------------------------------

websupport::LocalServer& Server() {
    static websupport::LocalServer server;
    return server;
}

// The real manager with a clock the test moves one second a frame, so that the listed
// downloads start a few frames after the file-time answers.
class ClockedDownloads : public web::DownloadCURL {
public:
    using DownloadCURL::DownloadCURL;
    float now = 0.0f;

protected:
    float Now() const override { return now; }
    void RequestSave() override {}
};

class DownloadLoadingTransfers : public DownloadLoadingStates {
protected:
    void SetUp() override {
        DownloadLoadingStates::SetUp();
        ASSERT_TRUE(Server().IsRunning());
    }
    void TearDown() override {
        m_curl.reset();
        DownloadLoadingStates::TearDown();
    }

    // The list names the package at address (with a digest when given), then the manager.
    void ListPackage(const std::string& address, const std::string& digest = "") {
        std::string entry = "{ Name = 'package', DownloadURL = '" + Server().Url(address) + "', DownloadDest = '" +
                            kPackage + "'";
        if (!digest.empty()) entry += ", SHA256 = '" + digest + "'";
        ASSERT_TRUE(m_list.LoadText("Downloads = { " + entry + " } }"));
        m_curl = std::make_unique<ClockedDownloads>(Folder(), m_list);
    }

    // Frames until the stage is over or the deadline passes.
    bool TickUntilStageEnds(DownloadLoadingState& state) {
        return testsupport::WaitUntil(
            [&] {
                m_curl->now += 1.0f;
                state.Tick(0.05f);
                return state.GetStage() > LoadingState::kStage3;
            },
            kPatience, kFrame);
    }

    std::unique_ptr<ClockedDownloads> m_curl;
};

TEST_F(DownloadLoadingTransfers, TheStageWaitsForItsPackageAndReceivesIt) {
    ListPackage("/pattern/300000/default_download.arc");
    TestDownloadState state(true, *m_curl);
    TickToStage3(state);
    EXPECT_TRUE(Text(state)->IsVisible());
    ASSERT_TRUE(TickUntilStageEnds(state));
    EXPECT_TRUE(state.HasWaited());
    EXPECT_TRUE(state.IsDownloadFinished());
    EXPECT_FALSE(state.HasGivenUp());
    EXPECT_FALSE(Text(state)->IsVisible());
    EXPECT_TRUE(m_curl->IsDone(kPackage));
    EXPECT_EQ(testsupport::TempDir::Read(Folder() + kPackage), websupport::FilePattern(300000));
}

TEST_F(DownloadLoadingTransfers, APackageTheServerKeepsRefusingIsLeftBehind) {
    struct Case {
        const char* label;
        std::string address;
        std::string digest;
        const char* failing;  // the record whose attempts ran out
    };
    const Case cases[] = {
        {"an error status for the package", "/status/503", std::string(64, 'b'), kPackage},
        {"no companion on the server", "/missing/default_download.arc", "", "default_download.arc.crc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(Folder());
        ListPackage(c.address, c.digest);
        testsupport::LogCapture log;
        {
            TestDownloadState state(true, *m_curl);
            TickToStage3(state);
            ASSERT_TRUE(TickUntilStageEnds(state));
            EXPECT_TRUE(state.HasGivenUp());
            EXPECT_FALSE(Text(state)->IsVisible());
        }
        EXPECT_GE(m_curl->FindEntry(c.failing)->FailedAttempts, DownloadLoadingState::kMaxFailedAttempts);
        EXPECT_FALSE(std::filesystem::exists(Folder() + kPackage));
        EXPECT_TRUE(log.Contains(std::string("DOWNLOAD: ") + c.failing + " failed 3 times in a row")) << log.Text();
        m_curl.reset();
    }
}

}  // namespace downloadloading
