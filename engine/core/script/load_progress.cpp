/*
 * Keeps the progress callback, its user value and the two switches as process-wide atomics behind
 * static accessors.
 */
#include "engine/core/script/load_progress.h"

#include <atomic>

namespace script {

namespace {

std::atomic<LoadProgress::Callback> g_callback{nullptr};
std::atomic<void*> g_user{nullptr};
std::atomic<bool> g_loadProgressOn{false};
std::atomic<bool> g_entryProgressOn{false};

}  // namespace

void LoadProgress::SetCallback(Callback callback, void* user) {
    // Stored before the callback: a reader that loads the new callback first and the user value
    // second gets this value or a later one.
    g_user = user;
    g_callback = callback;
}

LoadProgress::Callback LoadProgress::GetCallback() { return g_callback; }
void* LoadProgress::GetUser() { return g_user; }
void LoadProgress::SetLoadProgressOn(bool on) { g_loadProgressOn = on; }
bool LoadProgress::IsLoadProgressOn() { return g_loadProgressOn; }
void LoadProgress::SetEntryProgressOn(bool on) { g_entryProgressOn = on; }
bool LoadProgress::IsEntryProgressOn() { return g_entryProgressOn; }

}  // namespace script
