#pragma once
// gameflow::AssetLoader: loads one loading-screen entry by its kind, and reports each unit
// of loading to the loading hook (script::LoadProgress's callback, which the UI manager's
// SetLoadingHook installs).
//
// Threads: kinds that make textures or feed registries the main thread reads every frame
// (sprite sets, skins, the animation packs, binary sprite sets, mask archives) load on the
// main thread only: the GL context lives there and those registries take no lock. The
// others (scripts pre-caching, particles, soft-body caches) may load on the loading worker.
// A unit reported on the worker is not passed to the hook there (the hook draws and pumps
// the window); the worker counts it and the main thread reports it after the join.
//
// The animation packs and the soft-body caches live above the shell: their modules register
// a loader here (SetExternalLoader); without one the entry loads nothing.

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/gameflow/loading/asset_entry.h"

namespace gameflow {

class AssetLoader {
public:
    // Loads what a kind-2 or kind-7 entry names ("" for the packs; a file for a cache).
    using ExternalLoader = void (*)(const std::string& name);

    static constexpr const char* kDefaultSoftbodyFile = "precache/sbd_cache.lua";

    // Loads the entry by its kind, then reports one unit. A null entry logs
    // "--- PROGRAMMER ASSERT!!! ---" (FATAL) and loads nothing. A failure is logged by the
    // loader of the kind; the caller goes on with the next entry.
    static void LoadAsset(const AssetEntry* entry);
    // True for the kinds that must load on the main thread (see above).
    static bool NeedsMainThread(int32_t kind);

    // Pre-caches the Lua files of the folder an entry names ("ui[lua]", "ui/*.lua") through
    // the process's state cache, which stays in caching mode; one unit per file. An entry
    // that names no folder and extension logs "Failed to load spritelist Scripts entry
    // '<entry>' !!" (WARNING) and loads nothing.
    static void PreCacheLua(const std::string& entry);
    // The folder and the extension of a Scripts entry: split at the square brackets, else at
    // "/" (then "\") when that gives exactly two parts. A leading "/" or "\" is dropped from
    // a folder longer than one character, leading "." and "*" from an extension longer than
    // one. False when either part stays empty.
    static bool SplitScriptsEntry(const std::string& entry, std::string& folder, std::string& extension);
    // "_all" (any case): every mask archive; another name: that folder's archive; "": nothing.
    static void LoadMasks(const std::string& name);
    // "_default": kDefaultSoftbodyFile; another name: that file.
    static void LoadSoftbodyCache(const std::string& name);

    static void SetExternalLoader(int32_t kind, ExternalLoader loader);

    // Reports one unit: to the loading hook on the main thread, to the worker's count on a
    // worker thread that set one up (DeferUnitsTo).
    static void CallLoadingHook();
    // The calling thread counts its units into `counter` from now on (null: it reports them
    // again). Set by the worker for itself.
    static void DeferUnitsTo(std::atomic<int32_t>* counter);
};

}  // namespace gameflow
