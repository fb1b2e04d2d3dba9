#pragma once
// The loading list's soft-body cache entries: connecting them makes each entry read its
// cache file into vfx::SFXSoftbodyCache during the loading screen ("_default" stands for
// "precache/sbd_cache.lua").

namespace vfx {

// Installs the loader for the soft-body cache entry kind. Safe to call more than once.
void ConnectSoftbodyCacheLoader();

}  // namespace vfx
