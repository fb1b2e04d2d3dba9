#include "engine/anim/vfx/softbody/sfx_softbody_loader.h"

#include <string>

#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/gameflow/loading/asset_entry.h"
#include "engine/gameflow/loading/asset_loader.h"

namespace vfx {

namespace {

// The asset loader has already turned "_default" into the default file's name.
void LoadSoftbodyCache(const std::string& file) { SFXSoftbodyCache::Instance().Load(file); }

}  // namespace

void ConnectSoftbodyCacheLoader() {
    gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetSoftbodyCache, &LoadSoftbodyCache);
}

}  // namespace vfx
