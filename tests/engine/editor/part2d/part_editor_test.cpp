// The particle editor on a particle-file entry: opening and closing hand the system over,
// the editor's keys, F9 and F10 through the file dialogs (a stand-in dialog program on
// PATH) and the ownership of the system across loads and the entry's end.

#include "engine/editor/part2d/part_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/anim/part2d/part2d_emitter.h"
#include "tests/engine/editor/part2d/part_editor_fixture.h"
#include "tests/support/fake_zenity.h"

namespace parteditortest {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("(missing)");
}

const char kOneGroup[] =
    "Part2D = { { Image = 'effects/dot.png', MaxC = 40, GenRate = 0.03, Offset = { 0.1, 0 },"
    " Color = { { 1, 0, 0, 1 } } } }\nSystem = { SrcWidth = 320, SrcHeight = 240 }\n";
const char kNoGroup[] = "Part2D = { }\nSystem = { SrcWidth = 320, SrcHeight = 240 }\n";

TEST_F(PartEditorTest, OpeningTakesTheSystemAndClosingGivesItBackWithTheEditorsEmitter) {
    WriteData("effects/one.p2d", kOneGroup);
    ASSERT_TRUE(Entry().Load(Data().Path() + "/effects/one.p2d"));
    part2d::Part2D* loaded = Entry().GetSystem();
    Entry().GetEmitter()->m_type = cutscene::VFXP2D::kTypeBurst;

    part2d::PartEditor& editor = OpenEditor();
    EXPECT_EQ(part2d::PartEditor::Active(), &editor);
    EXPECT_EQ(Entry().GetSystem(), nullptr);
    EXPECT_EQ(Entry().GetEmitter(), nullptr);
    EXPECT_EQ(&System(), loaded);
    EXPECT_TRUE(Near(System().GetOrigin(), {0.5f, 0.5f}));
    EXPECT_EQ(editor.GetEmitter()->m_type, part2d::Part2DEmitter::kTypeContinuous);
    EXPECT_FLOAT_EQ(editor.GetEmitter()->m_interval, 0.01f);
    EXPECT_EQ(editor.GetHelpText(), part2d::PartEditor::kHelp);
    EXPECT_EQ(editor.GetDialogExtension(), "p2d");
    EXPECT_EQ(editor::EditorSnapshots::Instance().GetName(), "p2d");
    // The framework's own first snapshot came before the editor was live and wrote nothing;
    // the editor's first one holds the group.
    EXPECT_FALSE(std::filesystem::exists(SnapshotPath(0)));
    EXPECT_NE(ReadText(SnapshotPath(1)).find("effects/dot.png"), std::string::npos);
    EXPECT_EQ(Current(), nullptr);
    Frames(10);
    EXPECT_GT(System().GetLiveCount(), 0) << "the editor drives the system";

    Tap(kF1);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(part2d::PartEditor::Active(), nullptr);
    ASSERT_EQ(Entry().GetSystem(), loaded);
    ASSERT_NE(Entry().GetEmitter(), nullptr);
    EXPECT_EQ(Entry().GetEmitter()->m_type, part2d::Part2DEmitter::kTypeContinuous);
    EXPECT_EQ(Entry().GetEmitter()->m_system, loaded);
}

TEST_F(PartEditorTest, EditorKeysCycleTheEmitterFlipTheSystemAndToggleTheGroupFlags) {
    part2d::PartEditor& editor = OpenEditor();
    // Tab: follow, burst (2 s), continuous (0.01 s).
    const struct {
        int32_t type;
        float interval;
    } steps[] = {{part2d::Part2DEmitter::kTypeFollow, 0.01f},
                 {part2d::Part2DEmitter::kTypeBurst, 2.0f},
                 {part2d::Part2DEmitter::kTypeContinuous, 0.01f}};
    for (const auto& step : steps) {
        Tap(part2d::PartEditor::kKeyTab);
        EXPECT_EQ(editor.GetEmitter()->m_type, step.type);
        EXPECT_FLOAT_EQ(editor.GetEmitter()->m_interval, step.interval);
    }

    // F alone keeps every group at the centre; Shift+F mirrors the system and leaves that flag.
    part2d::Part2DGroup* group = MakeGroupAt({0.7f, 0.4f});
    ASSERT_NE(group, nullptr);
    Tap(part2d::PartEditor::kKeyF);
    EXPECT_FALSE(System().IsMirrored());
    EXPECT_TRUE(editor.IsForcingGroupsCentred());
    EXPECT_TRUE(Near(group->m_offset, {0.0f, 0.0f}));
    EXPECT_TRUE(Printed("Forcing groups centered"));
    // Dragging the group with Shift has no lasting effect.
    Window().OnKeyDown(editor::EditorMain::kKeyShift);
    MoveTo({0.8f, 0.3f});
    Window().OnKeyUp(editor::EditorMain::kKeyShift);
    Frame();
    EXPECT_TRUE(Near(group->m_offset, {0.0f, 0.0f}));

    TapWith(editor::EditorMain::kKeyShift, part2d::PartEditor::kKeyF);
    EXPECT_TRUE(System().IsMirrored());
    EXPECT_TRUE(editor.IsForcingGroupsCentred());
    Tap(part2d::PartEditor::kKeyF);
    EXPECT_FALSE(editor.IsForcingGroupsCentred());

    // A, R, S toggle the current group's flags (a new group is rectangular).
    const bool rect = group->m_lockRect;
    Tap(part2d::PartEditor::kKeyA);
    Tap(part2d::PartEditor::kKeyR);
    Tap(part2d::PartEditor::kKeyS);
    EXPECT_TRUE(group->m_additive);
    EXPECT_NE(group->m_lockRect, rect);
    EXPECT_TRUE(group->m_lockSize);
}

TEST_F(PartEditorTest, TheStatusTextShowsTheCurrentGroupsRate) {
    WriteData("effects/one.p2d", kOneGroup);
    ASSERT_TRUE(Entry().Load(Data().Path() + "/effects/one.p2d"));
    part2d::PartEditor& editor = OpenEditor();
    editor.SetCurrentGroup(System().GetGroup(0));
    Frame();
    EXPECT_TRUE(Printed("Max PartC              : 40\nParts / second\t        : 33\n"));
    EXPECT_TRUE(Printed("Sprite\t                : effects/dot.png\n"));
    EXPECT_TRUE(Printed("System center"));
    Tap(editor::EditorMain::kKeyH);
    EXPECT_FALSE(Printed("Parts / second"));
}

TEST_F(PartEditorTest, SaveWritesOnlyASystemWithGroupsAndLoadRejectsAFileWithoutGroups) {
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/effects/made.p2d";
    part2d::PartEditor& editor = OpenEditor();
    EXPECT_FALSE(std::filesystem::exists(SnapshotPath(1))) << "no groups: the snapshot writes nothing";

    // F9 without groups: no file.
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_EQ(zenity.Calls().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Two groups, one with a colour, saved and reloaded equal.
    MakeGroupAt({0.3f, 0.5f});
    part2d::Part2DGroup* second = MakeGroupAt({0.7f, 0.6f});
    ASSERT_NE(second, nullptr);
    second->m_colorKeys = {math::Vec4(0.0f, 1.0f, 0.0f, 0.5f)};
    // A name typed without an extension gets the editor's ".p2d".
    zenity.Answer(Data().Path() + "/effects/made\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string saved = ReadText(file);
    EXPECT_NE(saved.find("effects/default_part.png"), std::string::npos);
    EXPECT_EQ(System().GetName(), file);

    // A file without groups: the system, its groups and the current group stay.
    WriteData("effects/empty.p2d", kNoGroup);
    part2d::Part2D* before = &System();
    zenity.Answer(Data().Path() + "/effects/empty.p2d\n");
    Tap(editor::EditorMain::kKeyF10);
    EXPECT_EQ(&System(), before);
    EXPECT_EQ(System().GetGroupCount(), 2);
    EXPECT_EQ(Current(), second);

    // The saved file: two groups again, a fresh emitter, no current group.
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF10);
    ASSERT_EQ(System().GetGroupCount(), 2);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(editor.GetEmitter()->m_system, &System());
    EXPECT_TRUE(Near(System().GetOrigin(), {0.5f, 0.5f}));
    const std::string again = Data().Path() + "/effects/again.p2d";
    zenity.Answer(again + "\n");
    Tap(editor::EditorMain::kKeyF9);
    EXPECT_EQ(ReadText(again), saved);

    // Closing hands the loaded system to the entry, which writes it as its own.
    Tap(kF1);
    ASSERT_NE(Entry().GetSystem(), nullptr);
    EXPECT_EQ(Entry().GetSystem()->GetGroupCount(), 2);
    EXPECT_EQ(Entry().GetEmitter()->m_system, Entry().GetSystem());
}

TEST_F(PartEditorTest, TheEntryEndsCleanlyWithItsEditorOpenAndAfterALoadInTheEditor) {
    // Run under AddressSanitizer: neither case may touch a deleted system or emitter.
    testsupport::FakeZenity zenity;
    WriteData("effects/one.p2d", kOneGroup);
    ASSERT_TRUE(Entry().Load(Data().Path() + "/effects/one.p2d"));
    OpenEditor();
    Frames(3);
    m_host->entry.reset();
    EXPECT_EQ(part2d::PartEditor::Active(), nullptr);
    Frames(2);

    m_host->entry = std::make_unique<cutscene::VFXP2D>();
    ASSERT_TRUE(Entry().Load(Data().Path() + "/effects/one.p2d"));
    OpenEditor();
    zenity.Answer(Data().Path() + "/effects/one.p2d\n");
    Tap(editor::EditorMain::kKeyF10);  // the system the entry gave is deleted here
    Frames(3);
    Tap(kF1);
    ASSERT_NE(Entry().GetSystem(), nullptr);
    EXPECT_EQ(Entry().GetSystem()->GetGroupCount(), 1);
    Frames(3);
    Entry().OnKeyDown(cutscene::VFXP2D::kKeyCycleType);
    EXPECT_EQ(Entry().GetEmitter()->m_type, part2d::Part2DEmitter::kTypeFollow);
    m_host->entry.reset();
}

TEST_F(PartEditorTest, UndoReloadsTheSnapshotOfTheLastBrush) {
    OpenEditor();
    MakeGroupAt({0.3f, 0.5f});
    Tap(editor::EditorMain::kKeySpace);  // the brush goes: snapshot with one group
    MakeGroupAt({0.6f, 0.5f});
    Tap(editor::EditorMain::kKeySpace);
    ASSERT_EQ(System().GetGroupCount(), 2);
    TapWith(editor::EditorMain::kKeyCtrl, editor::EditorMain::kKeyZ);
    TapWith(editor::EditorMain::kKeyCtrl, editor::EditorMain::kKeyZ);
    EXPECT_EQ(System().GetGroupCount(), 1);
}

}  // namespace parteditortest
