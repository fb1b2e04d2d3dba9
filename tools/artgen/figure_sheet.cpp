/*
 * Works in two passes over the sources, held in memory as text. WriteFigureSheet first scans them
 * line by line, tracking the object opened last, to sort the pictures into those to pack and those
 * to keep. PackSheet then gives each packed picture a place, ComposeSheet paints the sheet, and
 * the second pass sends the matching frame lines through MoveLine. Both passes must track objects
 * the same way, and picture files are removed last, after the sheet and sources are written.
 */
#include "tools/artgen/figure_sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "tools/artgen/art_common.h"

namespace artgen {

namespace {

constexpr uint32_t kSheetWidth = 512;
constexpr uint32_t kBorder = 2;
constexpr const char* kSheetName = "figures.png";
// The scan is plain text matching, so these keys must match the spacing WriteFigureSource writes.
// The folder is part of the key: a picture outside vanim/ is not seen as a frame picture.
constexpr const char* kTexKey = "Tex = \"vanim/";
constexpr const char* kUVKey = "UV = { ";

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Decodes the first surface and converts it to A8R8G8B8, the sheet's own format. The checks
// short-circuit, so surfaces[0] is reached only after a successful decode that gave at least one
// surface.
bool ReadPicture(const std::filesystem::path& path, img::Picture& out) {
    std::string bytes;
    img::DecodedImage decoded;
    if (!ReadFile(path, bytes) ||
        img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded) != img::Status::Ok ||
        decoded.surfaces.empty() || !img::ConvertFormat(decoded.surfaces[0], img::Format::A8R8G8B8, out)) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The picture a frame line draws ("prop_wood.png"), empty for a line without one.
std::string LinePicture(const std::string& line) {
    const size_t at = line.find(kTexKey);
    if (at == std::string::npos) return {};
    const size_t start = at + std::char_traits<char>::length(kTexKey);
    const size_t end = line.find('"', start);
    return end == std::string::npos ? std::string() : line.substr(start, end - start);
}

// The object a source line opens ("  { Name = \"body\", ... IndexC = 6, ..."), empty for
// other lines.
std::string LineObject(const std::string& line) {
    // IndexC marks the line that opens an object; Name and IndexC must therefore stand on the same
    // line.
    if (line.find("IndexC =") == std::string::npos) return {};
    const size_t at = line.find("Name = \"");
    if (at == std::string::npos) return {};
    const size_t start = at + 8;
    const size_t end = line.find('"', start);
    return end == std::string::npos ? std::string() : line.substr(start, end - start);
}

std::string Number(double value) {
    char text[32];
    // Nine significant digits are enough for a reader to get the same float back.
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

// The frame line drawn from the sheet: its picture replaced, each UV pair moved into the
// picture's place.
std::string MoveLine(const std::string& line, const std::string& picture, const SheetPlace& place,
                     uint32_t sheetHeight) {
    std::string out = line;
    // The picture must be the one LinePicture found in this same line, since the replace relies on
    // the search succeeding.
    const std::string from = kTexKey + picture + "\"";
    out.replace(out.find(from), from.size(), std::string(kTexKey) + kSheetName + "\"");
    size_t at = 0;
    while ((at = out.find(kUVKey, at)) != std::string::npos) {
        const size_t start = at + std::char_traits<char>::length(kUVKey);
        const size_t end = out.find(" }", start);
        double u = 0.0, v = 0.0;
        if (end == std::string::npos || std::sscanf(out.c_str() + start, "%lf, %lf", &u, &v) != 2) break;
        // Scales by the picture's size, shifts to its place, then divides by the sheet's size.
        // With x = 2 and width = 32, u = 0 gives 2 / 512 = 0.00390625 and u = 1 gives 34 / 512 =
        // 0.06640625. The border stays outside the range.
        const double su = (place.x + u * place.width) / kSheetWidth;
        const double sv = (place.y + v * place.height) / sheetHeight;
        const std::string pair = Number(su) + ", " + Number(sv);
        out.replace(start, end - start, pair);
        // Continue behind the new numbers, whose length may differ from the old ones, so that no
        // pair is moved twice.
        at = start + pair.size();
    }
    return out;
}

// The sheet: each picture at its place, its edge pixels repeated over its border.
img::Picture ComposeSheet(const std::vector<SheetPlace>& places, const std::map<std::string, img::Picture>& pictures,
                          uint32_t height) {
    img::Picture sheet(kSheetWidth, height, img::Format::A8R8G8B8);
    for (const SheetPlace& place : places) {
        const img::Picture& picture = pictures.at(place.picture);
        const int32_t b = static_cast<int32_t>(kBorder);
        for (int32_t y = -b; y < static_cast<int32_t>(place.height) + b; ++y) {
            for (int32_t x = -b; x < static_cast<int32_t>(place.width) + b; ++x) {
                // Clamping makes the border: for a picture 16 wide x runs from -2 to 17, where -2
                // and -1 read column 0, and 16 and 17 read column 15. The corners repeat the
                // corner pixel.
                const uint32_t sx = static_cast<uint32_t>(std::clamp(x, 0, static_cast<int32_t>(place.width) - 1));
                const uint32_t sy = static_cast<uint32_t>(std::clamp(y, 0, static_cast<int32_t>(place.height) - 1));
                sheet.SetArgb(static_cast<uint32_t>(static_cast<int32_t>(place.x) + x),
                              static_cast<uint32_t>(static_cast<int32_t>(place.y) + y), picture.GetArgb(sx, sy));
            }
        }
    }
    return sheet;
}

}  // namespace

// Fills a shelf from left to right and opens the next one below when a cell, border included, no
// longer fits. With width 512 and border 2, eight pictures of 64 x 128 take cells of 68 x 132:
// seven fill 476 pixels, the eighth starts a shelf at 132, and the used height of 264 becomes 512.
// An empty input gives an empty result with the smallest height.
std::vector<SheetPlace> PackSheet(std::vector<SheetPlace> pictures, uint32_t width, uint32_t border,
                                  uint32_t& height) {
    std::sort(pictures.begin(), pictures.end(), [](const SheetPlace& a, const SheetPlace& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.picture < b.picture;
    });
    uint32_t x = 0, shelfTop = 0, shelfHeight = 0;
    for (SheetPlace& place : pictures) {
        const uint32_t cellWidth = place.width + 2 * border;
        // Checked before placing, so a cell moved to a fresh shelf is sure to fit there.
        if (cellWidth > width) {
            height = 0;
            return {};
        }
        if (x + cellWidth > width) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        place.x = x + border;
        place.y = shelfTop + border;
        x += cellWidth;
        shelfHeight = std::max(shelfHeight, place.height + 2 * border);
    }
    height = img::RoundUpToPowerOfTwo(std::max(1u, shelfTop + shelfHeight));
    return pictures;
}

bool IsDressedObject(const std::string& name) {
    static const char* const kDressed[] = {"ITEM", "item", "bubble_emote", "mergeitem", "itemplacement"};
    // Matches at position 0 only and minds case: "item3" is dressed, "myitem" is not. An empty
    // name matches nothing, so a picture met before any object counts as packed.
    return std::any_of(std::begin(kDressed), std::end(kDressed),
                       [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}

bool WriteFigureSheet(const std::filesystem::path& data) {
    const std::filesystem::path vanim = data / "vanim";
    std::vector<std::filesystem::path> sources;
    std::error_code error;
    // If the folder cannot be opened, the loop runs no rounds and the error is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(vanim, error)) {
        if (entry.path().extension() == ".va1") sources.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "cannot list %s\n", vanim.string().c_str());
        return false;
    }
    // Directory order is unspecified; sorting fixes the order of reading and which unreadable
    // source is reported first.
    std::sort(sources.begin(), sources.end());

    // The pictures drawn by objects the game never dresses, and those it does.
    std::map<std::string, std::string> texts;
    std::set<std::string> packed, kept;
    for (const std::filesystem::path& source : sources) {
        // The whole text is kept for the second pass, which rewrites it and compares against it.
        std::string& text = texts[source.string()];
        if (!ReadFile(source, text)) {
            std::fprintf(stderr, "cannot read %s\n", source.string().c_str());
            return false;
        }
        std::istringstream lines(text);
        std::string line, object;
        while (std::getline(lines, line)) {
            // An object stays current until the next one opens, because its frames follow on later
            // lines.
            if (const std::string opened = LineObject(line); !opened.empty()) object = opened;
            const std::string picture = LinePicture(line);
            if (picture.empty() || picture == kSheetName) continue;
            (IsDressedObject(object) ? kept : packed).insert(picture);
        }
    }

    if (packed.empty()) return true;  // the sources draw from the sheet already

    std::map<std::string, img::Picture> pictures;
    std::vector<SheetPlace> wanted;
    for (const std::string& name : packed) {
        img::Picture& picture = pictures[name];
        // A failure up to here leaves the folder untouched, as nothing has been written yet.
        if (!ReadPicture(vanim / name, picture)) return false;
        wanted.push_back({name, 0, 0, picture.width, picture.height});
    }
    uint32_t height = 0;
    const std::vector<SheetPlace> places = PackSheet(wanted, kSheetWidth, kBorder, height);
    // PackSheet places all the pictures or none, so a differing count means one was too wide.
    if (places.size() != wanted.size()) {
        std::fprintf(stderr, "the figures' pictures do not fit a sheet %u wide\n", kSheetWidth);
        return false;
    }
    std::map<std::string, const SheetPlace*> placeOf;
    // The pointers stay valid because places is not changed after this.
    for (const SheetPlace& place : places) placeOf[place.picture] = &place;
    // The sheet goes first, so that no source is made to name a sheet that failed to be written.
    if (!Write(vanim / kSheetName, ComposeSheet(places, pictures, height))) return false;

    bool written = true;
    for (const auto& [path, text] : texts) {
        std::istringstream lines(text);
        std::string line, object, moved;
        while (std::getline(lines, line)) {
            if (const std::string opened = LineObject(line); !opened.empty()) object = opened;
            const std::string picture = LinePicture(line);
            const auto place = placeOf.find(picture);
            // A line without a picture gives an empty name, which has no place, and passes through
            // unchanged. A dressed object keeps its own picture even if the sheet holds a copy.
            if (place != placeOf.end() && !IsDressedObject(object)) {
                line = MoveLine(line, picture, *place->second, height);
            }
            moved += line + "\n";
        }
        // WriteText stands before the && so that one failed source does not stop the others from
        // being written.
        if (moved != text) written = WriteText(path, moved) && written;
    }
    // A picture also drawn by a dressed object is in both sets, and its file must remain.
    for (const std::string& name : packed) {
        if (kept.count(name) == 0) std::filesystem::remove(vanim / name, error);
    }
    return written;
}

}  // namespace artgen
