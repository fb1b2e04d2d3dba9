// Clips made by the writer, played back through the manager by its update steps.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/video/video_test_support.h"

namespace videotest {
namespace {

// Writes short clips from a recipe, opens them through a manager and checks what playback hands
// out. Time moves when a test calls Update or seeks; WaitForFrame then gives the frame that is
// due, and it stays next in line until PopFrame takes it away. Colours that follow from the
// frame's index, or digests of the pixels, tell which picture was really decoded. The log is
// captured as well, so that a good file can be shown to play without complaint.
class ClipPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines left by an earlier test are thrown away, so the check for an empty log sees just
        // this test's own.
        KitLog::Take();
        m_manager.SetLogFunction(&KitLog::Record);
    }
    video::Clip* Open(const std::string& path, bool powerOfTwo = true, int32_t precached = 0) {
        // A failed open is reported here but does not stop the test, so callers check the pointer
        // again with ASSERT_NE before using it.
        video::Clip* clip = m_manager.CreateClip(path, video::PixelMode::BGRX, precached, powerOfTwo);
        EXPECT_NE(clip, nullptr) << path;
        return clip;
    }

    // Members are destroyed in reverse order, so the manager and its clips go before the folder
    // that holds their files.
    ClipFolder m_folder;
    video::Manager m_manager{1};
};

TEST_F(ClipPlayback, ReportsSizeStrideRateAndEveryFrame) {
    struct Case {
        int32_t width, height, fps;
        double seconds;
        bool powerOfTwo;
        int32_t stride;
    };
    // The stride counts pixels. With powerOfTwo it is the width rounded up, so 640 gives 1024, 300
    // gives 512 and 64 stays 64; without it the stride is the width itself.
    const Case cases[] = {
        {640, 360, 30, 0.5, true, 1024}, {640, 360, 30, 0.5, false, 640}, {300, 200, 25, 1.0, true, 512},
        {64, 48, 15, 2.0, true, 64},     {96, 34, 30, 0.2, false, 96},  // a height that is no multiple of 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        clipgen::Recipe recipe = SmallRecipe();
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.fps = c.fps;
        recipe.seconds = c.seconds;
        video::Clip* clip = Open(m_folder.Make("size.ogv", recipe), c.powerOfTwo);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetWidth(), c.width);
        EXPECT_EQ(clip->GetHeight(), c.height);
        EXPECT_EQ(clip->GetStride(), c.stride);
        EXPECT_FLOAT_EQ(clip->GetFPS(), static_cast<float>(c.fps));
        int64_t frames = clipgen::FrameCount(recipe);
        EXPECT_NEAR(clip->GetDuration(), static_cast<double>(frames) / c.fps, 1e-4);
        EXPECT_FALSE(clip->HasAudio());

        const video::Frame* first = WaitForFrame(*clip);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width, c.width);
        EXPECT_EQ(first->height, c.height);
        EXPECT_EQ(first->stride, c.stride);
        // The last visible pixel is the one that goes wrong if the picture is cropped badly.
        // Theora codes in blocks of 16, so a height of 34 is stored as 48 rows.
        EXPECT_TRUE(RgbNear(PixelAt(*first, c.width - 1, c.height - 1), 0xFF0000));

        // The first frame was looked at but not popped, so it is counted again here and the number
        // of times matches the whole clip.
        std::vector<float> times = DrainTimes(*clip);
        ASSERT_EQ(static_cast<int64_t>(times.size()), frames);
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], static_cast<double>(i) / c.fps, 1e-5) << i;
        }
        EXPECT_TRUE(clip->IsDone());
        // The clip is closed before the next round writes another file under the same name.
        m_manager.DestroyClip(clip);
    }
    EXPECT_EQ(m_manager.CountClips(), 0);
    EXPECT_TRUE(KitLog::Take().empty());
}

TEST_F(ClipPlayback, UpdateStepsShowEachColourAtItsTime) {
    clipgen::Recipe recipe = SmallRecipe();
    video::Clip* clip = Open(m_folder.Make("colours.ogv", recipe));
    ASSERT_NE(clip, nullptr);
    const float step = 1.0f / 30.0f;
    for (int64_t index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        // Index 0 is due without an Update. Each later frame becomes due through the two half
        // steps at the end of the round before.
        const video::Frame* frame = WaitForFrame(*clip);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frame->time, index / 30.0, 1e-5);
        EXPECT_TRUE(RgbNear(PixelAt(*frame, 10, 10), clipgen::ColourAt(recipe, index)));
        clip->PopFrame();
        // Before the next frame's time nothing is due.
        m_manager.Update(step * 0.5f);
        EXPECT_EQ(clip->GetNextFrame(), nullptr);
        m_manager.Update(step * 0.5f);
    }
    // Sixty float additions do not come to exactly 1, hence the wider tolerance.
    EXPECT_NEAR(clip->GetTimePosition(), 1.0, 1e-3);
}

TEST_F(ClipPlayback, LateFramesAreDroppedForTheNewestDueOne) {
    clipgen::Recipe recipe = SmallRecipe();
    video::Clip* clip = Open(m_folder.Make("late.ogv", recipe), true, 8);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(WaitForFrame(*clip), nullptr);
    clip->PopFrame();
    // Twelve frames' time at once: the frames in between are late.
    m_manager.Update(12.0f / 30.0f);
    std::vector<float> seen;
    // Frames are taken until the one at 0.4 s has been seen. The small margin keeps float rounding
    // from asking for one more.
    while (seen.empty() || seen.back() < 12.0f / 30.0f - 1e-4f) {
        const video::Frame* frame = WaitForFrame(*clip);
        ASSERT_NE(frame, nullptr);
        seen.push_back(frame->time);
        clip->PopFrame();
    }
    // Playing frames 1 to 12 in full would give twelve entries. At most ten are accepted, so at
    // least two must have been skipped, though how many depends on what was already decoded.
    EXPECT_LT(seen.size(), 11u);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1]);
    }
    EXPECT_NEAR(seen.back(), 12.0 / 30.0, 1e-5);
    // Frame 13 belongs to 0.433 s and the clock is at 0.4 s, so nothing more may be offered.
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
}

TEST_F(ClipPlayback, SeekRestartAndPauseMoveTheClock) {
    clipgen::Recipe recipe = SmallRecipe();
    video::Clip* clip = Open(m_folder.Make("seek.ogv", recipe));
    ASSERT_NE(clip, nullptr);

    struct Case {
        float target;
        float frameTime;
    };
    // Onto frame times, between them, back again, and past the end (clamped to the last).
    const Case cases[] = {{0.5f, 0.5f}, {0.7f, 21.0f / 30.0f}, {0.1f, 0.1f}, {5.0f, 29.0f / 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        clip->Seek(c.target);
        // A seek to 5 s stops the clock at the clip's length of 1 s, while the frame shown is the
        // last one, which starts at 29/30 s.
        EXPECT_NEAR(clip->GetTimePosition(), std::min(c.target, 1.0f), 1e-5);
        const video::Frame* frame = WaitForFrame(*clip);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frame->time, c.frameTime, 1e-5);
        // Rounding matters because a float product such as 0.7 * 30 can fall just below 21, and
        // cutting it off would pick the colour of frame 20.
        int64_t index = std::lround(c.frameTime * 30.0f);
        EXPECT_TRUE(RgbNear(PixelAt(*frame, 5, 5), clipgen::ColourAt(recipe, index)));
    }

    // The last seek left the clip at its end, so this also shows that Restart leaves that state.
    clip->Restart();
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
    EXPECT_FALSE(clip->IsDone());
    const video::Frame* first = WaitForFrame(*clip);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->time, 0.0f);
    EXPECT_TRUE(RgbNear(PixelAt(*first, 5, 5), 0xFF0000));

    clip->Pause();
    EXPECT_TRUE(clip->IsPaused());
    // An Update while paused must be lost altogether. After Resume the same step gives 0.5 s and
    // not 1.0 s.
    m_manager.Update(0.5f);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
    clip->Resume();
    EXPECT_FALSE(clip->IsPaused());
    m_manager.Update(0.5f);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.5f);
}

// A digest of the visible pixels.
uint64_t Digest(const video::Frame& frame) {
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < frame.height; ++y) {
        // The stride is in pixels of four bytes. Hashing stops at the width, so padding at the end
        // of a row cannot make two equal pictures differ.
        const uint8_t* row = frame.pixels + static_cast<size_t>(y) * frame.stride * 4;
        for (int32_t x = 0; x < frame.width * 4; ++x) {
            hash = (hash ^ row[x]) * 1099511628211ull;
        }
    }
    return hash;
}

TEST_F(ClipPlayback, SeekShowsTheSameFrameAsPlayingThrough) {
    // Detail everywhere and more than one keyframe interval: a seek past a keyframe decodes
    // from that keyframe, not from the start.
    clipgen::Recipe recipe = SmallRecipe();
    recipe.width = 128;
    recipe.height = 96;
    recipe.seconds = 5.0;
    recipe.pattern = clipgen::Pattern::Plasma;
    const std::string path = m_folder.Make("waves.ogv", recipe);
    const int32_t frames = 150;
    // The order jumps forwards and backwards, takes in the first and the last frame and has
    // neighbours such as 63, 64 and 65, so being off by one frame shows up.
    const int32_t targets[] = {149, 63, 64, 65, 100, 0, 130, 1, 129};

    // Seeks before the clip has been played through, then after, must both match.
    video::Clip* fresh = Open(path);
    ASSERT_NE(fresh, nullptr);
    // These digests are kept until the second clip has been played through, as that is what
    // supplies the reference to compare them with.
    std::vector<uint64_t> early;
    for (int32_t target : targets) {
        fresh->Seek(target / 30.0f);
        const video::Frame* frame = WaitForFrame(*fresh);
        ASSERT_NE(frame, nullptr) << target;
        EXPECT_NEAR(frame->time, target / 30.0, 1e-5);
        early.push_back(Digest(*frame));
    }

    video::Clip* clip = Open(path);
    ASSERT_NE(clip, nullptr);
    std::vector<uint64_t> digests;
    // SeekToNextFrame steps frame by frame without Update, so no frame is dropped for being late
    // and position i in digests is frame i.
    while (clip->SeekToNextFrame()) {
        digests.push_back(Digest(*clip->GetNextFrame()));
        clip->PopFrame();
    }
    // The test has to stop here if frames are missing, because the targets index into digests as
    // far as 149.
    ASSERT_EQ(digests.size(), static_cast<size_t>(frames));
    for (size_t i = 0; i < std::size(targets); ++i) {
        SCOPED_TRACE(targets[i]);
        EXPECT_EQ(early[i], digests[targets[i]]);
        clip->Seek(targets[i] / 30.0f);
        const video::Frame* frame = WaitForFrame(*clip);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Digest(*frame), digests[targets[i]]);
    }
}

TEST_F(ClipPlayback, AlphaLayoutKeepsColourLeftAndGreyRight) {
    clipgen::Recipe recipe = SmallRecipe();
    recipe.alpha = true;
    recipe.alphaLevel = 200;
    video::Clip* clip = Open(m_folder.Make("alpha.oga", recipe));
    ASSERT_NE(clip, nullptr);
    // The grey half is stored beside the colour half, so the clip reports twice the recipe's
    // width, and the stride is rounded up from that doubled width.
    EXPECT_EQ(clip->GetWidth(), 2 * recipe.width);
    EXPECT_EQ(clip->GetStride(), 128);
    const video::Frame* frame = WaitForFrame(*clip);
    ASSERT_NE(frame, nullptr);
    for (int32_t y : {2, recipe.height / 2, recipe.height - 3}) {
        // The samples keep four pixels away from the seam, where lossy coding can mix the two
        // halves. On the right the alpha level 200 appears as grey 0xC8.
        EXPECT_TRUE(RgbNear(PixelAt(*frame, 4, y), 0xFF0000));
        EXPECT_TRUE(RgbNear(PixelAt(*frame, recipe.width - 4, y), 0xFF0000));
        EXPECT_TRUE(RgbNear(PixelAt(*frame, recipe.width + 4, y), 0xC8C8C8, 4));
        EXPECT_TRUE(RgbNear(PixelAt(*frame, 2 * recipe.width - 1, y), 0xC8C8C8, 4));
    }
}

TEST_F(ClipPlayback, FinishesAtTheEndAndRestartsFromThere) {
    clipgen::Recipe recipe = SmallRecipe();
    // 0.3 s at 30 frames a second is nine frames, the count the loop below expects.
    recipe.seconds = 0.3;
    video::Clip* clip = Open(m_folder.Make("end.ogv", recipe));
    ASSERT_NE(clip, nullptr);
    // The second pass starts from the Restart made at the end of the first and must behave in the
    // same way.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_FALSE(clip->IsDone());
        int frames = 0;
        while (const video::Frame* frame = WaitForFrame(*clip)) {
            EXPECT_NEAR(frame->time, frames / 30.0, 1e-5);
            clip->PopFrame();
            ++frames;
            m_manager.Update(1.0f / 30.0f);
            // Nine frames end the loop here. A clip that gave fewer fails the count below, and one
            // that had a tenth fails the SeekToNextFrame check.
            if (frames == 9) {
                break;
            }
        }
        EXPECT_EQ(frames, 9);
        EXPECT_FALSE(clip->SeekToNextFrame());
        EXPECT_TRUE(clip->IsDone());
        m_manager.Update(1.0f);
        EXPECT_EQ(clip->GetNextFrame(), nullptr);
        clip->Restart();
    }
}

}  // namespace
}  // namespace videotest
