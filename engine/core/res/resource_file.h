#pragma once
// res::KRLResourceFile: the base of every file-backed resource (textures are the one kind
// in the engine). It keeps the resource's name, path, extension, load state, reference
// count and the raw bytes of its file; a kind turns the bytes into its run-time form in
// InitializeResource and frees that form in Unload.
//
// A load goes Loading -> Cached -> Ready; Unload leaves Unloaded, and Reload (or a kind's
// reload on demand) goes through Loading -> Cached -> Ready again. A file that cannot be
// read, or a run-time form that cannot be built, leaves Failed.

#include <cstdint>
#include <string>

#include "engine/core/vfs/vfs_file.h"

namespace res {

// The base of reloadable objects.
class Tracked {
public:
    virtual ~Tracked() = default;
    // The argument is not used.
    virtual void Reload(uint32_t) {}
};

enum class ResourceState : uint32_t {
    None = 0,      // never loaded
    Loading = 1,
    Cached = 2,    // the file's bytes are held
    Ready = 3,     // the run-time form exists
    Unloaded = 4,
    Failed = 5,
};

enum class ResourceKind : uint32_t {
    Texture = 0,  // counted as texture memory and freed by ResMan::FreeUnused when unused
    Other = 2,    // what every resource is until its kind says otherwise
};

class KRLResourceFile : public Tracked {
public:
    KRLResourceFile() = default;
    ~KRLResourceFile() override = default;
    KRLResourceFile(const KRLResourceFile&) = delete;
    KRLResourceFile& operator=(const KRLResourceFile&) = delete;

    // Unload, then CacheResource.
    void Reload(uint32_t) override;
    // Builds the run-time form from the cached bytes: state Ready, or Failed (false).
    virtual bool InitializeResource() = 0;
    // Frees the run-time form: state Unloaded.
    virtual void Unload() = 0;
    // Reads the file at the path through the virtual file system into the cached bytes
    // and calls InitializeResource; stamps the last-used frame. A missing or empty file
    // logs "Unable to load surface " + name, leaves Failed and answers false.
    virtual bool CacheResource();

    // Texture memory figures of the resource in bytes, in the order the resource manager
    // files them; all 0 for kinds that hold no texture.
    virtual void GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                                uint32_t& palettized) const;
    // The picture size that the memory dump prints; 0 for kinds without a picture.
    virtual uint32_t GetWidth() const { return 0; }
    virtual uint32_t GetHeight() const { return 0; }

    // Names the resource after the given file name and caches it. The name is the given
    // one lower-cased (kept as given when it starts with "/"), the path is the given one,
    // the extension the lower-cased text after the name's last "." (the whole name without
    // a "."). True unless the state ends Failed; an empty name logs "Unable to find
    // resource " and answers false.
    bool Load(const std::string& name);
    // Sets the resource up from bytes in memory instead of a file: name "FROM_MEMORY",
    // path "MEMORY", no extension, hash 0, a copy of the bytes cached, state Cached. The
    // caller then builds the run-time form.
    void CacheFromMemory(const uint8_t* bytes, uint32_t length);

    const std::string& GetName() const { return m_name; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetExtension() const { return m_extension; }
    // The case-insensitive name hash of the name as given to Load.
    uint32_t GetNameHash() const { return m_nameHash; }

    ResourceKind GetKind() const { return m_kind; }
    void SetKind(ResourceKind kind) { m_kind = kind; }
    ResourceState GetState() const { return m_state; }
    void SetState(ResourceState state) { m_state = state; }

    // References held by the image handles that use the resource.
    int32_t GetRefCount() const { return m_refCount; }
    void AddReference() { ++m_refCount; }
    void RemoveReference() { --m_refCount; }

    // The count of finished scenes when the resource was last cached (or used, for kinds
    // that stamp it themselves).
    uint32_t GetLastUsedFrame() const { return m_lastUsedFrame; }
    void StampLastUsed();

    // The cached bytes and the name they were found under; empty once a kind drops them.
    vfs::VFSFile& GetFile() { return m_file; }
    const vfs::VFSFile& GetFile() const { return m_file; }

private:
    std::string m_name;
    std::string m_path;
    std::string m_extension;
    uint32_t m_nameHash = 0;
    ResourceKind m_kind = ResourceKind::Other;
    ResourceState m_state = ResourceState::None;
    int32_t m_refCount = 0;
    uint32_t m_lastUsedFrame = 0;
    vfs::VFSFile m_file;
};

// The text after the last "." of a name, as it is written; the whole name when it has no
// ".". The resource manager picks creators by it (ignoring case).
std::string ResourceExtension(const std::string& name);

}  // namespace res
