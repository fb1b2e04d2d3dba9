/*
 * Carries out a language switch in a fixed order: string table, save store and line-break rule,
 * font language, fonts. SetupLanguage settles on one lower-case name, the requested one or the
 * default, and every later step works with it. ResetFonts runs the font-set file in a Lua state of
 * its own, picks one table of FONTS and hands its elements to FontEntryBuilder, which calls back
 * into SetupFreetypeFont for FreeType fonts. Character set, line space and baseline come from the
 * manager's font language, so ApplyLanguage has to run before fonts are built.
 */
#include "engine/text/localization/game_script.h"

#include <lua.hpp>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/language_list.h"
#include "engine/text/localization/strman.h"

namespace lang {

namespace SH = script::ScriptHelper;

namespace {

const math::Vec4 kDefaultHighlight(1.0f, 1.0f, 0.0f, 1.0f);
const math::Vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Hinting values the FreeType fonts know; anything above falls back to 0.
constexpr int32_t kMaxHinting = 3;

uint32_t PackColour(const math::Vec4& colour) { return ColorFromFloats(colour.x, colour.y, colour.z, colour.w); }

bool HasField(const script::LuaRef& table, const char* key) { return !SH::GetSubTable(table, key).IsNil(); }

// The length operator's answer for a table; 0 for anything else.
int32_t LengthOf(const script::LuaRef& table) {
    if (!table.IsTable()) return 0;
    lua_State* state = table.GetState();
    script::LuaStackGuard guard(state);
    table.Push();
    // lua_objlen measures without metamethods, and a list with nil holes may be cut at a hole: {a,
    // nil, c} can answer 1 or 3.
    return static_cast<int32_t>(lua_objlen(state, -1));
}

// Allocated once and never deleted, so Hooks() can hand out a reference at any time, even while
// other static objects are destroyed at exit.
lang::LanguageHooks& QuietHooks() {
    static lang::LanguageHooks& hooks = *new lang::LanguageHooks();
    return hooks;
}

}  // namespace

GameScript& GameScript::Instance() {
    static GameScript& script = *new GameScript();
    return script;
}

// Both objects are only pointed to, not owned, so they must outlive this GameScript.
GameScript::GameScript(lang::StrMan& strings, lang::LangManager& languages)
    : m_strings(&strings), m_languages(&languages) {}

void GameScript::SetHooks(lang::LanguageHooks* hooks) { m_hooks = hooks; }

lang::StrMan& GameScript::Strings() { return m_strings ? *m_strings : lang::StrMan::Instance(); }

// Resolved at each call and not stored, because the first LangManager::Instance() scans the disk
// and should wait until a switch needs it.
lang::LangManager& GameScript::Languages() { return m_languages ? *m_languages : lang::LangManager::Instance(); }

lang::LanguageHooks& GameScript::Hooks() { return m_hooks ? *m_hooks : QuietHooks(); }

// ---- Switching ----------------------------------------------------------------------------

void GameScript::SetupLanguage(const std::string& language, const std::string& suffix) {
    // FONTS keys are matched exactly, so "English" has to become "english" before ResetFonts looks
    // for its entry.
    std::string name = util::ToLower(language);
    if (!LoadLanguage(name)) {
        LOG_WARNING << "Could not load language " << name << " !!! File corrupt?";
        // The name is replaced as well as the table; otherwise the save store, the line breaks and
        // the fonts would follow a language whose texts are not loaded.
        name = SetDefaultLanguage();
        LOG_COMMENT << "Defaulting to default language " << name;
    }

    // The store's host makes line breaking follow; without a store (or a host that does
    // not) the rule is chosen here so that texts and breaks never disagree.
    if (save::GameRMS* store = save::GameRMS::Instance()) store->SetLanguage(name);
    if (lang::Rules::Instance().GetLanguage() != name) lang::Rules::Instance().SetLanguage(name);

    // ResetFonts applies the language again, but returns early when the font file or its entry is
    // missing. This call makes the UI and the sounds follow in that case too.
    ApplyLanguage(name);
    Hooks().SetEastAsian(Languages().IsEastAsian(name));
    ResetFonts(lang::GetFontsFile(), name, suffix);
}

bool GameScript::LoadLanguage(const std::string& name) {
    // The name may come from the save file: only tables inside the data are read.
    std::string path;
    if (!lang::GetLanguageTablePath(name, path)) return false;
    if (!Strings().SetLanguage(path, false)) return false;
    // Reached only after a successful load. After a failure SetupLanguage goes on to
    // SetDefaultLanguage, which does its own notifying.
    OnTableLoaded();
    return true;
}

std::string GameScript::SetDefaultLanguage() {
    const std::string name = Hooks().GetDefaultLanguage();
    std::string path;
    if (lang::GetLanguageTablePath(name, path)) Strings().SetLanguage(path, false);
    // The hooks are told and the name is returned even when the path is refused or the table does
    // not load, so SetupLanguage can carry on with whatever name the hooks gave.
    OnTableLoaded();
    return name;
}

void GameScript::OnTableLoaded() {
    Hooks().RefreshText();
    Hooks().OnLanguageChanged();
}

void GameScript::ApplyLanguage(const std::string& name) {
    // The font language is the base name while the hooks below get the full one: for "english_uk"
    // based on "english", the character set is that of "english" but the UI is told "english_uk".
    Languages().SetFontLanguage(Languages().GetBaseLanguage(name));
    Hooks().ApplyLanguage(name);
    Hooks().ReloadLocalizedSamples();
}

// ---- Font sets ----------------------------------------------------------------------------

namespace {

// One element of a language's font list.
class FontEntryBuilder {
public:
    FontEntryBuilder(const script::LuaRef& entry, lang::LanguageHooks& hooks, lang::LangManager& languages,
                     GameScript& script)
        : m_entry(entry), m_hooks(hooks), m_languages(languages), m_script(script) {}

    void Build() {
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        const std::string name = SH::GetTableString(m_entry, "Name", "");
        // Removal comes before the IsLocFont check, so an entry that is skipped there leaves no
        // font of the previous set behind under its name.
        fonts.RemoveFont(name);
        // Fonts only a translated game needs are left out while there is one language.
        if (SH::GetTableBool(m_entry, "IsLocFont", false) && m_languages.GetCount() < 2) return;

        const uint32_t highlight = PackColour(SH::GetTableVec4(m_entry, "Highlight", kDefaultHighlight));
        const std::string bitmap = SH::GetTableString(m_entry, "Bitmap", "");
        const std::string mapTo = SH::GetTableString(m_entry, "MapTo", "");
        // MapTo wins over Bitmap, and Bitmap over Face. An entry with MapTo = "Default" and Height
        // = 30 becomes a plain alias and its height is never read.
        if (!mapTo.empty()) {
            fonts.AddFontAlias(name, mapTo);
        } else if (!bitmap.empty()) {
            BuildBitmap(name, bitmap);
        } else {
            BuildFreetype(name);
        }
        // Looked up by name again because the three branches do not hand back what they made. An
        // entry without Highlight still sets the default yellow.
        ApplyHighlights(fonts.GetFont(name), highlight);
    }

private:
    void BuildBitmap(const std::string& name, std::string file) {
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        // The path is a by-value copy because the hook may rewrite it in place.
        m_hooks.FindVariantFile(file);
        const int32_t preOffset = SH::GetTableInt(m_entry, "LinePreOffset", 0);
        fonts::Font* font = fonts.AddBitmapFont(name, file);
        if (!font) return;  // no bitmap fonts in this build
        // Set only when the entry names it, since the fallback 0 of GetTableInt would otherwise
        // replace the font's own line space.
        if (HasField(m_entry, "LineSpace")) font->SetLineSpace(SH::GetTableInt(m_entry, "LineSpace", 0));
        font->SetLinePreOffset(preOffset);
    }

    void BuildFreetype(const std::string& name) {
        const std::string face = SH::GetTableString(m_entry, "Face", "");
        // File may be left out; the path then starts from the face name.
        std::string file = SH::GetTableString(m_entry, "File", face);
        m_hooks.FindVariantFile(file);
        const bool border = SH::GetTableBool(m_entry, "Border", false);
        const bool dropShadow = SH::GetTableBool(m_entry, "HasDropShadow", false);
        const int32_t width = SH::GetTableInt(m_entry, "Width", 0);
        const int32_t height = SH::GetTableInt(m_entry, "Height", 20);
        const int32_t weight = SH::GetTableInt(m_entry, "Weight", 500);
        const math::Vec4 colour = SH::GetTableVec4(m_entry, "Color", kWhite);
        const int32_t preOffset = SH::GetTableInt(m_entry, "LinePreOffset", 0);
        int32_t hinting = SH::GetTableInt(m_entry, "Hinting", 0);
        const int32_t baseLine = SH::GetTableInt(m_entry, "BaseLineYType", m_languages.GetHeightCalculationMethod());
        const math::Vec4 borderColour = SH::GetTableVec4(m_entry, "BorderColor", math::Vec4());
        const float borderThickness = SH::GetTableFloat(m_entry, "BorderThickness", 1.0f);

        // Makes the font with the language's baseline rule and line space; the setters below then
        // lay the entry's own values over them, so this call has to come first.
        m_script.SetupFreetypeFont(name, util::ToLower(file), width, height, weight, dropShadow);
        if (hinting > kMaxHinting) hinting = 0;
        fonts::Font* font = fonts::FontManager::Instance().GetFont(name);
        if (!font) return;
        font->SetBaseLineYType(baseLine);
        font->SetHinting(hinting);
        fonts::Font::SetupFontShaders(name, SH::GetSubTable(m_entry, "FillShader"), true);
        fonts::Font::SetupFontShaders(name, SH::GetSubTable(m_entry, "OutlineShader"), false);
        font->SetBorderThickness(borderThickness);
        font->SetBorder(border);
        font->SetBorderColor(PackColour(borderColour));
        font->SetColor(colour);
        // Without this field the language's line space from SetupFreetypeFont stays.
        if (HasField(m_entry, "LineSpace")) font->SetLineSpace(SH::GetTableInt(m_entry, "LineSpace", 0));
        if (preOffset != 0) font->SetLinePreOffset(preOffset);
        font->Configure(face, width, height, weight, m_languages.GetCharSet(), dropShadow);
    }

    // For an alias, the colours go to the font it stands for.
    void ApplyHighlights(fonts::Font* font, uint32_t highlight) {
        // Null when the build made no font, for example where AddBitmapFont returned none.
        if (!font) return;
        font->SetHighlight(highlight);
        const script::LuaRef list = SH::GetSubTable(m_entry, "Highlights");
        const int32_t count = LengthOf(list);
        // Lua lists count from 1. A missing Highlights table has length 0, so the loop does not
        // run.
        for (int32_t i = 1; i <= count; ++i)
            font->AddHighlight(PackColour(SH::ToVec4(SH::GetTableElement(list, i), kWhite)));
    }

    // References only: the builder is a temporary inside the loop of ResetFonts and must not
    // outlive the entry it was given.
    const script::LuaRef& m_entry;
    lang::LanguageHooks& m_hooks;
    lang::LangManager& m_languages;
    GameScript& m_script;
};

}  // namespace

void GameScript::ResetFonts(const std::string& fontsFile, const std::string& language, const std::string& suffix) {
    script::StatePtr state(SH::CreateState(false));
    std::string file = fontsFile;
    Hooks().FindVariantFile(file);
    if (!state || !SH::DoFile(state.get(), file)) {
        LOG_ERROR << "Unable to load font data " << fontsFile << "!";
        return;
    }
    // An empty name selects the "default" entry, while the language parameter itself stays empty
    // for ApplyLanguage below.
    std::string setName = language.empty() ? "default" : language;
    const script::LuaRef fonts = SH::GetGlobalTable(state.get(), "FONTS");
    if (!fonts.IsTable()) {
        LOG_ERROR << "Unable to load font data " << fontsFile << ". No active FONTS object!";
        return;
    }

    // From the most specific key to the least: "english_uk" with suffix "_big" tries
    // "english_uk_big", then "english_uk", then its base language "english". The base language of
    // a name without a record is the name itself, so the last step then just repeats the second.
    script::LuaRef set = SH::GetSubTable(fonts, setName + suffix);
    if (!set.IsTable()) set = SH::GetSubTable(fonts, setName);
    if (!set.IsTable()) set = SH::GetSubTable(fonts, Languages().GetBaseLanguage(setName));
    const std::string mapTo = SH::GetTableString(set, "MapTo", "");
    if (!mapTo.empty()) {  // one level only
        setName = mapTo;
        set = SH::GetSubTable(fonts, mapTo);
    }
    if (!set.IsTable()) {
        LOG_ERROR << "Unable to load font data " << fontsFile << ". No active language " << setName << "!";
        return;
    }

    // Each failure above returns before this point, so the existing fonts are untouched by a bad
    // file. The font language must be set now, because the builders read character set, line space
    // and baseline from it.
    ApplyLanguage(language);
    fonts::FontManager& fontManager = fonts::FontManager::Instance();
    // The builders remove and remake fonts, so the manager must not keep pointing at one that goes
    // away. The default is looked up again by name after the loop.
    fontManager.SetDefaultFont(nullptr);
    const int32_t count = LengthOf(set);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef entry = SH::GetTableElement(set, i);
        // Strings or numbers in the list are passed over. Named settings such as CharSet are not
        // in the array part and never get here.
        if (!entry.IsTable()) continue;
        FontEntryBuilder(entry, Hooks(), Languages(), *this).Build();
    }
    fontManager.SetDefaultFont(fontManager.GetFont("Default"));
    Hooks().RefreshFonts();
    Hooks().ClearTexts();
}

void GameScript::SetupFreetypeFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                                   int32_t weight, bool hasDropShadow) {
    lang::LangManager& languages = Languages();
    const int32_t lineSpace = languages.GetLineSpace();
    const int32_t charSet = languages.GetCharSet();
    const int32_t heightMethod = languages.GetHeightCalculationMethod();
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    // A font that already exists is reconfigured in place, so it stays the same object for whoever
    // points to it. Both paths end by setting the language's line space.
    if (fonts::Font* font = fonts.GetFont(name)) {
        font->SetBaseLineYType(heightMethod);
        font->Configure(file, width, height, weight, charSet, hasDropShadow);
        font->SetLineSpace(lineSpace);
        return;
    }
    fonts::Font* font = fonts.AddFont(name, file, width, height, hasDropShadow, weight, charSet, heightMethod);
    if (font) font->SetLineSpace(lineSpace);
}

}  // namespace lang
