// The process-wide cache: loading or building its pack, sharing decoded animations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/files/file_system.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using bones::VAnimCache;
using bones::VAnimData;
using vanimtest::FigureTest;

using VAnimCacheTest = FigureTest;

// Follows one animation from source to pack to decoded data, then checks that a differently cased
// name returns the same object with a higher use count instead of decoding it twice.
TEST_F(VAnimCacheTest, SharesOneAnimationAcrossNamesOfAnyCase) {
    WriteSource("walk", {vanimtest::MovingSquare("body", "body.png", 0.0f, 100.0f, 50.0f, 10.0f, 3, 10.0f, 0.0f),
                         vanimtest::Square("head", "head.png", 0.0f, 100.0f, 30.0f, 5.0f)});
    testsupport::LogCapture log;
    LoadCache();
    EXPECT_TRUE(log.Contains("Finished building Vertex Anim MegaPak vanim/mega.p2k"));
    EXPECT_TRUE(util::FileExists("vanim/mega.p2k"));

    VAnimCache& cache = VAnimCache::Instance();
    VAnimData* first = cache.GetAnimation("walk");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->useCount, 1);
    VAnimData* second = cache.GetAnimation("WaLk");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->useCount, 2);
    // The frame count is the largest object frame count; bounds are in screen units of
    // the 1000 x 500 screen at the first request.
    EXPECT_EQ(first->frameCount, 3);
    // The body's centre runs through x = 100, 110 and 120 with a half size of 10, so its bounds
    // over all frames are 90 to 130. In y it reaches up to 50 - 10 = 40, and the head down to 30 +
    // 5 = 35.
    EXPECT_NEAR(first->objects[0].boundsMin.x, 90.0f / 1000.0f, 1e-5f);
    EXPECT_NEAR(first->objects[0].boundsMax.x, 130.0f / 1000.0f, 1e-5f);
    EXPECT_NEAR(first->objects[0].boundsMin.y, 40.0f / 500.0f, 1e-5f);
    EXPECT_NEAR(first->objects[1].boundsMax.y, 35.0f / 500.0f, 1e-5f);

    // A name that is not found must leave no decoded entry behind, so the count still covers the
    // walk alone.
    EXPECT_EQ(cache.GetAnimation("run"), nullptr);
    EXPECT_EQ(cache.GetDecodedCount(), 1u);

    // A second cache start reads the written pack instead of building it.
    log.Clear();
    LoadCache();
    EXPECT_TRUE(log.Contains("Loading Vertex Anim MegaPak vanim/mega.p2k"));
    EXPECT_NE(cache.GetAnimation("walk"), nullptr);
}

TEST_F(VAnimCacheTest, EmptyFolderBuildsAnEmptyPack) {
    // No source is written here, so the folder has to be made by hand. A pack without animations
    // still counts as a loaded pack.
    ASSERT_EQ(mkdir("vanim", 0755), 0);
    LoadCache();
    VAnimCache& cache = VAnimCache::Instance();
    EXPECT_EQ(cache.GetPackCount(), 1u);
    EXPECT_TRUE(util::FileExists("vanim/mega.p2k"));
    std::vector<std::string> names;
    cache.GetAnimationNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(cache.GetAnimation("idle"), nullptr);
}

// The pack cannot be written: by a folder the process may not write into (not for the
// superuser, who writes anyway) or by a folder standing where the pack would go.
TEST_F(VAnimCacheTest, UnwritablePackKeepsTheBuiltAnimations) {
    WriteSource("idle", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f)});
    for (const bool readOnlyFolder : {true, false}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "folder in the pack's place");
        if (readOnlyFolder && geteuid() == 0) continue;
        if (readOnlyFolder) {
            // Mode 0555 still lets the sources be listed and read; only creating the pack file
            // inside the folder fails.
            ASSERT_EQ(chmod("vanim", 0555), 0);
        } else {
            // A folder under the pack's name cannot be opened as a file for writing, whoever runs
            // the test. FileExists has to answer false for it below.
            ASSERT_EQ(mkdir("vanim/mega.p2k", 0755), 0);
        }
        testsupport::LogCapture log;
        LoadCache();
        // Write access comes back before the expectations, as a failed ASSERT would leave the test
        // early, and the second pass has to create a folder in here.
        if (readOnlyFolder) chmod("vanim", 0755);
        EXPECT_FALSE(util::FileExists("vanim/mega.p2k"));
        EXPECT_TRUE(log.Contains("Unable to open file vanim/mega.p2k for exporting vertex animations"));
        EXPECT_TRUE(log.Contains("keeping its 1 built animations in memory"));
        EXPECT_EQ(VAnimCache::Instance().GetPackCount(), 1u);
        VAnimData* idle = VAnimCache::Instance().GetAnimation("idle");
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->objects.size(), 1u);
        std::vector<std::string> names;
        VAnimCache::Instance().GetAnimationNames(names);
        EXPECT_EQ(names, std::vector<std::string>{"idle"});
    }
}

TEST_F(VAnimCacheTest, LaterPacksAnswerFirst) {
    WriteSource("idle", {vanimtest::Square("base_body", "a.png", 0.0f, 0.0f, 0.0f, 10.0f)});
    WriteSource("walk", {vanimtest::Square("base_body", "a.png", 0.0f, 0.0f, 0.0f, 10.0f)});
    LoadCache();
    // Rewrites one source after the first pack was loaded, so the two packs hold different idles
    // and the object's name tells which of them answered.
    WriteSource("idle", {vanimtest::Square("extra_body", "a.png", 0.0f, 0.0f, 0.0f, 10.0f)});
    ASSERT_TRUE(bones::VAnimFile().BuildFromFolder("extra.p2k", "vanim"));
    VAnimCache& cache = VAnimCache::Instance();
    ASSERT_TRUE(cache.LoadMegaPak("extra.p2k", false));
    // A failed load must not disturb the packs already there; the name list below still shows
    // both.
    EXPECT_FALSE(cache.LoadMegaPak("missing.p2k", false));

    VAnimData* idle = cache.GetAnimation("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->objects[0].name.name, "extra_body");
    // Names are appended to what the vector holds, pack by pack, and a name present in both packs
    // is listed twice.
    std::vector<std::string> names{"kept"};
    cache.GetAnimationNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "idle", "walk", "idle", "walk"}));
}

}  // namespace
