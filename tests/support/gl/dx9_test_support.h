#pragma once
// What the renderer tests share: a window handler and application hooks that record what
// the renderer asks of them, and one offscreen window with its renderer for every test of
// the executable. Each test starts from a 64 x 64 windowed back buffer (logical size the
// same, draw scale 1), the renderer's default states, no simulated loss, and the back
// buffer cleared to opaque black. Waits of the renderer are recorded, not slept.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/support/gl/screen_state_guard.h"
#include "tests/support/colour_near.h"

namespace dx9test {

constexpr uint32_t kSize = 64;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class TestWindowHandler : public graphics::WindowHandler {
public:
    void DestroyWindow() override { ++destroyCalls; }
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
    std::string GetSaveFolder() override { return saveFolder; }

    int destroyCalls = 0;
    std::string saveFolder;
    std::vector<std::u16string> boxCaptions;
};

class TestHooks : public graphics::GraphicsAppHooks {
public:
    void OnDeviceRecreated() override { ++deviceRecreated; }
    uint32_t GetMinimumProcessor() override { return minimumProcessor; }
    void AddAppWarning(int32_t code) override { warnings.push_back(code); }
    int32_t GetConfigInt(const std::string& key, int32_t fallback) override;
    void ExitProcess(int32_t code) override { exitCodes.push_back(code); }
    void Clear();

    int deviceRecreated = 0;
    uint32_t minimumProcessor = 0;
    std::vector<int32_t> warnings;
    std::vector<int32_t> exitCodes;
    std::map<std::string, int32_t> config;
};

// The handler state every test starts from: 64 x 64 logical and back buffer in a window on
// a 1024 x 768 desktop (the offscreen display), with focus.
graphics::WindowState DefaultWindowState();

// The waits the renderer asked for since the test began, in milliseconds.
std::vector<uint32_t>& Sleeps();

// Channel-wise comparison with a tolerance, shared with the other pixel-reading suites.
using testsupport::ColourNear;

class Dx9Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static graphics::Dx9Graphics& Gfx();
    static TestWindowHandler& Handler();
    static TestHooks& Hooks();
    static platform::Window& Window();

    // The back buffer as ARGB words, top row first.
    std::vector<uint32_t> ReadBack();
    uint32_t Pixel(int32_t x, int32_t y);
    // A texture of ARGB words, row by row.
    std::unique_ptr<gpu::Texture> MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& argb);
    // A quad over whole pixels [x0, x1) x [y0, y1) drawn through the quad builders.
    void DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour);

private:
    std::unique_ptr<testsupport::ScreenStateGuard> m_screen;
};

}  // namespace dx9test
