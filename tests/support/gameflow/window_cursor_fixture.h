#pragma once
// The cursor-set tests' fixture: the sprite tests' recording renderer and working folder,
// the process's show/hide counter at zero before and after each test, and one cursor set
// made on request.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/cursor/window_cursor.h"
#include "platform/window/cursor.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace cursortest {

// Brings the process's show/hide counter to the value.
inline void SetDisplayCount(int32_t target) {
    while (platform::GetCursorDisplayCount() < target) platform::ShowCursor(true);
    while (platform::GetCursorDisplayCount() > target) platform::ShowCursor(false);
}

class WindowCursorTest : public spritetest::SpriteTest {
protected:
    using WindowCursor = gameflow::WindowCursor;

    void SetUp() override {
        SpriteTest::SetUp();
        SetDisplayCount(0);
    }
    void TearDown() override {
        cursors.reset();
        SetDisplayCount(0);
        SpriteTest::TearDown();
    }
    WindowCursor& Init() {
        cursors = std::make_unique<WindowCursor>();
        cursors->Init();
        return *cursors;
    }
    // A software-cursor folder: one listed picture "arrow" drawn from a 32 x 32 image.
    void WriteSoftwareFolder(const std::string& settings) {
        WriteFile("cursors/arrow.png", "listed only");
        Gfx().AddPicture("cursors/arrow_sw.png", 32, 32);
        WriteFile(
            "cursors/cursors.lua",
            "Cursors = { { Name = 'arrow', Image = 'cursors/arrow_sw.png', OffsetX = 4, OffsetY = 2, ClipX = 16 } }\n"
            "Settings = { " +
                settings + " }\n");
    }

    std::unique_ptr<WindowCursor> cursors;
};

}  // namespace cursortest
