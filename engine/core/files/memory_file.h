#pragma once
// A growable byte buffer behind the file interface: save images built before
// compression, whole files cached in memory, downloads received into memory.

#include <memory>
#include <vector>

#include "engine/core/files/abstract_file.h"

namespace util {

class MemoryFile : public AbstractFile {
public:
    static constexpr uint32_t kInitialCapacity = 0x10000;

    MemoryFile() = default;
    ~MemoryFile() override = default;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Name and flags are ignored: a fresh 64 KiB buffer; position and size stay.
    bool Open(const std::string& name = "memory", int32_t flags = 0) override;
    // Frees the buffer; later reads and writes fail.
    bool Close() override;
    uint32_t GetSize() override { return m_size; }
    uint32_t Tell() override { return m_position; }
    // Grows by half as much again plus the write when the write reaches the capacity.
    bool Write(const void* bytes, uint32_t length) override;
    // The characters without a terminating zero.
    bool WriteString(const std::string& text) override;
    bool WriteText(const char* text) override;
    bool WriteZeros(uint32_t count);
    // Fails, copying nothing, when the read would pass the capacity.
    bool Read(void* destination, uint32_t length) override;
    // A position at or beyond the capacity becomes capacity - 1.
    void SetPos(uint32_t position) override;

    // Replaces the buffer with one of n bytes, keeping what fits.
    void Reserve(uint32_t n);
    // Replaces the content with the whole of the source, read from its current position.
    bool FromFile(AbstractFile& source);
    // zlib level 9 over the content; the hash is ByteHash over the compressed bytes.
    bool Compress(std::vector<uint8_t>& out, uint32_t& length, uint32_t& hash) const;

    const uint8_t* GetData() const { return m_data.get(); }
    uint8_t* GetData() { return m_data.get(); }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    void GrowSize();

    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_position = 0;
    uint32_t m_size = 0;       // high-water mark of the content, never above the capacity
    uint32_t m_capacity = 0;
};

}  // namespace util
