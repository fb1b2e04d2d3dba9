#pragma once
// The crash test of a save store: a child process loads the store and saves generation after
// generation until it is killed (SIGKILL) after a random delay; the parent then loads the
// files the child left and must find the profiles of the last save the child finished or of
// the one under way, complete, and never a store started afresh.
//
// The kills are timed from the moment the child has loaded, up to three times the store's
// measured save time, so that they land anywhere in its first saves.

#include <functional>
#include <memory>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_host.h"

namespace savetest {

struct CrashSubject {
    // A store of the kind under test on the host, not loaded yet. `variant` is the run
    // number modulo `variants`, for subjects that alternate between kinds.
    std::function<std::unique_ptr<save::GameRMS>(save::SaveHost& host, int variant)> make;
    int variants = 1;
    // Replaces the store's contents with generation g.
    std::function<void(save::GameRMS& store, int generation)> apply;
    // The generation whose every value the loaded store holds, or -1.
    std::function<int(save::GameRMS& store)> loadedGeneration;
};

// Runs the kills in a fresh folder with fatal test failures on any run that loads something
// else; answers how many runs found the save under way complete.
int RunKilledSaves(const CrashSubject& subject, int runs);

}  // namespace savetest
