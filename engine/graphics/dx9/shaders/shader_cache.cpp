/*
 * Stores each translation in a file of its own and gives it back only for a matching key. Load and
 * Store both take the path from GetFilePath and the key from MakeShaderCacheKey, so they agree on
 * where an entry lies and what it must say. The path is built from the three names alone, while
 * the key also covers the source text: an edited source therefore leads to its old file, is
 * refused there, and overwrites it at the next Store.
 */
#include "engine/graphics/dx9/shaders/shader_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <utility>

#include "engine/graphics/dx9/shaders/shader_cache_format.h"

namespace graphics {

namespace {

// The whole file, or false when it is missing, not a plain file, or larger than any entry.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat info;
    // The size is tested before the resize below, so an oversized file costs no memory; anything
    // but a regular file, such as a folder or a pipe, is refused too.
    bool ok = fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              info.st_size <= static_cast<off_t>(kShaderCacheMaxFileSize);
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = read(file, bytes.data() + done, bytes.size() - done);
            // Zero means the file became shorter after fstat. It has to count as a failure, since
            // the loop would otherwise never reach the expected size.
            ok = got > 0;
            if (ok) done += static_cast<size_t>(got);
        }
    }
    close(file);
    return ok;
}

bool WriteAll(int file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(file, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return false;
        // A write may take fewer bytes than asked, so the next one goes on from where it stopped.
        done += static_cast<size_t>(put);
    }
    return true;
}

// Replaces `path` by a file holding `bytes`, made beside it (mkstemp gives mode 0600).
bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& bytes) {
    // mkstemp fills in the six X's in place. Staying in the same folder keeps the rename within
    // one file system.
    std::string temporary = folder + ".shader-XXXXXX";
    const int file = mkstemp(temporary.data());
    if (file < 0) return false;
    const bool written = WriteAll(file, bytes);
    // The file is closed even after a failed write, and the result counts because some file
    // systems report a write error only here.
    const bool closed = close(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace

ShaderCache::ShaderCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ShaderCache::GetFilePath(const std::string& sourceName, const std::string& entry,
                                     const std::string& profile) const {
    if (!IsEnabled()) return std::string();
    ShaderHasher hasher;
    // The zero bytes keep ("ab", "c") apart from ("a", "bc").
    for (const std::string* part : {&sourceName, &entry, &profile}) {
        hasher.Add(*part);
        hasher.Add(std::string_view("", 1));
    }
    const ShaderDigest digest = hasher.Get();
    // The name takes 32 hex digits, 4 characters of ending and the terminator, 37 in all.
    char name[40];
    std::snprintf(name, sizeof(name), "%016llx%016llx.shc", static_cast<unsigned long long>(digest.high),
                  static_cast<unsigned long long>(digest.low));
    return m_folder + name;
}

bool ShaderCache::Load(std::string_view source, const std::string& sourceName, const std::string& entry,
                       const std::string& profile, shc::CompileResult& out) const {
    std::string bytes;
    if (!IsEnabled() || !ReadWholeFile(GetFilePath(sourceName, entry, profile), bytes)) return false;
    ShaderCacheKey stored;
    shc::CompileResult result;
    if (!DecodeShaderCacheEntry(bytes, stored, result) ||
        !(stored == MakeShaderCacheKey(source, sourceName, entry, profile)))
        return false;
    // Decoding went into a local, so `out` changes only after the key has matched.
    out = std::move(result);
    return true;
}

bool ShaderCache::Store(std::string_view source, const std::string& sourceName, const std::string& entry,
                        const std::string& profile, const shc::CompileResult& result) const {
    if (!IsEnabled() || !result.ok) return false;
    const std::string bytes = EncodeShaderCacheEntry(MakeShaderCacheKey(source, sourceName, entry, profile), result);
    return ReplaceFile(m_folder, GetFilePath(sourceName, entry, profile), bytes);
}

}  // namespace graphics
