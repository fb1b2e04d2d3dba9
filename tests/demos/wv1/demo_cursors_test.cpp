// The game's own cursors folder, loaded by the cursor set on the sprite tests' renderer.

#include <gtest/gtest.h>

#include <string>

#include "engine/gameflow/cursor/window_cursor.h"
#include "tests/support/gameflow/window_cursor_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using cursortest::WindowCursorTest;
using gameflow::WindowCursor;

TEST_F(WindowCursorTest, LoadsTheDemoGamesCursors) {
    const std::string demo = std::string(WV_DEMO_DATA_DIR) + "/cursors/";
    // The cursor set loads from the test's own folder, so the demo's files are copied there; an
    // empty read means a missing file and stops the test.
    for (const char* name : {"arrow.png", "cursors.lua"}) {
        const std::string bytes = testsupport::TempDir::Read(demo + name);
        ASSERT_FALSE(bytes.empty()) << name;
        WriteFile(std::string("cursors/") + name, bytes);
    }
    // The renderer is told the picture's size here, before Init loads the cursors.
    Gfx().AddPicture("cursors/arrow.png", 32, 32);
    // Capturing starts before Init so that messages logged while loading are seen.
    testsupport::LogCapture log;
    WindowCursor& set = Init();
    ASSERT_NE(set.GetCurrent(), nullptr);
    EXPECT_EQ(set.GetCurrent()->name, "arrow");
    EXPECT_TRUE(set.HasSoftwareCursors());
    EXPECT_NE(set.GetCurrent()->sprite.GetImage(), nullptr);
    // Having software cursors loaded does not switch software mode on.
    EXPECT_FALSE(set.IsSoftwareMode());
    EXPECT_FALSE(log.Contains("is not defined"));
}

}  // namespace
