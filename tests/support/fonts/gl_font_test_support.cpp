/*
 * Brings up the device renderer on a hidden window for each test and reads its pixels back. SetUp
 * first moves to the folders the suite names, then makes the window, the handler state and the
 * screen size, and last the renderer, which needs all of them. TearDown releases the renderer
 * before the window it draws on. Both work on process-wide singletons, so these tests cannot
 * overlap.
 */
#include "tests/support/fonts/gl_font_test_support.h"

#include <unistd.h>

#include <climits>

#include "engine/core/res/res_man.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "engine/text/linebreak/rules.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace fonttest {

GlFontTest::GlFontTest(GlFontSetup setup) : m_setup(std::move(setup)) {}

GlFontTest::~GlFontTest() = default;

void GlFontTest::SetUp() {
    // Fixes the line-break language, so that a test does not depend on what ran before it.
    lang::Rules::Instance().SetLanguage("english");
    m_previousFolder = fonts::FreetypeFont::GetSystemFontFolder();
    fonts::FreetypeFont::SetSystemFontFolder(m_setup.fontFolder);
    if (!m_setup.dataFolder.empty()) {
        char previous[PATH_MAX] = {};
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        // Noted before the move: TearDown goes back only when this is not empty.
        m_previousDir = previous;
        ASSERT_EQ(chdir(m_setup.dataFolder.c_str()), 0);
    }

    platform::WindowDesc desc;
    desc.title = m_setup.title;
    desc.width = static_cast<int32_t>(m_setup.width);
    desc.height = static_cast<int32_t>(m_setup.height);
    desc.hidden = true;
    std::string reason;
    m_window = platform::Window::Create(desc, &reason);
    ASSERT_NE(m_window, nullptr) << reason;
    m_handler.SetWindow(m_window.get());
    graphics::WindowState& state = m_handler.GetState();
    state = dx9test::DefaultWindowState();
    // Logical screen and back buffer have the same size, so one unit of text layout is one pixel
    // in ReadBack.
    state.logicalWidth = state.backBufferWidth = m_setup.width;
    state.logicalHeight = state.backBufferHeight = m_setup.height;
    graphics::WindowHandler::SetInstance(&m_handler);
    graphics::GraphicsAppHooks::SetInstance(&m_hooks);
    m_screen = std::make_unique<testsupport::ScreenStateGuard>(static_cast<float>(m_setup.width),
                                                                static_cast<float>(m_setup.height));

    // Has to be read before InstallDx9Graphics puts its own factory in place.
    m_previousFactory = graphics::Graphics::GetFactory();
    graphics::Graphics::Destroy();
    graphics::InstallDx9Graphics();
    if (m_setup.fontGlue) fonts::InstallFontGraphicsGlue();
    graphics::Graphics::Create();
    // Gives null when the factory made another kind of renderer, and the assertion then stops the
    // set-up.
    m_graphics = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
    ASSERT_NE(m_graphics, nullptr);
    ASSERT_TRUE(m_graphics->Init());
    ASSERT_TRUE(m_graphics->InitWindow(m_setup.width, m_setup.height, false, false));
    m_graphics->SetResolution(m_setup.width, m_setup.height);
    m_graphics->SetLetterboxOffset(0, 0);
    m_graphics->ResetRenderStates();
}

void GlFontTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the renderer may still be
    // null here. A scene left open by a test is closed before the device goes.
    if (m_graphics && m_graphics->IsInScene()) m_graphics->EndScene();
    // The pictures a test loaded belong to this device: left in the resource manager, they
    // would be found by name by the next test and drawn from a device that is gone.
    res::ResMan::Instance().DeleteAll();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    if (m_setup.fontGlue) {
        // Both hooks were installed by the glue, so a suite that did not ask for it leaves them
        // alone.
        graphics::Graphics::SetFontFactory(nullptr);
        fonts::SetFontShaderBackend(nullptr);
    }
    graphics::WindowHandler::SetInstance(nullptr);
    graphics::GraphicsAppHooks::SetInstance(nullptr);
    m_screen.reset();
    m_window.reset();
    fonts::FreetypeFont::SetSystemFontFolder(m_previousFolder);
    if (!m_previousDir.empty()) {
        EXPECT_EQ(chdir(m_previousDir.c_str()), 0);
    }
}

std::vector<uint32_t> GlFontTest::ReadBack() {
    std::vector<uint32_t> pixels(static_cast<size_t>(m_setup.width) * m_setup.height);
    // The row pitch is in bytes, four to a pixel: the default 128 x 64 window gives 512 bytes a
    // row and 8192 words. A failed read marks the test as failed but still returns the buffer.
    EXPECT_EQ(m_graphics->GetDevice()->ReadBackBuffer(pixels.data(), static_cast<int32_t>(m_setup.width) * 4),
              gpu::kOk);
    return pixels;
}

}  // namespace fonttest
