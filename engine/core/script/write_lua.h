#pragma once
// script::WriteLua: writes data as Lua text that assigns nested tables, one field per line,
// indented by one tab per table level, so it loads again like any other data file:
//
//   Panel =
//   {
//   	Name = "main",
//   	Size = { 0.500000, 0.250000 },
//   	Items =
//   	{
//   		Count = 3,
//   	},
//   }
//
// Callers write BeginTable, fields and EndTable (comma true for nested tables, false for
// the outermost). Strings are escaped so that they read back as written, with one rule kept
// for stored paths: a backslash is written as "/". Writes to a writer without an open file
// are ignored. Texts of any length are written whole.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/files/abstract_file.h"
#include "engine/core/math/vector.h"

namespace util {
class MemoryFile;
}

namespace script {

class WriteLua {
public:
    static constexpr int32_t kMaxIndent = 255;

    WriteLua() = default;
    ~WriteLua();
    WriteLua(const WriteLua&) = delete;
    WriteLua& operator=(const WriteLua&) = delete;

    // A text file on disk. False when a file is already held (even one whose open failed)
    // or the file cannot be opened.
    bool Open(const std::string& path);
    // A memory file named "memory"; the caller takes the text from GetMemoryFile afterwards.
    // False when a file is already held.
    bool OpenMemory();
    // Closes the held file when it is open; false when its data could not be written out.
    bool Close();

    util::AbstractFile* GetFile() const { return m_file.get(); }
    // The held file when OpenMemory made it, else null.
    util::MemoryFile* GetMemoryFile() const;
    int32_t GetDepth() const { return m_depth; }

    // Formatted text as it is.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formatted text after the indentation, followed by a line end.
    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // "name =" (only for a name that is not null or empty) and "{", one level deeper.
    void BeginTable(const char* name);
    // One level up (never below 0) and "}," or "}".
    void EndTable(bool comma);

    // name = "escaped value",
    void WriteString(const std::string& name, const std::string& value);
    // Text = "value as UTF-8, escaped",
    void WriteText(const std::u16string& value);
    void WriteInt(const std::string& name, int32_t value);
    void WriteUInt(const std::string& name, uint32_t value);
    // Six decimals, no exponent ("%f").
    void WriteFloat(const std::string& name, float value);
    void WriteVec2(const std::string& name, const math::Vec2& value);
    void WriteVec4(const std::string& name, const math::Vec4& value);

    // The body of a double-quoted Lua string: a double quote gets a backslash, a backslash
    // becomes "/", line feed and carriage return become \n and \r, other control bytes
    // (except tab) \ddd; every other byte is kept.
    static std::string Escape(const std::string& text);
    // A float as "%f"; values that are not finite as Lua expressions that give them back
    // (0/0, 1/0, -1/0), since "%f" would write "nan" or "-inf", which Lua reads as a
    // variable, or as an error that stops the whole file.
    static std::string FormatFloat(float value);

private:
    void Write(const std::string& text);
    std::string Indent() const;

    std::unique_ptr<util::AbstractFile> m_file;
    int32_t m_depth = 0;
};

}  // namespace script
