#pragma once
// Clips of plain colour made with the clip generator's recipes in the "video" folder of a
// test's working folder, where the clip registry finds them by base name.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/clipgen/clip_recipe.h"

namespace testsupport {

// A clip of one colour (0xRRGGBB), without sound.
inline clipgen::Recipe PlainClip(double seconds, int32_t fps, int32_t width, int32_t height, uint32_t rgb) {
    clipgen::Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.fps = fps;
    recipe.seconds = seconds;
    recipe.colours = {rgb};
    return recipe;
}

// Writes "video/<name>.ogv" below the folder; empty on success, else why not.
inline std::string WriteVideoFolderClip(const TempDir& folder, const std::string& name,
                                        const clipgen::Recipe& recipe) {
    std::filesystem::create_directories(folder.File("video"));
    std::string error;
    if (!clipgen::WriteClip(folder.File("video/" + name + ".ogv"), recipe, error))
        return error.empty() ? "cannot write " + name : error;
    return std::string();
}

}  // namespace testsupport
