// Damaged and hostile files: refused with a log line, or played up to the damage and then
// finished with a log line; never a crash, never an allocation the header did not allow.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/platform/video/video_test_support.h"
#include "tests/support/ogg_pages.h"

namespace videotest {
namespace {

using Bytes = std::string;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Rewrites the picture size in the Theora identification header (the file's first page)
// and signs the page again, so only the header's own checks can refuse it.
Bytes AnnounceSize(Bytes file, uint32_t width, uint32_t height) {
    size_t header = file.find("\x80theora");
    EXPECT_NE(header, Bytes::npos);
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file[at + i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
        }
    };
    put(header + 10, (width + 15) / 16, 2);
    put(header + 12, (height + 15) / 16, 2);
    put(header + 14, width, 3);
    put(header + 17, height, 3);
    testsupport::SignOggPage(file, 0);
    return file;
}

Bytes Garbage(size_t count, uint32_t seed);

// The file's header pages (granule position 0), then `pages` full pages of the picture track
// that all continue one packet that never ends.
Bytes EndlessPicture(const Bytes& file, int pages) {
    const Bytes serial = file.substr(14, 4);  // the first page is the picture track's
    size_t at = 0;
    uint32_t sequence = 0;
    while (at + 27 <= file.size() && file.compare(at + 6, 8, Bytes(8, '\0')) == 0) {
        sequence += file.compare(at + 14, 4, serial) == 0 ? 1 : 0;
        at += testsupport::OggPageLength(file, at);
    }
    Bytes out = file.substr(0, at);
    for (int i = 0; i < pages; ++i, ++sequence) {
        size_t start = out.size();
        out += "OggS";
        out += '\0';
        out += static_cast<char>(i == 0 ? 0 : 1);  // continues the packet of the page before
        out += Bytes(8, '\xff');                   // no packet ends here
        out += serial;
        for (int b = 0; b < 4; ++b) {
            out += static_cast<char>((sequence >> (8 * b)) & 0xFF);
        }
        out += Bytes(4, '\0');
        out += static_cast<char>(255);
        out += Bytes(255, '\xff');
        out += Garbage(255 * 255, sequence);
        testsupport::SignOggPage(out, start);
    }
    return out;
}

Bytes Garbage(size_t count, uint32_t seed) {
    Bytes out(count, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

TEST(DamagedClips, AreRefusedOrStopCleanlyWithALogLine) {
    ClipFolder folder;
    clipgen::Recipe recipe = SmallRecipe();
    recipe.width = 320;
    recipe.height = 192;
    recipe.pattern = clipgen::Pattern::MovingBar;
    recipe.toneHz = 500.0;
    const Bytes good = ReadAll(folder.Make("good.ogv", recipe));
    ASSERT_GT(good.size(), 20000u);
    const size_t frames = static_cast<size_t>(clipgen::FrameCount(recipe));

    struct Case {
        const char* name;
        std::function<Bytes()> make;  // the file's bytes; an empty name below means no file
        bool opens;
        bool plays;  // shows some frames before it stops
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", nullptr, false, false, "cannot open the file"},
        {"zero bytes", [] { return Bytes(); }, false, false, "no Theora track"},
        {"not Ogg", [] { return Garbage(100000, 7); }, false, false, "no Theora track"},
        {"text", [] { return Bytes("this is not a clip\n"); }, false, false, "no Theora track"},
        {"cut inside the headers", [&] { return good.substr(0, 300); }, false, false, "ends inside its headers"},
        {"100000 x 100000", [&] { return AnnounceSize(good, 100000, 100000); }, false, false, "100000x100000"},
        {"just above the largest side", [&] { return AnnounceSize(good, video::kMaxSide + 16, 64); }, false, false,
         "picture size"},
        {"cut in the middle", [&] { return good.substr(0, good.size() * 6 / 10 + 7); }, true, true,
         "ends inside a page"},
        {"garbage in the middle",
         [&] { return good.substr(0, good.size() / 2) + Garbage(3000, 99) + good.substr(good.size() / 2 + 3000); },
         true, true, "decoding stopped"},
        {"one endless picture", [&] { return EndlessPicture(good, 40); }, true, false, "larger than its size allows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitLog::Take();
        std::string path = folder.File("damaged.ogv");
        std::remove(path.c_str());
        if (c.make) {
            WriteAll(path, c.make());
        }
        video::Manager manager(2);
        manager.SetLogFunction(&KitLog::Record);
        video::Clip* clip = manager.CreateClip(path, video::PixelMode::BGRX, 0, true);
        EXPECT_EQ(clip != nullptr, c.opens);
        if (clip != nullptr) {
            size_t played = DrainTimes(*clip).size();
            EXPECT_EQ(played > 0, c.plays);
            EXPECT_LT(played, frames);
            EXPECT_TRUE(clip->IsDone());
            // Played again from the start, it stops at the same place.
            clip->Restart();
            EXPECT_EQ(DrainTimes(*clip).size(), played);
        }
        std::vector<std::string> lines = KitLog::Take();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
        EXPECT_NE(lines.front().find(path), std::string::npos) << lines.front();
    }
}

}  // namespace
}  // namespace videotest
