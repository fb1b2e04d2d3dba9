#pragma once
// The saved download state: a block the manager writes into and reads from a save-store
// stream so that records, progress and flags survive a restart. All integers little-endian:
//
//   offset 0   1 byte   10 (read back, not checked)
//   offset 1   4 bytes  tag 0x646F776E ('down'; the bytes read "nwod")
//   offset 5   4 bytes  version 1
//   offset 9   4 bytes  n, the length of the text
//   offset 13  n bytes  Lua text assigning the table "DownloadData", one table per record
//                       with URL, Filename, Progress, IsHidden, ExtractWhenDone,
//                       ExtractOnRestart, FileTime, Status (by name) and, for a record
//                       proven by a digest, SHA256
//
// Path, TmpPath, RetryOnError, IsUpdate and File are not saved. Strings are written with
// '"' escaped, '\' turned into '/' and control characters as decimal escapes.
//
// Reading treats the text as outside data: precompiled chunks are refused, it runs in a
// state without libraries under a memory and instruction budget, only "DownloadData" is
// taken, and only plain file names become records. A block with another tag or version, or
// whose length runs past the stream, is not consumed: the position is restored and the
// answer is false. Fewer than 13 bytes left read as an empty block (true, at the end).

#include <cstdint>

namespace util {
class AbstractFile;
}
namespace script {
class LuaRef;
}

namespace web {

class DownloadBase;

class DownloadStateBlock {
public:
    static constexpr uint8_t kLead = 10;
    static constexpr uint32_t kTag = 0x646F776E;
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 13;

    static bool Write(const DownloadBase& manager, util::AbstractFile& stream);
    // Restores the records, then applies pending updates and extracts what waits for a restart.
    static bool Read(DownloadBase& manager, util::AbstractFile& stream);

private:
    // One saved record into the manager: only plain names, the path rebuilt inside the folder.
    static void RestoreRecord(DownloadBase& manager, const script::LuaRef& element);
};

}  // namespace web
