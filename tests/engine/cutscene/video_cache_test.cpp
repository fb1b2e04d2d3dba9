// Video scenes from the cache: handed out, given back and reused without reading the file
// again, preloaded; and the same cache as the effect layer's clip source once the seams are
// connected, so VIDEO effects play scenes and the effect system preloads them.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/vfx/system/sfx_video.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/anim/vfx/system/video_source.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_cache.h"
#include "engine/cutscene/video/video_effect.h"
#include "tests/engine/cutscene/video_test_support.h"

namespace videocachetest {

using cutscene::VFXEntryCache;
using cutscene::Video;
using cutscene::VideoCache;

// Ten frames of one 100 x 50 picture moving right from the scene's centre.
const char* const kLogo = R"(
VideoSettings = { NativeWidth = 1000, NativeHeight = 500 }
VideoObjects = { { Type = "sprite", Name = "logo", Vis = "sprite", VisImage = "box.png", Timeline = {
    { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 9, Pos = { 0.6, 0.5 } } } } })";

// Gives each test an empty scene cache and a fresh logo.lua in the working folder. The cache is
// shared by the whole process, so it is cleared both before and after a test; entries left by an
// earlier test would change the counts and could satisfy a request without the file.
class VideoCacheTest : public videotest::VideoSpriteTest {
protected:
    void SetUp() override {
        VideoSpriteTest::SetUp();
        VFXEntryCache::ClearAll();
        WriteFile("cutscenes/logo.lua", kLogo);
    }
    void TearDown() override {
        // The source is global as well. It is unset before the cache is cleared, so the effect
        // layer keeps no way to reach scenes that are going away.
        vfx::SetVideoSource(nullptr);
        VFXEntryCache::ClearAll();
        VideoSpriteTest::TearDown();
    }
    // Returns the given-back scenes first and the handed-out ones second: (1, 0) is one scene
    // waiting for reuse and none in use.
    static std::pair<int32_t, int32_t> Counts() {
        int32_t released = 0, inUse = 0;
        VFXEntryCache::GetCounts(released, inUse);
        return {released, inUse};
    }
};

TEST_F(VideoCacheTest, AGivenBackSceneIsReusedWithoutReadingItsFileAgain) {
    Video* video = VideoCache::Instance().GetVideo("logo");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetFileName(), "cutscenes/logo.lua");
    ASSERT_EQ(video->GetObjects().Count(), 1u);
    // The first tick places the objects and the second moves the clock to 0.1 s. With looping
    // switched on too, the scene differs from its file in two ways that reuse has to undo.
    video->Tick(0.0f, false);
    video->Tick(0.1f, false);
    video->SetLooping(true);
    VideoCache::Instance().ReleaseVideo(video);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));

    // With the file gone any attempt to read it fails, so getting the same pointer back proves
    // that the scene came from the cache.
    ASSERT_EQ(std::remove((Folder().Path() + "/cutscenes/logo.lua").c_str()), 0);
    Video* again = VideoCache::Instance().GetVideo("logo");
    EXPECT_EQ(again, video);
    EXPECT_FLOAT_EQ(again->GetTime(), 0.0f) << "restarted";
    EXPECT_FALSE(again->IsLooping()) << "reset to the file's settings";
    EXPECT_EQ(VideoCache::Instance().GetVideo("logo"), nullptr) << "a second copy needs the file";
    VideoCache::Instance().ReleaseVideo(again);
}

TEST_F(VideoCacheTest, PreloadingLeavesTheSceneLoadedAndGivenBack) {
    VideoCache::Instance().PreloadVideo("logo");
    VideoCache::Instance().PreloadVideo("absent");
    VideoCache::Instance().PreloadVideo("");
    // The missing file and the empty name add nothing to either count.
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
    EXPECT_EQ(VideoCache::Instance().GetVideo("absent"), nullptr);
}

// Adds the effect layer on top of the cache: connected seams, a table of VIDEO rows and a system
// to play them. Two rows share the file logo, and lost has no file.
class VideoEffectTest : public VideoCacheTest {
protected:
    void SetUp() override {
        VideoCacheTest::SetUp();
        cutscene::ConnectSeams();
        WriteFile("cutscenes/wave.lua", kLogo);
        WriteFile(vfx::VFXSystemData::kFileName, R"(SpecialFX = {
            { Name = "logo", Type = "VIDEO", File = "logo" },
            { Name = "wave", Type = "VIDEO", File = "wave" },
            { Name = "again", Type = "VIDEO", File = "logo" },
            { Name = "lost", Type = "VIDEO", File = "lost" },
        })");
        vfx::VFXSystemData::Instance().Load();
        m_system = std::make_unique<vfx::VFXSystem>();
    }
    void TearDown() override {
        // The system goes first, while the source and the cache still exist, because its effects
        // hold clips that belong to the cache.
        m_system.reset();
        VideoCacheTest::TearDown();
    }

    std::unique_ptr<vfx::VFXSystem> m_system;
};

TEST_F(VideoEffectTest, AVideoEffectPlaysASceneFromTheCacheAtItsPlaceAndGivesItBack) {
    ASSERT_NE(vfx::GetVideoSource(), nullptr);
    auto* effect = dynamic_cast<vfx::SFXVideo*>(m_system->Play("logo", 2.0f, {0.3f, 0.4f}, -1.0f, false));
    ASSERT_NE(effect, nullptr);
    auto* clip = dynamic_cast<cutscene::VideoEffect*>(effect->GetVideo());
    ASSERT_NE(clip, nullptr);
    Video& video = clip->GetVideo();
    EXPECT_EQ(Counts(), std::make_pair(0, 1));

    m_system->Update(0.0f);
    m_system->Update(0.1f);
    // The keys at frames 0 and 9 make ten frames.
    EXPECT_NEAR(clip->time, 0.1f, 1e-6f) << "the clip's fields follow the scene";
    EXPECT_EQ(clip->frameCount, 10);
    EXPECT_FLOAT_EQ(video.GetTime(), clip->time);

    // The scene's centre lands on the effect's place, drawn at the effect's scale.
    Gfx().ClearRecord();
    m_system->RenderDefault({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto box = Gfx().Draws()[0].Bounds();
    // The picture is under way between 0.5 and 0.6, so its place is read from the scene. Its
    // distance from the scene's centre is doubled by the scale; the picture's height of 0.4 gives
    // 200 pixels, and its width of 100 becomes 200.
    const float x = video.GetObjects().At(0)->GetPosition().x;
    EXPECT_NEAR((box.left + box.right) * 0.5f, (0.3f + (x - 0.5f) * 2.0f) * 1000.0f, 0.6f);
    EXPECT_NEAR((box.top + box.bottom) * 0.5f, 0.4f * 500.0f, 0.6f);
    EXPECT_NEAR(box.right - box.left, 200.0f, 0.6f);

    // Not looping: done once the clip has shown its last frame (a third of a second), then
    // given back.
    m_system->Update(0.1f);
    m_system->Update(0.1f);
    // The clock stands at 0.3 s, frame 9, just short of the end at ten frames.
    EXPECT_FALSE(m_system->IsDone(effect));
    for (int i = 0; i < 3; ++i) m_system->Update(0.1f);
    // The scene can still be read after it is given back, since the cache keeps it. Frame 10 is
    // the end, one past the last key.
    EXPECT_EQ(video.GetCurrentFrame(), 10);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
}

TEST_F(VideoEffectTest, PreloadingLoadsEveryVideoRowsSceneOnce) {
    m_system->PreloadVideos();
    // Four rows name three files; logo is loaded once for its two rows and lost adds nothing.
    EXPECT_EQ(Counts(), std::make_pair(2, 0)) << "logo and wave; the missing scene is skipped";
    // Without the file, the effect can play only the preloaded copy.
    ASSERT_EQ(std::remove((Folder().Path() + "/cutscenes/wave.lua").c_str()), 0);
    EXPECT_NE(m_system->Play("wave", {0.5f, 0.5f}, -1.0f, false), nullptr);
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
}

TEST_F(VideoEffectTest, OnlyTheCachesOwnClipsAreTakenBack) {
    vfx::VideoSource* source = vfx::GetVideoSource();
    vfx::EffectVideo* clip = source->GetVideo("logo");
    ASSERT_NE(clip, nullptr);
    clip->loop = true;  // as a decoration sets it
    // The clip passes its loop flag on to the scene when it ticks; a tick of zero time is enough.
    clip->Tick(0.0f, false);
    EXPECT_TRUE(static_cast<cutscene::VideoEffect*>(clip)->GetVideo().IsLooping());
    // A clip that the source did not hand out. It lives on the stack, so taking it into the cache
    // would leave a dangling pointer there.
    struct Foreign : vfx::EffectVideo {
        void Tick(float, bool) override {}
        void Render(const math::Vec2&, float) override {}
    } foreign;
    source->ReleaseVideo(&foreign);
    source->ReleaseVideo(nullptr);
    // Neither the foreign clip nor null changes the counts; the real clip is still out.
    EXPECT_EQ(Counts(), std::make_pair(0, 1));
    source->ReleaseVideo(clip);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
    EXPECT_EQ(source->GetVideo("lost"), nullptr);
}

}  // namespace videocachetest
