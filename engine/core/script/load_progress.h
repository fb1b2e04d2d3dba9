#pragma once
// The loading screen's progress hook as the data tables see it: a callback with one
// pointer-sized user value, and two switches. The loading screen installs its own function
// with itself as the user value and turns the switches on while it loads; the data tables
// report through script::StateHolder::TickLoadingProgress. Everything is null or off at
// start. Loads may run on the loading worker while the main thread flips the switches, so
// each field is atomic on its own.

namespace script {

class LoadProgress {
public:
    using Callback = void (*)(void* user);

    static void SetCallback(Callback callback, void* user);
    static Callback GetCallback();
    static void* GetUser();

    // Reports are made at all.
    static void SetLoadProgressOn(bool on);
    static bool IsLoadProgressOn();
    // A report after each entry of a table as well as one per table.
    static void SetEntryProgressOn(bool on);
    static bool IsEntryProgressOn();
};

}  // namespace script
