#pragma once
// A device renderer made the process's renderer (Graphics::Instance) on an offscreen window
// of its own, for code that reaches the renderer only through the instance (render-cache
// access, cameras). It builds on the shared renderer fixture and makes the shared window's
// context current again afterwards, so the other renderer tests are not disturbed.
// The renderer has a 64 x 64 windowed back buffer and logical size.

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/gl/dx9_test_support.h"

namespace dx9test {

class InstanceRendererTest : public Dx9Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Between Graphics::Create and Init, and between Init and InitWindow. Nothing here.
    virtual void BeforeInit(graphics::Dx9Graphics& renderer) {}
    virtual void BeforeInitWindow(graphics::Dx9Graphics& renderer) {}

    graphics::Dx9Graphics& Renderer() { return *m_renderer; }
    // The instance renderer's back buffer as ARGB words, top row first.
    std::vector<uint32_t> ReadInstanceBackBuffer();

private:
    std::unique_ptr<platform::Window> m_window;
    TestWindowHandler m_handler;
    TestHooks m_hooks;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    graphics::Dx9Graphics* m_renderer = nullptr;
};

}  // namespace dx9test
