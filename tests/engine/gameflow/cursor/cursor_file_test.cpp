// Reading static and animated cursor files, and refusing damaged ones.

#include "engine/gameflow/cursor/cursor_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/gameflow/cursor/cursor_test_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace cursortest;
using gameflow::LoadCursorFile;
using gameflow::ReadAniFile;
using gameflow::ReadCurFile;

// The pointer looks into the string's own storage, so the string must outlive its use; the tests
// keep the file in a named local for that.
const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// Joins the four stored bytes, blue first and alpha last, into 0xAARRGGBB so a pixel compares
// directly with the colours given to BitmapSpec. In a picture 3 wide, pixel (2, 1) starts at byte
// (1 * 3 + 2) * 4 = 20. The coordinates are not checked, so they must lie inside the picture.
uint32_t ArgbAt(const platform::CursorPixels& pixels, int32_t x, int32_t y) {
    const uint8_t* p = &pixels.bgra[static_cast<size_t>((y * pixels.width + x) * 4)];
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

TEST(CursorFile, ReadsThirtyTwoBitPictureTopRowFirstWithItsHotspot) {
    BitmapSpec spec;
    spec.width = 3;
    spec.height = 2;
    // Six different colours, listed top row first, so that a flipped or mirrored picture fails.
    // The alphas 0x80 and 0x01 must come through unchanged, not rounded to opaque or clear.
    spec.colours = {0xFF112233u, 0x80445566u, 0xFF778899u, 0x01AABBCCu, 0xFFDDEEFFu, 0xFF000001u};
    const std::string file = Cur({{Bitmap(spec), 3, 2, 2, 1}});
    platform::CursorPixels pixels;
    ASSERT_TRUE(ReadCurFile(Bytes(file), file.size(), "a.cur", pixels));
    EXPECT_EQ(pixels.width, 3);
    EXPECT_EQ(pixels.height, 2);
    EXPECT_EQ(pixels.hotX, 2);
    EXPECT_EQ(pixels.hotY, 1);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(ArgbAt(pixels, x, y), spec.colours[y * 3 + x]) << x << "," << y;
    }
}

TEST(CursorFile, TakesTransparencyFromTheMaskWhenPixelsHaveNoAlpha) {
    struct Case {
        uint16_t bits;
    };
    // The colours are only black and white because a 1-bit picture can hold no more, which lets
    // one set of expectations serve every depth. Their alpha byte is 0 throughout, and at 32 bits
    // that must be read as "no alpha given" and not as fully clear.
    for (const Case& c : {Case{1}, Case{8}, Case{24}, Case{32}}) {
        BitmapSpec spec;
        spec.bits = c.bits;
        spec.colours = {0x00FFFFFFu, 0x00000000u, 0x00FFFFFFu, 0x00FFFFFFu};
        // Entry 2 is pixel (0, 1) in a picture 2 wide. Its colour is white, yet the result must be
        // 0x00000000: a masked pixel loses its colour as well as its alpha.
        spec.clear = {false, false, true, false};
        const std::string file = Cur({{Bitmap(spec), 2, 2, 0, 0}});
        platform::CursorPixels pixels;
        ASSERT_TRUE(ReadCurFile(Bytes(file), file.size(), "m.cur", pixels)) << c.bits;
        EXPECT_EQ(ArgbAt(pixels, 0, 0), 0xFFFFFFFFu) << c.bits;
        EXPECT_EQ(ArgbAt(pixels, 1, 0), 0xFF000000u) << c.bits;
        EXPECT_EQ(ArgbAt(pixels, 0, 1), 0x00000000u) << c.bits << " masked pixel is clear";
        EXPECT_EQ(ArgbAt(pixels, 1, 1), 0xFFFFFFFFu) << c.bits;
    }
}

TEST(CursorFile, PicksTheLargestPictureAndReadsPngPictures) {
    BitmapSpec small;
    small.colours.assign(4, 0xFF0000FFu);
    // The smaller picture comes first, so a reader that simply took the first entry would fail.
    // The hotspots differ too, which shows that the hotspot is taken from the chosen entry.
    const std::string file = Cur({{Bitmap(small), 2, 2, 1, 1}, {Png(4, 4, 0xFF00FF00u), 4, 4, 3, 2}});
    platform::CursorPixels pixels;
    ASSERT_TRUE(ReadCurFile(Bytes(file), file.size(), "p.cur", pixels));
    EXPECT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.hotX, 3);
    EXPECT_EQ(pixels.hotY, 2);
    // Pixel (3, 3) exists only in the 4 by 4 picture.
    EXPECT_EQ(ArgbAt(pixels, 3, 3), 0xFF00FF00u);
}

TEST(CursorFile, ReadsTheFirstFrameOfAnAnimatedCursor) {
    BitmapSpec first;
    first.colours.assign(4, 0xFFFF0000u);
    BitmapSpec second;
    second.colours.assign(4, 0xFF0000FFu);
    // The frames differ in both colour and hotspot, so taking the second one, or mixing the two,
    // is noticed.
    const std::string file = Ani({Cur({{Bitmap(first), 2, 2, 1, 0}}), Cur({{Bitmap(second), 2, 2, 0, 0}})});
    platform::CursorPixels pixels;
    ASSERT_TRUE(ReadAniFile(Bytes(file), file.size(), "a.ani", pixels));
    EXPECT_EQ(ArgbAt(pixels, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixels.hotX, 1);
}

TEST(CursorFile, LoadsFromDiskByExtension) {
    testsupport::TempDir folder;
    // One object serves all the loads, so each successful load has to replace the size left by the
    // one before: 8, then 16, then 5 by 3.
    platform::CursorPixels pixels;
    EXPECT_TRUE(LoadCursorFile(folder.Write("c.cur", SolidCur(8)), pixels));
    EXPECT_EQ(pixels.width, 8);
    EXPECT_TRUE(LoadCursorFile(folder.Write("a.ani", SolidAni(16)), pixels));
    EXPECT_EQ(pixels.width, 16);
    EXPECT_TRUE(LoadCursorFile(folder.Write("p.png", Png(5, 3, 0xFFFFFFFFu)), pixels));
    EXPECT_EQ(pixels.height, 3);
    // A PNG on its own carries no hotspot, so it falls back to the left edge.
    EXPECT_EQ(pixels.hotX, 0);
    testsupport::LogCapture log;
    EXPECT_FALSE(LoadCursorFile(folder.File("missing.cur"), pixels));
    EXPECT_TRUE(log.Contains("missing.cur"));
}

// A named way of producing one broken file. The makers run later, inside the loop, and many
// capture the good file by reference, so that string has to stay alive until the loop ends.
struct Damage {
    const char* what;
    std::function<std::string()> make;
};

TEST(CursorFile, RefusesTruncatedAndLyingStaticCursorsWithALogLine) {
    const std::string good = SolidCur(4);  // directory 22 bytes, then a 40-byte header
    // Each case breaks one thing in a valid file. The type is at byte 2 and the count at 4; the
    // entry's hotspot x is at 10, its data size at 14 and its data offset at 18. The bitmap header
    // starts at 22, with width at 26, height at 30, depth at 36 and compression at 38. The height
    // counts colour and mask rows together, so a picture 4 high stores 8; 0xFFFFFFF8 is -8, and 7
    // cannot be halved.
    const Damage cases[] = {
        {"empty", [] { return std::string(); }},
        {"header cut", [&] { return good.substr(0, 4); }},
        {"directory cut", [&] { return good.substr(0, 12); }},
        {"not a cursor type", [&] { std::string b = good; PutU16(b, 2, 7); return b; }},
        {"no pictures", [&] { std::string b = good; PutU16(b, 4, 0); return b; }},
        {"count lies", [&] { std::string b = good; PutU16(b, 4, 200); return b; }},
        {"offset past the end", [&] { std::string b = good; PutU32(b, 18, 0xFFFFFFF0u); return b; }},
        {"size past the end", [&] { std::string b = good; PutU32(b, 14, 0x7FFFFFFFu); return b; }},
        {"pixel rows cut", [&] { return good.substr(0, good.size() - 20); }},
        {"hotspot outside", [&] { std::string b = good; PutU16(b, 10, 40); return b; }},
        {"bitmap header size lies", [&] { std::string b = good; PutU32(b, 22, 0x10000000u); return b; }},
        {"width zero", [&] { std::string b = good; PutU32(b, 26, 0); return b; }},
        {"width huge", [&] { std::string b = good; PutU32(b, 26, 100000); return b; }},
        {"negative height", [&] { std::string b = good; PutU32(b, 30, 0xFFFFFFF8u); return b; }},
        {"odd height", [&] { std::string b = good; PutU32(b, 30, 7); return b; }},
        {"16-bit depth", [&] { std::string b = good; PutU16(b, 36, 16); return b; }},
        {"compressed", [&] { std::string b = good; PutU32(b, 38, 1); return b; }},
        {"palette larger than depth", [&] {
             BitmapSpec spec;
             spec.bits = 1;
             spec.colours.assign(4, 0);
             std::string b = Cur({{Bitmap(spec), 2, 2, 0, 0}});
             // The header's palette count lies 32 bytes into it, at byte 54. A 1-bit picture can
             // use 2 colours, so 300 must be refused.
             PutU32(b, 22 + 32, 300);
             return b;
         }},
        {"png that does not decode", [] { return Cur({{Png(4, 4, 0xFFFFFFFFu).substr(0, 30), 4, 4, 0, 0}}); }},
    };
    for (const Damage& c : cases) {
        const std::string file = c.make();
        // A fresh capture for each case, so a line logged for an earlier file cannot satisfy this
        // one.
        testsupport::LogCapture log;
        platform::CursorPixels pixels;
        // A marker that no case would produce, used below to see that a refused file leaves the
        // caller's picture as it was.
        pixels.width = 99;
        EXPECT_FALSE(ReadCurFile(Bytes(file), file.size(), "bad.cur", pixels)) << c.what;
        EXPECT_TRUE(log.Contains("bad.cur")) << c.what;
        EXPECT_EQ(pixels.width, 99) << c.what << ": output untouched";
    }
}

TEST(CursorFile, RefusesTruncatedAndLyingAnimatedCursorsWithALogLine) {
    // The RIFF length at byte 4 leaves out the first 8 bytes, so writing the whole file size there
    // points 8 bytes past the end. With 0xFFFFFFFF, adding those 8 bytes in 32 bits would wrap
    // round to 7 and look small enough. The "anih" length is at byte 16. The damaged frame keeps
    // its 22-byte directory but only 8 bytes of its bitmap header.
    const std::string good = SolidAni(4);
    // RIFF header 12 bytes; "anih" chunk 8 + 36 bytes at 12; "LIST" at 56, its length at 60.
    const Damage cases[] = {
        {"too short", [&] { return good.substr(0, 10); }},
        {"not RIFF", [&] { std::string b = good; b[0] = 'X'; return b; }},
        {"not ACON", [&] { std::string b = good; b[8] = 'X'; return b; }},
        {"RIFF length past the end", [&] { std::string b = good; PutU32(b, 4, static_cast<uint32_t>(b.size())); return b; }},
        {"RIFF length huge", [&] { std::string b = good; PutU32(b, 4, 0xFFFFFFFFu); return b; }},
        {"chunk length lies", [&] { std::string b = good; PutU32(b, 16, 0x7FFFFFF0u); return b; }},
        {"list length lies", [&] { std::string b = good; PutU32(b, 60, 0x7FFFFFF0u); return b; }},
        {"no frame", [] { return Ani({}); }},
        {"frame damaged", [] { return Ani({SolidCur(4).substr(0, 30)}); }},
        {"cut in the middle", [&] { return good.substr(0, good.size() / 2); }},
    };
    for (const Damage& c : cases) {
        const std::string file = c.make();
        testsupport::LogCapture log;
        platform::CursorPixels pixels;
        EXPECT_FALSE(ReadAniFile(Bytes(file), file.size(), "bad.ani", pixels)) << c.what;
        // The log must name the animated file even when the fault lies in the cursor embedded in
        // it.
        EXPECT_TRUE(log.Contains("bad.ani")) << c.what;
    }
}

}  // namespace
