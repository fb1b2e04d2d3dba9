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
// player picks another.
//
// The in-game editors ask for the name of a level file through SaveLevelDialog and
// LoadLevelDialog (game_script_dialogs.cpp): blocking system dialogs, which cannot be shown
// over a fullscreen window, so a fullscreen game leaves fullscreen around them. Main thread
// only.

#include <cstdint>
#include <string>

#include "engine/text/localization/language_hooks.h"
#include "engine/text/localization/level_dialog_hooks.h"

namespace lang {

class LangManager;
class StrMan;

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
    // The application's hooks of the level file dialogs; null: no application.
    void SetLevelDialogHooks(lang::LevelDialogHooks* hooks);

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

    // ---- Level file dialogs ------------------------------------------------------------
    // Each argument is used when not empty; otherwise the default extension is "Title", the
    // title "Save Level" or "Load Level" and the folder "." (the working folder). The answer
    // is the chosen path, or the empty text when the player cancels or there is no dialog.
    // A fullscreen game is switched to a window for the dialog and back after it; on a
    // desktop too small for the window it stays fullscreen (the prompt tells why).
    std::string SaveLevelDialog(const std::string& defaultExtension, const std::string& title,
                                const std::string& folder);
    std::string LoadLevelDialog(const std::string& defaultExtension, const std::string& title,
                                const std::string& folder);
    // The window handler's fullscreen flag; false without an application or handler.
    bool IsFullscreen();
    // Switches to a window of the handler's base size when the desktop holds it with its
    // frame, and tells the save store; otherwise the prompt "RESOLUTION_TOO_SMALL" opens
    // and the game stays fullscreen. True when the switch took place.
    bool LeaveFullscreen();
    // Back to fullscreen, also in the save store; false without an application or handler.
    bool RestoreFullscreen();

private:
    std::string RunLevelDialog(lang::LevelFileDialog dialog, const std::string& defaultExtension,
                               const std::string& title, const std::string& folder);
    lang::LevelDialogHooks& DialogHooks();
    lang::StrMan& Strings();
    lang::LangManager& Languages();
    lang::LanguageHooks& Hooks();
    // The string table changed: the UI and the game flow are told.
    void OnTableLoaded();

    lang::StrMan* m_strings = nullptr;                // null: the process-wide table
    lang::LangManager* m_languages = nullptr;         // null: the process-wide manager
    lang::LanguageHooks* m_hooks = nullptr;           // null: hooks that do nothing
    lang::LevelDialogHooks* m_dialogHooks = nullptr;  // null: no application
};

}  // namespace lang
