/*
 * Packs the alpha channels of a folder's pictures into a mask archive. AddFolder first chooses one
 * file per title, then reads the chosen files and passes them to AddPicture, which has BuildMask
 * make the bits and adds them to the archive writer. Write comes last and saves what was added.
 * Pictures without alpha leave a note and the run goes on, while failures pass through Fail, which
 * keeps the reason for the caller.
 */
#include "tools/maskpack/mask_packer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/graphics/images/alpha_mask_layout.h"
#include "platform/image/image_codec.h"

namespace maskpack {

namespace fs = std::filesystem;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Expects the extension in lower case with its dot, as AddFolder passes it.
bool IsPictureExtension(const std::string& extension) {
    for (const char* known : {".png", ".jpg", ".tga", ".bmp", ".dds"}) {
        if (extension == known) return true;
    }
    return false;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here, so only bad(), a real read error, counts as
    // failure.
    return !in.bad();
}

}  // namespace

// Sets width, height and bits only when the result is Built; otherwise reason says why there is no
// mask.
MaskResult BuildMask(const std::string& fileBytes, uint32_t& width, uint32_t& height, std::string& bits,
                     std::string& reason) {
    img::DecodedImage decoded;
    const img::Status status =
        img::DecodeImage(reinterpret_cast<const uint8_t*>(fileBytes.data()), fileBytes.size(), decoded);
    if (status != img::Status::Ok) {
        reason = std::string("not a readable picture (") + img::StatusText(status) + ")";
        return MaskResult::Unreadable;
    }
    const img::Format format = decoded.info.format;
    // The test uses the file's own format, not that of the decoded pixels.
    if (format != img::Format::A8R8G8B8 && format != img::Format::DXT5) {
        reason = std::string("no alpha channel (") + img::FormatName(format) + ")";
        return MaskResult::NoAlpha;
    }
    // Compressed files decode to A8R8G8B8; the top level has the file's own size.
    const img::Picture& top = decoded.Surface(0, 0);
    width = top.width;
    height = top.height;
    bits.assign(alphamask::ByteSize(width, height), '\0');
    alphamask::FillFromArgb(top.pixels.data(), top.Pitch(), static_cast<int32_t>(width), static_cast<int32_t>(height),
                            reinterpret_cast<uint8_t*>(bits.data()));
    return MaskResult::Built;
}

// Returns false so that callers can record the reason and leave in one statement.
bool MaskPacker::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

bool MaskPacker::AddPicture(const std::string& title, const std::string& fileBytes) {
    uint32_t width = 0, height = 0;
    std::string bits, reason;
    switch (BuildMask(fileBytes, width, height, bits, reason)) {
        case MaskResult::Built: break;
        // Returning true lets AddFolder carry on with the next picture; an unreadable one stops
        // the run.
        case MaskResult::NoAlpha: m_notes.push_back(title + ": skipped, " + reason); return true;
        case MaskResult::Unreadable: return Fail(title + ": " + reason);
    }
    if (!m_writer.AddFile(title, bits, m_storage)) return Fail(m_writer.GetError());
    return true;
}

bool MaskPacker::AddFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return Fail("cannot read the folder " + folder + ": " + error.message());
    // Pictures by lower-case title; a DDS file takes the place of its twin.
    std::map<std::string, fs::path> pictures;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return Fail("cannot read the folder " + folder + ": " + error.message());
        // Subfolders are passed over, not searched.
        if (!it->is_regular_file(error)) continue;
        const fs::path& path = it->path();
        const std::string extension = Lower(path.extension().string());
        if (!IsPictureExtension(extension)) continue;
        // Titles are lowered before comparing, so "Hero.png" and "hero.dds" count as the same
        // picture.
        const std::string title = Lower(path.stem().string());
        auto known = pictures.find(title);
        if (known == pictures.end()) {
            pictures.emplace(title, path);
            continue;
        }
        const bool knownIsDds = Lower(known->second.extension().string()) == ".dds";
        // A DDS file replaces a known PNG, and a PNG met after the DDS matches neither branch and
        // is ignored, so the DDS wins in both orders. Two files of other types, such as a.png and
        // a.jpg, give no reason to prefer one, so that is an error.
        if (extension == ".dds" && !knownIsDds) {
            known->second = path;
        } else if (extension != ".dds" && !knownIsDds) {
            return Fail("two pictures share the title " + title + ": " + known->second.filename().string() + " and " +
                        path.filename().string());
        }
    }
    // Reading waits until the choice is final, so a replaced twin is never decoded. The map is
    // sorted by title, so the order of adding does not depend on the folder listing.
    for (const auto& [title, path] : pictures) {
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) return Fail("cannot read " + path.string());
        if (!AddPicture(title, bytes)) return false;
    }
    return true;
}

bool MaskPacker::Write(const std::string& path) {
    if (!m_writer.Write(path)) return Fail(m_writer.GetError());
    return true;
}

}  // namespace maskpack
