/*
 * Maps file extensions to creation functions and file names to the loaded resources it owns.
 * LoadResource picks a creator by extension, lets the new object load itself, and stores it only
 * on success. Unloading drops a resource's run-time form but leaves the object in the table, so
 * pointers to it stay valid; DeleteAll ends them and raises the generation by which handles can
 * tell. GetTexMemory walks the same table to add up the ready textures.
 */
#include "engine/core/res/res_man.h"

#include <algorithm>
#include <vector>

#include "engine/core/log/logger.h"

namespace res {

namespace {

// Both live outside the object so that handles can read them without creating the manager.
bool g_alive = false;
uint32_t g_generation = 0;

// One texture remembered for the memory dump.
struct DumpEntry {
    // Borrowed from the table; valid just for the dump in progress.
    const KRLResourceFile* resource;
    uint32_t memory;  // bytes
};

// Both arrays are indexed compressed, full colour, palettized, the order GetTexMemory fills them
// in.
void LogDump(const std::vector<DumpEntry>& textures, size_t resourceCount, const uint32_t kilobytes[3],
             const int32_t counted[3]) {
    static const char* const kCategories[3] = {" Compressed textures [", " Uncompressed textures [",
                                               " Pallettized textures ["};
    LOG_WARNING << "==================== TEX MEM DUMP ===================================";
    LOG_WARNING << " Total surfaces " << int32_t(resourceCount);
    LOG_WARNING << " Total memory " << kilobytes[1] << " kb (" << int32_t(kilobytes[1] / 1024) << " MB";
    for (int i = 0; i < 3; ++i)
        LOG_WARNING << kCategories[i] << counted[i] << "]:" << kilobytes[i] << " kb (" << int32_t(kilobytes[i] / 1024)
                    << " MB";
    for (const DumpEntry& entry : textures)
        LOG_WARNING << "IMG " << entry.resource->GetName() << "[" << entry.resource->GetWidth() << "x"
                    << entry.resource->GetHeight() << "], " << entry.memory / 1024 << "kb";
}

}  // namespace

ResMan& ResMan::Instance() {
    // Allocated once and not deleted, so handles destroyed late at exit can still reach it.
    static ResMan& manager = *new ResMan();
    return manager;
}

bool ResMan::IsAlive() { return g_alive; }

uint32_t ResMan::GetGeneration() { return g_generation; }

ResMan::ResMan() { g_alive = true; }

ResMan::~ResMan() {
    g_alive = false;
    DeleteAll();
    m_creators.Clear();
}

void ResMan::AddResourceConstructor(CreateFunction create, const std::string& extension) {
    const std::string ext = ResourceExtension(extension);
    if (ResourceCreator* known = m_creators.Find(ext)) {
        LOG_WARNING << "Double register extension " << ext << " in resource manager";
        // Replaced in place; resources already loaded for the extension are not touched.
        known->create = create;
        return;
    }
    m_creators.Add(ext, new ResourceCreator{create});
    LOG_INIT << "Register extension " << ext << " in resource manager";
}

KRLResourceFile* ResMan::LoadResource(const std::string& name) {
    const ResourceCreator* creator = m_creators.Find(ResourceExtension(name));
    if (!creator || !creator->create) {
        LOG_ERROR << "Unable to find loader function for resource " << name;
        return nullptr;
    }
    std::unique_ptr<KRLResourceFile> resource = creator->create();
    if (!resource) {
        LOG_ERROR << "Unable to find create resource " << name;
        return nullptr;
    }
    // Until the release at the end the unique_ptr owns the object, so a failed load or a duplicate
    // name destroys it on return.
    if (!resource->Load(name)) {
        LOG_ERROR << "Error loading resource " << name;
        return nullptr;
    }
    // A name already in the table keeps its resource: the new one would belong to nobody.
    if (KRLResourceFile* registered = m_resources.Find(name)) return registered;
    // The table takes over ownership here, and release then gives up the local claim; without it
    // the object would be destroyed while still registered.
    m_resources.Add(name, resource.get());
    return resource.release();
}

KRLResourceFile* ResMan::FindResource(const std::string& name) const { return m_resources.Find(name); }

void ResMan::Unload(const std::string& name) {
    if (KRLResourceFile* resource = m_resources.Find(name)) resource->Unload();
}

void ResMan::UnloadAll() {
    for (auto item : m_resources)
        if (item.value) item.value->Unload();
}

// Forcing unloads textures that handles still reference. The state is not checked, so a texture's
// Unload must cope with being called again when already unloaded.
void ResMan::FreeUnused(bool force) {
    for (auto item : m_resources) {
        KRLResourceFile* resource = item.value;
        if (resource && resource->GetKind() == ResourceKind::Texture && (force || resource->GetRefCount() <= 0))
            resource->Unload();
    }
}

void ResMan::DeleteAll() {
    // Raised before the table is cleared, so code run by a resource's destructor already sees the
    // new generation.
    ++g_generation;
    m_resources.Clear();
}

void ResMan::GetTexMemory(uint32_t& count, uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                          uint32_t& palettized, bool dump) const {
    count = total = compressed = fullColour = palettized = 0;
    uint32_t bytes[3] = {0, 0, 0};  // compressed, full colour, palettized
    int32_t counted[3] = {0, 0, 0};
    std::vector<DumpEntry> textures;
    for (auto item : m_resources) {
        const KRLResourceFile* resource = item.value;
        if (!resource || resource->GetKind() != ResourceKind::Texture || resource->GetState() != ResourceState::Ready)
            continue;
        ++count;
        uint32_t figures[4] = {0, 0, 0, 0};
        // Slot 0 is the total; slots 1 to 3 are the categories, hence the i + 1 below. A texture
        // with memory in two categories is counted in both.
        resource->GetMemoryUsage(figures[0], figures[1], figures[2], figures[3]);
        total += figures[0];
        for (int i = 0; i < 3; ++i) {
            bytes[i] += figures[i + 1];
            if (figures[i + 1] != 0) ++counted[i];
        }
        if (dump) textures.push_back({resource, figures[0]});
    }
    // Rounded down once, after summing: three textures of 1,500 bytes give 4,500 >> 10 = 4 kb,
    // where rounding each first would give 3.
    const uint32_t kilobytes[3] = {bytes[0] >> 10, bytes[1] >> 10, bytes[2] >> 10};
    compressed = kilobytes[0];
    fullColour = kilobytes[1];
    palettized = kilobytes[2];
    if (!dump) return;
    std::stable_sort(textures.begin(), textures.end(),
                     [](const DumpEntry& a, const DumpEntry& b) { return a.memory < b.memory; });
    LogDump(textures, m_resources.Count(), kilobytes, counted);
}

}  // namespace res
