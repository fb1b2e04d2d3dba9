#pragma once
// GameScript: switches the running game to a language. SetupLanguage loads the language's
// string table (falling back to the default language), stores the name in the save store's
// header (which chooses the line-break rule and the language index), tells the UI, the
// sounds and the game flow through the language hooks, and rebuilds every font that the
// language's entry of the font-set file names (ResetFonts).
//
// The font-set file defines the global table "FONTS": per language (or "default") a table
// of language settings (read by lang::LangManager) whose array part lists the fonts:
//
//   FONTS = { english = {
//       { Name = "Default", Face = "dejavu/DejaVuSans", Height = 20, Highlights = {{1, 0, 0, 1}} },
//       { Name = "Title", MapTo = "Default" },          -- an alias
//       { Name = "Score", Bitmap = "fonts/score.lua" },  -- a bitmap font
//   } }
//
// A language entry with "MapTo" uses the font list of that other entry. The application
// calls SetupLanguage at start-up with the saved language and the settings dialog when the
// player picks another. Main thread only.

#include <cstdint>
#include <string>

#include "engine/text/localization/language_hooks.h"

namespace lang {
class LangManager;
class StrMan;
}  // namespace lang

class GameScript {
public:
    static GameScript& Instance();

    // Works on the process-wide string table and language manager; the manager is first
    // used (and so lists the languages) by the first language switch.
    GameScript() = default;
    // Tests use tables and managers of their own.
    GameScript(lang::StrMan& strings, lang::LangManager& languages);
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // The hooks of the layers above; null goes back to the ones that do nothing. The set
    // must outlive its registration.
    void SetHooks(lang::LanguageHooks* hooks);

    // Switches to the language (any letter case); suffix is appended to the language name
    // when the font set is chosen.
    void SetupLanguage(const std::string& language, const std::string& suffix);
    // Builds the fonts of the language's entry of the font-set file; fonts the entry does
    // not name stay as they are.
    void ResetFonts(const std::string& fontsFile, const std::string& language, const std::string& suffix);

    // Loads the language's table: a plain name from "localization/", a name holding "/",
    // "\" or "." as a path, accepted only inside the data. False when it cannot be read.
    bool LoadLanguage(const std::string& name);
    // Loads the default language's table whatever happens; answers its name.
    std::string SetDefaultLanguage();
    // The font language, the UI's language and the localized sounds follow the name.
    void ApplyLanguage(const std::string& name);
    // Configures the font of that name, or makes it, with the font language's character
    // set, line space and baseline rule.
    void SetupFreetypeFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                           int32_t weight, bool hasDropShadow);

private:
    lang::StrMan& Strings();
    lang::LangManager& Languages();
    lang::LanguageHooks& Hooks();
    // The string table changed: the UI and the game flow are told.
    void OnTableLoaded();

    lang::StrMan* m_strings = nullptr;        // null: the process-wide table
    lang::LangManager* m_languages = nullptr;  // null: the process-wide manager
    lang::LanguageHooks* m_hooks = nullptr;    // null: hooks that do nothing
};
