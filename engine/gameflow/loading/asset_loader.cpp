/*
 * Turns a loading-screen entry into the call that loads it and reports progress in units.
 * LoadAsset picks the loader by kind and then reports one unit; script pre-caching also hands the
 * report function to the state cache. Two kinds go through a process-wide table of registered
 * function pointers. A thread-local pointer decides where a report goes: to a counter when one is
 * set, else straight to the loading hook.
 */
#include "engine/gameflow/loading/asset_loader.h"

#include <array>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/state_cache.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/ui/skin/ui_skin.h"
#include "engine/ui/sprite/sprite_set.h"

namespace gameflow {

namespace {

// Sizes the loader table, which is indexed by kind, so it must stay above the highest AssetKind
// value, now 7.
constexpr int32_t kKindCount = 8;

std::array<std::atomic<AssetLoader::ExternalLoader>, kKindCount> g_externalLoaders{};

// Null at the start of each thread, so a worker that sets it leaves the main thread's reports
// going to the hook.
thread_local std::atomic<int32_t>* t_deferredUnits = nullptr;

void RunExternalLoader(int32_t kind, const std::string& name) {
    if (AssetLoader::ExternalLoader loader = g_externalLoaders[kind].load()) loader(name);
}

// Splits at the separator; exactly two parts, or nothing.
bool SplitInTwo(const std::string& text, char separator, std::string& first, std::string& second) {
    // On failure the outputs are left untouched; "a/b/lua" fails because of its second separator.
    const size_t at = text.find(separator);
    if (at == std::string::npos || text.find(separator, at + 1) != std::string::npos) return false;
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

}  // namespace

void AssetLoader::LoadAsset(const AssetEntry* entry) {
    if (!entry) {
        LOG_FATAL << "--- PROGRAMMER ASSERT!!! ---";
        return;
    }
    switch (entry->kind) {
        case kAssetSpriteSet: ui::SpriteSet::GetInstance().AddSet(entry->name, true); break;
        case kAssetSkin: ui::UISkin::GetInstance().Load(entry->name); break;
        case kAssetBipeds: RunExternalLoader(kAssetBipeds, entry->name); break;
        case kAssetSpriteBinary: ui::SpriteSet::GetInstance().LoadBinary(entry->name); break;
        case kAssetScripts: PreCacheLua(entry->name); break;
        case kAssetParticles: break;
        case kAssetMasks: LoadMasks(entry->name); break;
        case kAssetSoftbodyCache: LoadSoftbodyCache(entry->name); break;
        default: LOG_WARNING << "Unknown asset kind " << entry->kind << " for " << entry->name; break;
    }
    // Reached for particles and unknown kinds as well, so each non-null entry advances the
    // progress.
    CallLoadingHook();
}

// LoadAsset does not check this itself; the caller must choose the thread.
bool AssetLoader::NeedsMainThread(int32_t kind) {
    return kind == kAssetSpriteSet || kind == kAssetSkin || kind == kAssetBipeds || kind == kAssetSpriteBinary ||
           kind == kAssetMasks;
}

bool AssetLoader::SplitScriptsEntry(const std::string& entry, std::string& folder, std::string& extension) {
    util::SplitEnclosed(entry, folder, extension, '[', ']');
    if (folder.empty() || extension.empty()) {
        // The bracket split may have filled one part. Without clearing, that leftover could
        // survive two failed splits and end up in the result.
        folder.clear();
        extension.clear();
        if (!SplitInTwo(entry, '/', folder, extension)) SplitInTwo(entry, '\\', folder, extension);
    }
    if (folder.size() > 1 && (folder[0] == '/' || folder[0] == '\\')) folder.erase(0, 1);
    if (extension.size() > 1) {
        // "*.lua" becomes "lua". When there are only dots and stars the last character is kept, so
        // "*.*" becomes "*" and the extension is not emptied.
        const size_t kept = extension.find_first_not_of(".*");
        extension.erase(0, kept == std::string::npos ? extension.size() - 1 : kept);
    }
    return !folder.empty() && !extension.empty();
}

void AssetLoader::PreCacheLua(const std::string& entry) {
    std::string folder;
    std::string extension;
    if (!SplitScriptsEntry(entry, folder, extension)) {
        LOG_WARNING << "Failed to load spritelist Scripts entry '" << entry << "' !!";
        return;
    }
    script::StateCache& cache = script::StateCache::Instance();
    cache.SetEnabled(true);
    cache.PreCache(folder, extension, [] { CallLoadingHook(); });
}

void AssetLoader::LoadMasks(const std::string& name) {
    if (name.empty()) return;
    if (util::ToLower(name) == AssetList::kAllMasks)
        graphics::AlphaMaskCache::Instance().LoadAllCaches();
    else
        graphics::AlphaMaskCache::Instance().LoadCache(name, "");
}

void AssetLoader::LoadSoftbodyCache(const std::string& name) {
    RunExternalLoader(kAssetSoftbodyCache, name == AssetList::kDefaultSoftbodyCache ? kDefaultSoftbodyFile : name);
}

void AssetLoader::SetExternalLoader(int32_t kind, ExternalLoader loader) {
    // A later registration replaces the earlier one, and null removes it.
    if (kind >= 0 && kind < kKindCount) g_externalLoaders[kind] = loader;
}

void AssetLoader::CallLoadingHook() {
    if (t_deferredUnits) {
        // Relaxed order is enough for a bare count, since joining the worker makes its additions
        // visible to the main thread.
        t_deferredUnits->fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (script::LoadProgress::Callback hook = script::LoadProgress::GetCallback()) hook(script::LoadProgress::GetUser());
}

// The counter is not owned: it must stay alive until the thread ends or passes null here.
void AssetLoader::DeferUnitsTo(std::atomic<int32_t>* counter) { t_deferredUnits = counter; }

}  // namespace gameflow
