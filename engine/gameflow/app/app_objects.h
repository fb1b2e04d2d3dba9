#pragma once
// The objects the application makes and owns besides the save store.
//
// AppDialog and StartupMarker are complete here. Achievements and GameSettings are the
// least of the achievements and settings subsystems: the application makes, keeps and
// deletes them at the right moments, and the operations it calls do nothing until those
// subsystems replace these classes with their own.

#include <cstdint>

// A dialog of the application (none in this game): started when made, it may finish at
// once; closing ends it.
class AppDialog {
public:
    virtual ~AppDialog() = default;
    virtual void Start(int32_t arg) {}
    virtual bool IsFinished() const { return true; }
    virtual void Close(int32_t arg) {}
};

// Exists from the start of ReloadGame until the game is unloaded or shut down: code that
// runs during that time can tell a start-up from a later frame.
class StartupMarker {};

// Keywords, counters and awards per profile (still to come).
class Achievements {
public:
    virtual ~Achievements() = default;
};

// The settings object and its dialogs (still to come).
class GameSettings {
public:
    virtual ~GameSettings() = default;
    // Makes the settings, profile and language dialogs.
    virtual void LoadDialogs() {}
    // Alt+Enter may switch the display now.
    virtual bool IsFullScreenKeyAllowed() const { return false; }
    virtual void ToggleFullScreen() {}
    // Fills the open "Settings" popup.
    virtual void SetupPanel() {}
};
