// Video streams on the offscreen device, playing clips written into the test's working
// folder: the clip registry, frames shown at their times (plain, alpha, 16-bit, half
// resolution), loading before the device is ready, a device recreation, the first-frame
// timeout, the end of a pass and looping, seeking and the kit's worker threads.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/res/free_heap.h"
#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/dx9/images/dx9_theora.h"
#include "engine/graphics/video/theora_stream.h"
#include "platform/video/video.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/video_clips.h"
#include "tests/support/wait_until.h"

namespace theorastreamtest {

using graphics::DX9Theora;
using graphics::TheoraStream;
using imagestest::ImagesGlTest;
using testsupport::ClipFrame;

// Colours as RGB without alpha. Tests that check alpha put it into the top byte themselves.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080;
// The longest a wait may take before it counts as failed. Decoding runs on worker threads, so the
// tests poll up to this limit; a wait ends as soon as its condition holds.
constexpr std::chrono::seconds kPatience{10};

// The time TestClock gives once a test installs it. It is moved by hand, so a ten-second timeout
// needs no real waiting, and it is a global because the clock function takes no arguments.
float g_now = 0.0f;
float TestClock() { return g_now; }

// Handler for a stream's `finished` event. The second argument is the pointer given to Subscribe,
// which has to point to an int.
void CountFinished(TheoraStream*, void* counter, uint32_t) { ++*static_cast<int*>(counter); }

// A clip that hands out what the test puts in `next`; with nothing there, a decoder that
// never delivers (a worker stuck on a slow disk): no frame, not done. Neither a stall nor a
// frame of another size mid-clip can be made with a real file, so this stands in for the
// kit's clip.
class ScriptedClip : public video::Clip {
public:
    // Looking does not take the frame: the same one comes back until PopFrame clears it.
    const video::Frame* GetNextFrame() override { return next; }
    void PopFrame() override {
        next = nullptr;
        ++pops;
    }
    bool SeekToNextFrame() override { return false; }
    float GetTimePosition() const override { return 0.0f; }
    float GetDuration() const override { return 1.0f; }
    float GetFPS() const override { return 10.0f; }
    int32_t GetWidth() const override { return 32; }
    int32_t GetHeight() const override { return 32; }
    int32_t GetStride() const override { return 32; }
    bool HasAudio() const override { return false; }
    const std::string& GetPath() const override { return m_path; }
    void Pause() override { m_paused = true; }
    void Resume() override { m_paused = false; }
    bool IsPaused() const override { return m_paused; }
    // Counted so that a test can show that an aborted clip is not started again.
    void Restart() override { ++restarts; }
    void Seek(float) override {}
    // The clip does not report an end, so a stream without frames can finish only through its own
    // timeout.
    bool IsDone() const override { return false; }

    // Not owned: the frame and its pixels have to live until they are popped.
    const video::Frame* next = nullptr;
    int pops = 0;
    int restarts = 0;

private:
    std::string m_path = "video/scripted.ogv";
    bool m_paused = false;
};

// A stream playing a scripted clip, set up as Recreate sets up a clip of the kit: the
// clip's size, a texture, and waiting for the first frame since the clock's time now.
class ScriptedStream : public DX9Theora {
public:
    // The wait for the first frame is measured from m_createdAt, which is taken from g_now here. A
    // test of the timeout therefore installs TestClock and sets g_now before it makes the stream.
    explicit ScriptedStream(ScriptedClip& clip) {
        m_name = clip.GetPath();
        m_clip = &clip;
        m_width = static_cast<uint32_t>(clip.GetWidth());
        m_height = static_cast<uint32_t>(clip.GetHeight());
        m_stride = clip.GetStride();
        m_createdAt = g_now;
        m_waitingFirstFrame = true;
        // Comes last because it takes no arguments: the size and stride have to be in the members
        // by then.
        CreateTexture();
    }
    // The clip is not the kit's: it is not given back to it.
    ~ScriptedStream() override { m_clip = nullptr; }
};

// The clip registry, the video manager and the clock are static in TheoraStream and would carry
// over from one test to the next. SetUp therefore starts from a clean registry and the normal
// clock, and TearDown clears them again together with the renderer's 16-bit and low-memory
// switches.
class TheoraStreams : public ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        TheoraStream::ResetRegistry();
        TheoraStream::SetClockForTests(nullptr);
    }
    void TearDown() override {
        TheoraStream::ShutdownManager();
        TheoraStream::ResetRegistry();
        TheoraStream::SetClockForTests(nullptr);
        Renderer().SetDisplay16Bit(false);
        Renderer().SetLowTextureMemory(false);
        ImagesGlTest::TearDown();
    }

    // Writes a clip under the working folder; the relative name back.
    std::string Clip(const std::string& name, int32_t width, int32_t height, int32_t fps,
                     const std::vector<ClipFrame>& frames, bool alphaLayout = false) {
        const std::filesystem::path path = Folder().File(name);
        // Clip names carry a folder such as "video/", which has to exist before the file can be
        // written.
        std::filesystem::create_directories(path.parent_path());
        EXPECT_EQ(testsupport::WriteColourClip(path.string(), width, height, fps, frames, alphaLayout), "") << name;
        return name;
    }

    // The caller owns the stream. The cast relies on the device renderer making DX9Theora objects.
    // A name that is not found still gives a stream, one without a clip, so tests look at HasClip
    // before they use the picture.
    std::unique_ptr<DX9Theora> Open(const std::string& name) {
        return std::unique_ptr<DX9Theora>(static_cast<DX9Theora*>(Renderer().CreateVideo(name)));
    }

    // Ticks until the stream shows a frame it had not shown before (the workers decode
    // ahead on their own time).
    static bool TickToNextFrame(TheoraStream& stream) {
        // Taken before the first tick, so a frame shown by that very tick counts. Going by the
        // count and not by the picture also works when two frames look alike.
        const uint32_t before = stream.GetFramesShown();
        return testsupport::WaitUntil(
            [&] {
                stream.Tick();
                return stream.GetFramesShown() > before;
            },
            kPatience, std::chrono::milliseconds(2));
    }
    static bool AdvanceToNextFrame(TheoraStream& stream, float seconds) {
        // Time moves once, here. The polling that follows calls Tick without adding time, so a
        // slow decoder delays the frame but does not change which one is due.
        TheoraStream::TickAll(seconds);
        return TickToNextFrame(stream);
    }

    // Ticks until the picture shows that colour: the frame due now, once the workers have
    // decoded up to it.
    bool ShowsColour(DX9Theora& stream, uint32_t rgb, int tolerance) {
        const bool shown = testsupport::WaitUntil(
            [&] {
                stream.Tick();
                return testsupport::ColourNear(DrawnCentre(stream), rgb, tolerance);
            },
            kPatience, std::chrono::milliseconds(2));
        // A wait that ran out gets one last look at the picture, without another tick.
        return shown ? true : static_cast<bool>(testsupport::ColourNear(DrawnCentre(stream), rgb, tolerance));
    }

    // The picture drawn over the whole back buffer with its used texture part; the centre.
    uint32_t DrawnCentre(DX9Theora& stream) {
        DrawImage(&stream, 0, 0, 64, 64, stream.GetUVScale().x, stream.GetUVScale().y);
        // The mask drops the alpha byte, so the result compares directly with the six-digit colour
        // constants.
        return PixelAt(ReadBack(), 32, 32) & 0xFFFFFFu;
    }
    // Reads the texture itself and keeps the alpha byte, which DrawnCentre masks away.
    static uint32_t TexelAt(DX9Theora& stream, uint32_t x, uint32_t y) {
        img::Picture picture;
        EXPECT_TRUE(images::ReadTextureLevel(*stream.GetTexture(), 0, 0, 0, picture));
        return picture.GetArgb(x, y);
    }
};

TEST_F(TheoraStreams, FramesOfKnownColoursShowAtTheirTimes) {
    // At 10 frames a second the five colours are due at 0, 0.1, 0.2, 0.3 and 0.4 seconds, and the
    // clip lasts 0.5.
    Clip("video/colours.ogv", 64, 48, 10, {{kRed}, {kGreen}, {kBlue}, {kWhite}, {kGrey}});
    const struct {
        const char* mode;
        bool display16, lowMemory;
        // The 16-bit mode gets a wider margin because a 565 texel keeps just 5 bits of red and
        // blue and 6 of green, on top of what video coding loses.
        int tolerance;
    } modes[] = {{"plain", false, false, 12}, {"16-bit", true, false, 16}, {"half resolution", false, true, 12}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        Renderer().SetDisplay16Bit(mode.display16);
        Renderer().SetLowTextureMemory(mode.lowMemory);
        std::unique_ptr<DX9Theora> stream = Open("colours");
        ASSERT_TRUE(stream->HasClip());
        EXPECT_EQ(stream->IsRgb565(), mode.display16);
        EXPECT_EQ(stream->IsHalfRes(), mode.lowMemory);
        // The stream reports the clip's own size in all three modes, at half resolution too.
        EXPECT_EQ(stream->GetWidth(), 64u);
        EXPECT_EQ(stream->GetHeight(), 48u);
        EXPECT_EQ(stream->GetFPS(), 10);
        EXPECT_NEAR(stream->GetDuration(), 0.5f, 0.01f);
        // A clip that is open but has shown no frame is not ready; the first tick that shows one
        // changes that.
        EXPECT_FALSE(stream->IsReady());

        ASSERT_TRUE(TickToNextFrame(*stream));
        EXPECT_TRUE(stream->IsReady());
        EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kRed, mode.tolerance));
        ASSERT_TRUE(AdvanceToNextFrame(*stream, 0.1f));
        EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kGreen, mode.tolerance));
        // Blue is late by then: white is the frame due.
        TheoraStream::TickAll(0.2f);
        // The time is now 0.1 + 0.2 = 0.3 seconds, where white is due. Waiting for just one new
        // frame could stop at blue if white is not decoded yet, so this waits for the colour.
        EXPECT_TRUE(ShowsColour(*stream, kWhite, mode.tolerance));
        EXPECT_NEAR(stream->GetLastTime(), 0.3f, 0.001f);
    }
}

TEST_F(TheoraStreams, AlphaVideoTakesItsAlphaFromTheRightHalf) {
    // Each frame is written as 48 columns of colour followed by 48 that carry its alpha, which
    // makes the 96 checked below.
    Clip("video/glow.oga", 48, 32, 10, {{kGreen, 0x40}, {kBlue, 0xC0}}, true);
    std::unique_ptr<DX9Theora> stream = Open("glow");
    ASSERT_TRUE(stream->HasClip());
    EXPECT_TRUE(stream->IsAlphaVideo());
    EXPECT_EQ(stream->GetWidth(), 96u) << "the clip's frames hold both halves";
    EXPECT_EQ(stream->GetTexture()->GetDesc().format, gpu::Format::A8R8G8B8);
    EXPECT_EQ(stream->GetTexture()->GetDesc().width, 64) << "half the stride of 128";
    // 48 of the texture's 64 columns hold picture; the rest is padding.
    EXPECT_FLOAT_EQ(stream->GetUVScale().x, 48.0f / 64);
    math::Vec2 size;
    stream->GetScreenSize(size);
    EXPECT_FLOAT_EQ(size.x, 48.0f / 64) << "the colour half on a 64-pixel screen";
    EXPECT_FLOAT_EQ(size.y, 32.0f / 64);

    ASSERT_TRUE(TickToNextFrame(*stream));
    // The expected word has the frame's alpha in its top byte, 0x40 here and 0xC0 for the next
    // frame. Reading a texel is needed because a drawn picture would not show the alpha.
    EXPECT_TRUE(testsupport::ColourNear(TexelAt(*stream, 20, 16), 0x40000000u | kGreen, 12));
    ASSERT_TRUE(AdvanceToNextFrame(*stream, 0.1f));
    EXPECT_TRUE(testsupport::ColourNear(TexelAt(*stream, 20, 16), 0xC0000000u | kBlue, 12));
}

TEST_F(TheoraStreams, TextureRowsFollowTheStrideAndHeightsRoundUp) {
    Clip("video/tall.ogv", 320, 300, 10, {{kRed}});
    Clip("video/wide.oga", 300, 64, 10, {{kRed, 0x80}}, true);
    const struct {
        const char* name;
        // A height of 300 goes up to 512, while 64 is a power of two and stays. The alpha clip's
        // frames are 600 columns wide, but its texture holds the 300 of colour and so needs no
        // more than 512.
        int32_t textureWidth, textureHeight;
    } cases[] = {{"tall", 512, 512}, {"wide", 512, 64}};
    for (const auto& c : cases) {
        std::unique_ptr<DX9Theora> stream = Open(c.name);
        ASSERT_TRUE(stream->HasClip()) << c.name;
        EXPECT_EQ(stream->GetTexture()->GetDesc().width, c.textureWidth) << c.name;
        EXPECT_EQ(stream->GetTexture()->GetDesc().height, c.textureHeight) << c.name;
    }
}

TEST_F(TheoraStreams, RegistryFindsClipsByBaseNameOrPath) {
    // The two clips called "intro" differ in colour, so the picture can tell later which of them
    // plays.
    Clip("video/intro.ogv", 32, 32, 10, {{kRed}});
    Clip("distro/intro.ogv", 32, 32, 10, {{kGreen}});
    Clip("video/glow.oga", 32, 32, 10, {{kBlue, 0x80}}, true);
    Clip("ce_video/extra.ogv", 32, 32, 10, {{kWhite}});
    Clip("movies/loose.ogv", 32, 32, 10, {{kWhite}});
    WriteFile("movies/later.ogv", "");
    const struct {
        const char* name;
        const char* path;  // null: not found
    } cases[] = {
        {"intro", "distro/intro.ogv"},     // a later folder wins
        {"INTRO", "distro/intro.ogv"},     // names ignore case
        {"glow", "video/glow.oga"},
        {"extra", "ce_video/extra.ogv"},
        {"video/intro.ogv", "distro/intro.ogv"},  // a path names its base name's record
        {"movies/loose.ogv", "movies/loose.ogv"},  // a path outside the folders
        {"loose", "movies/loose.ogv"},             // ... remembered under its base name
        {"movies/missing.ogv", nullptr},
        {"missing", nullptr},                      // the failure is remembered too
        {"nowhere", nullptr},                      // a bare name not in the registry
        {"", nullptr},
    };
    // The order of the cases matters: "loose" is found by its bare name because its path was asked
    // for just before, and "missing" comes after its path has failed.
    for (const auto& c : cases) {
        const graphics::StreamInfo* info = TheoraStream::FindStream(c.name);
        if (!c.path) {
            EXPECT_EQ(info, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->path, c.path) << c.name;
        EXPECT_TRUE(info->exists);
    }

    std::unique_ptr<DX9Theora> intro = Open("intro");
    EXPECT_EQ(intro->GetName(), "distro/intro.ogv");
    ASSERT_TRUE(TickToNextFrame(*intro));
    EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*intro), kGreen, 12)) << "the clip of \"distro\" plays";
    EXPECT_TRUE(Open("glow")->IsAlphaVideo());

    std::unique_ptr<DX9Theora> unknown = Open("nowhere");
    // The stream exists although its name is unknown, and loading again by hand fails as well. It
    // counts as done, so code that waits for its end is not held up.
    EXPECT_FALSE(unknown->Load("nowhere"));
    EXPECT_FALSE(unknown->HasClip());
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_EQ(unknown->GetTexture(), nullptr);
}

TEST_F(TheoraStreams, ALoadBeforeTheDeviceIsReadyWaitsForIt) {
    Clip("video/intro.ogv", 32, 32, 10, {{kRed}, {kGreen}});
    // The device is lost before the stream is opened, so the load has to be put off from the
    // start.
    Renderer().GetDevice()->SimulateState(gpu::DeviceState::Lost);
    ASSERT_FALSE(Renderer().CheckDevice());

    std::unique_ptr<DX9Theora> stream = Open("intro");
    EXPECT_TRUE(stream->IsPending());
    EXPECT_FALSE(stream->HasClip());
    // Tick returns true while the load is waiting, so the result does not tell whether a clip is
    // open.
    EXPECT_TRUE(stream->Tick());
    EXPECT_FALSE(stream->HasClip()) << "nothing happens while the device is not ready";
    EXPECT_FALSE(stream->Load("")) << "an empty name does not wait";

    // Asked for again after the empty name was refused, so that the wait is for this clip whatever
    // the refused call left behind.
    EXPECT_TRUE(stream->Load("intro"));
    // In Direct3D 9 a lost device has to reach the "not reset" state before a reset can succeed.
    Renderer().GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    ASSERT_TRUE(Renderer().ResetWindow(dx9test::kSize, dx9test::kSize, false));
    // By the first tick after the reset the waiting load must have been carried out.
    stream->Tick();
    EXPECT_FALSE(stream->IsPending());
    ASSERT_TRUE(stream->HasClip());
    EXPECT_EQ(stream->GetName(), "video/intro.ogv");
    ASSERT_TRUE(TickToNextFrame(*stream));
    EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kRed, 12));
}

TEST_F(TheoraStreams, ADeviceRecreationResumesAtTheLastPosition) {
    Clip("video/steps.ogv", 32, 32, 10, {{kRed}, {kGreen}, {kBlue}, {kWhite}, {kGrey}, {kRed}});
    std::unique_ptr<DX9Theora> stream = Open("steps");
    ASSERT_TRUE(TickToNextFrame(*stream));
    // 0.3 seconds is the time of the fourth frame, white. The first and last frames are both red,
    // so a stream that went back to the start would show the wrong colour.
    TheoraStream::TickAll(0.3f);
    ASSERT_TRUE(ShowsColour(*stream, kWhite, 12));

    // Three failed resets make the next one recreate the device.
    graphics::Dx9Graphics& g = Renderer();
    g.GetDevice()->SimulateResetFailures(3, gpu::kDeviceLost);
    g.GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    ASSERT_FALSE(g.CheckDevice());
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(g.ResetWindow(dx9test::kSize, dx9test::kSize, false));
    ASSERT_TRUE(g.NeedsDeviceRecreate());
    // The capture starts after the failed resets, so the message has to come from the one that
    // recreates the device.
    testsupport::LogCapture log;
    ASSERT_TRUE(g.ResetWindow(dx9test::kSize, dx9test::kSize, false));
    EXPECT_TRUE(log.Contains("Creating texture for theora surface 32x32, video/steps.ogv")) << log.Text();

    ASSERT_TRUE(stream->HasClip());
    ASSERT_NE(stream->GetTexture(), nullptr);
    // The recreated stream may have shown its frame already, depending on how fast the decoder
    // was. Waiting for another one then could run into the time limit, because the clip's time
    // stands still here.
    if (stream->GetFramesShown() == 0 || !stream->IsReady()) {
        ASSERT_TRUE(TickToNextFrame(*stream));
    }
    EXPECT_NEAR(stream->GetLastTime(), 0.3f, 0.001f);
    EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kWhite, 12)) << "not back at the start";
    // 0.4 seconds is the grey frame's time: the clip goes on from where it was, and its frames
    // keep their times.
    ASSERT_TRUE(AdvanceToNextFrame(*stream, 0.1f));
    EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kGrey, 12));
}

TEST_F(TheoraStreams, AClipWithoutAFirstFrameIsAbortedAfterTenSeconds) {
    TheoraStream::SetClockForTests(&TestClock);
    // Set before the stream is made, which takes its starting time from here.
    g_now = 100.0f;
    // Declared before the stream, which points to it, so that the clip is destroyed after it.
    ScriptedClip clip;
    ScriptedStream stream(clip);
    int finished = 0;
    stream.finished.Subscribe(&finished, &CountFinished);
    // Looping is on to show that the abort takes precedence over a restart.
    stream.SetLoop(true);

    // 9.9 seconds of waiting are still allowed; the 10.5 reached further down are too many.
    g_now = 109.9f;
    testsupport::LogCapture log;
    stream.Tick();
    EXPECT_FALSE(stream.IsAborted());
    EXPECT_FALSE(stream.IsDone());
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(log.Contains("Waited too long"));
    g_now = 110.5f;
    stream.Tick();
    EXPECT_TRUE(log.Contains("Waited too long to start, aborting clip video/scripted.ogv")) << log.Text();
    EXPECT_TRUE(stream.IsAborted());
    EXPECT_TRUE(stream.IsDone());
    EXPECT_EQ(finished, 1);
    stream.Tick();
    EXPECT_EQ(finished, 1) << "an aborted clip fires once";
    EXPECT_EQ(clip.restarts, 0) << "and does not loop";
    EXPECT_FALSE(clip.IsPaused()) << "the polls leave the clip as they found it";
}

TEST_F(TheoraStreams, AFrameOfAnotherSizeMakesTheTextureAgain) {
    ScriptedClip clip;
    ScriptedStream stream(clip);
    ASSERT_NE(stream.GetTexture(), nullptr);
    EXPECT_EQ(stream.GetTexture()->GetDesc().width, 32);
    // The frame is wider and lower than the 32 x 32 clip, so a texture that followed just one of
    // the two sides would show.
    const std::vector<uint32_t> pixels(64 * 16, 0x00FF0000);
    video::Frame frame;
    frame.width = 64;
    frame.height = 16;
    frame.stride = 64;
    // The frame merely points at the pixels, so the vector has to stay alive through the tick.
    frame.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
    clip.next = &frame;
    testsupport::LogCapture log;
    stream.Tick();
    EXPECT_TRUE(log.Contains("frame dimensions changed mid-frame!! recreating texture...")) << log.Text();
    EXPECT_EQ(stream.GetWidth(), 64u);
    EXPECT_EQ(stream.GetHeight(), 16u);
    EXPECT_EQ(stream.GetTexture()->GetDesc().width, 64);
    EXPECT_EQ(stream.GetTexture()->GetDesc().height, 16);
    // The frame that brought the new size is itself shown and then taken from the clip, once.
    EXPECT_EQ(clip.pops, 1);
    EXPECT_TRUE(stream.IsReady());
    // Column 40 lies beyond the old width of 32, so it can come only from the new texture. The
    // tolerance is 0 because these pixels did not go through video coding.
    EXPECT_TRUE(testsupport::ColourNear(TexelAt(stream, 40, 8) & 0xFFFFFFu, 0xFF0000, 0));
}

TEST_F(TheoraStreams, TheEndOfAPassFiresOnceAndALoopingClipStartsAgain) {
    // The three frames are due at 0, 0.1 and 0.2 seconds, so two steps of 0.1 lead from the first
    // to the last.
    Clip("video/short.ogv", 32, 32, 10, {{kRed}, {kGreen}, {kBlue}});
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        std::unique_ptr<DX9Theora> stream = Open("short");
        int finished = 0;
        stream->finished.Subscribe(&finished, &CountFinished);
        stream->SetLoop(loop);
        ASSERT_TRUE(TickToNextFrame(*stream));
        EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kRed, 12));
        // Each pass begins with red showing. The first has it from the tick above, the second from
        // the wait for the restart at the end of this loop.
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            ASSERT_TRUE(AdvanceToNextFrame(*stream, 0.1f));
            EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kGreen, 12));
            // This pass has not ended yet, so just the passes before it have been counted.
            EXPECT_EQ(finished, pass - 1);
            ASSERT_TRUE(AdvanceToNextFrame(*stream, 0.1f));
            EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kBlue, 12));
            // The pass ends once the last frame is taken and the decoder knows it was the last.
            ASSERT_TRUE(testsupport::WaitUntil(
                [&] {
                    stream->Tick();
                    return finished == pass;
                },
                kPatience));
            if (!loop) {
                // A further second and three more ticks would bring a second event if the end were
                // reported more than once.
                TheoraStream::TickAll(1.0f);
                for (int i = 0; i < 3; ++i) stream->Tick();
                EXPECT_EQ(finished, 1) << "a clip that does not loop ends once";
                EXPECT_TRUE(stream->IsDone());
                break;
            }
            // The first frame is due at once after the restart.
            ASSERT_TRUE(ShowsColour(*stream, kRed, 12)) << "the clip starts again";
            EXPECT_FALSE(stream->IsDone());
        }
        if (loop) {
            EXPECT_EQ(finished, 2);
        }
    }
}

TEST_F(TheoraStreams, SeekPauseAndTheFirstFrameWait) {
    Clip("video/steps.ogv", 32, 32, 10, {{kRed}, {kGreen}, {kBlue}, {kWhite}});
    std::unique_ptr<DX9Theora> stream = Open("steps");
    EXPECT_TRUE(stream->WaitForFirstFrame(25, 10));

    // Paused before seeking, so that the clip stays at the position it is sent to.
    stream->SetPaused(true);
    // 0.25 seconds lies between blue at 0.2 and white at 0.3, so blue is the frame due.
    EXPECT_TRUE(stream->Seek(0.25f));
    if (stream->GetFramesShown() == 0) {
        ASSERT_TRUE(TickToNextFrame(*stream));
    }
    EXPECT_TRUE(testsupport::ColourNear(DrawnCentre(*stream), kBlue, 12));
    const float position = stream->GetLastTime();
    // One second is longer than the whole clip of 0.4, so a pause that leaked any time would show.
    TheoraStream::TickAll(1.0f);
    stream->Tick();
    EXPECT_FLOAT_EQ(stream->GetLastTime(), position) << "a paused clip stands still";

    // A position beyond the end is accepted, but the stream's time has to stay within the clip.
    EXPECT_TRUE(stream->Seek(99.0f));
    EXPECT_LE(stream->GetLastTime(), stream->GetDuration() + 0.001f);

    // Without a clip both seeking and waiting report failure; the wait must not go on for a frame
    // that cannot come.
    std::unique_ptr<DX9Theora> none = Open("nothing");
    EXPECT_FALSE(none->Seek(0.1f));
    EXPECT_FALSE(none->WaitForFirstFrame(1, 1));
}

TEST_F(TheoraStreams, TheKitGetsAWorkerPerOpenClipAndGivesThemBack) {
    Clip("video/a.ogv", 32, 32, 10, {{kRed}});
    Clip("video/b.ogv", 32, 32, 10, {{kGreen}});
    // The capture starts before the first clip is opened, because the manager is made, and logs
    // its start, at that point.
    testsupport::LogCapture log;
    std::unique_ptr<DX9Theora> a = Open("a");
    ASSERT_NE(TheoraStream::GetManager(), nullptr);
    EXPECT_TRUE(log.Contains("Theora video manager [" + video::Manager::GetVersionString() + "] initialized!!"));
    EXPECT_EQ(TheoraStream::GetManager()->GetNumWorkerThreads(), 1);
    std::unique_ptr<DX9Theora> b = Open("b");
    EXPECT_TRUE(log.Contains("Increased video worker threads to 2 to handle multiple streams"));
    EXPECT_EQ(TheoraStream::GetManager()->GetNumWorkerThreads(), 2);
    EXPECT_EQ(Renderer().CountOpenVideoStreams(), 2);
    while (res::GetFreeHeapReleaseDelay() > 0) res::TickFreeHeapRelease();
    // The first clip is given back by destroying its stream, the second below by Close. Both ways
    // have to return it to the kit.
    a.reset();
    // Workers are added clip by clip but not taken away so: two remain while `b` is open, and the
    // count falls to one when no clip is left.
    EXPECT_EQ(TheoraStream::GetManager()->GetNumWorkerThreads(), 2) << "one clip is still open";
    // The loop above ran the delay down to zero, so a positive value can come only from closing
    // `a`.
    EXPECT_GT(res::GetFreeHeapReleaseDelay(), 0) << "a closed clip's blocks go back once its frame is let go";
    b->Close();
    EXPECT_EQ(Renderer().CountOpenVideoStreams(), 0);
    EXPECT_EQ(TheoraStream::GetManager()->GetNumWorkerThreads(), 1);
    // Close also lets the texture go, although the stream object lives on.
    EXPECT_EQ(b->GetTexture(), nullptr);

    TheoraStream::ShutdownManager();
    EXPECT_EQ(TheoraStream::GetManager(), nullptr);
}

}  // namespace theorastreamtest
