// Device loss and recovery: the device layer simulates a lost device, a device that waits
// for a reset and resets that fail; the renderer's retries, resets and recreation run
// against it with their log lines.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"

namespace dx9test {
namespace {

using Dx9DeviceLossTest = Dx9Test;

// One call and what it must return and log. The steps of a list act on the same renderer, so each
// starts from the state the one before it left, and their order matters.
struct Step {
    const char* what;
    std::function<bool()> run;
    bool expected;
    std::vector<std::string> logged;     // fragments that must appear
    std::vector<std::string> notLogged;  // fragments that must not
};

void RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A new capture for each step, so a line logged earlier can neither satisfy nor spoil the
        // checks of this one.
        testsupport::LogCapture log;
        EXPECT_EQ(step.run(), step.expected);
        for (const std::string& text : step.logged) EXPECT_TRUE(log.Contains(text)) << text << "\n" << log.Text();
        for (const std::string& text : step.notLogged) EXPECT_FALSE(log.Contains(text)) << text;
    }
}

TEST_F(Dx9DeviceLossTest, ALostDeviceIsRetestedTwiceThenResetAndRecovers) {
    graphics::Dx9Graphics& g = Gfx();
    // Asks for the size the window already has, so the call serves to recover the device and not
    // to resize.
    auto reset = [&] { return g.ResetWindow(kSize, kSize, false); };
    // Two calls only test the device, and the third goes on to the reset whatever the test says.
    // This is why the counter in the log stops at [2/2]. The last reset succeeds once the device
    // reports that it waits for one.
    RunSteps({
        {"the loss is noticed", [&] { g.GetDevice()->SimulateState(gpu::DeviceState::Lost); return g.CheckDevice(); },
         false, {}, {}},
        {"first retry", reset, false,
         {"Device was lost, trying to reacquire...", "\t\tUnable to test cooperative level! [D3DERR_DEVICELOST]",
          "\t\t... will retry testing cooperative level again [1/2]"},
         {"Unable to reset 3D Device"}},
        {"second retry", reset, false, {"\t\t... will retry testing cooperative level again [2/2]"}, {}},
        {"the third attempt resets anyway, which a lost device refuses", reset, false,
         {"Unable to reset 3D Device.. try again later [D3DERR_DEVICELOST]"}, {"again [3/2]"}},
        {"the device waits for its reset now",
         [&] {
             g.GetDevice()->SimulateState(gpu::DeviceState::NotReset);
             return reset();
         },
         true, {"\t\t... now trying to reset...", "\t\tDevice reset!"}, {"prev reset issues"}},
        {"drawing can begin again", [&] { return g.BeginScene(); }, true, {}, {}},
    });
    // Closes the scene that the last step opened.
    g.EndScene();
    EXPECT_FALSE(g.IsDeviceLost());
    EXPECT_FALSE(g.NeedsDeviceRecreate());
    // Told after each reset that went as far as the device (the third and the fourth).
    EXPECT_EQ(Hooks().deviceRecreated, 2);
    // One wait after each failed cooperative test (the third too) and after the failed reset.
    EXPECT_EQ(Sleeps(), std::vector<uint32_t>({100, 100, 100, 100}));
}

TEST_F(Dx9DeviceLossTest, ThreeFailedResetsRecreateTheDeviceWithVerticalSync) {
    graphics::Dx9Graphics& g = Gfx();
    auto reset = [&] { return g.ResetWindow(kSize, kSize, false); };
    // The failures are set up in advance and used up by the next three resets, so the fourth would
    // find a device that works again.
    g.GetDevice()->SimulateResetFailures(3, gpu::kDeviceLost);
    g.GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    // Lets the renderer notice the state; the resets that follow then start from a device known to
    // be lost.
    ASSERT_FALSE(g.CheckDevice());
    // The third step folds two checks into one result: it is false only if the reset fails and the
    // renderer has also asked for a recreation. The fourth call then builds a new device instead
    // of resetting the old one.
    RunSteps({
        {"first failed reset", reset, false, {"Unable to reset 3D Device.. try again later [D3DERR_DEVICELOST]"},
         {"now trying to reset"}},
        {"second failed reset", reset, false, {"\t\t... now trying to reset...", "Unable to reset 3D Device"}, {}},
        {"third failed reset", [&] { return reset() || !g.NeedsDeviceRecreate(); }, false,
         {"Unable to reset 3D Device"}, {}},
        {"the next reset recreates the device", reset, true,
         {"\t\t... but have prev reset issues; try enabling vsync first...", "Trying to initialize full HWTL card",
          "Initialized Pure D3D HWTL!", "\t\tDevice reset!"},
         {}},
    });
    EXPECT_FALSE(g.NeedsDeviceRecreate());
    EXPECT_FALSE(g.IsDeviceLost());
    // Vertical sync was switched on by the recreation, and it must show in both places: the
    // renderer's own flags and the parameters the device was created with.
    EXPECT_TRUE(g.GetFlags().verticalSync);
    EXPECT_TRUE(g.GetPresentParams().vsync);
}

TEST_F(Dx9DeviceLossTest, AFailedRecreationClosesTheWindowAndReportsFailure) {
    graphics::Dx9Graphics& g = Gfx();
    // Another failure code than in the test above, yet three such failures lead to the recreation
    // in the same way.
    g.GetDevice()->SimulateResetFailures(3, gpu::kDeviceNotReset);
    g.GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    ASSERT_FALSE(g.CheckDevice());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.ResetWindow(kSize, kSize, false));
    ASSERT_TRUE(g.NeedsDeviceRecreate());
    // Creation falls back from one kind of device to the next, down to software T&L; three
    // failures are enough to use up every attempt.
    g.GetDriver()->SimulateCreateFailures(3, gpu::kNotAvailable);
    RunSteps({{"recreation fails", [&] { return g.ResetWindow(kSize, kSize, false); }, false,
               {"Unable to create 3D Device", "Trying to initialize software T&L card",
                "DX Error: D3DERR_NOTAVAILABLE", "Failed to recreate the device!! Force to shutdown"},
               {}}});
    EXPECT_EQ(Handler().destroyCalls, 1);
    EXPECT_TRUE(g.IsDeviceLost());
    // The old device is gone and no new one took its place, so after a failed recreation the
    // pointer must be checked before use. BeginScene below copes with it and returns false.
    EXPECT_EQ(g.GetDevice(), nullptr);
    EXPECT_FALSE(g.BeginScene());
}

TEST_F(Dx9DeviceLossTest, BeginSceneAndPresentNoticeALostDevice) {
    graphics::Dx9Graphics& g = Gfx();
    ASSERT_TRUE(g.BeginScene());
    g.EndScene();
    g.GetDevice()->SimulateState(gpu::DeviceState::Lost);
    // Present finds the loss without a log line. BeginScene then relies on the flag already set;
    // its step is false only if it fails and the flag still stands.
    RunSteps({
        {"present", [&] { return g.Present(); }, false, {}, {}},
        {"a lost device is not tested again", [&] { return g.BeginScene() || !g.IsDeviceLost(); }, false, {},
         {"TestCooperativeLevel"}},
    });
    EXPECT_FALSE(g.CanDrawNow());
    // One wait for the two calls together: the second does not wait again for a loss that is
    // already known.
    EXPECT_EQ(Sleeps(), std::vector<uint32_t>({100}));
}

// The device is equally unusable in both halves and BeginScene fails in both. While the window
// idles unfocused the warning is left out, so a waiting program does not fill its log.
TEST_F(Dx9DeviceLossTest, BeginSceneWarnsAboutTheCooperativeLevelUnlessIdling) {
    graphics::Dx9Graphics& g = Gfx();
    g.GetDevice()->SimulateState(gpu::DeviceState::NotReset);
    RunSteps({{"warned", [&] { return g.BeginScene(); }, false,
               {"Failed D3D device TestCooperativeLevel! [D3DERR_DEVICENOTRESET]"}, {}}});
    EXPECT_TRUE(g.IsDeviceLost());

    // The renderer must be healthy again before the second half, because a device already marked
    // as lost is not tested and would log nothing anyway.
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    Handler().GetState().idlingUnfocused = true;
    g.GetDevice()->SimulateState(gpu::DeviceState::Lost);
    RunSteps({{"idling", [&] { return g.BeginScene(); }, false, {}, {"TestCooperativeLevel"}}});
}

TEST_F(Dx9DeviceLossTest, DeviceLostReleasesWhatDoesNotSurviveAReset) {
    graphics::Dx9Graphics& g = Gfx();
    auto texture = MakeTexture(1, 1, {kWhite});
    // Binds a texture and, with the flushed quad below, fills the rings, so that there is
    // something to release.
    g.BindTexture(0, texture.get());
    DrawQuad(0, 0, 4, 4, kWhite);
    g.FlushBatch();
    ASSERT_FALSE(g.GetVertexSets().empty());
    g.OnDeviceLost();
    EXPECT_TRUE(g.GetVertexSets().empty());
    // The device lets go of the binding only; the texture itself still belongs to this test.
    EXPECT_EQ(g.GetDevice()->GetTexture(0), nullptr);
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    g.ResetRenderStates();  // a reset returns the device to its own defaults
    // Both logical targets must exist again after the reset.
    ASSERT_NE(g.GetLogicalTarget(0), nullptr);
    ASSERT_NE(g.GetLogicalTarget(1), nullptr);
    DrawQuad(0, 0, 4, 4, kGreen);
    // Drawing through the rebuilt rings must give the exact colour, hence the tolerance of 0; the
    // pixel lies inside the 4 x 4 quad.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), kGreen, 0));
}

}  // namespace
}  // namespace dx9test
