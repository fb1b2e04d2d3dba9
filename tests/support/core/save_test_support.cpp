/*
 * Builds the compressed container of a save image, and makes and removes the folder that the crash
 * runs save into.
 */
#include "tests/support/core/save_test_support.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>

namespace savetest {

std::string Container(const std::string& image) {
    // The bound is the worst case; compress2 overwrites length with the size really used, and the
    // resize drops the rest.
    uLongf length = compressBound(image.size());
    std::string payload(length, '\0');
    compress2(reinterpret_cast<Bytef*>(payload.data()), &length,
              reinterpret_cast<const Bytef*>(image.data()), image.size(), 1);
    payload.resize(length);
    // Hashes the compressed payload, not the image, so it has to follow the resize.
    uint32_t hash = 17;
    for (unsigned char b : payload) hash = hash * 65599u ^ b;
    std::string out;
    AppendU32(out, FourCC("VLCF"));
    AppendU32(out, hash);
    out.append(16, '\0');  // method 0 and the reserved words
    AppendU32(out, uint32_t(payload.size()));
    AppendU32(out, uint32_t(image.size()));
    out += payload;
    AppendU32(out, FourCC("VLCE"));
    return out;
}

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::filesystem::path root = std::filesystem::is_directory("/dev/shm", error)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // mkdtemp replaces the X characters in place, so pattern then holds the real name. On failure
    // the path is empty and the destructor removes nothing.
    std::string pattern = (root / "wv-save-crash-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
}

}  // namespace savetest
