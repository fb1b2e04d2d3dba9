#pragma once
// wvh::WVHTileLogic: a behaviour a tile kind names (the Tiles key Logic, "name[parameters]"):
// told of every actor that steps onto the tile. Kinds are made by name through
// WVHTileLogicFactory; each receives its tile when it is made, the bracket text in Init and
// the entering actors in OnActorEnter. The framework registers no kind of its own: a game
// adds its kinds in WVHConfig::RegisterTileLogics.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHActor;
class WVHTile;

class WVHTileLogic {
public:
    explicit WVHTileLogic(WVHTile* tile) : m_Tile(tile) {}
    virtual ~WVHTileLogic() = default;
    WVHTileLogic(const WVHTileLogic&) = delete;
    WVHTileLogic& operator=(const WVHTileLogic&) = delete;

    // Makes the kind for the tile, names it and initialises it with the parameter text. None
    // without a tile; none, with an ERROR line, for a kind nobody registered or a logic whose
    // Init refuses the parameters (that logic is deleted).
    static std::unique_ptr<WVHTileLogic> CreateFromName(const std::string& name, WVHTile* tile,
                                                        const std::string& parameter);

    // The bracket text of the kind's Logic key; false refuses it.
    virtual bool Init(const std::string& parameter) { return true; }
    // An actor reached the logic's tile.
    virtual void OnActorEnter(WVHActor* actor) = 0;

    WVHTile* GetTile() const { return m_Tile; }
    // The kind name it was made under and its case-insensitive hash (-1 for an empty name).
    const std::string& GetName() const { return m_Name.name; }
    int32_t GetNameHash() const { return m_Name.hash; }

protected:
    WVHTile* m_Tile;

private:
    names::HashedName m_Name;
};

// The registry from a tile-logic kind name (case ignored) to its creator, which receives the
// tile. Built empty on first use; the game's RegisterTileLogics hook runs once then, and
// registers its kinds with Register(name, creator, true). Since the framework adds nothing,
// ClearEntries puts the registry back as it was built (what tests use to start afresh); the
// hook does not run again.
class WVHTileLogicFactory : public num::MetaFactory1<WVHTileLogic, WVHTile*> {
public:
    static WVHTileLogicFactory& Instance();

private:
    WVHTileLogicFactory() = default;
};

}  // namespace wvh
