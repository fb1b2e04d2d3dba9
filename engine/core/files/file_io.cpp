/*
 * Wraps one stdio stream as a file on disk. Open turns the flag bits into an fopen mode and also
 * keeps them, because WriteString reads them later to decide on the terminating zero. The instance
 * methods test the stream pointer before using it, so a closed file does not reach stdio.
 */
#include "engine/core/files/file_io.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log/logger.h"

namespace util {

FileIO::~FileIO() {
    if (m_stream) Close();
}

// Update wins over append, and append over write, whatever other bits are set: 0x400 | 0x002 |
// 0x004 gives "r+b", while 0x002 | 0x004 gives "wb", which empties an existing file.
std::string FileIO::ModeFromFlags(int32_t flags) {
    std::string mode = "r";
    if (flags & FILE_UPDATE)
        mode = "r+";
    else if (flags & FILE_APPEND)
        mode = "a";
    else if (flags & FILE_WRITE)
        mode = "w";
    if (flags & FILE_BINARY) mode += "b";
    return mode;
}

bool FileIO::Open(const std::string& path, int32_t flags) {
    if (m_stream) Close();
    AbstractFile::Open(path, flags);
    m_stream = std::fopen(path.c_str(), ModeFromFlags(flags).c_str());
    m_open = m_stream != nullptr;
    if (!m_open) {
        // Copied at once, since strerror and the logging may change errno.
        int err = errno;
        const char* text = std::strerror(err);
        if (text && *text)
            LOG_ERROR << "fopen failed for " << path << " with error code: " << int32_t(err) << " : " << text;
        else
            LOG_ERROR << "fopen failed for " << path << " with error code: " << int32_t(err);
    }
    return m_open;
}

bool FileIO::Close() {
    bool ok = true;
    if (m_stream) {
        if (std::fclose(m_stream) != 0) {
            ok = false;
            LOG_ERROR << "Failed to close stream: " << m_name;
        }
    }
    // fclose ends the stream even when it reports an error, so the pointer is dropped either way;
    // keeping it would let the destructor close it twice.
    m_stream = nullptr;
    m_open = false;
    return ok;
}

uint32_t FileIO::GetSize() {
    if (!m_stream) return 0;
    // The position is put back after the seek to the end, so asking for the size does not disturb
    // reading or writing.
    long here = std::ftell(m_stream);
    std::fseek(m_stream, 0, SEEK_END);
    long end = std::ftell(m_stream);
    std::fseek(m_stream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

uint32_t FileIO::Tell() {
    if (!m_stream) return 0;
    long here = std::ftell(m_stream);
    return here < 0 ? 0 : static_cast<uint32_t>(here);
}

bool FileIO::Write(const void* bytes, uint32_t length) {
    if (!m_stream) return false;
    if (length == 0) return true;
    return std::fwrite(bytes, 1, length, m_stream) == length;
}

bool FileIO::WriteString(const std::string& text) {
    if (!m_stream) return false;
    // "ab" is written as 2 bytes with FILE_TEXT and as 3 without it.
    if (m_flags & FILE_TEXT) {
        // Stops at an embedded zero, as a C string would.
        size_t n = std::strlen(text.c_str());
        return std::fwrite(text.c_str(), 1, n, m_stream) == n;
    }
    return Write(text.c_str(), static_cast<uint32_t>(std::strlen(text.c_str()) + 1));
}

bool FileIO::Read(void* destination, uint32_t length) {
    if (!m_stream) return false;
    if (length == 0) return true;
    // A short read answers false, but the bytes that did arrive are already in the destination and
    // the position has moved.
    return std::fread(destination, 1, length, m_stream) == length;
}

bool FileIO::Flush() {
    if (!m_stream) return true;
    return std::fflush(m_stream) == 0;
}

void FileIO::SetPos(uint32_t position) {
    if (!m_stream) return;
    if (std::fseek(m_stream, static_cast<long>(position), SEEK_SET) != 0)
        LOG_ERROR << "FileIO::SetPos failed for the file: " << m_name << " pos: " << position;
}

}  // namespace util
