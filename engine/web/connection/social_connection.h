#pragma once
// The process-wide connection manager over libcurl's multi interface. It owns the file
// transfers and the service requests, runs them without blocking when polled once per frame
// (Update), and calls its clients back, inside Update, on progress and when each one ends.
// Everything runs on the main thread.
//
// libcurl is loaded with the first transfer or request, not before: a process that never
// transfers never maps it. When it cannot be loaded (the loader's report names it), every
// call that queues answers false, as for any transfer that cannot be set up.
//
// Every handle verifies the TLS peer and host against the system's certificate store; a
// CA file set with SetExtraCAFile is trusted besides it (it never switches checks off).
// Redirects are followed over http and https only, at most kMaxRedirects hops; every other
// scheme is refused, for the first address as for a redirect.
//
// Result codes given to the callbacks:
//   0 success; 1 an HTTP status of 400 or more (a transfer's partial file on disk is deleted);
//   2 libcurl reported a failed transfer (a refused redirect, a failed certificate check, a
//   file that could not take the bytes); for service requests that expect JSON: 4 the reply
//   is not JSON, 5 it holds an object "Error", 6 and 7 that error's title is
//   "INVALID_SESSION" or "SESSION_FORCE_CLOSED".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/abstract_file.h"
#include "engine/web/json/social_json.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

enum SocialResult : int32_t {
    kSocialSuccess = 0,
    kSocialHttpFailure = 1,
    kSocialTransferFailed = 2,
    kSocialBadJson = 4,
    kSocialServiceError = 5,
    kSocialInvalidSession = 6,
    kSocialSessionForceClosed = 7,
};

class SocialConnection {
public:
    static constexpr long kMaxRedirects = 10;

    enum TransferState : int32_t { kQueued = 1, kReceiving = 2, kFinished = 3, kFailed = 4 };

    struct Transfer;
    struct Request;
    using DoneCallback = std::function<void(int32_t code, Transfer& transfer)>;
    using ProgressCallback = std::function<void(float progress, Transfer& transfer)>;
    using RequestCallback = std::function<void(int32_t code, Request& request)>;

    // One file transfer or file-time probe.
    struct Transfer {
        ~Transfer();
        // The server's file time in seconds since 1970 (-1 when it gave none); valid inside
        // the done callback.
        int64_t GetFileTime() const;

        int32_t State = kQueued;
        std::string URL;
        DoneCallback Done;
        ProgressCallback Progress;  // empty when not wanted
        std::unique_ptr<util::AbstractFile> File;
        CURL* Handle = nullptr;
        int64_t ResumeFrom = 0;     // bytes already on disk before this transfer
        bool Removed = false;       // taken out during a poll: ends without a callback
    };

    // One service request: its reply text and, for a JSON reply, the parsed tree.
    struct Request {
        ~Request();

        int32_t State = kQueued;
        std::string Reply;
        bool ExpectsJson = false;
        std::unique_ptr<web::SocialJSON> Parsed;
        std::unique_ptr<web::SocialJSON> Result;  // the reply's object "Result" (borrowed from Parsed)
        RequestCallback Callback;
        CURL* Handle = nullptr;
        curl_slist* Headers = nullptr;
        double TotalTime = 0.0;
        double BytesSent = 0.0;
        double BytesReceived = 0.0;
        long ResponseCode = 0;
    };

    static SocialConnection& Instance();
    ~SocialConnection();
    SocialConnection(const SocialConnection&) = delete;
    SocialConnection& operator=(const SocialConnection&) = delete;

    // Queues a download into file (a memory file named "download" when null), resuming at
    // resumeFrom bytes; progress is the share of the whole file, reported in steps while
    // bytes arrive. True when queued.
    bool DownloadFile(std::unique_ptr<util::AbstractFile> file, const std::string& url, DoneCallback done,
                      ProgressCallback progress, int64_t resumeFrom);
    // Queues a headers-only probe; its transfer's GetFileTime answers in the done callback.
    bool GetFileTime(const std::string& url, DoneCallback done);
    // Queues a service request (a GET of url with the given header lines); the callback
    // receives the code of its reply.
    bool SendRequest(const std::string& url, const std::vector<std::string>& headers, bool expectsJson,
                     RequestCallback callback);

    // Polls once: moves bytes, then ends every finished handle with its callback.
    void Update();

    // The first transfer whose URL equals url exactly, or null.
    Transfer* FindTransfer(const std::string& url) const;
    // The transfer writing into file (a probe of the same address does not count), or null.
    Transfer* FindTransferByFile(const util::AbstractFile* file) const;
    // Takes one transfer out without a callback; a null transfer removes nothing.
    void RemoveTransfer(Transfer* transfer);
    // Takes every transfer out without callbacks; service requests stay.
    void CancelAllTransfers();

    size_t GetTransferCount() const { return m_transfers.size(); }
    size_t GetRequestCount() const { return m_requests.size(); }

    // Called with codes 1, 2 and 4 to 7 of service requests; none by default.
    void SetErrorHandler(RequestCallback handler) { m_errorHandler = std::move(handler); }
    // A CA certificate file trusted besides the system store (empty: the system store only);
    // applies to handles made afterwards.
    void SetExtraCAFile(const std::string& path) { m_extraCAFile = path; }

    // The code of a finished service request's reply (0, 1, 4 to 7), filling its parsed reply
    // and result.
    static int32_t ReplyCode(Request& request);

private:
    SocialConnection();

    // Loads libcurl and makes the multi handle on the first call; false when either fails,
    // then and on every later call.
    bool Connect();
    CURL* NewHandle(const std::string& url);
    void FinishTransfer(CURL* handle, int curlResult);
    void FinishRequest(CURL* handle, int curlResult);
    void DeleteTransfer(Transfer* transfer);
    std::unique_ptr<Transfer> TakeTransfer(Transfer* transfer);
    void ReapRemovedTransfers();

    std::vector<std::unique_ptr<Request>> m_requests;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    RequestCallback m_errorHandler;
    std::string m_extraCAFile;
    CURLM* m_multi = nullptr;  // null until the first transfer or request
    bool m_connectTried = false;
    bool m_performing = false;  // inside curl_multi_perform, where handles cannot leave
};
