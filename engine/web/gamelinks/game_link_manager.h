#pragma once
// gameflow::GameLinkManager: the start-up of the more-games pack. The pack is the optional
// archive "moregames.arc" with its own data files ("moregames_distro/"), string table
// ("moregames_loc/"), sprites ("moregames/sprites.lua") and fonts
// ("moregames_fonts/moregames_fonts.lua"):
//
//   Fonts = { default = { { Name = "moregamesfont", Face = "Arial", Width = 16, Height = 16 } } }
//
// Without the pack the base data of "distro/" is used alone; that is no error. The manager
// also keeps what the address look-up of the link table needs: the platform's address key,
// the version tag and the language of "config.ini" ("auto", in any case, is "english").
// One process-wide object; main thread only.

#include <string>

namespace gameflow {

class GameLinkManager {
public:
    static constexpr const char* kPackArchive = "moregames.arc";
    static constexpr const char* kPackStrings = "moregames_loc/";
    static constexpr const char* kPackSprites = "moregames/sprites.lua";
    static constexpr const char* kPackFonts = "moregames_fonts/moregames_fonts.lua";
    static constexpr const char* kUrlKey = "Win32Url";
    // This game ships in one version.
    static constexpr const char* kVersionTag = "full";

    static GameLinkManager& Instance();

    // Once, from the application's start-up: sets the pack up when `force` is true or the
    // file system finds the archive. Before the application exists it only logs an error.
    void Init(bool force);
    // The part of Init after the application's checks: with the pack, mounts it (at the end
    // of the search list, unless mounted already), adds its string table, sprites and fonts
    // and sets the tables' pack folder; then takes the language.
    void Setup(bool withPack, const std::string& configLanguage);
    // The pack's fonts, bold, in the font manager.
    void LoadFonts();

    const std::string& GetUrlKey() const { return m_urlKey; }
    const std::string& GetVersionTag() const { return m_versionTag; }
    const std::string& GetLanguage() const { return m_language; }
    bool IsInitialised() const { return m_initialised; }
    // Forgets the set-up (tests).
    void Reset();

private:
    std::string m_urlKey = kUrlKey;
    std::string m_versionTag = kVersionTag;
    std::string m_language = "english";
    bool m_initialised = false;
};

}  // namespace gameflow
