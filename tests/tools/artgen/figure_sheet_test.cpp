// The figures' sheet: the part pictures of the animation sources packed into one picture, the
// sources drawing from it at the right places, and the objects the game dresses left alone.

#include "tools/artgen/figure_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/support/temp_dir.h"

namespace {

using artgen::SheetPlace;

// Two places are clear of each other when some axis leaves a gap of at least twice the border,
// because each picture carries its own ring and the rings may touch but not share texels. With
// border 2, a picture at x 2 and 16 wide pushes a neighbour in the same rows to x 22 or beyond: 2
// + 16 + 4. The test is symmetric, so the order of the arguments does not matter.
bool Overlap(const SheetPlace& a, const SheetPlace& b, uint32_t border) {
    return a.x < b.x + b.width + 2 * border && b.x < a.x + a.width + 2 * border && a.y < b.y + b.height + 2 * border &&
           b.y < a.y + a.height + 2 * border;
}

TEST(FigureSheetPack, PlacesEveryPictureApartInsideAPowerOfTwoSheet) {
    struct Case {
        const char* name;
        std::vector<SheetPlace> pictures;
        uint32_t width, border, height;  // height 0: does not fit
    };
    // The heights follow from the pictures with their borders, rounded up to a power of two. A 64
    // tall picture needs 68 rows with border 2, which gives 128 in "one" and also rules out 64 in
    // "mixed". Three pictures 60 wide fill 64 columns each and stack to 3 * 12 = 36 rows, hence
    // 64. In "too wide" the second picture needs 62 + 4 = 66 columns and can never fit in 64.
    const std::vector<Case> cases = {
        {"one", {{"a", 0, 0, 16, 64}}, 64, 2, 128},
        {"a shelf each", {{"a", 0, 0, 60, 8}, {"b", 0, 0, 60, 8}, {"c", 0, 0, 60, 8}}, 64, 2, 64},
        {"mixed",
         {{"a", 0, 0, 16, 64}, {"b", 0, 0, 64, 32}, {"c", 0, 0, 8, 8}, {"d", 0, 0, 32, 16}, {"e", 0, 0, 16, 16},
          {"f", 0, 0, 64, 8}, {"g", 0, 0, 32, 32}},
         128, 2, 128},
        {"no border", {{"a", 0, 0, 32, 32}, {"b", 0, 0, 32, 32}, {"c", 0, 0, 32, 32}}, 64, 0, 64},
        {"too wide", {{"a", 0, 0, 16, 16}, {"b", 0, 0, 62, 8}}, 64, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so PackSheet has to write the height itself,
        // including the 0 that reports a failure.
        uint32_t height = 99;
        const std::vector<SheetPlace> places = artgen::PackSheet(c.pictures, c.width, c.border, height);
        EXPECT_EQ(height, c.height);
        if (c.height == 0) {
            EXPECT_TRUE(places.empty());
            continue;
        }
        ASSERT_EQ(places.size(), c.pictures.size());
        // Only bounds and distances are tested, so the packer is free to return the places in
        // another order than the pictures came in.
        for (size_t i = 0; i < places.size(); ++i) {
            const SheetPlace& p = places[i];
            EXPECT_GE(p.x, c.border) << p.picture;
            EXPECT_GE(p.y, c.border) << p.picture;
            // The border has to fit on the far side too. A picture 60 wide at x 2 ends at 62, and
            // its border then reaches exactly 64.
            EXPECT_LE(p.x + p.width + c.border, c.width) << p.picture;
            EXPECT_LE(p.y + p.height + c.border, height) << p.picture;
            for (size_t j = i + 1; j < places.size(); ++j) {
                EXPECT_FALSE(Overlap(p, places[j], c.border)) << p.picture << " and " << places[j].picture;
            }
        }
    }
}

img::Picture Solid(uint32_t width, uint32_t height, uint32_t argb) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, y, argb);
    return picture;
}

// A frame line of a one-quad object, as the generator writes it.
std::string Object(const std::string& name, const std::string& picture) {
    // The four corners run clockwise from the top left and span the whole picture, and the indices
    // count vertices from 1. The frame must stay on a single line, because UVsOf stops reading at
    // the next line break.
    return "  { Name = \"" + name + "\", IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 1, 3, 4 },\n    Frames = {\n" +
           "      { Tex = \"vanim/" + picture +
           "\", Sort = 0, Vertices = { { Pos = { 0.00, 0.00 }, UV = { 0, 0 } }, { Pos = { 8.00, 0.00 }, UV = { 1, 0 } }, "
           "{ Pos = { 8.00, 8.00 }, UV = { 1, 1 } }, { Pos = { 0.00, 8.00 }, UV = { 0, 1 } }, } },\n    } },\n";
}

// The UV pairs of the frame line after `name`'s heading.
std::vector<std::pair<double, double>> UVsOf(const std::string& text, const std::string& name, std::string& texture) {
    std::vector<std::pair<double, double>> uvs;
    // The closing quote is part of the search, so a name that merely begins like another one is
    // not taken for it. An unknown name returns no pairs and leaves the texture as it was.
    size_t at = text.find("Name = \"" + name + "\"");
    if (at == std::string::npos) return uvs;
    // 7 is the length of the searched text, which puts the position on the first character of the
    // path.
    at = text.find("Tex = \"", at) + 7;
    texture = text.substr(at, text.find('"', at) - at);
    const size_t end = text.find('\n', at);
    // When no pair is left, find returns either a place on a later line or npos, the largest
    // size_t. Neither is below the end of this line, so the loop stops.
    while ((at = text.find("UV = { ", at)) < end) {
        double u = 0, v = 0;
        std::sscanf(text.c_str() + at + 7, "%lf, %lf", &u, &v);
        uvs.emplace_back(u, v);
        // Steps past the match just read; without it the same pair would be found forever.
        at += 7;
    }
    return uvs;
}

// Covers a picture used by one ordinary object, a picture shared by an ordinary and a dressed
// object, and a picture used by a dressed object alone. These three decide differently about which
// files remain.
TEST(FigureSheetWrite, SourcesDrawTheirPicturesFromTheSheetAndDressedSpotsKeepTheirOwn) {
    testsupport::TempDir data;
    const std::filesystem::path vanim = std::filesystem::path(data.Path()) / "vanim";
    std::filesystem::create_directories(vanim);
    // Two colours side by side in one picture: a sheet place turned over or shifted shows.
    img::Picture halves = Solid(16, 8, 0xFFFF0000u);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 8; x < 16; ++x) halves.SetArgb(x, y, 0xFF00FF00u);
    ASSERT_EQ(img::SaveImageFile((vanim / "halves.png").string(), {halves}, img::FileFormat::PNG), img::Status::Ok);
    // The half alpha makes the corner checks notice if transparency is lost on the way through the
    // sheet and its PNG file.
    ASSERT_EQ(img::SaveImageFile((vanim / "blue.png").string(), {Solid(8, 32, 0x800000FFu)}, img::FileFormat::PNG),
              img::Status::Ok);
    ASSERT_EQ(img::SaveImageFile((vanim / "blank.png").string(), {Solid(8, 8, 0)}, img::FileFormat::PNG),
              img::Status::Ok);
    data.Write("vanim/a.va1", "VA1Objects = {\n" + Object("body", "halves.png") + Object("ITEM1", "blank.png") +
                                  Object("itemplacementx1", "blue.png") + "}\n");
    data.Write("vanim/b.va1", "VA1Objects = {\n" + Object("lid", "blue.png") + "}\n");

    ASSERT_TRUE(artgen::WriteFigureSheet(data.Path()));

    const std::string sheetBytes = testsupport::TempDir::Read((vanim / "figures.png").string());
    img::DecodedImage decoded;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(sheetBytes.data()), sheetBytes.size(), decoded),
              img::Status::Ok);
    const img::Picture& sheet = decoded.surfaces[0];
    EXPECT_TRUE(img::IsPowerOfTwo(sheet.width) && img::IsPowerOfTwo(sheet.height));

    // The texel just inside each corner of an object's sheet rectangle, and the border
    // texel just outside it, show the picture's own corner colour.
    const auto expectCorners = [&](const std::string& text, const std::string& name, const uint32_t colours[4]) {
        std::string texture;
        const std::vector<std::pair<double, double>> uvs = UVsOf(text, name, texture);
        // An ASSERT in a lambda returns from the lambda only. That keeps the corner loop inside
        // the list while the next object is still checked.
        ASSERT_EQ(uvs.size(), 4u) << name;
        EXPECT_EQ(texture, "vanim/figures.png") << name;
        // Each pair of signs points from a corner into the rectangle, so the same arithmetic
        // serves all four corners.
        const int inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};  // corners in UV order
        for (int c = 0; c < 4; ++c) {
            const double x = uvs[c].first * sheet.width, y = uvs[c].second * sheet.height;
            // Multiplying by a power of two loses nothing in a double, so a fraction here means
            // the text carries too few digits for the coordinate.
            EXPECT_EQ(x, std::floor(x)) << name << " corner " << c << " falls between texels";
            // A coordinate names the edge between two texels. For a rectangle from x 2 to 18, the
            // left corner reads texel 2 and the right corner texel 18 - 1 = 17.
            const int ix = static_cast<int>(x) + (inward[c][0] > 0 ? 0 : -1);
            const int iy = static_cast<int>(y) + (inward[c][1] > 0 ? 0 : -1);
            EXPECT_EQ(sheet.GetArgb(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy)), colours[c]) << name << " corner " << c;
            // One step against the inward direction lands in the border: texel 1 on the left and
            // 18 on the right in the same example.
            const int bx = ix - inward[c][0], by = iy - inward[c][1];
            // Must come before the read below, since a negative index cast to uint32_t would turn
            // into a huge one.
            ASSERT_TRUE(bx >= 0 && by >= 0 && bx < static_cast<int>(sheet.width) && by < static_cast<int>(sheet.height))
                << name << " corner " << c << " has no border";
            EXPECT_EQ(sheet.GetArgb(static_cast<uint32_t>(bx), static_cast<uint32_t>(by)), colours[c]) << name << " border " << c;
        }
    };
    const std::string a = testsupport::TempDir::Read(data.File("vanim/a.va1"));
    const std::string b = testsupport::TempDir::Read(data.File("vanim/b.va1"));
    // Clockwise from the top left: red, green, green, red. A mirrored place would swap the
    // colours.
    const uint32_t halvesCorners[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFFFF0000u};
    const uint32_t blueCorners[4] = {0x800000FFu, 0x800000FFu, 0x800000FFu, 0x800000FFu};
    expectCorners(a, "body", halvesCorners);
    expectCorners(b, "lid", blueCorners);

    // The game puts item pictures over these: they keep whole pictures of their own.
    for (const std::string name : {"ITEM1", "itemplacementx1"}) {
        std::string texture;
        const std::vector<std::pair<double, double>> uvs = UVsOf(a, name, texture);
        EXPECT_NE(texture, "vanim/figures.png") << name;
        EXPECT_EQ(uvs, (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})) << name;
    }
    // Its one user now draws from the sheet, so the loose file is gone.
    EXPECT_FALSE(std::filesystem::exists(vanim / "halves.png"));
    EXPECT_TRUE(std::filesystem::exists(vanim / "blue.png")) << "still drawn by the dressed spot";
    EXPECT_TRUE(std::filesystem::exists(vanim / "blank.png"));

    // A second pass finds the sources drawing from the sheet already and changes nothing.
    ASSERT_TRUE(artgen::WriteFigureSheet(data.Path()));
    EXPECT_EQ(testsupport::TempDir::Read(data.File("vanim/a.va1")), a);
}

}  // namespace
