#pragma once
// What the boot-page tests share: the sprite tests' renderer with pictures of known sizes on
// a 1000 x 500 screen in an empty working folder, a window handler whose size and closing
// the test sets, and a frame clock that steps exactly 1/16 s a frame, so that phase lengths
// in whole sixteenths end on known frames.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace boottest {

constexpr float kStep = 0.0625f;

// A handler without a window: the test gives it a size and closes it.
class TestWindow : public graphics::WindowHandler {
public:
    void Close() { m_quit = true; }
    int32_t paced = 0;
    int32_t pumped = 0;
    bool PaceFrame() override {
        ++paced;
        return true;
    }
    bool Tick(float) override {
        ++pumped;
        return true;
    }
};

// The process's frame clock on a time the test moves, settled on steps of exactly kStep.
class StepClock {
public:
    StepClock();
    ~StepClock();
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

    // One frame: the time moves on by a step and the clock is ticked (unless the boot
    // loader ticks it itself), then the boot loader's Tick.
    void Frame(gameflow::BootLoader& boot);

private:
    double m_now = 100.0;
};

class BootTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "distro/distro.lua" with the text and loads it into a new boot loader.
    std::unique_ptr<gameflow::BootLoader> Boot(const std::string& pagesLua, bool skipAllowed = true,
                                               bool externallyClocked = true);
    void Frame(gameflow::BootLoader& boot) { m_clock->Frame(boot); }
    void Frames(gameflow::BootLoader& boot, int32_t count);
    // A key pressed and let go, a left click.
    static void PressKey();
    static void Click();
    // Renders one boot frame and answers the colour of the last quad drawn (0 when none).
    uint32_t DrawnColour(gameflow::BootLoader& boot);

    TestWindow m_window;

private:
    std::unique_ptr<StepClock> m_clock;
    uint32_t m_previousClient[2] = {0, 0};
};

// The frames a page of these phase lengths (whole sixteenths of a second) stays current:
// each phase runs until its time has fallen below zero, one frame past its length, and the
// frame after the fade-out notes the end.
int32_t PageFrames(float fadeIn, float stay, float fadeOut);

}  // namespace boottest
