// The manager's worker threads: grown and shrunk while clips decode, clips destroyed while a
// worker holds them. Also built with the thread checker (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "tests/platform/video/video_test_support.h"

namespace videotest {
namespace {

clipgen::Recipe WorkerRecipe(uint32_t colour) {
    clipgen::Recipe recipe = SmallRecipe();
    recipe.width = 160;
    recipe.height = 96;
    recipe.colours = {colour};
    return recipe;
}

TEST(VideoWorkers, ThreeWorkersForTwoClipsThenBackToOne) {
    ClipFolder folder;
    std::string red = folder.Make("red.ogv", WorkerRecipe(0xFF0000));
    std::string blue = folder.Make("blue.ogv", WorkerRecipe(0x0000FF));
    video::Manager manager(1);
    EXPECT_EQ(manager.GetNumWorkerThreads(), 1);

    video::Clip* first = manager.CreateClip(red, video::PixelMode::BGRX, 0, true);
    video::Clip* second = manager.CreateClip(blue, video::PixelMode::BGRX, 0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    manager.SetNumWorkerThreads(3);
    EXPECT_EQ(manager.GetNumWorkerThreads(), 3);

    // Both play through in step, each frame of its own colour.
    const float step = 1.0f / 30.0f;
    for (int index = 0; index < 30; ++index) {
        for (video::Clip* clip : {first, second}) {
            const video::Frame* frame = WaitForFrame(*clip);
            ASSERT_NE(frame, nullptr) << index;
            EXPECT_NEAR(frame->time, index / 30.0, 1e-5);
            EXPECT_TRUE(RgbNear(PixelAt(*frame, 40, 40), clip == first ? 0xFF0000u : 0x0000FFu));
            clip->PopFrame();
        }
        manager.Update(step);
    }
    // Each clip's worker may still have to read the end of its file: the waits find it.
    EXPECT_FALSE(first->SeekToNextFrame());
    EXPECT_FALSE(second->SeekToNextFrame());
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());

    // One worker again (a request for none keeps one); it still serves both clips.
    manager.SetNumWorkerThreads(0);
    EXPECT_EQ(manager.GetNumWorkerThreads(), 1);
    first->Restart();
    second->Seek(0.5f);
    EXPECT_EQ(DrainTimes(*first).size(), 30u);
    EXPECT_EQ(DrainTimes(*second).size(), 15u);
    manager.DestroyClip(first);
    manager.DestroyClip(second);
    EXPECT_EQ(manager.CountClips(), 0);
}

TEST(VideoWorkers, ClipsComeAndGoWhileWorkersDecode) {
    ClipFolder folder;
    clipgen::Recipe recipe = WorkerRecipe(0x00FF00);
    recipe.width = 320;
    recipe.height = 192;
    recipe.toneHz = 300.0;
    std::string path = folder.Make("busy.ogv", recipe);
    video::Manager manager(4);
    for (int round = 0; round < 6; ++round) {
        std::vector<video::Clip*> clips;
        for (int i = 0; i < 3; ++i) {
            clips.push_back(manager.CreateClip(path, video::PixelMode::BGRX, 16, false));
            ASSERT_NE(clips.back(), nullptr);
        }
        manager.SetNumWorkerThreads(round % 2 == 0 ? 2 : 5);
        clips[0]->Seek(0.4f);
        manager.Update(0.1f);
        clips[1]->Restart();
        // Destroyed while their workers are in the middle of a frame, or between two.
        manager.DestroyClip(clips[round % 3]);
        EXPECT_EQ(manager.CountClips(), 2 * (round + 1));
    }
    EXPECT_EQ(manager.CountClips(), 12);
    // The rest go with the manager.
}

}  // namespace
}  // namespace videotest
