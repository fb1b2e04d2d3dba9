/*
 * Puts a fresh device renderer in place of the process's renderer for one test, on a hidden window
 * of its own. Set-up goes from the window, handler and hooks to the factory, Create, Init and
 * InitWindow, with a call for derived fixtures before each of the last two. Tear-down destroys the
 * renderer before its window, then makes the shared window, handler and hooks current again.
 */
#include "tests/engine/graphics/targets/instance_renderer.h"

#include <string>

#include "engine/graphics/window/screen_values.h"
#include "platform/window/window.h"

namespace dx9test {

void InstanceRendererTest::SetUp() {
    Dx9Test::SetUp();
    platform::WindowDesc desc;
    desc.title = "instance renderer tests";
    desc.width = static_cast<int32_t>(kSize);
    desc.height = static_cast<int32_t>(kSize);
    desc.hidden = true;
    std::string reason;
    m_window = platform::Window::Create(desc, &reason);
    ASSERT_NE(m_window, nullptr) << reason;
    m_handler.SetWindow(m_window.get());
    m_handler.GetState() = DefaultWindowState();
    graphics::WindowHandler::SetInstance(&m_handler);
    graphics::GraphicsAppHooks::SetInstance(&m_hooks);

    // Kept before the device factory is installed, so that TearDown can put it back.
    m_previousFactory = graphics::Graphics::GetFactory();
    graphics::Graphics::Destroy();
    graphics::InstallDx9Graphics();
    graphics::Graphics::Create();
    m_renderer = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
    ASSERT_NE(m_renderer, nullptr);
    // Waits inside the renderer return at once.
    m_renderer->SetSleepFunction([](uint32_t) {});
    BeforeInit(*m_renderer);
    ASSERT_TRUE(m_renderer->Init());
    BeforeInitWindow(*m_renderer);
    ASSERT_TRUE(m_renderer->InitWindow(kSize, kSize, false, false));
    m_renderer->SetResolution(kSize, kSize);
    m_renderer->SetLetterboxOffset(0, 0);
    graphics::SetPixelOffsets(0, 0);
    m_renderer->ResetRenderStates();
}

void InstanceRendererTest::TearDown() {
    // TearDown also runs after a failed ASSERT in SetUp, and a test may have destroyed the
    // instance itself, so the pointer is followed only while it is still the instance.
    if (m_renderer && graphics::Graphics::Instance() == m_renderer && m_renderer->IsInScene()) m_renderer->EndScene();
    graphics::Graphics::Destroy();
    m_renderer = nullptr;
    graphics::Graphics::SetFactory(m_previousFactory);
    m_window.reset();
    // Back to the shared renderer's window, handler and hooks.
    Window().MakeContextCurrent();
    graphics::WindowHandler::SetInstance(&Handler());
    graphics::GraphicsAppHooks::SetInstance(&Hooks());
    Dx9Test::TearDown();
}

std::vector<uint32_t> InstanceRendererTest::ReadInstanceBackBuffer() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize);
    EXPECT_EQ(m_renderer->GetDevice()->ReadBackBuffer(pixels.data(), static_cast<int32_t>(kSize) * 4), gpu::kOk);
    return pixels;
}

}  // namespace dx9test
