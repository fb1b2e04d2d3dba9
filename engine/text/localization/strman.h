#pragma once
// lang::StrMan: the display texts of the current language, looked up by key.
//
// A language is one "bcol" string table (layout in bcol_format.h), optionally joined by an
// extra table of the same language that lives in another folder (the more-games panel keeps
// its texts in "moregames_loc/"). Keys are case-insensitive through the name hash; the first
// definition of a key wins, also across the main and the extra table. Texts are UTF-16.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/containers/named_set.h"

namespace lang {

struct StrEntry {
    std::u16string text;
    std::string key;  // UTF-8
};

class StrMan {
public:
    // Told the length, in UTF-16 units, of the longest text of a table just read.
    using LongestTextCallback = std::function<void(uint32_t length)>;

    // The process-wide manager, created empty on first use.
    static StrMan& Instance();

    // The process uses Instance(); tests may build managers of their own.
    StrMan() = default;
    StrMan(const StrMan&) = delete;
    StrMan& operator=(const StrMan&) = delete;

    // Replaces the loaded texts with the table at the path (and the extra table of the same
    // file name, when one is set). Without force, a path equal to the current one ignoring
    // case changes nothing and answers true. False when the main table cannot be read; the
    // texts are then empty and no language counts as loaded, so asking for the same file
    // again reads it again (an earlier failure is not answered as a success).
    bool SetLanguage(const std::string& file, bool force);
    // Reads the current tables again (after archives were mounted); nothing when no
    // language is loaded.
    void Reload();
    // The folder prefix of the extra table, such as "moregames_loc/". Setting a new one
    // while a language is loaded adds its table at once; an empty name adds nothing and
    // clears the prefix for later loads.
    void SetExtraTable(const std::string& name);
    // Reads one table and adds the keys not yet known. False (logged) when the file cannot
    // be read or is not a "bcol" table. A damaged record ends the reading with a log line;
    // what was read before it stays and the answer is still true.
    bool AddLangBin(const std::string& file);
    // Deletes every text and forgets the language file, so that the next SetLanguage reads
    // its table even when it names the same file.
    void Clear();

    // The key's text, or the default when the key is empty or unknown.
    std::u16string Get(const std::string& key, const std::u16string& defaultText) const;
    // The same for a UTF-16 key.
    std::u16string GetW(const std::u16string& key, const std::u16string& defaultText) const;
    // The key's text, else the alternate key's text, else the alternate key itself, or the
    // key itself when there is no alternate key. Empty only when both keys are empty.
    std::u16string GetWithFallback(const std::string& key, const std::string& alternate) const;

    // The text layout grows its buffers through this; none at first.
    void SetLongestTextCallback(LongestTextCallback callback) { m_longestTextCallback = std::move(callback); }

    const std::string& GetLanguageFile() const { return m_languageFile; }
    const std::string& GetExtraTable() const { return m_extraTable; }
    size_t GetCount() const { return m_entries.Count(); }

private:
    // The extra table's path for a table file: the prefix and the file's name part.
    std::string ExtraTablePath(const std::string& file) const;

    num::NamedSet<StrEntry> m_entries;  // owning, ignoring case, refusals not logged
    std::string m_extraTable;
    std::string m_languageFile;
    LongestTextCallback m_longestTextCallback;
};

}  // namespace lang
