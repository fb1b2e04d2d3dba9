/*
 * Checks the numbering, the undo and redo steps and the file paths of the snapshot history, using
 * real files in a temporary folder. A test puts text into the edited object and autosaves it; the
 * history then calls the object's Save or Load with a path, and the test compares the object's
 * state, the paths it recorded and the files. The history is one instance shared by the whole
 * process, so the fixture sets its folder and name and drops its snapshots before each test, and
 * clears folder and snapshots again afterwards.
 */
#include "engine/editor/editor_snapshots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/editor/game_base.h"
#include "tests/support/temp_dir.h"

namespace {

// An edited object whose whole state is one line of text, written to and read from real files.
class TextObject : public editor::GameBase {
public:
    bool Save(const std::string& file) override {
        m_Saved = file;
        return Write(file);
    }
    bool Load(const std::string& file) override {
        // The path is noted before the file is looked for, so a failed load still shows which
        // snapshot was asked for. On failure m_State keeps its old text.
        m_Loaded = file;
        if (!std::filesystem::exists(file)) return false;
        m_State = testsupport::TempDir::Read(file);
        return true;
    }
    bool Clear() override {
        m_State.clear();
        return true;
    }
    std::string GetTypeName() const override { return "text"; }

    std::string m_State;
    std::string m_Saved;
    std::string m_Loaded;

private:
    // Opening a file for writing does not create its folder, so the autosave folder must exist by
    // the time Save is called.
    bool Write(const std::string& file) {
        FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) return false;
        std::fwrite(m_State.data(), 1, m_State.size(), out);
        return std::fclose(out) == 0;
    }
};

class EditorSnapshotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Snapshots().SetFolder(m_dir.Path());
        // One test renames the snapshots and TearDown leaves the name alone, so it has to be set
        // again here.
        Snapshots().SetName("auto");
        Snapshots().DropHistory();
    }
    void TearDown() override {
        // The shared instance outlives m_dir and must not keep the path of a finished test's
        // folder.
        Snapshots().SetFolder("");
        Snapshots().DropHistory();
    }
    static editor::EditorSnapshots& Snapshots() { return editor::EditorSnapshots::Instance(); }

    // Saves the object in the state as the next snapshot.
    void SnapshotOf(const std::string& state) {
        // This replaces any unsaved text in the object. A failed ASSERT leaves only this helper,
        // and the calling test runs on.
        m_object.m_State = state;
        ASSERT_TRUE(Snapshots().Autosave(m_object));
    }

    testsupport::TempDir m_dir;
    TextObject m_object;
};

TEST_F(EditorSnapshotsTest, FirstSnapshotIsAuto000AndUndoReloadsIt) {
    SnapshotOf("as opened");
    EXPECT_EQ(m_object.m_Saved, m_dir.File("autosave/auto_000"));
    EXPECT_EQ(testsupport::TempDir::Read(m_dir.File("autosave/auto_000")), "as opened");
    // After a save the index is the number the next snapshot will get, one past the newest; after
    // an undo or redo it is the number of the snapshot just loaded.
    EXPECT_EQ(Snapshots().GetIndex(), 1);
    EXPECT_EQ(Snapshots().GetCount(), 1);

    m_object.m_State = "edited";
    EXPECT_TRUE(Snapshots().Undo(m_object));
    EXPECT_EQ(m_object.m_State, "as opened");
    EXPECT_EQ(Snapshots().GetIndex(), 0);

    // At the first snapshot there is nothing further back, and the only one is the newest.
    m_object.m_Loaded.clear();
    EXPECT_FALSE(Snapshots().Undo(m_object));
    EXPECT_FALSE(Snapshots().Redo(m_object));
    // The recorded path was cleared above, so an empty one proves that neither refused call
    // reached the object's Load.
    EXPECT_TRUE(m_object.m_Loaded.empty());
    EXPECT_EQ(Snapshots().GetIndex(), 0);
    EXPECT_EQ(Snapshots().GetCount(), 1);
}

TEST_F(EditorSnapshotsTest, UndoAndRedoWalkTheSnapshotsWithinTheirEnds) {
    SnapshotOf("a");
    SnapshotOf("b");
    SnapshotOf("c");
    // Undo does not store this text: the index goes from 3 down to 2, 1 and 0, and redo climbs
    // back to 2, where the state is "c" and not "unsaved".
    m_object.m_State = "unsaved";

    // The first undo after a snapshot reloads that snapshot itself.
    const char* back[] = {"c", "b", "a"};
    for (const char* state : back) {
        ASSERT_TRUE(Snapshots().Undo(m_object));
        EXPECT_EQ(m_object.m_State, state);
    }
    EXPECT_FALSE(Snapshots().Undo(m_object));

    const char* forward[] = {"b", "c"};
    for (const char* state : forward) {
        ASSERT_TRUE(Snapshots().Redo(m_object));
        EXPECT_EQ(m_object.m_State, state);
    }
    EXPECT_FALSE(Snapshots().Redo(m_object));
    EXPECT_EQ(m_object.m_State, "c");
    EXPECT_EQ(Snapshots().GetIndex(), 2);
}

TEST_F(EditorSnapshotsTest, NewSnapshotAfterUndoDropsTheRedoTail) {
    SnapshotOf("a");
    SnapshotOf("b");
    ASSERT_TRUE(Snapshots().Undo(m_object));
    EXPECT_EQ(Snapshots().GetIndex(), 1);

    // The undo loaded "b" from number 1, and the new snapshot takes that same number. So "c"
    // replaces "b" in auto_001, the count stays 2 and nothing is left to redo.
    SnapshotOf("c");
    EXPECT_EQ(Snapshots().GetIndex(), 2);
    EXPECT_EQ(Snapshots().GetCount(), 2);
    EXPECT_EQ(testsupport::TempDir::Read(m_dir.File("autosave/auto_001")), "c");
    EXPECT_FALSE(Snapshots().Redo(m_object));
}

TEST_F(EditorSnapshotsTest, DroppedHistoryStartsAgainAtTheFirstSnapshot) {
    SnapshotOf("a");
    SnapshotOf("b");
    Snapshots().DropHistory();
    EXPECT_FALSE(Snapshots().Undo(m_object));
    SnapshotOf("c");
    EXPECT_EQ(testsupport::TempDir::Read(m_dir.File("autosave/auto_000")), "c");
}

TEST_F(EditorSnapshotsTest, PathCarriesTheNameAndThreeDigitsBelowTheFolder) {
    Snapshots().SetName("background");
    EXPECT_EQ(Snapshots().GetPath(), m_dir.Path() + "/autosave/background_000");
    // Twelve snapshots use the numbers 000 to 011, and the path names the next one, 012.
    for (int i = 0; i < 12; ++i) SnapshotOf(std::to_string(i));
    EXPECT_EQ(Snapshots().GetPath(), m_dir.Path() + "/autosave/background_012");

    // The part below the folder never passes 255 characters.
    Snapshots().SetFolder("");
    Snapshots().SetName(std::string(400, 'n'));
    EXPECT_EQ(Snapshots().GetPath().size(), 255u);
    // The 400-letter name alone is over the limit, so the path has to be cut; searching at
    // position 0 only checks that its start survives.
    EXPECT_EQ(Snapshots().GetPath().rfind("autosave/nnn", 0), 0u);
}

TEST_F(EditorSnapshotsTest, UndoOfAMissingSnapshotIsTheObjectsToReport) {
    SnapshotOf("a");
    std::filesystem::remove(m_dir.File("autosave/auto_000"));
    EXPECT_FALSE(Snapshots().Undo(m_object));
    EXPECT_EQ(m_object.m_Loaded, m_dir.File("autosave/auto_000"));
    // The step back from 1 to 0 stands even though the load failed.
    EXPECT_EQ(Snapshots().GetIndex(), 0);
}

}  // namespace
