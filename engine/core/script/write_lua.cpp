/*
 * Builds Lua source text piece by piece and hands it to a file object on disk or in memory. Open
 * or OpenMemory has to come first, since the table and field methods end in Write, which drops
 * text while no file is open. BeginTable and EndTable move the shared depth that Indent turns into
 * tabs, so they must be called in pairs. Close keeps the file object, so GetMemoryFile still
 * reaches it afterwards, but the same writer cannot be opened again.
 */
#include "engine/core/script/write_lua.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/core/files/file_io.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/unicode.h"

namespace script {

namespace {

constexpr int32_t kOpenFlags = util::FILE_WRITE | util::FILE_TEXT;

// The whole formatted text, however long.
std::string FormatLuaArgs(const char* format, va_list args) {
    if (!format) return {};
    va_list measure;
    // vsnprintf uses up the argument list it is given, so the measuring pass runs on a copy and
    // args stays fresh for the pass that writes.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator;
    // without it the last character would be cut off.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace

WriteLua::~WriteLua() { Close(); }

bool WriteLua::Open(const std::string& path) {
    if (m_file) {
        LOG_WARNING << "WriteLua file already open: unable to open at " << path;
        return false;
    }
    m_file = std::make_unique<util::FileIO>();
    if (m_file->Open(path, kOpenFlags)) return true;
    LOG_WARNING << "Unable to open WriteLua file at " << path;
    return false;
}

bool WriteLua::OpenMemory() {
    if (m_file) {
        LOG_WARNING << "WriteLua file already open: unable to open at memory";
        return false;
    }
    m_file = std::make_unique<util::MemoryFile>();
    return m_file->Open("memory", kOpenFlags);
}

bool WriteLua::Close() {
    if (!m_file || !m_file->IsOpen()) return true;
    return m_file->Close();
}

util::MemoryFile* WriteLua::GetMemoryFile() const { return dynamic_cast<util::MemoryFile*>(m_file.get()); }

void WriteLua::Write(const std::string& text) {
    if (!m_file || !m_file->IsOpen()) return;
    m_file->WriteString(text);
}

std::string WriteLua::Indent() const {
    // Only the tabs stop at kMaxIndent; m_depth keeps counting, so at depth 300 a line gets 255
    // tabs and the EndTable calls still match up.
    return std::string(static_cast<size_t>(m_depth < kMaxIndent ? m_depth : kMaxIndent), '\t');
}

void WriteLua::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatLuaArgs(format, args);
    va_end(args);
    Write(text);
}

void WriteLua::WriteLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatLuaArgs(format, args);
    va_end(args);
    Write(Indent() + text + "\n");
}

void WriteLua::BeginTable(const char* name) {
    if (name && *name) Write(Indent() + name + " =\n");
    Write(Indent() + "{\n");
    // Raised after the brace is written, so the brace sits level with the name and the fields one
    // tab further in; EndTable lowers it before writing for the same reason.
    ++m_depth;
}

void WriteLua::EndTable(bool comma) {
    if (m_depth > 0) --m_depth;
    Write(Indent() + (comma ? "},\n" : "}\n"));
}

void WriteLua::WriteString(const std::string& name, const std::string& value) {
    // Only the value is escaped; the name goes out as given and must already be a valid Lua key.
    Write(Indent() + name + " = \"" + Escape(value) + "\",\n");
}

void WriteLua::WriteText(const std::u16string& value) { WriteString("Text", util::WideToUtf8(value)); }

void WriteLua::WriteInt(const std::string& name, int32_t value) {
    Write(Indent() + name + " = " + std::to_string(value) + ",\n");
}

void WriteLua::WriteUInt(const std::string& name, uint32_t value) {
    Write(Indent() + name + " = " + std::to_string(value) + ",\n");
}

void WriteLua::WriteFloat(const std::string& name, float value) {
    Write(Indent() + name + " = " + FormatFloat(value) + ",\n");
}

void WriteLua::WriteVec2(const std::string& name, const math::Vec2& value) {
    Write(Indent() + name + " = { " + FormatFloat(value.x) + ", " + FormatFloat(value.y) + " },\n");
}

void WriteLua::WriteVec4(const std::string& name, const math::Vec4& value) {
    Write(Indent() + name + " = { " + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ", " +
          FormatFloat(value.z) + ", " + FormatFloat(value.w) + " },\n");
}

std::string WriteLua::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control bytes below 0x20; the unsigned copy keeps them out of it.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += '/';
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 && c != '\t') {
            // Always three digits, so a digit that follows cannot join the escape.
            char escape[8];
            // Lua reads the digits as decimal: byte 1 followed by the character 2 becomes \0012,
            // which reads back as those two characters.
            std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string WriteLua::FormatFloat(float value) {
    if (std::isnan(value)) return "0/0";
    if (std::isinf(value)) return value > 0 ? "1/0" : "-1/0";
    // The largest float has 39 digits before the point: 64 bytes always suffice.
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return text;
}

}  // namespace script
