/*
 * Decodes each requested vertex animation once and shares it. Instance creates the cache, whose
 * constructor loads the main pack or builds it; a request looks in the decoded set first, then
 * asks the packs and stores what it decodes. Users are counted in the shared entry, and no entry
 * is freed here when its count falls.
 */
#include "engine/anim/bones/vanim_cache.h"

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"

namespace bones {

// The object is never deleted, so its destructor does not run at exit and pointers held by other
// statics stay valid.
VAnimCache& VAnimCache::Instance() {
    static VAnimCache& cache = *new VAnimCache();
    return cache;
}

VAnimCache::VAnimCache() { LoadMegaPak(kMegaPakPath, true); }

bool VAnimCache::LoadMegaPak(const std::string& path, bool allowBuild) {
    // A file that exists but fails to load falls through to the build, which saves to the same
    // path.
    if (vfs::VFS::Instance().FileExists(path)) {
        auto pack = std::make_unique<VAnimFile>();
        if (pack->Load(path)) {
            LOG_INIT << "Loading Vertex Anim MegaPak " << path;
            m_packs.push_back(std::move(pack));
            return true;
        }
    }
    if (!allowBuild) return false;
    std::unique_ptr<VAnimFile> pack = BuildPack(path);
    if (!pack) return false;
    m_packs.push_back(std::move(pack));
    return true;
}

std::unique_ptr<VAnimFile> VAnimCache::BuildPack(const std::string& path) {
    auto pack = std::make_unique<VAnimFile>();
    pack->AddFolder(util::GetDirectoryName(path));
    // The image is kept until the written file has been read back: a data folder that
    // cannot be written must not cost the animations just built.
    std::vector<uint8_t> image;
    pack->BuildImage(image);
    // Counted before Clear, for the warning below.
    const size_t built = pack->GetAwaiting().size();
    const bool saved = pack->Save(path);
    pack->Clear();
    if (saved && pack->Load(path)) {
        LOG_INIT << "Finished building Vertex Anim MegaPak " << path;
        return pack;
    }
    if (!pack->LoadFromMemory(image.data(), image.size(), path)) return nullptr;
    LOG_WARNING << "Vertex Anim MegaPak " << path << " could not be written; keeping its " << built
                << " built animations in memory";
    return pack;
}

VAnimData* VAnimCache::GetAnimation(const std::string& name) {
    if (VAnimData* found = m_animations.Find(name)) {
        ++found->useCount;
        return found;
    }
    // When two packs hold the same name, the one loaded last wins.
    for (auto pack = m_packs.rbegin(); pack != m_packs.rend(); ++pack) {
        std::unique_ptr<VAnimData> data = (*pack)->GetAnimation(name);
        if (!data) continue;
        data->useCount = 1;
        data->Finish();
        VAnimData* stored = data.get();
        // The key is the requested name's hash, which is the stored name's as well.
        if (!m_animations.Add(name, stored)) return nullptr;
        // Ownership passes to the set only after Add succeeds; on failure the unique_ptr still
        // frees the data.
        data.release();
        return stored;
    }
    return nullptr;
}

void VAnimCache::GetAnimationNames(std::vector<std::string>& out) const {
    for (auto pack = m_packs.rbegin(); pack != m_packs.rend(); ++pack) (*pack)->AppendNames(out);
}

void VAnimCache::Clear() {
    m_animations.Clear();
    m_packs.clear();
}

}  // namespace bones
