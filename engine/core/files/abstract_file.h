#pragma once
// The one interface of all file output and in-memory byte streams.

#include <cstdint>
#include <string>

namespace util {

// Mode bits given to AbstractFile::Open.
enum FileMode : int32_t {
    FILE_READ = 0x001,
    FILE_WRITE = 0x002,
    FILE_BINARY = 0x004,
    FILE_TEXT = 0x008,     // strings are written without their terminating zero
    FILE_APPEND = 0x100,
    FILE_UPDATE = 0x400,   // read and write an existing file
};

class AbstractFile {
public:
    virtual ~AbstractFile() = default;

    // The base only remembers the name and the flags.
    virtual bool Open(const std::string& name, int32_t flags);
    // False when data could not be written out; the file counts as closed either way.
    virtual bool Close() = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t Tell() = 0;
    virtual bool Write(const void* bytes, uint32_t length) = 0;
    virtual bool WriteString(const std::string& text) = 0;
    // A null text counts as empty.
    virtual bool WriteText(const char* text);
    virtual bool Read(void* destination, uint32_t length) = 0;
    virtual bool Flush() { return true; }
    virtual void SetPos(uint32_t position) = 0;

    const std::string& GetName() const { return m_name; }
    int32_t GetFlags() const { return m_flags; }
    bool IsOpen() const { return m_open; }

protected:
    std::string m_name;
    int32_t m_flags = 0;
    bool m_open = false;
};

}  // namespace util
