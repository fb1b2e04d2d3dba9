#pragma once
// Builds alpha-mask archives ("precache/mask_<folder id>.bin"): one "CRAS" archive per
// picture folder, one entry per picture, named by the picture's file title (its name
// without folder and extension) and holding its 1-bit mask at the picture's own size in
// the engine's layout (engine/graphics/images/alpha_mask_layout.h). The game reads them
// through AlphaMaskCache instead of reading the pictures' pixels.
//
// Only pictures the game builds masks for are packed: those with an alpha channel
// (A8R8G8B8 files and DXT5 DDS files). As in the game, a DDS file is preferred to another
// picture of the same title.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/arcpack/archive_writer.h"

namespace maskpack {

enum class MaskResult { Built, NoAlpha, Unreadable };

// The mask bytes of an image file at its own size; otherwise why not, in `reason`.
MaskResult BuildMask(const std::string& fileBytes, uint32_t& width, uint32_t& height, std::string& bits,
                     std::string& reason);

class MaskPacker {
public:
    explicit MaskPacker(arcpack::Storage storage = arcpack::Storage::Smaller) : m_storage(storage) {}

    // Adds one picture's mask under the title. A picture without alpha is skipped with a
    // note (true); an unreadable one, or a title already added (ignoring case), fails.
    bool AddPicture(const std::string& title, const std::string& fileBytes);
    // Adds the pictures (png, jpg, tga, bmp, dds in any case) directly inside the folder,
    // in name order. False, with the reason in GetError, when the folder cannot be read,
    // two pictures other than a DDS twin share a title, or a picture cannot be read.
    bool AddFolder(const std::string& folder);
    // Writes the archive.
    bool Write(const std::string& path);

    size_t GetMaskCount() const { return m_writer.GetEntries().size(); }
    // What was skipped and why, one line each.
    const std::vector<std::string>& GetNotes() const { return m_notes; }
    const std::string& GetError() const { return m_error; }

private:
    bool Fail(const std::string& reason);

    arcpack::Storage m_storage;
    arcpack::ArchiveWriter m_writer;
    std::vector<std::string> m_notes;
    std::string m_error;
};

}  // namespace maskpack
