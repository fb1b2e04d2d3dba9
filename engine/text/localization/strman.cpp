/*
 * Loads binary string tables into one set of entries and answers key lookups from it. SetLanguage
 * clears the set, reads the main table through AddLangBin and then the extra table, whose path is
 * derived from the main one. AddLangBin checks the magic and walks the records with TableBytes,
 * testing the bytes left before each read. Lookups copy the text out, so a result stays valid
 * after the set is cleared or reloaded.
 */
#include "engine/text/localization/strman.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/core/vfs/vfs.h"
#include "engine/core/vfs/vfs_file.h"
#include "engine/text/localization/bcol_format.h"

namespace lang {

namespace {

// Little-endian reads over a whole table in memory, from just past the magic. The caller
// checks what remains before every read.
class TableBytes {
public:
    TableBytes(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    // Unsigned, so it holds only while the position never passes the size; a read without a prior
    // check would make it wrap to a huge value.
    uint32_t Remaining() const { return m_size - m_position; }
    bool AtEnd() const { return m_position >= m_size; }

    uint32_t ReadU32() {
        const uint8_t* p = m_data + m_position;
        m_position += 4;
        // The top byte is widened to unsigned first, because shifting a value of 0x80 or more by
        // 24 would overflow a signed int. The bytes 05 01 00 00 give 5 + 256 = 261.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }

    // count UTF-16LE units, cut at the first zero unit.
    std::u16string ReadUnits(uint32_t count) {
        std::u16string units(count, u'\0');
        const uint8_t* p = m_data + m_position;
        for (uint32_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        m_position += 2 * count;
        const size_t zero = units.find(u'\0');
        // The position has already moved by the full count, so cutting the string here does not
        // disturb where the next field starts.
        if (zero != std::u16string::npos) units.resize(zero);
        return units;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position = kBcolMagicSize;
};

}  // namespace

StrMan& StrMan::Instance() {
    // Allocated once and never deleted, so texts can still be looked up while other static objects
    // are destroyed at exit.
    static StrMan& instance = *new StrMan();
    return instance;
}

bool StrMan::SetLanguage(const std::string& file, bool force) {
    if (!force && util::ToLower(file) == util::ToLower(m_languageFile)) return true;
    const std::string path = file;  // may be m_languageFile itself (Reload), which Clear empties
    Clear();
    if (!AddLangBin(path)) return false;
    m_languageFile = path;
    // Read after the main table so that the main table's texts win for shared keys. Its result is
    // ignored: a missing extra table is logged, but the language still counts as loaded.
    if (!m_extraTable.empty()) AddLangBin(ExtraTablePath(path));
    return true;
}

void StrMan::Reload() {
    if (m_languageFile.empty()) return;
    SetLanguage(m_languageFile, true);
}

void StrMan::SetExtraTable(const std::string& name) {
    if (!m_extraTable.empty() && util::ToLower(m_extraTable) == util::ToLower(name)) return;
    m_extraTable = name;
    // Nothing is cleared here, so texts from an earlier extra table stay, and win over the new
    // ones, until the next full load.
    if (!m_languageFile.empty() && !name.empty()) AddLangBin(ExtraTablePath(m_languageFile));
}

std::string StrMan::ExtraTablePath(const std::string& file) const {
    const size_t slash = file.find_last_of("/\\");
    // The prefix is joined as it stands and must bring its own slash: "moregames_loc/" with
    // "localization/french.bin" gives "moregames_loc/french.bin".
    return m_extraTable + (slash == std::string::npos ? file : file.substr(slash + 1));
}

bool StrMan::AddLangBin(const std::string& file) {
    vfs::VFSFile bytes;
    if (!vfs::VFS::Instance().GetFile(file, bytes)) {
        LOG_ERROR << "Unable to load Language file " << file << "!";
        return false;
    }
    // The size test comes first so that memcmp never reads past a short file, and so that
    // TableBytes can start behind the magic. A file holding just the magic is a valid, empty
    // table.
    if (bytes.GetSize() < kBcolMagicSize || std::memcmp(bytes.GetData(), kBcolMagic, kBcolMagicSize) != 0) {
        LOG_ERROR << "Unable to load Language file " << file << "!";
        return false;
    }

    // Each check logs from its own line, so the log tells which field was damaged.
    TableBytes table(bytes.GetData(), bytes.GetSize());
    uint32_t longest = 0;
    while (!table.AtEnd()) {
        if (table.Remaining() < 4) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        const uint32_t keyLength = table.ReadU32();
        if (table.AtEnd()) break;  // a length with nothing after it ends the table quietly
        if (keyLength > kBcolMaxLength) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        // Halving what remains, instead of doubling the length, cannot overflow. With 7 bytes
        // left, at most 3 units fit.
        if (table.Remaining() / 2 < keyLength) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        const std::u16string key = table.ReadUnits(keyLength);
        if (table.Remaining() < 4) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        const uint32_t textLength = table.ReadU32();
        if (textLength > kBcolMaxLength) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        // This is the stored length, taken before any cut at a zero unit, so it can be larger than
        // the text that is kept.
        longest = std::max(longest, textLength);
        if (table.Remaining() / 2 < textLength) {
            LOG_ERROR << "Error in reading Loc file! " << file;
            break;
        }
        std::u16string text = table.ReadUnits(textLength);
        // Skipped only after both strings are read, so the position already stands at the next
        // record.
        if (keyLength == 0 || textLength == 0) continue;

        auto entry = std::make_unique<StrEntry>(StrEntry{std::move(text), util::WideToUtf8(key)});
        // The set takes ownership only when it accepts the entry; a refused duplicate is still
        // held by the unique_ptr and is deleted at the end of the pass.
        if (m_entries.Add(entry->key, entry.get())) entry.release();  // else the first one stays
    }

    if (m_longestTextCallback && longest != 0) m_longestTextCallback(longest);
    return true;
}

void StrMan::Clear() {
    m_entries.Clear();
    // No language is loaded any more: asking for the same one again reads its table.
    m_languageFile.clear();
}

std::u16string StrMan::Get(const std::string& key, const std::u16string& defaultText) const {
    if (key.empty()) return defaultText;
    const StrEntry* entry = m_entries.Find(key);
    return entry ? entry->text : defaultText;
}

std::u16string StrMan::GetW(const std::u16string& key, const std::u16string& defaultText) const {
    if (key.empty()) return defaultText;
    return Get(util::WideToUtf8(key), defaultText);
}

std::u16string StrMan::GetWithFallback(const std::string& key, const std::string& alternate) const {
    std::u16string result;
    if (!key.empty()) result = Get(key, std::u16string());
    if (!result.empty()) return result;
    if (!alternate.empty()) {
        result = Get(alternate, std::u16string());
        if (result.empty()) result = util::Utf8ToWide(alternate);
    } else if (!key.empty()) {
        result = util::Utf8ToWide(key);
    }
    return result;
}

}  // namespace lang
