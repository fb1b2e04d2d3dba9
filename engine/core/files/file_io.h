#pragma once
// A file on disk over a C standard I/O stream.

#include <cstdio>

#include "engine/core/files/abstract_file.h"

namespace util {

class FileIO : public AbstractFile {
public:
    FileIO() = default;
    ~FileIO() override;
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

    // The mode string the flags give: "r", "r+", "a" or "w", with "b" for FILE_BINARY.
    static std::string ModeFromFlags(int32_t flags);

    bool Open(const std::string& path, int32_t flags) override;
    bool Close() override;
    uint32_t GetSize() override;
    uint32_t Tell() override;
    // False when closed or when fewer bytes than asked were written.
    bool Write(const void* bytes, uint32_t length) override;
    // Text files get the characters; binary files also the terminating zero byte.
    bool WriteString(const std::string& text) override;
    bool Read(void* destination, uint32_t length) override;
    bool Flush() override;
    void SetPos(uint32_t position) override;

private:
    FILE* m_stream = nullptr;
};

}  // namespace util
