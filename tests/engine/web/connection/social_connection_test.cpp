// Transfers through the connection manager against servers this test starts on 127.0.0.1:
// whole and resumed downloads, file-time probes, error statuses, redirects (followed, and
// refused to other schemes or beyond their limit), certificate checks against a CA made
// here, transfers taken out while running, and the codes of service replies. Every wait
// polls the manager, as a frame would, until the outcome arrives or a deadline passes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/file_io.h"
#include "engine/core/files/memory_file.h"
#include "engine/web/connection/social_connection.h"
#include "tests/engine/web/connection/local_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

using websupport::LocalServer;

constexpr std::chrono::seconds kPatience{30};
constexpr std::chrono::milliseconds kFrame{5};
constexpr int64_t kServerFileTime = 1700000000;  // local_server.py's Last-Modified
// Larger than the resume offset used below, so a download resumed at 131072 still has 868928 bytes
// to fetch.
constexpr size_t kFileSize = 1000000;

// Started by the first test that asks and shared by the later ones until the process ends. A
// failed start is kept as well, which is why each test using it asserts IsRunning first.
LocalServer& HttpServer() {
    static LocalServer server;
    return server;
}

// What the callbacks of one transfer wrote down. Record and the progress lambda keep a reference
// to it, so it must outlive the transfer. While done is false, code is still the initial -1.
struct Outcome {
    bool done = false;
    int32_t code = -1;
    int64_t fileTime = 0;
    std::string memory;  // what a memory-file transfer received
    std::vector<float> progress;
};

// Polls the manager until the outcome is in; false after the deadline.
bool PollUntilDone(const Outcome& outcome) {
    // Update comes before the look at done, so a callback made during that Update ends the wait at
    // once.
    return testsupport::WaitUntil(
        [&] {
            SocialConnection::Instance().Update();
            return outcome.done;
        },
        kPatience, kFrame);
}

// Builds the done callback that fills outcome. The cast tells the two kinds of transfer apart: one
// into a file on disk leaves outcome.memory empty.
SocialConnection::DoneCallback Record(Outcome& outcome) {
    return [&outcome](int32_t code, SocialConnection::Transfer& transfer) {
        outcome.done = true;
        outcome.code = code;
        outcome.fileTime = transfer.GetFileTime();
        if (auto* memory = dynamic_cast<util::MemoryFile*>(transfer.File.get()))
            outcome.memory.assign(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
        // Comes after the copy above, which therefore does not depend on what Close does with the
        // buffer. Closing here also lets a test read the file from disk as soon as its wait is
        // over.
        if (transfer.File) transfer.File->Close();
    };
}

// Downloads url into path (appending from resumeFrom when above 0) and waits for the end.
Outcome DownloadTo(const std::string& url, const std::string& path, int64_t resumeFrom) {
    Outcome outcome;
    auto file = std::make_unique<util::FileIO>();
    // Append mode keeps the bytes already on disk, so the resumed body joins them at resumeFrom.
    file->Open(path, (resumeFrom > 0 ? util::FILE_APPEND : util::FILE_WRITE) | util::FILE_BINARY);
    auto progress = [&outcome](float share, SocialConnection::Transfer&) { outcome.progress.push_back(share); };
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function returning an Outcome.
    EXPECT_TRUE(SocialConnection::Instance().DownloadFile(std::move(file), url, Record(outcome), progress, resumeFrom));
    EXPECT_TRUE(PollUntilDone(outcome)) << url;
    return outcome;
}

// Into memory, without progress.
Outcome Fetch(const std::string& url) {
    Outcome outcome;
    EXPECT_TRUE(SocialConnection::Instance().DownloadFile(nullptr, url, Record(outcome), nullptr, 0));
    EXPECT_TRUE(PollUntilDone(outcome)) << url;
    return outcome;
}

TEST(SocialConnection, DownloadsWholeAndResumedFiles) {
    ASSERT_TRUE(HttpServer().IsRunning());
    const std::string whole = websupport::FilePattern(kFileSize);
    const std::string url = HttpServer().Url("/file/pack.arc?size=" + std::to_string(kFileSize));
    testsupport::TempDir dir;
    for (const int64_t resumeFrom : {int64_t(0), int64_t(131072)}) {
        SCOPED_TRACE(resumeFrom);
        // Puts the first resumeFrom bytes on disk beforehand: an empty file for the whole
        // download, 131072 correct bytes for the resumed one. Both rounds must end with the same
        // full content.
        const std::string path = dir.Write("pack" + std::to_string(resumeFrom) + ".tmp", whole.substr(0, resumeFrom));
        const Outcome outcome = DownloadTo(url, path, resumeFrom);
        EXPECT_EQ(outcome.code, kSocialSuccess);
        EXPECT_EQ(outcome.fileTime, kServerFileTime);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two megabyte-long binary
        // strings.
        EXPECT_TRUE(testsupport::TempDir::Read(path) == whole);
        // Progress is the share of the whole file: never below what was on disk, never 1
        // (the end is the done callback's), never going back.
        const float start = float(resumeFrom) / float(kFileSize);
        for (size_t i = 0; i < outcome.progress.size(); ++i) {
            // In the resumed round start is 131072 / 1000000, about 0.131, so an early report of 0
            // would fail the check below if it were not passed over.
            if (outcome.progress[i] == 0.0f) continue;  // before the size is known
            EXPECT_GE(outcome.progress[i], start);
            EXPECT_LT(outcome.progress[i], 1.0f);
            if (i > 0) {
                EXPECT_GE(outcome.progress[i], outcome.progress[i - 1]);
            }
        }
    }
    // No Update runs after the last wait, so the manager must have dropped each finished transfer
    // by the time that wait ended.
    EXPECT_EQ(SocialConnection::Instance().GetTransferCount(), 0u);
}

TEST(SocialConnection, AnErrorStatusFailsAndDeletesThePartialFile) {
    ASSERT_TRUE(HttpServer().IsRunning());
    testsupport::TempDir dir;
    for (const char* status : {"/status/404", "/status/500"}) {
        const std::string path = dir.File("partial.tmp");
        // DownloadTo opens the path for writing before the request goes out, so a file missing
        // afterwards is one the failed transfer took away.
        const Outcome outcome = DownloadTo(HttpServer().Url(status), path, 0);
        EXPECT_EQ(outcome.code, kSocialHttpFailure) << status;
        EXPECT_FALSE(std::filesystem::exists(path)) << status;
    }
}

TEST(SocialConnection, AFileThatCannotTakeTheBytesFailsTheTransfer) {
    ASSERT_TRUE(HttpServer().IsRunning());
    Outcome outcome;
    // A file object without an open file behind it cannot store what arrives. Starting the
    // transfer is still expected to succeed; the failure has to come through the done callback.
    auto neverOpened = std::make_unique<util::FileIO>();
    ASSERT_TRUE(SocialConnection::Instance().DownloadFile(std::move(neverOpened), HttpServer().Url("/file/a?size=5000"),
                                                          Record(outcome), nullptr, 0));
    ASSERT_TRUE(PollUntilDone(outcome));
    EXPECT_EQ(outcome.code, kSocialTransferFailed);
}

// The failure texts libcurl gives (logged with the failed transfer): each refusal must be the
// rule's, not a connection that merely failed.
constexpr const char* kRefusedScheme = "Unsupported protocol";
// These texts are libcurl's own wording and are searched for in the log, so a libcurl that words
// them differently fails the tests even where the refusal itself works.
constexpr const char* kTooManyHops = "Number of redirects hit maximum amount";
constexpr const char* kUntrustedPeer = "SSL peer certificate or SSH remote key was not OK";

// The path is a std::string and not a literal because one case contains the port, which is known
// only at run time.
struct RedirectCase {
    std::string path;
    int32_t code;
    const char* body;  // for a success; for a failure, the logged reason
};

TEST(SocialConnection, FollowsRedirectsOverHttpOnlyAndNotTooFar) {
    ASSERT_TRUE(HttpServer().IsRunning());
    const std::string back = HttpServer().Url("/hops/0");
    // The pair 10 and 11 pins the limit: ten redirects are followed, the eleventh ends the
    // transfer. The /to case leading back to this server shows that the path does redirect, so the
    // four refusals after it are due to the scheme of their target.
    const RedirectCase cases[] = {
        {"/hops/1", kSocialSuccess, "arrived"},
        {"/hops/10", kSocialSuccess, "arrived"},
        {"/hops/11", kSocialTransferFailed, kTooManyHops},
        {"/to?url=" + back, kSocialSuccess, "arrived"},
        {"/to?url=file:///etc/hostname", kSocialTransferFailed, kRefusedScheme},
        {"/to?url=ftp://127.0.0.1/file", kSocialTransferFailed, kRefusedScheme},
        {"/to?url=gopher://127.0.0.1/", kSocialTransferFailed, kRefusedScheme},
        {"/to?url=dict://127.0.0.1/", kSocialTransferFailed, kRefusedScheme},
    };
    for (const RedirectCase& c : cases) {
        // A fresh capture for each case, so that the reason logged for an earlier one cannot
        // satisfy this one.
        testsupport::LogCapture log;
        const Outcome outcome = Fetch(HttpServer().Url(c.path));
        EXPECT_EQ(outcome.code, c.code) << c.path;
        if (c.code == kSocialSuccess) {
            EXPECT_EQ(outcome.memory, c.body) << c.path;
        } else {
            EXPECT_TRUE(log.Contains(c.body)) << c.path << ": " << log.Text();
        }
    }
    // Other schemes are refused as first addresses too.
    testsupport::LogCapture log;
    // Fetch also expects DownloadFile to return true, so the refusal of a first address is
    // reported through the callback and not by the call that starts it.
    EXPECT_EQ(Fetch("file:///etc/hostname").code, kSocialTransferFailed);
    EXPECT_TRUE(log.Contains(kRefusedScheme)) << log.Text();
}

TEST(SocialConnection, ProbesFileTimesWithoutTheBody) {
    ASSERT_TRUE(HttpServer().IsRunning());
    struct ProbeCase {
        const char* path;
        int32_t code;
        int64_t fileTime;
    };
    // The server's file time is known only for the first path; /notime succeeds with -1, the value
    // for a reply that gives no time. The -1 of the 404 case is not compared, since the loop
    // leaves a failed probe after its code.
    const ProbeCase cases[] = {
        {"/file/pack.arc?size=100000", kSocialSuccess, kServerFileTime},
        {"/notime", kSocialSuccess, -1},
        {"/status/404", kSocialHttpFailure, -1},
    };
    for (const ProbeCase& c : cases) {
        Outcome outcome;
        ASSERT_TRUE(SocialConnection::Instance().GetFileTime(HttpServer().Url(c.path), Record(outcome)));
        ASSERT_TRUE(PollUntilDone(outcome)) << c.path;
        EXPECT_EQ(outcome.code, c.code) << c.path;
        if (c.code != kSocialSuccess) continue;
        EXPECT_EQ(outcome.fileTime, c.fileTime) << c.path;
        // Headers only: the memory file holds the status line and no body bytes.
        EXPECT_EQ(outcome.memory.rfind("HTTP/1", 0), 0u) << c.path;
        // The first case names a file of 100000 bytes, so a body received by mistake would go far
        // over this bound.
        EXPECT_LT(outcome.memory.size(), 1000u) << c.path;
    }
}

TEST(SocialConnection, ATransferTakenOutEndsWithoutItsCallback) {
    ASSERT_TRUE(HttpServer().IsRunning());
    SocialConnection& connection = SocialConnection::Instance();
    // The two addresses differ in size only, which is enough for FindTransfer, as it looks
    // transfers up by address.
    const std::string slow = HttpServer().Url("/slow?size=10000000");
    const std::string other = HttpServer().Url("/slow?size=20000000");
    Outcome first, second;
    ASSERT_TRUE(connection.DownloadFile(nullptr, slow, Record(first), nullptr, 0));
    ASSERT_TRUE(connection.DownloadFile(nullptr, other, Record(second), nullptr, 0));
    ASSERT_EQ(connection.FindTransfer(slow)->URL, slow);
    // A longer address that begins with a running one must not match: the look-up compares the
    // whole address.
    EXPECT_EQ(connection.FindTransfer(slow + "&x"), nullptr);
    connection.RemoveTransfer(nullptr);  // what a look-up that found nothing passes: no effect
    connection.RemoveTransfer(connection.FindTransfer(slow + "&x"));
    EXPECT_EQ(connection.GetTransferCount(), 2u);
    // Waits until bytes are coming in, so that the removal below hits a transfer in mid-flight and
    // not one still connecting.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            connection.Update();
            return connection.FindTransfer(slow)->State == SocialConnection::kReceiving;
        },
        kPatience, kFrame));

    // Takes out one of two: the other must stay, as the count of 1 shows, until CancelAllTransfers
    // ends it.
    connection.RemoveTransfer(connection.FindTransfer(slow));
    EXPECT_EQ(connection.FindTransfer(slow), nullptr);
    EXPECT_EQ(connection.GetTransferCount(), 1u);
    connection.CancelAllTransfers();
    EXPECT_EQ(connection.GetTransferCount(), 0u);
    // Gives a late callback the chance to arrive; without these frames the two checks below would
    // pass merely because nothing had been polled since the removal.
    for (int frame = 0; frame < 20; ++frame) connection.Update();
    EXPECT_FALSE(first.done);
    EXPECT_FALSE(second.done);
}

TEST(SocialConnection, ATransferTakenOutFromItsProgressCallbackStops) {
    ASSERT_TRUE(HttpServer().IsRunning());
    SocialConnection& connection = SocialConnection::Instance();
    const std::string url = HttpServer().Url("/slow?size=10000000");
    Outcome outcome;
    bool removed = false;
    auto removeOnProgress = [&](float, SocialConnection::Transfer& transfer) {
        // Reports made before any data is received are let through, and the flag keeps a further
        // report from removing the same transfer twice.
        if (transfer.State != SocialConnection::kReceiving || removed) return;
        removed = true;
        // Removes the transfer while the manager is in the middle of reporting on it, so the
        // manager must cope with its list changing under its own callback.
        connection.RemoveTransfer(&transfer);
    };
    ASSERT_TRUE(connection.DownloadFile(nullptr, url, Record(outcome), removeOnProgress, 0));
    // Waits for the count and not for outcome.done, because the done callback is expected never to
    // come.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            connection.Update();
            return connection.GetTransferCount() == 0;
        },
        kPatience, kFrame));
    // Tells the intended end from a transfer that left the list by itself, for example after a
    // failed connection.
    EXPECT_TRUE(removed);
    EXPECT_FALSE(outcome.done);
}

// Makes fresh certificates for each test in a temporary folder, and takes the added CA back out of
// the manager afterwards.
class SocialConnectionTls : public ::testing::Test {
protected:
    void SetUp() override {
        m_certificates = websupport::MakeTestCertificates(m_dir.Path());
        ASSERT_FALSE(m_certificates.caFile.empty()) << "openssl could not make the test certificates";
    }
    // The CA file is a setting of the shared instance and would otherwise stay in force for later
    // tests, naming a file in this fixture's temporary folder.
    void TearDown() override { SocialConnection::Instance().SetExtraCAFile(""); }

    testsupport::TempDir m_dir;
    websupport::TestCertificates m_certificates;
};

TEST_F(SocialConnectionTls, TrustsTheAddedCAAndChecksPeerAndHost) {
    LocalServer trusted(m_certificates.signedCert, m_certificates.signedKey);
    LocalServer selfSigned(m_certificates.selfSignedCert, m_certificates.selfSignedKey);
    ASSERT_TRUE(trusted.IsRunning());
    ASSERT_TRUE(selfSigned.IsRunning());
    const std::string path = "/file/pack.arc?size=20000";

    // One capture spans the whole test, so the counts below add up: 1 after the first refusal,
    // still 1 after the download that passes, 4 after three more refusals.
    testsupport::LogCapture log;
    // The system store alone does not know the test CA.
    EXPECT_EQ(Fetch(trusted.Url(path)).code, kSocialTransferFailed);
    EXPECT_EQ(log.Count(kUntrustedPeer), 1) << log.Text();

    // From here on the signed server is accepted. The self-signed one must still fail, as adding a
    // CA does not loosen the check for others.
    SocialConnection::Instance().SetExtraCAFile(m_certificates.caFile);
    const Outcome passed = Fetch(trusted.Url(path));
    EXPECT_EQ(passed.code, kSocialSuccess);
    EXPECT_TRUE(passed.memory == websupport::FilePattern(20000));
    EXPECT_EQ(Fetch(selfSigned.Url(path)).code, kSocialTransferFailed);
    // The certificate names 127.0.0.1 only: the same server under another name fails.
    EXPECT_EQ(Fetch(trusted.Url(path, "localhost")).code, kSocialTransferFailed);
    // A redirect from https down to a server whose certificate fails is checked as well.
    EXPECT_EQ(Fetch(trusted.Url("/to?url=" + selfSigned.Url(path))).code, kSocialTransferFailed);
    // Counting the reason proves that all three refusals since the last count came from the
    // certificate check and not, say, from a failed connection to localhost.
    EXPECT_EQ(log.Count(kUntrustedPeer), 4) << log.Text();

    // A CA file that cannot be read fails the transfer; it never turns the checks off.
    SocialConnection::Instance().SetExtraCAFile(m_dir.File("missing.pem"));
    // This server passed with the right CA file, so its failure now comes from the unreadable one.
    // The self-signed server is asked too, because it would get through if the checks had been
    // dropped.
    EXPECT_EQ(Fetch(trusted.Url(path)).code, kSocialTransferFailed);
    EXPECT_EQ(Fetch(selfSigned.Url(path)).code, kSocialTransferFailed);
}

// One reply and what ReplyCode makes of it; hasResult says whether the request holds a parsed
// Result afterwards.
struct ReplyCase {
    const char* name;
    long status;
    bool json;
    const char* reply;
    int32_t code;
    bool hasResult;
};

TEST(SocialConnection, TurnsServiceRepliesIntoCodes) {
    // The cases fix an order of precedence. A failing HTTP status wins over a valid body, and an
    // Error wins over a Result beside it, which is then not kept. Error and title are found in
    // either spelling of their first letter. An empty reply counts as success even when JSON is
    // expected, while a body that does not parse is a failure only then.
    const ReplyCase cases[] = {
        {"result kept", 200, true, R"({"Result": {"score": 12}})", kSocialSuccess, true},
        {"no result", 200, true, R"({"Other": 1})", kSocialSuccess, false},
        {"empty reply", 200, true, "", kSocialSuccess, false},
        {"not json expected", 200, false, "<html>", kSocialSuccess, false},
        {"bad json", 200, true, "<html>", kSocialBadJson, false},
        {"invalid session", 200, true, R"({"Error": {"title": "INVALID_SESSION"}})", kSocialInvalidSession, false},
        {"closed session", 200, true, R"({"error": {"Title": "SESSION_FORCE_CLOSED"}})", kSocialSessionForceClosed,
         false},
        {"other error", 200, true, R"({"Error": {"title": "QUOTA"}, "Result": {}})", kSocialServiceError, false},
        {"error without title", 200, true, R"({"Error": {}})", kSocialServiceError, false},
        {"http failure first", 404, true, R"({"Result": {}})", kSocialHttpFailure, false},
        {"server error", 500, false, "", kSocialHttpFailure, false},
    };
    for (const ReplyCase& c : cases) {
        // Built by hand and new for each case: ReplyCode is static and needs no server, and a
        // Result left by one case cannot leak into the next.
        SocialConnection::Request request;
        request.ResponseCode = c.status;
        request.ExpectsJson = c.json;
        request.Reply = c.reply;
        EXPECT_EQ(SocialConnection::ReplyCode(request), c.code) << c.name;
        EXPECT_EQ(request.Result != nullptr, c.hasResult) << c.name;
    }
}

TEST(SocialConnection, ServiceRequestsReachTheirCallbackAndTheErrorHandler) {
    ASSERT_TRUE(HttpServer().IsRunning());
    SocialConnection& connection = SocialConnection::Instance();
    std::vector<int32_t> handled;
    // The handler writes to the local vector above, so it must not stay installed once this test
    // returns.
    connection.SetErrorHandler([&](int32_t code, SocialConnection::Request&) { handled.push_back(code); });
    // The handler goes with this test, however it ends.
    struct HandlerReset {
        // reset is declared after handled and so destroyed before it; the handler is gone while
        // the vector it refers to still exists. This also holds when an ASSERT leaves the test
        // early.
        ~HandlerReset() { SocialConnection::Instance().SetErrorHandler(nullptr); }
    } reset;
    struct Sent {
        std::string path;
        int32_t code;
    };
    // The first two bodies are percent-encoded JSON: {"Result":{"n":3}} and
    // {"Error":{"title":"INVALID_SESSION"}}. The last two fail before any JSON counts, one by its
    // status and one because the redirect target's scheme is refused.
    const Sent sent[] = {
        {"/reply?body=%7B%22Result%22%3A%7B%22n%22%3A3%7D%7D", kSocialSuccess},
        {"/reply?body=%7B%22Error%22%3A%7B%22title%22%3A%22INVALID_SESSION%22%7D%7D", kSocialInvalidSession},
        {"/status/500", kSocialHttpFailure},
        {"/to?url=file:///etc/hostname", kSocialTransferFailed},
    };
    // Each request is waited for before the next is sent, which makes the order of the codes in
    // handled predictable.
    for (const Sent& s : sent) {
        bool done = false;
        int32_t code = -1;
        std::string result;
        ASSERT_TRUE(connection.SendRequest(HttpServer().Url(s.path), {"Accept: application/json"}, true,
                                           [&](int32_t got, SocialConnection::Request& request) {
                                               done = true;
                                               code = got;
                                               // Copied only when a parsed Result exists, so a
                                               // non-empty result shows both that the JSON was read
                                               // and that the raw text was kept.
                                               if (request.Result) result = request.Reply;
                                           }));
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                connection.Update();
                return done;
            },
            kPatience, kFrame));
        EXPECT_EQ(code, s.code) << s.path;
        if (s.code == kSocialSuccess) {
            EXPECT_EQ(result, R"({"Result":{"n":3}})");
        }
    }
    // Three codes for four requests: the handler hears of failures only. No Update runs after the
    // last wait, so it must have been called by the time that request's callback was seen.
    EXPECT_EQ(handled, (std::vector<int32_t>{kSocialInvalidSession, kSocialHttpFailure, kSocialTransferFailed}));
    EXPECT_EQ(connection.GetRequestCount(), 0u);
}

}  // namespace
