// The keyword blocks of the save file, written to and read from real files: damaged blocks,
// the older entry forms, the layout with and without per-profile blocks.
#include <climits>

#include "engine/core/files/file_io.h"
#include "tests/engine/gameflow/keywords/keywords_fixture.h"

namespace {

using namespace kwtest;

// Block helpers over real files in the fixture's folder.
template <typename Store>
class BlockFixture : public StoreFixture<Store> {
protected:
    // Goes through a real file, so the block is read from position 0 of a fresh VFSFile. The
    // checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    bool LoadBytes(gameflow::Keywords& keywords, const std::string& bytes) {
        vfs::VFSFile file;
        EXPECT_TRUE(file.LoadFromDisk(this->m_dir.Write("block.bin", bytes)));
        return keywords.Load(file);
    }
    bool ReadScopeBytes(const std::string& bytes, int32_t index, uint32_t* position = nullptr) {
        vfs::VFSFile file;
        EXPECT_TRUE(file.LoadFromDisk(this->m_dir.Write("scope.bin", bytes)));
        const bool read = this->m_keywords.ReadScope(file, index);
        // Taken after the read, so it tells how many bytes ReadScope consumed, whether it
        // succeeded or not.
        if (position) *position = file.GetPosition();
        return read;
    }
    // What Save (or WriteScope of index) puts into a real file.
    std::string Saved(int32_t index = -1, bool* ok = nullptr) {
        const std::string path = this->m_dir.File("saved.bin");
        util::FileIO file;
        EXPECT_TRUE(file.Open(path, util::FILE_WRITE | util::FILE_BINARY));
        // A negative index, the default, stands for the whole Save; 0 and up write one scope.
        const bool written = index < 0 ? this->m_keywords.Save(file) : this->m_keywords.WriteScope(file, index);
        // Closed before the file is read back, so that buffered bytes have reached it.
        EXPECT_TRUE(file.Close());
        if (ok) *ok = written;
        return testsupport::TempDir::Read(path);
    }
};

using LegacyBlocks = BlockFixture<savetest::LegacyStore>;

class ChunkedBlocks : public BlockFixture<savetest::ChunkedStore> {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test here works on a store
    // that is still converting.
    void SetUp() override {
        BlockFixture::SetUp();
        ASSERT_TRUE(m_store.Save());  // a store that has saved in its own layout reads chunks
        ASSERT_FALSE(m_store.IsConverting());
    }
};

// The profile part of a legacy block with nothing in it: the count 7, then seven entry counts of
// 0, 32 bytes in all.
std::string EmptyProfiles() {
    std::string out = U32(7);
    for (int i = 0; i < 7; ++i) out += U32(0);
    return out;
}

TEST_F(LegacyBlocks, DamagedBlocksFailAndKeepWhatWasRead) {
    // One byte more than the longest name a block may hold, which is 250.
    const std::string longName(251, 'n');
    // Each row breaks the block at one place. The good tag is 0x6B776402, so the wrong one differs
    // in a single byte, and the wrong end marker is one less than 0x075DB389. The huge counts must
    // fail when the bytes run out, after the first entry has already been stored.
    const struct {
        const char* label;
        std::string bytes;
        bool keepsFirst;  // the block's first entry "first" was read before the damage
    } cases[] = {
        {"empty", "", false},
        {"wrong tag", U32(0x6B776502) + U32(0) + EmptyProfiles() + End(), false},
        {"version 3", Tag(3) + U32(0) + EmptyProfiles() + End(), false},
        {"short count", Tag() + std::string(2, '\0'), false},
        {"short name", Tag() + U32(1) + Byte(5) + "ab", false},
        {"short value", Tag() + U32(1) + Byte(2) + "ab" + std::string(3, '\0'), false},
        {"name of 251 bytes", Tag() + U32(1) + Byte(251) + longName + I32(1) + Byte(0) + EmptyProfiles() + End(),
         false},
        {"huge count", Tag() + U32(0xFFFFFFFF) + EntryV2("first", 1), true},
        {"six profiles", Tag() + U32(1) + EntryV2("first", 1) + U32(6), true},
        {"huge profile count", Tag() + U32(1) + EntryV2("first", 1) + U32(0xFFFFFFFF), true},
        {"huge profile entries", Tag() + U32(1) + EntryV2("first", 1) + U32(7) + U32(0x7FFFFFFF), true},
        {"wrong end marker", Tag() + U32(1) + EntryV2("first", 1) + EmptyProfiles() + U32(0x075DB388), true},
        {"no end marker", Tag() + U32(1) + EntryV2("first", 1) + EmptyProfiles(), true},
        {"v1 short name field", Tag(1) + U32(1) + std::string(100, 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh object for each row, so a "first" that is found can only come from this row's
        // bytes.
        gameflow::Keywords keywords(true);
        EXPECT_FALSE(LoadBytes(keywords, c.bytes));
        EXPECT_EQ(keywords.GetGlobalScope().Find("first") != nullptr, c.keepsFirst);
    }
}

TEST_F(LegacyBlocks, OlderEntryFormsRead) {
    const std::string full(250, 'f');
    // A version 0 entry is the 250-byte name and a 4-byte value, 254 bytes with no flags, so flags
    // read as 0. The value -9 is clamped to 0, but its entry still counts among the three.
    std::string block = Tag(0) + U32(3) + EntryV0("zero", 5) + EntryV0(full, 2) + EntryV0("below", -9);
    block += U32(7);
    // Only profile 3 gets an entry, which shows that the profile lists are matched to scopes by
    // position.
    for (int i = 0; i < 7; ++i) block += i == 3 ? U32(1) + EntryV0("third", 4) : U32(0);
    ASSERT_TRUE(LoadBytes(m_keywords, block + End()));
    const gameflow::Keywords::Scope& global = m_keywords.GetGlobalScope();
    EXPECT_EQ(global.Count(), 3u);
    EXPECT_EQ(kwtest::EntryIn(global, "zero").value, 5);
    EXPECT_EQ(kwtest::EntryIn(global, "zero").flags, 0);
    ASSERT_NE(global.Find(full), nullptr);  // a full field has no terminator
    EXPECT_EQ(kwtest::EntryIn(global, full).name.size(), 250u);
    EXPECT_EQ(kwtest::EntryIn(global, "below").value, 0);
    EXPECT_EQ(kwtest::EntryIn(*m_keywords.GetProfileScope(3), "third").value, 4);

    // Version 1 adds a flags byte after the value. It is loaded into the same object, so the
    // entries of the first block must disappear, "third" in profile 3 included.
    ASSERT_TRUE(LoadBytes(m_keywords, Tag(1) + U32(1) + EntryV1("one", 3, 0x81) + EmptyProfiles() + End()));
    EXPECT_EQ(global.Count(), 1u);  // the legacy layout empties every scope first
    EXPECT_EQ(kwtest::EntryIn(global, "one").flags, 0x81);
    EXPECT_TRUE(m_keywords.GetProfileScope(3)->IsEmpty());
}

TEST_F(LegacyBlocks, SaveWritesVersion2WithTheProfileScopes) {
    AddProfiles(3);
    // The value -1 is expected in the file as 0.
    m_keywords.Set("g", false, -1, false);
    gameflow::Keywords::KEYWORD_DATA* made = m_keywords.Find("g", false);
    ASSERT_NE(made, nullptr);
    // Flags take one byte in the file, so 0x1FF comes out as 0xFF.
    made->flags = 0x1FF;
    m_store.SetProfile(2);
    // The 300 characters are expected as 250, the longest name the block can carry.
    m_keywords.Set(std::string(300, 'L'), true, INT_MAX, false);
    bool ok = false;
    const std::string bytes = Saved(-1, &ok);
    ASSERT_TRUE(ok);
    // Tag and end marker are spelled out as bytes here instead of using Tag() and End(), so a
    // change to the constants or the byte order fails the test.
    std::string expected = std::string("\x02\x64\x77\x6B", 4) + U32(1) + EntryV2("g", 0, 0xFF) + U32(7);
    for (int i = 0; i < 7; ++i) expected += i == 2 ? U32(1) + EntryV2(std::string(250, 'L'), INT_MAX) : U32(0);
    expected += std::string("\x89\xB3\x5D\x07", 4);
    EXPECT_EQ(bytes, expected);

    gameflow::Keywords copy(true);
    ASSERT_TRUE(LoadBytes(copy, bytes));
    EXPECT_EQ(kwtest::EntryIn(copy.GetGlobalScope(), "g").flags, 0xFF);
    EXPECT_EQ(kwtest::EntryIn(*copy.GetProfileScope(2), std::string(250, 'L')).value, INT_MAX);

    // The profile blocks travel inside the global block: nothing of their own.
    EXPECT_EQ(Saved(2, &ok), "");
    EXPECT_TRUE(ok);
    // Starts at a value other than 0, so the check below proves that the position was set and that
    // ReadScope did not consume even the tag.
    uint32_t position = 99;
    EXPECT_TRUE(ReadScopeBytes(Tag(), 2, &position));
    EXPECT_EQ(position, 0u);
    // Profile scopes run from 0 to 6, so 7 is refused even in the layout where a valid index reads
    // nothing.
    EXPECT_FALSE(ReadScopeBytes(Tag(), 7));
}

TEST_F(LegacyBlocks, FailedWritesFailTheSave) {
    m_keywords.Set("g", false, 1, false);
    // The file must exist to be opened for reading; each write to that handle then fails, and Save
    // has to report it.
    const std::string path = m_dir.Write("readonly.bin", "x");
    util::FileIO file;
    ASSERT_TRUE(file.Open(path, util::FILE_READ | util::FILE_BINARY));
    EXPECT_FALSE(m_keywords.Save(file));
}

TEST_F(ChunkedBlocks, ProfileScopesTravelInBlocksOfTheirOwn) {
    AddProfiles(2);
    m_keywords.Set("g", false, 3, false);
    // The profile added last is the current one, so "p1" lands in scope 1. After SetProfile(0),
    // "p0" lands in scope 0.
    m_keywords.Set("p1", true, 4, false);
    m_store.SetProfile(0);
    m_keywords.Set("p0", true, 5, false);

    // In this layout the end marker follows the global entries directly, with no profile count
    // between them.
    EXPECT_EQ(Saved(), Tag() + U32(1) + EntryV2("g", 3) + End());
    EXPECT_EQ(Saved(0), Tag() + U32(1) + EntryV2("p0", 5) + End());
    EXPECT_EQ(Saved(1), Tag() + U32(1) + EntryV2("p1", 4) + End());
    // A scope without a profile still writes a complete block, with a count of 0.
    EXPECT_EQ(Saved(6), Tag() + U32(0) + End());

    // Loading the global block leaves the profile scopes alone; ReadScope replaces one.
    ASSERT_TRUE(LoadBytes(m_keywords, Tag() + U32(1) + EntryV2("other", 1) + End()));
    EXPECT_EQ(m_keywords.GetGlobalScope().Find("g"), nullptr);
    EXPECT_EQ(m_keywords.Get("p0", true, false), 5);
    // A version 1 block is accepted for a single scope as well. It replaces scope 0, so "p0" is
    // gone, while scope 1 keeps "p1".
    ASSERT_TRUE(ReadScopeBytes(Tag(1) + U32(1) + EntryV1("read", 2, 1) + End(), 0));
    EXPECT_EQ(m_keywords.Find("p0", true), nullptr);
    EXPECT_EQ(m_keywords.Get("read", true, false), 2);
    EXPECT_EQ(kwtest::EntryIn(*m_keywords.GetProfileScope(1), "p1").value, 4);
}

TEST_F(ChunkedBlocks, DamagedProfileBlocksFail) {
    // The wrong tag differs from 0x6B776402 in its top byte. The wrong end marker is the right one
    // with its bytes reversed, so a reader that mixed up the byte order would be caught.
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong tag", U32(0x6C776402) + U32(0) + End()},
        {"version 3", Tag(3) + U32(0) + End()},
        {"huge count", Tag() + U32(0xFFFFFFFF) + EntryV2("x", 1)},
        {"name of 251 bytes", Tag() + U32(1) + Byte(251) + std::string(251, 'n') + I32(1) + Byte(0) + End()},
        {"wrong end marker", Tag() + U32(0) + U32(0x89B35D07)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(ReadScopeBytes(c.bytes, 3));
    }
    // The count promises two entries, but the second stops after its length byte of 9. The read
    // fails, yet the complete first entry stays in the scope.
    EXPECT_FALSE(ReadScopeBytes(Tag() + U32(2) + EntryV2("x", 1) + Byte(9), 3));
    const gameflow::Keywords::KEYWORD_DATA* kept = m_keywords.GetProfileScope(3)->Find("x");
    ASSERT_NE(kept, nullptr);  // read before the damage
    EXPECT_EQ(kept->value, 1);
}

}  // namespace
