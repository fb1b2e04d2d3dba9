// The clip writer's refusals, and the clipgen tool run as a program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "tests/platform/video/video_test_support.h"

namespace videotest {
namespace {

TEST(ClipWriterSettings, RefusesWhatNoClipCanHold) {
    ClipFolder folder;
    struct Case {
        const char* name;
        int32_t width, height, fps, quality, channels, rate;
        bool inMissingFolder;
    };
    const Case cases[] = {
        {"narrower than 16", 14, 32, 30, 48, 0, 44100, false},
        {"odd width", 33, 32, 30, 48, 0, 44100, false},
        {"above the largest side", video::kMaxSide + 2, 32, 30, 48, 0, 44100, false},
        {"no frame rate", 32, 32, 0, 48, 0, 44100, false},
        {"quality above 63", 32, 32, 30, 64, 0, 44100, false},
        {"three sound channels", 32, 32, 30, 48, 3, 44100, false},
        {"sound rate too low", 32, 32, 30, 48, 1, 100, false},
        {"folder missing", 32, 32, 30, 48, 0, 44100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::ClipWriter writer;
        video::ClipWriter::Settings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.fps = c.fps;
        settings.quality = c.quality;
        settings.audioChannels = c.channels;
        settings.audioRate = c.rate;
        std::string error;
        std::string path = folder.File(c.inMissingFolder ? "missing/clip.ogv" : "clip.ogv");
        EXPECT_FALSE(writer.Open(path, settings, error));
        EXPECT_FALSE(error.empty());
        std::vector<uint8_t> pixels(64 * 64 * 4, 0);
        EXPECT_FALSE(writer.WriteFrame(pixels.data(), 64));
        EXPECT_FALSE(writer.Close());
    }

    // Open but never given a picture: no clip.
    video::ClipWriter writer;
    video::ClipWriter::Settings settings;
    settings.width = 32;
    settings.height = 32;
    std::string error;
    ASSERT_TRUE(writer.Open(folder.File("empty.ogv"), settings, error)) << error;
    const float* noChannels[1] = {nullptr};
    EXPECT_FALSE(writer.WriteAudio(noChannels, 10));  // no sound track
    EXPECT_FALSE(writer.Close());
}

int RunClipgen(const std::string& arguments) {
    int status = std::system((std::string(WV_CLIPGEN_PATH) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ClipgenTool, WritesTheClipItsOptionsDescribe) {
    ClipFolder folder;
    const std::string out = folder.File("out.ogv");
    struct Case {
        const char* options;
        int32_t width, height;
        float fps;
        size_t frames;
        bool audio;
        uint32_t colour;  // at the centre of the first frame
    };
    const Case cases[] = {
        {"--size 320x240 --fps 25 --seconds 1 --colors 00ff00,ff00ff", 320, 240, 25.0f, 25, false, 0x00FF00},
        {"--size 64x48 --seconds 0.5 --tone 440 --mono --colors 0000ff", 64, 48, 30.0f, 15, true, 0x0000FF},
        {"--size 64x48 --seconds 0.2 --alpha 64 --colors ffff00", 128, 48, 30.0f, 6, false, 0x404040},
        {"--size 96x64 --seconds 0.3 --bar --tone 220", 96, 64, 30.0f, 9, true, 0x202020},
    };
    video::Manager manager(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(RunClipgen(out + " " + c.options), 0);
        video::Clip* clip = manager.CreateClip(out, video::PixelMode::BGRX, 0, false);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetWidth(), c.width);
        EXPECT_EQ(clip->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(clip->GetFPS(), c.fps);
        EXPECT_EQ(clip->HasAudio(), c.audio);
        const video::Frame* first = WaitForFrame(*clip);
        ASSERT_NE(first, nullptr);
        // The alpha layout's centre is the grey half's first column; the bar starts at the left.
        EXPECT_TRUE(RgbNear(PixelAt(*first, c.width / 2 + 2, c.height / 2), c.colour));
        EXPECT_EQ(DrainTimes(*clip).size(), c.frames);
        manager.DestroyClip(clip);
    }

    // Bad command lines: the usage and status 2; settings the writer refuses: status 1.
    for (const char* options : {"", "--colors red", "--speed 3", "--size"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(RunClipgen(std::string(*options ? out + " " : "") + options), 2);
    }
    EXPECT_EQ(RunClipgen(out + " --size 10x10"), 1);
}

}  // namespace
}  // namespace videotest
