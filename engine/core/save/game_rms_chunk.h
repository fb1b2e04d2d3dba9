#pragma once
// GameRMSChunk: the producer of one typed chunk inside the save's chunk blocks, one block
// per profile and one global block. Objects are made by chunk id through
// GameRMSChunkFactory; a layer that keeps its own data in the save registers its kind
// there. Load operations read, and save operations write, the payload after the chunk's
// id and version.

#include <cstdint>
#include <memory>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/files/abstract_file.h"
#include "engine/core/vfs/vfs_file.h"

namespace save {

class GameRMSChunk {
public:
    virtual ~GameRMSChunk() = default;

    // Called once after the factory made the object.
    virtual void OnCreated() {}
    // Called before the store lets go of the object.
    virtual void Release() {}

    virtual bool HasProfileData() const { return false; }
    virtual bool LoadProfile(vfs::VFSFile& file, int32_t profile, uint32_t storedVersion) { return true; }
    virtual bool SaveProfile(util::AbstractFile& file, int32_t profile) { return true; }
    virtual bool HasGlobalData() const { return false; }
    virtual bool LoadGlobal(vfs::VFSFile& file, uint32_t storedVersion) { return true; }
    virtual bool SaveGlobal(util::AbstractFile& file) { return true; }

    virtual uint32_t GetID() const = 0;
    virtual uint32_t GetVersion() const = 0;
    // True when the store must not destroy the object when it clears its chunk list.
    virtual bool KeepOnClear() const { return false; }

    virtual void Reset() {}
    virtual void OnProfileAdded(int32_t profile) {}
    virtual void OnProfileDeleted(int32_t profile) {}
    virtual void OnProfileSelected(int32_t profile) {}
};

// The registry of chunk kinds by chunk id (kept as the id's decimal text).
class GameRMSChunkFactory : public num::MetaFactory0<GameRMSChunk> {
public:
    static GameRMSChunkFactory& Instance();

    void Register(uint32_t id, Creator creator, bool replace = false);
    bool IsRegistered(uint32_t id) const;
    // Null for an id no kind is registered for.
    std::unique_ptr<GameRMSChunk> Create(uint32_t id) const;

private:
    GameRMSChunkFactory() = default;
};

}  // namespace save
