/*
 * Decides whether a finished file matches its expected proof and from which byte a partial one
 * continues. Both proofs stream the file through ForEachBlock into a running hash, then compare
 * the result as text with the expected text. A file that cannot be read gives the same false as a
 * mismatch, and a partial file that cannot be cut gives offset 0, so the caller starts afresh.
 */
#include "engine/web/download/download_check.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/byte_hash.h"
#include "engine/core/strings/string_util.h"
#include "platform/net/crypto_library.h"

namespace web {

namespace {

// Calls take with each block of the file in order; false when it cannot be opened or read.
bool ForEachBlock(const std::string& path, const std::function<void(const char*, size_t)>& take) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> buffer(kDownloadBlock);
    while (in) {
        // The last read usually comes up short and sets both eof and fail, yet gcount still holds
        // its bytes, so they are taken before the loop tests the stream.
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got > 0) take(buffer.data(), got);
    }
    // Tells the end of the file from a read error. An empty file also succeeds, without a single
    // call of take.
    return in.eof();
}

int64_t FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    return static_cast<int64_t>(in.tellg());
}

// The companion's text when it can prove anything: 1 to 64 bytes, decimal digits only.
bool ReadCompanion(const std::string& checkPath, std::string& text) {
    const int64_t size = FileSize(checkPath);
    // Checked before text is sized, so an oversized companion is never loaded.
    if (size <= 0 || size > kMaxCheckFileSize) return false;
    std::ifstream in(checkPath, std::ios::binary);
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    if (in.gcount() != size) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int64_t PrepareResume(const std::string& tmpPath) {
    const int64_t size = FileSize(tmpPath);
    // Also catches the -1 of a missing file. Past this line the file holds at least two whole
    // blocks, so keep below is never 0.
    if (size <= 2 * static_cast<int64_t>(kDownloadBlock)) return 0;
    if (size % kDownloadBlock == 0) return size;
    // Drops the incomplete tail and the whole block before it. For 300,000 bytes, 300,000 / 65,536
    // gives 4 whole blocks, so 3 are kept and the transfer resumes at 196,608.
    const int64_t keep = (size / kDownloadBlock - 1) * kDownloadBlock;
    // The kept part is copied to a second file and renamed over the first, so tmpPath stays whole
    // if copying fails. The inner scope closes both streams before the rename.
    const std::string cutPath = tmpPath + "_";
    {
        std::ifstream in(tmpPath, std::ios::binary);
        std::ofstream out(cutPath, std::ios::binary | std::ios::trunc);
        if (!in || !out) return 0;
        std::vector<char> buffer(kDownloadBlock);
        for (int64_t copied = 0; copied < keep; copied += kDownloadBlock) {
            in.read(buffer.data(), kDownloadBlock);
            out.write(buffer.data(), in.gcount());
            if (in.gcount() != kDownloadBlock || !out) {
                out.close();
                util::RemoveFile(cutPath);
                return 0;
            }
        }
    }
    if (!util::RenameFile(cutPath, tmpPath)) {
        util::RemoveFile(cutPath);
        return 0;
    }
    return keep;
}

bool HashFile(const std::string& path, uint32_t& hash) {
    uint32_t h = 17;
    // Each block's result seeds the next, so the blocks must arrive in file order. An empty file
    // hashes to the seed, 17.
    const bool read = ForEachBlock(path, [&h](const char* bytes, size_t n) { h = ::ByteHash(bytes, n, h); });
    // The caller's hash stays untouched when reading fails partway.
    if (read) hash = h;
    return read;
}

bool Sha256File(const std::string& path, std::string& hex) {
    // libcrypto is loaded with the first digest; when it cannot be, no file is proven.
    const net::CryptoLibrary* crypto = net::CryptoLibrary::Get();
    if (!crypto) return false;
    auto release = [crypto](EVP_MD_CTX* context) { crypto->FreeContext(context); };
    // Frees the context on every return path below.
    std::unique_ptr<EVP_MD_CTX, decltype(release)> context(crypto->NewContext(), release);
    if (!context || crypto->DigestInit(context.get(), crypto->Sha256()) != 1) return false;
    bool hashed = true;
    const bool read = ForEachBlock(path, [&](const char* bytes, size_t n) {
        // Once an update fails, hashed stays false and later blocks are skipped, though the file
        // is still read to its end.
        hashed = hashed && crypto->DigestUpdate(context.get(), bytes, n) == 1;
    });
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!read || !hashed || crypto->DigestFinal(context.get(), digest, &length) != 1) return false;
    static const char* kHex = "0123456789abcdef";
    hex.clear();
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return true;
}

bool CheckAgainstCompanion(const std::string& path, const std::string& checkPath) {
    std::string expected;
    if (!ReadCompanion(checkPath, expected)) {
        LOG_WARNING << "File download crc check failed: no usable check file " << checkPath;
        return false;
    }
    uint32_t hash = 0;
    if (!HashFile(path, hash)) return false;
    // Compared as text, so a companion with leading zeros fails, and a number too large for 32
    // bits cannot wrap round to a match.
    if (std::to_string(hash) != expected) {
        LOG_WARNING << "File download crc check failed: " << path;
        return false;
    }
    LOG_COMMENT << "File download successful: " << path;
    return true;
}

bool CheckAgainstDigest(const std::string& path, const std::string& hex) {
    std::string actual;
    if (!Sha256File(path, actual)) return false;
    // Only the expected digest needs lowering, as Sha256File writes lower case.
    if (actual != util::ToLower(hex)) {
        LOG_WARNING << "File download digest check failed: " << path;
        return false;
    }
    LOG_COMMENT << "File download successful: " << path;
    return true;
}

}  // namespace web
