// The cursor set: loading the cursors folder, the system cursor's show/hide counter,
// software cursors from their script, the frame cycle and drawing.

#include "engine/gameflow/cursor/window_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/graphics_types.h"
#include "engine/ui/input/mouse.h"
#include "platform/window/cursor.h"
#include "tests/engine/gameflow/cursor/cursor_test_files.h"
#include "tests/support/gameflow/window_cursor_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using cursortest::SetDisplayCount;
using cursortest::WindowCursorTest;
using gameflow::WindowCursor;

// Kept outside the attachment, which the cursor set owns and destroys, so the test can still read
// the calls and the deletion flag afterwards. It has to outlive the attachment.
struct AttachmentLog {
    std::vector<std::string> calls;
    bool deleted = false;
};

class RecordingAttachment : public WindowCursor::CursorAttachment {
public:
    explicit RecordingAttachment(AttachmentLog& log) : m_log(log) {}
    ~RecordingAttachment() override { m_log.deleted = true; }
    void Tick(float, bool visible) override { m_log.calls.push_back(visible ? "Tick(shown)" : "Tick(hidden)"); }
    void PreRender(bool) override { m_log.calls.push_back("PreRender"); }
    void PostRender(bool) override { m_log.calls.push_back("PostRender"); }
    void Release() override { m_log.calls.push_back("Release"); }
    // A null cursor is recorded as "Changed()", so the log tells it apart from a named one.
    void OnCursorChanged(WindowCursor::CursorData* cursor) override {
        m_log.calls.push_back("Changed(" + (cursor ? cursor->name : std::string()) + ")");
    }
    bool SetPosition(const math::Vec2&) override {
        m_log.calls.push_back("SetPosition");
        return true;
    }

private:
    AttachmentLog& m_log;
};


// Four files give two cursors. Busy is listed under its plain name but takes its file from the _xl
// twin, Arrow has no twin and keeps its own file, and Lone_xl has no plain partner, so it appears
// under neither name. The mixed spellings in the lookups show that case does not matter.
TEST_F(WindowCursorTest, LoadsAnimatedThenStaticCursorsAndPrefersTheLargeTwin) {
    WriteFile("cursors/Busy.ani", cursortest::SolidAni(16));
    WriteFile("cursors/Busy_xl.ani", cursortest::SolidAni(32));
    WriteFile("cursors/Arrow.cur", cursortest::SolidCur(16));
    WriteFile("cursors/Lone_xl.cur", cursortest::SolidCur(16));
    testsupport::LogCapture log;
    WindowCursor& set = Init();
    EXPECT_EQ(set.GetCursorCount(), 2u) << "a name ending in _xl is never a cursor";
    ASSERT_NE(set.FindCursor("busy"), nullptr);
    EXPECT_EQ(set.FindCursor("busy")->file, "cursors/Busy_xl.ani");
    ASSERT_NE(set.FindCursor("ARROW"), nullptr);
    EXPECT_EQ(set.FindCursor("arrow")->file, "cursors/Arrow.cur");
    EXPECT_EQ(set.FindCursor("Lone_xl"), nullptr);
    EXPECT_EQ(set.FindCursor("Lone"), nullptr);
    EXPECT_EQ(set.GetCurrent(), set.FindCursor("busy")) << "animated cursors are listed first";
    EXPECT_FALSE(log.Contains("No valid cursors loaded!!"));
    // Without a running video system the window system refuses: logged, kept without handle.
    EXPECT_EQ(set.GetCurrent()->hardwareCursor, nullptr);
    EXPECT_EQ(set.GetDefaultHardware(), nullptr);
    EXPECT_TRUE(log.Contains("cannot be made a system cursor"));
    set.ApplyHardwareCursor();  // falls back to the arrow without a handle anywhere
}

TEST_F(WindowCursorTest, KeepsADamagedCursorFileWithoutHandle) {
    // Thirty bytes keep the 6-byte header, the 16-byte directory entry and 8 bytes of the bitmap
    // header. The directory therefore reads well but promises more picture data than the file has.
    WriteFile("cursors/broken.cur", cursortest::SolidCur(8).substr(0, 30));
    testsupport::LogCapture log;
    WindowCursor& set = Init();
    ASSERT_NE(set.FindCursor("broken"), nullptr);
    // The record survives under its name, and an empty `file` is what marks that nothing was
    // loaded for it.
    EXPECT_TRUE(set.FindCursor("broken")->file.empty());
    EXPECT_TRUE(log.Contains("cursors/broken.cur refused"));
}

TEST_F(WindowCursorTest, UsesPicturesOnlyWhenThereAreNoCursorFiles) {
    WriteFile("cursors/hand.png", cursortest::Png(8, 8, 0xFFFFFFFFu));
    WindowCursor& set = Init();
    ASSERT_EQ(set.GetCursorCount(), 1u);
    EXPECT_EQ(set.GetCurrent()->name, "hand");
    EXPECT_EQ(set.GetCurrent()->hardwareCursor, nullptr);
    EXPECT_FALSE(set.IsSoftwareMode());

    // The folder now holds both hand.png and arrow.cur. Init runs a second time and the count is
    // still 1, so the earlier picture record is replaced and not added to.
    WriteFile("cursors/arrow.cur", cursortest::SolidCur(8));
    WindowCursor& again = Init();
    EXPECT_EQ(again.GetCursorCount(), 1u) << "pictures are skipped once a cursor file loads";
    EXPECT_EQ(again.GetCurrent()->name, "arrow");
}

TEST_F(WindowCursorTest, LogsWhenTheFolderGivesNoCursor) {
    testsupport::LogCapture log;
    WindowCursor& set = Init();
    EXPECT_EQ(set.GetCurrent(), nullptr);
    EXPECT_EQ(log.Count("No valid cursors loaded!!"), 1);
    // With no current cursor both calls must simply get through the frame; the test passes if
    // neither crashes.
    set.Update(0.1f);
    set.Render();
}

TEST_F(WindowCursorTest, InitLeavesTheSystemCursorShownWithoutUndoingExtraShows) {
    struct Case {
        int32_t before;
        int32_t after;
    };
    // The system cursor is shown while its counter is 0 or more. Init raises a negative counter
    // just to 0, so -3 needs three shows, but leaves 2 alone, since those extra shows belong to
    // someone else.
    for (const Case& c : {Case{-3, 0}, Case{-1, 0}, Case{0, 0}, Case{2, 2}}) {
        SetDisplayCount(c.before);
        WindowCursor& set = Init();
        EXPECT_EQ(platform::GetCursorDisplayCount(), c.after) << c.before;
        EXPECT_TRUE(set.IsSystemCursorShown());
    }
}

TEST_F(WindowCursorTest, ShowAndHideRepeatUntilTheCounterCrossesZero) {
    // This object never goes through Init, unlike `live` below, which the fixture sets up. Its
    // hide request must leave the counter at 0.
    WindowCursor set;
    SetDisplayCount(0);
    set.SetSystemCursorVisible(false);
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0) << "does nothing before Init";

    WindowCursor& live = Init();
    // Hiding from 3 takes four steps, 3 to 2, 1, 0 and -1, and stops at the first negative value.
    // The second hide starts below zero and still takes one step, to -2. Showing then climbs two
    // steps and stops at 0.
    SetDisplayCount(3);
    live.SetSystemCursorVisible(false);
    EXPECT_EQ(platform::GetCursorDisplayCount(), -1);
    EXPECT_FALSE(live.IsSystemCursorShown());
    live.SetSystemCursorVisible(false);
    EXPECT_EQ(platform::GetCursorDisplayCount(), -2) << "hiding again still takes one away";
    live.SetSystemCursorVisible(true);
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0);
    EXPECT_TRUE(live.IsSystemCursorShown());

    live.Shutdown();
    live.SetSystemCursorVisible(false);
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0) << "does nothing after Shutdown";
}

TEST_F(WindowCursorTest, SettingsChooseSoftwareCursorsAndTheToggle) {
    struct Case {
        const char* settings;
        bool software;
        bool allowToggle;
    };
    // The first row loads software cursors without using them. PreferCursors and ForceCursors both
    // switch them on and differ in the toggle: preferring allows it, forcing forbids it. An
    // explicit AllowToggle overrides either default, as the last two rows show.
    const Case cases[] = {
        {"", false, false},
        {"PreferCursors = true", true, true},
        {"ForceCursors = true", true, false},
        {"ForceCursors = true, AllowToggle = true", true, true},
        {"PreferCursors = true, AllowToggle = false", true, false},
    };
    for (const Case& c : cases) {
        // The folder is written before Init because the settings are read while loading. Each row
        // loads afresh, so no setting carries over from the row before.
        WriteSoftwareFolder(c.settings);
        WindowCursor& set = Init();
        EXPECT_TRUE(set.HasSoftwareCursors()) << c.settings;
        EXPECT_EQ(set.IsSoftwareMode(), c.software) << c.settings;
        EXPECT_EQ(set.IsSoftwareVisible(), c.software) << c.settings;
        EXPECT_EQ(set.GetAllowToggle(), c.allowToggle) << c.settings;
        EXPECT_EQ(set.IsSystemCursorShown(), !c.software) << c.settings << ": software mode hides the system cursor";
    }
}

TEST_F(WindowCursorTest, SoftwareEntriesSetHotspotAndClipAndWarnAboutUnknownNames) {
    // The contents are plain text, not pictures. These files are here for their names, which the
    // script entries below must match to be accepted.
    WriteFile("cursors/arrow.png", "listed only");
    WriteFile("cursors/hand.png", "listed only");
    Gfx().AddPicture("cursors/arrow_sw.png", 32, 32);
    WriteFile("cursors/cursors.lua",
              "Cursors = {\n"
              "  { Name = 'arrow', Image = 'cursors/arrow_sw.png', OffsetX = 4, OffsetY = 2, ClipX = 16, ClipY = 40 },\n"
              "  { Name = 'ghost', Image = 'cursors/arrow_sw.png' },\n"
              "  { Name = '', Image = 'cursors/arrow_sw.png' },\n"
              "  { Name = 'hand' },\n"
              "}\n"
              "Settings = { ForceCursors = true }\n");
    testsupport::LogCapture log;
    // The script covers four kinds of entry: a complete one, one whose name matches no listed
    // cursor, one with an empty name and one without an image. The unmatched name is checked
    // through its warning, the missing image through the empty sprite of `hand`.
    WindowCursor& set = Init();
    EXPECT_EQ(log.Count("Cursor entry 'ghost' is not defined"), 1);
    const WindowCursor::CursorData* arrow = set.FindCursor("arrow");
    ASSERT_NE(arrow->sprite.GetImage(), nullptr);
    EXPECT_FLOAT_EQ(arrow->hotspot.x, Px(4));
    EXPECT_FLOAT_EQ(arrow->hotspot.y, Py(2));
    // ClipX 16 of a picture 32 wide ends at u = 0.5. ClipY 40 is more than the 32 rows there are,
    // so v is held at 1.
    EXPECT_FLOAT_EQ(arrow->sprite.GetUV2().x, 0.5f);
    EXPECT_FLOAT_EQ(arrow->sprite.GetUV2().y, 1.0f) << "a clip beyond the picture uses all of it";
    EXPECT_EQ(set.FindCursor("hand")->sprite.GetImage(), nullptr);
}

TEST_F(WindowCursorTest, DrawsTheSoftwareCursorAtTheMouseMinusTheHotspot) {
    WriteSoftwareFolder("ForceCursors = true");
    WindowCursor& set = Init();
    input::Mouse::GetInstance().Init();
    // The mouse position is a fraction of the screen, and 0.5, 0.5 lands on pixel 500, 250. Taking
    // off the hotspot of 4, 2 and the half-pixel shift puts the quad's corner at 495.5, 247.5.
    input::Mouse::GetInstance().OnMouseMove(math::Vec2(0.5f, 0.5f));
    set.Update(0.0f);
    // Drops whatever loading and Update recorded, so that the single draw counted below comes from
    // this Render.
    Gfx().ClearRecord();
    set.Render();
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& draw = Gfx().Draws()[0];
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Vertices 1 and 2 are the quad's top-left and bottom-right corners.
    EXPECT_FLOAT_EQ(draw.vertices[1].x, 500.0f - 4.0f - 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[1].y, 250.0f - 2.0f - 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[2].x - draw.vertices[1].x, 16.0f) << "the clip cuts the cursor, not squeezes it";
    EXPECT_FLOAT_EQ(draw.vertices[2].y - draw.vertices[1].y, 32.0f);
    EXPECT_FLOAT_EQ(draw.vertices[2].u, 0.5f);
    EXPECT_NE(std::find(Gfx().Calls().begin(), Gfx().Calls().end(), "ResetRenderStates()"), Gfx().Calls().end());

    struct Case {
        const char* what;
        bool customOn;
        bool softwareVisible;
    };
    // Each row turns off just one of the two switches, which shows that drawing needs both. They
    // are turned on again after each row so that the next one tests its own switch alone.
    for (const Case& c : {Case{"custom cursors off", false, true}, Case{"software cursor hidden", true, false}}) {
        set.SetCustomCursorsOn(c.customOn);
        set.SetSoftwareVisible(c.softwareVisible);
        Gfx().ClearRecord();
        set.Render();
        EXPECT_TRUE(Gfx().Draws().empty()) << c.what;
        set.SetCustomCursorsOn(true);
        set.SetSoftwareVisible(true);
    }
}

TEST_F(WindowCursorTest, UpdatesOncePerFrameAndTellsTheAttachment) {
    WriteSoftwareFolder("");
    WindowCursor& set = Init();
    AttachmentLog calls;
    set.SetAttachment(std::make_unique<RecordingAttachment>(calls));
    set.Update(0.1f);
    // The second Update falls in the same frame and must do nothing: the log below holds one
    // SetPosition and one Tick. Render closes the frame and lets the next Update count again.
    set.Update(0.1f);
    set.Render();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"SetPosition", "Tick(shown)", "PreRender", "PostRender"}));

    calls.calls.clear();
    set.UseSoftwareCursors();  // its own Update, the frame's first
    // The frame was already used up by the Update inside UseSoftwareCursors, so this one adds no
    // entries.
    set.Update(0.1f);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"SetPosition", "Tick(shown)"}));
    // Render ends the frame that UseSoftwareCursors began; without it the Update below would be
    // skipped as a repeat. The log is cleared after both calls, which keeps the render entries out
    // of the next comparison.
    set.Render();
    set.SetSoftwareVisible(false);
    calls.calls.clear();
    set.Update(0.1f);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"SetPosition", "Tick(hidden)"}));

    ASSERT_NE(set.FindCursor("arrow"), nullptr);
    // Checked before Shutdown so that the null image at the end proves a release and not a picture
    // that never loaded.
    EXPECT_NE(set.FindCursor("arrow")->sprite.GetImage(), nullptr);
    // The attachment is destroyed here, while the local log it writes to is still alive.
    set.Shutdown();
    EXPECT_TRUE(calls.deleted);
    EXPECT_EQ(set.GetAttachment(), nullptr);
    EXPECT_EQ(set.GetCursorCount(), 1u) << "records stay until destruction";
    // The picture goes while the resource manager still holds its surface.
    EXPECT_EQ(set.FindCursor("arrow")->sprite.GetImage(), nullptr);
}

}  // namespace
