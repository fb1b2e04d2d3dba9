/*
 * Runs a boot loader on a clock, window and input that the test controls. SetUp puts the window
 * handler and client size in place before it makes the clock, and TearDown lets go of these
 * process-wide objects again. Boot writes a page script and loads it; from then on each frame
 * moves m_now by kStep before the loader ticks. PageFrames turns phase lengths into the number of
 * frames to step.
 */
#include "tests/support/gameflow/boot_test_support.h"

#include <cmath>

#include "engine/core/time/clock.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"

namespace boottest {

StepClock::StepClock() {
    util::Clock& clock = util::Clock::Instance();
    // The lambda reads m_now through this, so the destructor has to replace the source before the
    // object goes.
    clock.SetTimeSource([this] { return m_now; });
    clock.Init();
    // The clock smooths its step; constant frames settle it on exactly one step.
    for (int32_t i = 0; i < 40; ++i) {
        m_now += kStep;
        clock.Tick();
    }
    // kStep is 1/16, which binary floating point holds exactly, so the comparison needs no
    // tolerance.
    EXPECT_EQ(clock.GetDt(), kStep);
}

StepClock::~StepClock() {
    util::Clock& clock = util::Clock::Instance();
    clock.SetTimeSource({});
    clock.Init();
}

void StepClock::Frame(gameflow::BootLoader& boot) {
    m_now += kStep;
    // Ticking here for a loader that ticks the clock itself would give two ticks for one step of
    // time.
    if (boot.IsExternallyClocked()) util::Clock::Instance().Tick();
    boot.Tick();
}

void BootTest::SetUp() {
    SpriteTest::SetUp();
    input::Keyboard::GetInstance().Reset();
    input::Mouse::GetInstance().Init();
    m_window.SetWindowSize(1000, 500);
    graphics::WindowHandler::SetInstance(&m_window);
    const graphics::WindowClientMetrics& client = graphics::GetWindowClientMetrics();
    m_previousClient[0] = client.width;
    m_previousClient[1] = client.height;
    graphics::SetWindowClientSize(1000, 500);
    m_clock = std::make_unique<StepClock>();
}

void BootTest::TearDown() {
    m_clock.reset();
    // m_window goes with the fixture, so the process-wide pointer to it is dropped first.
    graphics::WindowHandler::SetInstance(nullptr);
    graphics::SetWindowClientSize(m_previousClient[0], m_previousClient[1]);
    input::Keyboard::GetInstance().Reset();
    input::Mouse::GetInstance().Init();
    SpriteTest::TearDown();
}

std::unique_ptr<gameflow::BootLoader> BootTest::Boot(const std::string& pagesLua, bool skipAllowed,
                                                     bool externallyClocked) {
    WriteFile("distro/distro.lua", pagesLua);
    auto boot = std::make_unique<gameflow::BootLoader>(skipAllowed, externallyClocked);
    boot->Load("distro/distro.lua");
    return boot;
}

void BootTest::Frames(gameflow::BootLoader& boot, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Frame(boot);
}

void BootTest::PressKey() {
    input::Keyboard::GetInstance().OnKeyDown(65);
    input::Keyboard::GetInstance().OnKeyUp(65);
}

void BootTest::Click() {
    input::Mouse::GetInstance().OnMousePress(0);
    input::Mouse::GetInstance().OnMouseRelease(0, 0);
}

uint32_t BootTest::DrawnColour(gameflow::BootLoader& boot) {
    Gfx().ClearRecord();
    boot.Render();
    if (Gfx().Draws().empty() || Gfx().Draws().back().vertices.empty()) return 0;
    return Gfx().Draws().back().vertices.front().colour;
}

int32_t PageFrames(float fadeIn, float stay, float fadeOut) {
    // PageFrames(0.125, 0.25, 0) gives 3 + 5 + 1 + 1 = 10 frames.
    const auto phase = [](float seconds) { return static_cast<int32_t>(std::lround(seconds / kStep)) + 1; };
    return phase(fadeIn) + phase(stay) + phase(fadeOut) + 1;
}

}  // namespace boottest
