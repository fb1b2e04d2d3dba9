#pragma once
// lang::LangManager: the languages the game can switch to, one per string table found as
// "localization/*.bin" on disk, each with the settings its fonts need, read from the
// language's entry of the font-set file's "FONTS" table:
//
//   FONTS = { english = { CharSet = 0, LineSpace = 0, HeightCalculationMethod = 0, ... },
//             japanese = { MapTo = "EastAsia_Fonts", BaseLanguage = "japanese" }, ... }
//
// A table without an entry of its own borrows the settings of a listed language whose name
// it contains ("english_uk" takes those of "english"). The manager also keeps the font
// language: the base language of the language last applied, whose settings the character
// set, line space and baseline queries answer.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"

namespace script {
class LuaRef;
}

namespace lang {

// The font-set file the languages' settings come from; "fonts/fonts.lua" unless the
// application sets another before the manager is first used.
void SetFontsFile(const std::string& file);
const std::string& GetFontsFile();

class LangManager {
public:
    struct LangInfo {
        std::string name;          // the table's file name without folder and extension, lower case
        std::string baseLanguage;  // whose settings and fonts this language uses
        std::string file;          // the table's path
        int32_t charSet = 1;       // Win32 character-set number
        int32_t lineSpace = 0;     // pixels added between lines of the language's FreeType fonts
        bool eastAsian = false;
        int32_t heightCalculationMethod = 0;  // the default BaseLineYType of its FreeType fonts
    };

    // The process-wide manager; the first call lists the languages with the fonts file.
    static LangManager& Instance();

    // The process uses Instance(); tests may build managers of their own and list them.
    LangManager() = default;
    LangManager(const LangManager&) = delete;
    LangManager& operator=(const LangManager&) = delete;

    // Adds a record for every table matching the pattern, in listing order, with its
    // settings from the fonts file, then lets the records without an entry inherit.
    void ListLanguages(const std::string& pattern, const std::string& fontsFile);

    // The position in the fixed language list of the first name the language begins with,
    // ignoring case; 0 when none.
    static int32_t GetLanguageIndex(const std::string& name);

    // The record's base language, or the name itself without a record.
    std::string GetBaseLanguage(const std::string& name) const;
    // False without a record.
    bool IsEastAsian(const std::string& name) const;
    // The record of the name (ignoring case), or null.
    const LangInfo* Find(const std::string& name) const;

    void SetFontLanguage(const std::string& name) { m_fontLanguage = name; }
    const std::string& GetFontLanguage() const { return m_fontLanguage; }
    // Of the font language's record: the character set (1 without a record or when it is
    // negative), the line space and the baseline rule (0 without a record).
    int32_t GetCharSet() const;
    int32_t GetLineSpace() const;
    int32_t GetHeightCalculationMethod() const;

    // Every record in listing order, also those whose name was already taken; the settings
    // dialog shows this list.
    const std::vector<std::unique_ptr<LangInfo>>& GetLanguages() const { return m_list; }
    // The number of distinct languages.
    size_t GetCount() const { return m_languages.Count(); }

private:
    // Reads the record's entry of the "FONTS" table; false when it has none.
    static bool ReadSettings(LangInfo& info, const script::LuaRef& fonts);
    void InheritSettings(const std::vector<LangInfo*>& withoutEntry);

    num::NamedSet<LangInfo> m_languages{false, true, false};  // views of m_list
    std::vector<std::unique_ptr<LangInfo>> m_list;
    std::string m_fontLanguage;
};

}  // namespace lang
