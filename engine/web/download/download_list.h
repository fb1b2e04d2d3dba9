#pragma once
// The download list: the files the manager fetches, from the table "Downloads" of
// "storefront/downloads.lua" (read through the virtual file system), in table order.
//
//   Downloads = {
//       { Name = "pack", DownloadURL = "https://host/pack.arc", DownloadDest = "pack.arc",
//         IsHidden = false, CheckUpdates = true, ExtractWhenDone = false,
//         ExtractOnRestart = false, SHA256 = "<64 hex digits>" },
//   }
//
// Elements without DownloadURL are dropped; a name repeated (case ignored) is refused with a
// log line. SHA256 is optional: with it the file is proven by that digest, without it by its
// ".crc" companion. The text runs in a state without libraries under a small budget.

#include <cstdint>
#include <string>
#include <vector>

namespace web {

struct DownloadFileInfo {
    uint32_t NameHash = 0xFFFFFFFFu;  // of the upper-cased name; -1 for an empty one
    std::string Name;
    std::string DownloadURL;
    std::string DownloadDest;  // empty: the file name of the address
    std::string Sha256;
    bool IsHidden = false;
    bool CheckUpdates = true;
    bool ExtractWhenDone = false;
    bool ExtractOnRestart = false;
};

class DownloadList {
public:
    static constexpr const char* kPath = "storefront/downloads.lua";

    // The process's list, loaded from kPath on first use.
    static const DownloadList& Instance();

    // Replaces the entries with those of the file (through the virtual file system) or of
    // the text; false when it cannot be read or yields no entry.
    bool Load(const std::string& path = kPath);
    bool LoadText(const std::string& text, const char* chunkName = "=downloads.lua");

    const std::vector<DownloadFileInfo>& GetEntries() const { return m_entries; }

private:
    std::vector<DownloadFileInfo> m_entries;
};

}  // namespace web
