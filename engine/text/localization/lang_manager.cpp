/*
 * Builds the list of languages from the string tables on disk and answers questions about their
 * font settings. ListLanguages makes one record per table, fills it from the FONTS entry of the
 * same name, and gathers the records that have none. Once all tables are listed, InheritSettings
 * lets those borrow from a shorter name. The queries at the end read the record of the font
 * language, which has to be set first for them to answer anything but defaults.
 */
#include "engine/text/localization/lang_manager.h"

#include "engine/core/files/file_list.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_cache.h"
#include "engine/core/strings/string_util.h"
#include "engine/text/localization/language_list.h"

namespace lang {

namespace {

// The first LangManager::Instance() reads this for the listing. A later change reaches those who
// call GetFontsFile, but not the settings already listed.
std::string g_fontsFile = "fonts/fonts.lua";

// Character set and line space of the east-asian languages whose entry gives no "CharSet".
// Chinese takes 136 and Taiwanese 134: the data was made for this pairing.
struct EastAsianDefault {
    const char* baseLanguage;
    int32_t charSet;
    int32_t lineSpace;
};
constexpr EastAsianDefault kEastAsianDefaults[] = {
    {"korean", 129, 2},
    {"chinese", 136, 2},
    {"taiwanese", 134, 2},
    {"japanese", 128, 2},
};

// The fonts file's state, shared through the state cache for the whole listing.
class FontsState {
public:
    explicit FontsState(const std::string& file) : m_state(script::StateCache::Instance().Load(file)) {}
    ~FontsState() {
        // The reference points into the Lua state, so it has to be dropped before the state is
        // released.
        m_fonts.Reset();
        if (m_state) script::StateCache::Instance().Release(m_state);
    }
    FontsState(const FontsState&) = delete;
    FontsState& operator=(const FontsState&) = delete;

    // The "FONTS" table, or an empty ref when the file did not run or has none.
    const script::LuaRef& Fonts() {
        // Fetched on first use and then kept. When FONTS is not a table the reference stays empty,
        // and the next call looks again with the same outcome.
        if (m_state && m_fonts.IsEmpty()) {
            m_fonts = script::ScriptHelper::GetGlobalTable(m_state, "FONTS");
            if (!m_fonts.IsTable()) m_fonts.Reset();
        }
        return m_fonts;
    }

private:
    lua_State* m_state;
    script::LuaRef m_fonts;
};

}  // namespace

void SetFontsFile(const std::string& file) { g_fontsFile = file; }

const std::string& GetFontsFile() { return g_fontsFile; }

LangManager& LangManager::Instance() {
    static LangManager& manager = *new LangManager();
    // A second static ties the listing to the first call, so later calls return at once without
    // scanning the disk.
    static const bool listed = [] {
        manager.ListLanguages("localization/*.bin", GetFontsFile());
        return true;
    }();
    (void)listed;
    return manager;
}

void LangManager::ListLanguages(const std::string& pattern, const std::string& fontsFile) {
    util::FileList tables;
    tables.Scan(pattern);
    FontsState state(fontsFile);
    std::vector<LangInfo*> withoutEntry;
    for (int i = 0; i < tables.GetCount(); ++i) {
        if (tables.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        auto info = std::make_unique<LangInfo>();
        info->name = tables.GetBaseName(i);
        info->baseLanguage = info->name;
        info->file = tables.GetFileName(i);
        LangInfo* record = info.get();
        // The set gets a plain pointer and m_list the ownership. The record lives on the heap, so
        // the pointer holds when the vector grows.
        m_languages.Add(record->name, record);  // a name already listed keeps its first record
        m_list.push_back(std::move(info));

        record->name = util::ToLower(record->name);
        record->baseLanguage = record->name;
        const script::LuaRef& fonts = state.Fonts();
        // Without a FONTS table no record is gathered here, so all keep their defaults and nothing
        // is inherited.
        if (fonts.IsTable() && !ReadSettings(*record, fonts)) withoutEntry.push_back(record);
    }
    // Waits for the whole listing, because a partner may be listed after the record that borrows
    // from it.
    InheritSettings(withoutEntry);
}

bool LangManager::ReadSettings(LangInfo& info, const script::LuaRef& fonts) {
    namespace SH = script::ScriptHelper;
    const script::LuaRef entry = SH::GetSubTable(fonts, info.name);
    if (!entry.IsTable()) return false;

    const std::string mapTo = SH::GetTableString(entry, "MapTo", "");
    const std::string baseLanguage = SH::GetTableString(entry, "BaseLanguage", "");
    const int32_t charSet = SH::GetTableInt(entry, "CharSet", -1);
    const int32_t lineSpace = SH::GetTableInt(entry, "LineSpace", 0);
    // MapTo = "EastAsia_Fonts" is lowered to "eastasia_fonts" and so marks the language
    // east-asian. With BaseLanguage = "japanese" and no CharSet, the presets below then give
    // character set 128 and line space 2.
    if (!mapTo.empty()) info.eastAsian = util::ToLower(mapTo).find("eastasia") != std::string::npos;
    if (!baseLanguage.empty()) info.baseLanguage = baseLanguage;

    // -1 stands for a missing CharSet, so an explicit 0 counts as given. An entry with only
    // LineSpace = 4 does not get the 4.
    if (charSet != -1) {
        info.charSet = charSet;
        info.lineSpace = lineSpace;  // only together with a character set of its own
    } else if (info.eastAsian) {
        for (const EastAsianDefault& preset : kEastAsianDefaults) {
            // An exact comparison: a BaseLanguage from the file is taken as written, so "Japanese"
            // would match no preset.
            if (info.baseLanguage == preset.baseLanguage) {
                info.charSet = preset.charSet;
                info.lineSpace = preset.lineSpace;
                break;
            }
        }
    }
    info.heightCalculationMethod = SH::GetTableInt(entry, "HeightCalculationMethod", 0);
    return true;
}

void LangManager::InheritSettings(const std::vector<LangInfo*>& withoutEntry) {
    // Keeps records that have no entry themselves from serving as partners, since they have no
    // settings of their own to lend.
    auto hasNoEntry = [&withoutEntry](const LangInfo* info) {
        for (const LangInfo* other : withoutEntry)
            if (other == info) return true;
        return false;
    };
    for (LangInfo* record : withoutEntry) {
        for (const std::unique_ptr<LangInfo>& partner : m_list) {
            if (partner.get() == record || hasNoEntry(partner.get())) continue;
            // Only a strictly shorter name can lend, which also rules out a second record of the
            // same name.
            if (partner->name.size() >= record->name.size()) continue;
            if (record->name.find(partner->name) == std::string::npos) continue;
            record->baseLanguage = partner->baseLanguage;
            record->charSet = partner->charSet;
            record->lineSpace = partner->lineSpace;
            record->eastAsian = partner->eastAsian;
            // The first fit in listing order wins, not the longest name.
            break;
        }
    }
}

int32_t LangManager::GetLanguageIndex(const std::string& name) { return LanguageIndexOf(name); }

const LangManager::LangInfo* LangManager::Find(const std::string& name) const { return m_languages.Find(name); }

std::string LangManager::GetBaseLanguage(const std::string& name) const {
    const LangInfo* info = Find(name);
    return info ? info->baseLanguage : name;
}

bool LangManager::IsEastAsian(const std::string& name) const {
    const LangInfo* info = Find(name);
    return info && info->eastAsian;
}

int32_t LangManager::GetCharSet() const {
    // Looked up at each call, so a new font language takes effect at once. A base language without
    // a table of its own has no record and gives the fallback.
    const LangInfo* info = Find(m_fontLanguage);
    return info && info->charSet >= 0 ? info->charSet : 1;
}

int32_t LangManager::GetLineSpace() const {
    const LangInfo* info = Find(m_fontLanguage);
    return info ? info->lineSpace : 0;
}

int32_t LangManager::GetHeightCalculationMethod() const {
    const LangInfo* info = Find(m_fontLanguage);
    return info ? info->heightCalculationMethod : 0;
}

}  // namespace lang
