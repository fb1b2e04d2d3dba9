/*
 * Turns entries into archive bytes, reads and patches 32-bit fields in them, and compares log
 * messages and file contents for the vfs tests.
 */
#pragma once
// Archives for the vfs tests, made with the packer's writer, and small byte helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/support/log_capture.h"
#include "tools/arcpack/archive_writer.h"

namespace vfstest {

inline std::string Build(arcpack::ArchiveWriter& writer) {
    std::string bytes;
    // EXPECT marks the test as failed but does not stop it, so the caller still receives whatever
    // bytes there are.
    EXPECT_TRUE(writer.Build(bytes)) << writer.GetError();
    return bytes;
}

inline std::string BuildWith(std::initializer_list<std::pair<std::string, std::string>> files,
                             arcpack::Storage storage = arcpack::Storage::Zlib) {
    arcpack::ArchiveWriter writer;
    for (const auto& [key, bytes] : files) EXPECT_TRUE(writer.AddFile(key, bytes, storage)) << writer.GetError();
    return Build(writer);
}

inline uint32_t GetU32(const std::string& bytes, size_t offset) {
    // The offset is not checked; four bytes from there must lie inside the string.
    return vfs::ReadArcU32(reinterpret_cast<const uint8_t*>(bytes.data() + offset));
}

inline void PutU32(std::string& bytes, size_t offset, uint32_t value) {
    // Overwrites four bytes in place and adjusts nothing else, so a patched field can contradict
    // the rest of the archive.
    vfs::WriteArcU32(reinterpret_cast<uint8_t*>(bytes.data() + offset), value);
}

// True when an MSG_ERROR entry's message is exactly `message`.
inline bool LoggedError(const testsupport::LogCapture& log, const std::string& message) {
    // The text before and after the message anchors both ends, so a longer message does not match.
    return log.Contains("> " + message + "  [MSG_ERROR]");
}

inline std::string Content(const vfs::VFSFile& file) {
    // Uses the file's size, so zero bytes inside the data are kept.
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

}  // namespace vfstest
