#pragma once
// lang::LanguageHooks: what a language switch asks of the layers above the text layer: the
// application (its default language), the game flow, the UI manager, the audio device and
// the effect system. The application derives from it and registers its set with
// GameScript::SetHooks; until then every operation does nothing and the default language
// is "english".

#include <string>

namespace lang {

class LanguageHooks {
public:
    virtual ~LanguageHooks() = default;

    // ---- Application and game flow ------------------------------------------------------
    // The language used when the chosen one cannot be loaded.
    virtual std::string GetDefaultLanguage() { return "english"; }
    // The string table changed: the game states and the localized sounds follow.
    virtual void OnLanguageChanged() {}

    // ---- UI manager -------------------------------------------------------------------------
    // Panels re-resolve their localized texts (after the string table changed).
    virtual void RefreshText() {}
    // The UI's language name becomes the name; localized fonts, images and sprites follow.
    virtual void ApplyLanguage(const std::string& name) {}
    // Multi-line text lays out as an east-asian language while this is on.
    virtual void SetEastAsian(bool on) {}
    // Panels and text blocks look their fonts up again (after the fonts were rebuilt).
    virtual void RefreshFonts() {}
    // Replaces the path by its edition variant when one exists; false when it stays.
    virtual bool FindVariantFile(std::string& path) { return false; }

    // ---- Audio and effects ------------------------------------------------------------------
    // Localized samples are dropped so that the next play loads the new language's file.
    virtual void ReloadLocalizedSamples() {}
    // Floating texts hold font pointers: cleared after the fonts were rebuilt.
    virtual void ClearTexts() {}
};

}  // namespace lang
