#pragma once
// The demo's actor data copied into a working folder, for tests and benchmarks that draw the
// demo's actors on the stand-in level: the figures' sources and pictures (vanim/, packed on
// first load), the shaders, the actors' own pictures (ui_img/actors/) and the rig table. The
// actor records are the caller's: each test gives its actors the scale it draws them at.

#include <filesystem>
#include <string>
#include <system_error>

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
