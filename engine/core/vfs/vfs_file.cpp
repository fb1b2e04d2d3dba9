/*
 * Holds a whole file in an owned buffer with a read position; LoadFromDisk fills a local buffer
 * and passes it to Adopt only once the read has succeeded.
 */
#include "engine/core/vfs/vfs_file.h"

#include <cstring>

#include "engine/core/files/file_io.h"
#include "engine/core/files/file_system.h"

namespace vfs {

bool VFSFile::LoadFromDisk(const std::string& path) {
    // A missing file is no error worth a line, and a folder would open but not read.
    if (!util::FileExists(path)) return false;
    util::FileIO file;
    if (!file.Open(path, util::FILE_READ | util::FILE_BINARY)) return false;
    uint32_t length = file.GetSize();
    std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(length) + 1]());
    if (!file.Read(data.get(), length)) return false;
    Adopt(std::move(data), length, path);
    m_trusted = true;
    return true;
}

void VFSFile::Adopt(std::unique_ptr<uint8_t[]> data, uint32_t size, const std::string& name) {
    m_data = std::move(data);
    // A null buffer forces size 0, so Read refuses any bytes instead of copying from null.
    m_size = m_data ? size : 0;
    m_name = name;
    m_position = 0;
}

bool VFSFile::Read(void* destination, uint32_t n) {
    // Summed in 64 bits: position 10 plus n = 0xFFFFFFFF would wrap to 9 in 32 bits and pass the
    // check.
    if (uint64_t(m_position) + n > m_size) {
        m_position = m_size;
        return false;
    }
    if (n) std::memcpy(destination, m_data.get() + m_position, n);
    m_position += n;
    return true;
}

void VFSFile::Release() {
    m_data.reset();
    m_size = 0;
    m_position = 0;
}

}  // namespace vfs
