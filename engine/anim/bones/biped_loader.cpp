/*
 * Registers a callback under kAssetBipeds that touches both singletons for their construction
 * alone, so their packs load at that step instead of at the first request.
 */
#include "engine/anim/bones/biped_loader.h"

#include <string>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/gameflow/loading/asset_entry.h"
#include "engine/gameflow/loading/asset_loader.h"

namespace bones {

namespace {

void LoadBipeds(const std::string& /*name*/) {
    BipedAnimationSet::Instance();
    VAnimCache::Instance();
}

}  // namespace

void ConnectBipedLoader() { gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, &LoadBipeds); }

}  // namespace bones
