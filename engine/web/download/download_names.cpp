/*
 * Translates download statuses to and from their saved names and decides, by text alone and
 * without touching the disk, which file names are acceptable and what kind of file they denote.
 */
#include "engine/web/download/download_names.h"

#include <cstring>

#include "engine/core/strings/string_util.h"
#include "engine/web/download/download_data.h"

namespace web {

namespace {

constexpr size_t kMaxNameLength = 200;
// The position of a name is its status value, so the order must follow the status constants.
constexpr const char* kStatusNames[kDownloadStatusCount] = {"default", "done",  "downloading", "retry",
                                                            "wait",    "error", "deleted"};

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

}  // namespace

const char* DownloadStatusName(int32_t status) {
    // A value out of range reads as "default".
    return status >= 0 && status < kDownloadStatusCount ? kStatusNames[status] : kStatusNames[0];
}

int32_t DownloadStatusFromName(const std::string& text) {
    const std::string lower = util::ToLower(text);
    for (int32_t i = 0; i < kDownloadStatusCount; ++i)
        if (lower == kStatusNames[i]) return i;
    // -1 lets the caller tell an unknown name from status 0, "default".
    return -1;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::string FileNameOfUrl(const std::string& url) {
    const size_t cut = url.find_last_of("/\\");
    return cut == std::string::npos ? url : url.substr(cut + 1);
}

bool IsCheckFileName(const std::string& name) { return EndsWith(name, ".crc"); }

bool IsPackageName(const std::string& name) {
    // "pack.arc.crc" holds "arc" too, hence the second test.
    return name.find("arc") != std::string::npos && !IsCheckFileName(name);
}

}  // namespace web
