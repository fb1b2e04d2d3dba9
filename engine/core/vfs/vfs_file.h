#pragma once
// One whole file in memory, as the virtual file system hands it out, read sequentially.

#include <cstdint>
#include <memory>
#include <string>

namespace vfs {

class VFSFile {
public:
    VFSFile() = default;
    ~VFSFile() { Release(); }
    VFSFile(const VFSFile&) = delete;
    VFSFile& operator=(const VFSFile&) = delete;

    // Reads a disk file whole (never from an archive) and marks it trusted. False, leaving
    // this file untouched, when it cannot be opened or read. The buffer holds one zero byte
    // more than the file.
    bool LoadFromDisk(const std::string& path);
    // Takes over a buffer of at least size + 1 bytes (the last one zero).
    void Adopt(std::unique_ptr<uint8_t[]> data, uint32_t size, const std::string& name);
    // Copies n bytes from the read position on; when fewer remain, moves the position to
    // the end and answers false without copying.
    bool Read(void* destination, uint32_t n);
    // Frees the buffer: size 0, no data.
    void Release();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint32_t GetSize() const { return m_size; }
    const uint8_t* GetData() const { return m_data.get(); }
    uint8_t* GetData() { return m_data.get(); }
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t position) { m_position = position > m_size ? m_size : position; }

    // False for a file from an archive of the user's writable folders (a downloaded
    // package); precompiled Lua is refused from such files. Disk files are trusted.
    bool IsTrusted() const { return m_trusted; }
    void SetTrusted(bool trusted) { m_trusted = trusted; }

private:
    std::string m_name;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    bool m_trusted = true;
};

}  // namespace vfs
