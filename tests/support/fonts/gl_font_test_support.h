#pragma once
// The fixture of the tests that draw fonts for real: the device renderer made the process's
// renderer on a hidden offscreen OpenGL window, FreeType looking for faces in a folder the
// suite chooses, and everything put back afterwards. Suites derive and pass their setup.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/screen_state_guard.h"

namespace platform {
class Window;
}

namespace fonttest {

struct GlFontSetup {
    std::string title;
    // The window, the back buffer and the logical screen, in pixels.
    uint32_t width = 128;
    uint32_t height = 64;
    // Where FreeType looks for the faces fonts name.
    std::string fontFolder;
    // The working folder while the test runs, empty to stay where the process is: the
    // renderer compiles the folder's shaders when its device starts.
    std::string dataFolder{};
    // Graphics::CreateFont makes FreeType fonts; removed again with the font shader backend.
    bool fontGlue = false;
};

class GlFontTest : public testing::Test {
protected:
    explicit GlFontTest(GlFontSetup setup);
    ~GlFontTest() override;

    void SetUp() override;
    void TearDown() override;

    // The back buffer as ARGB words, top row first.
    std::vector<uint32_t> ReadBack();

    graphics::Dx9Graphics* m_graphics = nullptr;

private:
    GlFontSetup m_setup;
    std::unique_ptr<platform::Window> m_window;
    dx9test::TestWindowHandler m_handler;
    dx9test::TestHooks m_hooks;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    std::unique_ptr<testsupport::ScreenStateGuard> m_screen;
    std::string m_previousFolder;
    std::string m_previousDir;
};

}  // namespace fonttest
