#pragma once
// The download manager's records: one web::DownloadData per file in the download folder,
// the request that starts one, and the answer of a file-time probe.
//
// Every path a record holds is the download folder followed by a plain file name (see
// download_names.h): nothing the list, an address or a saved block names can reach outside
// that folder.

#include <cstdint>
#include <string>

namespace util {
class FileIO;
}

namespace web {

// Kept in each record as an integer and written by name in the saved block.
enum DownloadStatus : int32_t {
    kDownloadDefault = 0,      // no record for the name
    kDownloadDone = 1,         // complete and proven, or present and no update asked
    kDownloadDownloading = 2,  // a transfer runs
    kDownloadRetry = 3,        // waits to be started again
    kDownloadWait = 4,         // waits in the queue
    kDownloadError = 5,        // the last transfer or its check failed
    kDownloadDeleted = 6,      // removed through Delete
};
constexpr int32_t kDownloadStatusCount = 7;

// "default", "done", ...; "default" for a value out of range.
const char* DownloadStatusName(int32_t status);
// The status whose name equals text after lower-casing; -1 when none does.
int32_t DownloadStatusFromName(const std::string& text);

struct DownloadData {
    util::FileIO* File = nullptr;  // of the running transfer; owned by the transfer layer
    int32_t Status = kDownloadWait;
    std::string URL;
    std::string Filename;  // a plain file name inside the download folder
    std::string Path;      // folder + Filename, + ".new" while an update
    std::string TmpPath;   // Path + ".tmp": the bytes arrive here
    std::string Sha256;    // expected digest in lower-case hex; empty: proven by the ".crc" file
    float Progress = 0.0f;  // 0 to 1
    int64_t FileTime = 0;   // remote modification time (s since 1970, -1 when none); 0 until known
    bool RetryOnError = true;
    bool IsHidden = false;  // no progress or error notification, own slot, never mounted
    bool ExtractWhenDone = false;
    bool ExtractOnRestart = false;
    bool IsUpdate = false;  // replaces an existing file: downloads into Filename + ".new"
    // Failed in a way another attempt cannot mend (a file that fails its proof without
    // RetryOnError, a target that cannot be replaced): the queue leaves the record in
    // "error" until it is requested again.
    bool Held = false;
    // Attempts that failed (transfer, proof or final move) since the record last completed.
    int32_t FailedAttempts = 0;
};

struct DownloadRequest {
    std::string URL;
    std::string Filename;  // empty: the file name of the address
    std::string Sha256;    // hex digest that proves the file instead of a ".crc" companion
    bool CheckUpdates = false;
    bool IsHidden = false;
    bool RetryOnError = true;
    bool ExtractWhenDone = false;
    bool ExtractOnRestart = false;
};

struct RemoteFileTime {
    std::string URL;
    int64_t FileTime = 0;
};

}  // namespace web
