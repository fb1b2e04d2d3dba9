#pragma once
// The demo's actor data copied into a working folder and loaded, for tests and benchmarks that
// draw the demo's actors on the stand-in level: the figures' sources and pictures (vanim/, packed on
// first load), the shaders, the actors' own pictures (ui_img/actors/) and the rig table. The
// actor records are the caller's: each test gives its actors the scale it draws them at.

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "wvh/data/object_tables.h"

namespace testsupport {

// Copies the pieces from the demo's data folder into the folder; false when one is missing.
inline bool CopyDemoActorData(const std::filesystem::path& demo, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* sub : {"vanim", "shaders", "ui_img/actors", "infos"}) fs::create_directories(folder / sub, error);
    for (const auto& entry : fs::directory_iterator(demo / "vanim", error)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".va1" && extension != ".png") continue;
        fs::copy_file(entry.path(), folder / "vanim" / entry.path().filename(), fs::copy_options::overwrite_existing,
                      error);
        if (error) return false;
    }
    fs::copy(demo / "shaders", folder / "shaders", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error) return false;
    fs::copy(demo / "ui_img/actors", folder / "ui_img/actors",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return false;
    fs::copy_file(demo / "infos/bonerigs.lua", folder / "infos/bonerigs.lua", fs::copy_options::overwrite_existing,
                  error);
    return !error;
}

// In the working folder holding the copy, with the caller's "infos/actors.lua" written: the
// rig and actor tables loaded, the figures packed from their sources and loaded, and the
// actors' own pictures listed; false when the figures did not load.
inline bool LoadDemoActors() {
    wvh::WVHBoneRigData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    bones::VAnimCache::Instance().Clear();
    if (!bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true)) return false;
    ui::SpriteSet::GetInstance().AddSet("ui_img/actors/sprites.lua", false);
    return true;
}

// One file of the demo's data folder copied to the same place under the folder.
inline bool CopyDemoFile(const std::filesystem::path& demo, const std::filesystem::path& folder,
                         const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories((folder / file).parent_path(), error);
    fs::copy_file(demo / file, folder / file, fs::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace testsupport
