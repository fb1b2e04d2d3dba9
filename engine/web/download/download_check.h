#pragma once
// Proving a finished download and cutting a partial one back before it resumes. Files are
// read in blocks of 65,536 bytes through one heap buffer.
//
// A file is proven either by its ".crc" companion, which holds the engine's byte hash of the
// file as an unsigned decimal number (nothing else: no line break, no spaces), or by a
// SHA-256 digest in hex given with the request. Both fail closed: a companion that is
// missing, empty, larger than 64 bytes or not a number proves nothing.

#include <cstdint>
#include <string>

namespace web {

constexpr uint32_t kDownloadBlock = 65536;
constexpr uint32_t kMaxCheckFileSize = 64;

// The byte offset a transfer into tmpPath resumes from: 0 when the file is missing,
// unreadable or at most two blocks long; its size when that is a whole number of blocks;
// otherwise the file is cut back to one block fewer than the whole blocks it holds and the
// answer is its new size (0 when the cut fails).
int64_t PrepareResume(const std::string& tmpPath);

// The byte hash of a whole file (seed 17); false when it cannot be read.
bool HashFile(const std::string& path, uint32_t& hash);
// SHA-256 of a whole file in lower-case hex; false when it cannot be read or when libcrypto,
// loaded with the first digest, cannot be loaded.
bool Sha256File(const std::string& path, std::string& hex);

// True when the file at path matches the companion at checkPath exactly.
bool CheckAgainstCompanion(const std::string& path, const std::string& checkPath);
// True when the file at path has the SHA-256 digest hex (case ignored).
bool CheckAgainstDigest(const std::string& path, const std::string& hex);

}  // namespace web
