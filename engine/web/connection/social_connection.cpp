/*
 * Runs file transfers, file-time probes and service requests side by side on one libcurl multi
 * handle. A queueing call makes an easy handle with the common limits, points libcurl's callbacks
 * at a heap object that owns the handle, and adds the two to the multi handle and to one of two
 * lists. Update then drives libcurl, drops transfers marked as removed, and ends finished handles
 * by moving their object out of its list and calling its callback. A handle has to leave the multi
 * handle before its owner is destroyed, because the owner's destructor frees it.
 */
#include "engine/web/connection/social_connection.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/files/file_io.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "platform/net/curl_library.h"

namespace {

// Only these schemes are fetched, for the first address and for every redirect.
constexpr const char* kAllowedSchemes = "http,https";

// Bytes arriving for a transfer. The answer is the count really written: anything less (no
// open file, a failed write, a transfer taken out meanwhile) makes libcurl fail the transfer.
size_t OnTransferBytes(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<SocialConnection::Transfer*>(user);
    if (transfer->Removed) return 0;
    transfer->State = SocialConnection::kReceiving;
    const size_t length = size * count;
    // An empty chunk answers 0, which equals the count libcurl gave, so it does not fail the
    // transfer.
    if (length == 0) return 0;
    if (!transfer->File || !transfer->File->IsOpen()) return 0;
    return transfer->File->Write(data, uint32_t(length)) ? length : 0;
}

// The reply comes in pieces of no fixed size, so each is appended and nothing is parsed until
// ReplyCode sees the whole text.
size_t OnRequestBytes(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<SocialConnection::Request*>(user);
    request->Reply.append(data, size * count);
    return size * count;
}

// Reports the share of the whole file received (counting what was on disk before a resumed
// transfer). The last call, where all bytes have arrived, reports nothing: the end is the
// done callback's. A non-zero answer stops the transfer.
int OnTransferProgress(void* user, curl_off_t totalToReceive, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<SocialConnection::Transfer*>(user);
    if (!transfer) return 0;
    if (transfer->Removed) return 1;
    if (!transfer->Progress) return 0;
    if (transfer->State < 0 || transfer->State > SocialConnection::kFailed) return 1;
    // libcurl gives a total of 0 as long as the size is unknown, so no share can be worked out and
    // 0 is reported.
    if (totalToReceive == 0) {
        transfer->Progress(0.0f, *transfer);
    } else if (received == totalToReceive) {
        return 0;
    } else {
        // Both counts from libcurl cover this transfer only. With 600 bytes on disk, 400 to
        // receive and 100 received, the share is (100 + 600) / (400 + 600) = 0.7, where 100 / 400
        // would have sent a resumed bar back to 0.25.
        const double resume = double(uint64_t(transfer->ResumeFrom));
        transfer->Progress(float((double(received) + resume) / (double(totalToReceive) + resume)), *transfer);
    }
    return (transfer->State == SocialConnection::kFinished || transfer->State == SocialConnection::kFailed) ? 1 : 0;
}

// A transfer's file on disk, closed and deleted (an error page must not stay as its content).
void DeletePartialFile(SocialConnection::Transfer& transfer) {
    // A file that is not a FileIO is left alone. The name is copied before Close, and the file is
    // closed before it is deleted, as some platforms refuse to delete an open file.
    auto* disk = dynamic_cast<util::FileIO*>(transfer.File.get());
    if (!disk) return;
    const std::string path = disk->GetName();
    disk->Close();
    if (!path.empty()) std::remove(path.c_str());
}

// The loaded library. Only called where a handle exists, which proves it loaded.
const net::CurlLibrary& Curl() { return *net::CurlLibrary::Get(); }

}  // namespace

SocialConnection::Transfer::~Transfer() {
    if (Handle) Curl().EasyCleanup(Handle);
}

int64_t SocialConnection::Transfer::GetFileTime() const {
    curl_off_t time = -1;
    if (!Handle || Curl().EasyGetOffset(Handle, CURLINFO_FILETIME_T, &time) != CURLE_OK) return -1;
    return int64_t(time);
}

SocialConnection::Request::~Request() {
    // Result borrows from Parsed, so it goes first.
    Result.reset();
    Parsed.reset();
    if (Headers) Curl().SlistFreeAll(Headers);
    if (Handle) Curl().EasyCleanup(Handle);
}

SocialConnection& SocialConnection::Instance() {
    static SocialConnection connection;
    return connection;
}

SocialConnection::SocialConnection() = default;

SocialConnection::~SocialConnection() {
    // libcurl wants the easy handles out of the multi handle, then freed, then the multi handle
    // freed, and the global cleanup last. CancelAllTransfers does the first two steps for the
    // transfers; the loop and the clear do them for the requests.
    CancelAllTransfers();
    for (const std::unique_ptr<Request>& request : m_requests)
        if (m_multi && request->Handle) Curl().MultiRemoveHandle(m_multi, request->Handle);
    m_requests.clear();
    if (!m_multi) return;
    Curl().MultiCleanup(m_multi);
    Curl().GlobalCleanup();
}

bool SocialConnection::Connect() {
    if (m_multi) return true;
    // Tried once: a library that cannot be loaded was reported by the loader, and every
    // later transfer fails as this one does.
    if (m_connectTried) return false;
    m_connectTried = true;
    const net::CurlLibrary* curl = net::CurlLibrary::Get();
    if (!curl) return false;
    curl->GlobalInit(CURL_GLOBAL_ALL);
    m_multi = curl->MultiInit();
    if (!m_multi) {
        LOG_ERROR << "curl_multi_init failed: no transfers will run";
        curl->GlobalCleanup();
        return false;
    }
    curl->MultiSetLong(m_multi, CURLMOPT_PIPELINING, long(CURLPIPE_NOTHING));
    return true;
}

CURL* SocialConnection::NewHandle(const std::string& url) {
    if (!Connect()) return nullptr;
    const net::CurlLibrary& curl = Curl();
    CURL* handle = curl.EasyInit();
    if (!handle) return nullptr;
    // Each step runs only if those before it succeeded, so a handle on which one of these options
    // was refused is freed below and never used without its scheme limits or TLS checks. libcurl
    // copies string options, so url need not outlive the call.
    bool ok = curl.EasySetPointer(handle, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl.EasySetPointer(handle, CURLOPT_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK;
    ok = ok && curl.EasySetPointer(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK;
    ok = ok && curl.EasySetLong(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl.EasySetLong(handle, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl.EasySetLong(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl.EasySetLong(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl.EasySetLong(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // The bundle file is replaced, the system's certificate folder stays: the extra CA is
    // trusted besides the system store.
    if (ok && !m_extraCAFile.empty())
        ok = curl.EasySetPointer(handle, CURLOPT_CAINFO, m_extraCAFile.c_str()) == CURLE_OK;
    if (!ok) {
        LOG_ERROR << "Unable to set up a transfer of " << url;
        curl.EasyCleanup(handle);
        return nullptr;
    }
    return handle;
}

// A file passed in must be open by the time bytes arrive, since OnTransferBytes fails the transfer
// otherwise; only the memory file that stands in for null is opened here. On false, the file and
// both callbacks are gone and no callback will come.
bool SocialConnection::DownloadFile(std::unique_ptr<util::AbstractFile> file, const std::string& url,
                                    DoneCallback done, ProgressCallback progress, int64_t resumeFrom) {
    auto transfer = std::make_unique<Transfer>();
    transfer->Handle = NewHandle(url);
    if (!transfer->Handle) return false;
    transfer->URL = url;
    transfer->Done = std::move(done);
    transfer->Progress = std::move(progress);
    if (!file) {
        file = std::make_unique<util::MemoryFile>();
        file->Open("download", 0);
    }
    transfer->File = std::move(file);
    transfer->ResumeFrom = std::max<int64_t>(resumeFrom, 0);
    CURL* handle = transfer->Handle;
    const net::CurlLibrary& curl = Curl();
    curl.EasySetFunction(handle, CURLOPT_WRITEFUNCTION, &OnTransferBytes);
    // libcurl keeps this bare pointer until the transfer ends. Moving the unique_ptr into
    // m_transfers, or growing that list, does not move the Transfer itself, so the pointer stays
    // good.
    curl.EasySetPointer(handle, CURLOPT_WRITEDATA, transfer.get());
    curl.EasySetLong(handle, CURLOPT_FILETIME, 1L);
    // Turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR, which FinishTransfer needs to
    // tell an HTTP failure from a broken transfer.
    curl.EasySetLong(handle, CURLOPT_FAILONERROR, 1L);
    if (transfer->Progress) {
        curl.EasySetFunction(handle, CURLOPT_XFERINFOFUNCTION, &OnTransferProgress);
        curl.EasySetPointer(handle, CURLOPT_XFERINFODATA, transfer.get());
        curl.EasySetLong(handle, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl.EasySetLong(handle, CURLOPT_NOPROGRESS, 1L);
    }
    curl.EasySetOffset(handle, CURLOPT_RESUME_FROM_LARGE, curl_off_t(transfer->ResumeFrom));
    if (curl.MultiAddHandle(m_multi, handle) != CURLM_OK) return false;
    m_transfers.push_back(std::move(transfer));
    return true;
}

bool SocialConnection::GetFileTime(const std::string& url, DoneCallback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->Handle = NewHandle(url);
    if (!transfer->Handle) return false;
    transfer->URL = url;
    transfer->Done = std::move(done);
    // With CURLOPT_HEADER set, the header lines pass through OnTransferBytes too, so the probe
    // needs an open file to take them; without one it would fail at the first line.
    transfer->File = std::make_unique<util::MemoryFile>();
    transfer->File->Open("download", 0);
    CURL* handle = transfer->Handle;
    const net::CurlLibrary& curl = Curl();
    curl.EasySetFunction(handle, CURLOPT_WRITEFUNCTION, &OnTransferBytes);
    curl.EasySetPointer(handle, CURLOPT_WRITEDATA, transfer.get());
    curl.EasySetLong(handle, CURLOPT_FILETIME, 1L);
    curl.EasySetLong(handle, CURLOPT_HEADER, 1L);
    curl.EasySetLong(handle, CURLOPT_NOBODY, 1L);
    curl.EasySetLong(handle, CURLOPT_FAILONERROR, 1L);
    curl.EasySetLong(handle, CURLOPT_NOPROGRESS, 1L);
    if (curl.MultiAddHandle(m_multi, handle) != CURLM_OK) return false;
    m_transfers.push_back(std::move(transfer));
    return true;
}

bool SocialConnection::SendRequest(const std::string& url, const std::vector<std::string>& headers, bool expectsJson,
                                   RequestCallback callback) {
    auto request = std::make_unique<Request>();
    request->Handle = NewHandle(url);
    if (!request->Handle) return false;
    request->ExpectsJson = expectsJson;
    request->Callback = std::move(callback);
    const net::CurlLibrary& curl = Curl();
    for (const std::string& line : headers) {
        // A failed append answers null and leaves the old list as it was, so request->Headers is
        // replaced only on success and the destructor can free what was built so far.
        curl_slist* grown = curl.SlistAppend(request->Headers, line.c_str());
        if (!grown) return false;
        request->Headers = grown;
    }
    CURL* handle = request->Handle;
    // CURLOPT_FAILONERROR is not set for requests: a reply with status 404 ends as CURLE_OK with
    // its text kept, and ReplyCode turns the status into kSocialHttpFailure.
    curl.EasySetFunction(handle, CURLOPT_WRITEFUNCTION, &OnRequestBytes);
    curl.EasySetPointer(handle, CURLOPT_WRITEDATA, request.get());
    // libcurl does not copy this list, so the Request keeps it until it is destroyed.
    if (request->Headers) curl.EasySetPointer(handle, CURLOPT_HTTPHEADER, request->Headers);
    curl.EasySetLong(handle, CURLOPT_NOPROGRESS, 1L);
    if (curl.MultiAddHandle(m_multi, handle) != CURLM_OK) return false;
    m_requests.push_back(std::move(request));
    return true;
}

void SocialConnection::Update() {
    if (!m_multi) return;
    int running = 0;
    const net::CurlLibrary& curl = Curl();
    m_performing = true;
    curl.MultiPerform(m_multi, &running);
    m_performing = false;
    const size_t before = m_transfers.size();
    ReapRemovedTransfers();
    // Equal counts mean nothing has ended: 3 transfers and 1 request with 4 running need no look
    // at the messages, while with 3 running one has ended. After a reap the comparison is skipped,
    // since running was counted with the reaped handles still in.
    if (m_transfers.size() == before && size_t(running) == m_requests.size() + m_transfers.size()) return;

    int left = 0;
    while (CURLMsg* message = curl.MultiInfoRead(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to the handle: read it before the handle leaves.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        curl.MultiRemoveHandle(m_multi, handle);
        const bool isRequest = std::any_of(m_requests.begin(), m_requests.end(),
                                           [handle](const std::unique_ptr<Request>& r) { return r->Handle == handle; });
        if (isRequest) {
            FinishRequest(handle, result);
        } else {
            FinishTransfer(handle, result);
        }
    }
}

// The handle has left the multi handle but is still alive here, which is why GetFileTime works
// inside Done.
void SocialConnection::FinishTransfer(CURL* handle, int curlResult) {
    auto found = std::find_if(m_transfers.begin(), m_transfers.end(),
                              [handle](const std::unique_ptr<Transfer>& t) { return t->Handle == handle; });
    if (found == m_transfers.end()) return;
    // Out of the list before its callback, so that the callback may queue, find, remove or
    // cancel freely; it is deleted when the callback returns.
    std::unique_ptr<Transfer> transfer = std::move(*found);
    m_transfers.erase(found);
    int32_t code = kSocialSuccess;
    if (curlResult == CURLE_OK) {
        transfer->State = kFinished;
    } else {
        transfer->State = kFailed;
        code = curlResult == CURLE_HTTP_RETURNED_ERROR ? kSocialHttpFailure : kSocialTransferFailed;
        // Only an HTTP failure deletes the file; after other failures this method leaves the bytes
        // received so far on disk.
        if (code == kSocialHttpFailure) DeletePartialFile(*transfer);
        LOG_WARNING << "Transfer of " << transfer->URL << " failed: " << Curl().EasyStrError(CURLcode(curlResult));
    }
    if (transfer->Done) transfer->Done(code, *transfer);
}

// The status is judged before the text, so an error page is not parsed. An empty reply counts as
// success even when JSON is expected, and leaves Parsed and Result null. An object "Error" wins
// over "Result": the title "INVALID_SESSION" gives 6, "SESSION_FORCE_CLOSED" gives 7, and a
// missing or different title gives 5.
int32_t SocialConnection::ReplyCode(Request& request) {
    if (request.ResponseCode >= 400) return kSocialHttpFailure;
    if (!request.ExpectsJson || request.Reply.empty()) return kSocialSuccess;
    request.Parsed = std::make_unique<web::SocialJSON>();
    if (!request.Parsed->Set(request.Reply)) return kSocialBadJson;
    if (std::unique_ptr<web::SocialJSON> error = request.Parsed->GetObject("Error")) {
        const std::string title = error->GetString("title", "");
        if (title == "INVALID_SESSION") return kSocialInvalidSession;
        if (title == "SESSION_FORCE_CLOSED") return kSocialSessionForceClosed;
        return kSocialServiceError;
    }
    request.Result = request.Parsed->GetObject("Result");
    return kSocialSuccess;
}

void SocialConnection::FinishRequest(CURL* handle, int curlResult) {
    auto found = std::find_if(m_requests.begin(), m_requests.end(),
                              [handle](const std::unique_ptr<Request>& r) { return r->Handle == handle; });
    if (found == m_requests.end()) return;
    std::unique_ptr<Request> request = std::move(*found);
    m_requests.erase(found);
    if (curlResult != CURLE_OK) {
        request->State = kFailed;
        if (m_errorHandler) m_errorHandler(kSocialTransferFailed, *request);
        if (request->Callback) request->Callback(kSocialTransferFailed, *request);
        return;
    }
    curl_off_t sent = 0, received = 0;
    const net::CurlLibrary& curl = Curl();
    // These have to be read while the handle lives and before ReplyCode, which judges
    // ResponseCode; left at 0, a 404 would pass as a success.
    curl.EasyGetDouble(handle, CURLINFO_TOTAL_TIME, &request->TotalTime);
    curl.EasyGetOffset(handle, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl.EasyGetOffset(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl.EasyGetLong(handle, CURLINFO_RESPONSE_CODE, &request->ResponseCode);
    request->BytesSent = double(sent);
    request->BytesReceived = double(received);
    if (!request->Callback) return;
    request->State = kFinished;
    const int32_t code = ReplyCode(*request);
    if (code != kSocialSuccess && m_errorHandler) m_errorHandler(code, *request);
    request->Callback(code, *request);
}

SocialConnection::Transfer* SocialConnection::FindTransfer(const std::string& url) const {
    for (const std::unique_ptr<Transfer>& transfer : m_transfers)
        if (!transfer->Removed && transfer->URL == url) return transfer.get();
    return nullptr;
}

SocialConnection::Transfer* SocialConnection::FindTransferByFile(const util::AbstractFile* file) const {
    if (!file) return nullptr;
    for (const std::unique_ptr<Transfer>& transfer : m_transfers)
        if (!transfer->Removed && transfer->File.get() == file) return transfer.get();
    return nullptr;
}

// Compares addresses only and does not look into transfer, so null or a pointer no longer in the
// list simply finds nothing.
std::unique_ptr<SocialConnection::Transfer> SocialConnection::TakeTransfer(Transfer* transfer) {
    auto found = std::find_if(m_transfers.begin(), m_transfers.end(),
                              [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; });
    if (found == m_transfers.end()) return nullptr;
    std::unique_ptr<Transfer> taken = std::move(*found);
    m_transfers.erase(found);
    return taken;
}

// Takes the transfer out of the list first and its handle out of the multi handle second; the
// Transfer, and the handle with it, is freed at the end of the method.
void SocialConnection::DeleteTransfer(Transfer* transfer) {
    std::unique_ptr<Transfer> taken = TakeTransfer(transfer);
    if (taken && m_multi && taken->Handle) Curl().MultiRemoveHandle(m_multi, taken->Handle);
}

void SocialConnection::RemoveTransfer(Transfer* transfer) {
    if (!transfer) return;
    // Inside a poll (a progress callback) libcurl cannot let a handle go: the transfer is
    // marked, stops at its next callback and leaves after the poll.
    if (m_performing) {
        transfer->Removed = true;
        return;
    }
    DeleteTransfer(transfer);
}

void SocialConnection::CancelAllTransfers() {
    // Marking instead of erasing inside a poll also keeps alive the Transfer objects that libcurl
    // still points to.
    if (m_performing) {
        for (const std::unique_ptr<Transfer>& transfer : m_transfers) transfer->Removed = true;
        return;
    }
    while (!m_transfers.empty()) DeleteTransfer(m_transfers.back().get());
}

void SocialConnection::ReapRemovedTransfers() {
    // Collected first, because DeleteTransfer erases from m_transfers and would break a loop over
    // it.
    std::vector<Transfer*> removed;
    for (const std::unique_ptr<Transfer>& transfer : m_transfers)
        if (transfer->Removed) removed.push_back(transfer.get());
    for (Transfer* transfer : removed) DeleteTransfer(transfer);
}
