#pragma once
// Shared pieces of the picture generator: writing a picture as PNG and the list of picture
// groups. Each group lives in its own file and writes its pictures under the data folder;
// it answers false when one could not be written.

#include <cstdint>
#include <filesystem>

#include "platform/image/image_codec.h"

namespace artgen {

// Writes the picture as PNG, making the folders; prints the path or the failure.
bool Write(const std::filesystem::path& path, const img::Picture& picture);

// Picture groups (one file each).
bool WriteFrameworkArt(const std::filesystem::path& data);  // error picture, arrow cursor
bool WriteMenuArt(const std::filesystem::path& data);       // main-menu panel
bool WriteBootArt(const std::filesystem::path& data);       // boot pages
bool WriteLoadingArt(const std::filesystem::path& data);    // loading panel
bool WritePopupArt(const std::filesystem::path& data);      // popups, yes/no and prompt boxes
bool WriteListsArt(const std::filesystem::path& data);      // the Lists screen

}  // namespace artgen
