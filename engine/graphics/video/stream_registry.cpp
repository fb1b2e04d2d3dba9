// The clip registry: every clip file of the clip folders on disk under its base name, filled
// on first use. Files inside archives are not found.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/files/file_list.h"
#include "engine/core/files/file_system.h"
#include "engine/core/names/name_hash.h"
#include "engine/graphics/video/theora_stream.h"

namespace graphics {

namespace {

// Scanned in this order; a later folder or extension replaces the path of an earlier one.
constexpr const char* kFolders[] = {"video", "ce_video", "distro"};
constexpr const char* kExtensions[] = {"ogv", "oga"};

struct Registry {
    bool scanned = false;
    // Keyed by the case-insensitive name hash, as every name look-up of the engine.
    std::map<uint32_t, std::unique_ptr<StreamInfo>> records;
};

Registry& TheRegistry() {
    static Registry& registry = *new Registry();
    return registry;
}

uint32_t KeyOf(const std::string& name) { return names::NameHash(name, true); }

void Scan(Registry& registry) {
    registry.scanned = true;
    for (const char* folder : kFolders) {
        for (const char* extension : kExtensions) {
            util::FileList list;
            list.Scan(std::string(folder) + "/*." + extension);
            for (int i = 0; i < list.GetCount(); ++i) {
                if (list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
                const std::string key = list.GetBaseName(i);
                const std::string path = list.GetEntry(i)->path;
                std::unique_ptr<StreamInfo>& record = registry.records[KeyOf(key)];
                if (record) {
                    record->path = path;
                } else {
                    record = std::make_unique<StreamInfo>(StreamInfo{key, path, true});
                }
            }
        }
    }
}

}  // namespace

// A name is a registry key ("intro") or a path ("video/intro.ogv"). A path not met before is
// remembered with whether it exists, so a missing file is looked for on disk only once.
const StreamInfo* TheoraStream::FindStream(const std::string& name) {
    if (name.empty()) return nullptr;
    Registry& registry = TheRegistry();
    if (!registry.scanned) Scan(registry);
    auto found = registry.records.find(KeyOf(name));
    if (found != registry.records.end()) return found->second->exists ? found->second.get() : nullptr;
    if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) return nullptr;

    const std::string key = util::GetFileBaseName(name);
    found = registry.records.find(KeyOf(key));
    if (found != registry.records.end()) return found->second->exists ? found->second.get() : nullptr;
    std::unique_ptr<StreamInfo>& record = registry.records[KeyOf(key)];
    record = std::make_unique<StreamInfo>(StreamInfo{key, name, util::FileExists(name)});
    return record->exists ? record.get() : nullptr;
}

void TheoraStream::ResetRegistry() {
    Registry& registry = TheRegistry();
    registry.records.clear();
    registry.scanned = false;
}

}  // namespace graphics
