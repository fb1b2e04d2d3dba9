#pragma once
// What the save store asks of the application above it: where the save lives, the texts
// and the message box that tell the player about a damaged save, the cheat keyword of
// profile names, who follows a language change, and who hears of a save that could not be
// written. The application's window layer implements SaveHost; DefaultSaveHost answers
// from plain settings and never blocks.

#include <cstdint>
#include <string>
#include <utility>

namespace save {

class SaveHost {
public:
    virtual ~SaveHost() = default;

    // The per-user save folder, ending with "/"; empty when it cannot be made.
    virtual std::string GetSaveFolder() = 0;
    // The save file's name inside that folder ("<game>.rms").
    virtual std::string GetSaveFileName() = 0;
    // A profile whose name begins with it (ignoring case) is made a cheat profile; empty
    // turns that off.
    virtual std::string GetCheatKeyword() = 0;
    // The display text of a string-table key; empty when there is none.
    virtual std::u16string GetText(const std::string& key) = 0;
    // A box with an OK button.
    virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text) = 0;
    // The header's language changed: line breaking follows it.
    virtual void OnLanguageSet(const std::string& name) {}
    // A save was not written: GameRMS::kErrorCannotOpen or kErrorCannotWrite. The files on
    // disk keep the previous save and the store keeps the progress in memory. Called from
    // inside GameRMS::Save; the store opens no dialog itself: telling the player is the
    // application's choice.
    virtual void OnSaveFailed(int32_t code) {}
};

struct SaveSettings {
    std::string company = "velmora";
    std::string product;          // the game's folder inside the company folder
    std::string saveFileName;     // "<game>.rms"
    std::string cheatKeyword = "we_love_tulips";
};

// Answers from SaveSettings: the folder from util::GetSaveFolder, no string table, and
// message boxes written to the log instead of shown.
class DefaultSaveHost : public SaveHost {
public:
    explicit DefaultSaveHost(SaveSettings settings) : m_settings(std::move(settings)) {}

    // On failure also shows (logs) the "Savegame Error" box.
    std::string GetSaveFolder() override;
    std::string GetSaveFileName() override { return m_settings.saveFileName; }
    std::string GetCheatKeyword() override { return m_settings.cheatKeyword; }
    std::u16string GetText(const std::string& key) override { return std::u16string(); }
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;

    SaveSettings& Settings() { return m_settings; }

private:
    SaveSettings m_settings;
};

}  // namespace save
