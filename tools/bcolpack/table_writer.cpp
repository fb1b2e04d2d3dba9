/*
 * Builds the table in memory and puts it on disk in one step. The constructor starts the bytes
 * with the magic, AddRecord appends key and text through AddLength and AddUnits, and Write saves
 * what has gathered without changing it.
 */
#include "tools/bcolpack/table_writer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/text/localization/bcol_format.h"

namespace bcolpack {

TableWriter::TableWriter() : m_bytes(lang::kBcolMagic, lang::kBcolMagicSize) {}

// Lengths count UTF-16 units, not bytes, and no terminator follows: "AB" becomes 02 00 00 00 41 00
// 42 00.
void TableWriter::AddRecord(const std::u16string& key, const std::u16string& text) {
    AddLength(static_cast<uint32_t>(key.size()));
    AddUnits(key);
    AddLength(static_cast<uint32_t>(text.size()));
    AddUnits(text);
}

// Shifting makes the order low byte first on any host: 4095 (0x0FFF) is stored as FF 0F 00 00.
void TableWriter::AddLength(uint32_t length) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
}

void TableWriter::AddUnits(const std::u16string& units) {
    for (char16_t unit : units) {
        m_bytes.push_back(static_cast<char>(unit & 0xFF));
        m_bytes.push_back(static_cast<char>(unit >> 8));
    }
}

bool TableWriter::Write(const std::string& path, std::string& error) const {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + temporary;
            return false;
        }
        out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
        // Closing flushes the stream's buffer, so a full disk may show only now; the test must
        // come after it.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::remove(temporary.c_str());
        error = "cannot replace " + path + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace bcolpack
