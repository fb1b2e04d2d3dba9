#pragma once
// Clips of known content made in a private folder, the kit's log lines collected, and
// pixels read from frames. Header-only and free of the engine, so the thread-checked build
// of the decoder tests compiles it as it is.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/video.h"
#include "tests/support/wait_until.h"
#include "tools/clipgen/clip_recipe.h"

namespace videotest {

// The kit's log lines, from any thread.
class KitLog {
public:
    static void Record(const std::string& line) {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(line);
    }
    static std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<std::string> out = std::move(Lines());
        Lines().clear();
        return out;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
};

// A folder of its own for each test's clips.
class ClipFolder {
public:
    ClipFolder() {
        static std::mt19937_64 random{std::random_device{}()};
        m_path = std::filesystem::temp_directory_path() / ("wv-video-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~ClipFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }

    // Encodes the recipe into a file of the folder; fails the test when it cannot.
    std::string Make(const std::string& name, const clipgen::Recipe& recipe) const {
        std::string path = File(name);
        std::string error;
        EXPECT_TRUE(clipgen::WriteClip(path, recipe, error)) << error;
        return path;
    }

private:
    std::filesystem::path m_path;
};

// A small clip: 1 s at 30 fps of red, green, blue and white, each for 5 frames.
inline clipgen::Recipe SmallRecipe() {
    clipgen::Recipe recipe;
    recipe.width = 64;
    recipe.height = 48;
    recipe.fps = 30;
    recipe.seconds = 1.0;
    recipe.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    recipe.changeEvery = 5;
    return recipe;
}

// The pixel at (x, y) as 0xRRGGBB.
inline uint32_t PixelAt(const video::Frame& frame, int32_t x, int32_t y) {
    const uint8_t* p = frame.pixels + (static_cast<size_t>(y) * frame.stride + x) * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Each channel within `tolerance` (the codec is lossy).
inline ::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance = 12) {
    for (int shift : {0, 8, 16}) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "%06x is not near %06x", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Waits (bounded) until the clip hands out a due frame; null when none came.
inline const video::Frame* WaitForFrame(video::Clip& clip) {
    const video::Frame* frame = nullptr;
    testsupport::WaitUntil([&] { return (frame = clip.GetNextFrame()) != nullptr; }, std::chrono::seconds(20),
                           std::chrono::milliseconds(1));
    return frame;
}

// Plays the clip to its end by taking each next decoded frame; the times seen.
inline std::vector<float> DrainTimes(video::Clip& clip) {
    std::vector<float> times;
    while (clip.SeekToNextFrame()) {
        const video::Frame* frame = clip.GetNextFrame();
        if (frame == nullptr) {
            ADD_FAILURE() << "a decoded frame was not due at its own time";
            break;
        }
        times.push_back(frame->time);
        clip.PopFrame();
    }
    return times;
}

}  // namespace videotest
